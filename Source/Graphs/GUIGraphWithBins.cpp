/*
 * Draws bar graphs whose bars come from a bulk source: input columns go into the source, and its
 * outputs are read back two at a time as trace pairs. The graph holds the source by ID and looks
 * it up on use, so the source must be in place before columns are added; setup therefore builds
 * the source, adds default columns and then posts an autoscale and a redraw. Deleting an input or
 * replacing the input list runs the same rebuild. Bin size and divide define one grid, which
 * positions, comparisons and the examine line share.
 */
#include "GUIGraphWithBins.h"

#include "GApplicationBrain.h"
#include "GBulkSource.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDragInfo.h"
#include "GFileIO.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GSourceServer.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "GXColor.h"
#include "GXDrawingContext.h"
#include "GXStPen.h"
#include "GXStTextPen.h"
#include "SAxisTitleRun.h"
#include "SDependencyIDList.h"
#include "SNameIDRecord.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kDataWorldID = 6;
// SetBinParameters sends no kGenerateData for a graph of this type.
constexpr int kFFTGraphType = 72;
// Stored traces of this type are kept beside the source's outputs; Copy and GetTracePairs drop the
// others.
constexpr int kFunctionModelType = 67;

bool Contains(const std::vector<int>& ids, int id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Null while there is no application brain, so callers test the result.
GDataWorld* World()
{
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->GetDataWorld() : nullptr;
}

// The finite test matters for infinity, which would pass the comparison with zero; NaN fails both.
bool IsUsableBinSize(double size)
{
    return std::isfinite(size) && size > 0.0;
}

// Clears the flag however the scope is left.
class StFlag
{
public:
    // The destructor writes false and does not restore an earlier value, so a second guard on the
    // same flag would clear it too soon. InitGraphDataSource tests the flag before it makes its
    // guard.
    explicit StFlag(bool& flag) : mFlag(flag) { mFlag = true; }
    ~StFlag() { mFlag = false; }
    StFlag(const StFlag&) = delete;
    StFlag& operator=(const StFlag&) = delete;

private:
    // A reference, so the flag must outlive the guard.
    bool& mFlag;
};
} // namespace

// No source is made here: a virtual call from this constructor could not reach a subclass's
// CreateBinDataSource. The ID stays 0 until InitGraphDataSource runs or a document supplies one.
GUIGraphWithBins::GUIGraphWithBins(int type, GStdObject* parent) : GUIGraph2D(type, parent)
{
    SetXMin(0.0);
    SetXMax(100.0);
    SetYMin(0.0, true, false);
    SetYMax(100.0, true, false);
    SetXScaleMode(0);
    mYScaleMode = 1;
    mBarGraph = true;
    mConnectLines = false;
    mShowPointProtectors = false;
    mDataSourceID = 0;
}

GUIGraphWithBins::~GUIGraphWithBins()
{
    DeactivateLocalEditIfActive(true);
}

// --- What the kinds of bin graph supply ---

double GUIGraphWithBins::GetBinSize() const
{
    // The bin arithmetic, WriteToXDUDStream and Copy ask this getter and not mBinSize, so they
    // agree on the size in effect. The same holds for the divide.
    return mBinSize;
}

double GUIGraphWithBins::GetBinDivide() const
{
    return mBinDivide;
}

// An input ID of 0 means all inputs of the source; another value limits the work to that column.
// Outputs that already have the input's colour are not set again.
void GUIGraphWithBins::SyncOutputColumnColours(int inputID)
{
    GBulkSource* source = GetBulkSource();
    if (!source)
        return;
    const std::vector<int> inputs = inputID != 0 ? std::vector<int>{inputID} : GetSourceInputIDs();
    for (int id : inputs)
    {
        auto* input = dynamic_cast<GColumn*>(GetObjectPtrFromID(id));
        if (!input)
            continue;
        for (int outputID : source->GetOutputIDsForInput(id))
            if (auto* output = dynamic_cast<GQZTData*>(GetObjectPtrFromID(outputID));
                output && !(output->GetColor() == input->GetColor()))
                output->SetColor(input->GetColor());
    }
}

