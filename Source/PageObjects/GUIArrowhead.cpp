/*
 * Ties a text annotation to the place it marks by following two stored links, from the arrowhead
 * to its annotation and from there to the marked object, afresh at each use. Position travels both
 * ways: a move through SetXBounds makes the marked object derive a new anchor from the centre,
 * while range, option and move messages make it place the arrowhead from the stored anchor.
 * Drawing reads the annotation's edge for colour, thickness and direction. The document stores the
 * anchor, axis and pointer type beside the common elements.
 */
#include "GUIArrowhead.h"

#include "GApplicationBrain.h"
#include "GFileIO.h"
#include "GMessageIds.h"
#include "GTextUtils.h"
#include "GUIGraph2D.h"
#include "GUITextAnnotation.h"
#include "GUtils.h"
#include "GXDrawingContext.h"
#include "GXStPen.h"
#include "SUnitChange.h"

#include <cmath>
#include <numbers>
#include <sstream>

namespace
{
// Larger than the triangle on purpose of fit: a side of 0.1 from the centre stays inside half the
// box, 0.165, in whatever direction the triangle turns.
constexpr double kDrawnSize = 0.33;
// The triangle's sides, page units, and the half angle at its tip.
constexpr double kSideLength = 0.1;
// 22.5 degrees to each side of the axis, so the tip opens by 45 degrees.
constexpr double kHalfAngle = std::numbers::pi / 8.0;
} // namespace

GUIArrowhead::GUIArrowhead(GStdObject* parent) : GUIObject(93, parent)
{
    // Starts at 0.2 by 0.2 from the top left corner it was given; XDrawSelf brings it to
    // kDrawnSize when it first draws the triangle.
    const GRealRect bounds = GetXBounds();
    SetXBounds(GRealRect(bounds.left, bounds.top, bounds.left + 0.2, bounds.top + 0.2));
    SetArrowheadOptions(GetDefaultArrowheadOptions());
    SetBackgroundTransparent(true);
    SetBroadcastCount(GetBroadcastCount() + 1);
}

GUIArrowhead::~GUIArrowhead()
{
    DeactivateLocalEditIfActive(true);
}

// --- The annotation and the object marked ---

GUIObject* GUIArrowhead::GetGrandParent(bool required) const
{
    // Both links are IDs looked up at each call, not kept pointers, so a link that no longer leads
    // to a GUIObject gives null here. Callers that can live with that pass false and test the
    // result.
    auto* annotation = dynamic_cast<GUIObject*>(GetObjectPtrFromID(GetSubordinateToID()));
    GUIObject* marked =
        annotation ? dynamic_cast<GUIObject*>(GetObjectPtrFromID(annotation->GetSubordinateToID())) : nullptr;
    if (!marked && required)
        GUtils::Assert(false, __FILE__, "GUIArrowhead::GetGrandParent", __LINE__);
    return marked;
}

GUITextAnnotation* GUIArrowhead::GetAnnotation() const
{
    return dynamic_cast<GUITextAnnotation*>(GetObjectPtrFromID(GetSubordinateToID()));
}

GRealPoint GUIArrowhead::GetAnchoredPoint() const
{
    // On a graph the point comes from the anchor through the axis chosen by mRightAxis, so it can
    // differ from the centre of the bounds until the graph has placed the arrowhead again.
    if (auto* graph = dynamic_cast<GUIGraph2D*>(GetGrandParent(false)))
        return graph->LocalToPage(graph->DataToLocal(mAnchor, mRightAxis));
    return mBounds.Center();
}

// --- Options ---

SGUIArrowheadOptions GUIArrowhead::GetDefaultArrowheadOptions()
{
    SGUIArrowheadOptions options;
    options.rightAxis = false;
    options.graphHasRightAxis = true;
    options.isOnGraph = false;
    options.pointerType = 0;
    return options;
}

SGUIArrowheadOptions GUIArrowhead::GetArrowheadOptions() const
{
    // graphHasRightAxis and isOnGraph only describe the marked object at this moment;
    // SetArrowheadOptions does not read them back.
    SGUIArrowheadOptions options;
    options.rightAxis = mRightAxis;
    options.pointerType = mPointerType;
    auto* graph = dynamic_cast<GUIGraph2D*>(GetGrandParent(false));
    options.graphHasRightAxis = graph && graph->IsRightYAxisShown();
    options.isOnGraph = graph != nullptr;
    return options;
}

void GUIArrowhead::SetArrowheadOptions(const SGUIArrowheadOptions& options)
{
    SuspendBroadcasts();
    if (options.applyRightAxis)
        mRightAxis = options.rightAxis;
    if (options.applyPointerType)
        mPointerType = options.pointerType;
    ResumeBroadcastsAndNotify();
    InvalidateAndRedraw();
}

