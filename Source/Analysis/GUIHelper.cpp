/*
 * Gives boxes that hang on a graph or picture their shared behaviour: frame, close and minimise
 * squares, font, layout and the owner check after reading. SetXBoundsForSubordinate sizes the box
 * and may have the graph find it a free place; ResizeElementAreas lays out the squares that
 * XDrawSelf draws and XMouseDown tests. Private flags carry state between these calls: owner
 * unverified, first placement pending, placed by the graph. FinishedReadingFromFile must queue the
 * check before GetOwnerGraph may be asked, or a wrong owner counts as a failure. Content, data
 * readiness and minimising have plain defaults here.
 */
#include "GUIHelper.h"

#include "GApplicationBrain.h"
#include "GFontSpec.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUIGraph.h"
#include "GUIGraph2D.h"
#include "GUtils.h"
#include "GXColor.h"
#include "GXDrawing.h"
#include "GXDrawingContext.h"
#include "GXMouseEvent.h"
#include "GXStPen.h"
#include "GXStTextPen.h"

#include <algorithm>
#include <vector>

namespace
{
const wchar_t* const kCloseArea = L"GXE_HelperClose";
const wchar_t* const kMinimizeArea = L"GXE_HelperMinimize";
// Where an area lies that the box does not show.
const GRealRect kNowhere(-1.0, -1.0, -1.0, -1.0);
constexpr int kCloseKind = 8;
constexpr int kMinimizeKind = 9;
// Given to the minimise area while the box cannot be minimised. Its rectangle is still laid out
// then, so the kind tells the two cases apart.
constexpr int kNoKind = -2;
} // namespace

// The argument is an index into kLayoutConstants, not a length: Scaled(kSquareSide) converts entry
// 4, which is 0.16. The index is not checked and must lie between 0 and 15.
double GUIHelper::Scaled(int constant)
{
    return GXDrawing::ScreenPixelsToPoints(kLayoutConstants[constant]);
}

GUIHelper::GUIHelper(int type, GStdObject* parent) : GUIObject(type, parent)
{
    GXElementArea close(0, 44, kCloseKind);
    close.rect = kNowhere;
    SetElementArea(kCloseArea, close);
    GXElementArea minimize(0, 45, kMinimizeKind);
    minimize.rect = kNowhere;
    SetElementArea(kMinimizeArea, minimize);
    SetBroadcastCount(GetBroadcastCount() + 1);
}

GUIHelper::~GUIHelper() = default;

int GUIHelper::Message(int message, void* data)
{
    // This class computes nothing from the data, so the first group just redraws. GUIHelperData
    // takes several of these messages itself and recalculates before redrawing.
    switch (message)
    {
    case Msg::kRecalculate:
    case Msg::kColumnOptionsChanged:
    case Msg::kNameChanged:
    case Msg::kColumnEmptied:
    case Msg::kColumnChanged:
    case Msg::kColumnRowsChanged:
    case Msg::kPreferencesChanged:
    case Msg::kHelperRefresh:
    case Msg::kRangeChanged:
    case Msg::kElementMoved:
    case Msg::kChanged:
    case Msg::kOptionsChanged:
        InvalidateAndRedraw();
        return 0;
    case Msg::kHelperRecalculate:
        CheckOwnerAfterReading();
        return 0;
    case Msg::kDeleting:
        // Posted, not sent: the full redraw follows the deletion.
        GMessenger::PostMessageToObject(2, Msg::kRedraw, "GUIHelper::Message", __FILE__, __LINE__);
        return 0;
    default:
        return GUIObject::Message(message, data);
    }
}

void GUIHelper::DebugTrace()
{
    GUIObject::DebugTrace();
    std::wstring text;
    // Reads the stored lines directly, so they are traced even while GetContentLines would answer
    // with the waiting line.
    for (const std::wstring& line : mContentLines)
        text += L"    " + line + L"\n";
    GUtils::Trace(text, __FILE__, "GUIHelper::DebugTrace", __LINE__);
}

std::wstring GUIHelper::GetJAWSText() const
{
    std::wstring text = GUIObject::GetJAWSText();
    for (const std::wstring& line : GetContentLines())
        text += line + L"|";
    return text;
}

void GUIHelper::FinishedReadingFromFile()
{
    GUIObject::FinishedReadingFromFile();
    // Until the check, the owner named by the document may not be there yet
    // or may still be renumbered.
    mOwnerUnverified = true;
    // The flag has to be up before the check runs: CheckOwnerAfterReading returns true at once
    // when it is down, and the box would pass unexamined.
    GMessenger::PostMessageToObject(GetID(), Msg::kHelperRecalculate, "GUIHelper::FinishedReadingFromFile",
                                    __FILE__, __LINE__);
}

