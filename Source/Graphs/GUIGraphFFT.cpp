/*
 * Turns data columns into a frequency spectrum drawn as bars, with a GFFTSource doing the
 * calculation. Inputs travel as a flat list of (base, column) pairs: a drop is turned into pairs
 * by PreProcessDropppedColumns, and AddDataObjects gives them to the source, creating the data
 * source first if needed. The base is remembered by label, not by id, and GetAnalysedColumnIDs
 * tells bases from analysed columns by that label alone, so the label and the inputs must change
 * together. Settings are only stored here, so applying an options record also posts the source a
 * request to generate its data again.
 */
#include "GUIGraphFFT.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GFFTSource.h"
#include "GFileIO.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUIGraphCartesian.h"
#include "GUtils.h"
#include "SAxisTitleRun.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kCartesianGraphType = 70;

// Null when there is no application brain, so callers test the result before using it.
GDataWorld* World()
{
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->GetDataWorld() : nullptr;
}

// The cast gives null for an object that is not a column, so one test by the caller covers a wrong
// type as well as a missing object.
GColumn* ColumnOf(int id)
{
    return dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id));
}

// The data set of a dropped object: its parent, or the object itself when a
// whole data set was dropped.
GDataSet* DataSetOf(GDataWorld& world, int id)
{
    if (auto* dataSet = dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(id)))
        return dataSet;
    return world.GetParentDataSet(id);
}

// The first two valid numbers of the column, as many as there are.
std::vector<double> FirstValidValues(const GColumn& column)
{
    std::vector<double> values;
    // Stops at the second hit, so a long column is not read to its end. Cells without a valid
    // number are skipped: cells (empty, 2.0, empty, 2.5) give {2.0, 2.5}.
    for (std::uint32_t row = 0; row < column.GetNumCells() && values.size() < 2; ++row)
        if (column.IsValidNumber(row))
            values.push_back(column.GetValueAt(row));
    return values;
}
} // namespace

GUIGraphFFT::GUIGraphFFT(GStdObject* parent) : GUIGraphWithBins(72, parent)
{
    // The default record has every apply flag on, so this call also writes the title and the base
    // column name. The lines below replace what a new graph must not take from it and therefore
    // have to come after.
    SetSGUIGraphFFTOptions(GetDefaultSGUIGraphFFTOptions());
    RemoveAllTraces();
    SetBaseColumnID(0, false);
    mShowPoints = false;
    mShowLegend = false;
    mShowTangent = false;
    mInterpolate = false;
    mShowCursorStatus = false;
    mShowCursorDelta = false;
    mSelectedRegion = false;
    mSelectedRegionFrom = 0.0;
    mSelectedRegionTo = 0.0;
    // The defaults may have put the time column's name here. It is emptied again because
    // PreProcessDropppedColumns picks a base from the dropped data only while the name is empty.
    mFFTBaseColumnName.clear();
    // Made after the options were applied, since they overwrite mTitle with the record's title.
    mTitle = MakeNewBinGraphName();
    SetBroadcastCount(GetBroadcastCount() + 1);
}

// Ends a local edit while the FFT part of the object still exists; once this body is left, virtual
// calls no longer reach this class.
GUIGraphFFT::~GUIGraphFFT()
{
    DeactivateLocalEditIfActive(true);
}

// --- Document ---

