#include "GUITextAnnotation.h"

#include "GFileIO.h"

// Its edge, arrowheads and placement come with the text annotations.
GUITextAnnotation::GUITextAnnotation(GStdObject* parent) : GUIText(81, parent)
{
    PlaceAtNextObjectPosition();
}

GUITextAnnotation::~GUITextAnnotation() = default;

void GUITextAnnotation::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagPageTextAnnotation, true);
    GUIText::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagPageTextAnnotation, true);
}
