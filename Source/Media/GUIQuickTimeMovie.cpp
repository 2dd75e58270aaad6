#include "GUIQuickTimeMovie.h"

#include "GDrawing.h"
#include "GFileIO.h"
#include "GTextUtils.h"

// Its file, player, frames and synchronisation come with the movies.
GUIQuickTimeMovie::GUIQuickTimeMovie(GStdObject* parent) : GUIQuickTime(74, parent) {}

GUIQuickTimeMovie::~GUIQuickTimeMovie() = default;

void GUIQuickTimeMovie::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagPageMovie, true);
    GUIQuickTime::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagPageMovie, true);
}

double GUIQuickTimeMovie::GetMaxContentWidth() const
{
    return GDrawing::PixelsToPageUnits(280);
}

double GUIQuickTimeMovie::GetMaxContentHeight() const
{
    return GDrawing::PixelsToPageUnits(210);
}

std::wstring GUIQuickTimeMovie::GetMissingFileText() const
{
    return GTextUtils::GetStringByKey(L"ZUZI_QT_CANTFINDMOVIE");
}
