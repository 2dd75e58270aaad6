#include "GUIHelperPhotoDistance.h"

#include "GFileIO.h"

// Its ratios, precision and options come with the analysis helpers.
GUIHelperPhotoDistance::GUIHelperPhotoDistance(GStdObject* parent) : GUIHelper(91, parent) {}

GUIHelperPhotoDistance::~GUIHelperPhotoDistance() = default;

void GUIHelperPhotoDistance::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagPageHelperPhotoDistance, true);
    GUIHelper::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagPageHelperPhotoDistance, true);
}
