#include "GUIGraphFFT.h"

#include "GFileIO.h"

// The options record, the inputs, the document elements and the drawing come
// with the graphs; a new graph removes the trend and windows, without a
// region.
GUIGraphFFT::GUIGraphFFT(GStdObject* parent) : GUIGraphWithBins(72, parent) {}

GUIGraphFFT::~GUIGraphFFT() = default;

void GUIGraphFFT::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagPageGraphFFT, true);
    GUIGraphWithBins::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagPageGraphFFT, true);
}
