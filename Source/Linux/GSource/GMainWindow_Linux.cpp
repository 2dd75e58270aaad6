#include "GMainWindow.h"

GIntRect GMainWindow::OSGetClientRect()
{
    // The main view's window arrives with the window layer's main frame.
    return GIntRect();
}
