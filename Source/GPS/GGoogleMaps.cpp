#include "GGoogleMaps.h"

#include "GFileIO.h"

GGoogleMaps::~GGoogleMaps() = default;

// The map page comes with the GPS subsystem: nothing is written yet.
void GGoogleMaps::LaunchGoogleMaps() {}

void GGoogleMaps::RemapColumnIDs(int oldID, int newID)
{
    for (int* id : {&mLatitudeColumnID, &mLongitudeColumnID, &mValueColumnID, &mLineColumnID})
        if (*id == oldID)
            *id = newID;
}

void GGoogleMaps::WriteToXDUDStream(std::wostream& stream)
{
    GFileIO::WriteStartTag(stream, GFileIO::kTagGoogleMapsSettings, true);
    GFileIO::WriteEndTag(stream, GFileIO::kTagGoogleMapsSettings, true);
}

// Only the block's end; whatever else it holds is passed over.
bool GGoogleMaps::ProcessTag(GFileIO&, int tag)
{
    return tag == GFileIO::kEndTag;
}
