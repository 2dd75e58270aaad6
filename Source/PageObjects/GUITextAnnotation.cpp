/*
 * Sizes a text box to its text, frames it and joins it by leader lines to arrowheads that are
 * separate page objects. The marked object and the arrowheads are not held in members: they are
 * looked up through the subordinate links at each use, so a null or an empty list has to be
 * expected. Options arrive as one record that sets text, edge, arrowhead count and arrowhead
 * details in that order. ResizeElementAreas fixes the bounds, XDrawSelf paints box and edge, and
 * XDrawSubordinateData draws the lines in the marked object's coordinates. Loading goes tag by tag
 * through ProcessTag, which also converts the edges of older documents.
 */
#include "GUITextAnnotation.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GMessageIds.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUIArrowhead.h"
#include "GUIGraph2D.h"
#include "GUtils.h"
#include "GVersion.h"
#include "GXDrawing.h"
#include "GXDrawingContext.h"
#include "GXStPen.h"
#include "GXStTextPen.h"
#include "ZIVABrain.h"

#include <algorithm>
#include <cmath>

namespace
{
// A damaged file may hold any number: an edge is at most an inch wide.
constexpr int kMaxEdgeThickness = 72;
} // namespace

GUITextAnnotation::GUITextAnnotation(GStdObject* parent) : GUIText(81, parent)
{
    mEdgeColor = GXColor(0, 0, 0, 0xFFFF, 0);
    // The defaults ask for no arrowheads, so none is created here, before the annotation hangs on
    // an object.
    SetSGUITextAnnotationDlgOptions(GetDefaultSGUITextAnnotationDlgOptions());
    SetBackgroundTransparent(false);
    PlaceAtNextPosition();
    SetUpTextArea();
    SetBroadcastCount(GetBroadcastCount() + 1);
}

GUITextAnnotation::~GUITextAnnotation()
{
    // Ended here and not left to the base destructor: a virtual call made from this body still
    // reaches this class's overrides, which is no longer so once the base destructor runs. The
    // argument keeps the edited text.
    DeactivateLocalEditIfActive(true);
}

GUIObject* GUITextAnnotation::GetAnnotatedObject() const
{
    // Null when the ID leads to no object or to one that is not a GUIObject, so callers test the
    // result before use.
    return dynamic_cast<GUIObject*>(GetObjectPtrFromID(GetSubordinateToID()));
}

std::vector<GUIArrowhead*> GUITextAnnotation::GetArrowheads() const
{
    // The order of this list is what the indices of DeleteArrowhead refer to. Take a new list
    // after a deletion, because the later entries move down by one.
    std::vector<GUIObject*> objects;
    GetSubordinateObjects(objects, 93);
    std::vector<GUIArrowhead*> arrowheads;
    for (GUIObject* object : objects)
        if (auto* arrowhead = dynamic_cast<GUIArrowhead*>(object))
            arrowheads.push_back(arrowhead);
    return arrowheads;
}

// --- Options ---

SGUITextAnnotationDlgOptions GUITextAnnotation::GetDefaultSGUITextAnnotationDlgOptions()
{
    SGUITextAnnotationDlgOptions options;
    options.textOptions = GetDefaultSGUITextDlgOptions();
    options.textOptions.backgroundTransparent = false;
    options.textOptions.justification = 1;
    options.edgeThickness = 1;
    options.edgeColor = GXColor::GetStandardColor(46);
    options.showEdge = true;
    options.arrowheadCount = 0;
    options.arrowheadOptions = GUIArrowhead::GetDefaultArrowheadOptions();
    return options;
}

SGUITextAnnotationDlgOptions GUITextAnnotation::GetSGUITextAnnotationDlgOptions() const
{
    SGUITextAnnotationDlgOptions options;
    options.textOptions = GetSGUITextDlgOptions();
    options.edgeThickness = mEdgeThickness;
    options.edgeColor = mEdgeColor;
    options.showEdge = mShowEdge;
    // One record stands for the whole set: with several arrowheads the first one supplies the
    // options, and the setter then gives those same options to each arrowhead.
    const std::vector<GUIArrowhead*> arrowheads = GetArrowheads();
    options.arrowheadCount = static_cast<std::int32_t>(arrowheads.size());
    if (arrowheads.empty())
    {
        options.arrowheadOptions = GUIArrowhead::GetDefaultArrowheadOptions();
        // With no arrowhead to ask, the defaults are completed from the marked object, so the
        // record still tells whether it is a graph and whether a right axis is shown.
        if (auto* graph = dynamic_cast<GUIGraph2D*>(GetAnnotatedObject()))
        {
            options.arrowheadOptions.graphHasRightAxis = graph->IsRightYAxisShown();
            options.arrowheadOptions.isOnGraph = true;
        }
        else
            options.arrowheadOptions.isOnGraph = false;
    }
    else
        options.arrowheadOptions = arrowheads.front()->GetArrowheadOptions();
    // Turned on so that the record can go straight back into a setter, as
    // CopyFromMostRecentlyCreated does, and carry axis and pointer type with it.
    options.arrowheadOptions.applyRightAxis = true;
    options.arrowheadOptions.applyPointerType = true;
    return options;
}

