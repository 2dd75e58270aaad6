// The data table's selection: setting it, the questions asked of it, its
// announcement to the graphs, the cells marked from graphs, the scrolling
// of a drag held outside the cells, and the requests that work on the
// column list.
#include "GUITable.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GMessageIds.h"
#include "GPage.h"
#include "GTimeUtils.h"
#include "GUIGraph2D.h"
#include "GUtils.h"
#include "SDependencyIDList.h"
#include "SSelectionBroadcast.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace
{
// Callers test this before they read the first start or end, which must not be done on an empty
// list.
bool Ranged(const SColumnSelection& record)
{
    return !record.starts.empty() && !record.ends.empty();
}

// The drag's time stamps are shared by every table: one drag runs at a time.
struct SAutoScrollClock
{
    bool started = false;
    std::uint32_t lastHorizontal = 0;
    std::uint32_t lastVertical = 0;
};
SAutoScrollClock gAutoScrollClock;
} // namespace

// --- Setting the selection ---

void GUITable::SetSelection(const SDataSelection& selection)
{
    mHasSelection = selection.hasSelection;
    mSelection = selection.records;
    if (!selection.hasSelection)
        return;
    if (!mFocused)
        SetFocused(true);
    BroadcastNewSelection(selection.originID);
}

void GUITable::ClearSelection()
{
    SetSelection(SDataSelection{});
    InvalidateAndRedraw();
}

// One cell is stored as a range whose start and end are the same row. A column outside the list
// changes nothing.
void GUITable::SelectCell(int columnID, int row)
{
    if (!IsColumnInList(columnID))
        return;
    SDataSelection selection;
    selection.hasSelection = true;
    selection.records.push_back(SColumnSelection{columnID, {row}, {row}});
    SetSelection(selection);
}

// Row -1 or column 0 means that the drag has no cell there, and the old selection stays.
void GUITable::SelectCellRange(int rowA, int rowB, int columnA, int columnB, int originID)
{
    if (rowA == -1 || rowB == -1 || columnA == 0 || columnB == 0)
        return;
    SDataSelection selection;
    selection.hasSelection = true;
    selection.originID = originID;
    int end = 0;
    for (int id : GetVisibleColumnIDs())
    {
        // Finds whichever of the two columns is shown first and runs to the other, so a drag to
        // the left works like one to the right. With 3, 5, 8 and 9 shown, columns 8 and 5 give
        // records for 5 and 8. If both are the same, one record is made.
        if (end == 0)
        {
            if (id == columnA)
                end = columnB;
            else if (id == columnB)
                end = columnA;
            else
                continue;
        }
        // The rows are stored in the order given, so an upward drag has its start below its end.
        // GetNormalizedStartAndEnd sorts them for readers.
        selection.records.push_back(SColumnSelection{id, {rowA}, {rowB}});
        if (id == end)
            break;
    }
    SetSelection(selection);
}

void GUITable::SelectRows(int firstRow, int lastRow)
{
    SDataSelection selection;
    selection.hasSelection = true;
    for (int id : GetVisibleColumnIDs())
        selection.records.push_back(SColumnSelection{id, {firstRow}, {lastRow}});
    SetSelection(selection);
}

// Appends one record and leaves the selection untouched, with false as the answer, if the ID has
// no column.
bool GUITable::AddWholeColumnToSelection(int columnID, SDataSelection& selection) const
{
    const GColumn* column = ColumnOf(columnID);
    if (!column)
        return false;
    selection.hasSelection = true;
    // The wide type lets an empty column give -1 instead of a huge unsigned number: 10 cells are
    // stored as rows 0 to 9, none as 0 to -1.
    const std::int64_t last = std::int64_t(column->GetNumCells()) - 1;
    selection.records.push_back(
        SColumnSelection{columnID, {0}, {static_cast<std::int32_t>(std::min<std::int64_t>(last, INT32_MAX))}});
    return true;
}

void GUITable::SelectWholeColumns(const std::vector<int>& columnIDs)
{
    // The selection is switched on by the first column that is found. If none is, an empty
    // selection is set and the old one goes.
    SDataSelection selection;
    for (int id : columnIDs)
        AddWholeColumnToSelection(id, selection);
    SetSelection(selection);
}

