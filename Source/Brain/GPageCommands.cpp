// The page's options commands. Those whose own work is not
// built yet do nothing and answer as their callers need (noted at each).
#include "GPage.h"

#include "GApplicationBrain.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GUIGraphCartesian.h"
#include "GUIGraphFFT.h"
#include "GUIGraphHistogram.h"
#include "GUIAnimatedMeter.h"
#include "GUIConstant.h"
#include "GUIDigitalMeter.h"
#include "GUIGauge.h"
#include "GUIObject.h"
#include "GUIOvalOrRect.h"
#include "GUIQuickTimeMovie.h"
#include "GUIQuickTimePicture.h"
#include "GUITable.h"
#include "GUIText.h"
#include "GUITextAnnotation.h"
#include "GUIThermometer.h"
#include "GUtils.h"
#include "SConstantOptions.h"
#include "SGUIConstantDlgOptions.h"
#include "SGUIAnimatedMeterDlgOptions.h"
#include "SGUIDigitalMeterDlgOptions.h"
#include "SGUIGaugeDlgOptions.h"
#include "SGUIOvalAndRectDlgOptions.h"
#include "SGUITableDlgOptions.h"
#include "SGUITextAnnotationDlgOptions.h"
#include "SGUIThermometerDlgOptions.h"
#include "SMovieOptions.h"
#include "SOvalAndRectOptions.h"
#include "SPictureOptions.h"
#include "SPageInfo.h"
#include "SPageSettings.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace
{
// A value that differs between graphs edited together is left as each graph
// has it: its apply flag goes off.
template <class Value> void Unify(bool& apply, const Value& kept, const Value& other)
{
    // Only equality is asked of the value type, so one template serves numbers, strings and lists.
    // The flag can go off here but never back on: with minimums 0, 5 and 0 the second graph clears
    // it, and the third, equal to the first again, leaves it cleared. A NaN equals nothing, itself
    // included, so it counts as a difference.
    if (!(kept == other))
        apply = false;
}

// Two colours with the same components still differ when their standardIndex differs, so a
// standard colour and a custom one that look alike are treated as mixed.
bool SameColor(const GXColor& a, const GXColor& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha &&
           a.standardIndex == b.standardIndex;
}

// Colours take this path instead of Unify so that SameColor decides what counts as equal.
void UnifyColor(bool& apply, const GXColor& kept, const GXColor& other)
{
    if (!SameColor(kept, other))
        apply = false;
}

// What every kind of graph's record holds alike: the title, the legend and
// the tick marks.
template <class Record> void UnifyTitleAndTicks(Record& kept, const Record& other)
{
    // Works on any record that has these member names; the Cartesian, FFT and histogram versions
    // of UnifyRecords all call it. Renaming one of these members in a single record breaks the
    // build only for that kind of graph.
    Unify(kept.applyTitle, kept.title, other.title);
    UnifyColor(kept.applyTitleColor, kept.titleColor, other.titleColor);
    Unify(kept.applyShowLegend, kept.showLegend, other.showLegend);
    Unify(kept.applyMajorTickStyle, kept.majorTickStyle, other.majorTickStyle);
    UnifyColor(kept.applyMajorTickColor, kept.majorTickColor, other.majorTickColor);
    Unify(kept.applyMinorTickStyle, kept.minorTickStyle, other.minorTickStyle);
    UnifyColor(kept.applyMinorTickColor, kept.minorTickColor, other.minorTickColor);
}

// The flag and the list change together here, unlike in Unify, which leaves the first value
// standing in the record when the flag goes off.
void UnifyColumns(bool& apply, std::vector<int>& kept, const std::vector<int>& other)
{
    // The comparison goes by position: {3, 5} and {5, 3} are different lists, though they name the
    // same columns.
    if (kept == other)
        return;
    // Once cleared, the list can match a later graph that has no columns, but the flag stays off,
    // so the empty list is not mistaken for a shared one. With {3}, {4} and {} the second graph
    // clears both, and the third compares equal and changes nothing.
    apply = false;
    kept.clear();
}

// The right axis's autoscale mode is not compared: the first graph's goes to all.
void UnifyAxis(SGraphYAxisOptions& kept, const SGraphYAxisOptions& other, bool compareScaleMode)
{
    // Differing columns empty the kept list as well as clearing the flag, so the dialog gets no
    // column IDs for an axis the graphs disagree on.
    UnifyColumns(kept.applyColumns, kept.columnIDs, other.columnIDs);
    if (compareScaleMode)
        Unify(kept.applyScaleMode, kept.scaleMode, other.scaleMode);
    Unify(kept.applyMinimum, kept.minimum, other.minimum);
    Unify(kept.applyMaximum, kept.maximum, other.maximum);
    Unify(kept.applyLabel, kept.label, other.label);
    Unify(kept.applyShown, kept.shown, other.shown);
    // The logarithmic switch has a "known" mark where its neighbours have an apply flag; it is
    // cleared under the same rule.
    Unify(kept.logarithmicKnown, kept.logarithmic, other.logarithmic);
}

// The first record keeps the values all graphs share.
void UnifyRecords(SGUIGraphCartesianMultiDlgOptions& kept, const SGUIGraphCartesianMultiDlgOptions& other)
{
    // EditGraphs calls this once for each further graph, with the same kept record, so the flags
    // gather the differences of the whole list. An option added to the record needs a line here;
    // without one its flag stays as the first graph gave it, and the others' differences go
    // unnoticed.
    Unify(kept.applyTraceErrorBars, kept.showTraceErrorBars, other.showTraceErrorBars);
    Unify(kept.applyBaseErrorBars, kept.showBaseErrorBars, other.showBaseErrorBars);
    Unify(kept.applyPointProtectors, kept.showPointProtectors, other.showPointProtectors);
    Unify(kept.applyConnectLines, kept.connectLines, other.connectLines);
    Unify(kept.applyBarGraph, kept.barGraph, other.barGraph);
    Unify(kept.applyShowPoints, kept.showPoints, other.showPoints);
    Unify(kept.applyShowTangent, kept.showTangent, other.showTangent);
    Unify(kept.applyInterpolate, kept.interpolate, other.interpolate);
    Unify(kept.applyCursorStatus, kept.showCursorStatus, other.showCursorStatus);
    UnifyTitleAndTicks(kept, other);
    Unify(kept.applyAddNewData, kept.addNewData, other.addNewData);
    Unify(kept.applyDrawRainbow, kept.drawRainbow, other.drawRainbow);

    SGraphXAxisOptions& x = kept.xAxis;
    // The column's flag hangs on the label, not on a column ID: graphs whose x labels read alike
    // count as agreeing on the column.
    Unify(x.applyColumn, x.label, other.xAxis.label);
    Unify(x.applyScaleMode, x.scaleMode, other.xAxis.scaleMode);
    // This flag is tested twice, here and against the strip chart's width below, and both must
    // agree for it to stay on. Two graphs with minimum 0 but widths of 10 and 20 end with it off.
    Unify(x.applyMinimum, x.minimum, other.xAxis.minimum);
    Unify(x.applyMaximum, x.maximum, other.xAxis.maximum);
    // The strip chart's width stands in for the minimum.
    Unify(x.applyMinimum, x.stripChartWidth, other.xAxis.stripChartWidth);
    Unify(x.applyTickAngle, x.tickAngle, other.xAxis.tickAngle);
    Unify(x.applyShowAllValues, x.showAllValuesAsMajorTicks, other.xAxis.showAllValuesAsMajorTicks);
    Unify(x.logarithmicKnown, x.logarithmic, other.xAxis.logarithmic);
    // The two axes share one routine; only the last argument differs, and it leaves the scale mode
    // out for the right axis.
    UnifyAxis(kept.leftAxis, other.leftAxis, true);
    UnifyAxis(kept.rightAxis, other.rightAxis, false);
}

// The FFT graphs' shared values; the region has no flag and is the first
// graph's, and the first graph's columns stay in the record unapplied.
void UnifyRecords(SGUIGraphFFTOptions& kept, const SGUIGraphFFTOptions& other)
{
    // Called first, but the order of these lines does not matter: each test only clears flags, and
    // none reads a flag that another has set.
    UnifyTitleAndTicks(kept, other);
    Unify(kept.applyShowPeakFrequency, kept.showPeakFrequency, other.showPeakFrequency);
    Unify(kept.applyHighPassFilter, kept.highPassFilter, other.highPassFilter);
    Unify(kept.applyWindow, kept.window, other.window);
    // Connecting points is not compared: confirming gives every graph the first's.
    Unify(kept.applyBaseColumnName, kept.baseColumnName, other.baseColumnName);
    // Plain Unify, not UnifyColumns: when the lists differ only the flag goes off and the first
    // graph's IDs stay.
    Unify(kept.applyColumns, kept.columnIDs, other.columnIDs);
    Unify(kept.applyXLabel, kept.xLabel, other.xLabel);
    Unify(kept.applyXScaleMode, kept.xScaleMode, other.xScaleMode);
    Unify(kept.applyXMin, kept.xMin, other.xMin);
    Unify(kept.applyXMax, kept.xMax, other.xMax);
    Unify(kept.applyXLog, kept.xLog, other.xLog);
    Unify(kept.applyYLabel, kept.yLabel, other.yLabel);
    Unify(kept.applyYScaleMode, kept.yScaleMode, other.yScaleMode);
    Unify(kept.applyYMin, kept.yMin, other.yMin);
    Unify(kept.applyYMax, kept.yMax, other.yMax);
    Unify(kept.applyYLog, kept.yLog, other.yLog);
}

void UnifyRecords(SGUIGraphHistogramMultiDlgOptions& kept, const SGUIGraphHistogramMultiDlgOptions& other)
{
    UnifyTitleAndTicks(kept, other);
    Unify(kept.applyAddNewData, kept.addNewData, other.addNewData);
    Unify(kept.applyBinSize, kept.binSize, other.binSize);
    Unify(kept.applyBinDivide, kept.binDivide, other.binDivide);
    Unify(kept.applyXScaleMode, kept.xScaleMode, other.xScaleMode);
    Unify(kept.applyXMin, kept.xMin, other.xMin);
    Unify(kept.applyXMax, kept.xMax, other.xMax);
    Unify(kept.applyXLabel, kept.xLabel, other.xLabel);
    Unify(kept.applyStackColumns, kept.stackColumns, other.stackColumns);
    // Here differing columns also empty the list, unlike in the FFT record, where the first
    // graph's IDs remain.
    UnifyColumns(kept.applyColumns, kept.columnIDs, other.columnIDs);
    Unify(kept.applyYScaleMode, kept.yScaleMode, other.yScaleMode);
    Unify(kept.applyYMin, kept.yMin, other.yMin);
    Unify(kept.applyYMax, kept.yMax, other.yMax);
    Unify(kept.applyYLabel, kept.yLabel, other.yLabel);
}

// Picks out the graphs of one class and keeps the order of the list. The order matters to
// EditGraphs, which takes the front graph's record as the starting point.
template <class Graph> std::vector<Graph*> GraphsOf(const std::list<GUIObject*>& objects)
{
    std::vector<Graph*> graphs;
    // Objects of another class, and null pointers, fail the cast and are left out without an
    // assertion, unlike in EditWithCommonPattern.
    for (GUIObject* object : objects)
        if (auto* graph = dynamic_cast<Graph*>(object))
            graphs.push_back(graph);
    return graphs;
}

// Each kind of graph's record, read and written.
SGUIGraphCartesianMultiDlgOptions GraphOptions(GUIGraphCartesian* graph)
{
    // These overloads give the three graph classes one pair of names, so EditGraphs and
    // ApplyGraphOptions can be written once. The pointer's static type picks the overload, and a
    // new kind of graph needs one of each pair as well as its own UnifyRecords.
    return graph->GetSGUIGraphCartesianMultiDlgOptions();
}
SGUIGraphHistogramMultiDlgOptions GraphOptions(GUIGraphHistogram* graph)
{
    return graph->GetSGUIGraphHistogramMultiDlgOptions();
}
SGUIGraphFFTOptions GraphOptions(GUIGraphFFT* graph)
{
    return graph->GetSGUIGraphFFTOptions();
}
// The whole record is handed over, flags included, so that the graph can tell the shared values
// from those it should keep.
void SetGraphOptions(GUIGraphCartesian* graph, const SGUIGraphCartesianMultiDlgOptions& options)
{
    graph->SetSGUIGraphCartesianMultiDlgOptions(options);
}
void SetGraphOptions(GUIGraphHistogram* graph, const SGUIGraphHistogramMultiDlgOptions& options)
{
    graph->SetSGUIGraphHistogramMultiDlgOptions(options, false);
}
void SetGraphOptions(GUIGraphFFT* graph, const SGUIGraphFFTOptions& options)
{
    graph->SetSGUIGraphFFTOptions(options);
}

// One undo step, then the record on every graph, which recomputes and
// redraws; the application hears that objects changed, and so does the
// data browser when the graphs' bins are its business.
template <class Graph, class Record>
void ApplyGraphOptions(const std::vector<Graph*>& graphs, const Record& options, const wchar_t* undoKey,
                       bool tellDataBrowser)
{
    // Without an application brain the graphs still get their options; only the undo step and the
    // messages are left out.
    GApplicationBrain* brain = GetAppBrain();
    // Recorded once and ahead of the first write: recorded inside the loop it would split one
    // confirmation into several steps, and recorded after it, it would come too late for the
    // graphs' earlier state.
    if (brain)
        brain->RecordComboUndo(GTextUtils::GetStringByKey(undoKey), true, false);
    for (Graph* graph : graphs)
    {
        // The options go in before the graph is told that its data changed, so that what it
        // recomputes rests on the new values; the redraw comes last and shows the result.
        SetGraphOptions(graph, options);
        graph->DependentDataChanged();
        graph->InvalidateAndRedraw();
    }
    // The messages wait until all the graphs are written, so that no receiver meets a half-changed
    // set, and they go out once however many graphs there are.
    if (brain)
    {
        // The histogram and FFT editors ask for this; the Cartesian ones, axis dialogs included,
        // do not.
        if (tellDataBrowser)
            brain->Message(Msg::kDataSetsChanged, nullptr);
        brain->Message(Msg::kDropStaleLinks, nullptr);
        brain->Message(Msg::kRedraw, nullptr);
    }
}

// The first graph's record, less what the others differ in, goes to the
// dialog; its answer goes to every graph. No graph of the kind: nothing to
// do, which is no refusal.
template <class Graph, class Record>
bool EditGraphs(const std::list<GUIObject*>& objects, bool (*dialog)(Record*), const wchar_t* undoKey,
                bool tellDataBrowser)
{
    // Checked before anything else because graphs.front() below needs at least one graph.
    const std::vector<Graph*> graphs = GraphsOf<Graph>(objects);
    if (graphs.empty())
        return true;
    // A copy, so that clearing flags and the dialog's edits touch no graph until ApplyGraphOptions
    // runs.
    Record options = GraphOptions(graphs.front());
    // Starts at 1, as the first graph's record is the one being compared with. With a single graph
    // the loop does not run and the flags stay as the graph reported them.
    for (std::size_t i = 1; i < graphs.size(); ++i)
        UnifyRecords(options, GraphOptions(graphs[i]));
    // The dialog edits the record in place. A false answer leaves here before an undo step is
    // recorded or a graph is written.
    if (!dialog(&options))
        return false;
    // The record now holds the user's answer, with flags the dialog may have switched back on for
    // values that were mixed before.
    ApplyGraphOptions(graphs, options, undoKey, tellDataBrowser);
    return true;
}

// --- The common pattern of the object options editors ---

constexpr int kRectangleType = 82;

// What sets one kind apart: how its record is read, compared, shown and
// written, and the steps around them.
template <class Kind, class Record> struct SObjectEditor
{
    // The key of the undo step's text, looked up by GetStringByKey when the dialog has been
    // confirmed.
    const wchar_t* undoKey = L"";
    // Before or after an object's record is read; the bool is true for the first.
    std::function<void(Kind*, bool)> beforeRead;
    // Optional, like beforeRead and after: the pattern tests these three before calling them. It
    // runs when the object's record has been read and compared, so what it changes in the object
    // no longer reaches the record.
    std::function<void(Kind*, bool)> afterRead;
    // read, compare, dialog and write are called without a test, and calling an empty
    // std::function throws, so an editor has to set all four. A forgotten compare shows only when
    // two or more objects are edited, since a single object is never compared.
    std::function<Record(Kind*)> read;
    // Clears the marks of the first record's options that the second differs in.
    std::function<void(Record&, const Record&)> compare;
    // Gets the shared record, changes it in place and answers false for cancelled.
    std::function<bool(Record*)> dialog;
    // Called once for each object with the same confirmed record, so values peculiar to one object
    // must not be taken from it unless their mark says so.
    std::function<void(Kind*, const Record&)> write;
    // Whether every object hears that its content changed once written.
    bool contentChanged = true;
    // Runs right after an object's own write and change notice, before the next object is written.
    std::function<void(Kind*)> after;
    // A message for the application, sent once after all objects are written; 0 sends none.
    int extraMessage = 0;
};

// The record of the first object, less what the others differ in, goes to
// the dialog; its answer goes to every object as one undo step. Nothing
// changes when the dialog is cancelled.
template <class Kind, class Record>
bool EditWithCommonPattern(const std::list<GUIObject*>& objects, const SObjectEditor<Kind, Record>& kind)
{
    // Built first, so that the steps below work on checked pointers of one class and the first
    // entry is a usable one even when the first object passed in was not.
    std::vector<Kind*> list;
    for (GUIObject* object : objects)
    {
        // An object of the wrong class raises the assertion and is left out; the others are still
        // edited.
        auto* typed = dynamic_cast<Kind*>(object);
        if (GUtils::Assert(typed != nullptr, __FILE__, "GPage::EditWithCommonPattern", __LINE__))
            list.push_back(typed);
    }
    // An empty list answers false here, whereas EditGraphs answers true for it. A caller that
    // reads the result must not treat the two alike.
    if (list.empty())
        return false;
    // Needs a default constructor for the record; the first pass of the loop overwrites it before
    // it is used.
    Record shared;
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        // For two objects the steps run as before, read, after for the first, then before, read,
        // compare, after for the second. So the first object's record is already taken when the
        // second's beforeRead runs.
        const bool first = i == 0;
        if (kind.beforeRead)
            kind.beforeRead(list[i], first);
        // The first record is taken over whole, marks included; from then on compare only narrows
        // what is shared.
        if (first)
            shared = kind.read(list[i]);
        else
            kind.compare(shared, kind.read(list[i]));
        if (kind.afterRead)
            kind.afterRead(list[i], first);
    }
    // Cancelling leaves the options alone, but what beforeRead and afterRead did, such as ending a
    // cell or text edit, has already happened.
    if (!kind.dialog(&shared))
        return false;
    GApplicationBrain* brain = GetAppBrain();
    // Comes after the dialog, so that cancelling leaves no empty undo step, and before the first
    // write.
    if (brain)
        brain->RecordComboUndo(GTextUtils::GetStringByKey(kind.undoKey), true, false);
    for (Kind* object : list)
    {
        // The order within an object is fixed: write, change notice, after. The later two steps
        // may therefore count on the new options being in place.
        kind.write(object, shared);
        if (kind.contentChanged)
            object->DependentDataChanged();
        if (kind.after)
            kind.after(object);
    }
    if (brain)
    {
        // The kind's own message goes ahead of the general ones, so the redraw comes last and
        // shows what the others changed.
        if (kind.extraMessage)
            brain->Message(kind.extraMessage, nullptr);
        brain->Message(Msg::kDropStaleLinks, nullptr);
        brain->Message(Msg::kRedraw, nullptr);
    }
    return true;
}

