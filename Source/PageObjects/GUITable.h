// The data table: columns shown side by side as rows of cells, with the
// data-set names and the column names and units as header rows, row numbers
// down the left and two scroll bars. It scrolls by the first row shown and
// the first of its visible columns shown.
#pragma once

#include "GRealRect.h"
#include "GUIObject.h"
#include "GXEdit.h"
#include "GXScrollBar.h"
#include "SColumnSelection.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class GColumn;

// The names of the table's hit areas.
extern const std::wstring kTableUpperLeftDeselectArea;
extern const std::wstring kTableDataSetNamesArea;
extern const std::wstring kTableColumnNamesArea;
extern const std::wstring kTableRowNumbersArea;
extern const std::wstring kTableCellsArea;
extern const std::wstring kTableVerticalScrollbarArea;
extern const std::wstring kTableHorizontalScrollbarArea;

class GUITable : public GUIObject
{
public:
    // Right-justified default font, placed at the page's next position,
    // light gray, with its areas; broadcasts on.
    explicit GUITable(GStdObject* parent);
    ~GUITable() override;

    const char* GetClassName() const override { return "GUITable"; }

    // --- Document object ---
    // Its PageTable element around the common elements: every column of the
    // list with its width (hidden ones too), the cell being edited while an
    // in-place edit runs, the first row shown and the black-and-white flag;
    // nothing while writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;
    bool ProcessTag(GFileIO& reader, int tag) override;
    // The element read rebuilds the column list.
    void PrepareToReadFromFile() override;
    int Message(int message, void* data) override;
    bool IsEnabledForMessage(int message) override;
    void DebugTrace() override;
    // Takes the newest other table's options and, when it is wider, its width.
    void CopyFromMostRecentlyCreated(GUIObject* newest) override;
    // Column widths scale with the table's width.
    void ResizeInternalObjects(const GRealRect& oldBounds, const GRealRect& newBounds) override;
    // 3.0 by 7.0 inches.
    void GetDefaultSize(double& width, double& height) const override;
    // The columns' widths and the rows at the present row height, with the
    // row numbers, headers and scroll bar.
    void GetNaturalSize(double& width, double& height) const override;
    void GetMinimumSize(double& width, double& height) const override;
    // Keeps only the columns the data world knows and listens to them and
    // their data sets.
    void ValidateLinks() override;
    // The base text, then "|"-ended: rows, visible columns, each column's
    // qualified name with units, the first selected row and column (1-based,
    // 0 for none) and that cell's value.
    std::wstring GetJAWSText() const override;

    // --- Clipboard: the selected rows (all rows without a selection) of
    // every column, tab-separated, one line a row; never a picture ---
    bool CopiesAsText(int) const override { return true; }
    bool CopiesAsPicture(int) const override { return false; }
    std::wstring GetSelectedTabText() const override;

    // The first selected range: its first row and its number of rows; false,
    // -1 and 0 without a selection.
    bool GetSelectedRows(int& firstRow, int& rowCount) const;

    // --- Column list ---
    // The columns of the list that exist, are data columns and are shown, in
    // order: drawing, hit tests, scrolling and the row count work on them.
    std::vector<int> GetVisibleColumnIDs() const;
    std::vector<int> GetVisibleColumnIDVector() const { return GetVisibleColumnIDs(); }
    // The whole list, hidden columns included.
    std::vector<int> GetColumnIDs() const { return mColumnIDs; }
    bool IsColumnInList(int columnID) const;
    // 0 when no column is visible.
    int GetFirstVisibleColumnID() const;
    int GetLastVisibleColumnID() const;
    // 0 past the end.
    int GetVisibleColumnIDAt(int index) const;
    // -1 when the column is not visible.
    int GetVisibleColumnIndex(int columnID) const;
    // Visible columns standing in the list before the column (all of them
    // when it is not in the list).
    int CountVisibleColumnsBefore(int columnID) const;
    // The distinct data sets of the listed columns, in order of appearance.
    std::vector<int> GetShownDataSetIDs() const;
    bool ShowsDataSet(int dataSetID) const;
    // Moves or adds the data column before another (at the end for 0 or an
    // unlisted one), listening to it and its data set when listen is set;
    // false when nothing would move.
    bool InsertColumn(int columnID, int beforeColumnID, bool listen);
    // Stops showing the column (its width entry stays); a selection in it
    // goes. True when it was listed.
    bool RemoveColumn(int columnID);
    // Replaces the list, moving the table's listening from the old columns
    // to the new when listen is set.
    void SetColumnIDs(const std::vector<int>& columnIDs, bool listen);
    // Each column of the data set in its order, before the column given.
    bool AddColumnsOfDataSet(int dataSetID, int beforeColumnID);
    // A column was deleted: scrolls back over it and drops it.
    void OnColumnDeleted(int columnID);
    // Shows the columns not shown yet, before the column given (at the end
    // for null); true when any was added.
    bool AddColumns(const std::vector<int>& columnIDs, const int* beforeColumnID);
    // The table shows no column.
    void RemoveAllColumns() { mColumnIDs.clear(); }
    // No column is visible.
    bool IsEmpty() const override;

