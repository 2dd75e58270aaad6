// The data table's mouse: presses, drags and releases in each of its areas
// (selecting cells, rows and whole columns, resizing and dragging columns,
// scrolling while a selection is dragged outside), double clicks, and the
// columns dragged onto the table.
#include "GUITable.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataWorld.h"
#include "GDragInfo.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "GXColor.h"
#include "GXMouseEvent.h"
#include "GXStPen.h"

#include <algorithm>
#include <cmath>

namespace
{
// A mouse step this long or longer (in x or in y) turns a click into a drag.
constexpr double kClickTolerance = 0.05;
// This floor keeps a width drag from closing or inverting a column: 0.3 wide and dragged 0.5 to
// the left would give -0.2, and becomes 0.1.
constexpr double kMinimumDraggedWidth = 0.1;
// Drop codes: a drag from another element, a drag within this one.
constexpr std::int32_t kDropFromOther = 1;
constexpr std::int32_t kDropWithin = 5;
constexpr int kColumnType = 68;
constexpr int kDataSetType = 65;

bool Contains(const std::vector<int>& ids, int id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}
} // namespace

// Sets the mode that XMouseMoveWhileDown and XMouseUp switch on: 1 a data set name, 2 a column
// name, 3 a column border, 4 row numbers, 5 cells, 7 and 8 the horizontal and vertical scroll
// bars. A press that finds nothing to act on leaves mode 0, and its release then clears the
// selection.
void GUITable::XMouseDown(const GXMouseEvent& event)
{
    // Reset before any early return, so that a press that hits nothing cannot go on with the mode
    // and cells of the previous gesture.
    mMouseMode = 0;
    mDragCells.clear();
    const std::wstring& area = event.areaName;
    const GRealPoint& point = event.position;
    if (area == kTableVerticalScrollbarArea || area == kTableHorizontalScrollbarArea)
    {
        const bool vertical = area == kTableVerticalScrollbarArea;
        (vertical ? mVerticalScrollBar : mHorizontalScrollBar).OSMouseDown(event);
        mMouseMode = vertical ? 8 : 7;
    }
    else if (area == kTableDataSetNamesArea)
    {
        const GColumn* column = ColumnOf(GetColumnAtPoint(point));
        const GStdObject* set = column ? column->GetParent() : nullptr;
        if (!set)
            return;
        // Row -1 marks an entry that stands for no cell; the first member carries the ID.
        mDragCells.emplace_back(set->GetID(), -1);
        mMouseMode = 1;
        GetIDList(false).push_back(set->GetID());
    }
    else if (area == kTableColumnNamesArea)
    {
        bool onBorder = false;
        const int columnID = GetColumnAtPoint(point, &onBorder);
        if (columnID == 0)
            return;
        // The border is tested before the name: a press there changes the width and must not start
        // a column drag or touch the pressed column.
        if (onBorder)
        {
            mDragCells.emplace_back(columnID, -1);
            mMouseMode = 3;
            return;
        }
        // The header selection is left as it is for now. The first move needs it to decide whether
        // one column or the whole group is dragged, and the release to decide whether to replace
        // or extend it.
        mMouseMode = 2;
        mPressedColumnID = columnID;
        GetIDList(false).push_back(columnID);
        InvalidateAndRedraw();
    }
    else if (area == kTableRowNumbersArea)
    {
        mHeaderSelection.clear();
        mAnchorRow = GetRowAtPoint(point);
        mMouseMode = 4;
    }
    else if (area == kTableCellsArea)
    {
        mHeaderSelection.clear();
        const int columnID = GetColumnAtPoint(point);
        const int row = GetRowAtPoint(point);
        if (columnID == 0 || row < 0)
            return;
        const std::pair<int, int> pressed(columnID, row);
        // With shift, the earlier anchor stays the fixed end as long as it is still selected, so
        // repeated shift presses stretch from the same cell. Anchor (12, 3) and a press on (12, 8)
        // give the pairs (12, 3) and (12, 8). IsCellSelected takes the row first, the pair holds
        // the column first.
        if (event.shift && IsCellSelected(mAnchorCell.second, mAnchorCell.first))
            mDragCells.push_back(mAnchorCell);
        else
        {
            mDragCells.push_back(pressed);
            mAnchorCell = pressed;
        }
        // The second entry is the moving end. The cell drag and the scrolling during it rely on
        // exactly two entries.
        mDragCells.push_back(pressed);
        mMouseMode = 5;
        // Assumed to be a click until a long enough move says otherwise. Nothing is selected yet;
        // even without a move, the release selects the cell through XMouseMoveWhileDown.
        mClickStartsEdit = true;
    }
    else if (area == kTableUpperLeftDeselectArea)
    {
        SelectAllCells(false);
        InvalidateAndRedraw();
    }
}