// AcceptDragData passes dropped columns through here before adding them, which gives a place to
// change the list.
std::vector<int> GUIGraphWithBins::PreProcessDropppedColumns(const std::vector<int>& ids)
{
    return GUtils::GetColumnIDsFromObjectIDs(&ids);
}

void GUIGraphWithBins::AddDataObjects(const std::vector<int>& ids)
{
    std::vector<int> columns = GUtils::GetColumnIDsFromObjectIDs(&ids);
    if (columns.empty())
        return;
    // Heard before the source: a deleted input is still an input then, and
    // a changed colour reaches the outputs.
    for (int id : columns)
        ListenToColumn(id, true);
    // The list is a local passed by address, so the message has to be handled before this method
    // returns; a posted one would find it gone.
    GMessenger::SendMessageToObject(mDataSourceID, Msg::kAddBulkInputs, &columns);
    // Comes after the inputs are added, since the colours go to the outputs the source names for
    // each input.
    for (int id : columns)
        SyncOutputColumnColours(id);
    GMessenger::SendMessage(Msg::kDataSetsChanged, nullptr);
    GMessenger::SendMessageToObject(GetID(), Msg::kRecalculateHelpers, nullptr);
    DoAutoscale(5, nullptr);
    InvalidateAndRedraw();
}

std::wstring GUIGraphWithBins::MakeNewBinGraphName()
{
    return L"GUIGraphWithBins::MakeNewBinGraphName -- override in subclass";
}

// InitGraphDataSource takes ownership of what an override returns: it hands the source to the
// source server, or deletes it when there is no server. Null makes it stop there, with
// mDataSourceID unchanged.
GBulkSource* GUIGraphWithBins::CreateBinDataSource()
{
    return nullptr;
}

void GUIGraphWithBins::AddDefaultColumns()
{
    GDataWorld* world = World();
    if (!GUtils::Assert(world != nullptr, __FILE__, "GUIGraphWithBins::AddDefaultColumns", __LINE__))
        return;
    std::vector<int> candidates = world->GetShownDataSetIDs();
    // The latest data set is tried first, then the shown ones in their order. It may occur twice
    // in the list, which does no harm because the loop stops at the first set with columns.
    candidates.insert(candidates.begin(), world->GetLatestDataSetID());
    for (int id : candidates)
    {
        const GDataSet* dataSet = world->GetDataSet(id);
        if (!dataSet)
            continue;
        const std::vector<int> columns = dataSet->GetColumnIDs(true);
        if (columns.empty())
            continue;
        // One column is enough for a new graph, and it is the last one: a set with columns 11, 12
        // and 13 contributes 13.
        AddDataObjects({columns.back()});
        break;
    }
    SyncOutputColumnColours(0);
}

// --- The source ---

int GUIGraphWithBins::GetBinDataSetID() const
{
    // Stays 0, meaning no data set, when nothing answers the message.
    int dataSetID = 0;
    GMessenger::SendMessageToObject(mDataSourceID, Msg::kGetBinDataSetID, &dataSetID);
    return dataSetID;
}

std::vector<int> GUIGraphWithBins::GetSourceInputIDs() const
{
    std::vector<int> ids;
    GMessenger::SendMessageToObject(mDataSourceID, Msg::kGetSourceInputs, &ids);
    return ids;
}

bool GUIGraphWithBins::IsSourceInput(int id) const
{
    return Contains(GetSourceInputIDs(), id);
}

// One new column is enough: with inputs 5 and 6, a drop of 6 and 7 gives true and a drop of 5 and
// 6 gives false. Kinds other than 2 give false.
bool GUIGraphWithBins::HasNewColumns(int kind, const std::vector<int>& ids) const
{
    if (kind != 2)
        return false;
    const std::vector<int> inputs = GetSourceInputIDs();
    const std::vector<int> columns = GUtils::GetColumnIDsFromObjectIDs(&ids);
    return std::any_of(columns.begin(), columns.end(), [&](int id) { return !Contains(inputs, id); });
}

// Values are stored unchecked; with an unusable size GetBinStart and GetBinCentre hand x back
// unchanged. For types other than FFT the source is told to generate its data again.
void GUIGraphWithBins::SetBinParameters(double size, double divide)
{
    mBinSize = size;
    mBinDivide = divide;
    if (GetType() != kFFTGraphType)
        GMessenger::SendMessageToObject(mDataSourceID, Msg::kGenerateData, nullptr);
}

