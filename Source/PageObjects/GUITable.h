// The data table: columns shown side by side as rows of cells.
#pragma once

#include "GUIObject.h"
#include "SColumnSelection.h"

#include <vector>

class GUITable : public GUIObject
{
public:
    explicit GUITable(GStdObject* parent);
    ~GUITable() override;

    const char* GetClassName() const override { return "GUITable"; }

    // Its PageTable element around the common elements; nothing while
    // writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;

    // The first selected range: its first row and its number of rows; false,
    // -1 and 0 without a selection.
    bool GetSelectedRows(int& firstRow, int& rowCount) const;

    // --- Columns shown ---
    // The IDs of the columns the table shows, in order.
    std::vector<int> GetColumnIDs() const { return mColumnIDs; }
    // A table without columns shows nothing yet.
    bool IsEmpty() const override { return mColumnIDs.empty(); }
    // Shows the columns not shown yet, before the column given (at the end
    // for null); true when any was added.
    bool AddColumns(const std::vector<int>& columnIDs, const int* beforeColumnID);
    // The width of the column's cells, inches.
    virtual double GetColumnWidth(int columnID) const;

    // --- The selected cell ---
    // Selects the cell of the column at the row (0-based).
    void SetSelectedCell(int columnID, int row);
    int GetSelectedCellColumnID() const { return mSelectedCellColumnID; }
    int GetSelectedCellRow() const { return mSelectedCellRow; }

protected:
    std::vector<int> mColumnIDs;
    int mSelectedCellColumnID = 0;
    int mSelectedCellRow = -1;
    bool mHasSelection = false;
    // One record per selected column, in selection order.
    std::vector<SColumnSelection> mSelection;
};
