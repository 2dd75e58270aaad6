/*
 * Manages the ID lists of a source that turns input columns into output columns, and answers the
 * messages that reach it. Columns, data set and graph are held by ID or found among the broadcast
 * targets, then looked up and cast at the moment of use. New inputs pass through NewInputs of the
 * derived source, are stored, announced at once and computed later from the message queue. Changes
 * in input columns lead to FilterData, where a null column stands for all of them. The lists and
 * the data set ID are written to and read from the document tag by tag.
 */
#include "GBulkSource.h"

#include "GColumn.h"
#include "GDataSet.h"
#include "GFileIO.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GQZTData.h"
#include "GTextUtils.h"
#include "GUIGraphWithBins.h"
#include "GUtils.h"
#include "SColumnRowRange.h"

#include <algorithm>
#include <utility>

namespace
{
// Receives the kDeleteChild message with which RemoveAllInputs deletes the output data set.
const int kDataWorldID = 6;

bool Contains(const std::vector<int>& ids, int id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

GBulkSource::GBulkSource(int type, GStdObject* parent) : GDataFilterSource(type, parent)
{
    ++mBroadcastCount;
}

GBulkSource::~GBulkSource() = default;

void GBulkSource::GetInputIDs(std::vector<int>& ids)
{
    ids = mInputIDs;
}

void GBulkSource::GetOutputIDs(std::vector<int>& ids)
{
    ids = mOutputIDs;
}

// Null when the stored ID leads to no data set, so callers test the result.
GDataSet* GBulkSource::GetOutputDataSet() const
{
    return dynamic_cast<GDataSet*>(GetObjectPtrFromID(mOutputDataSetID));
}

void GBulkSource::RemapID(const IDPair* pair)
{
    // ID 0 means "no data set" in mOutputDataSetID. Without this test a pair of 0 and 12 would
    // give a source that has no output data set the object 12 as one.
    if (!pair || pair->first == 0)
        return;
    if (mOutputDataSetID == pair->first)
        mOutputDataSetID = pair->second;
    std::replace(mInputIDs.begin(), mInputIDs.end(), pair->first, pair->second);
    std::replace(mOutputIDs.begin(), mOutputIDs.end(), pair->first, pair->second);
}

// --- Inputs and outputs ---

void GBulkSource::AddDataObjectInputs(const std::vector<int>* columnIDs)
{
    if (!columnIDs)
        return;
    // A data set from an earlier call is used again, so later inputs add their outputs to the same
    // one. If none can be made, the lists stay as they were.
    GDataSet* dataSet = GetOutputDataSet();
    if (!dataSet)
        dataSet = MakeOutputDataSet();
    if (!dataSet)
        return;

    std::vector<int> accepted;
    std::vector<int> created;
    // A newly made data set is passed as an argument because mOutputDataSetID is set further down;
    // until then GetOutputDataSet does not find it.
    NewInputs(*columnIDs, dataSet, accepted, created);
    // The lists and the data set ID are complete before the announcement below, so a receiver that
    // answers it with kGetBinDataSetID already gets the right ID.
    mOutputIDs.insert(mOutputIDs.end(), created.begin(), created.end());
    mInputIDs.insert(mInputIDs.end(), accepted.begin(), accepted.end());
    mOutputDataSetID = dataSet->GetID();

    // Inputs that were accepted without new columns are still kept above, but there is nothing to
    // announce or compute.
    if (created.empty())
        return;
    // Pages and tables may show the new columns; they are computed on the next
    // delivery of the queue, not inside the caller.
    GMessenger::SendMessage(Msg::kNewDataObjects, &created);
    GMessenger::PostMessageToObject(GetID(), Msg::kGenerateData, "GBulkSource::AddDataObjectInputs", __FILE__,
                                    __LINE__);
}

void GBulkSource::RemoveAllInputs()
{
    // Ends the broadcasts from the input columns to this source. It must come before the list is
    // cleared, since the list is what names the columns.
    for (int id : mInputIDs)
        if (auto* column = dynamic_cast<GColumn*>(GetObjectPtrFromID(id)))
            column->RemoveBroadcastTarget(GetID());
    mInputIDs.clear();
    for (int id : mOutputIDs)
        RemoveBroadcastTarget(id);
    // The message carries the address of a copy, so the receiver does not work on the member
    // itself.
    int dataSetID = mOutputDataSetID;
    GMessenger::SendMessageToObject(kDataWorldID, Msg::kDeleteChild, &dataSetID);
    mOutputDataSetID = 0;
    mOutputIDs.clear();
}

void GBulkSource::DeleteOutputColumns(int firstID, int secondID)
{
    const std::vector<int> pair{firstID, secondID};
    auto isPair = [&pair](int id) { return Contains(pair, id); };

    GMessenger::SendMessageToObject(firstID, Msg::kDeleteSelf, nullptr);
    GMessenger::SendMessageToObject(secondID, Msg::kDeleteSelf, nullptr);

    if (GDataSet* dataSet = GetOutputDataSet())
    {
        // The test holds both when the data set still lists the deleted columns and when it has
        // dropped them, since all_of is true for an empty list. With the pair 11 and 12, the lists
        // "11, 12" and "" delete the data set, while "11, 12, 13" keeps it.
        const std::vector<int> columns = dataSet->GetColumnIDs(true);
        if (std::all_of(columns.begin(), columns.end(), isPair))
            GMessenger::SendMessageToObject(dataSet->GetID(), Msg::kDeleteSelf, nullptr);
    }

    const int graphID = GetGraphID();
    if (auto* graph = dynamic_cast<GUIGraph2D*>(GetObjectPtrFromID(graphID)))
    {
        // Same test as for the data set: a graph that plots nothing besides the pair is deleted at
        // once, any other is redrawn when the queue is delivered.
        const std::vector<int> plotted = graph->GetPlottedColumnIDs(false);
        if (std::all_of(plotted.begin(), plotted.end(), isPair))
            GMessenger::SendMessageToObject(graphID, Msg::kDeleteSelf, nullptr);
        else
            GMessenger::PostMessageToObject(graphID, Msg::kRedraw, "GBulkSource::DeleteOutputColumns",
                                            __FILE__, __LINE__);
    }
}

int GBulkSource::GetGraphID() const
{
    // Being a broadcast target is not enough: the graph must also name this source as its data
    // source. The first match is returned.
    for (int id : GetBroadcastToVector())
        if (auto* graph = dynamic_cast<GUIGraphWithBins*>(GetObjectPtrFromID(id));
            graph && graph->GetDataSourceID() == GetID())
            return id;
    return 0;
}

std::vector<int> GBulkSource::GetOutputIDsForInput(int inputID)
{
    return GetOutputIDsForInputs(std::vector<int>{inputID});
}

void GBulkSource::RelayVisibility(int dataSetID)
{
    auto* dataSet = dynamic_cast<GDataSet*>(GetObjectPtrFromID(dataSetID));
    if (!dataSet)
        return;
    const bool visible = dataSet->IsVisible();
    for (int columnID : dataSet->GetColumnIDs(true))
    {
        // The data set may hold columns that are no inputs here; they have no outputs to adjust.
        if (!Contains(mInputIDs, columnID))
            continue;
        for (int outputID : GetOutputIDsForInput(columnID))
            if (auto* output = dynamic_cast<GQZTData*>(GetObjectPtrFromID(outputID)))
                if (GStdObject* parent = output->GetParent())
                {
                    // An output without a parent is left as it is, because the column and its
                    // parent are switched together.
                    output->SetVisible(visible);
                    parent->SetVisible(visible);
                }
    }
}

// --- Messages and the trace ---

int GBulkSource::Message(int message, void* data)
{
    // The type behind data depends on the message and is not checked by the static casts, so
    // senders must pass exactly what each case expects. kGenerateData, which AddDataObjectInputs
    // posts to this object, has no case here and goes on to the filter source.
    switch (message)
    {
    case Msg::kRecalculate:
    case Msg::kFileSettingsChanged:
        FilterData(nullptr);
        return 0;
    case Msg::kDebugTrace:
        DebugTrace();
        return 0;
    case Msg::kColumnEmptied:
    case Msg::kColumnChanged:
        // Null data is passed on as it is and then acts like kRecalculate.
        FilterData(static_cast<GColumn*>(data));
        return 0;
    case Msg::kColumnRowsChanged:
        // Without a row range nothing happens. A range whose ID leads to no column gives
        // FilterData null, the same argument as for kRecalculate.
        if (data)
            FilterData(dynamic_cast<GColumn*>(
                GetObjectPtrFromID(static_cast<const SColumnRowRange*>(data)->columnID)));
        return 0;
    case Msg::kDataSetOptionsChanged:
        if (data)
            RelayVisibility(*static_cast<const int*>(data));
        return 0;
    case Msg::kGetBinDataSetID:
        if (data)
            *static_cast<int*>(data) = mOutputDataSetID;
        return 0;
    case Msg::kAddBulkInputs:
        AddDataObjectInputs(static_cast<const std::vector<int>*>(data));
        return 0;
    case Msg::kObjectRenumbered:
        // The filter source handles the pair first, then the lists kept here follow; RemapID does
        // its own null test.
        GDataFilterSource::Message(message, data);
        RemapID(static_cast<const IDPair*>(data));
        return 0;
    default:
        return GDataFilterSource::Message(message, data);
    }
}

void GBulkSource::DebugTrace()
{
    GDataFilterSource::DebugTrace();
}

// --- Document form ---

void GBulkSource::WriteToXDUDStream(std::wostream& stream)
{
    using T = GFileIO::ETag;
    // Calls GStdObject directly, passing over the filter source; ProcessTag hands unknown tags to
    // the same class, so the two must stay matched.
    GStdObject::WriteToXDUDStream(stream);
    GFileIO::WriteTag(stream, T::kTagBulkSourceInIDs,
                      GUtils::ConvertIntVectorToString(mInputIDs, true, false));
    GFileIO::WriteTag(stream, T::kTagBulkSourceOutIDs,
                      GUtils::ConvertIntVectorToString(mOutputIDs, true, false));
    GFileIO::WriteInt(stream, T::kTagBulkSourceOutDataSetID, mOutputDataSetID);
}

void GBulkSource::SetInputAndOutputIDs(std::vector<int> inputIDs, std::vector<int> outputIDs)
{
    mInputIDs = std::move(inputIDs);
    mOutputIDs = std::move(outputIDs);
    // Runs after both lists are in place, since pairs can be judged only with the two together.
    KeepPairedLists();
}

bool GBulkSource::ProcessTag(GFileIO& reader, int tag)
{
    // Reading announces nothing.
    SuspendBroadcasts();
    using T = GFileIO::ETag;
    // The result is collected rather than returned from the cases, so that every tag reaches the
    // counter line at the end.
    bool handled = true;
    switch (tag)
    {
    case T::kTagBulkSourceInIDs:
        // The two lists arrive under separate tags, so between them they need not pair up yet.
        mInputIDs = GUtils::ConvertStringToIntVector(reader.GetTagContent(tag));
        break;
    case T::kTagBulkSourceOutIDs:
        mOutputIDs = GUtils::ConvertStringToIntVector(reader.GetTagContent(tag));
        break;
    case T::kTagBulkSourceOutDataSetID:
        mOutputDataSetID = GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag));
        break;
    default:
        handled = GStdObject::ProcessTag(reader, tag);
        break;
    }
    // Counterpart of SuspendBroadcasts above; a return placed between the two would skip it.
    ++mBroadcastCount;
    return handled;
}