void GUIGraphWithBins::SetSourceInputs(const std::vector<int>& columnIDs)
{
    // The comparison includes the order, so {4, 3} replaces {3, 4} through a full rebuild.
    if (columnIDs == GetSourceInputIDs())
        return;
    if (GBulkSource* source = GetBulkSource())
        source->RemoveAllInputs();
    // Lets messages still queued arrive while the source is empty, before the data set is rebuilt
    // and the new inputs go in.
    GMessenger::DeliverAllPendingMessages();
    InitGraphDataSource();
    // The rebuild found no inputs to put back, so these become the whole list. An empty list
    // returns at once and leaves the source without inputs.
    AddDataObjects(columnIDs);
    SyncOutputColumnColours(0);
}

void GUIGraphWithBins::AddColumnsToGraph(const std::vector<int>& ids)
{
    GDataWorld* world = World();
    std::vector<int> kept;
    for (int id : GUtils::GetColumnIDsFromObjectIDs(&ids))
    {
        const GDataSet* dataSet = world ? world->GetParentDataSet(id) : nullptr;
        // Leaves out columns whose data set is flagged as a histogram, so that bin output
        // announced through kNewDataObjects is not binned in turn. A column without a known data
        // set is kept.
        if (!dataSet || !dataSet->GetHistogram())
            kept.push_back(id);
    }
    if (kept.empty())
        return;
    AddDataObjects(kept);
    InvalidateAndRedraw();
}

double GUIGraphWithBins::GetBinStart(double x) const
{
    const double size = GetBinSize();
    // A size from a damaged document or an FFT without frequencies would
    // make every position NaN.
    if (!IsUsableBinSize(size))
        return x;
    const double divide = GetBinDivide();
    // Floor, not truncation, keeps bins equally wide below the divide. With size 10 and divide 5,
    // x = 27 gives floor(2.2) = 2 and start 25, while x = -2 gives floor(-0.7) = -1 and start -5.
    // A value on an edge, such as 25, starts its own bin.
    return divide + std::floor((x - divide) / size) * size;
}

// Half a bin above the start: with size 10 and divide 5, x = 27 gives 25 + 5 = 30.
double GUIGraphWithBins::GetBinCentre(double x) const
{
    const double size = GetBinSize();
    if (!IsUsableBinSize(size))
        return x;
    return GetBinStart(x) + size / 2.0;
}

// Rebuilds the bin data set, keeping the source and its inputs if there is one and otherwise
// creating and registering a source. Safe to call again only in the sense that a nested call
// returns at once; a later call does the whole rebuild.
void GUIGraphWithBins::InitGraphDataSource()
{
    // Deleting the old data set and making the new one broadcast back here.
    if (mInitialising)
        return;
    StFlag initialising(mInitialising);

    int oldDataSetID = GetBinDataSetID();
    GMessenger::SendMessageToObject(kDataWorldID, Msg::kDeleteChild, &oldDataSetID);

    std::vector<int> inputs;
    GBulkSource* source = GetBulkSource();
    if (source)
    {
        // The inputs must be read before they are removed, as the same list refills the source
        // below.
        source->GetInputIDs(inputs);
        source->RemoveAllInputs();
    }
    else
    {
        source = CreateBinDataSource();
        if (!GUtils::Assert(source != nullptr, __FILE__, "GUIGraphWithBins::InitGraphDataSource", __LINE__))
            return;
        GApplicationBrain* brain = GetAppBrain();
        GSourceServer* server = brain ? brain->GetSourceServer() : nullptr;
        if (!GUtils::Assert(server != nullptr, __FILE__, "GUIGraphWithBins::InitGraphDataSource", __LINE__))
        {
            // The server has not taken the source yet, so it still belongs to this method.
            delete source;
            return;
        }
        server->AddSource(source);
    }
    mDataSourceID = source->GetID();
    if (!GUtils::Assert(mDataSourceID != 0, __FILE__, "GUIGraphWithBins::InitGraphDataSource", __LINE__))
        return;

    // For a source just created the list is empty; AddDataObjects brings its columns later.
    source->AddDataObjectInputs(&inputs);
    // Makes the source's broadcasts reach this graph's Message.
    source->AddBroadcastTarget(GetID());

    std::vector<int> current;
    source->GetInputIDs(current);
    // The outputs take over the visibility of their input, so a hidden column stays hidden in the
    // graph after a rebuild.
    for (int id : current)
    {
        const auto* input = dynamic_cast<GColumn*>(GetObjectPtrFromID(id));
        if (!input)
            continue;
        for (int outputID : source->GetOutputIDsForInput(id))
            if (GStdObject* output = GetObjectPtrFromID(outputID))
                output->SetVisible(input->IsVisible());
    }
}