void GUITextAnnotation::SetSGUITextAnnotationDlgOptions(const SGUITextAnnotationDlgOptions& options)
{
    // Must be paired with ResumeBroadcastsAndNotify below, so an early return may not be added in
    // between. Listeners then hear of the finished state and not of the half-applied steps.
    SuspendBroadcasts();
    SetSGUITextDlgOptions(options.textOptions);
    // An annotation grows to its text instead of shrinking it.
    mMakeAllTextVisible = false;
    // A field whose apply flag is off keeps its present value.
    if (options.applyEdgeThickness)
        mEdgeThickness = options.edgeThickness;
    if (options.applyShowEdge)
        mShowEdge = options.showEdge;
    if (options.applyEdgeColor)
        mEdgeColor = options.edgeColor;
    // The count is settled before the loop below, so that arrowheads created here receive the
    // wanted options too.
    if (options.applyArrowheadCount)
        SetNumberOfArrowheads(options.arrowheadCount);
    auto* graph = dynamic_cast<GUIGraph2D*>(GetAnnotatedObject());
    for (GUIArrowhead* arrowhead : GetArrowheads())
    {
        // Moving to the other axis keeps the point where it is: the anchor
        // is taken again under the old axis, and the arrowhead reads it
        // through the new one when it is next placed.
        const SGUIArrowheadOptions& wanted = options.arrowheadOptions;
        if (graph && wanted.applyRightAxis && arrowhead->IsOnRightAxis() != wanted.rightAxis)
            graph->XSetArrowheadAnchorFromLogicalPoint(arrowhead, arrowhead->GetXBounds().Center());
        // Has to follow the anchor step above: after this call IsOnRightAxis already gives the new
        // axis and the old one can no longer be told.
        arrowhead->SetArrowheadOptions(wanted);
    }
    ResumeBroadcastsAndNotify();
    InvalidateAndRedraw();
}

void GUITextAnnotation::CopyFromMostRecentlyCreated(GUIObject* newest)
{
    auto* other = dynamic_cast<GUITextAnnotation*>(newest);
    if (!GUtils::Assert(other != nullptr, __FILE__, "GUITextAnnotation::CopyFromMostRecentlyCreated", __LINE__))
        return;
    // The annotation should already hang on its object: the record may ask for arrowheads, and
    // CreateNewArrowhead makes none without an annotated object.
    SetSGUITextAnnotationDlgOptions(other->GetSGUITextAnnotationDlgOptions());
}

void GUITextAnnotation::GetDefaultSize(double& width, double& height) const
{
    // Only a starting size; ResizeElementAreas replaces it once there are style runs and a device
    // to measure on.
    width = 1.33;
    height = 0.33;
}

// --- Arrowheads ---

int GUITextAnnotation::GetNumberOfArrowheads() const
{
    return static_cast<int>(GetArrowheads().size());
}

void GUITextAnnotation::SetNumberOfArrowheads(int count)
{
    const int present = GetNumberOfArrowheads();
    // New arrowheads continue the numbering, so their spots are staggered: going from 1 to 3
    // creates indices 1 and 2, placed 0.25 and 0.5 further out than index 0.
    for (int i = present; i < count; ++i)
        CreateNewArrowhead(i);
    // Bounded: a deletion that does not happen cannot keep the loop going.
    for (int i = count; i < present && GetNumberOfArrowheads() > count; ++i)
        DeleteArrowhead(-1);
}