void GUITable::SelectAllCells(bool select)
{
    if (select)
    {
        mSelection.clear();
        SelectWholeColumns(GetVisibleColumnIDs());
    }
    else
        ClearSelection();
    SetContentDirty(true);
    InvalidateAndRedraw();
}

// Limits a stored end to the cell count, which is one past the last row index. The comparison is
// unsigned, so -1 counts as very large: with 10 cells, -1 and 25 both give 10, while 9 stays 9.
// Callers that read cells must still stop at the count less one. Raw returns the stored end.
std::int32_t GUITable::GetTrueEndSelection(const SColumnSelection& record, std::size_t index, bool raw) const
{
    const GColumn* column = ColumnOf(record.columnID);
    if (!GUtils::Assert(column != nullptr && index < record.ends.size(), __FILE__,
                        "GUITable::GetTrueEndSelection", __LINE__))
        return -1;
    const std::int32_t end = record.ends[index];
    if (raw)
        return end;
    const std::uint32_t cells = column->GetNumCells();
    return static_cast<std::uint32_t>(end) > cells ? static_cast<std::int32_t>(cells) : end;
}

std::int32_t GUITable::GetFirstSelectedRow() const
{
    if (!mHasSelection)
        return -1;
    // Starts at the largest unsigned number, which comes back as -1 if no record has a range.
    std::uint32_t first = UINT32_MAX;
    for (const SColumnSelection& record : mSelection)
        for (std::size_t i = 0; i < record.starts.size() && i < record.ends.size(); ++i)
        {
            std::int32_t lower = 0;
            std::int32_t upper = 0;
            GetNormalizedStartAndEnd(record, i, &lower, &upper);
            first = std::min(first, static_cast<std::uint32_t>(lower));
        }
    return static_cast<std::int32_t>(first);
}

// Compares rows as unsigned, so that an end of -1 kept from a vanished column is the greatest and
// is returned as -1. IsAnyCellUnselected turns the result back to unsigned for that reason.
std::int32_t GUITable::GetLastSelectedRow() const
{
    if (!mHasSelection || mSelection.empty() || !Ranged(mSelection.front()))
        return -1;
    // GetTrueEndSelection asserts that the column exists, so a vanished one is answered here with
    // its stored end.
    const auto trueEnd = [this](const SColumnSelection& record, std::size_t i)
    { return ColumnOf(record.columnID) ? GetTrueEndSelection(record, i, false) : record.ends[i]; };
    const SColumnSelection& front = mSelection.front();
    std::uint32_t last =
        std::max(static_cast<std::uint32_t>(front.starts[0]), static_cast<std::uint32_t>(trueEnd(front, 0)));
    for (const SColumnSelection& record : mSelection)
        for (std::size_t i = 0; i < record.starts.size() && i < record.ends.size(); ++i)
        {
            last = std::max(last, static_cast<std::uint32_t>(record.starts[i]));
            last = std::max(last, static_cast<std::uint32_t>(trueEnd(record, i)));
        }
    return static_cast<std::int32_t>(last);
}

// First in the order of the records. A cell range lists its columns as shown, while whole columns
// keep the order in which they were passed in.
std::int32_t GUITable::GetFirstSelectedColumnID() const
{
    return mHasSelection && !mSelection.empty() ? mSelection.front().columnID : 0;
}

std::int32_t GUITable::GetLastSelectedColumnID() const
{
    return mHasSelection && !mSelection.empty() ? mSelection.back().columnID : 0;
}

// Returns 0 after the last column, but the argument itself if it is not in the list. With 4, 7 and
// 9, the column after 9 is 0 and the one after 5 is 5.
int GUITable::GetNextColumnID(int columnID) const
{
    if (!GUtils::Assert(!mColumnIDs.empty(), __FILE__, "GUITable::GetNextColumnID", __LINE__))
        return columnID;
    const auto at = std::find(mColumnIDs.begin(), mColumnIDs.end(), columnID);
    if (at == mColumnIDs.end())
        return columnID;
    return std::next(at) == mColumnIDs.end() ? 0 : *std::next(at);
}