// Null for an ID that finds no object or an object of another kind; callers test for it.
GBulkSource* GUIGraphWithBins::GetBulkSource() const
{
    return dynamic_cast<GBulkSource*>(GetObjectPtrFromID(mDataSourceID));
}

// Gives a list with a single run. Without a device, width and height keep the defaults of
// SAxisTitleRun.
std::vector<SAxisTitleRun> GUIGraphWithBins::OneDisplayString(GXDrawingContext* context, const GFontSpec& font,
                                                              const std::wstring& text, const GXColor& color)
{
    SAxisTitleRun entry;
    entry.text = text;
    entry.color = color;
    // Nothing is measured without a device (a layout before the graph is
    // ever shown).
    if (context && context->mDeviceContext)
    {
        const GRealPoint extent = GXStTextPen(context, font).OSGetDrawAtPointExtent(text);
        entry.width = extent.x;
        entry.height = extent.y;
    }
    return {entry};
}

// The first try has no number and the next ones append 2, 3 and so on: with the plain name and
// number 2 taken, the result ends in 3. The search ends when the data world reports no object, by
// an id of 0.
std::wstring GUIGraphWithBins::FirstFreeName(const std::wstring& base)
{
    for (int n = 1;; ++n)
    {
        std::wstring candidate = GTextUtils::GetStringByKey(L"ZUZI_BLANK") + base;
        if (n > 1)
            candidate += GTextUtils::GetStringByKey(L"ZUZI_SPACE") + std::to_wstring(n);
        // A fresh record for each try, so an id found for one candidate cannot make the next look
        // taken.
        SNameIDRecord record;
        record.name = candidate;
        GMessenger::SendMessageToObject(kDataWorldID, Msg::kFindNamedObject, &record);
        if (record.id == 0)
            return candidate;
    }
}

// --- Document ---

void GUIGraphWithBins::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GUIGraph2D::WriteToXDUDStream(stream);
    // Writes the source's ID only; ProcessTag reads it back into mDataSourceID.
    GFileIO::WriteTag(stream, GFileIO::kTagBinGraphDataSource, std::to_wstring(mDataSourceID));
    GFileIO::WriteDouble(stream, GFileIO::kTagBinGraphBinSize, GetBinSize());
    GFileIO::WriteDouble(stream, GFileIO::kTagBinGraphBinDivide, GetBinDivide());
}