    // --- Rows and widths ---
    // The most cells among the visible columns, at least 1.
    int GetRowCount() const;
    // The width set for the column, else 0.8 in (1.4 in for a time of day).
    virtual double GetColumnWidth(int columnID) const;
    void SetColumnWidth(int columnID, double width);
    double SumColumnWidths(const std::vector<int>& columnIDs) const;
    // Whether a width was set for the column.
    bool HasColumnWidthEntry(int columnID) const;

    // --- The selected cell ---
    // Selects the cell of the column at the row (0-based): the selection is
    // that one cell.
    void SetSelectedCell(int columnID, int row);
    int GetSelectedCellColumnID() const { return mSelectedCellColumnID; }
    int GetSelectedCellRow() const { return mSelectedCellRow; }
    // A selection exists.
    bool HasSelection() const { return mHasSelection && !mSelection.empty(); }

    // --- Selecting (completed by the selecting operations) ---
    // Every cell of every visible column, or none.
    virtual void SelectAllCells(bool select);
    virtual void SelectCell(int columnID, int row);
    virtual bool IsCellSelected(int row, int columnID) const;
    virtual bool IsHighlightedCell(int columnID, int row) const;
    virtual void UpdateSelectionFromGraph(void* selection);
    virtual void HighlightCellsFromGraph(int graphID);
    virtual void AutoScrollDuringDrag(const GRealPoint& point);
    virtual bool IsAnyCellUnselected() const;
    virtual bool IsAnySelectedCellStruckOutOrNot(bool struckOut) const;

    // --- What the edit commands would do with the cell selection ---
    virtual bool IsSelectionClearableOrDeletable(bool deleting) const;
    virtual bool IsSelectionADeletableColumn() const;
    // The edit commands on the cells (completed with the clipboard and cell
    // commands); each answers what it did.
    virtual int DoEditCut();
    virtual int DoEditCopy();
    virtual int DoEditPaste(bool intoSelection);
    virtual int DoEditClearOrDelete(bool clearing);
    virtual int DoEditStrikeThroughOrRestore(bool strike);
    // New data columns exist; the table may show them.
    virtual void AddNewDataColumns(const std::vector<int>& objectIDs);
    virtual void AddBrowserDataSets();
    virtual void MoveColumnsToFront(const std::vector<int>& columnIDs);

    // --- Maximising (completed by the options) ---
    virtual void DoMaximizeTable();
    virtual void RestoreFromMaximize(bool keepRemaximize);
    bool IsMaximized() const { return mIsMaximized; }
    // Wider than its natural width and about as tall as its content or the page.
    bool IsBiggerThanNaturalSize();

    // --- Keys: message 595's data is a key word. An ordinary character
    // travels as key code 0 in the low byte with the character above it, so
    // that the editor can open with what was typed. ---
    static int MakeCharacterKey(wchar_t character) { return static_cast<int>(character) << 8; }
    // The character a key word of code 0 carries; 0 for none.
    static wchar_t GetKeyCharacter(int key) { return static_cast<wchar_t>((key >> 8) & 0x1FFFFF); }
    // The text an in-place edit started with.
    const std::wstring& GetEditStartText() const { return mEditStartText; }

    // --- Printing ---
    // Prints the table's data, or says that it has none.
    virtual void PrintTableData();

    // --- Layout and drawing ---
    void CreateElementAreas();
    void ResizeElementAreas(GXDrawingContext* context) override;
    void XDrawSelf(GXDrawingContext* context) override;
    void XDrawDataSetNames(GXDrawingContext* context);
    void XDrawColumnNamesAndUnits(GXDrawingContext* context);
    void XDrawRowNumbers(GXDrawingContext* context);
    void XDrawCellValues(GXDrawingContext* context);
    void XDrawGridLines(GXDrawingContext* context);
    std::wstring GetToolTipText(const GXMouseEvent& event) override;
    std::wstring XGetToolTipText(const GXMouseEvent& event);

