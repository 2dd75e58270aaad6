#include "GUIQuickTimeMovie.h"

#include "GFileIO.h"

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