void GUIGraphFFT::WriteToXDUDStream(std::wostream& stream)
{
    using T = GFileIO;
    if (!IsWriteOn())
        return;
    // Flags are stored as "1" or "0", and ProcessTag takes exactly 1 as on.
    auto flag = [&](int tag, bool value) { T::WriteTag(stream, tag, value ? L"1" : L"0"); };
    T::WriteStartTag(stream, T::kTagPageGraphFFT, true);
    // The common elements go inside this graph's own element, so this call has to stay between the
    // start tag and the end tag.
    GUIGraphWithBins::WriteToXDUDStream(stream);
    flag(T::kTagFFTShowPeakFrequency, mShowPeakFrequency);
    flag(T::kTagFFTHighPassFilter, mHighPassFilter);
    flag(T::kTagFFTWindow, mWindow);
    // Column labels are free text, so the name is escaped here and ProcessTag undoes it. The two
    // calls must stay a matching pair.
    T::WriteTag(stream, T::kTagFFTBaseColumnName, GTextUtils::EscapeCharacters(mFFTBaseColumnName, true));
    flag(T::kTagSelectedRegion, mSelectedRegion);
    T::WriteDouble(stream, T::kTagSelectedRegionFrom, mSelectedRegionFrom);
    T::WriteDouble(stream, T::kTagSelectedRegionTo, mSelectedRegionTo);
    T::WriteEndTag(stream, T::kTagPageGraphFFT, true);
}

// Reads one element back into its field and returns true once it is handled. Tags this class does
// not know go to the bin graph, whose answer is passed on.
bool GUIGraphFFT::ProcessTag(GFileIO& reader, int tag)
{
    using T = GFileIO;
    StSuspendedBroadcasts quiet(*this);
    auto content = [&] { return reader.GetTagContent(tag); };
    // Any number other than 1 reads as off.
    auto flag = [&] { return GTextUtils::ConvertStringToInteger(content()) == 1; };
    // A damaged number leaves the value as it was.
    auto real = [&](double fallback)
    {
        // The parsed value is tested before it is used, so an infinity or NaN never reaches the
        // region's ends.
        const double value = GTextUtils::ConvertStringToNumber(content());
        return std::isfinite(value) ? value : fallback;
    };
    switch (tag)
    {
    case T::kTagFFTShowPeakFrequency:
        mShowPeakFrequency = flag();
        return true;
    case T::kTagFFTHighPassFilter:
        mHighPassFilter = flag();
        return true;
    case T::kTagFFTWindow:
        mWindow = flag();
        return true;
    case T::kTagFFTBaseColumnName:
        mFFTBaseColumnName = GTextUtils::UnescapeCharacters(content());
        return true;
    case T::kTagSelectedRegion:
        mSelectedRegion = flag();
        return true;
    case T::kTagSelectedRegionFrom:
        mSelectedRegionFrom = real(mSelectedRegionFrom);
        return true;
    case T::kTagSelectedRegionTo:
        mSelectedRegionTo = real(mSelectedRegionTo);
        return true;
    default:
        return GUIGraphWithBins::ProcessTag(reader, tag);
    }
}

// --- Messages ---

int GUIGraphFFT::Message(int message, void* data)
{
    switch (message)
    {
    case Msg::kLatestRunCopied:
    {
        GBulkSource* source = GetBulkSource();
        // Without a source there are no inputs to match, so the message goes on to the bin graph.
        if (!source)
            break;
        const auto* copies = static_cast<const std::vector<IDPair>*>(data);
        if (!GUtils::Assert(copies != nullptr, __FILE__, "GUIGraphFFT::Message", __LINE__))
            return 0;
        std::vector<int> inputs;
        source->GetInputIDs(inputs);
        std::vector<int> collected;
        // The inputs form the outer loop so that the copies come out in input order, which keeps
        // each base next to its column whatever the order of the copies. Inputs {3, 7, 3, 8} with
        // copies 8→18, 3→13, 7→17 give {13, 17, 13, 18}. Looping over the copies first would break
        // up the pairs.
        for (int input : inputs)
            for (const IDPair& copy : *copies)
                if (copy.first == input)
                    collected.push_back(copy.second);
        // An odd count means that some input has no copy or more than one, so the list cannot be
        // cut into pairs. Nothing is added then, and the bin graph gets the message.
        if (collected.empty() || collected.size() % 2 != 0)
            break;
        for (std::size_t i = 0; i + 1 < collected.size(); i += 2)
            AddColumnsToGraph({collected[i], collected[i + 1]});
        // Zero stands for all analysed columns, so the outputs of the new pairs get their input
        // colours too.
        SyncOutputColumnColours(0);
        mSelectionActive = false;
        return 0;
    }
    case Msg::kObjectDeleted:
        if (data)
        {
            // The first input is the base of the first pair. When that column goes, its label is
            // dropped so that the next drop can choose a new base. This relies on the source still
            // listing the deleted id, so it is done before the bin graph handles the message.
            const std::vector<int> inputs = GetSourceInputIDs();
            if (!inputs.empty() && inputs.front() == *static_cast<int*>(data))
                mFFTBaseColumnName.clear();
        }
        break;
    default:
        break;
    }
    return GUIGraphWithBins::Message(message, data);
}