// Unlike its counterpart, this returns the argument at the start of the list as well: before 4 in
// 4, 7, 9 comes 4 again. Callers detect the start by comparing, not by testing for 0.
int GUITable::GetPreviousColumnID(int columnID) const
{
    if (!GUtils::Assert(!mColumnIDs.empty(), __FILE__, "GUITable::GetPreviousColumnID", __LINE__))
        return columnID;
    const auto at = std::find(mColumnIDs.rbegin(), mColumnIDs.rend(), columnID);
    if (at == mColumnIDs.rend() || std::next(at) == mColumnIDs.rend())
        return columnID;
    return *std::next(at);
}

int GUITable::GetNextVisibleColumnID(int columnID) const
{
    if (mColumnIDs.empty())
        return columnID;
    int id = GetNextColumnID(columnID);
    // An ID outside the list comes back unchanged, and the loop below would otherwise ask for it
    // forever.
    if (id == columnID)
        return columnID;
    while (id != 0)
    {
        // Hidden columns, and IDs whose column is gone, are stepped over.
        if (const GColumn* column = ColumnOf(id); column && column->IsVisible())
            return id;
        id = GetNextColumnID(id);
    }
    return 0;
}

int GUITable::GetPreviousVisibleColumnID(int columnID) const
{
    if (mColumnIDs.empty())
        return columnID;
    for (int id = columnID;;)
    {
        const int previous = GetPreviousColumnID(id);
        // Nothing visible precedes it, so the original argument is returned and not the hidden
        // column reached so far. With 4 hidden before 7, the answer for 7 is 7.
        if (previous == id)
            return columnID;
        if (const GColumn* column = ColumnOf(previous); column && column->IsVisible())
            return previous;
        id = previous;
    }
}

// --- Selections and marks from graphs ---

void GUITable::UpdateSelectionFromGraph(void* data)
{
    if (!GUtils::Assert(data != nullptr, __FILE__, "GUITable::UpdateSelectionFromGraph", __LINE__))
        return;
    const SDataSelection selection = *static_cast<const SDataSelection*>(data);
    SetSelection(selection);
    ScrollToSelection();
    InvalidateAndRedraw();
}

std::vector<GUITable::ExaminePoint> GUITable::GetExaminePoints(GStdObject&) const
{
    return {};
}

void GUITable::HighlightCellsFromGraph(int graphID)
{
    // Cleared before the graph is looked at, so an ID of 0, or a graph that is not examining,
    // simply removes the marks.
    mHighlightedCells.clear();
    int scrollRow = 0;
    std::uint32_t bestCount = 0;
    auto* graph = graphID != 0 ? dynamic_cast<GUIGraph2D*>(GetObjectPtrFromID(graphID)) : nullptr;
    if (graph && graph->IsExamineShown() && !graph->IsInterpolationShown())
    {
        std::vector<ExaminePoint> points = GetExaminePoints(*graph);
        for (int linked : graph->GetXLinkIDs())
            if (auto* other = linked != 0 ? dynamic_cast<GUIGraph2D*>(GetObjectPtrFromID(linked)) : nullptr)
            {
                const std::vector<ExaminePoint> more = GetExaminePoints(*other);
                points.insert(points.end(), more.begin(), more.end());
            }
        for (const ExaminePoint& point : points)
        {
            // A row of -1 has no cell to mark.
            if (point.row == -1)
                continue;
            if (IsColumnInList(point.baseColumnID))
                mHighlightedCells.emplace_back(point.baseColumnID, point.row);
            if (!IsColumnInList(point.yColumnID))
                continue;
            mHighlightedCells.emplace_back(point.yColumnID, point.row);
            // The view follows the point whose y column has the most rows with data. On a tie the
            // earlier point stays, and a column without data does not count.
            if (const GColumn* y = ColumnOf(point.yColumnID); y && y->GetNumRowsWithData() > bestCount)
            {
                bestCount = y->GetNumRowsWithData();
                scrollRow = point.row;
            }
        }
    }
    // Row 0 is the top already: only a later row moves the view.
    if (scrollRow != 0)
        EnsureRowIsVisible(scrollRow + 1);
    else if (!mHighlightedCells.empty() && mHighlightedCells.front().second >= 0)
        EnsureRowIsVisible(mHighlightedCells.front().second + 1);
    InvalidateAndRedraw();
}

