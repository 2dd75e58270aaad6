#include "GGeoDataUtils.h"

int GGeoDataUtils::sGlobalGeoDisplayType = 0;

// Columns are not re-formatted and nothing is announced yet.
void GGeoDataUtils::SetGlobalGeoDisplayType(int displayType, bool, bool)
{
    sGlobalGeoDisplayType = displayType;
}
