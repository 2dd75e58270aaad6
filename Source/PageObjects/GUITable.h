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

    // Its PageTable element around the common elements, and the cell being
    // edited (TableEditActive) while an in-place edit runs; nothing while
    // writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;
    // TableColumn elements, and TableEditActive (row and column ID), which
    // tells the document that this table was editing that cell; the rest as
    // every page object.
    bool ProcessTag(GFileIO& reader, int tag) override;
    // 471 (an SDependencyIDList asking for shown data, flag clear): the
    // table adds the columns it shows. Others go to the page object.
    int Message(int message, void* data) override;

    // --- Clipboard: the selected rows (all rows without a selection) of
    // every column, tab-separated, one line a row; never a picture ---
    bool CopiesAsText(int) const override { return true; }
    bool CopiesAsPicture(int) const override { return false; }
    std::wstring GetSelectedTabText() const override;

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
    // The table shows no column.
    void RemoveAllColumns() { mColumnIDs.clear(); }
    // The width of the column's cells, inches.
    virtual double GetColumnWidth(int columnID) const;

    // --- The selected cell ---
    // Selects the cell of the column at the row (0-based): the selection is
    // that one cell.
    void SetSelectedCell(int columnID, int row);
    int GetSelectedCellColumnID() const { return mSelectedCellColumnID; }
    int GetSelectedCellRow() const { return mSelectedCellRow; }

    // --- What the edit commands would do with the cell selection ---
    // The selected cells may be cleared, or with deleting removed. Cell
    // selections come with the table's editing: nothing so far.
    virtual bool IsSelectionClearableOrDeletable(bool deleting) const;
    // The selection is a whole column that may be deleted.
    virtual bool IsSelectionADeletableColumn() const;

    // --- Printing ---
    // Prints the table's data, or says that it has none. Printing the cells
    // comes with the table's drawing: so far it only says so when it has no
    // column.
    virtual void PrintTableData();

protected:
    void RemapReferencedID(int oldID, int newID) override;

    std::vector<int> mColumnIDs;
    int mSelectedCellColumnID = 0;
    int mSelectedCellRow = -1;
    bool mHasSelection = false;
    // One record per selected column, in selection order.
    std::vector<SColumnSelection> mSelection;
};