void GUITable::ClearHighlightedCells()
{
    mHighlightedCells.clear();
    InvalidateAndRedraw();
}

// --- The drag held outside the cells ---

void GUITable::AutoScrollDuringDrag(const GRealPoint& point)
{
    const std::uint32_t now = GTimeUtils::GetMilliseconds();
    // The very first call only sets the stamps, and with no time elapsed nothing scrolls. They are
    // not reset between drags, so a later drag may scroll at its first call.
    if (!gAutoScrollClock.started)
    {
        gAutoScrollClock = SAutoScrollClock{true, now, now};
    }
    // The unsigned difference stays right when the millisecond counter wraps: from 4294967290 to 4
    // it is 10.
    const std::uint32_t elapsedH = now - gAutoScrollClock.lastHorizontal;
    const std::uint32_t elapsedV = now - gAutoScrollClock.lastVertical;

    const GRealRect cells = GetElementAreaRect(kTableCellsArea);
    double dx = 0.0;
    double dy = 0.0;
    // The copy is pulled back to the edge of the cells, where a column and a row can be found,
    // while dx and dy keep the signed distance outside. With the right edge at 6.0, x = 6.4 gives
    // dx 0.4 and looks at 6.0.
    GRealPoint q = point;
    if (point.x < cells.left)
    {
        dx = point.x - cells.left;
        q.x = cells.left;
    }
    else if (point.x > cells.right)
    {
        dx = point.x - cells.right;
        q.x = cells.right;
    }
    if (point.y > cells.bottom)
    {
        dy = point.y - cells.bottom;
        q.y = cells.bottom;
    }
    else if (point.y < cells.top)
    {
        dy = point.y - cells.top;
        q.y = cells.top;
    }
    const int column0 = GetColumnAtPoint(q);
    // No column at that place, as in the space right of the last one, counts as the last column
    // shown.
    int column = column0 != 0 ? column0 : GetLastVisibleColumnID();
    const int row0 = GetRowAtPoint(q);
    int row = row0;

    // Further out scrolls faster.
    const auto interval = [](double distance) -> std::uint32_t
    { return std::fabs(distance) < 0.25 ? 333 : (std::fabs(distance) > 1.0 ? 10 : 100); };
    // Below 0.25 a step comes every 333 ms, up to 1.0 every 100 ms, beyond that every 10 ms. The
    // 0.4 from above scrolls every 100 ms.
    const std::uint32_t intervalH = interval(dx);
    const std::uint32_t intervalV = interval(dy);
    // At the fastest speed two rows are taken at once.
    const int step = intervalV == 10 ? 2 : 1;

    if (elapsedH >= intervalH)
    {
        gAutoScrollClock.lastHorizontal = now;
        // The next column shown, not a hidden entry of the list.
        int moved = 0;
        if (dx < 0)
        {
            column = GetPreviousVisibleColumnID(column0 != 0 ? column0 : column);
            // Set even if no earlier column is shown; without a platform bar, the maximum with 0
            // below stops the view at the start.
            moved = -1;
        }
        else if (dx > 0 && column0 != 0)
        {
            // After the last visible column the answer is 0, which must not become the end of the
            // selection.
            if (const int next = GetNextVisibleColumnID(column); next != 0)
                column = next;
            moved = 1;
        }
        if (mHorizontalScrollBar.HasPlatformBar())
        {
            if (moved != 0)
                mHorizontalScrollBar.ScrollBy(moved);
            // Read back from the bar instead of counted here, so that the first column and the bar
            // agree even if the bar did not move by the whole step.
            mFirstVisibleColumn =
                static_cast<int>(std::min<std::uint32_t>(mHorizontalScrollBar.GetPosition(), INT32_MAX));
        }
        else
            mFirstVisibleColumn = std::max(mFirstVisibleColumn + moved, 0);
    }
    if (elapsedV >= intervalV)
    {
        gAutoScrollClock.lastVertical = now;
        // Added in 64 bits, so a large start index cannot overflow.
        const std::int64_t lastShown = std::int64_t(mStartIndex) + GetVisibleRowCount();
        int delta = 0;
        // Row 0 at the upper edge means the top is reached, and -1 that there is no row.
        if (dy < 0 && row0 > 0)
        {
            row = std::max(row0 - step, 0);
            delta = -step;
        }
        else if (dy > 0 && row0 >= 0 && row0 < GetRowCount() && row0 >= lastShown)
        {
            row = row0 + step;
            delta = step;
        }
        if (delta != 0)
        {
            if (mVerticalScrollBar.HasPlatformBar())
                SetStartIndex(static_cast<int>(
                    std::min<std::uint32_t>(mVerticalScrollBar.ScrollBy(delta), INT32_MAX)));
            else
                SetStartIndex(mStartIndex + delta);
        }
    }

    // A cell drag has two entries, the anchor and the moving end. A drag over the row numbers has
    // none: it stretches from mAnchorRow over the columns that SelectRows has selected already.
    if (mDragCells.size() == 2)
    {
        mDragCells[1] = {column, row};
        SelectCellRange(mDragCells[0].second, row, mDragCells[0].first, column, 0);
    }
    else
        SelectCellRange(mAnchorRow, row, GetFirstSelectedColumnID(), GetLastSelectedColumnID(), 0);
    InvalidateAndRedraw();
}

