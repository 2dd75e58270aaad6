// The two-dimensional graph under the mouse: selecting regions, dragging the
// range brackets of analysis helpers, drawing prediction strokes, handing
// axis gestures to the axes, the cursor and hover readouts, and what dragged
// columns and data sets do where they are dropped.
#include "GUIGraph2D.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GDragInfo.h"
#include "GMessageIds.h"
#include "GPage.h"
#include "GUIArrowhead.h"
#include "GTextUtils.h"
#include "GUIHelperData.h"
#include "GUtils.h"
#include "GXMouseEvent.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// These names are compared by their text with the area names that events and drops carry, and they
// serve as keys in mDropAreaKinds. They must match the names of the areas exactly.
const wchar_t* const kDataArea = L"GXE_Graph2DDataArea";
const wchar_t* const kXTitle = L"GXE_Graph2DXAxisTitle";
const wchar_t* const kYTitle = L"GXE_Graph2DYAxisTitle";
const wchar_t* const kRightYTitle = L"GXE_Graph2DDoubleYAxisTitle";
const wchar_t* const kXDrop = L"GXE_Graph2DXAxisDropTarget";
const wchar_t* const kYDrop = L"GXE_Graph2DYAxisDropTarget";
const wchar_t* const kRightYDrop = L"GXE_Graph2DRightYAxisDropTarget";
// Stands for an end that was not set. Callers start both ends with it, the axis fills in those it
// changes, and the isfinite tests then leave the others alone.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int kColumnType = 68;
constexpr int kDataSetType = 65;
constexpr int kHistogramGraphType = 71;
constexpr int kFFTGraphType = 72;

// An ID that leads to no object is of no type, so the answer is false rather than a null access.
bool IsOfType(int id, int type)
{
    const GStdObject* object = GStdObject::GetObjectPtrFromID(id);
    return object && object->GetType() == type;
}

// Some object on the current page is being edited in place.
bool PageHasLocalEdit()
{
    GPage* page = GetCurrentPage(false);
    if (!page)
        return false;
    // Looks at the page's direct children and not just at this graph, so typing in some other
    // object also holds back the hover updates in MousePositionChanged.
    for (int i = 0; i < page->GetChildCount(); ++i)
        if (const auto* object = dynamic_cast<const GUIObject*>(page->GetChildPtrFromIndex(i));
            object && object->IsLocalEditActive())
            return true;
    return false;
}

bool PagePredictionArmed()
{
    GPage* page = GetCurrentPage(false);
    return page && page->GetPredictionMode();
}
} // namespace

// --- The mouse ---

