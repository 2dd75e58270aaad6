// The data table: columns shown side by side as rows of cells, with the
// data-set names and the column names and units as header rows, row numbers
// down the left and two scroll bars. It scrolls by the first row shown and
// the first of its visible columns shown.
#pragma once

#include "GRealRect.h"
#include "GQZTTimer.h"
#include "GUIObject.h"
#include "GXEdit.h"
#include "GXPrintClient.h"
#include "GXScrollBar.h"
#include "SColumnSelection.h"
#include "SDataSelection.h"
#include "SGUITableDlgOptions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class GColumn;
class GXDataTablePrinter;
class GXStTextPen;

// The names of the table's hit areas.
extern const std::wstring kTableUpperLeftDeselectArea;
extern const std::wstring kTableDataSetNamesArea;
extern const std::wstring kTableColumnNamesArea;
extern const std::wstring kTableRowNumbersArea;
extern const std::wstring kTableCellsArea;
extern const std::wstring kTableVerticalScrollbarArea;
extern const std::wstring kTableHorizontalScrollbarArea;

class GUITable : public GUIObject, public GXPrintClient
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

    // --- Clipboard: the selected cells (every cell without a selection)
    // from the first to the last column holding a selected cell, tab-separated,
    // one line a row; never a picture ---
    bool CopiesAsText(int) const override { return true; }
    bool CopiesAsPicture(int) const override { return false; }
    std::wstring GetSelectedTabText() const override;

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

    // --- Selection: row ranges per column ---
    // Takes the records and the flag; a flagged selection focuses the table
    // and is announced to the graphs with its origin.
    void SetSelection(const SDataSelection& selection);
    void ClearSelection();
    // The one cell, when the column is in the list.
    void SelectCell(int columnID, int row);
    // The rows A to B (stored as given) of every visible column from column A
    // to column B in either order; nothing for a row of -1 or a column of 0.
    void SelectCellRange(int rowA, int rowB, int columnA, int columnB, int originID);
    void SelectRows(int firstRow, int lastRow);
    void SelectRow(int row) { SelectRows(row, row); }
    // Appends every cell of the data column to the selection and flags it.
    bool AddWholeColumnToSelection(int columnID, SDataSelection& selection) const;
    void SelectWholeColumns(const std::vector<int>& columnIDs);
    // Every cell of every visible column, or none.
    virtual void SelectAllCells(bool select);
    // -1 without a selection.
    std::int32_t GetFirstSelectedRow() const;
    std::int32_t GetLastSelectedRow() const;
    // 0 without a selection.
    std::int32_t GetFirstSelectedColumnID() const;
    std::int32_t GetLastSelectedColumnID() const;
    // The end of range i; unless raw, clamped to the column's cell count
    // (compared unsigned, so -1 gives the cell count).
    std::int32_t GetTrueEndSelection(const SColumnSelection& record, std::size_t index, bool raw) const;
    // The entry after the column in the list (hidden ones count): 0 after the
    // last, the column itself when it is not listed.
    int GetNextColumnID(int columnID) const;
    // The entry before it: the column itself for the first or an unlisted one.
    int GetPreviousColumnID(int columnID) const;
    // As those, skipping hidden columns: what the keys and a drag move to.
    int GetNextVisibleColumnID(int columnID) const;
    int GetPreviousVisibleColumnID(int columnID) const;
    // Message 123: a graph's selection (an SDataSelection).
    virtual void UpdateSelectionFromGraph(void* selection);
    // Message 248: marks the cells of the graph's examine points.
    virtual void HighlightCellsFromGraph(int graphID);
    void ClearHighlightedCells();
    // Message 584, every 10 ms while a cell drag runs outside the cells:
    // scrolls towards the point (element units) and extends the selection.
    virtual void AutoScrollDuringDrag(const GRealPoint& point);
    // A selection exists.
    bool HasSelection() const { return mHasSelection && !mSelection.empty(); }
    // The first selected range: its first row and its number of rows; false,
    // -1 and 0 without a selection.
    bool GetSelectedRows(int& firstRow, int& rowCount) const;

    // --- Questions asked of the selection ---
    SDataSelection GetSelection() const;
    void GetNormalizedStartAndEnd(const SColumnSelection& record, std::size_t index, std::int32_t* lower,
                                  std::int32_t* upper) const;
    virtual bool IsCellSelected(int row, int columnID) const;
    bool HasSelectionInColumn(int columnID) const;
    virtual bool IsHighlightedCell(int columnID, int row) const;
    // Where a paste goes: the first record's column and its first range's
    // upper row (with the raw end when raw); row 0 of the first visible
    // column and false without a selection.
    bool GetPasteStartCell(std::int32_t* row, std::int32_t* columnID, bool raw) const;
    bool GetFirstSelectedCell(std::int32_t* row, std::int32_t* columnID) const;
    virtual bool IsAnyCellUnselected() const;
    bool IsWholeColumnSelected(int columnID) const;
    // Any selected cell that is struck out (struck) or that is not (!struck).
    virtual bool IsAnySelectedCellStruckOutOrNot(bool struck) const;
    virtual bool IsSelectionClearableOrDeletable(bool deleting) const;
    virtual bool IsSelectionADeletableColumn() const;
    // Tells the graphs the first and last valid value of each record's first
    // range (message 122).
    void BroadcastNewSelection(int originID);

    // --- Cell commands; each answers what it did ---
    virtual int DoEditCut();
    virtual int DoEditCopy();
    virtual int DoEditPaste(bool requireEditable);
    virtual int DoEditClearOrDelete(bool clear);
    virtual int DoEditStrikeThroughOrRestore(bool strike);
    void ClearOrDeleteSelectedCells(bool clear);
    // Tab-separated text into the cells from the paste start, creating
    // columns (and a data set) for fields past the list. The text is outside
    // input: it is read as it comes, and nothing in it is trusted.
    bool PasteClipData(const std::wstring& text, bool requireEditable);
    // Text of several cells (fields split by tabs, or several lines; a
    // line break at its end does not count): pasted while a cell is edited
    // it fills the cells from that one, as a spreadsheet does, where a
    // single value goes into the cell's editor.
    static bool IsBlockOfCells(const std::wstring& text);
    // A drop of objects (kind 2, a vector of object IDs) at a point.
    bool ValidateDragData(int kind, const std::vector<int>* objectIDs, const GRealPoint& point);
    bool AcceptDragData(int kind, void* data, const GRealPoint& position) override;
    // The columns of the objects, before the column (0: after the last of
    // each one's data set); false when none is a column.
    bool InsertColumns(const std::vector<int>& objectIDs, int beforeColumnID);
    // Message 85: new data sets and columns the table may show.
    virtual void AddNewDataObjects(const std::vector<int>& objectIDs);
    virtual void AddBrowserDataSets();
    virtual void MoveColumnsToFront(const std::vector<int>& columnIDs);
    // Message 471: the columns shown, with what they depend on.
    void CollectDataObjectIDs(void* request);
    // The columns read from a document alone make up the table.
    void PrepareForRead() { mColumnIDs.clear(); }

    // --- Keys and the in-place cell editor ---
    void XHandleKeyCommand(std::int32_t command) override;
    bool XNudge(std::int32_t command) override;
    // Opens the editor over the current cell with the text (the cell's own
    // when empty); false for a protected or missing column or a cell not
    // wholly in view.
    bool ActivateLocalEdit(const std::wstring& initialText) override;
    bool DeactivateLocalEdit(bool commit) override;
    // The first selected object of the current page is a table editing a cell.
    static bool IsSelectedTableEditing();
    int GetEditColumnID() const { return mEditColumnID; }
    int GetEditRow() const { return mEditRow; }
    GXEdit& GetCellEdit() { return mCellEdit; }

    // --- Options ---
    // Every flag set, no columns, the default table font, colours, new data added.
    static SGUITableDlgOptions GetDefaultSGUITableDlgOptions();
    // Every flag set and the table's present values.
    SGUITableDlgOptions GetSGUITableDlgOptions() const;
    // Applies the flagged values with broadcasts held, then broadcasts 560.
    // A larger font grows a table too small for it; a size of 0 or less
    // (from a damaged record) keeps the present size.
    void SetSGUITableDlgOptions(const SGUITableDlgOptions& options);
    // 0 accepts the record, 1 keeps the dialog open: an empty column list the
    // user does not confirm, or a font size of 0 or less.
    static int ValidateSGUITableDlgOptions(const SGUITableDlgOptions& options);

    // --- Maximising: the table grows to show all its columns and rows on
    // the page, and goes back to its former bounds ---
    // Messages 87, 89 and 90.
    virtual void DoMaximizeTable();
    // Messages 88 and 89; keepRemaximize remembers the maximised bounds for 90.
    virtual void RestoreFromMaximize(bool keepRemaximize);
    bool IsMaximized() const { return mIsMaximized; }
    bool IsRemaximizePending() const { return mRemaximizePending; }
    GRealRect GetRestoreBounds() const { return mRestoreBounds; }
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

    // --- Printing every row and column on as many sheets as they need ---
    // The print-table command for this table, or the message that it has
    // nothing to print. The page's drawing context is back on the screen
    // afterwards in every case.
    virtual void PrintTableData();
    std::uint32_t XPrGetNumberOfPages(GXDrawingContext* context, const GRealRect& page) override;
    void XPrDrawPage(std::uint32_t pageNumber, GXDrawingContext* context, const GRealRect& page) override;
    // The document footer numbered for the sheet.
    std::wstring XPrGetFooterText(std::uint32_t pageNumber) override;
    // The sheets the table needs on the default printer (measured without a
    // dialog; counted on the context as it stands when there is none).
    virtual std::uint32_t OSCountPrintPages(GXDataTablePrinter* printer, GXDrawingContext* context,
                                            const GRealRect& page);
    // True without asking for one or two sheets; otherwise the user's answer.
    virtual bool OSConfirmPrintPageCount(std::uint32_t pageCount);
    // The print dialog, then the chosen sheets with their footers.
    virtual void OSPrintTableData(std::uint32_t pageCount);
    GXDataTablePrinter* GetTablePrinter() const { return mTablePrinter.get(); }

    // --- Mouse (element-local events; the points of a drag are page points) ---
    void XMouseDown(const GXMouseEvent& event) override;
    // Always 9: the table handles its own drags.
    int XMouseMoveWhileDown(const GXMouseEvent& event, const GRealPoint& point, const GRealPoint& last,
                            bool firstMove) override;
    void XMouseUp(const GXMouseEvent& event, const GRealPoint& point, const GRealPoint& last) override;
    // 7 over a column border in the names; 0 elsewhere.
    int XGetCursorForEvent(const GXMouseEvent& event) override;
    // The column options, the data-set options or the table options.
    void HandleDoubleClick(const GXMouseEvent& event) override;
    std::wstring GetContextualMenuKey() const override;
    // The table's menu with its column, data-set and sort lists filled.
    QMenu* OS_XGetContextualMenuPtr() override;
    // A column drag this table started is over (or a press abandoned).
    void XDragEnded(std::int32_t acceptedKind) override;
    // --- Columns dragged onto the table ---
    // Gives the column names (columns) a drop code: 5 from this table, 1
    // from another; nothing else takes a drop.
    void XDragEnter(GDragInfo* info) override;
    bool XDragOperationAllowedInArea(GDragInfo* info, const std::wstring& areaName,
                                     const GXMouseEvent& event) override;
    bool XDragPerformDropInArea(GDragInfo* info, const std::wstring& areaName) override;
    void XDragLeave(const GXMouseEvent& event, GDragInfo* info) override;
    // The bar where dropped columns would go.
    void XDrawDropHighlight(GXDrawingContext* context) override;
    int GetMouseMode() const { return mMouseMode; }
    std::pair<int, int> GetAnchorCell() const { return mAnchorCell; }
    int GetPressedColumnID() const { return mPressedColumnID; }
    const std::vector<int>& GetHeaderSelection() const { return mHeaderSelection; }
    int GetDropAfterColumnID() const { return mDropAfterColumnID; }
    int GetDropBeforeColumnID() const { return mDropBeforeColumnID; }
    bool GetClickStartsEdit() const { return mClickStartsEdit; }
    GQZTTimer& GetAutoScrollTimer() { return mAutoScrollTimer; }

    // --- Layout and drawing ---
    void CreateElementAreas();
    void ResizeElementAreas(GXDrawingContext* context) override;
    void XDrawSelf(GXDrawingContext* context) override;
    // Rows appended below the last row shown change nothing drawn while the
    // layout and the scroll bars look as they did.
    bool XDrawAppended(GXDrawingContext* context) override;
    void XDrawDataSetNames(GXDrawingContext* context);
    void XDrawColumnNamesAndUnits(GXDrawingContext* context);
    void XDrawRowNumbers(GXDrawingContext* context);
    void XDrawCellValues(GXDrawingContext* context);
    // The row's text as a cell of that width shows it: whole when it fits,
    // a number rounded to fewer figures, else the text's beginning with an
    // ellipsis (cut set).
    static std::wstring FitCellText(GXStTextPen& pen, GColumn* column, std::uint32_t row, double width, bool* cut);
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
    void XScrollBarChanged(int scrollBarID) override;
    // Ignored unless the table is selected; scrolls the rows (columns when
    // horizontal) by the lines.
    void XMouseWheel(int lines, bool horizontal) override;
    GXScrollBar& GetVerticalScrollBar() { return mVerticalScrollBar; }
    GXScrollBar& GetHorizontalScrollBar() { return mHorizontalScrollBar; }

    bool GetDisplayBlackAndWhite() const { return mDisplayBlackAndWhite; }
    void SetDisplayBlackAndWhite(bool on) { mDisplayBlackAndWhite = on; }
    void SetPressedColumnID(int id) { mPressedColumnID = id; }
    void SetHeaderSelection(const std::vector<int>& ids) { mHeaderSelection = ids; }
    void SetHighlightedCells(const std::vector<std::pair<int, int>>& cells) { mHighlightedCells = cells; }
    const std::vector<std::pair<int, int>>& GetHighlightedCells() const { return mHighlightedCells; }
    // The press a cell drag holds ({column ID, row}: anchor, current) and the
    // row pressed in the row numbers.
    void SetDragCells(const std::vector<std::pair<int, int>>& cells) { mDragCells = cells; }
    const std::vector<std::pair<int, int>>& GetDragCells() const { return mDragCells; }
    void SetAnchorRow(int row) { mAnchorRow = row; }