// --- Questions ---

SDataSelection GUITable::GetSelection() const
{
    SDataSelection selection;
    selection.hasSelection = mHasSelection;
    selection.records = mSelection;
    return selection;
}

// Puts the rows of one range in order: 8 to 3 gives 3 and 8. For a column with 10 cells, 2 to -1
// gives 2 and 10, so the upper row can be one past the last cell. If the assertion fails the
// outputs are not written, which is why callers set them beforehand.
void GUITable::GetNormalizedStartAndEnd(const SColumnSelection& record, std::size_t index, std::int32_t* lower,
                                        std::int32_t* upper) const
{
    if (!GUtils::Assert(lower != nullptr && upper != nullptr && index < record.starts.size() &&
                            index < record.ends.size(),
                        __FILE__, "GUITable::GetNormalizedStartAndEnd", __LINE__))
        return;
    const std::int32_t start = record.starts[index];
    // A vanished column keeps its rows as stored; -1 then reads as the end.
    const std::int32_t end =
        ColumnOf(record.columnID) ? GetTrueEndSelection(record, index, false) : record.ends[index];
    const std::int64_t a = start;
    const std::int64_t b = end == -1 ? INT32_MAX : end;
    *lower = static_cast<std::int32_t>(std::min(a, b));
    *upper = static_cast<std::int32_t>(std::max(a, b));
}

// The row comes first here and the column second, the other way round from IsHighlightedCell. Both
// are integers, so swapped arguments would compile.
bool GUITable::IsCellSelected(int row, int columnID) const
{
    if (!mHasSelection)
        return false;
    for (const SColumnSelection& record : mSelection)
    {
        if (record.columnID != columnID)
            continue;
        for (std::size_t i = 0; i < record.starts.size() && i < record.ends.size(); ++i)
        {
            std::int32_t lower = 0;
            std::int32_t upper = 0;
            GetNormalizedStartAndEnd(record, i, &lower, &upper);
            if (lower <= row && row <= upper)
                return true;
        }
    }
    return false;
}

bool GUITable::HasSelectionInColumn(int columnID) const
{
    return mHasSelection && std::any_of(mSelection.begin(), mSelection.end(),
                                        [columnID](const SColumnSelection& r) { return r.columnID == columnID; });
}

bool GUITable::IsHighlightedCell(int columnID, int row) const
{
    return std::find(mHighlightedCells.begin(), mHighlightedCells.end(), std::make_pair(columnID, row)) !=
           mHighlightedCells.end();
}

// Both pointers must be valid, as they are written before any test: without a selection the answer
// is false, with row 0 of the first visible column as the place to use.
bool GUITable::GetPasteStartCell(std::int32_t* row, std::int32_t* columnID, bool raw) const
{
    *row = 0;
    *columnID = GetFirstVisibleColumnID();
    if (!mHasSelection || mSelection.empty() || !Ranged(mSelection.front()))
        return false;
    const SColumnSelection& first = mSelection.front();
    *columnID = first.columnID;
    const std::int32_t end =
        raw || !ColumnOf(first.columnID) ? first.ends.front() : GetTrueEndSelection(first, 0, false);
    // Unsigned: an end of -1 (through the last row) is never the smaller.
    *row = static_cast<std::int32_t>(
        std::min(static_cast<std::uint32_t>(first.starts.front()), static_cast<std::uint32_t>(end)));
    return true;
}

