#include "GPalmImport.h"

// Finding the handheld program's users comes with the import itself.
void GPalmImport::FileImportPalmImport() {}