int GUITextAnnotation::CreateNewArrowhead(int index)
{
    GApplicationBrain* brain = GetAppBrain();
    GPage* page = brain ? brain->GetCurrentPage() : nullptr;
    if (!GUtils::Assert(page != nullptr, __FILE__, "GUITextAnnotation::CreateNewArrowhead", __LINE__))
        return 0;
    // An annotation that hangs on nothing (left so by a damaged document)
    // has nothing to point at.
    if (!GetAnnotatedObject())
        return 0;
    GStdObject* made = GDocument::CreateGUIObjectOfType(93, page);
    auto* arrowhead = dynamic_cast<GUIArrowhead*>(made);
    // Creation may give null or another type. Deleting null does nothing, so one branch serves
    // both.
    if (!GUtils::Assert(arrowhead != nullptr, __FILE__, "GUITextAnnotation::CreateNewArrowhead", __LINE__))
    {
        delete made;
        return 0;
    }
    AddArrowheadObjectWithOffset(arrowhead, index);
    GStdObject* parent = GetParent();
    // The arrowhead has to be found by its ID under the annotation's own parent. If it did not get
    // there it is deleted here, and the caller sees 0 instead of the ID of an object that is not
    // on the page.
    if (!parent || parent->GetChildPtrFromID(arrowhead->GetID()) != arrowhead)
    {
        delete arrowhead;
        return 0;
    }
    InvalidateAndRedraw();
    return arrowhead->GetID();
}

bool GUITextAnnotation::DeleteArrowhead(int index)
{
    const std::vector<GUIArrowhead*> arrowheads = GetArrowheads();
    if (arrowheads.empty())
        return false;
    const int last = static_cast<int>(arrowheads.size()) - 1;
    if (index < 0 || index > last)
        index = last;
    // Deletion is requested by message and the object is not deleted directly. The true returned
    // below means that an arrowhead was found, not that it is gone, which is why
    // SetNumberOfArrowheads counts again after each try.
    int id = arrowheads[static_cast<std::size_t>(index)]->GetID();
    if (GApplicationBrain* brain = GetAppBrain())
        brain->Message(Msg::kDeletePageObject, &id);
    InvalidateAndRedraw();
    return true;
}

void GUITextAnnotation::AddArrowheadObjectWithOffset(GUIArrowhead* arrowhead, int index)
{
    // Comes first because it settles both the position and, on a collecting graph, the axis; the
    // anchor taken at the end depends on both.
    SetNextSpotForArrowhead(arrowhead, index);
    AddSubordinateObject(arrowhead);
    GUIObject* marked = GetAnnotatedObject();
    if (!GUtils::Assert(marked != nullptr && arrowhead != nullptr, __FILE__,
                        "GUITextAnnotation::AddArrowheadObjectWithOffset", __LINE__))
        return;
    marked->XSetArrowheadAnchorFromLogicalPoint(arrowhead, arrowhead->GetXBounds().Center());
}

void GUITextAnnotation::SetNextSpotForArrowhead(GUIArrowhead* arrowhead, int index)
{
    GUIObject* marked = GetAnnotatedObject();
    if (!GUtils::Assert(marked != nullptr && arrowhead != nullptr, __FILE__,
                        "GUITextAnnotation::SetNextSpotForArrowhead", __LINE__))
        return;
    bool placed = false;
    GRealPoint spot;
    ZIVABrain* controller = GetDUDBrain(false);
    GCollectionRecord* settings = controller ? controller->GetCollectionRecord(false) : nullptr;
    auto* graph = dynamic_cast<GUIGraph2D*>(marked);
    if (graph && settings && settings->GetCollectMode() == 0 && controller->IsCollecting())
    {
        // The newest point of the run being collected. A graph of another
        // run (its base column not in the latest run) gets the usual spot.
        GDataSet* latest = controller->GetLatestDataSetPtr();
        // A base ID of 0 counts as no base column; base then stays null and the loop below does
        // not run.
        const int baseID = graph->GetBaseColumnID();
        auto* base = latest && baseID != 0 ? dynamic_cast<GColumn*>(latest->GetChildPtrFromID(baseID)) : nullptr;
        const double x = base ? base->GetLatestValue() : 0.0;
        for (int i = 0; base && std::isfinite(x) && i < latest->GetChildCount() && !placed; ++i)
        {
            auto* column = dynamic_cast<GColumn*>(latest->GetChildPtrFromIndex(i));
            // Skips children that are not sensor columns, the base column itself, and columns
            // whose latest value is not finite. The first one left decides the spot and ends the
            // loop.
            if (!column || !column->GetSensorColumn() || column->GetID() == baseID ||
                !std::isfinite(column->GetLatestValue()))
                continue;
            // The axis is needed twice: to turn the value into a position on the right scale, and
            // on the arrowhead, so that its anchor is later read through the same axis.
            const bool right = graph->IsOnRightYAxis(column->GetID());
            arrowhead->SetOnRightAxis(right);
            spot = graph->LocalToPage(graph->DataToLocal(GRealPoint(x, column->GetLatestValue()), right));
            placed = true;
        }
    }
    if (!placed)
    {
        // With the annotation's right edge at 4.0 and its bottom at 2.0, index 0 gives (4.5, 2.0)
        // and index 2 gives (5.0, 2.5).
        const double step = 0.25 * index;
        spot = GRealPoint(mBounds.right + 0.5 + step, mBounds.bottom + step);
    }
    // Applies to both kinds of spot, the newest data point as well as the staggered one.
    const GRealRect area = marked->GetArrowheadAnchorRect();
    if (!area.Contains(spot))
        spot = area.PinPoint(spot.x, spot.y);
    arrowhead->CentreOn(spot);
}