// --- Each kind's comparison rules: the option, how it compares, its mark ---

void CompareTableOptions(SGUITableDlgOptions& kept, const SGUITableDlgOptions& other)
{
    // Differing columns only clear the mark. The first table's columns stay in the record, as
    // UnifyColumns is not used here.
    Unify(kept.applyColumns, kept.columns, other.columns);
    Unify(kept.applyFontName, kept.fontName, other.fontName);
    Unify(kept.applyFontSize, kept.fontSize, other.fontSize);
    Unify(kept.applyBold, kept.bold, other.bold);
    Unify(kept.applyItalic, kept.italic, other.italic);
    Unify(kept.applyBlackAndWhite, kept.blackAndWhite, other.blackAndWhite);
    Unify(kept.applyAddNewData, kept.addNewData, other.addNewData);
}

// An annotation shows all its text whatever the switch says: it is not compared there.
void CompareTextOptions(SGUITextDlgOptions& kept, const SGUITextDlgOptions& other, bool withAllTextVisible)
{
    // Serves plain text and annotations alike; the flag leaves out the one option that annotations
    // do not compare.
    Unify(kept.applyJustification, kept.justification, other.justification);
    if (withAllTextVisible)
        Unify(kept.applyMakeAllTextVisible, kept.makeAllTextVisible, other.makeAllTextVisible);
    Unify(kept.applyFontName, kept.fontName, other.fontName);
    // Colour and transparency share one mark, so both must agree. Two transparent boxes with
    // different colours behind the transparency still count as mixed.
    UnifyColor(kept.applyBackground, kept.backgroundColor, other.backgroundColor);
    Unify(kept.applyBackground, kept.backgroundTransparent, other.backgroundTransparent);
}