// Gives the start as stored, which is where a drag began. For a range dragged from row 8 up to row
// 3 this is 8, while GetPasteStartCell gives 3.
bool GUITable::GetFirstSelectedCell(std::int32_t* row, std::int32_t* columnID) const
{
    *row = -1;
    *columnID = 0;
    if (!mHasSelection || mSelection.empty() || mSelection.front().starts.empty())
        return false;
    *row = mSelection.front().starts.front();
    *columnID = mSelection.front().columnID;
    return true;
}

// Describes the first range of the first record; further columns and ranges are not looked at.
bool GUITable::GetSelectedRows(int& firstRow, int& rowCount) const
{
    firstRow = -1;
    rowCount = 0;
    if (!mHasSelection || mSelection.empty() || !Ranged(mSelection.front()))
        return false;
    std::int32_t lower = 0;
    std::int32_t upper = 0;
    const SColumnSelection& record = mSelection.front();
    // Kept apart from the normalised case, which would use the cell count as the upper row and
    // count one too many. With 10 cells, row 2 to -1 gives an upper row of 9 and so 8 rows.
    if (ColumnOf(record.columnID) && record.ends.front() == -1)
    {
        // Through the last row of the column.
        const std::int64_t last = std::int64_t(ColumnOf(record.columnID)->GetNumCells()) - 1;
        lower = record.starts.front();
        // A start past the last cell still counts as one row.
        upper = static_cast<std::int32_t>(std::max<std::int64_t>(lower, last));
    }
    else
        GetNormalizedStartAndEnd(record, 0, &lower, &upper);
    firstRow = std::min(lower, upper);
    rowCount = static_cast<int>(std::min<std::int64_t>(std::llabs(std::int64_t(upper) - lower) + 1, INT32_MAX));
    return true;
}

bool GUITable::IsAnyCellUnselected() const
{
    // The quick tests come first; the ranges of the columns are examined if the first row, the
    // last row and the number of records give no answer.
    if (!mHasSelection)
        return true;
    if (GetFirstSelectedRow() != 0)
        return true;
    if (static_cast<std::int64_t>(static_cast<std::uint32_t>(GetLastSelectedRow())) <
        std::int64_t(GetRowCount()) - 1)
        return true;
    if (mSelection.size() < GetVisibleColumnIDs().size())
        return true;
    for (int id : mColumnIDs)
    {
        const GColumn* column = ColumnOf(id);
        if (!GUtils::Assert(column != nullptr, __FILE__, "GUITable::IsAnyCellUnselected", __LINE__))
            continue;
        const std::uint32_t cells = column->GetNumCells();
        // Ranges are few; the rows of a column may be many. A row outside
        // every range is found from the ranges' edges.
        std::vector<std::pair<std::int64_t, std::int64_t>> ranges;
        for (const SColumnSelection& record : mSelection)
            if (record.columnID == id)
                for (std::size_t i = 0; i < record.starts.size() && i < record.ends.size(); ++i)
                {
                    std::int32_t lower = 0;
                    std::int32_t upper = 0;
                    GetNormalizedStartAndEnd(record, i, &lower, &upper);
                    ranges.emplace_back(lower, upper);
                }
        // The sweep below needs the ranges ordered by their lower row.
        std::sort(ranges.begin(), ranges.end());
        // Rows from 0 up to, but without, this one are known to be selected. For 0 to 4, 3 to 7
        // and 9 to 9 it goes to 5 and 8, and then 9 leaves a gap; with 10 cells, 8 is too few and
        // a cell is unselected.
        std::int64_t covered = 0;
        for (const auto& [lower, upper] : ranges)
        {
            if (lower > covered)
                break;
            // The sum is 64 bits wide, so an upper row of INT32_MAX does not overflow, and the
            // maximum keeps a range inside another from moving the mark back.
            covered = std::max(covered, upper + 1);
        }
        if (covered < std::int64_t(cells))
            return true;
    }
    return false;
}