void GUIGraphFFT::DebugTrace()
{
    GUIGraphWithBins::DebugTrace();
}

void GUIGraphFFT::Copy(GStdObject* other)
{
    // The common part is copied before the type test, so an object that is not an FFT graph still
    // passes on what the bin graph takes from it; only the FFT settings are then left as they
    // were.
    GUIGraphWithBins::Copy(other);
    auto* source = dynamic_cast<GUIGraphFFT*>(other);
    if (!GUtils::Assert(source != nullptr, __FILE__, "GUIGraphFFT::Copy", __LINE__))
        return;
    mFFTBaseColumnName = source->mFFTBaseColumnName;
    mShowPeakFrequency = source->mShowPeakFrequency;
    mHighPassFilter = source->mHighPassFilter;
    mWindow = source->mWindow;
}

std::wstring GUIGraphFFT::GetContextualMenuKey() const
{
    return GTextUtils::GetStringByKey(L"ZUZI_RMB_GRAPH_FFT");
}

// --- Axis titles ---

std::wstring GUIGraphFFT::GetXAxisLabelText() const
{
    if (!mXLabel.empty())
        return mXLabel;
    // The two texts are joined as they are, so any space or bracket before the units has to be
    // part of the units text.
    return GTextUtils::GetStringByKey(L"ZUZI_FREQUENCY") + GTextUtils::GetStringByKey(L"ZUZI_FREQUENCY_UNITS");
}

std::wstring GUIGraphFFT::GetYAxisLabelText() const
{
    if (!mYLabel.empty())
        return mYLabel;
    return GTextUtils::GetStringByKey(L"ZUZI_FFT_AXIS_NAME");
}

// The width is not used: the title is one text in one colour and is not fitted to the axis here.
std::vector<SAxisTitleRun> GUIGraphFFT::GetXAxisDisplayStrings(GXDrawingContext* context, double,
                                                                const GFontSpec& font)
{
    return OneDisplayString(context, font, GetXAxisLabelText(), mXLabelColor);
}

std::vector<SAxisTitleRun> GUIGraphFFT::GetYAxisDisplayStrings(GXDrawingContext* context, double,
                                                                const GFontSpec& font)
{
    return OneDisplayString(context, font, GetYAxisLabelText(), mYLabelColor);
}

// --- Bin graph ---

double GUIGraphFFT::GetBinSize() const
{
    // The first trace pair whose base column exists and holds a valid number decides; later pairs
    // are not looked at. In an output pair the base column is the frequency column.
    for (const STracePair& pair : TracePairs())
    {
        const GColumn* frequencies = ColumnOf(pair.baseColumnID);
        if (!frequencies)
            continue;
        const std::vector<double> first = FirstValidValues(*frequencies);
        if (first.empty())
            continue;
        // Equal first frequencies, or a single one, give no step; every bin
        // position divides by it.
        const double step = first.size() == 2 ? first[1] - first[0] : 0.0;
        // Frequencies 0.0 and 0.5 give 0.5. A falling pair such as 5.0 and 4.0 gives -1.0, which
        // is refused, and the size becomes 1.0.
        return std::isfinite(step) && step > 0.0 ? step : 1.0;
    }
    return 1.0;
}

