// A two-dimensional graph on a page: traces, each a Y column drawn against a
// base (X) column, with an X axis and left and right Y axes.
#pragma once

#include "GAxis.h"
#include "GUIGraph.h"
#include "GXTraceCacheMgr.h"
#include "SAxisTitleRun.h"
#include "SColumnIDChange.h"
#include "SExamineInfo.h"
#include "SExaminePoint.h"
#include "SGraphAutoscaleChange.h"
#include "SGraphLogChange.h"
#include "SGraphRangeChange.h"
#include "SGraphZoomRecord.h"
#include "SGraphMarker.h"
#include "SHelperBracket.h"
#include "SLiveEWEValue.h"
#include "STangentPoint.h"
#include "STracePair.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class GColumn;
class GDataSet;
class GDocument;
class GFontSpec;
class GFunctionModel;
class GStdObject;
class GXDrawingContext;
class GXMouseEvent;
class GXPlatformDlg;
class GXStPen;
class GXStTextPen;

struct SNumberFormat;
struct SSelectionBroadcast;
struct SUnitChange;

class GUIGraph2D : public GUIGraph
{
public:
    GUIGraph2D(int type, GStdObject* parent);
    ~GUIGraph2D() override;

    const char* GetClassName() const override { return "GUIGraph2D"; }
    bool HasValueScale() const override { return true; }
    // Everything the source graph shows, but not its right-axis list, its
    // examine data, its caches, live values or marker.
    void Copy(GStdObject* other) override;

    // The common elements, then the base column and the trace pairs.
    void WriteToXDUDStream(std::wostream& stream) override;
    bool ProcessTag(GFileIO& reader, int tag) override;
    // Commands, broadcasts and notices the graph acts on itself (the
    // analysis switches, zoom, replays, new and stored runs, unit changes,
    // linked graphs); 471 gives the dependencies (CollectDependencies) and
    // 258 a new graph's strip-chart window (ApplyCollectionXRange); the rest
    // goes to the base graph.
    int Message(int message, void* data) override;
    // Examine (212/213), tangent (215/216) and the analysis boxes (218
    // integral, 220 interpolation, 221 statistics, 225 linear fit); each
    // ends with a redraw.
    virtual void HandleAnalysisCommand(int message);
    // The examine/tangent box follows the two switches: let go when both are
    // off, else made (hung on the graph, placed, selected) when there is
    // none; the brain hears of it (186).
    virtual void CreateOrDestroyPointsTangent();
    // New data (85): the new deletable or latest-run data sets and their
    // objects are plotted while the graph adds new data, except a column
    // labelled as the base column.
    virtual void OnNewDataObjectAdded(const std::vector<int>* ids);
    // The peak boxes take the groups a document named, look their objects
    // up again and recalculate, the peak summaries rebuild, and the graph
    // redraws.
    virtual void RefreshGCPeakHelpers();
    // An X-linked graph's new selection becomes this one's x range.
    virtual void FollowLinkedSelection(GUIGraph2D* graph);
    // An X-linked graph's examine position (247) over a base column of the
    // same name becomes this one's.
    virtual void FollowLinkedExamine(const SExamineInfo* info);
    // After creation and after the options dialogs: the examine box, the
    // legend and stale boxes follow the settings, and the page redraws.
    virtual void OptionsChanged();
    void DependentDataChanged() override { OptionsChanged(); }
    // The strip chart's name while X scrolls with the collection.
    std::wstring GetTypeName() const override;
    // The base dump, then the pairs and the examine, tangent and legend flags.
    void DebugTrace() override;
    // The base description, the axis ends and each trace's columns.
    std::wstring GetJAWSText() const override;
    // The base column's name, empty when there is none.
    std::wstring GetBaseColumnName() const;

    // No collection runs and a graph chosen for analysis on the current page
    // (the selected graphs, else all) has a trace that can be played as sound.
    static bool IsEnableAudioGraphsMenu();
    // Plays the traces of those graphs as sound, one after another: the user
    // picks among several. Each is framed by the tones of the bottom and the
    // top of the Y range, then its visible X range is cut into strips whose
    // mean Y values sound as rising pitches. Returns when the sound has ended.
    static void OnAudioGraphs();
    // The tones of one trace of the graph (a column or a plotted model).
    static void PlayAudioGraph(int yID, GUIGraph2D* graph);

