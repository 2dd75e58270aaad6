#include "GTextUtils.h"

#include "GUtils.h"

// --- Keyed string and settings table ---

void GTextUtils::OSInitResourceStrings()
{
    // Each interface language has its own support folder, so its own tables.
    LoadStringTablesFromFolder(GUtils::OSGetSupportFolder());
}