// Gives the lower edge of the first bar. With frequencies 0.0 and 0.5 the bin size is 0.5 and the
// result -0.25, so the first bar runs from -0.25 to 0.25 around 0.0. GetBinSize skips the same
// pairs as this loop, so both values come from the same frequency column; keep their conditions
// alike.
double GUIGraphFFT::GetBinDivide() const
{
    for (const STracePair& pair : TracePairs())
        if (const GColumn* frequencies = ColumnOf(pair.baseColumnID))
            if (const std::vector<double> first = FirstValidValues(*frequencies); !first.empty())
                return first.front() - GetBinSize() / 2.0;
    return 0.0;
}

void GUIGraphFFT::SyncOutputColumnColours(int inputID)
{
    // Only the FFT source can tell which outputs belong to an input, so with no source, or one of
    // another type, the colours stay as they are.
    auto* source = dynamic_cast<GFFTSource*>(GetBulkSource());
    if (!source)
        return;
    // The base columns are left out of the full list, so only analysed columns pass on their
    // colours.
    const std::vector<int> inputs = inputID != 0 ? std::vector<int>{inputID} : GetAnalysedColumnIDs();
    for (int id : inputs)
    {
        const GColumn* input = ColumnOf(id);
        if (!input)
            continue;
        // An output is set only when its colour differs, so repeating the call changes nothing.
        for (int outputID : source->GetOutputIDsForInput(id))
            if (GColumn* output = ColumnOf(outputID); output && !(output->GetColor() == input->GetColor()))
                output->SetColor(input->GetColor());
    }
}

std::vector<int> GUIGraphFFT::PreProcessDropppedColumns(const std::vector<int>& ids)
{
    GDataWorld* world = World();
    if (!GUtils::Assert(world != nullptr, __FILE__, "GUIGraphFFT::PreProcessDropppedColumns", __LINE__))
        return {};
    // The first column of the dropped data becomes the base, but only if the graph has none yet.
    // The loop runs through all dropped objects and each one found overwrites the name, so with
    // several data sets the last one decides.
    if (mFFTBaseColumnName.empty())
        for (int id : ids)
            if (GDataSet* dataSet = DataSetOf(*world, id))
                if (auto* first = dynamic_cast<GColumn*>(dataSet->GetChildPtrFromIndex(0)))
                    mFFTBaseColumnName = first->GetNameWithUnits();

    // Dropped objects may be whole data sets, so they are first resolved to the ids of their
    // columns.
    const std::vector<int> columns = GUtils::GetColumnIDsFromObjectIDs(&ids);
    const std::vector<int> inputs = GetSourceInputIDs();
    std::vector<int> kept;
    std::vector<int> setAside;
    for (int id : columns)
    {
        const GDataSet* dataSet = world->GetParentDataSet(id);
        // Without a name no data set has a base column.
        if (!mFFTBaseColumnName.empty() && dataSet && dataSet->GetColumnByNameWithUnits(mFFTBaseColumnName))
        {
            // Columns that are already inputs, bases included, are passed over silently; they do
            // not belong in the warning, which is for columns that have no base.
            if (std::find(inputs.begin(), inputs.end(), id) == inputs.end())
                kept.push_back(id);
        }
        else
            setAside.push_back(id);
    }
    if (!setAside.empty())
    {
        // The placeholder in the warning is replaced by the base column's label, and the qualified
        // name of each column left out follows on a line of its own. The box is shown once, after
        // the sorting is finished.
        std::wstring text = GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_FFT_NO_BASE_WARNING"),
                                                   GTextUtils::GetStringByKey(L"ZUZI_FFT_NO_BASE_WARNING_SUB"),
                                                   mFFTBaseColumnName);
        for (int id : setAside)
            if (auto* object = dynamic_cast<GQZTData*>(GetObjectPtrFromID(id)))
                text += L"\n" + object->GetQualifiedName();
        GUtils::MessageBoxW(text);
    }

    std::vector<int> pairs;
    for (int id : kept)
    {
        GDataSet* dataSet = world->GetParentDataSet(id);
        if (!GUtils::Assert(dataSet != nullptr, __FILE__, "GUIGraphFFT::PreProcessDropppedColumns", __LINE__))
            continue;
        GColumn* base = dataSet->GetColumnByNameWithUnits(mFFTBaseColumnName);
        if (!GUtils::Assert(base != nullptr, __FILE__, "GUIGraphFFT::PreProcessDropppedColumns", __LINE__))
            continue;
        // A base is not paired with itself. With base 3, dropping columns 3, 4 and 5 gives {3, 4,
        // 3, 5}; the base is repeated for every column because the list is read two by two.
        if (base->GetID() != id)
            pairs.insert(pairs.end(), {base->GetID(), id});
    }
    return pairs;
}