// Looks at the first range of a record: a column covered by two ranges together does not count as
// whole. It does not test mHasSelection itself; callers here have done so.
bool GUITable::IsWholeColumnSelected(int columnID) const
{
    for (const SColumnSelection& record : mSelection)
    {
        if (!GUtils::Assert(Ranged(record) && record.starts.size() == record.ends.size(), __FILE__,
                            "GUITable::IsWholeColumnSelected", __LINE__))
            return false;
        if (record.columnID != columnID)
            continue;
        const GColumn* column = ColumnOf(columnID);
        if (!column)
            continue;
        const std::int64_t cells = column->GetNumCells();
        // A column without cells has nothing that could be left out, so any record for it is
        // enough.
        if (cells == 0)
            return true;
        // An end of -1 runs past the last row.
        if (record.starts.front() == 0 &&
            std::int64_t(static_cast<std::uint32_t>(record.ends.front())) >= cells - 1)
            return true;
    }
    return false;
}

// One suitable column is enough for true. A locked column does not allow clearing, but it does
// count for deleting if it is selected as a whole.
bool GUITable::IsSelectionClearableOrDeletable(bool deleting) const
{
    if (!mHasSelection)
        return false;
    const std::vector<int> visible = GetVisibleColumnIDs();
    for (const SColumnSelection& record : mSelection)
    {
        if (std::find(visible.begin(), visible.end(), record.columnID) == visible.end())
            continue;
        if (!GUtils::Assert(Ranged(record), __FILE__, "GUITable::IsSelectionClearableOrDeletable", __LINE__))
            continue;
        const GColumn* column = ColumnOf(record.columnID);
        if (!column || column->IsFFTColumn() || column->IsHistogramColumn() || !column->GetAllowUserDelete())
            continue;
        if (!column->GetLocked() || (deleting && IsWholeColumnSelected(record.columnID)))
            return true;
    }
    return false;
}

// Stricter than the question above, since the whole column must be selected; the lock plays no
// part.
bool GUITable::IsSelectionADeletableColumn() const
{
    if (!mHasSelection)
        return false;
    const std::vector<int> visible = GetVisibleColumnIDs();
    for (const SColumnSelection& record : mSelection)
    {
        if (std::find(visible.begin(), visible.end(), record.columnID) == visible.end() || !Ranged(record))
            continue;
        const GColumn* column = ColumnOf(record.columnID);
        if (column && !column->IsFFTColumn() && !column->IsHistogramColumn() && column->GetAllowUserDelete() &&
            IsWholeColumnSelected(record.columnID))
            return true;
    }
    return false;
}

// Looks for one selected cell in the state asked for, so both questions can be true of a mixed
// selection. State 3 is the one counted as struck out.
bool GUITable::IsAnySelectedCellStruckOutOrNot(bool struck) const
{
    if (!mHasSelection)
        return false;
    for (const SColumnSelection& record : mSelection)
    {
        const GColumn* column = ColumnOf(record.columnID);
        if (!column || column->GetNumCells() == 0)
            continue;
        if (!GUtils::Assert(record.starts.size() == record.ends.size(), __FILE__,
                            "GUITable::IsAnySelectedCellStruckOutOrNot", __LINE__))
            continue;
        for (std::size_t i = 0; i < record.starts.size(); ++i)
        {
            std::int32_t lower = 0;
            std::int32_t upper = 0;
            GetNormalizedStartAndEnd(record, i, &lower, &upper);
            // A negative row would become a huge index in the unsigned call below.
            if (lower < 0)
                continue;
            // Rows past the cells have no state of their own.
            const std::int64_t last = std::min<std::int64_t>(upper, std::int64_t(column->GetNumCells()) - 1);
            for (std::int64_t row = lower; row <= last; ++row)
                if ((column->GetCellState(static_cast<std::uint32_t>(row)) == 3) == struck)
                    return true;
        }
    }
    return false;
}

// --- Strike-out ---