void CompareTextAnnotationOptions(SGUITextAnnotationDlgOptions& kept, const SGUITextAnnotationDlgOptions& other)
{
    // The text options are a record within the record with marks of their own, which is why they
    // can go through the routine plain text uses.
    CompareTextOptions(kept.textOptions, other.textOptions, false);
    Unify(kept.applyEdgeThickness, kept.edgeThickness, other.edgeThickness);
    UnifyColor(kept.applyEdgeColor, kept.edgeColor, other.edgeColor);
    Unify(kept.applyShowEdge, kept.showEdge, other.showEdge);
    Unify(kept.applyArrowheadCount, kept.arrowheadCount, other.arrowheadCount);
    // The arrowhead's marks also sit in a nested record; the reference makes the changes land in
    // kept and not in a copy.
    SGUIArrowheadOptions& arrow = kept.arrowheadOptions;
    Unify(arrow.applyRightAxis, arrow.rightAxis, other.arrowheadOptions.rightAxis);
    Unify(arrow.applyPointerType, arrow.pointerType, other.arrowheadOptions.pointerType);
}

// The shape marker is not an option: each shape keeps its own.
void CompareOvalAndRectOptions(SOvalAndRectOptions& kept, const SOvalAndRectOptions& other)
{
    // The thickness is compared as stored, wider edges than the dialog lists included;
    // RunOvalAndRectDialog deals with those afterwards.
    Unify(kept.applyThickness, kept.thickness, other.thickness);
    UnifyColor(kept.applyEdgeColor, kept.edgeColor, other.edgeColor);
    UnifyColor(kept.applyContent, kept.contentColor, other.contentColor);
    Unify(kept.applyContent, kept.contentTransparent, other.contentTransparent);
}

