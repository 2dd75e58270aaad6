#include "GApplicationBrain.h"

// The window layer's hold on redrawing and the current page's redraw stamp
// come with the main window and the pages; until then the answer is yes.
bool GApplicationBrain::OSCanUpdateUI()
{
    return true;
}
