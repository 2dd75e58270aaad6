// The data table's cell commands that bypass the cell editor: copying the
// selected cells as tab-separated text, cutting, clearing and deleting
// them, pasting text into cells, and columns dropped on the table or made
// while it takes new data.
#include "GUITable.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "StWaitCursor.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace
{
// A paste beyond these is refused whole, before anything changes: one line
// could otherwise make a column per field, and a far paste row grows every
// column to it.
constexpr std::size_t kMaxPastedFieldsPerLine = 1000;
// This bounds the rows reached times the fields of the widest line, not the fields in the text, so
// a short text pasted far down counts in full. With the start at row 1,000,000, three lines of 20
// fields come to 1,000,003 * 20 = 20,000,060 and are refused.
constexpr std::uint64_t kMaxPastedCells = 20'000'000;

// Null when there is no application brain, so callers test the result before they use it.
GDataWorld* World()
{
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->GetDataWorld() : nullptr;
}

// Without an application brain no undo step is recorded, and the calling command still goes on.
void RecordUndo(const wchar_t* key)
{
    if (GApplicationBrain* brain = GetAppBrain())
        brain->RecordComboUndo(GTextUtils::GetStringByKey(key), true, true);
}

// The lines of the text, without their endings: CR LF, LF, CR and a pair
// of CRs (with or without an LF after them) each end one line. One pass, so
// that a long clipboard text is read in time linear in its length.
std::vector<std::wstring> SplitLines(const std::wstring& text)
{
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    std::size_t at = 0;
    const std::size_t size = text.size();
    while (at < size)
    {
        const wchar_t c = text[at];
        if (c != L'\r' && c != L'\n')
        {
            ++at;
            continue;
        }
        lines.push_back(text.substr(start, at - start));
        ++at;
        // The second CR is tested before the LF, so that CR CR LF is taken as one ending.
        // "a\r\r\nb" gives "a" and "b", while "a\n\nb" gives "a", an empty line and "b".
        if (c == L'\r' && at < size && text[at] == L'\r')
            ++at;
        if (c == L'\r' && at < size && text[at] == L'\n')
            ++at;
        start = at;
    }
    // Text after the last ending still makes a line, but an ending at the very end adds no empty
    // one: "a\n" is one line, not two.
    if (start < size)
        lines.push_back(text.substr(start));
    return lines;
}

// A tab at the end of the line yields a last empty field, so "a\t" gives "a" and "". An empty line
// gives no fields at all, which lets a paste step over that row without writing to it.
std::vector<std::wstring> SplitFields(const std::wstring& line)
{
    std::vector<std::wstring> fields;
    if (line.empty())
        return fields;
    std::size_t at = 0;
    for (;;)
    {
        const std::size_t tab = line.find(L'\t', at);
        fields.push_back(line.substr(at, tab == std::wstring::npos ? std::wstring::npos : tab - at));
        if (tab == std::wstring::npos)
            break;
        at = tab + 1;
    }
    return fields;
}

// A single space counts as blank as well, and a paste then stores empty text for it. Two spaces do
// not.
bool IsBlankField(const std::wstring& field)
{
    return field.empty() || field == L" ";
}
} // namespace

// --- Copy ---

std::vector<std::pair<std::uint32_t, std::uint32_t>>
GUITable::MergedRowRanges(const std::vector<SColumnSelection>& records, int columnID) const
{
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
    const GColumn* column = ColumnOf(columnID);
    if (!column || column->GetNumCells() == 0)
        return ranges;
    // Unsigned arithmetic: the test for an empty column above keeps this from wrapping round to
    // the largest row number.
    const std::uint32_t lastRow = column->GetNumCells() - 1;
    for (const SColumnSelection& record : records)
    {
        if (record.columnID != columnID)
            continue;
        for (std::size_t i = 0; i < record.starts.size() && i < record.ends.size(); ++i)
        {
            std::int32_t lower = 0;
            std::int32_t upper = 0;
            GetNormalizedStartAndEnd(record, i, &lower, &upper);
            // A range that begins past the last cell is dropped whole, and one that only ends past
            // it is cut to the last row below. In a column of 10 cells, rows 5 to 20 become 5 to
            // 9.
            if (lower < 0 || static_cast<std::uint32_t>(lower) > lastRow)
                continue;
            ranges.emplace_back(static_cast<std::uint32_t>(lower),
                                std::min(static_cast<std::uint32_t>(upper), lastRow));
        }
    }
    // Sorting by first row lets one pass join ranges that overlap or touch: 3-5, 0-2 and 8-9
    // become 0-5 and 8-9. The result is ascending and disjoint, which both the forward walk of the
    // copy and the backward walk of the deletion rely on. The comparison is made in 64 bits so
    // that adding 1 to the largest row cannot wrap.
    std::sort(ranges.begin(), ranges.end());
    std::vector<std::pair<std::uint32_t, std::uint32_t>> merged;
    for (const auto& range : ranges)
        if (!merged.empty() && std::uint64_t(range.first) <= std::uint64_t(merged.back().second) + 1)
            merged.back().second = std::max(merged.back().second, range.second);
        else
            merged.push_back(range);
    return merged;
}