// The background's transparency goes with its colour but is not compared.
void CompareConstantOptions(SConstantOptions& kept, const SConstantOptions& other)
{
    // A constant is recognised by its name alone: two controls that show the same constant agree
    // here.
    Unify(kept.applyName, kept.constantName, other.constantName);
    Unify(kept.applyFontName, kept.fontName, other.fontName);
    Unify(kept.applyBold, kept.bold, other.bold);
    Unify(kept.applyItalic, kept.italic, other.italic);
    UnifyColor(kept.applyTextColor, kept.textColor, other.textColor);
    UnifyColor(kept.applyBackground, kept.backgroundColor, other.backgroundColor);
}

// A NaN alarm value never equals another, so two NaN values are mixed.
void CompareDigitalMeterOptions(SGUIDigitalMeterDlgOptions& kept, const SGUIDigitalMeterDlgOptions& other)
{
    // Whether the meters show the same column is judged by the chosen name.
    Unify(kept.columnGiven, kept.chosenName, other.chosenName);
    Unify(kept.fontNameGiven, kept.fontName, other.fontName);
    Unify(kept.styleFlag0Given, kept.styleFlag0, other.styleFlag0);
    Unify(kept.styleFlag1Given, kept.styleFlag1, other.styleFlag1);
    Unify(kept.blackTextGiven, kept.blackText, other.blackText);
    Unify(kept.alarmEnabledGiven, kept.alarmEnabled, other.alarmEnabled);
    Unify(kept.alarmAboveGiven, kept.alarmAbove, other.alarmAbove);
    Unify(kept.alertSoundGiven, kept.alertSound, other.alertSound);
    Unify(kept.useShortNameGiven, kept.useShortName, other.useShortName);
    // The background's mark depends on this line and the next: a difference in either colour or
    // transparency clears it.
    UnifyColor(kept.backgroundGiven, kept.backgroundColor, other.backgroundColor);
    Unify(kept.backgroundGiven, kept.backgroundTransparent, other.backgroundTransparent);
    Unify(kept.alarmValueGiven, kept.alarmValue, other.alarmValue);
}

// What thermometers and gauges hold alike: the column shown and its scale.
template <class Record> void CompareMeterScales(Record& kept, const Record& other)
{
    // A template because the two records are separate types that merely use the same member names.
    // Digital meters have no scale and are compared on their own.
    Unify(kept.columnGiven, kept.chosenName, other.chosenName);
    Unify(kept.hideColumnNameGiven, kept.hideColumnName, other.hideColumnName);
    Unify(kept.logGiven, kept.log, other.log);
    Unify(kept.minimumGiven, kept.minimum, other.minimum);
    Unify(kept.maximumGiven, kept.maximum, other.maximum);
}

void CompareThermometerOptions(SGUIThermometerDlgOptions& kept, const SGUIThermometerDlgOptions& other)
{
    // Adds the units to the shared scale options; the minimum and maximum keep whatever marks the
    // scale comparison left them.
    CompareMeterScales(kept, other);
    Unify(kept.secondAxisUnitsGiven, kept.secondAxisUnits, other.secondAxisUnits);
    Unify(kept.columnUnitsGiven, kept.columnUnits, other.columnUnits);
}

