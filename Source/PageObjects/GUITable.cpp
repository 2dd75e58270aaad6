#include "GUITable.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SDependencyIDList.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>

// Cells, layout, selecting, editing and printing come with the data table.
GUITable::GUITable(GStdObject* parent) : GUIObject(73, parent) {}

GUITable::~GUITable() = default;

// Column widths come with the table's layout: no column has a width yet.
double GUITable::GetColumnWidth(int) const
{
    return 0.0;
}

bool GUITable::GetSelectedRows(int& firstRow, int& rowCount) const
{
    firstRow = -1;
    rowCount = 0;
    if (!mHasSelection || mSelection.empty() || mSelection.front().starts.empty() ||
        mSelection.front().ends.empty())
        return false;
    const SColumnSelection& record = mSelection.front();
    const std::int64_t start = record.starts.front();
    std::int64_t end = record.ends.front();
    if (end == -1)
    {
        // Through the last row of the column.
        const auto* column = dynamic_cast<const GColumn*>(GetObjectPtrFromID(record.columnID));
        end = column ? std::max<std::int64_t>(start, std::int64_t(column->GetNumCells()) - 1) : start;
    }
    firstRow = static_cast<int>(std::min(start, end));
    rowCount = static_cast<int>(std::min<std::int64_t>(std::llabs(end - start) + 1, INT32_MAX));
    return true;
}

bool GUITable::AddColumns(const std::vector<int>& columnIDs, const int* beforeColumnID)
{
    auto at =
        beforeColumnID ? std::find(mColumnIDs.begin(), mColumnIDs.end(), *beforeColumnID) : mColumnIDs.end();
    bool added = false;
    for (int id : columnIDs)
    {
        if (id == 0 || std::find(mColumnIDs.begin(), mColumnIDs.end(), id) != mColumnIDs.end())
            continue;
        at = std::next(mColumnIDs.insert(at, id));
        added = true;
    }
    return added;
}

// Scrolling the cell into view comes with the data table.
void GUITable::SetSelectedCell(int columnID, int row)
{
    mSelectedCellColumnID = columnID;
    mSelectedCellRow = row;
    mSelection.assign(1, SColumnSelection{columnID, {row}, {row}});
    mHasSelection = true;
}

void GUITable::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagPageTable, true);
    GUIObject::WriteToXDUDStream(stream);
    for (int id : mColumnIDs)
    {
        GFileIO::WriteStartTag(stream, GFileIO::kTagTableColumn, false);
        stream << L' ' << id << L' ' << GetColumnWidth(id) << L' ';
        GFileIO::WriteEndTag(stream, GFileIO::kTagTableColumn, false);
    }
    if (IsLocalEditActive() && !mSelection.empty() && !mSelection.front().starts.empty())
    {
        GFileIO::WriteStartTag(stream, GFileIO::kTagTableEditActive, false);
        stream << L' ' << mSelection.front().starts.front() << L' ' << mSelection.front().columnID << L' ';
        GFileIO::WriteEndTag(stream, GFileIO::kTagTableEditActive, false);
    }
    GFileIO::WriteEndTag(stream, GFileIO::kTagPageTable, true);
}

bool GUITable::ProcessTag(GFileIO& reader, int tag)
{
    if (tag == GFileIO::kTagTableEditActive)
    {
        std::wistringstream content(reader.GetTagContent(tag));
        std::wstring row;
        std::wstring columnID;
        content >> row >> columnID;
        if (GApplicationBrain* brain = GetAppBrain())
            if (GDocument* document = brain->GetDocument())
                document->SetTableSelectionToRestore(GetID(), GTextUtils::ConvertStringToInteger(columnID),
                                                     GTextUtils::ConvertStringToInteger(row));
        return true;
    }
    if (tag != GFileIO::kTagTableColumn)
        return GUIObject::ProcessTag(reader, tag);
    // The width comes with the table's layout; the ID is what is shown.
    std::wistringstream content(reader.GetTagContent(tag));
    long long id = 0;
    if (content >> id && id > 0 && id <= INT32_MAX)
        mColumnIDs.push_back(static_cast<int>(id));
    return true;
}

int GUITable::Message(int message, void* data)
{
    if (message == 471)
    {
        if (auto* request = static_cast<SDependencyIDList*>(data); request && !request->flag)
            request->ids.insert(request->ids.end(), mColumnIDs.begin(), mColumnIDs.end());
        return 0;
    }
    return GUIObject::Message(message, data);
}

void GUITable::RemapReferencedID(int oldID, int newID)
{
    GUIObject::RemapReferencedID(oldID, newID);
    std::replace(mColumnIDs.begin(), mColumnIDs.end(), oldID, newID);
    if (mSelectedCellColumnID == oldID)
        mSelectedCellColumnID = newID;
}

std::wstring GUITable::GetSelectedTabText() const
{
    std::vector<GColumn*> columns;
    std::uint32_t rows = 0;
    for (int id : mColumnIDs)
        if (auto* column = dynamic_cast<GColumn*>(GetObjectPtrFromID(id)))
        {
            columns.push_back(column);
            rows = std::max(rows, column->GetNumCells());
        }
    std::uint32_t first = 0;
    int selectedFirst = 0;
    int selectedCount = 0;
    if (GetSelectedRows(selectedFirst, selectedCount) && selectedFirst >= 0)
    {
        first = static_cast<std::uint32_t>(selectedFirst);
        rows = std::min<std::uint32_t>(rows, first + static_cast<std::uint32_t>(selectedCount));
    }
    std::wstring text;
    for (std::uint32_t row = first; row < rows; ++row)
    {
        if (row != first)
            text += L'\n';
        for (std::size_t i = 0; i < columns.size(); ++i)
        {
            if (i != 0)
                text += L'\t';
            if (row < columns[i]->GetNumCells())
                text += columns[i]->GetCellString(row, false);
        }
    }
    return text;
}

bool GUITable::IsSelectionClearableOrDeletable(bool) const
{
    return false;
}

bool GUITable::IsSelectionADeletableColumn() const
{
    return false;
}

void GUITable::PrintTableData()
{
    if (mColumnIDs.empty())
        GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_NO_DATA_FOR_TABLE"));
}