void GUIGraph2D::XMouseDown(const GXMouseEvent& event)
{
    // The press picks a mode that the move and release handlers act on: 1 to 3 drag the X, left Y
    // or right Y axis, 4 selects a region, 5 drags a bracket, 6 draws a prediction, and 0 does
    // nothing. Everything is reset first because a leftover bracket index would make a plain
    // region selection move a helper's range.
    mMouseMode = 0;
    mBracketIndex = -1;
    mPredictionColumnID = 0;
    const GRealPoint local = event.position;
    // Kept in data units of the left axis, so the fixed corner of a selection stays with the data
    // instead of with a place on the screen.
    mMouseDownAnchor = LocalToData(local, false);
    for (GAxis* axis : {&mXAxis, &mYAxis, &mRightYAxis})
        axis->dragMode = 0;

    if (event.areaName == kDataArea)
    {
        // Brackets come first: a press on one drags it even while a prediction is armed. Drawing
        // comes next, and selecting a region is what remains.
        const int bracket = FindHelperBracketAt(event);
        if (bracket >= 0)
        {
            mMouseMode = 5;
            mBracketIndex = bracket;
            const SHelperBracket& grabbed = mHelperBrackets[static_cast<std::size_t>(bracket)];
            auto* helper = dynamic_cast<GUIHelperData*>(GetObjectPtrFromID(grabbed.helperID));
            if (!GUtils::Assert(helper != nullptr, __FILE__, "GUIGraph2D::XMouseDown", __LINE__))
                return;
            // The left and top of this rectangle are the start point, the right and bottom the end
            // point. For a range from (2, 5) to (8, 9), grabbing the start bracket anchors the
            // selection at (8, 9), and grabbing the end bracket anchors it at (2, 5).
            const GRealRect ends = helper->GetRangeTracePoints(true);
            // The end not grabbed stays where it is.
            mMouseDownAnchor = grabbed.isStart ? GRealPoint(ends.right, ends.bottom) : GRealPoint(ends.left, ends.top);
            SetSelectionRect(ends, true);
            if (GPage* page = GetCurrentPage(false))
            {
                // LayerSelectedObjects acts on the selection, so the helper has to be the one
                // selected object before it is called.
                page->DeselectAllButOneObject(helper->GetID());
                helper->SetSelected(true);
                page->LayerSelectedObjects(Msg::kBringToFront, false);
            }
            if (GApplicationBrain* brain = GetAppBrain(); brain && brain->GetDocument())
                brain->GetDocument()->SetModified(true);
        }
        else if (PagePredictionArmed() && CanDrawPrediction())
        {
            mMouseMode = 6;
            // Both modes are saved before they are replaced, and XMouseUp puts them back. Manual
            // scaling keeps the axes still while points are appended; otherwise the range could
            // shift under the stroke being drawn.
            mMouseSavedXScaleMode = mXScaleMode;
            SetXScaleMode(2);
            mMouseSavedYScaleMode = mYScaleMode;
            mYScaleMode = 2;
            // The column is made at the press so that the moves have somewhere to append. Only the
            // Y column is remembered; its X column is looked up as the base of that trace.
            mPredictionColumnID = AddNewPredictionColumn();
        }
        else
        {
            mMouseMode = 4;
            // A selection of no size replaces the previous one, so a click without a drag clears
            // the old region.
            SetSelectionRect(GRealRect(mMouseDownAnchor, mMouseDownAnchor), true);
            InvalidateAndRedraw();
        }
        return;
    }

    // The first axis that accepts the press gets the gesture, and titles are tried only when none
    // does. Title clicks number the axes 0 to 2, while the mouse modes number them 1 to 3.
    if (mXAxis.XMouseDown(local))
        mMouseMode = 1;
    else if (mYAxis.XMouseDown(local))
        mMouseMode = 2;
    // A hidden right axis has no areas to press.
    else if (mRightYAxisShown && mRightYAxis.XMouseDown(local))
        mMouseMode = 3;
    else if (event.areaName == kXTitle)
        OnAxisTitleClick(event, 0);
    else if (event.areaName == kYTitle)
        OnAxisTitleClick(event, 1);
    else if (event.areaName == kRightYTitle)
        OnAxisTitleClick(event, 2);
}