    // --- Geometry (element-local points) ---
    // Whole rows that fit under the headers, above the scroll bar.
    int GetVisibleRowCount() const;
    // -1 outside the row numbers' height.
    int GetRowAtPoint(const GRealPoint& point) const;
    // The column under the point, 0 for none; onBorder near its right edge
    // (and up to 0.1 in past it over the names), half 1 or 2 for its halves.
    int GetColumnAtPoint(const GRealPoint& point, bool* onBorder = nullptr, int* half = nullptr) const;
    // Empty when the cell is not wholly in view.
    GRealRect GetCellRect(int row, int columnID) const;
    double GetRowNumberColumnWidth() const;
    double GetCellsAreaWidth() const;
    double GetRowHeight() const { return mRowHeight; }

    // --- Scrolling ---
    int GetStartIndex() const { return mStartIndex; }
    void SetStartIndex(int row);
    int GetFirstVisibleColumn() const { return mFirstVisibleColumn; }
    void SetFirstVisibleColumn(int index) { mFirstVisibleColumn = index; }
    // The visible columns wholly in view (the first always counts); both -1
    // without columns.
    void GetVisibleIndexRange(int& first, int& last) const;
    void ScrollToColumn(int columnID);
    // The row (1-based) becomes visible; a row below the view becomes the last.
    void EnsureRowIsVisible(int rowNumber);
    void ScrollToSelection();
    // A scroll bar moved: 100 the vertical, 101 the horizontal.
    virtual void XScrollBarChanged(int scrollBarID);
    virtual void XMouseWheel(int lines, bool horizontal);
    GXScrollBar& GetVerticalScrollBar() { return mVerticalScrollBar; }
    GXScrollBar& GetHorizontalScrollBar() { return mHorizontalScrollBar; }

    bool GetDisplayBlackAndWhite() const { return mDisplayBlackAndWhite; }
    void SetDisplayBlackAndWhite(bool on) { mDisplayBlackAndWhite = on; }
    void SetPressedColumnID(int id) { mPressedColumnID = id; }
    void SetHeaderSelection(const std::vector<int>& ids) { mHeaderSelection = ids; }
    void SetHighlightedCells(const std::vector<std::pair<int, int>>& cells) { mHighlightedCells = cells; }

protected:
    void RemapReferencedID(int oldID, int newID) override;

    // The row height of the table's font: points / 72 x 1.2.
    double ComputeRowHeight() const;
    // The start row within the rows and the first column within the visible
    // columns: a document or vanished data may leave them outside.
    void ClampScrollPositions();
    // Calls visit(columnID, x0, x1) for the visible columns from the first
    // shown, from left until one would start at or past right; stops early
    // when visit answers false.
    template <typename Visit> void WalkColumns(double left, double right, Visit visit) const;
    // A finite width kept between the narrowest a column is dragged to and
    // the page's width, so that a width stored or scaled reads back the same.
    double UsableColumnWidth(double width) const;
    GColumn* ColumnOf(int columnID) const;
    void Listen(int columnID);

    std::vector<int> mColumnIDs;
    bool mHasSelection = false;
    // One record per selected column, in selection order.
    std::vector<SColumnSelection> mSelection;
    int mStartIndex = 0;
    bool mDisplayBlackAndWhite = false;
    int mPressedColumnID = 0;
    std::vector<std::pair<int, int>> mHighlightedCells;
    std::wstring mEditStartText;
    // The in-place cell editor.
    GXEdit mCellEdit;
    GXScrollBar mVerticalScrollBar;
    GXScrollBar mHorizontalScrollBar;
    double mRowHeight = 0.0;
    int mFirstVisibleColumn = 0;
    std::vector<int> mHeaderSelection;
    std::vector<std::pair<int, double>> mColumnWidths;
    bool mIsMaximized = false;
    bool mIsBiggerThanNaturalSize = true;
    GRealRect mRestoreBounds;
    GRealRect mRemaximizeBounds;
    bool mRemaximizePending = false;
    int mSelectedCellColumnID = 0;
    int mSelectedCellRow = -1;
};
