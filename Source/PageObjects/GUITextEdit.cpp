#include "GUITextEdit.h"

#include "GFileIO.h"

// Its text, styles and editing come with the text boxes.
GUITextEdit::GUITextEdit(GStdObject* parent) : GUIText(80, parent)
{
    PlaceAtNextPosition();
}

GUITextEdit::~GUITextEdit() = default;

void GUITextEdit::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagPageText, true);
    GUIText::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagPageText, true);
}
