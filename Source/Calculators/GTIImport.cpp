#include "GTIImport.h"

// The calculator links come with the calculator subsystem: nothing can be
// imported yet.
int GTIImport::Import(bool)
{
    return -1;
}