bool GUIGraphWithBins::ProcessTag(GFileIO& reader, int tag)
{
    using T = GFileIO;
    // Holds for the whole call, the base class's handling included, so the setters below do not
    // broadcast while a document is being read.
    StSuspendedBroadcasts quiet(*this);
    // Each case handled here calls this once, even the one that ignores the value.
    auto content = [&] { return reader.GetTagContent(tag); };
    // A damaged number leaves the value as it was.
    auto real = [&](double fallback)
    {
        const double value = GTextUtils::ConvertStringToNumber(content());
        return std::isfinite(value) ? value : fallback;
    };
    switch (tag)
    {
    case T::kTagGraphShowPointProtectors:
    case T::kTagGraphBarGraph:
        // Bars without protectors, whatever the file says.
        content();
        return true;
    case T::kTagBinGraphDataSource:
    // The kTagGraphPlotHistogram tags fill the same members as the bin graph tags; for source,
    // size and divide, WriteToXDUDStream writes only the latter.
    case T::kTagGraphPlotHistogramGraphDataSource:
        mDataSourceID = GTextUtils::ConvertStringToInteger(content());
        return true;
    case T::kTagBinGraphBinSize:
    case T::kTagGraphPlotHistogramBinSize:
    {
        // Every bin position divides by the size.
        const double size = GTextUtils::ConvertStringToNumber(content());
        // A size of 0, -5 or NaN is dropped and the present one stays.
        if (IsUsableBinSize(size))
            mBinSize = size;
        return true;
    }
    case T::kTagBinGraphBinDivide:
    case T::kTagGraphPlotHistogramBinDivide:
        mBinDivide = real(mBinDivide);
        return true;
    case T::kTagGraphPlotHistogramBinLabel:
        mXLabel = GTextUtils::UnescapeCharacters(content());
        return true;
    case T::kTagGraphPlotHistogramCountsLabel:
        mYLabel = GTextUtils::UnescapeCharacters(content());
        return true;
    case T::kTagGraphPlotHistogramBinAxisAutoscale:
        SetXScaleMode(GTextUtils::ConvertStringToInteger(content()));
        return true;
    case T::kTagGraphPlotHistogramBinAxisMin:
        SetXMin(real(mXAxis.minimum));
        return true;
    case T::kTagGraphPlotHistogramBinAxisMax:
        SetXMax(real(mXAxis.maximum));
        return true;
    case T::kTagGraphPlotHistogramCountsAxisAutoscale:
        mYScaleMode = GTextUtils::ConvertStringToInteger(content());
        return true;
    case T::kTagGraphPlotHistogramCountsAxisMin:
        SetYMin(real(mYAxis.minimum), true, false);
        return true;
    case T::kTagGraphPlotHistogramCountsAxisMax:
        SetYMax(real(mYAxis.maximum), true, false);
        return true;
    default:
        return GUIGraph2D::ProcessTag(reader, tag);
    }
}

// --- Messages ---

int GUIGraphWithBins::Message(int message, void* data)
{
    switch (message)
    {
    case Msg::kRecalculate:
    case Msg::kColumnEmptied:
    case Msg::kColumnChanged:
    case Msg::kChanged:
        DependentObjectChanged(message, data);
        return GUIGraph2D::Message(message, data);
    case Msg::kDebugTrace:
        DebugTrace();
        return 0;
    case Msg::kColumnOptionsChanged:
    {
        const auto* changed = static_cast<GQZTData*>(data);
        auto* dataSet = dynamic_cast<GDataSet*>(GetObjectPtrFromID(GetBinDataSetID()));
        if (changed && dataSet)
        {
            // Only the last two columns of the bin data set take the colour: of 21, 22, 23 and 24,
            // that is 23 and 24. A set with two or fewer is coloured whole.
            std::vector<int> columns = dataSet->GetColumnIDs(true);
            if (columns.size() > 2)
                columns.erase(columns.begin(), columns.end() - 2);
            for (int id : columns)
                if (auto* column = dynamic_cast<GColumn*>(GetObjectPtrFromID(id)))
                {
                    column->SetColor(changed->GetColor());
                    if (GPage* page = GetCurrentPage(false))
                        page->MarkAllObjectsStale();
                }
        }
        InvalidateAndRedraw();
        return 0;
    }
    case Msg::kNewDataObjects:
        // The data is a list of object IDs, used only when the graph is set to take up new data.
        if (data && GetAddNewData())
            AddColumnsToGraph(*static_cast<const std::vector<int>*>(data));
        return 0;
    case Msg::kSetUpNewObject:
        // Must come before the default columns, which are sent to mDataSourceID.
        InitGraphDataSource();
        AddDefaultColumns();
        // Posted, not sent, so that the autoscale and the redraw run after this setup has
        // finished.
        GMessenger::PostMessageToObject(GetID(), Msg::kAutoscale, "GUIGraphWithBins::Message", __FILE__,
                                        __LINE__);
        GMessenger::PostMessageToObject(GetID(), Msg::kRedraw, "GUIGraphWithBins::Message", __FILE__,
                                        __LINE__);
        return 0;
    case Msg::kCollectDataObjectIDs:
        CollectDependencies(data);
        return 0;
    case Msg::kObjectDeleted:
        if (data)
            DependentObjectDeleted(*static_cast<int*>(data));
        return 0;
    case Msg::kObjectRenumbered:
    {
        const int answer = GUIGraph2D::Message(message, data);
        // The pair holds the old ID and the new one. Without this step the graph would go on
        // asking for its source under the old ID.
        if (const auto* pair = static_cast<const IDPair*>(data); pair && pair->first == mDataSourceID)
            mDataSourceID = pair->second;
        return answer;
    }
    default:
        return GUIGraph2D::Message(message, data);
    }
}