// Expects complete (base, column) pairs, as PreProcessDropppedColumns returns them, and does not
// check the order itself.
void GUIGraphFFT::AddDataObjects(const std::vector<int>& ids)
{
    // Has to come before the source is fetched: a graph that has had no data yet gets its bin data
    // set and source here.
    if (!dynamic_cast<GDataSet*>(GetObjectPtrFromID(GetBinDataSetID())))
        InitGraphDataSource();
    auto* source = dynamic_cast<GFFTSource*>(GetBulkSource());
    if (!GUtils::Assert(source != nullptr, __FILE__, "GUIGraphFFT::AddDataObjects", __LINE__))
        return;
    // Heard before the source: a deleted input is still an input then.
    for (int id : ids)
        ListenToColumn(id, true);
    source->AddDataObjectInputs(&ids);
    // Scaling follows the new inputs, and the messages and redraw follow the scaling, so that
    // listeners find the axes already adjusted.
    DoAutoscale(5, nullptr);
    GMessenger::SendMessage(Msg::kDataSetsChanged, nullptr);
    GMessenger::SendMessageToObject(GetID(), Msg::kRecalculateHelpers, nullptr);
    InvalidateAndRedraw();
}

std::wstring GUIGraphFFT::MakeNewBinGraphName()
{
    return FirstFreeName(GTextUtils::GetStringByKey(L"ZUZI_FFT"));
}

// Must stay a GFFTSource: AddDataObjects and SyncOutputColumnColours cast the bulk source to that
// type and do nothing useful with another.
GBulkSource* GUIGraphFFT::CreateBinDataSource()
{
    return new GFFTSource(this);
}