bool GUIHelper::IsAcceptableOwner(const GStdObject* owner) const
{
    return dynamic_cast<const GUIObject*>(owner) != nullptr;
}

GUIGraph2D* GUIHelper::GetOwnerGraph(const char* function) const
{
    // The cast gives null for a missing owner as well as for one of another class, so callers have
    // to handle null in either case.
    auto* graph = dynamic_cast<GUIGraph2D*>(GetObjectPtrFromID(GetSubordinateToID()));
    if (graph || IsOwnerUnverified())
        return graph;
    GUtils::Assert(false, __FILE__, function, __LINE__, L"the box's owner is not a graph");
    return nullptr;
}

bool GUIHelper::CheckOwnerAfterReading()
{
    if (!mOwnerUnverified)
        return true;
    if (IsAcceptableOwner(GetObjectPtrFromID(GetSubordinateToID())))
    {
        mOwnerUnverified = false;
        return true;
    }
    // The box stays quiet until it is gone.
    GUtils::Trace(L"GUIHelper: a box read from the document has no owner it can belong to, and is removed: object " +
                      GTextUtils::ConvertIntToString(GetID()) + L" on " +
                      GTextUtils::ConvertIntToString(GetSubordinateToID()),
                  __FILE__, "GUIHelper::CheckOwnerAfterReading", __LINE__);
    // Whatever a damaged text hung on the box stays, no longer following an
    // ID that is about to be gone (a later object could take it).
    if (const GStdObject* parent = GetParent())
        for (int i = 0; i < parent->GetChildCount(); ++i)
            if (auto* object = dynamic_cast<GUIObject*>(parent->GetChildPtrFromIndex(i));
                object && object != this && object->GetSubordinateToID() == GetID())
                object->SetSubordinateToID(0);
    // Comes last, since the loop above still needs this box's ID and parent. mOwnerUnverified
    // stays true, which keeps GetOwnerGraph from asserting in the meantime. A caller that gets
    // false must end its work with the box.
    DeleteSelf();
    return false;
}

void GUIHelper::UpdateAfterEdit()
{
    InvalidateAndRedraw();
    SetXBounds(GetXBounds());
}

void GUIHelper::SetTextColor(const GXColor& color)
{
    // Changes a copy of the current spec, so face and size survive. A font change must therefore
    // be stored before this call, or it is not seen here.
    GFontSpec spec = GetFontSpec();
    spec.color.red = color.red;
    spec.color.green = color.green;
    spec.color.blue = color.blue;
    SetFontSpec(spec);
}

bool GUIHelper::IsDataReady() const
{
    return true;
}

void GUIHelper::RebuildContent() {}

void GUIHelper::SetInitialBounds()
{
    SetXBounds(GRealRect(0.0, 0.0, 0.0, 0.0));
}

void GUIHelper::XDrawContent(GXDrawingContext*) {}

bool GUIHelper::CanMinimize() const
{
    return false;
}

bool GUIHelper::IsMinimized() const
{
    return false;
}

void GUIHelper::SetMinimized(bool) {}

std::vector<std::wstring> GUIHelper::GetContentLines() const
{
    // mContentLines is left alone while the data is not ready, so the last lines come back as soon
    // as IsDataReady allows it.
    if (IsDataReady())
        return mContentLines;
    return {GTextUtils::GetStringByKey(L"ZUZI_WAITING")};
}

int GUIHelper::GetHelperTextSize(int defaultSize)
{
    // The result does not rise steadily with the default: 9 stays 9, 10 gives 8, 12 gives 9.6 and
    // is cut to 9, 14 gives 11.2 and is cut to 11.
    if (defaultSize <= 9)
        return defaultSize;
    return static_cast<int>(defaultSize * 0.8);
}

SHelperTextOptions GUIHelper::GetDefaultTextOptions()
{
    GFontSpec font;
    GFontSpec::InitDefaults(font, false);
    SHelperTextOptions options;
    options.face = font.GetFontName();
    options.size = GetHelperTextSize(font.size);
    return options;
}

SHelperTextOptions GUIHelper::GetTextOptionsFrom(const GUIHelper& box)
{
    SHelperTextOptions options;
    options.face = box.GetFontSpec().GetFontName();
    options.size = box.GetFontSpec().size;
    return options;
}

void GUIHelper::ApplyTextOptions(const SHelperTextOptions& options)
{
    SuspendBroadcasts();
    GFontSpec font = GetFontSpec();
    if (options.applyFace)
        font.SetFontName(options.face);
    if (options.applySize)
        font.size = options.size;
    SetFontSpec(font);
    ResumeBroadcastsAndNotify();
}

