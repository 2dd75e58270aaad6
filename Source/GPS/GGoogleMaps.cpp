#include "GGoogleMaps.h"

GGoogleMaps::~GGoogleMaps() = default;

// The map page comes with the GPS subsystem: nothing is written yet.
void GGoogleMaps::LaunchGoogleMaps() {}

void GGoogleMaps::RemapColumnIDs(int oldID, int newID)
{
    for (int* id : {&mLatitudeColumnID, &mLongitudeColumnID, &mValueColumnID, &mLineColumnID})
        if (*id == oldID)
            *id = newID;
}