int GUIGraph2D::XMouseMoveWhileDown(const GXMouseEvent&, const GRealPoint& point, const GRealPoint& last,
                                    bool firstMove)
{
    // Undo is recorded at the first movement, before any range changes, so a mere click on an axis
    // leaves no undo step. XMouseUp passes false for firstMove and so adds no second one.
    const bool axisGesture = mMouseMode >= 1 && mMouseMode <= 3;
    // A preview graph in a dialog is no part of the document's undo.
    if (firstMove && axisGesture && GetPage() && !HasOwnWindow() && !IsPreview())
        if (GApplicationBrain* brain = GetAppBrain())
            brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_GRAPHCHANGE"), false, false);

    // The point arrives in page coordinates. The axes and the data area work in local ones, and
    // values are read in data units of the left axis.
    const GRealPoint local = PageToLocal(point);
    const GRealPoint d = LocalToData(local, false);
    if (axisGesture)
    {
        GAxis& axis = mMouseMode == 1 ? mXAxis : mMouseMode == 2 ? mYAxis : mRightYAxis;
        double low = kNaN;
        double high = kNaN;
        if (axis.XMouseMoveWhileDown(local, &low, &high))
        {
            ApplyAxisEnds(mMouseMode, low, high);
            if (mMouseMode == 1)
                UpdateExamineAtPoint(d);
        }
    }
    else if (mMouseMode == 6)
    {
        // A call that reports the point already handled appends nothing, so the closing call from
        // XMouseUp need not repeat the last row.
        if (point != last)
        {
            auto* x = dynamic_cast<GColumn*>(GetObjectPtrFromID(GetBaseColumnOfTrace(mPredictionColumnID)));
            auto* y = dynamic_cast<GColumn*>(GetObjectPtrFromID(mPredictionColumnID));
            if (!GUtils::Assert(x != nullptr && y != nullptr, __FILE__, "GUIGraph2D::XMouseMoveWhileDown",
                                __LINE__))
                return 9;
            // Points outside the data area are skipped without ending the stroke; it goes on when
            // the pointer returns.
            if (GetDataAreaRect().Contains(local))
            {
                // X and Y each gain one value, which keeps their rows paired. The broadcasts
                // follow after both, so that a listener never sees one column longer than the
                // other.
                x->AppendValue(d.x);
                y->AppendValue(d.y);
                x->Broadcast(Msg::kColumnChanged, x);
                y->Broadcast(Msg::kColumnChanged, y);
                InvalidateAndRedraw();
            }
        }
    }
    else if (mMouseMode == 4 || mMouseMode == 5)
    {
        SetSelectionRect(GRealRect(mMouseDownAnchor, d), true);
        // The index is -1 while a plain region is selected. It is also checked against the size
        // because RebuildHelperBrackets can refill the list during a drag.
        if (mBracketIndex >= 0 && static_cast<std::size_t>(mBracketIndex) < mHelperBrackets.size())
        {
            const SHelperBracket& dragged = mHelperBrackets[static_cast<std::size_t>(mBracketIndex)];
            auto* helper = dynamic_cast<GUIHelperData*>(GetObjectPtrFromID(dragged.helperID));
            if (!GUtils::Assert(helper != nullptr, __FILE__, "GUIGraph2D::XMouseMoveWhileDown", __LINE__))
                return 9;
            // Both ends start from the helper's present range, so that replacing one leaves the
            // other as it was.
            double from = helper->GetRangeMin();
            double to = helper->GetRangeMax();
            // An axis may run backwards with its minimum above its maximum, so the limits are
            // sorted first. On an axis from 0 to 10, a pointer at 12.3 gives 10 and one at -1
            // gives 0, and the bracket cannot leave the visible range.
            const double lo = std::min(mXAxis.minimum, mXAxis.maximum);
            const double hi = std::max(mXAxis.minimum, mXAxis.maximum);
            double x = d.x;
            if (x < lo)
                x = lo;
            if (x > hi)
                x = hi;
            if (dragged.isStart)
                from = x;
            else
                to = x;
            helper->SetRange(from, to, helper->GetTraceColumnID());
            helper->InvalidateAndRedraw();
        }
        InvalidateAndRedraw();
    }
    return 9;
}

void GUIGraph2D::XMouseUp(const GXMouseEvent& event, const GRealPoint& point, const GRealPoint& last)
{
    // The release point goes through the move handler first, so the gesture ends where the button
    // came up even if no move was reported there. The listener is called after that and finds the
    // final state.
    XMouseMoveWhileDown(event, point, last, false);
    if (mMouseUpListener)
        mMouseUpListener->HandleGraphMouseEvent(event, this);
    if (mMouseMode >= 1 && mMouseMode <= 3)
    {
        GAxis& axis = mMouseMode == 1 ? mXAxis : mMouseMode == 2 ? mYAxis : mRightYAxis;
        if (axis.XMouseUp(PageToLocal(point)))
        {
            // mEditedAxis numbers the axes as the mouse modes do. It must be set before editing
            // starts, because ActivateLocalEdit finds its axis through it.
            mEditedAxis = mMouseMode;
            ActivateLocalEditInArea(std::wstring());
        }
    }
    else if (mMouseMode == 6)
    {
        // One stroke per arming.
        if (GPage* page = GetCurrentPage(false))
            page->SetPredictionMode(false);
        // Ends the manual scaling that XMouseDown put in place for the stroke, each axis getting
        // its own saved mode back.
        SetXScaleMode(mMouseSavedXScaleMode);
        mYScaleMode = mMouseSavedYScaleMode;
    }
}

// Applies the ends that a drag produced. With low unset and high 20, only the maximum moves. The
// zoom steps are dropped whatever the mode, since they lead back to ranges from before the user's
// change.
void GUIGraph2D::ApplyAxisEnds(int axisMode, double low, double high)
{
    // Ends that are not finite numbers are never applied.
    if (axisMode == 1)
    {
        if (std::isfinite(low))
            SetXMin(low);
        if (std::isfinite(high))
            SetXMax(high);
    }
    else if (axisMode == 2)
    {
        if (std::isfinite(low))
            SetYMin(low, true, false);
        if (std::isfinite(high))
            SetYMax(high, true, false);
    }
    else if (axisMode == 3)
    {
        if (std::isfinite(low))
            SetRightYMin(low);
        if (std::isfinite(high))
            SetRightYMax(high);
    }
    mZoomStack.clear();
}

