/*
 * Holds the edge and content settings common to two shapes and carries them between the options
 * record, the document element and the trace. Settings come in through SetOptions, or one element
 * at a time through ProcessTag, and go out through GetOptions and WriteToXDUDStream. The shape
 * kind and element tag given at construction are fixed for the object's life: the first limits
 * which shapes it may copy from, the second names its element. The derived shape supplies the
 * texts for the thickness and the transparent flag.
 */
#include "GUIOvalOrRect.h"

#include "GMessageIds.h"
#include "GTextUtils.h"
#include "GUtils.h"

#include <algorithm>
#include <sstream>

GUIOvalOrRect::GUIOvalOrRect(int type, GStdObject* parent, int shapeKind, GFileIO::ETag elementTag)
    : GUIObject(type, parent), mShapeKind(shapeKind), mElementTag(elementTag)
{
    // The member initialisers give edge and content the same colour, so the defaults are applied
    // here to tell the two apart.
    SetOptions(DefaultOptions(shapeKind));
    // The standard areas are made with the element.
    SetBroadcastCount(GetBroadcastCount() + 1);
}

GUIOvalOrRect::~GUIOvalOrRect() = default;

SOvalAndRectOptions GUIOvalOrRect::DefaultOptions(int shapeKind)
{
    SOvalAndRectOptions options;
    options.shapeKind = shapeKind;
    options.thickness = 3;
    options.edgeColor = GXColor::GetStandardColor(46);
    options.contentColor = GXColor::GetStandardColor(41);
    options.contentTransparent = true;
    return options;
}

SOvalAndRectOptions GUIOvalOrRect::GetOptions() const
{
    SOvalAndRectOptions options;
    options.shapeKind = mShapeKind;
    options.thickness = mEdgeThickness;
    options.edgeColor = mEdgeColor;
    options.contentColor = mContentColor;
    options.contentTransparent = mContentTransparent;
    return options;
}

void GUIOvalOrRect::SetOptions(const SOvalAndRectOptions& options)
{
    // Broadcasts are held until the requested fields are in place, so a listener does not meet a
    // half-applied set.
    SuspendBroadcasts();
    if (options.applyThickness)
        mEdgeThickness = options.thickness;
    if (options.applyEdgeColor)
        mEdgeColor = options.edgeColor;
    // One flag covers both content values: the colour is stored even when the content is
    // transparent, and shows again once it is filled.
    if (options.applyContent)
    {
        mContentTransparent = options.contentTransparent;
        mContentColor = options.contentColor;
    }
    ResumeBroadcastsAndNotify();
}

void GUIOvalOrRect::CopyFromMostRecentlyCreated(GUIObject* newest)
{
    auto* other = dynamic_cast<GUIOvalOrRect*>(newest);
    // A null pointer, another class or the other shape kind ends here with the settings untouched,
    // so an oval does not take over a rectangle's look.
    if (!GUtils::Assert(other != nullptr && other->mShapeKind == mShapeKind, __FILE__,
                        "GUIOvalOrRect::CopyFromMostRecentlyCreated", __LINE__))
        return;
    SetOptions(other->GetOptions());
}

void GUIOvalOrRect::GetMinimumSize(double& width, double& height) const
{
    width = 0.33;
    height = 0.33;
}

int GUIOvalOrRect::Message(int message, void* data)
{
    switch (message)
    {
    case Msg::kDebugTrace:
        DebugTrace();
        return 0;
    case Msg::kWriteBlock:
        // Without a stream nothing is written, and the message still counts as answered.
        if (data)
            WriteToXDUDStream(*static_cast<std::wostream*>(data));
        return 0;
    default:
        return GUIObject::Message(message, data);
    }
}

void GUIOvalOrRect::DebugTrace()
{
    GUIObject::DebugTrace();
    std::wostringstream text;
    text << L"    Edge Thickness: " << mEdgeThickness << L" edgeColor: " << GFileIO::RGBColorToString(mEdgeColor)
         << L'\n';
    text << L"    Interior Color: " << GFileIO::RGBColorToString(mContentColor) << L" is Interior Transparent: "
         << (mContentTransparent ? L"true" : L"false") << L'\n';
    GUtils::Trace(text.str(), __FILE__, "GUIOvalOrRect::DebugTrace", __LINE__);
}

void GUIOvalOrRect::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    using T = GFileIO::ETag;
    GFileIO::WriteStartTag(stream, mElementTag, true);
    GUIObject::WriteToXDUDStream(stream);
    GFileIO::WriteTag(stream, T::kTagEdgeThickness, ThicknessText());
    GFileIO::WriteTag(stream, T::kTagEdgeColor, GFileIO::RGBColorToString(mEdgeColor));
    GFileIO::WriteTag(stream, T::kTagContentColor, GFileIO::RGBColorToString(mContentColor));
    GFileIO::WriteTag(stream, T::kTagContentTransparent, ContentTransparentText());
    GFileIO::WriteEndTag(stream, mElementTag, true);
}

bool GUIOvalOrRect::ProcessTag(GFileIO& reader, int tag)
{
    StSuspendedBroadcasts quiet(*this);
    using T = GFileIO::ETag;
    switch (tag)
    {
    // With the limit of 6, a stored 9 becomes 6 and a stored -2 becomes 0.
    case T::kTagEdgeThickness:
        // A damaged file may hold any number: kept to what the options
        // dialog can show.
        mEdgeThickness = std::clamp(GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag)), 0,
                                    kMaxEdgeThickness);
        return true;
    case T::kTagEdgeColor:
        mEdgeColor = GFileIO::StringToRGBColor(reader.GetTagContent(tag));
        return true;
    case T::kTagContentColor:
        mContentColor = GFileIO::StringToRGBColor(reader.GetTagContent(tag));
        return true;
    case T::kTagContentTransparent:
        // Just the number 1 means transparent; 0, 2 or -1 gives a filled content.
        mContentTransparent = GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag)) == 1;
        return true;
    default:
        // Tags of the common elements belong to the base class, which also decides about unknown
        // ones.
        return GUIObject::ProcessTag(reader, tag);
    }
}
