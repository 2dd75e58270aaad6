#include "GUIConstant.h"

#include "GFileIO.h"

// The constant it shows, its font, colours and spin buttons come with the constant box.
GUIConstant::GUIConstant(GStdObject* parent) : GUIObject(94, parent)
{
    PlaceAtNextPosition();
}

GUIConstant::~GUIConstant() = default;

void GUIConstant::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagPageConstant, true);
    GUIObject::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagPageConstant, true);
}
