// GDataWorld: data objects as text markup and through the clipboard. The
// markup is the document's own tagged text holding the chosen data sets and
// columns, then the sources that compute them; other programs get the
// tabbed text layout beside it.
#include "GDataWorld.h"

#include "GApplicationBrain.h"
#include "GCalcColumnSource.h"
#include "GColumn.h"
#include "GDataFilterSource.h"
#include "GDataSet.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GFileNumberFacet.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GSourceServer.h"
#include "GTemporaryObjects.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SDataBrowserSelection.h"
#include "StWaitCursor.h"

#include <algorithm>
#include <new>
#include <set>
#include <sstream>

namespace
{
// Sends the flag as a message instead of calling SetWriteOn. DataObjectsToTextMarkup uses this for
// whole data sets, and calls SetWriteOn itself where a single column and its parent are meant.
void SetWriteFlag(GStdObject* object, bool on)
{
    object->Message(Msg::kSetWriteOn, &on);
}

bool Contains(const std::vector<int>& ids, int id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Computed columns write their cells for the scope, as into the handheld's
// file: a paste that cannot read their source keeps them.
class StComputedCellsWritten
{
public:
    // The purpose in force is read before it is changed, so that the destructor can put it back.
    // Without a document both ends do nothing.
    explicit StComputedCellsWritten(GDocument* document)
        : mDocument(document), mPurpose(document ? document->GetSavePurpose() : 0)
    {
        if (mDocument)
            mDocument->SetSavePurpose(2);
    }
    // Runs as well when an exception leaves the scope, so a failed write does not leave the
    // document with the changed save purpose.
    ~StComputedCellsWritten()
    {
        if (mDocument)
            mDocument->SetSavePurpose(mPurpose);
    }
    // A copy would restore the purpose a second time, at the end of its own life, so copying is
    // ruled out.
    StComputedCellsWritten(const StComputedCellsWritten&) = delete;
    StComputedCellsWritten& operator=(const StComputedCellsWritten&) = delete;

private:
    GDocument* mDocument;
    int mPurpose;
};

// What a paste takes from the markup: data set blocks before the Stop tag,
// source blocks after it. Anything else is passed over, so text from
// another program can never make pages, devices or other objects.
bool IsSourceTag(int tag)
{
    // A further kind of source that is to survive a paste has to be listed here, because
    // ReadPastedSources hands no other tag to the source server.
    return tag == GFileIO::kTagFFTSource || tag == GFileIO::kTagHistogramSource ||
           tag == GFileIO::kTagCalcColumnSource2;
}

void SkipTag(GFileIO& reader, int tag, const char* where)
{
    // An end tag opens nothing, so there is no content to read past and nothing worth tracing.
    if (tag == GFileIO::kEndTag)
        return;
    GUtils::Trace(L"Pasted data: <" + reader.GetCurrentTagName() + L"> passed over " +
                      GTextUtils::ConvertNarrowToWide(where) + L"\n",
                  __FILE__, "GDataWorld::DataObjectsFromTextMarkup", __LINE__);
    // The content is read and dropped to move the reader past the whole element. Otherwise the
    // tags nested in it would reach the caller's loop as if they stood at the top level.
    reader.GetTagContent(tag);
}
} // namespace

// Returns 0 on success and -1 on failure. A null list is a failure, while an empty one succeeds
// and leaves the clipboard as it was.
int GDataWorld::CopyDataObjects(const std::vector<int>* ids)
{
    StWaitCursor wait;
    if (!ids)
        return -1;
    if (ids->empty())
        return 0;
    std::wstring markup;
    DataObjectsToTextMarkup(ids, markup);
    if (!OSCopyMarkupToClipboard(markup, true))
        return -1;
    // The result is that of the text export, so -1 can also come back after the markup has already
    // been copied.
    return DataObjectsToTextExport(*ids);
}

// Chooses what to write through the objects' write flags: all data sets are switched off, the
// listed objects and what they need are switched on, and the data sets then write themselves. The
// flags are shared state, so they have to be switched on again before returning.
int GDataWorld::DataObjectsToTextMarkup(const std::vector<int>* ids, std::wstring& markup)
{
    std::wostringstream stream;
    // Numbers as a saved document holds them, whatever the user's locale.
    stream.imbue(GFileNumberFacet::GetFileLocale());
    stream.precision(GFileNumberFacet::GetFileIOPrecision());
    // The nesting depth is static, shared with any other writing in progress. It is put aside so
    // that the markup starts at depth 0, and is put back at the end.
    const int outerDepth = GFileIO::sNestingDepth;
    GFileIO::sNestingDepth = 0;

    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    GFileIO::WriteStartTag(stream, GFileIO::kTagFileIDString, false);
    stream << GTextUtils::EscapeForTag(document ? document->GetFileIDString() : std::wstring(), false);
    GFileIO::WriteEndTag(stream, GFileIO::kTagFileIDString, false);

    // Everything off, then on for what is listed and what it needs.
    const std::vector<int> dataSetIDs = GetChildIDVector();
    for (int id : dataSetIDs)
        if (GStdObject* dataSet = GetChildPtrFromID(id))
            SetWriteFlag(dataSet, false);
    // Collects the objects whose sources must follow the data sets. It may hold an ID twice, for
    // instance when a data set and one of its columns are both listed.
    std::vector<int> noted;
    // A null list counts as an empty one: the markup then holds the file ID and the Stop tag but
    // no data.
    const std::vector<int> listed = ids ? *ids : std::vector<int>();
    for (int id : listed)
        if (auto* dataSet = dynamic_cast<GDataSet*>(GetObjectPtrFromID(id)))
        {
            SetWriteFlag(dataSet, true);
            const std::vector<int> children = dataSet->GetChildIDVector();
            noted.insert(noted.end(), children.begin(), children.end());
        }
    for (int id : listed)
    {
        auto* column = dynamic_cast<GColumn*>(GetObjectPtrFromID(id));
        if (!column)
            continue;
        std::vector<int> needed;
        // A calculated column brings the columns of its equation along.
        if (column->IsComputedColumn() && dynamic_cast<GDataSet*>(column->GetParent()))
            if (auto* source = dynamic_cast<GCalcColumnSource*>(column->GetDataSourcePtr()))
                source->GetRelativeDependentIDs(needed);
        needed.push_back(id);
        for (int neededID : needed)
        {
            noted.push_back(neededID);
            if (auto* neededColumn = dynamic_cast<GColumn*>(GetObjectPtrFromID(neededID)))
            {
                neededColumn->SetWriteOn(true);
                // The parent has to be on as well, since the writing loop below starts from data
                // sets and passes over those that are off. Its other columns are not switched on
                // by this.
                if (GStdObject* parent = neededColumn->GetParent(); dynamic_cast<GDataSet*>(parent))
                    parent->SetWriteOn(true);
            }
        }
    }

    {
        StComputedCellsWritten computedCells(document);
        // Goes through the world's data sets and not through the list, so each is written at most
        // once, in the world's order, however many of its columns were chosen.
        for (int id : dataSetIDs)
            if (GStdObject* dataSet = GetChildPtrFromID(id); dataSet && dataSet->IsWriteOn())
                dataSet->WriteToXDUDStream(stream);
    }
    // Divides the two halves of the markup: ReadPastedDataSets stops here and ReadPastedSources
    // takes over.
    GFileIO::WriteStartTag(stream, GFileIO::kTagStop, false);
    stream << L"End of DataSets and Columns";
    GFileIO::WriteEndTag(stream, GFileIO::kTagStop, false);

    std::vector<int> sourceIDs;
    for (int id : noted)
        if (auto* object = dynamic_cast<GQZTData*>(GetObjectPtrFromID(id));
            object && object->GetDataSourceID() != 0)
            sourceIDs.push_back(object->GetDataSourceID());
    // Several columns can share one source. With columns 11 and 12 both computed by source 40, the
    // list holds 40 twice and the source is still written once.
    for (int id : GUtils::RemoveDuplicateIDs(sourceIDs))
        if (auto* source = dynamic_cast<GDataFilterSource*>(GetObjectPtrFromID(id)))
            source->WriteToXDUDStream(stream);

    for (int id : dataSetIDs)
        if (GStdObject* dataSet = GetChildPtrFromID(id))
            SetWriteFlag(dataSet, true);
    GFileIO::sNestingDepth = outerDepth;
    markup = stream.str();
    return 0;
}

// Type 65 is what CreateDataObject makes a GDataSet from, and 68 a GColumn. Listed data sets are
// exported as they are, and columns listed without their data set are gathered into a temporary
// one.
int GDataWorld::DataObjectsToTextExport(const std::vector<int>& ids)
{
    std::vector<int> dataSetIDs;
    for (int id : ids)
        if (GetTypeFromID(id) == 65)
            dataSetIDs.push_back(id);
    std::vector<int> looseColumnIDs;
    for (int id : ids)
    {
        GStdObject* object = GetObjectPtrFromID(id);
        // A column whose data set is listed too is left out, or its values would appear twice.
        // From data set 5, its column 6 and column 9 of another data set, the loose list gets 9
        // alone.
        if (object && object->GetType() != 65 && !Contains(dataSetIDs, object->GetParentID()) &&
            dynamic_cast<GColumn*>(object))
            looseColumnIDs.push_back(id);
    }
    GApplicationBrain* brain = GetAppBrain();
    GTemporaryObjects* holder = brain ? brain->GetTemporaryObjects() : nullptr;
    if (!GUtils::Assert(holder != nullptr, __FILE__, "GDataWorld::DataObjectsToTextExport", __LINE__))
        return -1;

    // Loose columns go into one data set of copies, outside the world, that
    // lives only while the text is made.
    int temporaryID = 0;
    bool copied = false;
    try
    {
        if (!looseColumnIDs.empty())
        {
            auto* temporary = static_cast<GDataSet*>(CreateDataObject(65, this));
            temporaryID = temporary->GetID();
            temporary->SetBroadcastCount(temporary->GetBroadcastCount() - 1);
            // Until the holder accepts the data set nobody else owns it, so a refusal means
            // deleting it here. Afterwards it is removed through the holder.
            if (!holder->InsertObject(temporary, 0, false))
            {
                delete temporary;
                return -1;
            }
            for (int id : looseColumnIDs)
                if (auto* column = dynamic_cast<GColumn*>(GetObjectPtrFromID(id)))
                {
                    auto* copy = static_cast<GColumn*>(CreateDataObject(68, temporary));
                    copy->Copy(column);
                    temporary->AddGData(copy);
                }
            // Added last, so the loose columns come after the listed data sets in the text.
            dataSetIDs.push_back(temporaryID);
        }
        std::wostringstream stream;
        ExportDataSetsAsText(stream, &dataSetIDs);
        copied = GTextUtils::OSCopyTextToClipboard(stream.str(), false);
    }
    catch (const std::bad_alloc&)
    {
        // The ID is declared outside the try block so that the temporary data set can be removed
        // here too, before the message box opens.
        if (temporaryID != 0)
            DeleteChildByID(holder, temporaryID);
        GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_NOT_ENOUGH_MEMORY"));
        return -1;
    }
    if (temporaryID != 0)
        DeleteChildByID(holder, temporaryID);
    return copied ? 0 : -1;
}

// Takes the tag the caller has already read, because the caller had to look at the first tag to
// see whether it was the file ID. Ends after the Stop element or at the end of the stream.
void GDataWorld::ReadPastedDataSets(GFileIO& reader, int tag)
{
    for (; tag != GFileIO::kEndOfStream; tag = reader.GetNextTag())
    {
        if (tag == GFileIO::kTagStop)
        {
            // The text inside Stop is consumed as well, so that ReadPastedSources begins with the
            // first tag behind it.
            reader.GetTagContent(tag);
            return;
        }
        if (tag != GFileIO::kTagDataSet)
        {
            SkipTag(reader, tag, "before Stop");
            continue;
        }
        auto* dataSet = static_cast<GDataSet*>(CreateDataObject(65, this));
        dataSet->ReadFromFile(reader);
        AddDataSet(dataSet);
    }
}

void GDataWorld::ReadPastedSources(GFileIO& reader)
{
    GApplicationBrain* brain = GetAppBrain();
    GSourceServer* server = brain ? brain->GetSourceServer() : nullptr;
    for (int tag = reader.GetNextTag(); tag != GFileIO::kEndOfStream; tag = reader.GetNextTag())
    {
        if (tag == GFileIO::kTagStop)
        {
            reader.GetTagContent(tag);
            return;
        }
        if (!server || !IsSourceTag(tag))
            SkipTag(reader, tag, "after Stop");
        else if (!server->ProcessTag(reader, tag))
            reader.GetTagContent(tag); // the server traced why
    }
}

// Recognises what was pasted by comparing the IDs before and after reading. It returns 0 on each
// path, even when nothing was pasted, so a caller that needs to know must compare the data sets
// itself, as NewDataSet does.
int GDataWorld::DataObjectsFromTextMarkup(const std::wstring& markup, const std::wstring& undoTitle)
{
    StWaitCursor wait;
    GApplicationBrain* brain = GetAppBrain();
    GSourceServer* server = brain ? brain->GetSourceServer() : nullptr;
    if (!GUtils::Assert(brain && brain->GetDocument() && server, __FILE__,
                        "GDataWorld::DataObjectsFromTextMarkup", __LINE__))
        return 0;
    if (markup.empty())
        return 0;
    // Recorded before the first object is made, so that the undo step holds the state without the
    // pasted data.
    brain->RecordComboUndo(undoTitle, true, false);
    SDataBrowserSelection selection;
    GMessenger::SendMessage(Msg::kGetBrowserSelection, &selection);
    const std::vector<int> before = GetDeepChildIDVector();
    const std::set<int> existing(before.begin(), before.end());
    const std::vector<int> sourcesBefore = server->GetChildIDVector();

    BeginIDRemapping();
    {
        std::wistringstream stream(markup);
        GFileIO reader(stream, 0, std::wstring());
        int tag = reader.GetNextTag();
        // The file ID is optional and its content is not used. Without it, the tag just read is
        // already the first one for ReadPastedDataSets.
        if (tag == GFileIO::kTagFileIDString)
        {
            reader.GetTagContent(tag);
            tag = reader.GetNextTag();
        }
        ReadPastedDataSets(reader, tag);
        ReadPastedSources(reader);
    }
    EndIDRemapping();
    // Needs the final IDs, so it comes after the remapping has ended. It may also delete derived
    // data sets, which is why the new IDs are gathered only after it.
    RelinkSourcesAndPruneDerivedDataSets();
    // A column whose source did not come with it would count as computed
    // from the copied column's source: it keeps its cells as an ordinary
    // column instead.
    std::set<int> pastedSources;
    for (int id : server->GetChildIDVector())
        if (!Contains(sourcesBefore, id))
            pastedSources.insert(id);
    for (int id : GetDeepChildIDVector())
        if (auto* column = dynamic_cast<GColumn*>(GetObjectPtrFromID(id));
            column && !existing.count(id) && column->GetDataSourceID() != 0 &&
            !pastedSources.count(column->GetDataSourceID()))
            column->SetDataSourceID(0);

    std::vector<int> newIDs;
    for (int id : GetDeepChildIDVector())
        if (!existing.count(id))
            newIDs.push_back(id);
    for (int id : newIDs)
    {
        // The new objects are added to the selection fetched at the start, so what was selected
        // before stays selected.
        selection.selected.push_back(id);
        selection.expanded.push_back(id);
        // What is pasted belongs to the user: no run that collects into it,
        // no sensor that owns it.
        GStdObject* object = GetObjectPtrFromID(id);
        if (auto* dataSet = dynamic_cast<GDataSet*>(object))
        {
            dataSet->SetLatest(false);
            dataSet->SetAutoCreated(false);
        }
        else if (auto* column = dynamic_cast<GColumn*>(object))
        {
            column->SetUserCreated(true);
            // Drawn as a stored run is, not as the latest run.
            column->SetThickLines(false);
            column->SetSensorColumn(false);
            column->SetSensorInputColumn(false);
            column->SetAllowUserDelete(true);
        }
    }
    // The change is announced before the selection is sent, because the selection names objects
    // that did not exist when it was fetched.
    GMessenger::SendMessage(Msg::kDataSetsChanged, nullptr);
    GMessenger::SendMessage(Msg::kSetBrowserSelection, &selection);
    GMessenger::SendMessage(Msg::kNewDataObjects, &newIDs);
    return 0;
}