// A range means nothing to gauges that disagree on autoscaling.
void CompareGaugeOptions(SGUIGaugeDlgOptions& kept, const SGUIGaugeDlgOptions& other)
{
    // Has to run before the test at the end, which overrides the marks this call leaves on the
    // minimum and maximum.
    CompareMeterScales(kept, other);
    Unify(kept.autoscaleGiven, kept.autoscale, other.autoscale);
    // Take one gauge that autoscales and one that does not, both from 0 to 10. The range compares
    // equal and keeps its marks until here, where the disagreement clears them. Marks never come
    // back on during comparing, so a third gauge cannot undo this.
    if (!kept.autoscaleGiven)
        kept.minimumGiven = kept.maximumGiven = false;
}

// A component drawn from a fixed value or a column: mixed when the kinds
// differ or, with equal kinds, the fixed values or the column IDs differ
// (both, whatever the kind: a column keeps its leftover fixed value).
void UnifyComponent(bool& apply, bool keptFixed, double keptValue, int keptColumn, bool otherFixed,
                    double otherValue, int otherColumn)
{
    // With a fixed 2.0 on both sides but column IDs 5 and 7 the component is mixed, although
    // neither object is using its column. The negated equality makes NaN values count as different
    // too.
    if (keptFixed != otherFixed || !(keptValue == otherValue) || keptColumn != otherColumn)
        apply = false;
}

void CompareAnimatedMeterOptions(SGUIAnimatedMeterDlgOptions& kept, const SGUIAnimatedMeterDlgOptions& other)
{
    // Only the colour: the transparent switch is not compared.
    UnifyColor(kept.backgroundSet, kept.backgroundColor, other.backgroundColor);
    // These switches and limits are independent of each other; a limit is compared even where the
    // meters disagree on showing the axes.
    Unify(kept.showComponentsSet, kept.showComponents, other.showComponents);
    Unify(kept.showNamesSet, kept.showNames, other.showNames);
    Unify(kept.showValuesSet, kept.showValues, other.showValues);
    Unify(kept.showAxesSet, kept.showAxes, other.showAxes);
    Unify(kept.linkToMovieSet, kept.linkToMovie, other.linkToMovie);
    Unify(kept.vMaxSet, kept.vMax, other.vMax);
    Unify(kept.vMinSet, kept.vMin, other.vMin);
    Unify(kept.hMaxSet, kept.hMax, other.hMax);
    Unify(kept.hMinSet, kept.hMin, other.hMin);
    Unify(kept.traceSet, kept.trace, other.trace);
    Unify(kept.symmetricSet, kept.symmetric, other.symmetric);
    Unify(kept.footprintsSet, kept.footprints, other.footprints);
    Unify(kept.footprintIntervalSet, kept.footprintInterval, other.footprintInterval);

    // The point's two directions carry separate marks, so meters may share the horizontal source
    // and keep their own vertical ones.
    UnifyComponent(kept.horizontalDriveSet, kept.point.fixedX, kept.point.x, kept.point.xColumnID,
                   other.point.fixedX, other.point.x, other.point.xColumnID);
    UnifyComponent(kept.verticalDriveSet, kept.point.fixedY, kept.point.y, kept.point.yColumnID,
                   other.point.fixedY, other.point.y, other.point.yColumnID);
    // The records hold the arrows as three separate members; the pointer arrays let one loop treat
    // them alike. Their order must match vectorSet, as the same index picks the arrow and its
    // marks.
    GArrow* keptArrows[3] = {&kept.vector1, &kept.vector2, &kept.vector3};
    const GArrow* otherArrows[3] = {&other.vector1, &other.vector2, &other.vector3};
    for (int i = 0; i < 3; ++i)
    {
        const GArrow& a = *keptArrows[i];
        const GArrow& b = *otherArrows[i];
        // A reference, since the marks have to be cleared in the record itself.
        SGUIAnimatedMeterDlgOptions::SVectorFieldsSet& set = kept.vectorSet[i];
        // Take two arrows driven by column 5 with leftover fixed values 1 and 4. As first arrows
        // they agree on x, for only the column counts; as second or third arrows UnifyComponent
        // finds 1 and 4 different and clears the mark.
        if (i == 0)
        {
            // The first arrow's x compares only what its kind uses.
            if (a.fixedX != b.fixedX || (a.fixedX && !(a.x == b.x)) || (!a.fixedX && a.xColumnID != b.xColumnID))
                set.horizontal = false;
        }
        else
            UnifyComponent(set.horizontal, a.fixedX, a.x, a.xColumnID, b.fixedX, b.x, b.xColumnID);
        // The y component goes through the full comparison for all three arrows, so leftover
        // values count here even for the first.
        UnifyComponent(set.vertical, a.fixedY, a.y, a.yColumnID, b.fixedY, b.y, b.yColumnID);
        Unify(set.name, a.name, b.name);
        Unify(set.hidden, a.hidden, b.hidden);
        Unify(set.scale, a.scale, b.scale);
        UnifyColor(set.color, a.color, b.color);
    }
}

// The dialog lists the hairline and 1 to 6 points by position; a wider
// edge has no entry and is shown as no choice.
constexpr int kThickestListed = 6;

// Carries the shared record into the dialog's own structure and back. The answer is copied only on
// confirming, so a cancelled dialog leaves the record as it was.
bool RunOvalAndRectDialog(SOvalAndRectOptions* options)
{
    SGUIOvalAndRectDlgOptions shown;
    shown.isRectangle = options->shapeKind == 1;
    // The valid range is 0, the hairline, to 6. A thickness of 8 fails the test, which turns the
    // mark off and passes -1 to the dialog, its value for no entry chosen.
    const bool listed = options->thickness >= 0 && options->thickness <= kThickestListed;
    shown.applyThickness = options->applyThickness && listed;
    shown.thickness = listed ? options->thickness : -1;
    shown.applyEdgeColor = options->applyEdgeColor;
    shown.edgeColor = options->edgeColor;
    shown.applyInterior = options->applyContent;
    shown.interiorColor = options->contentColor;
    shown.interiorTransparent = options->contentTransparent;
    if (!GDialogs::DoOvalAndRectOptionsDlg(&shown))
        return false;
    // Still -1 means the user picked nothing, so the mark stays off and the shapes keep their own
    // edges: one of 8 points is not thinned by a change of colour.
    options->applyThickness = shown.applyThickness && shown.thickness >= 0;
    // The thickness is taken over only with its mark, so the dialog's -1 does not get into the
    // record.
    if (options->applyThickness)
        options->thickness = shown.thickness;
    options->applyEdgeColor = shown.applyEdgeColor;
    options->edgeColor = shown.edgeColor;
    // One mark covers both the interior's colour and its transparency, so the two are applied or
    // left alone together.
    options->applyContent = shown.applyInterior;
    options->contentColor = shown.interiorColor;
    options->contentTransparent = shown.interiorTransparent;
    return true;
}