void GUIGraphFFT::AddDefaultColumns()
{
    GDataWorld* world = World();
    if (!GUtils::Assert(world != nullptr, __FILE__, "GUIGraphFFT::AddDefaultColumns", __LINE__))
        return;

    // Looks for a cartesian graph on the current page with an active selection. The first one
    // found is taken, but a graph that is itself selected as well takes precedence; if several
    // are, the last one is used.
    GUIGraphCartesian* chosen = nullptr;
    if (GPage* page = GetCurrentPage(false))
    {
        std::vector<GUIGraphCartesian*> graphs;
        for (int id : page->GetDeepChildIDVectorOfType(kCartesianGraphType))
        {
            auto* graph = dynamic_cast<GUIGraphCartesian*>(GetObjectPtrFromID(id));
            if (GUtils::Assert(graph != nullptr, __FILE__, "GUIGraphFFT::AddDefaultColumns", __LINE__))
                graphs.push_back(graph);
        }
        for (GUIGraphCartesian* graph : graphs)
            if (graph->IsSelectionActive())
            {
                chosen = graph;
                break;
            }
        for (GUIGraphCartesian* graph : graphs)
            if (graph->IsSelected() && graph->IsSelectionActive())
                chosen = graph;
    }
    const GRealRect selection = chosen ? chosen->GetSelectionRect() : GRealRect();
    // A chosen graph with an empty selection rectangle counts as no selection, and the choice
    // falls back to a single column.
    const bool selected = chosen && !selection.IsEmpty();

    std::vector<int> candidates = world->GetShownDataSetIDs();
    // The latest run goes in front because, without a selection, the loop below stops at the first
    // data set it can use.
    if (const int latest = world->GetLatestDataSetID(); latest != 0)
        candidates.insert(candidates.begin(), latest);
    // Keeps only data sets with at least one column plotted on the chosen graph. One plotted
    // column is enough: all columns of that data set are then analysed.
    if (selected)
        std::erase_if(candidates,
                      [&](int id)
                      {
                          const GDataSet* dataSet = world->GetDataSet(id);
                          if (!dataSet)
                              return true;
                          const std::vector<int> columns = dataSet->GetColumnIDs(true);
                          return std::none_of(columns.begin(), columns.end(),
                                              [&](int column) { return chosen->IsColumnPlotted(column); });
                      });

    for (int id : candidates)
    {
        GDataSet* dataSet = world->GetDataSet(id);
        if (!GUtils::Assert(dataSet != nullptr, __FILE__, "GUIGraphFFT::AddDefaultColumns", __LINE__))
            continue;
        const std::vector<int> columns = dataSet->GetColumnIDs(true);
        // A pair needs a base and one other column.
        if (columns.size() < 2)
            continue;
        // The time column is the natural base for a spectrum. A data set without one, reported as
        // id 0, uses its first column.
        int baseID = dataSet->GetTimeColumnID();
        if (baseID == 0)
            baseID = columns.front();
        GColumn* base = ColumnOf(baseID);
        if (!GUtils::Assert(base != nullptr, __FILE__, "GUIGraphFFT::AddDefaultColumns", __LINE__))
            continue;
        if (selected)
        {
            // Set before AddDataObjects, because the source takes the region from this graph when
            // it calculates. Only the horizontal ends matter, as the region limits base values.
            mSelectedRegion = true;
            mSelectedRegionFrom = selection.left;
            mSelectedRegionTo = selection.right;
        }
        std::vector<int> pairs;
        for (int column : columns)
            if (column != baseID)
                pairs.insert(pairs.end(), {baseID, column});
        // Without a selection only the last pair stays. Columns 3, 4, 5 with base 3 give {3, 4, 3,
        // 5}, which is cut to {3, 5}.
        if (!selected && pairs.size() > 2)
            pairs.erase(pairs.begin(), pairs.end() - 2);
        if (pairs.empty())
            continue;
        // These pairs do not pass through PreProcessDropppedColumns, so the label is set here. It
        // must be in place before the inputs are added, as GetAnalysedColumnIDs recognises bases
        // by it.
        mFFTBaseColumnName = base->GetNameWithUnits();
        AddDataObjects(pairs);
        // Without a selection one usable data set is enough; with one, the loop goes on through
        // all the data sets that were kept.
        if (!selected)
            break;
    }
    if (!candidates.empty())
        SyncOutputColumnColours(0);
}

// --- The options record ---

SGUIGraphFFTOptions GUIGraphFFT::GetDefaultSGUIGraphFFTOptions()
{
    SGUIGraphFFTOptions o;
    // With every flag on, applying this record unchanged overwrites all settings. A caller that
    // wants to change only some of them must clear the other flags.
    o.applyTitle = o.applyTitleColor = o.applyShowLegend = o.applyShowPeakFrequency = true;
    o.applyHighPassFilter = o.applyWindow = o.applyConnectLines = true;
    o.applyMajorTickStyle = o.applyMajorTickColor = o.applyMinorTickStyle = o.applyMinorTickColor = true;
    o.applyBaseColumnName = o.applyColumns = true;
    o.applyXLabel = o.applyXScaleMode = o.applyXMin = o.applyXMax = o.applyXLog = true;
    o.applyYLabel = o.applyYScaleMode = o.applyYMin = o.applyYMax = o.applyYLog = true;
    o.titleColor = GXColor::GetStandardColor(46);
    o.showLegend = false;
    o.showPeakFrequency = false;
    o.highPassFilter = true;
    o.window = true;
    o.connectLines = false;
    o.selectedRegion = false;
    o.selectedRegionFrom = 0.0;
    o.selectedRegionTo = 0.0;
    o.majorTickStyle = 0;
    o.majorTickColor = GXColor::GetStandardColor(44);
    o.minorTickStyle = 0;
    o.minorTickColor = GXColor::GetStandardColor(42);
    GDataWorld* world = World();
    if (GUtils::Assert(world != nullptr, __FILE__, "GUIGraphFFT::GetDefaultSGUIGraphFFTOptions", __LINE__))
    {
        const std::wstring time = GTextUtils::GetStringByKey(L"ZUZI_TIME");
        // The time label is offered only if such a column is found. Otherwise the name stays as
        // the record was created.
        if (world->GetColumn(std::wstring(), time))
            o.baseColumnName = time;
    }
    o.xScaleMode = 0;
    o.xMin = 0.0;
    o.xMax = 100.0;
    o.xLog = false;
    o.yScaleMode = 0;
    o.yMin = 0.0;
    o.yMax = 10.0;
    o.yLog = false;
    return o;
}

