// The page's options commands. Those whose own work is not
// built yet do nothing and answer as their callers need (noted at each).
#include "GPage.h"

#include "GApplicationBrain.h"
#include "GDialogs.h"
#include "GTextUtils.h"
#include "GUIGraphCartesian.h"
#include "GUIGraphFFT.h"
#include "GUIGraphHistogram.h"
#include "GUIObject.h"

#include <functional>
#include <vector>

namespace
{
// A value that differs between graphs edited together is left as each graph
// has it: its apply flag goes off.
template <class Value> void Unify(bool& apply, const Value& kept, const Value& other)
{
    if (!(kept == other))
        apply = false;
}

bool SameColor(const GXColor& a, const GXColor& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha &&
           a.standardIndex == b.standardIndex;
}

void UnifyColumns(bool& apply, std::vector<int>& kept, const std::vector<int>& other)
{
    if (kept == other)
        return;
    apply = false;
    kept.clear();
}

void UnifyAxis(SGraphYAxisOptions& kept, const SGraphYAxisOptions& other)
{
    UnifyColumns(kept.applyColumns, kept.columnIDs, other.columnIDs);
    Unify(kept.applyScaleMode, kept.scaleMode, other.scaleMode);
    Unify(kept.applyMinimum, kept.minimum, other.minimum);
    Unify(kept.applyMaximum, kept.maximum, other.maximum);
    Unify(kept.applyLabel, kept.label, other.label);
    Unify(kept.applyShown, kept.shown, other.shown);
    Unify(kept.logarithmicKnown, kept.logarithmic, other.logarithmic);
}

// The first record keeps the values all graphs share.
void UnifyRecords(SGUIGraphCartesianMultiDlgOptions& kept, const SGUIGraphCartesianMultiDlgOptions& other)
{
    Unify(kept.applyTraceErrorBars, kept.showTraceErrorBars, other.showTraceErrorBars);
    Unify(kept.applyBaseErrorBars, kept.showBaseErrorBars, other.showBaseErrorBars);
    Unify(kept.applyPointProtectors, kept.showPointProtectors, other.showPointProtectors);
    Unify(kept.applyConnectLines, kept.connectLines, other.connectLines);
    Unify(kept.applyBarGraph, kept.barGraph, other.barGraph);
    Unify(kept.applyShowPoints, kept.showPoints, other.showPoints);
    Unify(kept.applyShowTangent, kept.showTangent, other.showTangent);
    Unify(kept.applyInterpolate, kept.interpolate, other.interpolate);
    Unify(kept.applyCursorStatus, kept.showCursorStatus, other.showCursorStatus);
    Unify(kept.applyShowLegend, kept.showLegend, other.showLegend);
    Unify(kept.applyTitle, kept.title, other.title);
    if (!SameColor(kept.titleColor, other.titleColor))
        kept.applyTitleColor = false;
    Unify(kept.applyMajorTickStyle, kept.majorTickStyle, other.majorTickStyle);
    if (!SameColor(kept.majorTickColor, other.majorTickColor))
        kept.applyMajorTickColor = false;
    Unify(kept.applyMinorTickStyle, kept.minorTickStyle, other.minorTickStyle);
    if (!SameColor(kept.minorTickColor, other.minorTickColor))
        kept.applyMinorTickColor = false;
    Unify(kept.applyAddNewData, kept.addNewData, other.addNewData);
    Unify(kept.applyDrawRainbow, kept.drawRainbow, other.drawRainbow);

    SGraphXAxisOptions& x = kept.xAxis;
    Unify(x.applyColumn, x.label, other.xAxis.label);
    Unify(x.applyScaleMode, x.scaleMode, other.xAxis.scaleMode);
    Unify(x.applyMinimum, x.minimum, other.xAxis.minimum);
    Unify(x.applyMaximum, x.maximum, other.xAxis.maximum);
    // The strip chart's width stands in for the minimum.
    Unify(x.applyMinimum, x.stripChartWidth, other.xAxis.stripChartWidth);
    Unify(x.applyTickAngle, x.tickAngle, other.xAxis.tickAngle);
    Unify(x.applyShowAllValues, x.showAllValuesAsMajorTicks, other.xAxis.showAllValuesAsMajorTicks);
    Unify(x.logarithmicKnown, x.logarithmic, other.xAxis.logarithmic);
    UnifyAxis(kept.leftAxis, other.leftAxis);
    UnifyAxis(kept.rightAxis, other.rightAxis);
}

// One undo step, then the record on every graph, which redraws; the
// application hears that objects changed.
void ApplyCartesianOptions(const std::vector<GUIGraphCartesian*>& graphs,
                           const SGUIGraphCartesianMultiDlgOptions& options)
{
    GApplicationBrain* brain = GetAppBrain();
    if (brain)
        brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_ONGRAPHCARTESIANOPTIONS"), true, false);
    for (GUIGraphCartesian* graph : graphs)
    {
        graph->SetSGUIGraphCartesianMultiDlgOptions(options);
        graph->DependentDataChanged();
        graph->InvalidateAndRedraw();
    }
    if (brain)
    {
        brain->Message(52, nullptr);
        brain->Message(573, nullptr);
    }
}

// The FFT graphs' shared values; the region has no flag and is the first
// graph's, and the first graph's columns stay in the record unapplied.
void UnifyRecords(SGUIGraphFFTOptions& kept, const SGUIGraphFFTOptions& other)
{
    Unify(kept.applyTitle, kept.title, other.title);
    if (!SameColor(kept.titleColor, other.titleColor))
        kept.applyTitleColor = false;
    Unify(kept.applyShowLegend, kept.showLegend, other.showLegend);
    Unify(kept.applyShowPeakFrequency, kept.showPeakFrequency, other.showPeakFrequency);
    Unify(kept.applyHighPassFilter, kept.highPassFilter, other.highPassFilter);
    Unify(kept.applyWindow, kept.window, other.window);
    Unify(kept.applyConnectLines, kept.connectLines, other.connectLines);
    Unify(kept.applyMajorTickStyle, kept.majorTickStyle, other.majorTickStyle);
    if (!SameColor(kept.majorTickColor, other.majorTickColor))
        kept.applyMajorTickColor = false;
    Unify(kept.applyMinorTickStyle, kept.minorTickStyle, other.minorTickStyle);
    if (!SameColor(kept.minorTickColor, other.minorTickColor))
        kept.applyMinorTickColor = false;
    Unify(kept.applyBaseColumnName, kept.baseColumnName, other.baseColumnName);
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
    Unify(kept.applyTitle, kept.title, other.title);
    if (!SameColor(kept.titleColor, other.titleColor))
        kept.applyTitleColor = false;
    Unify(kept.applyShowLegend, kept.showLegend, other.showLegend);
    Unify(kept.applyMajorTickStyle, kept.majorTickStyle, other.majorTickStyle);
    if (!SameColor(kept.majorTickColor, other.majorTickColor))
        kept.applyMajorTickColor = false;
    Unify(kept.applyMinorTickStyle, kept.minorTickStyle, other.minorTickStyle);
    if (!SameColor(kept.minorTickColor, other.minorTickColor))
        kept.applyMinorTickColor = false;
    Unify(kept.applyAddNewData, kept.addNewData, other.addNewData);
    Unify(kept.applyBinSize, kept.binSize, other.binSize);
    Unify(kept.applyBinDivide, kept.binDivide, other.binDivide);
    Unify(kept.applyXScaleMode, kept.xScaleMode, other.xScaleMode);
    Unify(kept.applyXMin, kept.xMin, other.xMin);
    Unify(kept.applyXMax, kept.xMax, other.xMax);
    Unify(kept.applyXLabel, kept.xLabel, other.xLabel);
    Unify(kept.applyStackColumns, kept.stackColumns, other.stackColumns);
    UnifyColumns(kept.applyColumns, kept.columnIDs, other.columnIDs);
    Unify(kept.applyYScaleMode, kept.yScaleMode, other.yScaleMode);
    Unify(kept.applyYMin, kept.yMin, other.yMin);
    Unify(kept.applyYMax, kept.yMax, other.yMax);
    Unify(kept.applyYLabel, kept.yLabel, other.yLabel);
}

template <class Graph> std::vector<Graph*> GraphsOf(const std::list<GUIObject*>& objects)
{
    std::vector<Graph*> graphs;
    for (GUIObject* object : objects)
        if (auto* graph = dynamic_cast<Graph*>(object))
            graphs.push_back(graph);
    return graphs;
}

// One undo step, then the record on every graph, which recomputes and
// redraws; the data browser and the application hear of the change.
template <class Graph>
void ApplyBinGraphOptions(const std::vector<Graph*>& graphs, const wchar_t* undoKey,
                          const std::function<void(Graph*)>& apply)
{
    GApplicationBrain* brain = GetAppBrain();
    if (brain)
        brain->RecordComboUndo(GTextUtils::GetStringByKey(undoKey), true, false);
    for (Graph* graph : graphs)
    {
        apply(graph);
        graph->DependentDataChanged();
        graph->InvalidateAndRedraw();
    }
    if (brain)
    {
        brain->Message(174, nullptr);
        brain->Message(52, nullptr);
        brain->Message(573, nullptr);
    }
}
} // namespace