// Carries on the gesture that XMouseDown chose. XMouseUp calls it once more with firstMove false,
// so every branch must also bear being run at the release.
int GUITable::XMouseMoveWhileDown(const GXMouseEvent& event, const GRealPoint& point, const GRealPoint& last,
                                  bool firstMove)
{
    // Areas, columns and rows are looked up with the local point, while step lengths are the
    // difference of the two points as passed in.
    const GRealPoint local = PageToLocal(point);
    switch (mMouseMode)
    {
    case 2:
        // The call made by XMouseUp comes through here too; without the button held, no drag may
        // start or go on.
        if (!event.buttonDown)
            break;
        if (firstMove)
        {
            std::vector<int> dragged;
            // Pressing a member of the header selection drags the whole group, any other column
            // goes alone and drops the group. With 4 and 7 selected, pressing 7 drags both and
            // pressing 9 drags just 9.
            if (Contains(mHeaderSelection, mPressedColumnID))
                dragged = mHeaderSelection;
            else
            {
                mHeaderSelection.clear();
                dragged.push_back(mPressedColumnID);
            }
            delete mDragInfo;
            mDragInfo = new GDragInfo;
            mDragInfo->source = this;
            mDragInfo->offeredKinds = {kDropFromOther, kDropWithin};
            mDragInfo->SetIDListPayload(dragged);
            OS_XSetDragCursor(event, mDragInfo, dragged.size() > 1 ? L"multi_column" : L"column");
        }
        else if (mDragInfo)
            DragOverPage(event, mDragInfo);
        break;
    case 3:
    {
        // Recorded at the first move, before the first change of width, so that the drag does not
        // record an undo for every step.
        if (firstMove)
            if (GApplicationBrain* brain = GetAppBrain())
                brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_TABLECHANGECOLUMNWIDTH"), false, false);
        if (!GUtils::Assert(!mDragCells.empty(), __FILE__, "GUITable::XMouseMoveWhileDown", __LINE__))
            break;
        const int columnID = mDragCells.front().first;
        const double width = GetColumnWidth(columnID);
        const double dragged = std::max(width + (point.x - last.x), kMinimumDraggedWidth);
        // A drag pushed further left at the minimum gives the same width again and costs no
        // redraw.
        if (dragged != width)
        {
            SetColumnWidth(columnID, dragged);
            InvalidateAndRedraw();
        }
        break;
    }
    case 4:
        // Over a row the selection follows the mouse directly and the timer must rest, or both
        // would move it. A row above the anchor is passed on as it is; readers of the selection
        // put the ends in order.
        if (const int row = GetRowAtPoint(local); row >= 0)
        {
            mAutoScrollTimer.Stop();
            SelectRows(mAnchorRow, row);
            InvalidateAndRedraw();
        }
        else
            AutoScrollTowards(local);
        break;
    case 5:
    {
        const int columnID = GetColumnAtPoint(local);
        const int row = GetRowAtPoint(local);
        if (columnID != 0 && row >= 0)
        {
            mAutoScrollTimer.Stop();
            if (!GUtils::Assert(mDragCells.size() == 2, __FILE__, "GUITable::XMouseMoveWhileDown", __LINE__))
                break;
            mDragCells[1] = {columnID, row};
            SelectCellRange(mDragCells[0].second, row, mDragCells[0].first, columnID, 0);
            // The step since the previous point is measured, not the distance from the press: 0.03
            // still counts as a click, 0.05 does not. The flag is not raised again within the
            // gesture, so coming back to the first cell does not start an edit.
            if (std::fabs(point.x - last.x) >= kClickTolerance || std::fabs(point.y - last.y) >= kClickTolerance)
                mClickStartsEdit = false;
            InvalidateAndRedraw();
        }
        else if (!GetElementAreaRect(kTableCellsArea).Contains(local))
            AutoScrollTowards(local);
        break;
    }
    case 7:
    case 8:
        (mMouseMode == 8 ? mVerticalScrollBar : mHorizontalScrollBar).OSMouseDrag(event);
        break;
    default:
        break;
    }
    return 9;
}

// The point is renewed on each call, also while the timer runs, so that it stays the latest place
// of the mouse.
void GUITable::AutoScrollTowards(const GRealPoint& point)
{
    mAutoScrollPoint = point;
    // Restarting on every move would keep a steadily moving mouse from ever
    // letting the timer fire.
    if (mAutoScrollTimer.GetState() != GQZTTimer::kRunning)
        mAutoScrollTimer.Start();
}