void GUIArrowhead::CopyFromMostRecentlyCreated(GUIObject* newest)
{
    auto* other = dynamic_cast<GUIArrowhead*>(newest);
    if (!GUtils::Assert(other != nullptr, __FILE__, "GUIArrowhead::CopyFromMostRecentlyCreated", __LINE__))
        return;
    // The options carry the axis and the pointer type but no anchor, so the new arrowhead keeps
    // its own place.
    SetArrowheadOptions(other->GetArrowheadOptions());
}

// --- Page element ---

void GUIArrowhead::GetMinimumSize(double& width, double& height) const
{
    width = kDrawnSize;
    height = kDrawnSize;
}

std::wstring GUIArrowhead::GetContextualMenuKey() const
{
    return GTextUtils::GetStringByKey(L"ZUZI_RMB_ARROWHEAD");
}

void GUIArrowhead::SetXBounds(const GRealRect& bounds)
{
    // The marked object is looked up only once an application object exists; without one the
    // bounds are simply stored.
    GUIObject* marked = GetAppBrain() ? GetGrandParent(false) : nullptr;
    if (marked)
    {
        const GRealRect area = marked->GetArrowheadAnchorRect();
        // Only a step from inside to outside is refused. With an area from 0 to 4 across, a centre
        // at 2 cannot go to 5, but one already at 5 may go to 6 or back to 2.
        if (!area.Contains(bounds.Center()) && area.Contains(mBounds.Center()))
            return;
    }
    const GRealRect old = mBounds;
    GUIObject::SetXBounds(bounds);
    // Works from the bounds as the base class stored them, and only when they changed, so setting
    // the same rectangle again does not recompute the anchor.
    if (marked && mBounds != old)
        marked->XSetArrowheadAnchorFromLogicalPoint(this, mBounds.Center());
}

void GUIArrowhead::CentreOn(const GRealPoint& point)
{
    // Goes through SetXBounds, so the refusal and the new anchor apply to this move too.
    const double halfWidth = mBounds.Width() / 2.0;
    const double halfHeight = mBounds.Height() / 2.0;
    SetXBounds(GRealRect(point.x - halfWidth, point.y - halfHeight, point.x + halfWidth, point.y + halfHeight));
}

void GUIArrowhead::XDrawSelf(GXDrawingContext* context)
{
    // Pointer type 1 is the only one drawn; the default type 0 leaves the arrowhead invisible.
    if (!context || mPointerType != 1)
        return;
    // An arrowhead whose annotation or marked object is gone (a damaged
    // document) marks nothing.
    GUIObject* marked = GetGrandParent(false);
    if (!marked)
        return;
    const GRealRect area = marked->GetArrowheadAnchorRect();
    // Whatever resized it, it is drawn at its one size about its centre.
    if (mBounds.Width() != kDrawnSize || mBounds.Height() != kDrawnSize)
    {
        const GRealPoint centre = mBounds.Center();
        constexpr double half = kDrawnSize / 2.0;
        SetXBounds(GRealRect(centre.x - half, centre.y - half, centre.x + half, centre.y + half));
    }
    // Tests the anchored point and not the centre, so on a graph the triangle disappears when the
    // axes no longer show the marked value.
    if (!area.Contains(GetAnchoredPoint()))
        return;
    GUITextAnnotation* annotation = GetAnnotation();
    if (!GUtils::Assert(annotation != nullptr, __FILE__, "GUIArrowhead::XDrawSelf", __LINE__))
        return;
    // The edge thickness is in points; dividing by 72 gives inches, the page unit.
    const GXColor color = annotation->GetEdgeColor();
    GXStPen pen(context, color, annotation->GetEdgeThickness() / 72.0, 1, color, 0);

    const GRealPoint tip = mBounds.Center();
    const GRealPoint toward = annotation->GetNearestEdgeMidpoint(tip);
    const double angle = GUtils::GetAngleBetweenPoints({toward.x, toward.y}, {tip.x, tip.y});
    // Adding pi turns the direction back toward the annotation, and the two corners lie a half
    // angle to each side of it. For an angle of 0 they are at 157.5 and 202.5 degrees, about
    // (-0.092, 0.038) and (-0.092, -0.038) from the tip.
    const double first = angle + std::numbers::pi - kHalfAngle;
    const double second = first + 2.0 * kHalfAngle;
    const GRealPoint b1(tip.x + kSideLength * std::cos(first), tip.y + kSideLength * std::sin(first));
    const GRealPoint b2(tip.x + kSideLength * std::cos(second), tip.y + kSideLength * std::sin(second));
    pen.OSPolygon({PageToLocal(tip), PageToLocal(b1), PageToLocal(b2)});
}

