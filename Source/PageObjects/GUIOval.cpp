#include "GUIOval.h"

#include "GFileIO.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "GXDrawingContext.h"
#include "GXStPen.h"

#include <algorithm>
#include <sstream>

GUIOval::GUIOval(GStdObject* parent) : GUIObject(83, parent)
{
    SetOptions(GetDefaultOptions());
    // The standard areas are made with the element.
    SetBroadcastCount(GetBroadcastCount() + 1);
}

GUIOval::~GUIOval() = default;

SOvalAndRectOptions GUIOval::GetDefaultOptions()
{
    SOvalAndRectOptions options;
    options.shapeKind = 0;
    options.thickness = 3;
    options.edgeColor = GXColor::GetStandardColor(46);
    options.contentColor = GXColor::GetStandardColor(41);
    options.contentTransparent = true;
    return options;
}

SOvalAndRectOptions GUIOval::GetOptions() const
{
    SOvalAndRectOptions options;
    options.shapeKind = 0;
    options.thickness = mEdgeThickness;
    options.edgeColor = mEdgeColor;
    options.contentColor = mContentColor;
    options.contentTransparent = mContentTransparent;
    return options;
}

void GUIOval::SetOptions(const SOvalAndRectOptions& options)
{
    SuspendBroadcasts();
    if (options.applyThickness)
        mEdgeThickness = options.thickness;
    if (options.applyEdgeColor)
        mEdgeColor = options.edgeColor;
    if (options.applyContent)
    {
        mContentTransparent = options.contentTransparent;
        mContentColor = options.contentColor;
    }
    ResumeBroadcastsAndNotify();
}

void GUIOval::CopyFromMostRecentlyCreated(GUIObject* newest)
{
    auto* other = dynamic_cast<GUIOval*>(newest);
    if (!GUtils::Assert(other != nullptr, __FILE__, "GUIOval::CopyFromMostRecentlyCreated", __LINE__))
        return;
    SetOptions(other->GetOptions());
}

bool GUIOval::IsBackgroundTransparent() const
{
    return true;
}

void GUIOval::GetMinimumSize(double& width, double& height) const
{
    width = 0.33;
    height = 0.33;
}

std::wstring GUIOval::GetContextualMenuKey() const
{
    return GTextUtils::GetStringByKey(L"ZUZI_RMB_OVAL");
}

void GUIOval::XDrawSelf(GXDrawingContext* context)
{
    if (!context)
        return;
    const GRealRect r = GetBackgroundAreaRect();
    GXStPen pen(context, mEdgeColor, mEdgeThickness / 72.0, 1, mContentColor, mContentTransparent ? 1 : 0);
    pen.OSOval(r);
}

int GUIOval::Message(int message, void* data)
{
    switch (message)
    {
    case 57:
        DebugTrace();
        return 0;
    case 551:
        if (data)
            WriteToXDUDStream(*static_cast<std::wostream*>(data));
        return 0;
    default:
        return GUIObject::Message(message, data);
    }
}

void GUIOval::DebugTrace()
{
    GUIObject::DebugTrace();
    std::wostringstream text;
    text << L"    Edge Thickness: " << mEdgeThickness << L" edgeColor: " << GFileIO::RGBColorToString(mEdgeColor)
         << L'\n';
    text << L"    Interior Color: " << GFileIO::RGBColorToString(mContentColor) << L" is Interior Transparent: "
         << (mContentTransparent ? L"true" : L"false") << L'\n';
    GUtils::Trace(text.str(), __FILE__, "GUIOval::DebugTrace", __LINE__);
}

void GUIOval::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    using T = GFileIO::ETag;
    GFileIO::WriteStartTag(stream, T::kTagPageOval, true);
    GUIObject::WriteToXDUDStream(stream);
    const std::wstring space = GTextUtils::GetStringByKey(L"ZUZI_SPACE");
    GFileIO::WriteTag(stream, T::kTagEdgeThickness, GTextUtils::ConvertIntToString(mEdgeThickness) + space);
    GFileIO::WriteTag(stream, T::kTagEdgeColor, GFileIO::RGBColorToString(mEdgeColor));
    GFileIO::WriteTag(stream, T::kTagContentColor, GFileIO::RGBColorToString(mContentColor));
    GFileIO::WriteTag(stream, T::kTagContentTransparent, (mContentTransparent ? L"1" : L"0") + space);
    GFileIO::WriteEndTag(stream, T::kTagPageOval, true);
}

bool GUIOval::ProcessTag(GFileIO& reader, int tag)
{
    StSuspendedBroadcasts quiet(*this);
    using T = GFileIO::ETag;
    switch (tag)
    {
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
        mContentTransparent = GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag)) == 1;
        return true;
    default:
        return GUIObject::ProcessTag(reader, tag);
    }
}
