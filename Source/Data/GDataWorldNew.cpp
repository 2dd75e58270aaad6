// GDataWorld: new data sets and columns, deleting.
#include "GDataWorld.h"

// The column commands and the deletion come with the data commands.
void GDataWorld::NewManualColumn(const std::vector<int>*) {}

void GDataWorld::NewCalculatedColumn() {}

void GDataWorld::DeleteDataObjects(const std::vector<int>*) {}