    virtual int GetBaseColumnID() const { return mBaseColumnID; }
    // The column becomes the base (X) column of every trace: the traces are
    // re-paired in their order and keep their sides, and the graph leaves an
    // X-link group whose graphs show another base column. With listen the
    // graph also hears the column's broadcasts.
    virtual void SetBaseColumnID(int columnID, bool listen);
    // The X axis puts a major tick at every row of the base column (true), or
    // computes its ticks (false).
    void SetShowAllValuesAsMajorTicks(bool show);
    // The value in the new units: through the change's equation when it
    // converts axes, else mapped from the old display range onto the new.
    double ConvertValueForUnitChange(const SUnitChange& change, double value) const;
    // A Y axis range (the right one when asked) follows a unit change: ends
    // at the old display ends become the new ones, others are converted
    // unless a plotted column of the sensor's keeps its display range. An
    // end that would not be a finite number stays.
    void ConvertAxisRangeForUnitChange(double minimum, double maximum, const SUnitChange& change, bool rightAxis);
    // The graph commands: the selection's, those that need a trace or a
    // plotted model, and zoom.
    bool IsEnabledForMessage(int message) override;
    virtual void GetTracePairs(std::vector<STracePair>& pairs) const { pairs = mTracePairs; }
    // The traces as GetTracePairs gives them: a graph may show traces it
    // does not store (the outputs of a bin graph's source).
    std::vector<STracePair> TracePairs() const
    {
        std::vector<STracePair> pairs;
        GetTracePairs(pairs);
        return pairs;
    }
    // Added to X before a fitted model is evaluated.
    virtual double GetModelXOffset() const { return 0.0; }
    // The trace's valid point and row whose x (aligned by the graph's time
    // origin) lies closest to x, the earlier row on a tie; the point keeps
    // the column's own x. False without a data world or point.
    virtual bool FindClosestTracePoint(const STracePair& pair, double x, GRealPoint* point, std::int32_t* row) const;
    // The examined point of the trace, when the examine list has the pair.
    virtual const SExaminePoint* FindExaminePoint(const STracePair& pair) const;
    // Whether a press in the plot area may draw a prediction while the page
    // asks for one.
    virtual bool CanDrawPrediction() const { return true; }
    // The range brackets of the visible helpers that analyse part of a
    // trace, at the ends that lie inside the plot's ranges.
    virtual void RebuildHelperBrackets();
    // A press on an axis title (0 X, 1 left Y, 2 right Y); nothing here.
    virtual void OnAxisTitleClick(const GXMouseEvent& /*event*/, int /*axisIndex*/) {}
    virtual bool AreNearlyEqual(double a, double b) const;
    // Bar width in data units.
    virtual double GetDefaultBarWidth() const { return 1.0; }
    // Whether each axis maps its values through log10.
    bool GetXLog() const { return mXAxis.logarithmic; }
    bool GetYLog() const { return mYAxis.logarithmic; }
    bool GetRightYLog() const { return mRightYAxis.logarithmic; }
    // The X range. Each setter limits the magnitude and does nothing more
    // for the value it has; a change is broadcast (254, 255) and redrawn.
    // With alsoDefault the default end is set, changed or not.
    double GetXMin() const { return mXAxis.minimum; }
    double GetXMax() const { return mXAxis.maximum; }
    virtual void SetXMin(double value, bool alsoDefault = false);
    virtual void SetXMax(double value, bool alsoDefault = false);
    virtual void SetXLog(bool log);
    void SetYLog(bool log);
    // The left and right Y ranges; each setter redraws the graph.
    double GetYMin() const { return mYAxis.minimum; }
    double GetYMax() const { return mYAxis.maximum; }
    double GetRightYMin() const { return mRightYAxis.minimum; }
    double GetRightYMax() const { return mRightYAxis.maximum; }
    // Compared first; a change is broadcast (254, axes 4 and 5) when asked.
    virtual void SetRightYMin(double value, bool broadcast = true);
    virtual void SetRightYMax(double value, bool broadcast = true);
    virtual void SetRightYLog(bool log);
    // X, left Y and right Y ends (the right ones 0 while that axis is off).
    std::array<double, 6> GetAxisRanges() const;
    // The X ends without their defaults, the Y ends broadcast, the right
    // ends only while the right axis is on.
    void SetAxisRanges(double xMin, double xMax, double yMin, double yMax, double rightYMin, double rightYMax);
    // Tells linked graphs the whole axis state: per axis (X, left Y, right
    // Y) both ends (254), the log flag (255) and the scale mode (256).
    void BroadcastAxisSettings();
    // Another graph's axis change, followed when it is linked along that
    // axis; right-axis changes are not followed.
    virtual void HandleRangeChange(const SGraphRangeChange* change);
    virtual void HandleLogChange(const SGraphLogChange* change);
    virtual void HandleAutoscaleChange(const SGraphAutoscaleChange* change);
    // The value axis is the left Y axis; setting an end sets its default
    // too, without telling linked graphs.
    double GetValueAxisMin() const override { return mYAxis.minimum; }
    double GetValueAxisMax() const override { return mYAxis.maximum; }
    bool IsValueAxisLog() const override { return mYAxis.logarithmic; }
    void SetValueAxisMin(double value) override;
    void SetValueAxisMax(double value) override;
    void SetValueAxisLog(bool log) override;
    bool IsColumnOnValueAxis(int columnID) const override { return IsOnLeftYAxis(columnID); }
    std::pair<double, double> GetXRange() const override { return {mXAxis.minimum, mXAxis.maximum}; }
    // (Xmin, Ymin, Xmax, Ymax) of the left (right) Y axis.
    GRealRect GetDataRange() const override;
    GRealRect GetRightDataRange() const override;
    // Every drawn trace that uses the column is rebuilt (0: every trace).
    void InvalidateColumnCache(int columnID) override;
    // Marks the caches of the changed column, then passes the change on as
    // 95 with the column.
    void ColumnChanged(int* columnID) override;
    // The deleted object leaves the tick column, the base column (another
    // trace's base takes over, or every trace goes), the pairs and the
    // right-axis list; the graph re-checks itself (53) once the queue runs.
    void DependentObjectDeleted(int objectID) override;
    // After the page object's own links: a base column gone from the data
    // world is dropped, and every column trace pairs with the base-named
    // column of its own data set (several runs) or keeps a base of that
    // name; pairs without it go, model traces stay.
    void ValidateLinks() override;
    // Analysis boxes whose trace is no longer plotted against their base
    // column are tagged for deletion.
    void TagOrphanedHelpers() override;
    // A new analysis box covers what the graph's own analysis would: the
    // selection's x range, else the visible range narrowed to the column's
    // data.
    std::pair<double, double> GetHelperRange(int columnID) override { return GetAnalysisXRange(columnID); }
    bool HelperRangeHoldsWholeTrace(int columnID) const override { return AnalysisXRangeHoldsTrace(columnID); }
    // An SDependencyIDList without its flag: the columns the traces use (the
    // base column alone when none), after what each of them depends on.
    void* CollectDependencies(void* record) override;
    // The column's error settings changed: base and trace error bars turn on
    // where the column is a base or a plotted column.
    virtual void ShowErrorBarsForColumn(int columnID);
    // A document read starts from a graph without traces.
    void PrepareToReadFromFile() override;
    // Linked graphs and boxes hear of the new bounds (253).
    void SetXBounds(const GRealRect& bounds) override;
    // A graph without a base column shows nothing yet.
    bool IsEmpty() const override { return mBaseColumnID == 0 && mTracePairs.empty(); }

