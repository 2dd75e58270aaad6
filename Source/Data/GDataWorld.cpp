// GDataWorld: the world itself, its message table and its factory.
#include "GDataWorld.h"

#include "GColumn.h"
#include "GDataSet.h"
#include "GFunctionModel.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GUtils.h"

namespace
{
// Object IDs to which this file sends messages through GMessenger, so it needs neither a pointer
// to these objects nor their headers.
const int kDataBrowserID = 8;
const int kAcquisitionControllerID = 4;
} // namespace

GDataWorld::GDataWorld(GStdObject* parent) : GStdObject(6, parent)
{
    ++mBroadcastCount; // broadcasts from now on
}

GDataWorld::~GDataWorld() = default;

// The index is built on demand, so several data sets joining in a row cost one rebuild at the next
// request. Ask again after a data set joins or leaves instead of keeping the reference: only this
// call brings the content up to date.
GColumnLookIndex& GDataWorld::GetColumnLookIndex()
{
    if (!mLookIndex.IsValid())
    {
        std::vector<GDataSet*> dataSets;
        for (int i = 0; i < GetChildCount(); ++i)
            if (GDataSet* dataSet = DataSetAt(i, false))
                dataSets.push_back(dataSet);
        mLookIndex.Rebuild(dataSets);
    }
    return mLookIndex;
}

// A data set joining or leaving: the index is made again when next asked.
void GDataWorld::ChildLinked(GStdObject*)
{
    mLookIndex.Invalidate();
}

void GDataWorld::ChildUnlinked(GStdObject*)
{
    mLookIndex.Invalidate();
}

int GDataWorld::Message(int message, void* data)
{
    // A case that returns here keeps the message from the data sets; only what falls out of the
    // switch can be passed down to them. The type behind the data pointer is fixed by the message,
    // and each cast relies on the sender keeping to it.
    switch (message)
    {
    case Msg::kDeleteDataObjectsAndRefresh: // delete, then the data browser rebuilds its list
        DeleteDataObjects(static_cast<const std::vector<int>*>(data));
        GMessenger::SendMessageToObject(kDataBrowserID, Msg::kDataSetsChanged, nullptr);
        return 0;
    case Msg::kDeleteDataObjects:
        DeleteDataObjects(static_cast<const std::vector<int>*>(data));
        return 0;
    case Msg::kNewDataSet: // the new data set, or null when none was made
    {
        GDataSet* dataSet = NewDataSet();
        // The result pointer is optional: a sender that passes null still gets the data set made.
        if (data)
            *static_cast<GDataSet**>(data) = dataSet;
        return 0;
    }
    case Msg::kNewEmptyDataSet:
        NewDataSet();
        return 0;
    case Msg::kNewManualColumn:
        NewManualColumn(static_cast<const std::vector<int>*>(data));
        return 0;
    case Msg::kNewCalculatedColumn:
        NewCalculatedColumn();
        return 0;
    case Msg::kEditColumn:
        EditColumn(static_cast<const int*>(data));
        return 0;
    case Msg::kEditColumns:
        EditColumns(static_cast<const std::vector<int>*>(data));
        return 0;
    case Msg::kSortDataSet:
        SortDataSet(static_cast<const int*>(data));
        return 0;
    case Msg::kEditDataSet:
        EditDataSet(static_cast<const int*>(data));
        return 0;
    case Msg::kClearAllData:
        HandleClearAllData();
        return 0;
    case Msg::kCopyDataObjectsToClipboard:
        return CopyDataObjects(static_cast<const std::vector<int>*>(data));
    case Msg::kPasteDataObjects:
    {
        std::wstring markup;
        // Without markup on the clipboard the answer is -1 and nothing is pasted; otherwise the
        // reader of the markup decides the answer.
        if (!OSGetMarkupFromClipboard(markup))
            return -1;
        return DataObjectsFromTextMarkup(markup, GTextUtils::GetStringByKey(L"ZUZI_EDITPASTE"));
    }
    case Msg::kExportText:
    case Msg::kExportGIS:
    case Msg::kExportCSV:
    {
        // The stream is dereferenced below, so null has to stop here. The answer is 0 in either
        // case and doesn't tell whether anything was written.
        if (!GUtils::Assert(data != nullptr, __FILE__, "GDataWorld::Message", __LINE__))
            return 0;
        std::wostream& stream = *static_cast<std::wostream*>(data);
        if (message == Msg::kExportText)
            ExportDataSetsAsText(stream, nullptr);
        else if (message == Msg::kExportGIS)
            GISExportDataSets(stream, nullptr);
        else
            CSVExportDataSets(stream, nullptr);
        return 0;
    }
    case Msg::kHideDataSet:
    case Msg::kShowDataSet:
        // Both messages share this call, and the message itself supplies the flag: true for
        // kShowDataSet, false for kHideDataSet.
        if (data)
            ShowDataSet(*static_cast<const std::wstring*>(data), message == Msg::kShowDataSet, true);
        return 0;
    case Msg::kUndo: // undo and redo: nothing for the data sets
    case Msg::kRedo:
        GStdObject::Message(message, data);
        return 0;
    case Msg::kNewDataObjects:
        // New columns are told to the objects that show or compute from
        // them; no data set or column answers it, and passed down it cost
        // every column each time one was added.
        return 0;
    default:
        break;
    }
    // The base class goes first, and a nonzero answer from it ends the matter. Zero counts as not
    // handled, and the message then goes on to the children.
    if (const int answer = GStdObject::Message(message, data); answer != 0)
        return answer;
    return MessageToAllChildren(message, data, false);
}

GStdObject* GDataWorld::CreateDataObject(int type, GStdObject* parent)
{
    // The numbers select the class to make. Any other type gives null, so the caller has to test
    // the result.
    switch (type)
    {
    case 65:
        return new GDataSet(parent);
    case 67:
        return new GFunctionModel(parent);
    case 68:
        return new GColumn(parent);
    default:
        return nullptr;
    }
}

void GDataWorld::DeleteAllDataSets()
{
    DeleteAllChildren();
}

GDataSet* GDataWorld::DataSetAt(int index, bool asserted) const
{
    auto* dataSet = dynamic_cast<GDataSet*>(GetChildPtrFromIndex(index));
    // The flag only decides whether a child that is not a data set is reported; the result is null
    // either way. GetColumnLookIndex passes false because it simply skips such children.
    if (asserted)
        GUtils::Assert(dataSet != nullptr, __FILE__, "GDataWorld::DataSetAt", __LINE__);
    return dataSet;
}

bool GDataWorld::IsCollectionRunning()
{
    // The answer comes back through the pointer. Starting from false means that a message nobody
    // answers reads as no collection running.
    bool collecting = false;
    GMessenger::SendMessageToObject(kAcquisitionControllerID, Msg::kIsCollecting, &collecting);
    return collecting;
}
