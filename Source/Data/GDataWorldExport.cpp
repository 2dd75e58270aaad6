// GDataWorld: data sets written as text.
#include "GDataWorld.h"

// The text layouts come with the exports: nothing is written yet.
void GDataWorld::ExportDataSetsAsText(std::wostream&, const std::vector<int>*) {}

void GDataWorld::GISExportDataSets(std::wostream&, const std::vector<int>*) {}

void GDataWorld::CSVExportDataSets(std::wostream&, const std::vector<int>*) {}
