#include "GUIOval.h"

#include "GFileIO.h"

// Its edge, fill and options come with the shapes.
GUIOval::GUIOval(GStdObject* parent) : GUIObject(83, parent) {}

GUIOval::~GUIOval() = default;

void GUIOval::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagPageOval, true);
    GUIObject::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagPageOval, true);
}