// Builds a rectangle of text: one line for each row between the first and last selected row of all
// copied columns, one field for each column. Cells inside the rectangle that are not selected
// become empty fields, so the others keep their places. An empty result tells the copy and cut
// commands that there is nothing to put on the clipboard.
std::wstring GUITable::GetSelectedTabText() const
{
    // Without a selection every cell is copied, but nothing is selected for
    // it: selecting would tell the graphs of a selection nobody made.
    std::vector<SColumnSelection> records = mSelection;
    if (!mHasSelection || mSelection.empty())
    {
        SDataSelection all;
        for (int id : GetVisibleColumnIDs())
            AddWholeColumnToSelection(id, all);
        records = all.records;
    }
    if (records.empty())
        return std::wstring();

    // The copied columns: every entry of the list from the first to the last
    // one holding a selected cell, those between included.
    const auto selected = [&records](int id)
    { return std::any_of(records.begin(), records.end(), [id](const SColumnSelection& r) { return r.columnID == id; }); };
    const auto first = std::find_if(mColumnIDs.begin(), mColumnIDs.end(), selected);
    if (!GUtils::Assert(first != mColumnIDs.end(), __FILE__, "GUITable::GetSelectedTabText", __LINE__))
        return std::wstring();
    // The base of the reverse iterator is one past the last selected column, so the pair forms an
    // ordinary half-open range. With the list 5, 7, 9, 11 and cells selected in 7 and 11, the
    // columns 7, 9 and 11 are copied, and 9 contributes only empty fields.
    const auto last = std::find_if(mColumnIDs.rbegin(), mColumnIDs.rend(), selected).base();

    struct Copied
    {
        GColumn* column;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
        // Index of the first range that does not end before the current row. It only moves
        // forward, since rows are visited in ascending order, so finding the range does not mean
        // searching the list again for each row.
        std::size_t next = 0;
        SNumberFormat format;
    };
    std::vector<Copied> columns;
    // Starts at the largest value so that the first range found replaces it. If no column has a
    // range, it is not used, because the function returns before the loop.
    std::uint32_t firstRow = UINT32_MAX;
    std::uint32_t lastRow = 0;
    bool any = false;
    for (auto at = first; at != last; ++at)
    {
        GColumn* column = ColumnOf(*at);
        if (!GUtils::Assert(column != nullptr, __FILE__, "GUITable::GetSelectedTabText", __LINE__))
            return std::wstring();
        Copied copied{column, MergedRowRanges(records, *at), 0, column->GetRowValueFormat(true, false)};
        if (!copied.ranges.empty())
        {
            any = true;
            firstRow = std::min(firstRow, copied.ranges.front().first);
            lastRow = std::max(lastRow, copied.ranges.back().second);
        }
        columns.push_back(std::move(copied));
    }
    if (!any)
        return std::wstring();

    std::wstring text;
    // The loop ends at the test after a row is written, not in its header. That leaves the last
    // line without a line break and stops before the row number could wrap.
    for (std::uint32_t row = firstRow;; ++row)
    {
        for (std::size_t c = 0; c < columns.size(); ++c)
        {
            Copied& copied = columns[c];
            // Ranges that end above this row are finished with. For ranges 0-1 and 4-5, row 2
            // moves on to the second range, whose first row is still below, so rows 2 and 3 give
            // empty fields.
            while (copied.next < copied.ranges.size() && copied.ranges[copied.next].second < row)
                ++copied.next;
            const bool inRange = copied.next < copied.ranges.size() && copied.ranges[copied.next].first <= row;
            if (inRange && copied.column->IsValidCell(row))
                text += copied.column->GetCellString(row, true, copied.format);
            if (c + 1 != columns.size())
                text += L'\t';
        }
        if (row == lastRow)
            break;
        text += L'\n';
    }
    return text;
}

