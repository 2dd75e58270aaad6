#include "GUIGraphCartesian.h"

#include "GFileIO.h"

// Column popups, live event values and the cartesian graph's commands come
// with the graphs.
GUIGraphCartesian::GUIGraphCartesian(GStdObject* parent) : GUIGraph2D(70, parent) {}

GUIGraphCartesian::~GUIGraphCartesian() = default;

void GUIGraphCartesian::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagPageGraphCartesian, true);
    GUIGraph2D::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagPageGraphCartesian, true);
}