    // --- The mouse and internal drops ---
    // A press in the plot area grabs a helper bracket, starts a prediction
    // stroke or a selection; elsewhere an axis takes it, or an axis title.
    void XMouseDown(const GXMouseEvent& event) override;
    // Acts by the mode of the press; the graph always keeps the drag (9).
    int XMouseMoveWhileDown(const GXMouseEvent& event, const GRealPoint& point, const GRealPoint& last,
                            bool firstMove) override;
    // Ends axis gestures (an edit when the press and release were on one
    // end label) and prediction strokes; the mouse-up listener hears it.
    void XMouseUp(const GXMouseEvent& event, const GRealPoint& point, const GRealPoint& last) override;
    // Cross-hair (pencil while a prediction can be drawn) in the plot area,
    // brackets over the helper brackets.
    int XGetCursorForEvent(const GXMouseEvent& event) override;
    // The readouts follow the hover point over the plot area.
    void MousePositionChanged() override;
    // The in-place editor of the axis end pressed and released on; ending
    // it applies a typed end.
    bool ActivateLocalEdit(const std::wstring& areaName) override;
    // A typed end that changes the axis is one undo step; the axis then
    // keeps its range (manual scaling, a strip chart excepted) and the zoom
    // history is forgotten.
    bool DeactivateLocalEdit(bool commit) override;
    // The editor's keys: 6 cancels, 7 applies, 8 (Tab) and 14 (back) apply
    // and move on to the next end in the order X min, X max, right Y min,
    // right Y max (while that axis shows), left Y max, left Y min.
    void XKeyCommand(std::int32_t command);
    void XHandleKeyCommand(std::int32_t command) override;
    // The axis whose end is edited: 0 none, 1 X, 2 left Y, 3 right Y.
    int GetEditedAxis() const { return mEditedAxis; }
    // A double-click on a plotted point opens its column's options; a graph
    // shown by a dialog takes the click without acting.
    void HandleDoubleClick(const GXMouseEvent& event) override;
    // Over a helper's range bracket, which end of whose range it marks.
    std::wstring GetToolTipText(const GXMouseEvent& event) override;
    // Which areas take a dragged column or data set, by where it comes from.
    void XDragEnter(GDragInfo* info) override;
    bool XDragOperationAllowedInArea(GDragInfo* info, const std::wstring& areaName,
                                     const GXMouseEvent& event) override;
    // Columns become the base column or traces on either axis; one data set
    // on the plot area replaces every trace. True when the base column was
    // set or a left-axis trace added.
    bool XDragPerformDropInArea(GDragInfo* info, const std::wstring& areaName) override;
    // Arrows of annotations hang on the plot area (page units).
    GRealRect GetArrowheadAnchorRect() const override;
    // An arrowhead's anchor is a data point of the X axis and the left or
    // right Y axis (by its flag), so it follows the data when the ranges
    // change. Setting it from a page point fails (false, nothing changed)
    // where the axes give no finite values.
    bool XSetArrowheadAnchorFromLogicalPoint(GUIArrowhead* arrowhead, const GRealPoint& point) override;
    void XSetArrowheadPositionFromAnchor(GUIArrowhead* arrowhead) override;
    int GetMouseMode() const { return mMouseMode; }
    // The index of the helper bracket under the event, -1 when none.
    int FindHelperBracketAt(const GXMouseEvent& event) const;

    // --- Areas, layout and titles ---
    // The title band, plot area, axis-title bands, mouse-position readout
    // and column drop targets, then the three axes' areas.
    void InitializeElementAreas();
    // Lays every area out on the element's bounds; tells linked graphs of a
    // moved plot area (253) and everyone of the new layout (264).
    void ResizeElementAreas(GXDrawingContext* context) override;
    // Preview graphs show no tool tips on their axis titles.
    void ClearAxisTitleToolTips();
    // The plot area (element-local).
    GRealRect GetDataAreaRect() const;
    // The plot area on the page, once the graph is laid out: new boxes stay
    // off the titles and tick labels.
    GRealRect GetHelperPlacementArea() const override;
    // The plot area for the bounds: margins for the title, the axis titles
    // and the tick labels.
    GRealRect ComputeDataAreaRect(GXDrawingContext* context, const GRealRect& bounds);
    // The sizes of the widest left and right Y tick labels inside the axis
    // ends over the graphs linked in x and this one (zero where no graph
    // shows that axis). Both outputs are required.
    void GetMaxYTickLabelSize(GXStTextPen& pen, GRealPoint* leftSize, GRealPoint* rightSize);
    // The axis titles fitted to the length: the base column's name and units
    // on X, a custom title or the names of the columns on each Y axis.
    virtual std::vector<SAxisTitleRun> GetXAxisDisplayStrings(GXDrawingContext* context, double width,
                                                               const GFontSpec& font);
    virtual std::vector<SAxisTitleRun> GetYAxisDisplayStrings(GXDrawingContext* context, double height,
                                                               const GFontSpec& font);
    virtual std::vector<SAxisTitleRun> GetRightYAxisDisplayStrings(GXDrawingContext* context, double height,
                                                                    const GFontSpec& font);
    void XDrawTitle(GXDrawingContext* context);
    void XDrawAxisTitles(GXDrawingContext* context);
    // The graph's default font after the large-text preference, and the
    // title's (1.7 times as large).
    static GFontSpec GetDefaultGraphFont();
    static GFontSpec GetTitleFont();
    // The height of the test string in the font.
    static double GetTestHeight(GXDrawingContext* context, const GFontSpec& font);
    double GetMousePositionWidth() const { return mMousePositionWidth; }