int GUITable::DoEditCopy()
{
    StWaitCursor wait;
    const std::wstring text = GetSelectedTabText();
    if (text.empty())
        return 0;
    return GTextUtils::OSCopyTextToClipboard(text, true) ? 1 : 0;
}

// The undo step is recorded after the clipboard has taken the text and before any cell is removed:
// a failed cut leaves no step behind, and a successful one can be undone to the state before it.
int GUITable::DoEditCut()
{
    StWaitCursor wait;
    const std::wstring text = GetSelectedTabText();
    // Nothing is removed unless the text is safely on the clipboard.
    if (text.empty() || !GTextUtils::OSCopyTextToClipboard(text, true))
        return 0;
    RecordUndo(L"ZUZI_EDITCUT");
    ClearOrDeleteSelectedCells(false);
    return 1;
}

// --- Clear and delete ---

int GUITable::DoEditClearOrDelete(bool clear)
{
    if (!mHasSelection)
        return 0;
    if (!GUtils::Assert(GetAppBrain() != nullptr, __FILE__, "GUITable::DoEditClearOrDelete", __LINE__))
        return 0;
    RecordUndo(L"ZUZI_EDITDELETE");
    DeactivateLocalEditIfActive(true);
    SetFocused(true);
    ClearOrDeleteSelectedCells(clear);
    GMessenger::SendMessageToObject(8, Msg::kDataSetsChanged, nullptr);
    return 1;
}

// With clear set, the cells are emptied where they are and the selection stays. Otherwise the rows
// are removed from each selected column and the selection is dropped. Selected columns that are
// not visible are left alone.
void GUITable::ClearOrDeleteSelectedCells(bool clear)
{
    if (!mHasSelection)
        return;
    // The loop works from copies of the selection and the visible columns, so it does not depend
    // on what deleting a column does to either of them.
    const std::vector<SColumnSelection> records = mSelection;
    const std::vector<int> visible = GetVisibleColumnIDs();
    std::vector<int> done;
    // The data set refuses a column the user may not delete (a sensor's).
    const auto deleteColumn = [](int columnID)
    {
        GColumn* column = dynamic_cast<GColumn*>(GetObjectPtrFromID(columnID));
        GDataWorld* world = World();
        auto* set = column ? dynamic_cast<GDataSet*>(column->GetParent()) : nullptr;
        if (!world || !set)
            return;
        // The names are fetched before the message goes out, and the column pointer is not used
        // after it. The message is sent while the column still exists, so that receivers can still
        // look it up by its id.
        const std::wstring setName = set->GetName();
        const std::wstring columnName = column->GetName();
        int id = columnID;
        GMessenger::SendMessage(Msg::kColumnDeleting, &id);
        world->DeleteDataObject(setName, columnName);
    };
    for (const SColumnSelection& record : records)
    {
        // A column named by several records (a paste appends them) is done
        // once, over all its ranges.
        if (std::find(done.begin(), done.end(), record.columnID) != done.end() ||
            std::find(visible.begin(), visible.end(), record.columnID) == visible.end())
            continue;
        done.push_back(record.columnID);
        GColumn* column = ColumnOf(record.columnID);
        if (!column || record.starts.empty() || record.ends.empty())
            continue;
        // A locked column keeps its cells whatever is selected. It can only be deleted whole, when
        // the command is not a clear and its first range runs from row 0 to the last row: with 10
        // cells, 0-9 deletes it and 0-8 does nothing. The end is compared as unsigned, so -1 also
        // counts as reaching the last row.
        if (!column->GetLocked())
        {
            // Highest rows first: a deletion then never moves rows still to go.
            const auto ranges = MergedRowRanges(records, record.columnID);
            for (auto range = ranges.rbegin(); range != ranges.rend(); ++range)
                if (clear)
                    column->ClearCells(range->first, range->second);
                else
                    column->DeleteRows(range->first, range->second);
            // A column left without cells is removed altogether. One that was empty from the start
            // has no ranges, so it passes the loop above untouched and is removed here too.
            if (column->GetNumCells() == 0)
                deleteColumn(record.columnID);
        }
        else if (!clear && record.starts.front() == 0 &&
                 std::int64_t(static_cast<std::uint32_t>(record.ends.front())) >=
                     std::int64_t(column->GetNumCells()) - 1)
            deleteColumn(record.columnID);
    }
    InvalidateAndRedraw();
    // Once rows or columns are gone, the stored row numbers would point at other cells or at none.
    if (!clear)
        ClearSelection();
}