int GUIGraph2D::XGetCursorForEvent(const GXMouseEvent& event)
{
    if (!GetDataAreaRect().Contains(event.position))
        return 0;
    // The same test as in XMouseDown, so the cursor shows beforehand whether a press will draw or
    // select. A bracket under the pointer overrides it, just as it takes the press.
    int cursor = PagePredictionArmed() && CanDrawPrediction() ? 46 : 18;
    for (const SHelperBracket& bracket : mHelperBrackets)
        if (bracket.rect.Contains(event.position))
            return bracket.isStart ? 34 : 35;
    return cursor;
}

void GUIGraph2D::MousePositionChanged()
{
    const GRealPoint hover = GetMousePosition();
    // While something on the page is being edited, the position is not stored either. Once editing
    // ends, the same position still counts as new and the readout catches up.
    if (hover == mLastHoverPosition || PageHasLocalEdit())
        return;
    mLastHoverPosition = hover;
    // Outside the data area the examine position stays where it was; the graph is still
    // invalidated, because the hover position itself has changed.
    if (GetDataAreaRect().Contains(hover))
        UpdateExamineAtPoint(LocalToData(hover, false));
    OS_XInvalidate();
}

// Null means that no axis is chosen for editing, so callers have to test it before use.
GAxis* GUIGraph2D::GetEditedAxisPtr()
{
    switch (mEditedAxis)
    {
    case 1:
        return &mXAxis;
    case 2:
        return &mYAxis;
    case 3:
        return &mRightYAxis;
    default:
        return nullptr;
    }
}

bool GUIGraph2D::ActivateLocalEdit(const std::wstring&)
{
    // The area name plays no part: the axis is the one that mEditedAxis names, chosen before
    // editing was asked for.
    GAxis* axis = GetEditedAxisPtr();
    return axis ? axis->ActivateLocalEdit(std::wstring()) : false;
}

bool GUIGraph2D::DeactivateLocalEdit(bool commit)
{
    mEditActive = false;
    GAxis* axis = GetEditedAxisPtr();
    if (!axis)
        return commit;
    // An end the axis does not fill in stays NaN and keeps its present value, so typing a new
    // maximum does not disturb the minimum.
    double low = kNaN;
    double high = kNaN;
    // The undo step is recorded before the first setter runs, so it holds the range from before
    // the edit. If the axis answers false, neither the range, the scale mode nor the zoom steps
    // change.
    if (axis->DeactivateLocalEdit(commit, &low, &high))
    {
        // A graph shown by a dialog is no part of the document's undo.
        if (GetPage() && !HasOwnWindow() && !IsPreview())
            if (GApplicationBrain* brain = GetAppBrain())
                brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_GRAPHCHANGE"), false, false);
        // A typed end is the user's range: the axis stops scaling itself,
        // except that a strip chart keeps following the collection.
        if (mEditedAxis == 1)
        {
            if (std::isfinite(low))
                SetXMin(low, true);
            if (std::isfinite(high))
                SetXMax(high, true);
            if (mXScaleMode != 4)
                SetXScaleMode(2);
        }
        else if (mEditedAxis == 2)
        {
            if (std::isfinite(low))
                SetYMin(low, true, true);
            if (std::isfinite(high))
                SetYMax(high, true, true);
            mYScaleMode = 2;
        }
        else
        {
            if (std::isfinite(low))
                SetRightYMin(low);
            if (std::isfinite(high))
                SetRightYMax(high);
            mRightYScaleMode = 2;
        }
        mZoomStack.clear();
    }
    InvalidateAndRedraw();
    return commit;
}

void GUIGraph2D::XHandleKeyCommand(std::int32_t command)
{
    XKeyCommand(command);
}