void GUITextAnnotation::RightYAxisRemoved()
{
    // The axes are noted before anything is deleted, since deleting shifts the indices. With
    // right, left, right the first pass deletes index 0; the third entry is then at 2 - 1 = 1, and
    // that one is deleted next.
    std::vector<bool> onRight;
    for (GUIObject* object : GetArrowheads())
    {
        auto* arrowhead = dynamic_cast<GUIArrowhead*>(object);
        if (GUtils::Assert(arrowhead != nullptr, __FILE__, "GUITextAnnotation::RightYAxisRemoved", __LINE__))
            onRight.push_back(arrowhead->IsOnRightAxis());
    }
    int deleted = 0;
    for (std::size_t i = 0; i < onRight.size(); ++i)
        if (onRight[i] && DeleteArrowhead(static_cast<int>(i) - deleted))
            ++deleted;
}

GRealPoint GUITextAnnotation::GetNearestEdgeMidpoint(const GRealPoint& p) const
{
    const GRealRect& r = mBounds;
    const double midX = (r.left + r.right) / 2.0;
    const double midY = (r.top + r.bottom) / 2.0;
    const GRealPoint left(r.left, midY);
    const GRealPoint top(midX, r.top);
    const GRealPoint right(r.right, midY);
    const GRealPoint bottom(midX, r.bottom);
    const bool besideRows = r.top <= p.y && p.y <= r.bottom;
    const bool besideColumns = r.left <= p.x && p.x <= r.right;
    // A point straight beside an edge gets that edge even if another midpoint is closer. For a box
    // from (0, 0) to (4, 1) and the point (0.1, 2), the bottom midpoint (2, 1) is returned,
    // although the left one (0, 0.5) is nearer. The distance search below serves points off the
    // corners and points inside.
    if (p.x <= r.left && besideRows)
        return left;
    if (p.y <= r.top && besideColumns)
        return top;
    if (p.x >= r.right && besideRows)
        return right;
    if (p.y >= r.bottom && besideColumns)
        return bottom;
    // Ties go to the earlier candidate: left, top, right, bottom.
    GRealPoint nearest = left;
    // Squared distances order the candidates as well as real ones. A NaN coordinate fails every
    // comparison, and the left midpoint is returned.
    double best = INFINITY;
    for (const GRealPoint& candidate : {left, top, right, bottom})
    {
        const double dx = candidate.x - p.x;
        const double dy = candidate.y - p.y;
        if (dx * dx + dy * dy < best)
        {
            best = dx * dx + dy * dy;
            nearest = candidate;
        }
    }
    return nearest;
}

// --- Page element ---

std::wstring GUITextAnnotation::GetContextualMenuKey() const
{
    return GTextUtils::GetStringByKey(L"ZUZI_RMB_TEXT_ANNOTATION");
}

bool GUITextAnnotation::ActivateLocalEdit(const std::wstring& initialText)
{
    SetVisible(false);
    const bool started = GUIText::ActivateLocalEdit(initialText);
    // No editor opened: nothing shows the text but the annotation.
    if (!started)
        SetVisible(true);
    return started;
}

bool GUITextAnnotation::DeactivateLocalEdit(bool commit)
{
    // Shown again whether the edit is kept or dropped, undoing the hiding in ActivateLocalEdit.
    SetVisible(true);
    return GUIText::DeactivateLocalEdit(commit);
}