// --- Paste ---

int GUITable::DoEditPaste(bool requireEditable)
{
    StWaitCursor wait;
    if (!GTextUtils::OSIsTextOnClipboard())
        return 0;
    std::wstring text;
    if (!GTextUtils::OSGetTextFromClipboard(&text))
        return 0;
    return PasteClipData(text, requireEditable) ? 1 : 0;
}

// Tells several cells from a single value: a tab or line break must stand before the last
// character that is not a line ending. "5\r\n" is one value, since its break comes after the 5,
// and "a\tb" is a block. Text of line endings alone, or empty text, is not.
bool GUITable::IsBlockOfCells(const std::wstring& text)
{
    const std::size_t end = text.find_last_not_of(L"\r\n");
    return end != std::wstring::npos && text.find_first_of(L"\t\r\n") < end;
}

// Everything that can refuse the paste comes first. Then the undo step is recorded, the fields are
// written line by line, the pasted cells are added to the selection and the changed objects are
// announced. False means the paste was refused with a message and no cell was touched.
bool GUITable::PasteClipData(const std::wstring& text, bool requireEditable)
{
    std::int32_t startRow = 0;
    std::int32_t startColumn = 0;
    GetPasteStartCell(&startRow, &startColumn, true);

    std::vector<std::wstring> lines = SplitLines(text);
    // A recognised header takes the two lines after it along. The minimum keeps the erase within a
    // text of fewer than three lines.
    if (!lines.empty() && (lines.front() == GTextUtils::GetStringByKey(L"ZUZI_QK_TABBED_TEXT_HEADER") ||
                           lines.front() == GTextUtils::GetStringByKey(L"ZUZI_KQ_TABBED_TEXT_HEADER")))
        lines.erase(lines.begin(), lines.begin() + std::min<std::size_t>(3, lines.size()));

    // The text came from outside: measure it before anything changes.
    std::size_t widest = 0;
    // Counts fields as SplitFields will make them, one more than the tabs and none for an empty
    // line: "a\tb\t" counts 3.
    for (const std::wstring& line : lines)
        widest = std::max<std::size_t>(widest, line.empty() ? 0 : std::count(line.begin(), line.end(), L'\t') + 1);
    // Rows are counted from the top of the column, not from the start cell, because a column is
    // filled down to the last row written. Starting at row 100 with 5 lines gives 105.
    const std::uint64_t rowsReached = std::uint64_t(static_cast<std::uint32_t>(std::max(startRow, 0))) + lines.size();
    // The width is tested first, so the product stays well inside 64 bits. A width of 0, from
    // blank lines only, counts as 1 so that the rows are still limited. The last test is there
    // because the selection made afterwards holds its rows as 32-bit signed numbers.
    if (widest > kMaxPastedFieldsPerLine || rowsReached * std::max<std::uint64_t>(widest, 1) > kMaxPastedCells ||
        rowsReached > std::uint64_t(INT32_MAX))
    {
        GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_PASTE_TOO_LARGE"));
        return false;
    }
    // Nor may a column grow past the rows a column holds, or the document
    // past the cells its columns hold together: each column written to
    // grows at most to the last row reached.
    const std::uint64_t grown = rowsReached * std::uint64_t{widest};
    if (rowsReached > GColumn::kMostRows || grown > GColumn::GetRoomForCells())
    {
        // When both limits are passed, the message names the row limit.
        const bool rows = rowsReached > GColumn::kMostRows;
        GUtils::MessageBoxW(GTextUtils::ReplaceAll(
            GTextUtils::GetStringByKey(rows ? L"ZUZI_PASTE_TOO_MANY_ROWS" : L"ZUZI_PASTE_TOO_MANY_CELLS"), L"%LIMIT%",
            std::to_wstring(rows ? std::uint64_t{GColumn::kMostRows} : GColumn::kMostCells)));
        return false;
    }

    RecordUndo(L"ZUZI_TABLETEXTEDITPASTE");
    DeactivateLocalEditIfActive(true);

    std::vector<int> pasted;
    // Keeps each id once, in the order first written. The list can hold a newly made data set as
    // well as columns, so the selection below tests each id for being a column, while the
    // broadcast goes to both kinds.
    const auto notePasted = [&pasted](int id)
    {
        if (std::find(pasted.begin(), pasted.end(), id) == pasted.end())
            pasted.push_back(id);
    };
    // Zero until a field has been written or a data set made. After that it follows the data set
    // of the column last written to, so new columns join their neighbour on the left.
    int targetDataSet = 0;
    std::uint32_t row = static_cast<std::uint32_t>(std::max(startRow, 0));
    for (const std::wstring& line : lines)
    {
        int columnID = startColumn;
        for (const std::wstring& field : SplitFields(line))
        {
            GColumn* column = ColumnOf(columnID);
            if (!column)
            {
                // Past the list: a new column, in the data set the paste
                // last wrote to or else in a new one.
                GDataWorld* world = World();
                if (!GUtils::Assert(world != nullptr, __FILE__, "GUITable::PasteClipData", __LINE__))
                    break;
                // The set is looked up by its id each time a column is needed, and a new one is
                // made if it can no longer be found.
                if (targetDataSet == 0 || !dynamic_cast<GDataSet*>(GetObjectPtrFromID(targetDataSet)))
                {
                    GDataSet* created = world->CreateDefaultNamedDataSet();
                    if (!GUtils::Assert(created != nullptr, __FILE__, "GUITable::PasteClipData", __LINE__))
                        break;
                    targetDataSet = created->GetID();
                    notePasted(targetDataSet);
                }
                auto* set = dynamic_cast<GDataSet*>(GetObjectPtrFromID(targetDataSet));
                column = set ? set->AddNewDefaultColumn() : nullptr;
                if (column)
                {
                    InsertColumn(column->GetID(), 0, true);
                    // The new column is filled with empty texts down to the current row, so that
                    // its first value lands beside the others of its line. For a field at row 4,
                    // rows 0 to 3 are filled.
                    column->ReserveMoreCells(row);
                    for (std::uint32_t r = 0; r < row; ++r)
                        column->AppendText(std::wstring());
                    notePasted(column->GetID());
                    columnID = column->GetID();
                    // A table without columns: the later lines start in
                    // the column the first line's first field made.
                    if (startColumn == 0)
                        startColumn = columnID;
                }
            }
            // A field meant for a column that may not be edited is skipped, but the column still
            // uses up its place, so later fields of the line stay under the right columns.
            if (column && (!requireEditable || (column->GetUserEditable() && !column->GetLocked())))
            {
                if (GStdObject* parent = column->GetParent())
                    targetDataSet = parent->GetID();
                double number = 0.0;
                // Text that reads as a number is stored as a number, anything else as text.
                if (GTextUtils::TryConvertStringToNumber(field, &number))
                    column->SetValue(row, number);
                else
                    column->SetText(row, IsBlankField(field) ? std::wstring() : field);
                notePasted(column->GetID());
            }
            columnID = column ? GetNextColumnID(column->GetID()) : 0;
        }
        // A blank line also moves down a row, leaving the cells of that row as they were.
        ++row;
    }

    // The pasted cells are added to the existing selection, so a column may appear in several
    // records. By now the row is one past the last line: a paste of 3 lines at row 4 ends with 7
    // and selects 4 to 6.
    SDataSelection selection = GetSelection();
    selection.hasSelection = true;
    for (int id : pasted)
        if (ColumnOf(id))
            selection.records.push_back(SColumnSelection{
                id, {static_cast<std::int32_t>(std::max(startRow, 0))}, {static_cast<std::int32_t>(row) - 1}});
    SetSelection(selection);

    // Sent only after all cells are written and the selection is set, so that receivers find the
    // finished paste and not a half-filled column.
    for (int id : pasted)
        if (GStdObject* object = GetObjectPtrFromID(id);
            GUtils::Assert(object != nullptr, __FILE__, "GUITable::PasteClipData", __LINE__))
            object->Broadcast(Msg::kColumnChanged, object);
    DeactivateLocalEditIfActive(true);
    InvalidateAndRedraw();
    return true;
}