SGUIGraphFFTOptions GUIGraphFFT::GetSGUIGraphFFTOptions()
{
    // Starts from the defaults to get the apply flags switched on; the default values themselves
    // are all replaced below.
    SGUIGraphFFTOptions o = GetDefaultSGUIGraphFFTOptions();
    o.title = GetGraphTitle();
    o.titleColor = GetTitleColor();
    o.showLegend = IsLegendShown();
    o.showPeakFrequency = mShowPeakFrequency;
    o.highPassFilter = mHighPassFilter;
    o.window = mWindow;
    o.connectLines = mConnectLines;
    o.selectedRegion = mSelectedRegion;
    o.selectedRegionFrom = mSelectedRegionFrom;
    o.selectedRegionTo = mSelectedRegionTo;
    o.majorTickStyle = mMajorTickStyle;
    o.majorTickColor = mMajorTickColor;
    o.minorTickStyle = mMinorTickStyle;
    o.minorTickColor = mMinorTickColor;
    o.baseColumnName = mFFTBaseColumnName;
    // Only the analysed columns are listed. The base goes along as a label, and ChangeColumnInputs
    // puts the two together again.
    o.columnIDs = GetAnalysedColumnIDs();
    o.xLabel = mXLabel;
    o.xScaleMode = mXScaleMode;
    o.xMin = mXAxis.minimum;
    o.xMax = mXAxis.maximum;
    o.xLog = GetXLog();
    o.yLabel = mYLabel;
    o.yScaleMode = mYScaleMode;
    o.yMin = mYAxis.minimum;
    o.yMax = mYAxis.maximum;
    o.yLog = GetYLog();
    return o;
}