    // --- Drawing the content ---
    // Frame, title, axes, axis titles, then the plot's passes in order.
    void XDrawSelf(GXDrawingContext* context) override;
    bool XDrawAppended(GXDrawingContext* context) override;
    // Whether nothing but the plain lines of the traces is drawn over the
    // traces, so that appended rows may only extend the drawing.
    bool CanExtendDrawing();
    // Traces, the waiting text and the marker.
    virtual void XDrawPlotData(GXDrawingContext* context);
    virtual void XDrawGridLines(GXDrawingContext* context);
    virtual void XDrawSelectionShading(GXDrawingContext* context);
    virtual void XDrawRainbow(GXDrawingContext* context);
    virtual void XDrawFittedCurves(GXDrawingContext* context);
    virtual void XDrawIntegralAreas(GXDrawingContext* context);
    virtual void XDrawHelperBrackets(GXDrawingContext* context);
    // A bar from data y - error to y + error (x when horizontal) with 0.1
    // long caps; the pen then stands at the point. Errors that are not above
    // 1.1e-99 draw nothing.
    void XDrawErrorBar(GXStPen& pen, const GRealPoint& dataPoint, double error, bool vertical, bool onRight);
    // The column's symbol size, grown by twice what the base line width is
    // thicker than a device pixel.
    double GetPointProtectorSizeForContext(GXDrawingContext* context, GColumn* column);
    // The bar at the local point raised by what is already stacked at its
    // exact x; the map takes the new height there.
    static GRealRect GetStackedBarRect(const GRealPoint& point, double width, double baselineY,
                                       std::map<double, double>& stackingMap);
    // The width of the bars at one x and of each trace's bar, never below
    // the minimum; 0 unless the graph draws bars of visible traces.
    void ComputeTotalAndSingleBarWidths(double& total, double& single, double minimum);
    // Four fifths of the closest spacing of the traces' x values (the
    // default bar width without one), in page units.
    double ComputeBarWidth();
    // The traces whose Y object is an existing column (visible ones only
    // when asked), in drawing order; the base column may be missing.
    std::vector<STracePair> GetTraces(bool visibleOnly) const;
    // Stores a different list; with registerTargets the graph hears every
    // base and Y object of it. Announced with 552.
    void SetTraces(const std::vector<STracePair>& pairs, bool registerTargets);
    // The pairs whose Y object is not (is) on the right-axis list.
    std::vector<STracePair> GetLeftAxisTraces() const;
    std::vector<STracePair> GetRightAxisTraces() const;
    // Every distinct non-zero base and Y ID of the pairs, by first use.
    std::vector<int> GetTracedColumnIDs() const;
    // The object is the base column of some trace.
    bool UsesAsBaseColumn(int id) const;
    // The base column and every pair's IDs equal to the old one take the
    // new one; nothing is announced.
    virtual void ReplaceColumnID(const SColumnIDChange& change);
    // The X range the analysis of the trace covers: the selection's, else
    // the visible range narrowed to the trace's data. (lower, upper).
    std::pair<double, double> GetAnalysisXRange(int traceID) const;
    // No selection, and the visible range holds the x of every point of
    // the trace (which has some).
    bool AnalysisXRangeHoldsTrace(int traceID) const;
    // With a base column and a trace: the examine readout at the X value,
    // announced (561) and remembered.
    void SetExaminePosition(const GRealPoint& position) override;
    // The examine list at x, one record per shown plotted trace with a
    // point (only the models while interpolating with a model plotted),
    // then the tangent list.
    virtual void CalculateExamineData(double x);
    // While the tangent shows, the slope of every examine record that has
    // one.
    void CalculateTangentData();
    // Each axis learns the columns drawn against it.
    void UpdateAxisColumns();
    // Drawn against the right Y axis: listed for it while it shows.
    bool IsTraceOnRight(int traceID) const;
    // One point (1/72 in), three with the thick-lines preference.
    static double GetBaseLineWidth();
    // Automatic point symbols per trace across the plot (1 to 500, else 8).
    static int GetProtectorSlotCount();
    // The colour of light of the wavelength (nm), dimmed towards the ends of
    // the visible range; black outside 380 to 780 nm.
    static GXColor WavelengthToColor(double nanometres);
    // The height of the rainbow strip along the bottom of the plot rectangle:
    // a share of the rectangle, at least a share of the usable screen.
    double GetRainbowStripHeight(const GRealRect& rect) const;
    // The rainbow option is on, and when printing so is printing rainbows.
    bool ShouldDrawRainbow() const;
    // The collection's waiting text, centred in the lower third of the
    // rectangle.
    void DrawWaitingText(GXDrawingContext* context, const GRealRect& rect);
    // A preview graph has a host dialog (its logic), which the page tells of
    // the graph's mouse events.
    bool IsPreview() const { return mPreviewHost != nullptr; }
    void SetPreviewHost(GXPlatformDlg* host) { mPreviewHost = host; }
    GXPlatformDlg* GetPreviewHost() const override { return mPreviewHost; }
    // A preview keeps the size of the control that hosts it.
    bool IsResizable() const override { return !IsPreview(); }
    // Forgets the live point counts per plotted column: the next drawing
    // redraws every trace whole (showing the waiting text until data comes)
    // and records the counts again.
    virtual void ArmWaitingText();
    bool IsWaitingTextShown() const { return mShowWaitingText; }
    std::vector<bool>& GetHighlightedRows() { return mHighlightedRows; }
    std::vector<SHelperBracket>& GetHelperBrackets() { return mHelperBrackets; }
    void SetDrawRainbow(bool draw) { mDrawRainbow = draw; }
    void SetLightSelectionBands(bool light) { mLightSelectionBands = light; }

    // --- The overlay, drawn over the cached content on every paint ---
    // The readout, then inside the plot the examine line, the tangents and
    // the live values.
    void XDrawAfterCachedBitmap(GXDrawingContext* context) override;
    // The readout; a new width marks the content for the X title to move.
    void XDrawMousePosition(GXDrawingContext* context);
    virtual void XDrawExamineLine(GXDrawingContext* context);
    virtual void XDrawTangentLines(GXDrawingContext* context);
    void XDrawLiveEWEValues(GXDrawingContext* context);
    // The readout's text: the data point under the hover point and, while a
    // region is selected and the delta shows, the selection's extent.
    virtual std::wstring BuildMousePositionText(GXDrawingContext* context);
    // The readout text of the span from a to b under the column format: an
    // elapsed time, a distance or the magnitude of the difference.
    static std::wstring FormatValuePair(double a, double b, const SNumberFormat& format);

    // --- Points and slopes of a trace at x ---
    // The trace's valid point whose own x lies nearest to x (no time
    // alignment); false when the trace has none.
    bool GetValidTracePoint(const STracePair& pair, double x, GRealPoint* point) const;
    // The rows of the nearest valid points at or left of x (low) and right
    // of x (high), as this graph plots them; a missing side takes the other
    // side's row. The earlier of equal x values wins. False without points.
    bool GetBracketingIndexes(const STracePair& pair, double x, std::int32_t* lowRow, std::int32_t* highRow) const;
    // The trace's y at x, linear between the bracketing rows (their y when
    // their x are equal, so beyond the data the nearest point's y); false
    // unless base and Y are columns with a valid point.
    bool GetInterpolatedTracePoint(const STracePair& pair, double x, GRealPoint* point) const;
    // The slope between the bracketing rows, and when asked the point at x;
    // false where their x are equal (beyond either end). A model trace gives
    // its value at x as the point and leaves the slope.
    bool GetInterpolatedTangent(const STracePair& pair, double x, double* slope, GRealPoint* point) const;
    // The weighted slope at the row over the pair's valid points, and when
    // asked the point there (x aligned by timeOrigin when positive). With
    // fewer than two points the slope is left as it was. True when the
    // slope is finite.
    bool GetValidTangentValueFromIndex(const STracePair& pair, std::int32_t row, double* slope, GRealPoint* point,
                                       std::int64_t timeOrigin) const;
    // A 0.75 long segment centred on the point in the slope's direction as
    // drawn; NaN ends when it has none.
    void GetTangentLine(double slope, const GRealPoint& point, GRealPoint* start, GRealPoint* end,
                        bool onRight) const;