// --- Dropped and new columns ---

bool GUITable::ValidateDragData(int kind, const std::vector<int>* objectIDs, const GRealPoint& point)
{
    if (kind != 2)
        return false;
    if (!GUtils::Assert(objectIDs != nullptr, __FILE__, "GUITable::ValidateDragData", __LINE__) ||
        objectIDs->empty())
        return false;
    std::vector<int> columns;
    for (int id : GUtils::GetColumnIDsFromObjectIDs(objectIDs))
        if (ColumnOf(id))
            columns.push_back(id);
    if (columns.empty())
        return false;
    if (mColumnIDs.empty())
        return true;
    const int target = GetColumnAtPoint(point);
    const int lastVisible = GetLastVisibleColumnID();
    for (int id : columns)
    {
        // A dragged column would stay put if it is dropped on itself, directly before its
        // right-hand neighbour, or past the end when it is already the last one visible. With
        // columns 1, 2, 3, dropping 2 on 3 changes nothing, while dropping 1 on 3 does. One column
        // that would move is enough to accept the drop.
        const bool stays = (target == 0 && id == lastVisible) || id == target ||
                           (target != 0 && GetPreviousColumnID(target) == id);
        if (!stays)
            return true;
    }
    return false;
}

bool GUITable::AcceptDragData(int kind, void* data, const GRealPoint& position)
{
    // The cast relies on the kind: the pointer is not read until the kind has been found to be 2.
    const auto* ids = static_cast<const std::vector<int>*>(data);
    if (kind != 2 || !ids)
        return false;
    if (!ValidateDragData(kind, ids, position))
        return false;
    if (GApplicationBrain* brain = GetAppBrain())
        brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_DRAGANDDROP"), false, false);
    InsertColumns(*ids, GetColumnAtPoint(position));
    if (GPage* page = GetPage())
        page->SelectAll(false);
    SetSelected(true);
    InvalidateAndRedraw();
    return true;
}

