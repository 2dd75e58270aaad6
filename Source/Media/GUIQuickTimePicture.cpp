#include "GUIQuickTimePicture.h"

#include "GDrawing.h"
#include "GFileIO.h"
#include "GTextUtils.h"

// Its file and drawing come with the pictures.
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

double GUIQuickTimePicture::GetMaxContentWidth() const
{
    return GDrawing::PixelsToPageUnits(50);
}

double GUIQuickTimePicture::GetMaxContentHeight() const
{
    return GDrawing::PixelsToPageUnits(50);
}

std::wstring GUIQuickTimePicture::GetMissingFileText() const
{
    return GTextUtils::GetStringByKey(L"ZUZI_QT_CANTFINDIMAGE");
}