    // --- Analysis boxes made from the graph ---
    // One box of the type on the current page for each shown plotted column
    // chosen (the user chooses when there are several), hung on the graph;
    // the IDs of the boxes made.
    virtual std::vector<int> CreateNewHelperData(int type);
    // An interpolation calculator following the graph's first curve-fit box,
    // starting at the fitted column's latest value; cancelling its options
    // removes it and the undo step its command recorded.
    virtual void CreateNewInterpCalc();
    // The description of a plotted model: the model's short name and the
    // fitted column's qualified name (the model's own while the fit's column
    // is gone) in the ZUZI_FUNCTION_MODEL_DESCRIPTION template.
    std::wstring GetFitDescription(int modelID) const;
    // The peak integration of one shown column: its peaks are taken off the
    // graph (with the summaries that list only them) and handed to the peak
    // dialog; OK hangs the resulting peaks on the graph with a new summary,
    // Cancel undoes the step. Always 0.
    virtual int DoGCPeakIntegration();

    // --- Coordinates: data values to element-local points and back ---
    // Y through the right axis when onRight, else the left one.
    GRealPoint DataToLocal(const GRealPoint& point, bool onRight) const;
    GRealPoint LocalToData(const GRealPoint& point, bool onRight) const;
    GRealRect DataRectToLocal(const GRealRect& rect, bool onRight) const;
    GRealRect LocalRectToData(const GRealRect& rect, bool onRight) const;
    // The slope the last tangent drawing drew for the model; NaN when none.
    double GetTangentSlopeOfModel(int modelID) const;

    // --- Axes and display switches ---
    GAxis& GetXAxis() { return mXAxis; }
    GAxis& GetYAxis() { return mYAxis; }
    GAxis& GetRightYAxis() { return mRightYAxis; }
    bool IsRightYAxisShown() const { return mRightYAxisShown; }
    // Turning the axis off re-anchors the annotations on the right axis.
    void SetRightYAxis(bool shown);
    bool GetShowPointProtectors() const { return mShowPointProtectors; }
    void SetShowPointProtectors(bool show) { mShowPointProtectors = show; }
    bool GetConnectLines() const { return mConnectLines; }
    void SetConnectLines(bool connect) { mConnectLines = connect; }
    bool GetBarGraph() const { return mBarGraph; }
    void SetBarGraph(bool bars) { mBarGraph = bars; }
    bool GetStackColumns() const { return mStackColumns; }
    void SetStackColumns(bool stack) { mStackColumns = stack; }
    bool GetShowTraceErrorBars() const { return mShowTraceErrorBars; }
    void SetShowTraceErrorBars(bool show) { mShowTraceErrorBars = show; }
    bool GetShowBaseErrorBars() const { return mShowBaseErrorBars; }
    void SetShowBaseErrorBars(bool show) { mShowBaseErrorBars = show; }
    int GetMajorTickStyle() const { return mMajorTickStyle; }
    void SetMajorTickStyle(int style) { mMajorTickStyle = style; }
    int GetMinorTickStyle() const { return mMinorTickStyle; }
    void SetMinorTickStyle(int style) { mMinorTickStyle = style; }
    GXColor GetMajorTickColor() const { return mMajorTickColor; }
    void SetMajorTickColor(const GXColor& color) { mMajorTickColor = color; }
    GXColor GetMinorTickColor() const { return mMinorTickColor; }
    void SetMinorTickColor(const GXColor& color) { mMinorTickColor = color; }
    std::wstring GetXAxisLabel() const { return mXLabel; }
    void SetXLabel(const std::wstring& label, const GXColor& color)
    {
        mXLabel = label;
        mXLabelColor = color;
    }
    std::wstring GetYAxisLabel() const { return mYLabel; }
    void SetYLabel(const std::wstring& label, const GXColor& color)
    {
        mYLabel = label;
        mYLabelColor = color;
    }
    std::wstring GetRightYAxisLabel() const { return mRightYLabel; }
    void SetRightYLabel(const std::wstring& label) { mRightYLabel = label; }
    // The X axis's date line of a time-of-day axis (the day or days its
    // ticks fall on); empty otherwise.
    std::wstring GetAxisLabelFormatText() const { return mXAxis.caption; }
    int GetYScaleMode() const { return mYScaleMode; }
    int GetRightYScaleMode() const { return mRightYScaleMode; }
    GXTraceCacheMgr& GetTraceCaches() { return mTraceCaches; }
    std::vector<SExaminePoint>& GetExaminePoints() { return mExaminePoints; }
    const std::vector<STangentPoint>& GetTangentPoints() const { return mTangentPoints; }
    std::vector<SLiveEWEValue>& GetLiveEWEValues() { return mLiveEWEValues; }
    void SetShowLiveEWEValues(bool show) { mShowLiveEWEValues = show; }
    bool GetShowLiveEWEValues() const { return mShowLiveEWEValues; }
    SGraphMarker& GetMarker() { return mMarker; }
    // Hears of every mouse-up in the graph (the movie synchronisation).
    class MouseUpListener
    {
    public:
        virtual ~MouseUpListener() = default;
        virtual void HandleGraphMouseEvent(const GXMouseEvent& event, GUIGraph2D* graph) = 0;
    };
    MouseUpListener* GetMouseUpListener() const { return mMouseUpListener; }
    void SetMouseUpListener(MouseUpListener* listener) { mMouseUpListener = listener; }
    // A plotted column not on the right-axis list.
    bool IsOnLeftYAxis(int id) const;
    bool IsOnRightYAxis(int id) const;
    // The columns drawn against the right Y axis, in the order added (a
    // column added twice is listed twice).
    std::vector<int> GetRightYAxisColumnIDs() const { return mRightAxisColumnIDs; }
    // The list becomes the given non-zero columns, each plotted on the right
    // axis, which turns on.
    void SetRightYAxisColumnIDs(const std::vector<int>& ids);
    // Every copy of the column leaves the right-axis list, its trace stays;
    // an emptied list turns the axis off.
    void RemoveFromRightYAxis(int id);
    // The same for several columns, with one change of the right-axis list.
    void RemoveColumnsFromRightYAxis(const std::vector<int>& ids);

