#include "GUIGraphHistogram.h"

#include "GFileIO.h"

// The options record, the inputs, the document elements and the drawing come
// with the graphs.
GUIGraphHistogram::GUIGraphHistogram(GStdObject* parent) : GUIGraphWithBins(71, parent) {}

GUIGraphHistogram::~GUIGraphHistogram() = default;

void GUIGraphHistogram::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagPageGraphHistogram, true);
    GUIGraphWithBins::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagPageGraphHistogram, true);
}
