// GDataWorld: clearing all data, showing and hiding data sets.
#include "GDataWorld.h"

// Clearing, showing and hiding come with the data commands.
void GDataWorld::HandleClearAllData() {}

void GDataWorld::ShowDataSet(const std::wstring&, bool, bool) {}

// Re-linking comes with the data commands.
void GDataWorld::RelinkSourcesAndPruneDerivedDataSets() {}