// The dialog has a structure of its own with differently named members, so each value is copied
// across with its mark, and copied back only on confirming. A member added on one side must be
// added in both halves, or the user's choice is lost.
bool RunConstantDialog(SConstantOptions* options)
{
    SGUIConstantDlgOptions shown;
    shown.constantChosen = options->applyName;
    shown.constantName = options->constantName;
    shown.fontSet = options->applyFontName;
    shown.fontName = options->fontName;
    shown.boldSet = options->applyBold;
    // The record keeps bold and italic as numbers, the dialog as switches: any value but 0 shows
    // as on.
    shown.bold = options->bold != 0;
    shown.italicSet = options->applyItalic;
    shown.italic = options->italic != 0;
    shown.textColorSet = options->applyTextColor;
    shown.textColor = options->textColor;
    shown.backgroundSet = options->applyBackground;
    shown.backgroundColor = options->backgroundColor;
    shown.transparentBackground = options->backgroundTransparent;
    if (!GDialogs::DoConstantOptsDlg(&shown))
        return false;
    options->applyName = shown.constantChosen;
    options->constantName = shown.constantName;
    options->applyFontName = shown.fontSet;
    options->fontName = shown.fontName;
    options->applyBold = shown.boldSet;
    // On the way back the switch becomes exactly 1 or 0, so another nonzero value that went in
    // returns as 1.
    options->bold = shown.bold ? 1 : 0;
    options->applyItalic = shown.italicSet;
    options->italic = shown.italic ? 1 : 0;
    options->applyTextColor = shown.textColorSet;
    options->textColor = shown.textColor;
    options->applyBackground = shown.backgroundSet;
    options->backgroundColor = shown.backgroundColor;
    // The transparency has no mark of its own. It travels with the background's mark, although the
    // comparison looks only at the colour.
    options->backgroundTransparent = shown.transparentBackground;
    return true;
}
} // namespace

// --- Options ---

void GPage::EditObjectsOfType(const ObjectEditor& edit, int type, GStdObject* object)
{
    // An empty editor would throw when called, so it is turned away before the selection is looked
    // up.
    if (!edit)
        return;
    // A given object takes precedence over the selection, and the type is then not looked at. If
    // it is not a GUIObject nothing is edited; the selection does not step in for it.
    if (object)
    {
        if (auto* single = dynamic_cast<GUIObject*>(object))
            edit(std::list<GUIObject*>{single});
        return;
    }
    // The list may be empty, and the editor has to cope with that. Its answer is dropped here.
    edit(GetListOfSelected(type));
}

// The selected objects of the type, in display order, go to the kind's
// editor. A double-click on an examine, integral, statistics, curve-fit or
// legend box opens nothing: their options come from their own commands.
void GPage::EditSelectedObjectsOfType(int type, bool, bool)
{
    std::list<GUIObject*> objects;
    // Walking the children by index is what gives the list its order, and with it the object whose
    // values the dialog shows first.
    for (int i = 0; i < GetChildCount(); ++i)
    {
        auto* object = dynamic_cast<GUIObject*>(GetChildPtrFromIndex(i));
        if (!GUtils::Assert(object != nullptr, __FILE__, "GPage::EditSelectedObjectsOfType", __LINE__))
            continue;
        // The exact type is compared, not the class, so types 82 and 83 are never mixed in one
        // list though one editor serves both.
        if (object->IsSelected() && object->GetType() == type)
            objects.push_back(object);
    }
    // The editor is called even when nothing matched; the ones defined below cope with an empty
    // list and open no dialog for it.
    switch (type)
    {
    case 70: EditGraphCartesianOptions(objects); break;
    case 71: EditGraphHistogramOptions(objects); break;
    case 72: EditGraphFFTOptions(objects); break;
    case 73: EditTableOptions(objects); break;
    case 74: EditQTMovieOptions(objects); break;
    case 75: EditQTPictureOptions(objects); break;
    case 76: EditDigitalMeterOptions(objects); break;
    case 77: EditThermometerOptions(objects); break;
    case 78: EditGaugeOptions(objects); break;
    case 79: EditAnimatedMeterOptions(objects); break;
    case 80: EditTextOptions(objects); break;
    case 81: EditTextAnnotationOptions(objects); break;
    case 82:
    // Rectangles and ovals share an editor, which needs the type to name the undo step.
    case 83: EditOvalAndRectOptions(objects, type); break;
    case 87: EditHelperDataInterpCalcOptions(objects, true); break;
    case 91: EditHelperPhotoDistanceOptions(objects); break;
    case 92: EditHelperGCPeakIntegralSummaryOptions(objects); break;
    case 94: EditConstantOptions(objects); break;
    default: break;
    }
}

bool GPage::EditPageOptions()
{
    // Kept through the dialog because the page's spacing may have to be restored from it below.
    const SPageSettings settings = GetPageSettings();
    // Done before the dialog opens, so it holds even if the user cancels.
    SetPageInfoPending(false);
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    // The index counts from 0 and the dialog's page number from 1: index 2 is shown as page 3.
    // With no document the page is shown as 1.
    SPageInfo options = MakePageInfo(settings, document ? document->GetCurrentPageIndex() + 1 : 1);
    if (!GDialogs::DoPageOptionsDlg(&options))
        return false;

    // Recorded only after confirming and before SetPageSettings changes the page.
    if (brain)
        brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_PAGEOPTIONS"), true, false);
    // The settings are built anew from the dialog's record, not patched into the old ones, so a
    // value the record cannot express has to be put back by hand, as the spacing is.
    SPageSettings changed = MakePageSettings(options);
    // No spacing chosen (a page read with another one) keeps the page's own.
    if (!(options.lineSpacing > 0))
        changed.graphPaperSpacing = settings.graphPaperSpacing;
    SetPageSettings(changed);
    // The objects are marked stale after the settings are in place, and the window is told last,
    // so that an update it triggers finds both done.
    MarkAllObjectsStale();
    GMessenger::SendMessageToObject(7, Msg::kUpdateMainWindow, nullptr);
    return true;
}

bool GPage::EditGraphCartesianOptions(const std::list<GUIObject*>& objects)
{
    // Only the graph class is named; the record type is deduced from the dialog's parameter, which
    // in turn picks the matching UnifyRecords and option overloads.
    return EditGraphs<GUIGraphCartesian>(objects, &GDialogs::DoGraphCartesianOptionsDlg,
                                         L"ZUZI_ONGRAPHCARTESIANOPTIONS", false);
}