void GUIGraph2D::XKeyCommand(std::int32_t command)
{
    // Command 6 ends the edit and discards it, 7 commits it, and 8 and 14 commit it and move on to
    // the next or previous axis end. Other commands are ignored.
    switch (command)
    {
    case 6:
        DeactivateLocalEditIfActive(false);
        InvalidateAndRedraw();
        return;
    case 7:
        DeactivateLocalEditIfActive(true);
        return;
    case 8:
    case 14:
        break;
    default:
        return;
    }
    GAxis* axis = GetEditedAxisPtr();
    if (!axis)
        return;
    // The ends in the order Tab visits them: X min, X max, the right axis's
    // ends while it shows, then the left axis from its top down.
    std::vector<std::pair<int, int>> fields = {{1, 4}, {1, 5}};
    // Each entry pairs an axis number, as in mEditedAxis, with the end to edit: 4 for the minimum
    // and 5 for the maximum. With the right axis hidden there are four stops, and with it shown
    // six.
    if (mRightYAxisShown)
    {
        fields.emplace_back(3, 4);
        fields.emplace_back(3, 5);
    }
    fields.emplace_back(2, 5);
    fields.emplace_back(2, 4);
    // Looked up before the current edit is closed, while the axis still tells which end is being
    // edited.
    const auto at = std::find(fields.begin(), fields.end(), std::make_pair(mEditedAxis, axis->editEnd));
    const std::size_t count = fields.size();
    std::size_t index = at == fields.end() ? 0 : static_cast<std::size_t>(at - fields.begin());
    // Wraps round in both directions. With four fields, stepping on from 3 gives 0, and stepping
    // back from 0 gives (0 + 3) % 4 = 3. Adding count - 1 avoids going below zero in an unsigned
    // type. An end not in the list counts as the first.
    index = command == 8 ? (index + 1) % count : (index + count - 1) % count;
    // Committing has to come before mEditedAxis changes, because DeactivateLocalEdit writes the
    // typed value to the axis named there.
    DeactivateLocalEditIfActive(true);
    axis->dragMode = 0;
    axis->editEnd = 0;
    mEditedAxis = fields[index].first;
    // Cannot be null here, since the list holds only axis numbers 1 to 3.
    GAxis* next = GetEditedAxisPtr();
    next->dragMode = fields[index].second;
    next->editEnd = fields[index].second;
    ActivateLocalEditInArea(std::wstring());
}

// --- Helper brackets ---

void GUIGraph2D::RebuildHelperBrackets()
{
    // Built anew from the helpers in broadcast order, and that order decides which bracket counts
    // as topmost. A helper that is hidden, uses the entire range or has no data ready gets none,
    // so it cannot be dragged by its ends.
    mHelperBrackets.clear();
    for (int id : GetBroadcastToVector())
    {
        auto* helper = dynamic_cast<GUIHelperData*>(GetObjectPtrFromID(id));
        if (!helper || !helper->IsVisible() || helper->IsUsingEntireRange() || !helper->IsDataReady())
            continue;
        const GRealRect ends = helper->GetRangeTracePoints(true);
        const GRealPoint start(ends.left, ends.top);
        const GRealPoint end(ends.right, ends.bottom);
        const bool onRight = mRightYAxisShown && IsOnRightYAxis(helper->GetTraceColumnID());
        // The point is tested against the range of the axis its trace is on. Normalizing matters
        // for an axis that runs backwards, whose edges would otherwise be the wrong way round for
        // Contains.
        GRealRect range = onRight ? GetRightDataRange() : GetDataRange();
        range.Normalize();
        // An end the trace does not reach comes back as 0, not at the
        // range's x: it gets no bracket.
        if (start.x == helper->GetRangeMin() && range.Contains(start))
        {
            // The hit area extends inwards from the end of the range. A start at local (3, 2)
            // covers x from 3 to 3.05 and y from 1.9 to 2.1; an end at the same point covers x
            // from 2.95 to 3.
            const GRealPoint p = DataToLocal(start, onRight);
            mHelperBrackets.push_back(
                SHelperBracket{true, GRealRect(p.x, p.y - 0.1, p.x + 0.05, p.y + 0.1), helper->GetID()});
        }
        if (end.x == helper->GetRangeMax() && range.Contains(end))
        {
            const GRealPoint p = DataToLocal(end, onRight);
            mHelperBrackets.push_back(
                SHelperBracket{false, GRealRect(p.x - 0.05, p.y - 0.1, p.x, p.y + 0.1), helper->GetID()});
        }
    }
}