void GUITable::XMouseUp(const GXMouseEvent& event, const GRealPoint& point, const GRealPoint& last)
{
    // Applies the last position first. A click without any move gets its cell or row selected
    // here.
    XMouseMoveWhileDown(event, point, last, false);
    GetIDList(false).clear();
    // Must follow the move above, which can start the timer again when the button is released
    // outside the cells.
    mAutoScrollTimer.Stop();
    const GRealPoint local = PageToLocal(point);
    switch (mMouseMode)
    {
    case 2:
        // Drag info means that the column drag began, so the release is a drop and the header
        // selection is not treated as clicked.
        if (mDragInfo)
        {
            DropOnPage(event, mDragInfo);
            InvalidateAndRedraw();
            break;
        }
        // A plain click replaces the header selection, shift adds to it: with 4 selected, shift
        // and 7 give 4 and 7. The test below keeps a column from being listed twice.
        if (!event.shift)
            mHeaderSelection.clear();
        if (mPressedColumnID != 0)
        {
            if (!Contains(mHeaderSelection, mPressedColumnID))
                mHeaderSelection.push_back(mPressedColumnID);
            SelectWholeColumns(mHeaderSelection);
            mPressedColumnID = 0;
            InvalidateAndRedraw();
        }
        break;
    case 4:
        if (const int row = GetRowAtPoint(local); row >= 0 && row == mAnchorRow)
            SelectRows(row, row);
        // SelectCellRange ignores a row of -1, so no later call can stretch a selection from this
        // finished drag.
        mAnchorRow = -1;
        break;
    case 5:
        // Both conditions matter: a shift click on another cell has no long step, yet it selects a
        // range and must not open the edit.
        if (mClickStartsEdit && mDragCells.size() == 2 && mDragCells[0] == mDragCells[1])
            ActivateLocalEditInArea(std::wstring());
        break;
    case 7:
    case 8:
        (mMouseMode == 8 ? mVerticalScrollBar : mHorizontalScrollBar).OSMouseUp(event);
        break;
    // Modes 0, 1 and 3 end here: a press that hit nothing, a data set name, and a change of width.
    default:
        ClearSelection();
        InvalidateAndRedraw();
        break;
    }
}

void GUITable::XDragEnded(std::int32_t acceptedKind)
{
    mPressedColumnID = 0;
    mMouseMode = 0;
    GUIObject::XDragEnded(acceptedKind);
}

int GUITable::XGetCursorForEvent(const GXMouseEvent& event)
{
    // The flag is filled by GetColumnAtPoint inside the condition and read after it; the order of
    // the operands matters. It is the same test as in XMouseDown, so the cursor changes where a
    // press would start a width drag.
    bool onBorder = false;
    if (event.areaName == kTableColumnNamesArea && GetColumnAtPoint(event.position, &onBorder) != 0 && onBorder)
        return 7;
    return 0;
}

void GUITable::HandleDoubleClick(const GXMouseEvent& event)
{
    GApplicationBrain* brain = GetAppBrain();
    GPage* page = brain ? brain->GetCurrentPage() : nullptr;
    if (!GUtils::Assert(page != nullptr, __FILE__, "GUITable::HandleDoubleClick", __LINE__))
        return;
    int columnID = GetColumnAtPoint(event.position);
    GColumn* column = ColumnOf(columnID);
    // A page was found, so brain cannot be null here.
    GDataWorld* world = brain->GetDataWorld();
    if (column && world && event.areaName == kTableColumnNamesArea)
        world->EditColumn(&columnID);
    else if (column && world && event.areaName == kTableDataSetNamesArea && column->GetParent())
    {
        int setID = column->GetParent()->GetID();
        world->EditDataSet(&setID);
    }
    else
        page->EditSelectedObjectsOfType(73, false, false);
}

std::wstring GUITable::GetContextualMenuKey() const
{
    return GTextUtils::GetStringByKey(L"ZUZI_RMB_TABLE");
}

// --- Columns dragged onto the table ---

void GUITable::XDragEnter(GDragInfo* info)
{
    GXElementArea names = GetElementArea(kTableColumnNamesArea);
    // Only dragged columns can be dropped, on the column names; any other
    // drag finds no code of its own there.
    names.acceptDropKind = 2;
    // Looking at the first ID is enough for the drop code; XDragOperationAllowedInArea checks the
    // rest.
    const std::vector<std::int32_t>* ids = info ? info->GetIDListPayload() : nullptr;
    const GStdObject* first = ids && !ids->empty() ? GetObjectPtrFromID(ids->front()) : nullptr;
    if (first && first->GetType() == kColumnType)
        names.acceptDropKind = info->source == this ? kDropWithin : kDropFromOther;
    SetElementArea(kTableColumnNamesArea, names);
}