bool GPage::EditGraphHistogramOptions(const std::list<GUIObject*>& objects)
{
    // The last argument is true because bins are recomputed from the new options, and the
    // application must then be told that data sets changed.
    return EditGraphs<GUIGraphHistogram>(objects, &GDialogs::DoGraphHistogramOptionsDlg,
                                         L"ZUZI_ONGRAPHHISTOGRAMOPTIONS", true);
}

bool GPage::EditGraphFFTOptions(const std::list<GUIObject*>& objects)
{
    return EditGraphs<GUIGraphFFT>(objects, &GDialogs::DoGraphFFTOptionsDlg, L"ZUZI_ONGRAPHFFTOPTIONS", true);
}

bool GPage::EditGraphCartesianXAxisOptions(GUIGraphCartesian* graph)
{
    // No graph answers false, as a cancelled dialog does, while an empty list given to the full
    // options editor answers true.
    if (!graph)
        return false;
    // The full record is read although the dialog is for one axis, because the setter takes a full
    // record; what the dialog leaves alone goes back as it came.
    SGUIGraphCartesianMultiDlgOptions options = graph->GetSGUIGraphCartesianMultiDlgOptions();
    if (!GDialogs::DoXOptionsDlg(&options))
        return false;
    // The braces make a list of one, so the graph takes the same undo, recompute and redraw path
    // as several do. The class must be named, as a braced list gives the compiler nothing to
    // deduce it from.
    ApplyGraphOptions<GUIGraphCartesian>({graph}, options, L"ZUZI_ONGRAPHCARTESIANOPTIONS", false);
    return true;
}

bool GPage::EditGraphCartesianYAxisOptions(GUIGraphCartesian* graph, bool rightAxis)
{
    if (!graph)
        return false;
    SGUIGraphCartesianMultiDlgOptions options = graph->GetSGUIGraphCartesianMultiDlgOptions();
    // Both dialogs work on the same record, which holds the left and the right axis, so only the
    // choice of dialog depends on the side.
    const bool accepted =
        rightAxis ? GDialogs::DoDoubleYOptionsDlg(&options) : GDialogs::DoYOptionsDlg(&options);
    if (!accepted)
        return false;
    ApplyGraphOptions<GUIGraphCartesian>({graph}, options, L"ZUZI_ONGRAPHCARTESIANOPTIONS", false);
    return true;
}

bool GPage::EditTableOptions(const std::list<GUIObject*>& objects)
{
    SObjectEditor<GUITable, SGUITableDlgOptions> kind;
    kind.undoKey = L"ZUZI_ONTABLEOPTIONS";
    // A running cell edit is dropped so the columns read are the table's own.
    kind.beforeRead = [](GUITable* table, bool) { table->DeactivateLocalEditIfActive(false); };
    kind.read = [](GUITable* table) { return table->GetSGUITableDlgOptions(); };
    kind.compare = CompareTableOptions;
    kind.dialog = &GDialogs::DoTableOptionsDlg;
    kind.write = [](GUITable* table, const SGUITableDlgOptions& options) { table->SetSGUITableDlgOptions(options); };
    // contentChanged keeps its default here, so the tables are told of changed content after the
    // write.
    return EditWithCommonPattern(objects, kind);
}

// A movie's name is its file: movies of different files keep their own, and
// a shared speed goes to all only when they agree on it.
void CompareMovieOptions(SMovieOptions& kept, const SMovieOptions& other)
{
    // The path stands for the movie: when paths differ the mark goes off and confirming does not
    // point all movies at one file.
    Unify(kept.fileValid, kept.filePath, other.filePath);
    Unify(kept.rateValid, kept.replaySpeed, other.replaySpeed);
}

bool GPage::EditQTMovieOptions(const std::list<GUIObject*>& objects)
{
    SObjectEditor<GUIQuickTimeMovie, SMovieOptions> kind;
    kind.undoKey = L"ZUZI_ONQTMOVIEOPTIONS";
    // Only the first movie's running edit is dropped, whereas the table editor does this for all
    // its objects.
    kind.beforeRead = [](GUIQuickTimeMovie* movie, bool first)
    {
        if (first)
            movie->DeactivateLocalEditIfActive(false);
    };
    // The getter fills a record passed to it, while the pattern expects one returned; the lambda
    // bridges the two.
    kind.read = [](GUIQuickTimeMovie* movie)
    {
        SMovieOptions options;
        movie->GetMovieOptions(options);
        return options;
    };
    kind.compare = CompareMovieOptions;
    // A replay running under the dialog would move the movies it edits.
    kind.dialog = [](SMovieOptions* options)
    {
        // The call is not tied to one movie, and it comes before the dialog, so a replay stays
        // stopped even when the user cancels.
        GUIQuickTimeMovie::StopReplay();
        return GDialogs::DoMovieOptionsDlg(options);
    };
    kind.write = [](GUIQuickTimeMovie* movie, const SMovieOptions& options) { movie->ApplyMovieOptions(options); };
    return EditWithCommonPattern(objects, kind);
}

bool GPage::EditQTPictureOptions(const std::list<GUIObject*>& objects)
{
    SObjectEditor<GUIQuickTimePicture, SPictureOptions> kind;
    kind.undoKey = L"ZUZI_ONQTPICTUREOPTIONS";
    kind.beforeRead = [](GUIQuickTimePicture* picture, bool first)
    {
        if (first)
            picture->DeactivateLocalEditIfActive(false);
    };
    kind.read = [](GUIQuickTimePicture* picture)
    {
        SPictureOptions options;
        picture->GetPictureOptions(options);
        return options;
    };
    // Pictures of different files keep their own.
    kind.compare = [](SPictureOptions& shared, const SPictureOptions& other)
    {
        if (other.filePath != shared.filePath)
            shared.fileValid = false;
    };
    // The picture class runs its own dialog and takes a reference, where the pattern hands over a
    // pointer.
    kind.dialog = [](SPictureOptions* options) { return GUIQuickTimePicture::RunPictureOptionsDialog(*options); };
    kind.write = [](GUIQuickTimePicture* picture, const SPictureOptions& options)
    {
        // The redraw is asked for only once the new options are in. The pattern's change notice
        // for the same picture follows after both.
        picture->ApplyPictureOptions(options);
        picture->InvalidateAndRedraw();
    };
    return EditWithCommonPattern(objects, kind);
}

bool GPage::EditDigitalMeterOptions(const std::list<GUIObject*>& objects)
{
    SObjectEditor<GUIDigitalMeter, SGUIDigitalMeterDlgOptions> kind;
    kind.undoKey = L"ZUZI_ONMETEROPTIONS";
    kind.read = [](GUIDigitalMeter* meter) { return meter->GetOptions(); };
    kind.compare = CompareDigitalMeterOptions;
    // The dialog's function fits the pattern's signature as it stands, so no wrapper is needed.
    kind.dialog = &GDialogs::DoDigitalMeterOptionsDlg;
    kind.write = [](GUIDigitalMeter* meter, const SGUIDigitalMeterDlgOptions& options) { meter->SetOptions(options); };
    return EditWithCommonPattern(objects, kind);
}