void GUIHelper::GetMinimumSize(double& width, double& height) const
{
    width = 0.5;
    height = 0.1;
}

void GUIHelper::XMouseDown(const GXMouseEvent& event)
{
    // The area keeps a normal rectangle in kinds that cannot be minimised, so the rectangle test
    // alone is not enough. In a locked box the area is kNowhere, and a press inside the box misses
    // it.
    if (!CanMinimize() || !GetElementAreaRect(kMinimizeArea).Contains(event.position))
        return;
    SetMinimized(!IsMinimized());
    InvalidateAndRedraw();
}

std::wstring GUIHelper::GetContextualMenuKey() const
{
    return GTextUtils::GetStringByKey(L"ZUZI_RMB_HELPER");
}

void GUIHelper::ResizeElementAreas(GXDrawingContext* context)
{
    GUIObject::ResizeElementAreas(context);
    const GRealRect r = GetBackgroundAreaRect();
    const double side = Scaled(kSquareSide);
    const double pixel = context ? context->DeviceToLogicalDistance(1.0) : 0.0;

    GXElementArea close = GetElementArea(kCloseArea);
    close.rect = IsLocked() ? kNowhere : GRealRect(r.left, r.top, r.left + side, r.top + side);
    SetElementArea(kCloseArea, close);

    GXElementArea minimize = GetElementArea(kMinimizeArea);
    // With a side of 12 and a pixel of 1, the close square spans 0 to 12 from the left edge and
    // this one 14 to 24: the gap is taken from its width, so the pair stays two sides wide.
    // Without a context there is no gap.
    minimize.kind = CanMinimize() ? kMinimizeKind : kNoKind;
    minimize.rect =
        IsLocked() ? kNowhere : GRealRect(r.left + side + 2.0 * pixel, r.top, r.left + 2.0 * side, r.top + side);
    SetElementArea(kMinimizeArea, minimize);

    // What the box draws onto its owner (the helper line) is redrawn with it.
    // A box without an owner has nothing drawn elsewhere to redraw: ending
    // the program over it would gain nothing (a box read without its owner
    // removes itself once the document is read).
    if (auto* owner = dynamic_cast<GUIObject*>(GetObjectPtrFromID(GetSubordinateToID())))
        owner->OS_XInvalidate();
}

void GUIHelper::XDrawSelf(GXDrawingContext* context)
{
    if (!context)
        return;
    const double pixel = context->DeviceToLogicalDistance(1.0);
    const GXColor gray = GXColor::GetStandardColor(44);
    const GXColor black = GXColor::GetStandardColor(46);
    {
        // Drawn one pixel inside the background area. The block ends the frame's pen before
        // XDrawContent sets up its own.
        GRealRect frame = GetBackgroundAreaRect();
        frame.Inset(pixel);
        GXStPen pen(context, gray, 0.0, 1, GetBackgroundColor(), IsBackgroundTransparent() ? 1 : 0);
        pen.OSRectangle(frame);
    }

    XDrawContent(context);

    // The close and minimise squares are controls of the screen: a printed
    // or copied page shows the box without them.
    if (!context->mDrawBackgrounds)
        return;
    const double d = 3.0 * pixel;
    if (!IsLocked())
    {
        const GRealRect r = GetElementAreaRect(kCloseArea);
        GXDrawing::XDrawBevelledFrame(context, r, true, gray, false);
        GXStPen pen(context, black, 0.0, 1, black, 1);
        pen.MoveTo(GRealPoint(r.left + d, r.top + d));
        pen.LineTo(GRealPoint(r.right - d, r.bottom - d));
        pen.MoveTo(GRealPoint(r.right - d, r.top + d));
        pen.LineTo(GRealPoint(r.left + d, r.bottom - d));
    }
    // A locked box's minimise area lies outside it: nothing of it shows.
    if (CanMinimize())
    {
        const GRealRect r = GetElementAreaRect(kMinimizeArea);
        GXDrawing::XDrawBevelledFrame(context, r, true, gray, false);
        GXStPen pen(context, black, 0.0, 1, black, 1);
        const double middleY = (r.top + r.bottom) / 2.0;
        pen.MoveTo(GRealPoint(r.left + d, middleY + d));
        pen.LineTo(GRealPoint(r.right - d, middleY + d));
        if (IsMinimized())
        {
            const double middleX = (r.left + r.right) / 2.0;
            pen.MoveTo(GRealPoint(middleX + d, r.top + d));
            pen.LineTo(GRealPoint(middleX + d, r.bottom - d));
        }
    }
}