void GUITextAnnotation::ResizeElementAreas(GXDrawingContext* context)
{
    GApplicationBrain* brain = GetAppBrain();
    GPage* page = brain ? brain->GetCurrentPage() : nullptr;
    // Text is measured on a device: a context without one (a page arranged
    // before it is shown) leaves the size as it is.
    if (!IsLocalEditActive() && !mStyledText.GetStyleRuns().empty() && page && context &&
        context->mDeviceContext)
    {
        const double margin = GXDrawing::ScreenPixelsToPoints(0.07);
        // The page rectangle is moved to start at (0, 0), so its right and bottom can be compared
        // directly with the annotation's bounds.
        GRealRect pageRect = page->GetXBounds();
        pageRect.Offset(-pageRect.left, -pageRect.top);
        GRealRect r = mBounds;
        // The text may run from the present left edge to the page's right edge, less a margin on
        // both sides. Moving the annotation to the right therefore makes its text wrap earlier.
        const double available = pageRect.right - r.left - 2.0 * margin;
        GFontSpec font;
        GXStTextPen pen(context, font);
        const GRealPoint extent =
            pen.OSGetDrawInRectExtent(mStyledText, GRealRect(0.0, 0.0, available, pageRect.Height()));
        double minWidth = 0.0;
        double minHeight = 0.0;
        GetMinimumSize(minWidth, minHeight);
        // The top left corner stays put and the box grows right and down, but never below the
        // minimum size.
        r.right = r.left + std::max(minWidth, extent.x + 2.0 * margin);
        r.bottom = r.top + std::max(minHeight, extent.y + 2.0 * margin);
        // On a page 8.5 wide, a box from 8.0 to 9.0 moves to 7.5 to 8.5. One 10 wide would start
        // at -1.5; its left is set to 0, which cuts it to the page's width. The vertical case
        // works the same way.
        if (r.right > pageRect.right)
        {
            r.Offset(pageRect.right - r.right, 0.0);
            if (r.left < 0.0)
                r.left = 0.0;
        }
        if (r.bottom > pageRect.bottom)
        {
            r.Offset(0.0, pageRect.bottom - r.bottom);
            if (r.top < 0.0)
                r.top = 0.0;
        }
        SetXBounds(r);
        // The leader lines start from the new edges.
        if (GUIObject* marked = GetAnnotatedObject())
            marked->XDelayedInvalidate();
    }
    // Runs last and in every case, because the base class places the text area inside the bounds
    // just set.
    GUIText::ResizeElementAreas(context);
}

void GUITextAnnotation::XDrawSelf(GXDrawingContext* context)
{
    GUIText::XDrawSelf(context);
    if (!context || !mShowEdge)
        return;
    // The thickness is stored in points and the pen takes inches: 36 gives half an inch.
    GXStPen pen(context, mEdgeColor, mEdgeThickness / 72.0, 1, mEdgeColor, 1);
    pen.OSRectangle(GetBackgroundAreaRect());
}

void GUITextAnnotation::XDrawSubordinateData(GXDrawingContext* context)
{
    if (!context)
        return;
    GUIObject* marked = GetAnnotatedObject();
    if (!GUtils::Assert(marked != nullptr, __FILE__, "GUITextAnnotation::XDrawSubordinateData", __LINE__))
        return;
    // The lines use the edge's colour and thickness but do not ask mShowEdge: an annotation with
    // its edge hidden still has leader lines.
    GXStPen pen(context, mEdgeColor, mEdgeThickness / 72.0, 1, mEdgeColor, 1);
    const GRealRect area = marked->GetArrowheadAnchorRect();
    for (GUIArrowhead* arrowhead : GetArrowheads())
    {
        const GRealPoint centre = arrowhead->GetXBounds().Center();
        // An arrowhead whose point is out of view, and one on the
        // annotation itself, get no line.
        if (!area.Contains(arrowhead->GetAnchoredPoint()) || mBounds.Contains(centre))
            continue;
        // The edge midpoint is chosen in page coordinates, where mBounds lies, and only the two
        // end points are converted to the marked object's units.
        pen.MoveTo(marked->PageToLocal(centre));
        pen.LineTo(marked->PageToLocal(GetNearestEdgeMidpoint(centre)));
    }
    pen.OSCommitLines();
}

// --- Messages ---

