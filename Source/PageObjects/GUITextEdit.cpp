/*
 * Adds an enclosing element, a write message and quiet reading to the text object it extends,
 * leaving the text handling to the base class.
 */
#include "GUITextEdit.h"

#include "GFileIO.h"
#include "GMessageIds.h"
#include "GUtils.h"

GUITextEdit::GUITextEdit(GStdObject* parent) : GUIText(80, parent)
{
    SetBroadcastCount(GetBroadcastCount() + 1);
}

GUITextEdit::~GUITextEdit()
{
    DeactivateLocalEditIfActive(true);
}

void GUITextEdit::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagPageText, true);
    GUIText::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagPageText, true);
}

bool GUITextEdit::ProcessTag(GFileIO& reader, int tag)
{
    // Keeps broadcasts suspended until the base has dealt with the tag, however it returns.
    StSuspendedBroadcasts quiet(*this);
    return GUIText::ProcessTag(reader, tag);
}

int GUITextEdit::Message(int message, void* data)
{
    if (message == Msg::kWriteBlock)
    {
        // Without a stream the message still counts as handled and writes nothing.
        if (data)
            WriteToXDUDStream(*static_cast<std::wostream*>(data));
        return 0;
    }
    return GUIText::Message(message, data);
}

void GUITextEdit::DebugTrace()
{
    GUIText::DebugTrace();
    GUtils::Trace(L"    TextEdit: ", __FILE__, "GUITextEdit::DebugTrace", __LINE__);
}