    // --- Trace lists (distinct IDs in trace order) ---
    // The Y objects that exist, only those shown when asked.
    virtual std::vector<int> GetPlottedColumnIDs(bool onlyShown) const;
    // The plotted data columns, only those shown when asked.
    virtual std::vector<int> GetPlottedColumnIDsOfType68(bool onlyShown) const;
    // The shown column an analysis works on: the only one, or the one the user
    // picks in the single-choice list titled by the two keys; 0 when there is
    // none or the user cancels.
    int ChooseOneShownColumn(const wchar_t* titleKey, const wchar_t* promptKey);
    // The plotted objects, or data columns, not on the right-axis list.
    std::vector<int> GetLeftYAxisColumnIDs() const;
    std::vector<int> GetLeftAxisColumnIDsOfType68(bool onlyShown) const;
    // The plotted data columns on the right-axis list.
    std::vector<int> GetRightAxisColumnIDsOfType68(bool onlyShown) const;
    // The plotted function models.
    std::vector<int> GetDistinctFunctionModelIDs() const;
    // The pairs whose Y object is a function model, repeats counted.
    int GetFunctionModelTraceCount() const;
    // The function models drawn as traces, in trace order, repeats kept.
    std::vector<int> GetFunctionModelTraceIDs() const;
    bool IsColumnPlotted(int id) const;
    int GetNumTraces() const { return static_cast<int>(mTracePairs.size()); }
    // The entries of the trace list, hidden traces included.
    int GetNumPlottedColumns() const { return static_cast<int>(mTracePairs.size()); }
    // The base column of the first pair plotting the object, 0 when none.
    int GetBaseColumnOfTrace(int id) const;
    // The base column of the first pair whose base is another one, 0 when
    // none.
    int GetOtherBaseColumn(int id) const;
    // The base column's name with its units, empty when there is none.
    std::wstring GetBaseColumnNameWithUnits() const;
    // The distinct base columns of the traces, in trace order.
    std::vector<int> GetBaseColumnIDs() const;
    // The pair's valid points (as this graph plots them) with the smallest
    // and the largest x, the first of equal values; false without points.
    bool GetTraceXExtent(int baseColumnID, int traceID, GRealPoint* lowest, GRealPoint* highest) const;
    // The data sets holding the listed columns, by first appearance.
    std::vector<int> GetDataSetIDsOfColumns(const std::vector<int>& ids) const;
    bool IsXLinkedTo(int id) const;