bool GPage::EditThermometerOptions(const std::list<GUIObject*>& objects)
{
    SObjectEditor<GUIThermometer, SGUIThermometerDlgOptions> kind;
    kind.undoKey = L"ZUZI_ONTHERMOMETEROPTIONS";
    kind.read = [](GUIThermometer* meter) { return meter->GetOptions(); };
    kind.compare = CompareThermometerOptions;
    kind.dialog = &GDialogs::DoThermometerOptionsDlg;
    kind.write = [](GUIThermometer* meter, const SGUIThermometerDlgOptions& options) { meter->SetOptions(options); };
    // Thermometers get no change notice after the write; what they show anew rests on SetOptions
    // and on the redraw message that closes the pattern.
    kind.contentChanged = false;
    return EditWithCommonPattern(objects, kind);
}

bool GPage::EditGaugeOptions(const std::list<GUIObject*>& objects)
{
    SObjectEditor<GUIGauge, SGUIGaugeDlgOptions> kind;
    kind.undoKey = L"ZUZI_ONGAUGEOPTIONS";
    kind.read = [](GUIGauge* meter) { return meter->GetOptions(); };
    // This comparison also clears the range's marks when the gauges disagree on autoscaling, so
    // the dialog may get a range marked as mixed although the numbers agree.
    kind.compare = CompareGaugeOptions;
    kind.dialog = &GDialogs::DoGaugeOptionsDlg;
    kind.write = [](GUIGauge* meter, const SGUIGaugeDlgOptions& options) { meter->SetOptions(options); };
    return EditWithCommonPattern(objects, kind);
}

bool GPage::EditAnimatedMeterOptions(const std::list<GUIObject*>& objects)
{
    SObjectEditor<GUIAnimatedMeter, SGUIAnimatedMeterDlgOptions> kind;
    kind.undoKey = L"ZUZI_ONANIMATEDMETEROPTIONS";
    kind.read = [](GUIAnimatedMeter* meter) { return meter->GetSGUIAnimatedMeterDlgOptions(); };
    // The comparison treats the first arrow's x apart from the others, so the arrows must not be
    // reordered between record and dialog.
    kind.compare = CompareAnimatedMeterOptions;
    kind.dialog = &GDialogs::DoAnimatedMeterOptionsDlg;
    kind.write = [](GUIAnimatedMeter* meter, const SGUIAnimatedMeterDlgOptions& options)
    { meter->SetSGUIAnimatedMeterDlgOptions(options); };
    return EditWithCommonPattern(objects, kind);
}

bool GPage::EditTextOptions(const std::list<GUIObject*>& objects)
{
    SObjectEditor<GUIText, SGUITextDlgOptions> kind;
    kind.undoKey = L"ZUZI_ONTEXTOPTIONS";
    // Read while the text may still be in editing; ending the edit first would let it change the
    // object before its options are taken.
    kind.read = [](GUIText* text) { return text->GetSGUITextDlgOptions(); };
    // What was typed is kept, after the options were read.
    kind.afterRead = [](GUIText* text, bool) { text->DeactivateLocalEditIfActive(true); };
    kind.compare = [](SGUITextDlgOptions& kept, const SGUITextDlgOptions& other)
    { CompareTextOptions(kept, other, true); };
    kind.dialog = &GDialogs::DoTextOptionsDlg;
    kind.write = [](GUIText* text, const SGUITextDlgOptions& options) { text->SetSGUITextDlgOptions(options); };
    return EditWithCommonPattern(objects, kind);
}

bool GPage::EditTextAnnotationOptions(const std::list<GUIObject*>& objects)
{
    SObjectEditor<GUITextAnnotation, SGUITextAnnotationDlgOptions> kind;
    kind.undoKey = L"ZUZI_ONTEXTANNOTATIONOPTIONS";
    kind.read = [](GUITextAnnotation* note) { return note->GetSGUITextAnnotationDlgOptions(); };
    // true keeps what was typed, as in the plain text editor; tables, movies and pictures pass
    // false and drop it.
    kind.afterRead = [](GUITextAnnotation* note, bool) { note->DeactivateLocalEditIfActive(true); };
    kind.compare = CompareTextAnnotationOptions;
    kind.dialog = &GDialogs::DoTextAnnotationOptionsDlg;
    kind.write = [](GUITextAnnotation* note, const SGUITextAnnotationDlgOptions& options)
    { note->SetSGUITextAnnotationDlgOptions(options); };
    return EditWithCommonPattern(objects, kind);
}

bool GPage::EditOvalAndRectOptions(const std::list<GUIObject*>& objects, int type)
{
    SObjectEditor<GUIOvalOrRect, SOvalAndRectOptions> kind;
    // The type decides nothing but this text. The shapes are not filtered by it, so a caller has
    // to pass a list that fits.
    kind.undoKey = type == kRectangleType ? L"ZUZI_ONRECTANGLEOPTIONS" : L"ZUZI_ONOVALOPTIONS";
    kind.read = [](GUIOvalOrRect* shape) { return shape->GetOptions(); };
    kind.compare = CompareOvalAndRectOptions;
    // Goes through the translating function above, since an edge wider than the dialog's list
    // needs handling on the way in and out.
    kind.dialog = [](SOvalAndRectOptions* options) { return RunOvalAndRectDialog(options); };
    kind.write = [](GUIOvalOrRect* shape, const SOvalAndRectOptions& options) { shape->SetOptions(options); };
    return EditWithCommonPattern(objects, kind);
}

bool GPage::EditConstantOptions(const std::list<GUIObject*>& objects)
{
    SObjectEditor<GUIConstant, SConstantOptions> kind;
    kind.undoKey = L"ZUZI_ONMATHCONSTANTSOPTIONS";
    // A value typed into a further control is kept before its options are read.
    kind.beforeRead = [](GUIConstant* constant, bool first)
    {
        if (!first)
            constant->DeactivateLocalEditIfActive(true);
    };
    kind.read = [](GUIConstant* constant) { return constant->GetOptions(); };
    kind.compare = CompareConstantOptions;
    kind.dialog = [](SConstantOptions* options) { return RunConstantDialog(options); };
    kind.write = [](GUIConstant* constant, const SConstantOptions& options) { constant->SetOptions(options); };
    // The redraw is asked for as the last step for each control, after the write and the change
    // notice.
    kind.after = [](GUIConstant* constant) { constant->InvalidateAndRedraw(); };
    return EditWithCommonPattern(objects, kind);
}