bool GUITable::InsertColumns(const std::vector<int>& objectIDs, int beforeColumnID)
{
    std::vector<int> columns;
    for (int id : GUtils::GetColumnIDsFromObjectIDs(&objectIDs))
        if (ColumnOf(id))
            columns.push_back(id);
    if (columns.empty())
        return false;
    // With a given target, each column goes in directly before it, so they keep their order: 5 and
    // 6 before 3 give 5, 6, 3. With 0, each column finds its own place, and one inserted earlier
    // in the loop counts as shown for the next of the same data set.
    for (int id : columns)
    {
        int before = beforeColumnID;
        if (before == 0)
        {
            // After the last column of its data set already shown.
            const GStdObject* set = ColumnOf(id)->GetParent();
            for (auto at = mColumnIDs.rbegin(); at != mColumnIDs.rend(); ++at)
                if (const GColumn* shown = ColumnOf(*at); shown && set && shown->GetParent() == set)
                {
                    // In a reverse walk the previous iterator is the entry to the right, which is
                    // the column to insert before. If the list is 1, 2, 3 and only 1 and 2 share
                    // the new column's set, it goes before 3. The last entry has nothing to its
                    // right, so 0 puts the column at the end.
                    before = at == mColumnIDs.rbegin() ? 0 : *std::prev(at);
                    break;
                }
        }
        InsertColumn(id, before, true);
    }
    ScrollToColumn(columns.front());
    return true;
}

// Takes data sets that are shown in the data browser, and columns that belong to a data set and
// are marked for tables to take up. Ids that are zero or find no object are passed over, and if
// none remain the table is not redrawn.
void GUITable::AddNewDataObjects(const std::vector<int>& objectIDs)
{
    std::vector<int> kept;
    for (int id : objectIDs)
    {
        GStdObject* object = id != 0 ? GetObjectPtrFromID(id) : nullptr;
        if (auto* set = dynamic_cast<GDataSet*>(object); set && set->GetShowInDataBrowser())
            kept.push_back(id);
        else if (auto* column = dynamic_cast<GColumn*>(object);
                 column && dynamic_cast<GDataSet*>(column->GetParent()) && column->GetTakenUpByTables())
            kept.push_back(id);
    }
    if (kept.empty())
        return;
    InsertColumns(kept, 0);
    InvalidateAndRedraw();
}