bool GUITable::XDragOperationAllowedInArea(GDragInfo* info, const std::wstring& areaName,
                                           const GXMouseEvent& event)
{
    const std::vector<std::int32_t>* ids = info ? info->GetIDListPayload() : nullptr;
    if (!GUtils::Assert(ids != nullptr, __FILE__, "GUITable::XDragOperationAllowedInArea", __LINE__))
        return false;
    // -1 means no object seen yet, 0 a mixture or an ID without an object. Two columns give 68; a
    // column and a data set give 0, which stays 0. An empty list ends at -1, so it is refused as
    // well.
    int type = -1;
    for (int id : *ids)
    {
        const GStdObject* object = id != 0 ? GetObjectPtrFromID(id) : nullptr;
        const int each = object ? object->GetType() : 0;
        type = type == -1 || type == each ? each : 0;
    }
    bool allowed = areaName == kTableColumnNamesArea && type == kColumnType;
    // The two visible neighbours of the gap, 0 for none. With 4, 7 and 9 shown, half 1 of column 7
    // gives after 4 and before 7, the other half after 7 and before 9.
    int after = 0;
    int before = 0;
    if (allowed)
    {
        int half = 0;
        const int columnID = GetColumnAtPoint(event.position, nullptr, &half);
        if (columnID == 0)
            after = GetLastVisibleColumnID();
        else if (half == 1)
        {
            const int previous = GetPreviousVisibleColumnID(columnID);
            // GetPreviousVisibleColumnID returns its own argument when nothing precedes it, so
            // equality means the gap before the first column shown.
            after = previous == columnID ? 0 : previous;
            before = columnID;
        }
        else
        {
            after = columnID;
            before = GetNextVisibleColumnID(columnID);
        }
        // Dropping a column beside itself would change nothing.
        for (int id : *ids)
            if ((after != 0 && id == after) || (before != 0 && id == before))
                allowed = false;
    }
    // XDrawDropHighlight reads the first of these and XDragPerformDropInArea the second; a refused
    // place must not leave the previous gap behind.
    mDropAfterColumnID = allowed ? after : 0;
    mDropBeforeColumnID = allowed ? before : 0;
    if (allowed)
        SetDropHighlight(areaName);
    else
        ClearDropHighlight();
    OS_XInvalidate();
    return allowed;
}

bool GUITable::XDragPerformDropInArea(GDragInfo* info, const std::wstring& areaName)
{
    if (GApplicationBrain* brain = GetAppBrain())
        brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_DRAGANDDROP"), false, false);
    const std::vector<std::int32_t>* ids = info ? info->GetIDListPayload() : nullptr;
    if (!GUtils::Assert(ids != nullptr, __FILE__, "GUITable::XDragPerformDropInArea", __LINE__))
        return false;
    // all_of is true for an empty list, hence the separate test.
    const bool columns = !ids->empty() && std::all_of(ids->begin(), ids->end(),
                                                      [this](int id) { return ColumnOf(id) != nullptr; });
    if (areaName != kTableColumnNamesArea || !columns)
        return false;
    const std::vector<int> dropped(ids->begin(), ids->end());
    InsertColumns(dropped, mDropBeforeColumnID);
    // Cleared after the insertion has used it, so that the next drag starts without a gap.
    mDropAfterColumnID = 0;
    mDropBeforeColumnID = 0;
    InvalidateAndRedraw();
    return true;
}

void GUITable::XDragLeave(const GXMouseEvent&, GDragInfo*)
{
    ClearDropHighlight();
    mDropAfterColumnID = 0;
    mDropBeforeColumnID = 0;
}

void GUITable::XDrawDropHighlight(GXDrawingContext* context)
{
    if (mDropHighlightArea != kTableColumnNamesArea)
        return;
    const GRealRect names = GetElementAreaRect(kTableColumnNamesArea);
    const GRealRect cells = GetElementAreaRect(kTableCellsArea);
    // Before the first column shown (also when the column the insertion
    // follows is scrolled out to the left): a bar at the names' left edge.
    GRealRect bar(names.left, names.top, names.left + 0.025, cells.bottom);
    if (mDropAfterColumnID != 0)
    {
        const std::vector<int> visible = GetVisibleColumnIDs();
        double x = names.left;
        // Columns scrolled out to the left take no width, so the sum starts at the first one in
        // view. With the left edge at 1.0 and widths 0.8 and 1.2, a gap after the second puts the
        // bar at 2.975 to 3.025. The maximum keeps a negative index from becoming a huge unsigned
        // one.
        for (std::size_t i = static_cast<std::size_t>(std::max(mFirstVisibleColumn, 0)); i < visible.size(); ++i)
        {
            x += GetColumnWidth(visible[i]);
            if (visible[i] == mDropAfterColumnID)
            {
                bar = GRealRect(x - 0.025, names.top, x + 0.025, cells.bottom);
                break;
            }
        }
    }
    GXStPen pen(context, gDarkDisplayGray, 0.0, 1, gDarkDisplayGray, 0);
    pen.OSRectangle(bar);
}
