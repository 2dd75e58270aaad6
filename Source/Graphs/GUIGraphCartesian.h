// The cartesian graph (page-object type 70): columns against a base column,
// and the strip chart while its X axis scrolls (scale mode 4). It adds its
// construction defaults, the settings it takes over from the newest graph,
// the first curve of a graph the user inserts, the live point of entry
// collections, range changes from sensors and collections, autoscaling on
// new values, and the options record the graph options dialogs edit.
#pragma once

#include "GUIGraph2D.h"
#include "SCollectionLengthChange.h"
#include "SGUIGraphCartesianMultiDlgOptions.h"
#include "SSensorRangeChange.h"

#include <vector>

struct SColumnRowRange;

class GUIGraphCartesian : public GUIGraph2D
{
public:
    // Starts from the default options record, empty and silent: no traces,
    // no base column, no analysis switches; broadcasts from the end on.
    explicit GUIGraphCartesian(GStdObject* parent);
    // An in-place edit is committed first.
    ~GUIGraphCartesian() override;

    const char* GetClassName() const override { return "GUIGraphCartesian"; }
    bool CountsAsCartesian() const override { return true; }

    // Its PageGraphCartesian element around the common elements; nothing while
    // writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;
    // Reading a graph never broadcasts (its linked graphs stay where they are).
    bool ProcessTag(GFileIO& reader, int tag) override;
    // 57 the dump, 105/106 the live point, 258 the strip chart's first
    // window, 283 a swapped sensor's range, 360 a changed collection length;
    // the rest goes to the two-dimensional graph.
    int Message(int message, void* data) override;
    void DebugTrace() override;
    // The newest cartesian graph's look, ranges and modes, without its
    // curves, title or rainbow; a strip chart's X axis becomes mode 3.
    void CopyFromMostRecentlyCreated(GUIObject* newest) override;
    // A graph the user inserted plots the last column of the first shown
    // data set against its time column and autoscales.
    void UserCreated() override;
    // Cells of a column changed (95): the change is checked against the
    // ranges of the traces that use the column, and the graph redraws; rows
    // a collection appended may only extend the drawing.
    void ColumnChanged(int* columnID) override;
    virtual void ColumnValuesChanged(const SColumnRowRange& change);
    // The changed rows of a base column: the first value outside the X range
    // (or any value while the axis waits for first data) autoscales (5).
    virtual void CheckXRangeForNewValues(const SColumnRowRange& change);
    // The same for a plotted column against its Y axis; unknown rows
    // autoscale at once.
    virtual void CheckYRangeForNewValues(const SColumnRowRange& change);
    // The entry values of an events-with-entry collection (105): shown only
    // when one is for the base column; a value that is not finite sits at the
    // middle of its axis.
    void SetLivePoint(const std::vector<SLiveEWEValue>* entries);
    // A press on an axis title (0 X, 1 left Y, 2 right Y) pops up the
    // axis' column list at the mouse and acts on the entry chosen; nothing
    // on a graph shown in a window of its own (a dialog's).
    void OnAxisTitleClick(const GXMouseEvent& event, int axisIndex) override;
    // The entries of the axis' popup: the plain names of the columns of the
    // data sets the graph shows (else of the latest run), each once; a Y
    // axis leaves out columns labelled like the base column, the right one
    // those plotted on the left axis. A Y axis then offers All (with more
    // than one name) and the base column's name; every axis ends with More.
    std::vector<std::wstring> GetPopupColumnNames(int axisIndex) const;
    // The entry at index of the axis' popup list, as one undo step: More
    // opens the axis' options dialog; on X a name becomes the base column,
    // on Y the axis' columns are replaced by the named column (All: every
    // listed one) of each data set.
    void DoPopupColumnSelection(const std::vector<std::wstring>& names, int index, int axisIndex);
    // The key of the graph's right-button menu.
    std::wstring GetContextualMenuKey() const override;
    // That menu with its lists filled: the graph's columns, the data sets'
    // options (and sorting, when the menu has that list).
    QMenu* OS_XGetContextualMenuPtr() override;
    // Shows the names as a popup at the mouse with the codes 1, 2, 3 ... in
    // order; the code chosen, 0 when none.
    int OS_XTrackColumnPopup(const std::vector<std::wstring>& names, const GXMouseEvent& event);

    // --- The options record ---
    // A new graph's settings.
    static SGUIGraphCartesianMultiDlgOptions GetDefaultSGUIGraphCartesianMultiDlgOptions();
    // What the graph shows, every apply flag on.
    SGUIGraphCartesianMultiDlgOptions GetSGUIGraphCartesianMultiDlgOptions();
    // Applies what the record's flags say, with broadcasts held back; ends
    // with 560 and the axis state (254, 255, 256) for linked graphs.
    void SetSGUIGraphCartesianMultiDlgOptions(const SGUIGraphCartesianMultiDlgOptions& options);
    // The dialogs' accept checks: 0 when valid, else the code of the first
    // failed check after its message (or question) was shown.
    static int ValidateXAxisOptions(const SGraphXAxisOptions& options);
    static int ValidateYAxisOptions(const SGraphYAxisOptions& options);
    static int ValidateRightYAxisOptions(const SGraphYAxisOptions& right, const SGraphYAxisOptions& left);
    static int ValidateSGUIGraphCartesianMultiDlgOptions(const SGUIGraphCartesianMultiDlgOptions& options);

private:
    // The data sets of the shown plotted columns; without any, the latest
    // run when there is one.
    std::vector<int> GetPopupDataSetIDs() const;
    void SelectPopupXColumn(const std::wstring& name);
    void SelectPopupYColumns(const std::vector<std::wstring>& names, bool rightAxis);
    void ApplySensorRangeChange(const SSensorRangeChange* change);
    void ApplyCollectionLengthChange(const SCollectionLengthChange* change);
    // Whether a valid value of the rows lies outside [minimum, maximum], or
    // any valid value when waiting counts.
    static bool RowsCallForAutoscale(int columnID, int firstRow, int lastRow, double minimum, double maximum,
                                     bool anyValue);
};