    // --- Changing the traces ---
    // Each non-zero object plotted against the graph's base column.
    void AddTraces(const std::vector<int>& ids);
    void ReplaceTraces(const std::vector<int>& ids);
    // Every pair plotting the object goes.
    void RemoveTrace(int id);
    // Every pair plotting one of the objects goes, in one change of the list.
    void RemoveTraces(const std::vector<int>& ids);
    // Dropped data: a data set replaces the traces (its first column the
    // base, every other child plotted) and ends the list; a column is
    // plotted, or becomes the base column of a graph without one. With
    // stopAfterFirst the first plotted object ends the list. Autoscales.
    void AddDataObjects(const std::vector<int>& ids, bool stopAfterFirst);
    // A strip chart shows a tenth of the collection's length from 0 (1 on a
    // log axis), its defaults too.
    virtual void ApplyCollectionXRange();
    // The left Y ends; the magnitude is limited, with broadcast the range
    // change goes to the linked objects, with alsoDefault the default end
    // follows.
    void SetYMin(double value, bool broadcast, bool alsoDefault);
    void SetYMax(double value, bool broadcast, bool alsoDefault);
    // The selection in data units, normalised; it is active while it has a
    // width. With notify the page hears of the graph (244) and its tables of
    // the rows selected in every trace of this graph and of the graphs
    // linked to it in x (123), an empty selection too.
    void SetSelectionRect(const GRealRect& rect, bool notify) override;
    // A table's selection (122) of the base column, made elsewhere, becomes
    // the selected x range without being announced again.
    virtual void SetSelectionFromTable(const SSelectionBroadcast* record);
    // Strikes out (restores) the rows of every trace whose x the selection
    // covers, in the x and the y column; each pair ends with every column
    // changed so far broadcasting 94.
    virtual void StrikeSelectedRows(bool strike);
    // While a range is selected, the selected text of the page's first
    // table; else empty.
    std::wstring GetSelectedTabText() const override;
    // While examine or tangent shows: the readouts at the point, announced
    // to the current page (247, then 248, each with an SExamineInfo).
    void UpdateExamineAtPoint(const GRealPoint& point);
    // The readout record of the point.
    void BuildExamineInfo(const GRealPoint& point, SExamineInfo& info) const;
    // The examine line one step along: one device unit while interpolating,
    // else to the nearest next distinct base value of the examined traces.
    void NudgeExamine(bool forward) override;
    // x moved by the smallest distance to a further distinct base value of
    // an examined trace in the direction; x when there is none.
    double GetNextExamineX(double x, bool forward) const;
    // Makes the prediction data set with its empty X and prediction columns
    // and plots the prediction; the prediction column's ID, 0 when the data
    // set could not be made (the undo step is recorded all the same).
    int AddNewPredictionColumn();
    // The curve-fit (true) or model (false) command: the column to fit
    // (chosen by the user among several shown ones), the curve-fit dialog,
    // and after a completed fit the box and model on the graph and, when
    // asked, a calculated column of the fitted function. 0 when no column
    // was chosen, else 1 whatever the dialog's outcome.
    virtual int DoCurveFit(bool curveFitMode);
    // Whether zooming in is possible: onto the selection, else onto the
    // middle half of each axis (the middle decades of a log axis). With apply
    // the graph zooms the axes asked for and keeps what it showed; a new end
    // that would not be a finite number refuses.
    virtual bool ZoomIn(bool apply, bool zoomY, bool zoomX);
    // Back to what the last zoom in replaced, else every axis widened to
    // twice its range.
    virtual void ZoomOut();
    const std::vector<SGraphZoomRecord>& GetZoomStack() const { return mZoomStack; }
    // The start time of a time-of-day base column, else 0: the origin that
    // lines up runs started at different clock times.
    std::int64_t GetBaseColumnTimeOrigin() const;
    // True when the graph plots no column.
    virtual bool HasNoTraces() const;
    // Plots the column against the base (0: the graph's own base column)
    // unless it is plotted already (true when it was added); a graph without
    // a base column takes the one given.
    virtual bool AddTrace(int columnID, int baseColumnID);
    // Turns the right axis on, plots the column unless it is plotted and
    // appends it to the right-axis list.
    virtual void AddTraceOnRightYAxis(int columnID);
    // Empties the trace list; a shown right axis loses its list and turns
    // off.
    virtual void RemoveAllTraces();
    // Rescales the axes to the traces' data for the request kind (5: the X
    // axis by its own scale mode), taking in the extra (x, y) points.
    // A graph without a size keeps the request (once per kind) until its
    // layout.
    void DoAutoscale(int kind, const std::vector<GRealPoint>* extraPoints) override;
    // The scale mode an axis in the mode uses for the request kind.
    static int GetAxisScaleModeForRequest(int kind, int axisMode, bool xAxis);
    // A Y axis (the right one when asked) takes the tick-aligned data range
    // after the mode's rules, reversed when it was; whether an end changed.
    bool ApplyAutoscaleRange(int mode, double currentMin, double currentMax, double dataLo, double dataHi,
                             bool rightAxis);
    // Whether the last autoscale found no data and reset the axis (0 X, 1
    // left Y, 2 right Y).
    bool IsAtDefaultRange(int axisIndex) const
    {
        return axisIndex == 0 ? mXAtDefaultRange : axisIndex == 1 ? mYAtDefaultRange : mRightYAtDefaultRange;
    }
    void SetAutoscaleHints(double x, double y, double rightY)
    {
        mXAutoscaleHint = x;
        mYAutoscaleHint = y;
        mRightYAutoscaleHint = rightY;
    }
    void SetYScaleMode(int mode) { mYScaleMode = mode; }
    void SetRightYScaleMode(int mode) { mRightYScaleMode = mode; }
    // Whether an axis rescales to the first data of a run, and the hint that
    // rescaling starts from.
    bool GetXAutoscaleOnFirstData() const { return mXAutoscaleOnFirstData; }
    bool GetYAutoscaleOnFirstData() const { return mYAutoscaleOnFirstData; }
    void SetXAutoscaleOnFirstData(bool on) { mXAutoscaleOnFirstData = on; }
    void SetYAutoscaleOnFirstData(bool on) { mYAutoscaleOnFirstData = on; }
    double GetXAutoscaleHint() const { return mXAutoscaleHint; }
    double GetYAutoscaleHint() const { return mYAutoscaleHint; }
    void SetXAutoscaleHint(double hint) { mXAutoscaleHint = hint; }
    void SetYAutoscaleHint(double hint) { mYAutoscaleHint = hint; }
    // The X scaling mode; 4, the strip chart, also turns a logarithmic X
    // axis off and takes the X range from the collection settings.
    int GetXScaleMode() const { return mXScaleMode; }
    virtual void SetXScaleMode(int mode);

protected:
    // The calculated column of a completed fit in the base column's data
    // set, evaluating the model at the base column's values; plotted here
    // when asked. The data browser shows it.
    void AddFitColumn(GFunctionModel& model, GColumn& base, GDocument& document, bool plot);
    // Stores the flag of axis 0 X, 1 left Y, 2 right Y; a change is
    // broadcast (255) and redrawn.
    void SetAxisLog(int axisIndex, bool log);
    void BroadcastRangeChange(int axisIndex, double value);
    bool IsLinkedSender(int senderID, bool yLink) const;
    // The axis (0 X, 1 left Y, 2 right Y) back at the default range, the
    // right axis at the left one's; whether an end changed.
    bool ResetAxisToDefaults(int axisIndex);
    // The x range of the trace's valid points; false without any.
    bool GetTraceXRange(int traceID, std::pair<double, double>& range) const;
    // The data range of the pairs whose base and Y are both columns.
    bool GetColumnTracesDataRange(const std::vector<STracePair>& pairs, std::pair<double, double>& xRange,
                                  std::pair<double, double>& yRange) const;
    void SetAreaRect(const wchar_t* name, const GRealRect& rect);
    // The ends an axis gesture or edit gave (mode 1 X, 2 left Y, 3 right Y)
    // are applied; the zoom stack is emptied.
    void ApplyAxisEnds(int axisMode, double low, double high);
    GAxis* GetEditedAxisPtr();
    // Brings the trace's drawn points up to date: rebuilt, extended by the
    // rows after the last drawn one, or kept; the hidden trailing points
    // are held back. The data points are kept beside them only when asked
    // (KeepsDataPoints).
    void UpdateTraceCache(GXTraceCache& cache, bool onRight, int hidden, bool withData);
    // Whether the trace's cache keeps its data points: for error bars, and
    // for a trace short enough that they cost little. A long trace drawn
    // without them takes little more than half the fresh memory, most of
    // what its first drawing costs.
    bool KeepsDataPoints(const GColumn& base, const GColumn& column) const;
    // Whether the trace is drawn as its thinned line and nothing else on its
    // points, with thinned lines, outside a collection, holding nothing back
    // and keeping no data points: its cache then keeps the line's points
    // alone (GXTraceCache::thinnedOnly).
    bool DrawsLineAlone(const GColumn& base, const GColumn& column, bool thinnedLines, bool collecting,
                        int hidden) const;
    void XDrawTraces(GXDrawingContext* context, const std::vector<STracePair>& visible, const GRealRect& plot);
    // Traces of at least this many rows whose caches are rebuilt are
    // fetched side by side before the traces are drawn.
    static constexpr std::size_t kRowsFetchedAside = 65536;
    // Rebuilds those caches, and their thinned lines when the traces are
    // drawn as thinned lines (RebuildTraceCaches).
    void PrepareTraceCaches(const GXDrawingContext* context, const std::vector<STracePair>& visible,
                            bool collecting, bool thinnedLines);
    // A cache to bring up to date as UpdateTraceCache does.
    struct STraceRebuild
    {
        GXTraceCache* cache;
        bool onRight;
        int hidden;
        bool withData;
        // Drawn as its line alone (DrawsLineAlone): the cache keeps the
        // line's points alone, thinned as they are fetched.
        bool lineAlone = false;
    };
    // Brings the caches up to date as UpdateTraceCache, and then their
    // thinned lines as UpdateThinnedLine would, when asked, with the same
    // results: each trace's rows are fetched and converted in stretches,
    // and its line thinned in parts, side by side on threads, then joined
    // in order. The stretches share the machine's threads by the traces'
    // rows; rowsPerTask, when not 0, gives each at most that many rows
    // instead.
    void RebuildTraceCaches(const GXDrawingContext* context, const std::vector<STraceRebuild>& work,
                            bool thinnedLines, std::size_t rowsPerTask);
    // The trailing points of a live calculated column held back, not final
    // yet: none outside a collection.
    static int GetHiddenTrailingPoints(GColumn* column, GDataSet* dataSet, bool collecting);
    // The points joined in order, thinned to what each device column shows.
    // With a cache, its local points are joined and the thinning it kept is
    // reused up to the points changed since.
    static void XDrawThinnedLine(GXDrawingContext* context, GXStPen& pen, const std::vector<GRealPoint>& points);
    static void XDrawThinnedLine(GXDrawingContext* context, GXStPen& pen, GXTraceCache& cache);
    // Brings the cache's thinned line up to date for the context; returns
    // how many of its entries were kept from before.
    static std::size_t UpdateThinnedLine(const GXDrawingContext* context, GXTraceCache& cache);
    // The thinned line from its entry first on.
    static void XDrawThinnedPart(GXStPen& pen, const GXTraceCache& cache, std::size_t first);
    static std::wstring GetWaitingText();
    std::vector<SAxisTitleRun> CustomTitle(GXDrawingContext* context, const std::wstring& text,
                                            const GFontSpec& font) const;