void GUIHelper::GetSubordinateExtraSize(double& width, double& height) const
{
    // As much room right of the text as left of it: a line as long as the
    // box is wide keeps clear of the frame.
    width = Scaled(kTextIndent);
    // The constants 0.16, 0.04 and 0.04 add up to 0.24 before scaling. The indent left of the text
    // is not counted here; GUIHelperData::XComputeNewExtents includes it in the text's width.
    height = Scaled(kSquareSide) + Scaled(kGapBelowSquares) + Scaled(kGapBelowText);
}

void GUIHelper::SetXBoundsForSubordinate(GXDrawingContext* context)
{
    const GRealRect before = GetXBounds();
    GUIObject::SetXBoundsForSubordinate(context);
    // Without a device the text is not measured: the size is not known yet.
    if (!context || !context->mDeviceContext)
        return;
    // The return above leaves mWaitingForFreeSpace set, so the first layout that has a device
    // still does the placing.
    auto* graph = dynamic_cast<GUIGraph*>(GetObjectPtrFromID(GetSubordinateToID()));
    if (mWaitingForFreeSpace)
    {
        // Cleared before the graph is asked, so a layout set off by the placement would not ask
        // again. If there is no graph, or it answers false, later growth leaves the box where it
        // is.
        mWaitingForFreeSpace = false;
        mPlacedByGraph = graph && graph->PlaceHelperInFreeSpace(this);
        return;
    }
    const GRealRect now = GetXBounds();
    // The margin of 1e-9 keeps rounding in the recomputed size from counting as growth.
    const bool grew = now.Width() > before.Width() + 1e-9 || now.Height() > before.Height() + 1e-9;
    if (!mPlacedByGraph || !graph || !grew)
        return;
    std::vector<GUIObject*> boxes;
    graph->GetSubordinateObjects(boxes, 0);
    const bool covers = std::any_of(
        boxes.begin(), boxes.end(),
        [&](GUIObject* other)
        {
            if (other == this || !other->IsVisible() || !dynamic_cast<GUIHelper*>(other))
                return false;
            const GRealRect r = other->GetXBounds();
            // Boxes that merely touch do not overlap: one from 0 to 2 beside one from 2 to 3 fails
            // the test 2 < 2.
            return now.left < r.right && r.left < now.right && now.top < r.bottom && r.top < now.bottom;
        });
    if (covers)
        graph->PlaceHelperInFreeSpace(this);
}

void GUIHelper::MoveBy(double dx, double dy)
{
    mPlacedByGraph = false;
    GUIObject::MoveBy(dx, dy);
}

GRealPoint GUIHelper::GetLineExtent(GXDrawingContext* context, const GFontSpec& font,
                                    const std::wstring& line)
{
    GXStTextPen pen(context, font);
    GRealPoint extent = pen.OSGetDrawAtPointExtent(line);
    // Measured again as a printer measures it: the page unstretched, at a
    // printer's resolution.
    constexpr double kPrinterPerInch = 1200.0;
    // The settings below go to a copy, so the caller's context keeps its own transformation,
    // resolution and origin.
    GXDrawingContext printed(*context);
    printed.SetTransformation(GRealRect(0.0, 0.0, 1.0, 1.0),
                              GRealRect(0.0, 0.0, kPrinterPerInch, kPrinterPerInch));
    printed.mResolution = static_cast<int>(kPrinterPerInch);
    printed.mOriginOffset = GRealPoint();
    GXStTextPen printer(&printed, font);
    // The larger width wins, while the height stays as measured on the device: 2.0 wide on the
    // screen and 2.1 in print gives 2.1.
    extent.x = std::max(extent.x, printer.OSGetDrawAtPointExtent(line).x);
    return extent;
}

void GUIHelper::GetAppearanceOptions(SGUIHelperDlgOptions& options) const
{
    const GFontSpec& font = GetFontSpec();
    options.fontName = font.GetFontName();
    options.textSize = font.size;
    options.textColor = font.color;
}

void GUIHelper::ApplyAppearanceOptions(const SGUIHelperDlgOptions& options)
{
    GFontSpec font = GetFontSpec();
    if (options.applyFont)
        font.SetFontName(options.fontName);
    if (options.applyTextSize)
        font.size = options.textSize;
    // Stored before SetTextColor, which reads the spec afresh and changes the colour in it. In the
    // other order this older copy would bring the previous colour back.
    SetFontSpec(font);
    if (options.applyTextColor)
        SetTextColor(options.textColor);
}
