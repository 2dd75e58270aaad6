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
    // The one cell of the column and row becomes the selection.
    void SetSelectedCell(int columnID, int row);

protected:
    bool mHasSelection = false;
    // One record per selected column, in selection order.
    std::vector<SColumnSelection> mSelection;
};