// --- Options ---

void GPage::EditObjectsOfType(const ObjectEditor& edit, int type, GStdObject* object)
{
    if (!edit)
        return;
    if (object)
    {
        if (auto* single = dynamic_cast<GUIObject*>(object))
            edit(std::list<GUIObject*>{single});
        return;
    }
    edit(GetListOfSelected(type));
}

// The options dialogs come with the page's options editors; none is shown.
void GPage::EditSelectedObjectsOfType(int, bool, bool) {}

bool GPage::EditPageOptions()
{
    return false;
}

bool GPage::EditGraphCartesianOptions(const std::list<GUIObject*>& objects)
{
    std::vector<GUIGraphCartesian*> graphs;
    for (GUIObject* object : objects)
        if (auto* graph = dynamic_cast<GUIGraphCartesian*>(object))
            graphs.push_back(graph);
    if (graphs.empty())
        return true;
    SGUIGraphCartesianMultiDlgOptions options = graphs.front()->GetSGUIGraphCartesianMultiDlgOptions();
    for (std::size_t i = 1; i < graphs.size(); ++i)
        UnifyRecords(options, graphs[i]->GetSGUIGraphCartesianMultiDlgOptions());
    if (!GDialogs::DoGraphCartesianOptionsDlg(&options))
        return false;
    ApplyCartesianOptions(graphs, options);
    return true;
}

