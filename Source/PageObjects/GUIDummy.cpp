/*
 * Stands in for a page object of another type: it reads the common elements, writes nothing, and
 * draws a notice built from the type code it was given.
 */
#include "GUIDummy.h"

#include "GMessageIds.h"
#include "GStyledText.h"
#include "GTextUtils.h"
#include "GXStTextPen.h"

GUIDummy::GUIDummy(GStdObject* parent, int unsupportedTypeCode)
    : GUIObject(95, parent), mUnsupportedTypeCode(unsupportedTypeCode)
{
    // The standard areas are made with the element.
    SetBroadcastCount(GetBroadcastCount() + 1);
}

GUIDummy::~GUIDummy() = default;

void GUIDummy::WriteToXDUDStream(std::wostream&) {}

bool GUIDummy::ProcessTag(GFileIO& reader, int tag)
{
    StSuspendedBroadcasts quiet(*this);
    return GUIObject::ProcessTag(reader, tag);
}

int GUIDummy::Message(int message, void* data)
{
    switch (message)
    {
    case Msg::kDebugTrace:
        DebugTrace();
        return 0;
    // Handled here so that the request ends in the empty writer above and does not reach
    // GUIObject's handling.
    case Msg::kWriteBlock:
        if (data)
            WriteToXDUDStream(*static_cast<std::wostream*>(data));
        return 0;
    default:
        return GUIObject::Message(message, data);
    }
}

void GUIDummy::DebugTrace()
{
    GUIObject::DebugTrace();
}

// The notice is a template string in which a marker, itself looked up by key, is replaced by the
// type's name.
std::wstring GUIDummy::GetNotice() const
{
    return GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_PAGE_OBJECT_NOT_SUPPORTED"),
                                  GTextUtils::GetStringByKey(L"ZUZI_PAGE_OBJECT_NOT_SUPPORTED_SUB"),
                                  GetStdTypeName(mUnsupportedTypeCode));
}

void GUIDummy::XDrawSelf(GXDrawingContext* context)
{
    if (!context)
        return;
    // The same rectangle serves as the layout area and as the second bound, and the text and the
    // pen take the same font.
    const GRealRect r = GetBackgroundAreaRect();
    GStyledText text;
    text.SetTextWithSingleStyle(GetNotice(), GetFontSpecForContext(context));
    GXStTextPen pen(context, GetFontSpecForContext(context));
    pen.OSDrawStyledRunsInRect(text, r, r);
}