void GUIGraphFFT::SetSGUIGraphFFTOptions(const SGUIGraphFFTOptions& o)
{
    // Matched by ResumeBroadcastsAndNotify at the end. An early return added in between would
    // leave the broadcasts suspended.
    SuspendBroadcasts();
    if (o.applyTitle)
        mTitle = o.title;
    if (o.applyTitleColor)
        mTitleColor = o.titleColor;
    if (o.applyShowLegend)
        mShowLegend = o.showLegend;
    if (o.applyShowPeakFrequency)
        mShowPeakFrequency = o.showPeakFrequency;
    if (o.applyHighPassFilter)
        mHighPassFilter = o.highPassFilter;
    if (o.applyWindow)
        mWindow = o.window;
    // The region has no apply flags and is always taken over. To keep a graph's region, start from
    // its own record, not from the default one, which switches the region off.
    mSelectedRegion = o.selectedRegion;
    mSelectedRegionFrom = o.selectedRegionFrom;
    mSelectedRegionTo = o.selectedRegionTo;
    // The source reads the settings when it recomputes.
    if (mDataSourceID != 0)
        GMessenger::PostMessageToObject(mDataSourceID, Msg::kGenerateData,
                                        "GUIGraphFFT::SetSGUIGraphFFTOptions", __FILE__, __LINE__);
    if (o.applyConnectLines)
        mConnectLines = o.connectLines;
    if (o.applyMajorTickStyle)
        mMajorTickStyle = o.majorTickStyle;
    if (o.applyMajorTickColor)
        mMajorTickColor = o.majorTickColor;
    if (o.applyMinorTickStyle)
        mMinorTickStyle = o.minorTickStyle;
    if (o.applyMinorTickColor)
        mMinorTickColor = o.minorTickColor;

    const bool nameChanged = o.applyBaseColumnName && o.baseColumnName != mFFTBaseColumnName;
    const bool columnsChanged = o.applyColumns && o.columnIDs != GetPlottedColumnIDs(false);
    if (nameChanged || columnsChanged)
    {
        // The data source must exist before inputs are given to it. With no columns listed none is
        // created, so the constructor's call with the default record makes no data set.
        if (!o.columnIDs.empty() && !dynamic_cast<GDataSet*>(GetObjectPtrFromID(GetBinDataSetID())))
            InitGraphDataSource();
        // A name the page left unflagged (it differs between the graphs
        // edited together) is not this graph's.
        ChangeColumnInputs(o.applyBaseColumnName ? o.baseColumnName : mFFTBaseColumnName, o.columnIDs);
    }

    if (o.applyXLabel)
        mXLabel = o.xLabel;
    if (o.applyXScaleMode)
        SetXScaleMode(o.xScaleMode);
    if (o.applyXMin)
        SetXMin(o.xMin, true);
    if (o.applyXMax)
        SetXMax(o.xMax, true);
    if (o.applyXLog)
        SetXLog(o.xLog);
    if (o.applyYLabel)
        mYLabel = o.yLabel;
    if (o.applyYScaleMode)
        mYScaleMode = o.yScaleMode;
    if (o.applyYMin)
        SetYMin(o.yMin, true, false);
    if (o.applyYMax)
        SetYMax(o.yMax, true, false);
    if (o.applyYLog)
        SetYLog(o.yLog);
    // Runs after the scale modes and limits are in place and before broadcasts resume, so
    // listeners are notified of the finished axes.
    DoAutoscale(5, nullptr);
    ResumeBroadcastsAndNotify();
    BroadcastAxisSettings();
}

void GUIGraphFFT::ChangeColumnInputs(const std::wstring& name, const std::vector<int>& columnIDs)
{
    // The name is stored before any check, so it holds even if no pair can be formed.
    mFFTBaseColumnName = name;
    GDataWorld* world = World();
    if (!GUtils::Assert(world != nullptr, __FILE__, "GUIGraphFFT::ChangeColumnInputs", __LINE__))
        return;
    std::vector<int> pairs;
    for (int id : columnIDs)
    {
        GDataSet* dataSet = world->GetParentDataSet(id);
        if (!GUtils::Assert(dataSet != nullptr, __FILE__, "GUIGraphFFT::ChangeColumnInputs", __LINE__))
            continue;
        // A column whose data set lacks the label, or which is the base itself, is left out
        // without a message, unlike in a drop. With base label "Time" in both data sets, columns 4
        // and 9 become {3, 4, 8, 9} if the time columns are 3 and 8.
        if (const GColumn* base = dataSet->GetColumnByNameWithUnits(name); base && base->GetID() != id)
            pairs.insert(pairs.end(), {base->GetID(), id});
    }
    // The pairs are collected first and passed in a single call, even when there are none.
    SetSourceInputs(pairs);
    DoAutoscale(5, nullptr);
}

std::vector<int> GUIGraphFFT::GetAnalysedColumnIDs() const
{
    std::vector<int> analysed;
    for (int id : GetSourceInputIDs())
    {
        GColumn* column = ColumnOf(id);
        // The label, not the position in the list, marks a base, so inputs {3, 4, 3, 5} with base
        // 3 give {4, 5}. Ids that no longer lead to a column are dropped.
        if (column && column->GetNameWithUnits() != mFFTBaseColumnName)
            analysed.push_back(id);
    }
    return analysed;
}