int GUITextAnnotation::Message(int message, void* data)
{
    switch (message)
    {
    // These changes can move the ends of the leader lines. They are broadcast onward because the
    // arrowheads hang on the annotation, and they do not go to GUIText.
    case Msg::kGraphBoundsChanged:
    case Msg::kRangeChanged:
    case Msg::kElementMoved:
    case Msg::kOptionsChanged:
        InvalidateAndRedraw();
        Broadcast(message, data);
        return 0;
    case Msg::kWriteBlock:
        // The data must have been passed as a std::wostream pointer, since the cast from void
        // cannot check it. Null writes nothing.
        if (data)
            WriteToXDUDStream(*static_cast<std::wostream*>(data));
        return 0;
    default:
        return GUIText::Message(message, data);
    }
}

bool GUITextAnnotation::IsEnabledForMessage(int message)
{
    if (message == Msg::kCopy && !IsLocalEditActive())
        return false;
    return GUIText::IsEnabledForMessage(message);
}

void GUITextAnnotation::DebugTrace()
{
    // Goes past GUIText to GUIObject, so that the text details appear under this class's own
    // heading.
    GUIObject::DebugTrace();
    TraceTextDetails(L"    TextAnnotation: ");
}

// --- Document ---

bool GUITextAnnotation::IsReadingOldEdgeDocument()
{
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    if (!document || document->GetFileVersion().empty())
        return false;
    GVersion read;
    read.FromString(document->GetFileVersion());
    GVersion change;
    change.FromString(GTextUtils::GetStringByKey(L"ZUZI_VERSION_BLACKARROWS_CHANGE"));
    // A document of exactly the change version still counts as old; only a greater one is new.
    return !(read > change);
}

void GUITextAnnotation::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    using T = GFileIO::ETag;
    GFileIO::WriteStartTag(stream, T::kTagPageTextAnnotation, true);
    // The base class's elements are nested inside this one, so ProcessTag meets them together with
    // the edge tags and hands on those it does not know.
    GUIText::WriteToXDUDStream(stream);
    GFileIO::WriteInt(stream, T::kTagEdgeThickness, mEdgeThickness);
    GFileIO::WriteFlag(stream, T::kTagTextAnnotShowEdge, mShowEdge);
    GFileIO::WriteTag(stream, T::kTagEdgeColor, GFileIO::RGBColorToString(mEdgeColor));
    // A constant, not the member's value: ProcessTag reads the content past and sets the flag to
    // false whatever it says.
    GFileIO::WriteTag(stream, T::kTagTextMakeAllTextVisible, L"1");
    GFileIO::WriteEndTag(stream, T::kTagPageTextAnnotation, true);
}

bool GUITextAnnotation::ProcessTag(GFileIO& reader, int tag)
{
    // Lasts until the function returns by whichever case, so the base class's tags are also
    // applied without broadcasts.
    StSuspendedBroadcasts quiet(*this);
    using T = GFileIO::ETag;
    switch (tag)
    {
    case T::kTagVisible:
        // Saved while being edited it was hidden; it reads back shown.
        reader.GetTagContent(tag);
        return true;
    case T::kTagEdgeThickness:
        // A stored 500 becomes 72 and a stored -3 becomes 0.
        mEdgeThickness =
            std::clamp(GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag)), 0, kMaxEdgeThickness);
        return true;
    case T::kTagEdgeColor:
    {
        mEdgeColor = GFileIO::StringToRGBColor(reader.GetTagContent(tag));
        if (IsReadingOldEdgeDocument())
        {
            // Older documents drew an edge they did not show in the colour
            // of what lay under it.
            auto* graph = dynamic_cast<GUIGraph2D*>(GetAnnotatedObject());
            // The comparison needs the annotated object to be reachable by now. If it is missing
            // or is not a graph, standard colour 41 is taken as the colour underneath.
            const GXColor under = graph ? graph->GetBackgroundColor() : GXColor::GetStandardColor(41);
            if (mEdgeColor == under)
            {
                // The edge gets the default edge colour as well as being hidden, so it can be seen
                // if it is switched on later. The writer puts the show-edge flag before the
                // colour, so in that order this test overrides the flag.
                mEdgeColor = GXColor::GetStandardColor(46);
                mShowEdge = false;
            }
        }
        return true;
    }
    case T::kTagTextAnnotShowEdge:
        // Only the value 1 shows the edge; any other number hides it.
        mShowEdge = GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag)) == 1;
        return true;
    case T::kTagTextMakeAllTextVisible:
        reader.GetTagContent(tag);
        mMakeAllTextVisible = false;
        return true;
    default:
        return GUIText::ProcessTag(reader, tag);
    }
}