// Tangent and interpolation are off and the integral is on, whatever the base class would answer.
bool GUIGraphWithBins::IsEnabledForMessage(int message)
{
    switch (message)
    {
    case Msg::kTangentOn:
    case Msg::kInterpolateOn:
        return false;
    case Msg::kIntegral:
        return true;
    default:
        return GUIGraph2D::IsEnabledForMessage(message);
    }
}

void GUIGraphWithBins::DebugTrace()
{
    GUIGraph2D::DebugTrace();
    GUtils::Trace(L"     GraphDataSource: " + std::to_wstring(mDataSourceID) + L"\n     DataSetID: " +
                      std::to_wstring(GetBinDataSetID()) + L"\n",
                  __FILE__, "GUIGraphWithBins::DebugTrace", __LINE__);
}

void GUIGraphWithBins::Copy(GStdObject* other)
{
    GUIGraph2D::Copy(other);
    auto* source = dynamic_cast<GUIGraphWithBins*>(other);
    if (!GUtils::Assert(source != nullptr, __FILE__, "GUIGraphWithBins::Copy", __LINE__))
        return;
    // The source's outputs come with the shared source, not as stored
    // traces: only fitted models are kept as such.
    std::vector<STracePair> models;
    // The qualified call reads just the stored traces; this class's own GetTracePairs would add
    // the source's outputs.
    GUIGraph2D::GetTracePairs(models);
    std::erase_if(models,
                  [](const STracePair& pair)
                  {
                      const GStdObject* y = GetObjectPtrFromID(pair.traceID);
                      return !y || y->GetType() != kFunctionModelType;
                  });
    mTracePairs = models;
    mBinSize = source->GetBinSize();
    mBinDivide = source->GetBinDivide();
    // Both graphs now refer to one source, so changing its inputs through either graph changes the
    // data of both. Size and divide are separate copies in each graph.
    mDataSourceID = source->mDataSourceID;
}

// --- Drops ---

bool GUIGraphWithBins::AcceptDragData(int kind, void* data, const GRealPoint&)
{
    const auto* ids = static_cast<const std::vector<int>*>(data);
    if (kind != 2 || !ids || !HasNewColumns(kind, *ids))
        return false;
    // Recorded before the columns go in, so that the undo step starts from the state before the
    // drop.
    if (GApplicationBrain* brain = GetAppBrain())
        brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_DRAGANDDROP"), true, false);
    AddDataObjects(PreProcessDropppedColumns(GUtils::GetColumnIDsFromObjectIDs(ids)));
    GMessenger::PostMessageToObject(GetID(), Msg::kAutoscale, "GUIGraphWithBins::AcceptDragData", __FILE__,
                                    __LINE__);
    GMessenger::PostMessageToObject(GetID(), Msg::kRedraw, "GUIGraphWithBins::AcceptDragData", __FILE__,
                                    __LINE__);
    // False even after columns were added, so the result does not tell whether the drop did
    // anything.
    return false;
}

bool GUIGraphWithBins::AcceptClipData(int, void*)
{
    return false;
}

bool GUIGraphWithBins::XDragPerformDropInArea(GDragInfo* info, const std::wstring&)
{
    const std::vector<std::int32_t>* payload = info ? info->GetIDListPayload() : nullptr;
    if (!payload || payload->empty())
        return false;
    // Copied into a vector of int because AcceptDragData casts its data pointer to exactly that
    // type.
    std::vector<int> ids(payload->begin(), payload->end());
    // Has to be asked before the drop: afterwards the columns are inputs and no longer count as
    // new.
    const bool added = HasNewColumns(2, ids);
    AcceptDragData(2, &ids, GRealPoint());
    return added;
}

// --- Dependencies and traces ---