int GUITable::DoEditStrikeThroughOrRestore(bool strike)
{
    const std::vector<int> visible = GetVisibleColumnIDs();
    if (!mHasSelection || visible.empty())
        return 0;
    // An open edit is ended before the rows change, and before the selection is read.
    DeactivateLocalEditIfActive(true);
    SetFocused(true);
    // The loop runs over a copy, so it stays valid even if striking out leads to a new selection.
    const std::vector<SColumnSelection> records = mSelection;
    for (const SColumnSelection& record : records)
    {
        if (std::find(visible.begin(), visible.end(), record.columnID) == visible.end())
            continue;
        GColumn* column = ColumnOf(record.columnID);
        if (!GUtils::Assert(column != nullptr, __FILE__, "GUITable::DoEditStrikeThroughOrRestore", __LINE__))
            continue;
        for (std::size_t i = 0; i < record.starts.size() && i < record.ends.size(); ++i)
            column->SetRowsStruckOut(static_cast<std::uint32_t>(record.starts[i]),
                                     static_cast<std::uint32_t>(GetTrueEndSelection(record, i, false)), strike,
                                     true);
    }
    InvalidateAndRedraw();
    return 1;
}

// --- The announcement to the graphs ---

void GUITable::BroadcastNewSelection(int originID)
{
    for (const SColumnSelection& record : mSelection)
    {
        GColumn* column = ColumnOf(record.columnID);
        if (!GUtils::Assert(column != nullptr, __FILE__, "GUITable::BroadcastNewSelection", __LINE__))
            continue;
        if (!Ranged(record))
            continue;
        std::int32_t lowerRow = 0;
        std::int32_t upperRow = 0;
        GetNormalizedStartAndEnd(record, 0, &lowerRow, &upperRow);
        if (lowerRow < 0)
            continue;
        // Only rows with cells can hold a value.
        std::int64_t lower = lowerRow;
        // The normalised end can be the cell count itself, or far beyond it, and must not be read
        // as a row.
        std::int64_t upper = std::min<std::int64_t>(upperRow, std::int64_t(column->GetNumCells()) - 1);
        SSelectionBroadcast message;
        message.columnID = record.columnID;
        message.originID = originID;
        // Both ends move inwards until they meet a row with a value, which also fills the message.
        // For rows 2 to 6 with values in 3 and 5, they stop at 3 and 5. Without any value they
        // cross, and no message is sent.
        while (lower <= upper && !column->GetValue(static_cast<std::uint32_t>(lower), message.firstValue, true))
            ++lower;
        while (upper >= lower && !column->GetValue(static_cast<std::uint32_t>(upper), message.lastValue, true))
            --upper;
        if (lower <= upper)
            column->Broadcast(Msg::kTableSelectionChanged, &message);
    }
}

// --- Requests on the column list ---

void GUITable::AddBrowserDataSets()
{
    GApplicationBrain* brain = GetAppBrain();
    GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
    if (!world)
        return;
    // Sets are added in the order of the world's children; a child of another type fails the cast
    // and is passed over.
    for (int i = 0; i < world->GetChildCount(); ++i)
        if (auto* set = dynamic_cast<GDataSet*>(world->GetChildPtrFromIndex(i)); set && set->GetShowInDataBrowser())
            AddColumnsOfDataSet(set->GetID(), 0);
}

void GUITable::MoveColumnsToFront(const std::vector<int>& columnIDs)
{
    // IDs outside the list are dropped first, as this is meant to move columns and not to add
    // them.
    std::vector<int> kept;
    for (int id : columnIDs)
        if (IsColumnInList(id))
            kept.push_back(id);
    // Each column goes before the one that follows its predecessor, which keeps the requested
    // order. Moving 3 and 4 in 1, 2, 3, 4 gives 3, 1, 2, 4 and then 3, 4, 1, 2.
    int before = mColumnIDs.empty() ? 0 : mColumnIDs.front();
    for (int id : kept)
    {
        InsertColumn(id, before, true);
        before = GetNextColumnID(id);
    }
    InvalidateAndRedraw();
}

void GUITable::CollectDataObjectIDs(void* data)
{
    auto* request = static_cast<SDependencyIDList*>(data);
    // A request without data, or one whose flag is set, is left as it is.
    if (!request || request->flag)
        return;
    for (int id : mColumnIDs)
        if (GColumn* column = ColumnOf(id))
            column->CollectDependencies(request);
    // The table's own columns are appended after what they depend on, including IDs whose column
    // was not found above.
    request->ids.insert(request->ids.end(), mColumnIDs.begin(), mColumnIDs.end());
}