bool GPage::EditGraphHistogramOptions(const std::list<GUIObject*>& objects)
{
    const std::vector<GUIGraphHistogram*> graphs = GraphsOf<GUIGraphHistogram>(objects);
    if (graphs.empty())
        return true;
    SGUIGraphHistogramMultiDlgOptions options = graphs.front()->GetSGUIGraphHistogramMultiDlgOptions();
    for (std::size_t i = 1; i < graphs.size(); ++i)
        UnifyRecords(options, graphs[i]->GetSGUIGraphHistogramMultiDlgOptions());
    if (!GDialogs::DoGraphHistogramOptionsDlg(&options))
        return false;
    ApplyBinGraphOptions<GUIGraphHistogram>(graphs, L"ZUZI_ONGRAPHHISTOGRAMOPTIONS",
                                            [&options](GUIGraphHistogram* graph)
                                            { graph->SetSGUIGraphHistogramMultiDlgOptions(options, false); });
    return true;
}

bool GPage::EditGraphFFTOptions(const std::list<GUIObject*>& objects)
{
    const std::vector<GUIGraphFFT*> graphs = GraphsOf<GUIGraphFFT>(objects);
    if (graphs.empty())
        return true;
    SGUIGraphFFTOptions options = graphs.front()->GetSGUIGraphFFTOptions();
    for (std::size_t i = 1; i < graphs.size(); ++i)
        UnifyRecords(options, graphs[i]->GetSGUIGraphFFTOptions());
    if (!GDialogs::DoGraphFFTOptionsDlg(&options))
        return false;
    ApplyBinGraphOptions<GUIGraphFFT>(graphs, L"ZUZI_ONGRAPHFFTOPTIONS",
                                      [&options](GUIGraphFFT* graph)
                                      { graph->SetSGUIGraphFFTOptions(options); });
    return true;
}

bool GPage::EditGraphCartesianXAxisOptions(GUIGraphCartesian* graph)
{
    if (!graph)
        return false;
    SGUIGraphCartesianMultiDlgOptions options = graph->GetSGUIGraphCartesianMultiDlgOptions();
    if (!GDialogs::DoXOptionsDlg(&options))
        return false;
    ApplyCartesianOptions({graph}, options);
    return true;
}

bool GPage::EditGraphCartesianYAxisOptions(GUIGraphCartesian* graph, bool rightAxis)
{
    if (!graph)
        return false;
    SGUIGraphCartesianMultiDlgOptions options = graph->GetSGUIGraphCartesianMultiDlgOptions();
    const bool accepted =
        rightAxis ? GDialogs::DoDoubleYOptionsDlg(&options) : GDialogs::DoYOptionsDlg(&options);
    if (!accepted)
        return false;
    ApplyCartesianOptions({graph}, options);
    return true;
}

bool GPage::EditTableOptions(const std::list<GUIObject*>&)
{
    return false;
}

bool GPage::EditQTMovieOptions(const std::list<GUIObject*>&)
{
    return false;
}

bool GPage::EditQTPictureOptions(const std::list<GUIObject*>&)
{
    return false;
}

bool GPage::EditDigitalMeterOptions(const std::list<GUIObject*>&)
{
    return false;
}

bool GPage::EditThermometerOptions(const std::list<GUIObject*>&)
{
    return false;
}

bool GPage::EditGaugeOptions(const std::list<GUIObject*>&)
{
    return false;
}

bool GPage::EditAnimatedMeterOptions(const std::list<GUIObject*>&)
{
    return false;
}

bool GPage::EditTextOptions(const std::list<GUIObject*>&)
{
    return false;
}

bool GPage::EditTextAnnotationOptions(const std::list<GUIObject*>&)
{
    return false;
}

bool GPage::EditOvalAndRectOptions(const std::list<GUIObject*>&, int)
{
    return false;
}

bool GPage::EditConstantOptions(const std::list<GUIObject*>&)
{
    return false;
}