protected:
    void RemapReferencedID(int oldID, int newID) override;

    // One examine point of a graph: its base (X) column, its Y column and
    // its row (-1 for none).
    struct ExaminePoint
    {
        int baseColumnID = 0;
        int yColumnID = 0;
        int row = -1;
    };
    // The examine points a two-dimensional graph shows; none until the
    // graphs keep them.
    virtual std::vector<ExaminePoint> GetExaminePoints(GStdObject& graph) const;
    // The ranges of the column over every record, in row order, clamped to
    // its cells and merged where they touch: what a clear or delete removes.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> MergedRowRanges(const std::vector<SColumnSelection>& records,
                                                                          int columnID) const;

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

    // What a drawing of the table shows besides the values of its rows.
    struct SDrawnLook
    {
        bool valid = false;
        GRealRect logical;
        GRealRect device;
        std::vector<std::pair<std::wstring, GRealRect>> areas;
        int startIndex = 0;
        int firstColumn = 0;
        int rowsInView = 0;
        double rowHeight = 0.0;
        std::vector<int> columns;
        std::vector<std::pair<int, double>> widths;
        std::pair<GRealRect, GRealRect> verticalBar;
        std::pair<GRealRect, GRealRect> horizontalBar;
        bool operator==(const SDrawnLook&) const = default;
    };
    SDrawnLook LookFor(const GXDrawingContext* context) const;

    std::vector<int> mColumnIDs;
    // The look of the last whole drawing on the screen, and the first row a
    // collection appended since.
    SDrawnLook mDrawnLook;
    std::int64_t mAppendedFrom = INT64_MAX;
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
    // The cell the editor is open on.
    int mEditColumnID = 0;
    int mEditRow = -1;
    // The cells of the present press, [anchor, current] during a cell drag,
    // and the row pressed in the row numbers (-1 for none).
    std::vector<std::pair<int, int>> mDragCells;
    int mAnchorRow = -1;
    // What the present press does: 0 none, 1 a data-set name, 2 a column
    // header, 3 a column border, 4 the row numbers, 5 the cells, 7 and 8
    // the horizontal and vertical scroll bars.
    int mMouseMode = 0;
    // The cell of the last plain press in the cells: the anchor of shift-presses.
    std::pair<int, int> mAnchorCell{0, -1};
    // Where dragged columns would go: between these two (0: none that side).
    int mDropAfterColumnID = 0;
    int mDropBeforeColumnID = 0;
    // A press in the cells that has not moved yet opens the editor on release.
    bool mClickStartsEdit = false;
    // Message 584 every 10 ms while a selection is dragged outside the rows,
    // with the point (element-local) it scrolls towards.
    GQZTTimer mAutoScrollTimer;
    GRealPoint mAutoScrollPoint;
    // Lives only while the print-table command runs.
    std::unique_ptr<GXDataTablePrinter> mTablePrinter;

private:
    // Starts the auto-scroll timer towards the element-local point.
    void AutoScrollTowards(const GRealPoint& point);
};