// Gives an index into mHelperBrackets, or -1 when no bracket is under the pointer; 0 is a valid
// hit, so callers must compare with >= 0.
int GUIGraph2D::FindHelperBracketAt(const GXMouseEvent& event) const
{
    // The brackets of the helpers listed last lie on top.
    for (std::size_t i = mHelperBrackets.size(); i-- > 0;)
        if (mHelperBrackets[i].rect.Contains(event.position))
            return static_cast<int>(i);
    return -1;
}

GRealRect GUIGraph2D::GetArrowheadAnchorRect() const
{
    return LocalToPage(GetDataAreaRect());
}

bool GUIGraph2D::XSetArrowheadAnchorFromLogicalPoint(GUIArrowhead* arrowhead, const GRealPoint& point)
{
    if (!GUtils::Assert(arrowhead != nullptr, __FILE__, "GUIGraph2D::XSetArrowheadAnchorFromLogicalPoint",
                        __LINE__))
        return false;
    // The anchor is stored in data units of the arrowhead's own axis, and
    // XSetArrowheadPositionFromAnchor makes the same conversion backwards. That lets the arrowhead
    // stay on its data point when the range changes.
    const GRealPoint data = LocalToData(PageToLocal(point), arrowhead->IsOnRightAxis());
    // A place without a finite data value leaves the old anchor untouched, and the caller learns
    // of it from the false result.
    if (!std::isfinite(data.x) || !std::isfinite(data.y))
        return false;
    arrowhead->SetAnchor(data);
    return true;
}

void GUIGraph2D::XSetArrowheadPositionFromAnchor(GUIArrowhead* arrowhead)
{
    if (!GUtils::Assert(arrowhead != nullptr, __FILE__, "GUIGraph2D::XSetArrowheadPositionFromAnchor", __LINE__))
        return;
    arrowhead->CentreOn(LocalToPage(DataToLocal(arrowhead->GetAnchor(), arrowhead->IsOnRightAxis())));
}

// --- Internal drops ---

void GUIGraph2D::XDragEnter(GDragInfo* info)
{
    // What the previous drag left behind is cleared before the payload is looked at, so an empty
    // drag finds no area open to it.
    mDropAreaKinds.clear();
    mAllowedDropArea.clear();
    const std::vector<std::int32_t>* ids = info ? info->GetIDListPayload() : nullptr;
    if (!ids || ids->empty())
        return;
    const bool fromHere = info->source == this;
    if (IsOfType(ids->front(), kColumnType))
    {
        // The first ID decides for the whole payload. Columns from elsewhere get kind 1, which the
        // Y areas require. Columns dragged from this graph get 5, so the Y areas refuse them,
        // while the X area, which does not look at the kind, can still take one as the base.
        for (const wchar_t* area : {kXDrop, kYDrop, kRightYDrop})
            mDropAreaKinds[area] = fromHere ? 5 : 1;
        if (!fromHere)
            mDropAreaKinds[kDataArea] = 1;
    }
    else if (IsOfType(ids->front(), kDataSetType) && !fromHere)
        mDropAreaKinds[kDataArea] = 1;
}

bool GUIGraph2D::XDragOperationAllowedInArea(GDragInfo* info, const std::wstring& areaName, const GXMouseEvent&)
{
    // An area already found allowed is not checked again while the pointer stays in it. An empty
    // mAllowedDropArea means that none is allowed, hence the test for an empty name.
    if (!areaName.empty() && areaName == mAllowedDropArea)
        return true;
    const std::vector<std::int32_t>* ids = info ? info->GetIDListPayload() : nullptr;
    if (!GUtils::Assert(ids != nullptr && !ids->empty(), __FILE__, "GUIGraph2D::XDragOperationAllowedInArea",
                        __LINE__))
        return false;
    const auto found = mDropAreaKinds.find(areaName);
    const int kind = found == mDropAreaKinds.end() ? 0 : found->second;
    auto anyNotOn = [&](bool right)
    {
        // One new column is enough to allow the drop. With column 4 already on the left, dragging
        // 4 and 9 is accepted there, and the drop then passes over 4.
        return std::any_of(ids->begin(), ids->end(),
                           [&](int id) { return right ? !IsOnRightYAxis(id) : !IsOnLeftYAxis(id); });
    };
    // The X area takes a single column that is not yet the base. The data area takes whatever
    // comes while there is no base, and after that follows the rule of the left Y area.
    bool allowed = false;
    if (areaName == kXDrop)
        allowed = ids->size() == 1 && IsOfType(ids->front(), kColumnType) && ids->front() != GetBaseColumnID();
    else if (areaName == kDataArea)
        allowed = GetBaseColumnID() == 0 || (kind == 1 && anyNotOn(false));
    else if (areaName == kYDrop)
        allowed = kind == 1 && anyNotOn(false);
    else if (areaName == kRightYDrop)
        allowed = kind == 1 && anyNotOn(true);
    if (allowed)
    {
        // The highlight and the remembered area are set and cleared together; otherwise the
        // shortcut above would approve an area that is no longer highlighted.
        SetDropHighlight(areaName);
        mAllowedDropArea = areaName;
    }
    else
    {
        ClearDropHighlight();
        mAllowedDropArea.clear();
    }
    OS_XInvalidate();
    return allowed;
}

