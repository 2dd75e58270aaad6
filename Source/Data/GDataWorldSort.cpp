// GDataWorld: the Sort Data Set command.
#include "GDataWorld.h"

// Sorting comes with its dialog.
void GDataWorld::SortDataSet(const int*) {}