    bool mShowLiveEWEValues = false;
    std::vector<SLiveEWEValue> mLiveEWEValues;
    GXTraceCacheMgr mTraceCaches;
    bool mShowWaitingText = false;
    bool mRecordDrawnCounts = false;
    std::map<std::int32_t, std::int32_t> mDrawnCounts;
    int mBaseColumnID = 0;
    // In drawing order.
    std::vector<STracePair> mTracePairs;
    bool mShowTraceErrorBars = false;
    bool mShowBaseErrorBars = false;
    bool mShowPointProtectors = true;
    bool mConnectLines = true;
    bool mBarGraph = false;
    bool mStackColumns = false;
    // A new graph draws dotted major grid lines and no minor ones; documents
    // and copies bring their own.
    int mMajorTickStyle = 3;
    GXColor mMajorTickColor{0, 0, 0, 0xFFFF, 46};
    int mMinorTickStyle = 0;
    GXColor mMinorTickColor{0, 0, 0, 0xFFFF, 46};
    std::vector<SGraphZoomRecord> mZoomStack;
    std::wstring mXLabel;
    GXColor mXLabelColor{0, 0, 0, 0xFFFF, 46};
    std::wstring mYLabel;
    GXColor mYLabelColor{0, 0, 0, 0xFFFF, 46};
    std::wstring mRightYLabel;
    int mXScaleMode = 0;
    int mYScaleMode = 0;
    // The scale modes a replay (192) replaced, while they are saved.
    int mSavedXScaleMode = 0;
    int mSavedYScaleMode = 0;
    bool mScaleModesSaved = false;
    int mRightYScaleMode = 0;
    bool mXAutoscaleOnFirstData = false;
    bool mYAutoscaleOnFirstData = false;
    bool mRightYAutoscaleOnFirstData = false;
    bool mXAtDefaultRange = false;
    bool mYAtDefaultRange = false;
    bool mRightYAtDefaultRange = false;
    double mXAutoscaleHint = 0.0;
    double mYAutoscaleHint = 0.0;
    double mRightYAutoscaleHint = 0.0;
    std::vector<SExaminePoint> mExaminePoints;
    std::vector<STangentPoint> mTangentPoints;
    bool mConvertRangeOnUnitChange = false;
    // The plotted columns drawn against the right Y axis while it shows.
    std::vector<int> mRightAxisColumnIDs;
    bool mRightYAxisShown = false;
    // Told of every mouse-up in the graph; not owned.
    MouseUpListener* mMouseUpListener = nullptr;
    SGraphMarker mMarker;
    // When not empty, point symbols go exactly on the rows set.
    std::vector<bool> mHighlightedRows;
    bool mDrawRainbow = false;
    bool mLightSelectionBands = true;
    std::vector<SHelperBracket> mHelperBrackets;
    // Mouse state.
    int mMouseMode = 0;
    // 0 none, 1 X, 2 left Y, 3 right Y.
    int mEditedAxis = 0;
    int mBracketIndex = -1;
    int mPredictionColumnID = 0;
    int mMouseSavedXScaleMode = 0;
    int mMouseSavedYScaleMode = 0;
    GRealPoint mMouseDownAnchor;
    GRealPoint mLastHoverPosition;
    // The drop code of each drop area for the drag over the graph: 1 from
    // elsewhere, 5 from this graph; absent none.
    std::map<std::wstring, int> mDropAreaKinds;
    // The area whose drop was last allowed, for the drag over the graph.
    std::wstring mAllowedDropArea;
    GAxis mXAxis;
    GAxis mYAxis;
    GAxis mRightYAxis;
    bool mAutoscalePending = false;
    int mPendingAutoscaleMode = 0;
    std::vector<GRealPoint> mPendingAutoscaleValues;
    std::map<std::int32_t, double> mTangentSlopes;
    double mMousePositionWidth = 0.0;
    // The dialog a preview graph sits in; not owned.
    GXPlatformDlg* mPreviewHost = nullptr;
};
