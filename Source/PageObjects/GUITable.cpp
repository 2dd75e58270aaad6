#include "GUITable.h"

#include "GColumn.h"
#include "GFileIO.h"
#include "GTextUtils.h"
#include "GUtils.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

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
}

void GUITable::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagPageTable, true);
    GUIObject::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagPageTable, true);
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
