#include "GUIArrowhead.h"

#include "GFileIO.h"

// Its anchor, pointer type and drawing come with the arrowheads.
GUIArrowhead::GUIArrowhead(GStdObject* parent) : GUIObject(93, parent) {}

GUIArrowhead::~GUIArrowhead() = default;

void GUIArrowhead::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagPageArrowhead, true);
    GUIObject::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagPageArrowhead, true);
}