bool GUIGraph2D::XDragPerformDropInArea(GDragInfo* info, const std::wstring& areaName)
{
    const std::vector<std::int32_t>* ids = info ? info->GetIDListPayload() : nullptr;
    if (!GUtils::Assert(ids != nullptr && !ids->empty(), __FILE__, "GUIGraph2D::XDragPerformDropInArea", __LINE__))
        return false;
    const bool singleDataSet = ids->size() == 1 && IsOfType(ids->front(), kDataSetType);
    const std::vector<int> dragged(ids->begin(), ids->end());
    // Data sets in the payload are replaced by their columns, so from here on the code deals in
    // column IDs alone.
    const std::vector<int> columns = GUtils::GetColumnIDsFromObjectIDs(&dragged);
    // A data set without columns has no base column to give: its drop would
    // only take the traces away.
    if (columns.empty())
        return false;
    // Recorded after the checks and before the first change: a refused payload leaves no undo
    // step, and an accepted one can be taken back whole.
    if (GApplicationBrain* brain = GetAppBrain())
        brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_DRAGANDDROP"), false, false);

    if (areaName == kXDrop)
    {
        GUtils::Trace(L"Drop on Base", __FILE__, "GUIGraph2D::XDragPerformDropInArea", __LINE__);
        SetBaseColumnID(columns.front(), true);
        return true;
    }
    if (areaName == kYDrop || areaName == kDataArea)
    {
        std::size_t first = 0;
        // One data set dropped on the data area replaces what the graph shows. With columns 10, 11
        // and 12, column 10 becomes the base, and first = 1 makes the loop add just 11 and 12.
        // Other drops add to the existing traces.
        if (singleDataSet && areaName == kDataArea)
        {
            RemoveAllTraces();
            SetBaseColumnID(columns.front(), true);
            first = 1;
        }
        bool added = false;
        for (std::size_t i = first; i < columns.size(); ++i)
        {
            const int id = columns[i];
            // A column on the right also counts as plotted, so it has to leave the right axis
            // before the next test, which would otherwise skip it.
            if (IsOnRightYAxis(id))
            {
                GUtils::Trace(L"Drop on Y Axis - Removing from right before adding to left", __FILE__,
                              "GUIGraph2D::XDragPerformDropInArea", __LINE__);
                RemoveFromRightYAxis(id);
            }
            if (IsColumnPlotted(id))
                continue;
            GUtils::Trace(L"Adding column id: " + std::to_wstring(id) + L"To Left Y Axis\n", __FILE__,
                          "GUIGraph2D::XDragPerformDropInArea", __LINE__);
            if (AddTrace(id, 0))
            {
                added = true;
                DoAutoscale(5, nullptr);
            }
            else if (GUtils::IsLogging())
                GUtils::WriteToLog(L"Couldn't add column to left Y axis", __FILE__,
                                   "GUIGraph2D::XDragPerformDropInArea", __LINE__);
        }
        return added;
    }
    if (areaName == kRightYDrop)
    {
        for (int id : columns)
            AddTraceOnRightYAxis(id);
        // Scaling runs once after the last column, with the mode that the right axis already has.
        DoAutoscale(mRightYScaleMode, nullptr);
    }
    return false;
}

// --- Double-click and tool tips ---