// --- Messages ---

int GUIArrowhead::Message(int message, void* data)
{
    switch (message)
    {
    case Msg::kDebugTrace:
        DebugTrace();
        return 0;
    case Msg::kGraphBoundsChanged:
    case Msg::kRangeChanged:
    case Msg::kElementMoved:
    case Msg::kOptionsChanged:
    case Msg::kReplaceArrowheads:
        if (GUIObject* marked = GetGrandParent(false))
            marked->XSetArrowheadPositionFromAnchor(this);
        return 0;
    case Msg::kArrowheadUnitsConverted:
    {
        const auto* change = static_cast<const SUnitChange*>(data);
        if (!GUtils::Assert(change != nullptr && change->conversion.expression != nullptr, __FILE__,
                            "GUIArrowhead::Message", __LINE__))
            return 0;
        // Only a data value of the changed column's axis is in its units:
        // another column's change, or a fraction of a non-graph object,
        // stays as it is.
        auto* graph = dynamic_cast<GUIGraph2D*>(GetGrandParent(false));
        const bool onAxis = graph && (mRightAxis ? graph->IsOnRightYAxis(change->columnID)
                                                 : graph->IsOnLeftYAxis(change->columnID));
        if (!onAxis)
            return 0;
        // Changes only the stored number; the arrowhead moves when one of the placing messages
        // above arrives. A conversion without a finite result leaves the old value.
        const double converted = change->Convert(mAnchor.y);
        if (std::isfinite(converted))
            mAnchor.y = converted;
        return 0;
    }
    case Msg::kWriteBlock:
        if (data)
            WriteToXDUDStream(*static_cast<std::wostream*>(data));
        return 0;
    default:
        return GUIObject::Message(message, data);
    }
}

void GUIArrowhead::DebugTrace()
{
    GUIObject::DebugTrace();
    GUtils::Trace(L"NOT IMPLEMENTED", __FILE__, "GUIArrowhead::DebugTrace", __LINE__);
}

// --- Document ---

void GUIArrowhead::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    using T = GFileIO::ETag;
    GFileIO::WriteStartTag(stream, T::kTagPageArrowhead, true);
    GUIObject::WriteToXDUDStream(stream);
    GFileIO::WriteStartTag(stream, T::kTagArrowAnchorPoint, false);
    stream << mAnchor.x << L' ' << mAnchor.y;
    GFileIO::WriteEndTag(stream, T::kTagArrowAnchorPoint, false);
    // Written as a constant 0; ProcessTag takes the content of this tag and drops it.
    GFileIO::WriteInt(stream, T::kTagArrowMoveWithParent, 0);
    GFileIO::WriteFlag(stream, T::kTagArrowRightYAxis, mRightAxis);
    // Follows the anchor, because reading an anchor in an old document sets the type to 1, and a
    // pointer type read after it must win.
    GFileIO::WriteInt(stream, T::kTagArrowPointerType, mPointerType);
    GFileIO::WriteEndTag(stream, T::kTagPageArrowhead, true);
}

bool GUIArrowhead::ProcessTag(GFileIO& reader, int tag)
{
    StSuspendedBroadcasts quiet(*this);
    using T = GFileIO::ETag;
    switch (tag)
    {
    case T::kTagBackgroundTransparent:
        // The stored flag is read but ignored: an arrowhead stays transparent whatever the
        // document says.
        reader.GetTagContent(tag);
        SetBackgroundTransparent(true);
        return true;
    case T::kTagArrowAnchorPoint:
    {
        std::wistringstream words(reader.GetTagContent(tag));
        double values[2] = {0.0, 0.0};
        for (double& value : values)
        {
            // Declared inside the loop, so a missing second number is read as an empty word and
            // does not repeat the first. A word that converts to NaN counts as 0 without spoiling
            // the other coordinate.
            std::wstring word;
            words >> word;
            const double number = GTextUtils::ConvertStringToNumber(word);
            value = std::isnan(number) ? 0.0 : GUtils::LimitMagnitude(number);
        }
        mAnchor = GRealPoint(values[0], values[1]);
        // Older documents knew only the triangle and wrote no pointer type.
        if (GUITextAnnotation::IsReadingOldEdgeDocument())
            mPointerType = 1;
        return true;
    }
    case T::kTagArrowMoveWithParent:
        reader.GetTagContent(tag);
        return true;
    case T::kTagArrowRightYAxis:
        // Only the integer 1 selects the right axis; other values mean the left one.
        mRightAxis = GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag)) == 1;
        return true;
    case T::kTagArrowPointerType:
        mPointerType = GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag));
        return true;
    default:
        return GUIObject::ProcessTag(reader, tag);
    }
}
