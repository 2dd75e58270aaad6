#include "GUIRect.h"

#include "GFileIO.h"

// Its edge, fill and options come with the shapes.
GUIRect::GUIRect(GStdObject* parent) : GUIObject(82, parent) {}

GUIRect::~GUIRect() = default;

void GUIRect::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagPageRectangle, true);
    GUIObject::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagPageRectangle, true);
}
