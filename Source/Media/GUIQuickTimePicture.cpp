#include "GUIQuickTimePicture.h"

#include "GFileIO.h"

// Its file, drawing and video analysis come with the pictures.
GUIQuickTimePicture::GUIQuickTimePicture(GStdObject* parent) : GUIQuickTime(75, parent) {}

GUIQuickTimePicture::~GUIQuickTimePicture() = default;

void GUIQuickTimePicture::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagPagePicture, true);
    GUIQuickTime::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagPagePicture, true);
}