void* GUIGraphWithBins::CollectDependencies(void* record)
{
    // The record's flag picks the direction: set, it asks for what the graph relies on for its
    // output, the source and the bin data set; clear, it asks for the input columns.
    auto* request = static_cast<SDependencyIDList*>(record);
    if (!request)
        return nullptr;
    std::vector<int> dependents;
    if (request->flag)
        dependents = {mDataSourceID, GetBinDataSetID()};
    else
        dependents = GetSourceInputIDs();
    // Also removes the 0 that stands for no source or no data set.
    std::erase_if(dependents, [](int id) { return GetObjectPtrFromID(id) == nullptr; });
    for (int id : dependents)
        if (GStdObject* object = GetObjectPtrFromID(id))
            object->CollectDependencies(record);
    // Added after the nested calls, so whatever those put into the list stands before the objects
    // they belong to.
    request->ids.insert(request->ids.end(), dependents.begin(), dependents.end());
    return nullptr;
}

void GUIGraphWithBins::DependentObjectDeleted(int objectID)
{
    GUIGraph2D::DependentObjectDeleted(objectID);
    // Relies on the source still listing the deleted column. A deletion reported during a rebuild
    // goes no further, as InitGraphDataSource returns while it is already running.
    if (IsSourceInput(objectID))
        InitGraphDataSource();
}

// Moves x to the lower edge of its bin, so all values in one bin give the same position.
double GUIGraphWithBins::TransformX(double x) const
{
    return GetBinStart(x);
}

// Compares distance, not bin membership. With size 10, 22 and 26 are equal but 22 and 27 are not;
// with divide 5, 24 and 26 are equal although an edge lies between them. With size 0 no value
// equals even itself.
bool GUIGraphWithBins::AreNearlyEqual(double a, double b) const
{
    return std::fabs(a - b) < GetBinSize() / 2.0;
}

void GUIGraphWithBins::GetTracePairs(std::vector<STracePair>& pairs) const
{
    GUIGraph2D::GetTracePairs(pairs);
    std::erase_if(pairs,
                  [](const STracePair& pair)
                  {
                      const GStdObject* y = GetObjectPtrFromID(pair.traceID);
                      return !y || y->GetType() != kFunctionModelType;
                  });
    std::vector<int> outputs;
    GMessenger::SendMessageToObject(mDataSourceID, Msg::kGetSourceOutputs, &outputs);
    // Outputs that do not pair up say nothing reliable about which column
    // is drawn against which.
    if (outputs.size() % 2 != 0)
        return;
    // Neighbouring outputs form a pair: 31, 32, 33 and 34 give (31, 32) and (33, 34). They follow
    // the fitted models already in the list.
    for (std::size_t i = 0; i + 1 < outputs.size(); i += 2)
        pairs.push_back(STracePair{outputs[i], outputs[i + 1]});
}

// Takes the first pair, so a fitted model's base column comes before those of the source; 0 when
// there are no pairs.
int GUIGraphWithBins::GetBaseColumnID() const
{
    std::vector<STracePair> pairs;
    GetTracePairs(pairs);
    return pairs.empty() ? 0 : pairs.front().baseColumnID;
}

void GUIGraphWithBins::XDrawExamineLine(GXDrawingContext* context)
{
    const double x = GetBinCentre(GetExaminePosition().x);
    // Tests the bin's centre, not the examined position. With size 10, divide 5 and an axis ending
    // at 28, position 27 has its centre at 30 and gets no line.
    if (!GUtils::IsBetween(mXAxis.minimum, x, mXAxis.maximum))
        return;
    const GXColor color = GXColor::GetStandardColor(46);
    GXStPen pen(context, color, 0.0, 1, color, 1);
    const GRealPoint bottom = DataToLocal(GRealPoint(x, mYAxis.minimum), false);
    const GRealPoint top = DataToLocal(GRealPoint(x, mYAxis.maximum), false);
    // Both ends are checked before the pen moves, so the line is drawn whole or not at all.
    if (!std::isfinite(bottom.x) || !std::isfinite(bottom.y) || !std::isfinite(top.x) || !std::isfinite(top.y))
        return;
    pen.MoveTo(bottom);
    pen.LineTo(top);
}