void GUIGraph2D::HandleDoubleClick(const GXMouseEvent& event)
{
    // A graph shown by a dialog opens nothing of the document's.
    if (HasOwnWindow())
        return;
    if (event.areaName == kDataArea)
    {
        GApplicationBrain* brain = GetAppBrain();
        // Without a data world no column can be found, so no point is hit and the loop comes to
        // nothing.
        GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
        for (int id : GetPlottedColumnIDsOfType68(true))
        {
            GColumn* column = world ? world->GetColumn(id) : nullptr;
            if (!column)
                continue;
            // A trace that has no cache is passed over. The key names the base column first and
            // the trace second.
            const GXTraceCache* cache = mTraceCaches.FindCache(STracePair{GetBaseColumnOfTrace(id), id});
            if (!cache)
                continue;
            // The hit area is a square around the point, half the protector size to each side.
            // With a size of 0.2, a point at (3, 2) is hit by a click at (3.08, 1.95) but not by
            // one at (3.12, 2).
            const double r = GColumn::GetPointProtectorSize(column->GetPointSize()) / 2;
            auto near = [&](const GRealPoint& p)
            { return std::fabs(event.position.x - p.x) < r && std::fabs(event.position.y - p.y) < r; };
            // A cache of the thinned line alone holds only its points: every
            // point is looked at where DataToLocal puts it.
            bool hit = false;
            if (cache->thinnedOnly)
            {
                // The points are in data units, and the same Y value lies at a different height on
                // each axis, so the trace's own side is needed for the conversion.
                const bool onRight = IsTraceOnRight(id);
                for (const GRealPoint& p : world->GetValidXYPoints(cache->baseColumnID, id, nullptr, GetID()))
                    if ((hit = near(DataToLocal(p, onRight))))
                        break;
            }
            else
                hit = std::any_of(cache->localPoints.begin(), cache->localPoints.end(), near);
            if (hit)
            {
                // The first column hit, in plotting order, is opened, and the return keeps the
                // base class from handling the same click.
                world->EditColumn(&id);
                return;
            }
        }
        // A histogram's or a spectrum's plot area is its bars and lines,
        // which no point marks: a double click there opens the graph's
        // options, as one on any other part of a graph does.
        if (GetType() != kHistogramGraphType && GetType() != kFFTGraphType)
            return;
    }
    GUIGraph::HandleDoubleClick(event);
}

std::wstring GUIGraph2D::GetToolTipText(const GXMouseEvent& event)
{
    std::wstring text = GUIGraph::GetToolTipText(event);
    if (event.areaName == kDataArea)
        return text;
    // The bracket under the pointer is recognised by its rectangle, which must equal the area's
    // exactly. The owner's ID is compared too, so the tip goes with the right helper.
    const GRealRect area = GetElementAreaRect(event.areaName);
    std::vector<GUIObject*> subordinates;
    GetSubordinateObjects(subordinates, 0);
    for (GUIObject* object : subordinates)
        for (const SHelperBracket& bracket : mHelperBrackets)
        {
            if (bracket.helperID != object->GetID() || !(bracket.rect == area))
                continue;
            if (auto* helper = dynamic_cast<GUIHelperData*>(object))
            {
                const std::vector<std::wstring> names = helper->GetDisplayNames();
                // A helper without a display name has nothing to put into the tip, so the base
                // class's text is used.
                if (names.empty())
                    return text;
                const std::wstring tip = GTextUtils::GetStringByKey(
                    bracket.isStart ? L"ZUZI_GRAPH_TOOLTIP_MINBRACKET_WITH_HELPER"
                                    : L"ZUZI_GRAPH_TOOLTIP_MAXBRACKET_WITH_HELPER");
                // The tip is a template: the text under the second key marks the place in it where
                // the helper's first display name goes.
                return GTextUtils::ReplaceAll(
                    tip, GTextUtils::GetStringByKey(L"ZUZI_GRAPH_TOOLTIP_BRACKET_WITH_HELPER_SUB"), names.front());
            }
            // Reached when the bracket's owner is not a GUIHelperData; the tip then tells the two
            // ends apart without naming a helper.
            return GTextUtils::GetStringByKey(bracket.isStart ? L"ZUZI_GRAPH_TOOLTIP_MINBRACKET"
                                                              : L"ZUZI_GRAPH_TOOLTIP_MAXBRACKET");
        }
    return text;
}
