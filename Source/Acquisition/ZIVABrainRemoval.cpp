// Sensors leaving their channels, the notice that ends every sensor set-up
// change, and the user's removal of whole interfaces.
#include "ZIVABrain.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDUDDCUSource.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GPreferences.h"
#include "GSourceServer.h"
#include "GTextUtils.h"
#include "GUIGraph2D.h"
#include "GUtils.h"
#include "SColumnInfo.h"
#include "StStopDUDActivity.h"
#include "ZIVASensor.h"
#include "ZIVASource.h"

#include <limits>
#include <vector>

namespace
{
// These numbers are handed to GetObjectPtrFromID and to the messenger as the ids of long-lived
// objects, so each must equal the id its object is registered under.
const int kAppBrainID = 2;
const int kControllerID = 4;
const int kDataWorldID = 6;
const int kMainWindowID = 7;
const int kDataBrowserID = 8;
const int kSourceServerID = 13;
// This one and kGraphType are type numbers, not object ids: one is compared with GetType, the
// other selects objects on a page.
const int kDCUSourceType = 40;
const int kGraphType = 70;

// Gives null both when the id names nothing and when it names an object that is not a column, so
// callers test the result before use.
GColumn* ColumnOf(int id)
{
    return dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id));
}

// The first three tags must match exactly, while EWE may stand anywhere in the tag; both tests are
// case-sensitive. The answer decides whether a run is left with nothing but such columns.
bool IsPrimaryColumn(const GColumn& column)
{
    const std::wstring tag = column.GetMatchTag();
    return tag == L"Time" || tag == L"RowIndex" || tag == L"Wavelength" ||
           tag.find(L"EWE") != std::wstring::npos;
}
} // namespace

// The order matters: the sensor's columns, control unit and zero button are settled while the
// sensor can still be asked about them, then it is deleted, and only then is the run tidied and
// the change announced. The channel must hold a sensor. The force flag matters only while a
// document is being read, when columns are otherwise left alone.
void ZIVABrain::RemoveSensorFromChannel(int sourceID, int channelIndex, bool force, bool keepEmptyColumns)
{
    const char* const function = "ZIVABrain::RemoveSensorFromChannel";
    GApplicationBrain* brain = GetAppBrain();
    GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
    if (!GUtils::Assert(world != nullptr, __FILE__, function, __LINE__))
        return;
    GDocument* document = brain->GetDocument();
    // Read before anything is touched, because the end of the method puts this value back: the
    // steps between may mark the document as modified.
    const bool wasModified = document && document->IsModified();
    // This local lives until the method returns, so it spans the deletion and the nested
    // SensorSetupHasChanged, which makes one of its own.
    StStopDUDActivity stopActivity;
    // The source's live-readout worker reads its sensors: it ends first.
    StopLiveReadoutsOfSource(sourceID);

    ZIVASensor* sensor = GetSensorForChannelIndex(sourceID, channelIndex);
    if (!GUtils::Assert(sensor != nullptr, __FILE__, function, __LINE__))
        return;

    if (sensor->GetTrigger())
        if (GCollectionRecord* record = GetCollectionRecord(false))
        {
            // NaN serves as no value: every ordered or equality comparison with it is false, so no
            // reading can match the old trigger level.
            record->GetTrigger().SetTriggerValue(std::numeric_limits<double>::quiet_NaN());
            record->SetTriggerEnabled(false);
        }

    // Columns that never held data may go; the others stay as orphans that
    // remember their sensor, so that a sensor of the kind can take them back.
    GDataSet* latest = GetLatestDataSetPtr();
    // The run is tidied only if the columns were handled and none stayed as an orphan. With one
    // empty column deleted and another holding 30 cells, keptOrphan is true and the run is left as
    // it is.
    bool columnsHandled = false;
    bool keptOrphan = false;
    if (latest && (!mReadingDocument || force))
    {
        columnsHandled = true;
        const bool automaticSetup = document && document->IsAutomaticSetupEnabled();
        // A copy, so the loop does not depend on the sensor's own list; the index i is also stored
        // below as the column's place in that list.
        const std::vector<int> ids = sensor->GetColumnIDs();
        std::vector<int> emptyColumns;
        for (std::size_t i = 0; i < ids.size(); ++i)
        {
            GColumn* column = ColumnOf(ids[i]);
            // A document whose sources were reconciled away can leave a
            // sensor naming a column elsewhere, or gone: it is not this
            // run's to keep or delete, and the sensor still goes.
            if (!column || column->GetParent() != latest)
            {
                GUtils::Trace(L"A column of the sensor is not in the latest run: " +
                                  GTextUtils::ConvertIntToString(ids[i]),
                              __FILE__, function, __LINE__);
                continue;
            }
            column->SetAllowUserDelete(true);
            // All three conditions are needed to delete. With automatic set-up off, or with
            // keepEmptyColumns true, a column of 0 cells becomes an orphan like a filled one.
            if (column->GetNumCells() == 0 && !keepEmptyColumns && automaticSetup)
            {
                emptyColumns.push_back(ids[i]);
                continue;
            }
            column->SetSensorInputColumn(false);
            column->SetSensorColumn(false);
            column->SetMatchedToOldSensor(true);
            // The last argument counts every column of the sensor, including skipped and deleted
            // ones: for ids 12 and 15, with 12 empty, column 15 is recorded with place 1, not 0.
            column->SetOldSensorRecord(SColumnInfo::FormerSensor(
                sensor->GetIDName(), sensor->GetSensorSubFamily(), sensor->GetSensorFamily(),
                sensor->GetCurrentUnits(), static_cast<std::int32_t>(i)));
            keptOrphan = true;
        }
        // Deleted together after the loop, so no column disappears while the list is still being
        // walked.
        world->DeleteDataObjects(&emptyColumns);
    }

    // A control unit driving this channel of this interface goes with the
    // sensor; a unit on the same line of another interface stays.
    GStdObject* server = GStdObject::GetObjectPtrFromID(kSourceServerID);
    if (!GUtils::Assert(server != nullptr, __FILE__, function, __LINE__))
        return;
    for (int i = 0; i < server->GetChildCount(); ++i)
    {
        auto* unit = dynamic_cast<GDUDDCUSource*>(server->GetChildPtrFromIndex(i));
        if (unit && unit->GetType() == kDCUSourceType && unit->GetSettings().channelIndex == channelIndex &&
            unit->GetDUDSourceID() == sourceID)
        {
            GStdObject::DeleteChildByID(server, unit->GetID());
            // The deletion has changed the child list being indexed, so the loop ends here; at
            // most one unit goes per call.
            break;
        }
    }

    if (sensor->GetSensorMapRecord().showZeroButton && document && document->IsZeroShownAutomatically())
    {
        std::vector<ZIVASensor*> sensors;
        GetSensorPtrVector(sensors, 0, 0);
        bool otherWantsZero = false;
        // The departing sensor is still in this list and is left out by pointer, which is why the
        // check comes before its deletion.
        for (const ZIVASensor* other : sensors)
            if (other != sensor && other->GetSensorMapRecord().showZeroButton)
                otherWantsZero = true;
        if (!otherWantsZero)
            document->SetShowZeroOnToolbar(false, true);
    }

    const std::wstring idName = sensor->GetIDName();
    DeleteSensorInChannel(sourceID, channelIndex);
    // The object is gone after the call above; clearing the pointer keeps later lines from
    // reaching it.
    sensor = nullptr;

    // Once no sensor is left, every remaining column of the run becomes deletable, not just those
    // of this sensor.
    if (latest && GetNumSensors(0) == 0)
        for (int id : latest->GetColumnIDs(true))
            if (GColumn* column = ColumnOf(id))
                column->SetAllowUserDelete(true);

    // Runs after the deletion so that its sensor count no longer includes this one. It may delete
    // the run itself, so latest must not be used below this call.
    if (latest && columnsHandled && !keptOrphan)
        TidyLatestAfterRemoval(latest);

    if (mNotifySetupChange)
        SensorSetupHasChanged(true);

    GMessenger::SendMessageToObject(kMainWindowID, Msg::kUpdateMainWindow, nullptr);
    if (document)
        document->SetModified(wasModified);
    GMessenger::PostMessageToObject(kControllerID, Msg::kTidyUserParameters, function, __FILE__, __LINE__);
}

void ZIVABrain::TidyLatestAfterRemoval(GDataSet* latest)
{
    const char* const function = "ZIVABrain::RemoveSensorFromChannel";
    GApplicationBrain* brain = GetAppBrain();
    GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
    if (!latest || !world)
        return;
    // The id is kept because the run may be destroyed below; looking it up again is how the end of
    // the method learns whether it still exists.
    const int latestID = latest->GetID();

    // Stays true for a run without columns. With Time alone it is true and Time is deleted below;
    // with Time and one measured column it is false and both stay.
    bool allPrimary = true;
    std::vector<int> primaries;
    for (int id : latest->GetColumnIDs(true))
    {
        GColumn* column = ColumnOf(id);
        if (!GUtils::Assert(column != nullptr, __FILE__, function, __LINE__))
            return;
        if (IsPrimaryColumn(*column))
            primaries.push_back(id);
        else
            allPrimary = false;
    }

    GCollectionRecord* record = GetCollectionRecord(false);
    // Mode 4 is left only when the last OO_FULL sensor has gone; the mode is set to 0 before the
    // primary columns are handled, so that step sees the new mode.
    if (record && record->GetCollectMode() == 4 && CountSensorsWithIDName(L"OO_FULL", 0) == 0)
    {
        record->SetCollectMode(0);
        HandlePrimaryColumns(true, false);
    }

    if (allPrimary)
    {
        // The mode change may have replaced some of them already.
        std::vector<int> stillThere;
        for (int id : primaries)
            if (GColumn* column = ColumnOf(id); column && column->GetParent() == latest)
            {
                column->SetAllowUserDelete(true);
                stillThere.push_back(id);
            }
        world->DeleteDataObjects(&stillThere);
    }

    // Collects page ids here, then goes by address with the message below, so a page can be listed
    // twice; duplicates are dropped before redrawing.
    std::vector<int> redrawIDs;
    // A graph the set-up made for the columns that went shows nothing now:
    // like any empty object the set-up made it goes, and its page is laid
    // out again for what is left, as a new experiment with the sensors left
    // would be.
    if (GDocument* document = brain ? brain->GetDocument() : nullptr; document && document->IsAutomaticSetupEnabled())
        for (int p = 0; p < document->GetPageCount(); ++p)
            if (GPage* page = document->GetPagePtr(static_cast<unsigned>(p)))
            {
                // Ids are gathered first and deleted afterwards, so the page's objects do not
                // change during the search. Graphs not marked as auto-created stay even without
                // traces.
                std::vector<int> emptied;
                for (int id : page->GetObjectIDsOfType(kGraphType))
                    if (auto* graph = dynamic_cast<GUIGraph2D*>(page->GetChildPtrFromID(id));
                        graph && graph->IsAutoCreated() && graph->HasNoTraces())
                        emptied.push_back(id);
                if (emptied.empty())
                    continue;
                page->DeleteGUIObjects(emptied);
                redrawIDs.push_back(page->GetID());
            }
    GMessenger::SendMessageToObject(kAppBrainID, Msg::kDeleteEmptyAutoCreated, &redrawIDs);
    for (int id : GUtils::RemoveDuplicateIDs(redrawIDs))
        if (auto* page = dynamic_cast<GPage*>(GStdObject::GetObjectPtrFromID(id)))
        {
            page->ForceFullRedraw();
            page->SelectAll(false);
        }

    // The latest run may itself have gone with its last columns.
    latest = dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(latestID));
    if (latest && latest->GetColumnIDs(true).empty())
    {
        // Taken out of the world first, then deleted here, so the world no longer lists the run
        // when it is destroyed.
        world->RemoveChildByID(latestID);
        delete latest;
        // Keeps the world from being left without a deletable data set: a default one is made and
        // announced by id.
        if (world->GetDeletableDataSetNames(true).empty())
        {
            std::vector<int> created{world->NewDefaultDataSet()};
            GMessenger::SendMessageToObject(kAppBrainID, Msg::kNewDataObjects, &created);
            GMessenger::PostMessageToObject(kControllerID, Msg::kShowDefaultText, function, __FILE__,
                                            __LINE__);
        }
    }
}

void ZIVABrain::RemoveAllSensorsOfSource(int sourceID)
{
    std::vector<ZIVASensor*> sensors;
    GetSensorPtrVector(sensors, 0, sourceID);
    // Removing a sensor deletes it: take the positions first.
    std::vector<std::pair<int, int>> positions;
    for (const ZIVASensor* sensor : sensors)
        positions.emplace_back(sensor->GetSourceID(), sensor->GetChannelIndex());
    // Each position is checked again, since the removal asserts on an empty channel and an earlier
    // pass may have emptied this one.
    for (const auto& [source, channel] : positions)
        if (GetSensorForChannelIndex(source, channel))
            RemoveSensorFromChannel(source, channel, false, false);
}

// An empty channel is quietly accepted here, unlike in RemoveSensorFromChannel.
void ZIVABrain::DeleteSensorInChannel(int sourceID, int channelIndex)
{
    ZIVASensor* sensor = GetSensorForChannelIndex(sourceID, channelIndex);
    if (!sensor)
        return;
    // A sensor whose source is gone (a document's, reconciled away) still
    // goes; there is no source to tell.
    ZIVASource* source = GetSourceByID(sourceID, false);
    if (!source)
        GUtils::Trace(L"The sensor's source is gone: " + GTextUtils::ConvertIntToString(sourceID), __FILE__,
                      "ZIVABrain::DeleteSensorInChannel", __LINE__);
    else
        StopLiveReadoutsOfSource(sourceID);
    GStdObject::DeleteChildByID(this, sensor->GetID());
    // The source is told after the sensor is deleted, so it finds the channel already empty.
    if (source)
        source->DUDSensorRemovedFromChannel(channelIndex);
}

// Works from the hardware outwards: the sources hear of the change first, then the document and
// trigger are adjusted, and the windows are told last, when the new state is in place.
void ZIVABrain::SensorSetupHasChanged(bool clearAutoIDCopies)
{
    const char* const function = "ZIVABrain::SensorSetupHasChanged";
    StStopDUDActivity stopActivity;
    if (!GUtils::Assert(GStdObject::GetObjectPtrFromID(kDataWorldID) != nullptr, __FILE__, function,
                        __LINE__))
        return;

    std::vector<int> sourceIDs;
    GetDUDSourceIDs(sourceIDs, 0);
    // A source busy with a firmware update is passed over entirely: its copied values stay and it
    // gets no notice.
    for (int id : sourceIDs)
        if (ZIVASource* source = GetSourceByID(id, false); source && !source->IsUpdatingFirmware())
        {
            // Emptied before the source is notified, so the old copies are already gone when it
            // reacts.
            if (clearAutoIDCopies)
                source->SetAutoIDValuesCopy(std::vector<SAutoIDValue>());
            source->DUDSensorSetupChanged();
        }

    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    if (!GUtils::Assert(document != nullptr, __FILE__, function, __LINE__))
        return;
    // Only -1 and 0 are replaced; any other creator stays, so repeated calls change nothing more.
    if (document->GetCreatorApp() == -1 || document->GetCreatorApp() == 0)
        document->SetCreatorApp(2);

    if (GCollectionRecord* record = GetCollectionRecord(false);
        record && record->GetTriggerEnabled() && !record->GetFastStart())
    {
        std::vector<ZIVASensor*> capable;
        GetSensorPtrVector(capable, 10, 0);
        bool triggerSensor = false;
        for (const ZIVASensor* sensor : capable)
            if (sensor->GetTrigger())
                triggerSensor = true;
        // The trigger stays on only if a listed sensor carries it; an empty list turns it off.
        // Records with fast start never get here.
        record->SetTriggerEnabled(triggerSensor);
    }

    // The brain needs no test here: a non-null document can only have come from it.
    brain->ClearUndoAndRedo();
    GMessenger::SendMessageToObject(kMainWindowID, Msg::kUpdateMainWindow, nullptr);
    GMessenger::SendMessageToObject(kAppBrainID, Msg::kSensorsChanged, nullptr);
    GMessenger::SendMessageToObject(kDataBrowserID, Msg::kDataSetsChanged, nullptr);
}

void ZIVABrain::RemoveInterfaces(const std::vector<int>& sourceIDs)
{
    // During collection the request is dropped without notice to the caller.
    if (IsCollecting())
        return;
    {
        // The inner block ends this object's life before the preferences are written.
        StStopDUDActivity stopActivity;
        for (int id : sourceIDs)
        {
            // Remembered before it is destroyed, while the id still leads to a source.
            RememberRemovedInterface(id);
            DestroyDUDSource(id, true);
        }
    }
    // Written once after the whole list, not once per interface.
    if (GApplicationBrain* brain = GetAppBrain())
        if (GPreferences* preferences = brain->GetPreferences())
            preferences->WritePreferences();
}

void ZIVABrain::RemoveInterface(int sourceID)
{
    RemoveInterfaces(std::vector<int>{sourceID});
}

void ZIVABrain::RemoveAllInterfaces()
{
    // The ids are gathered into a local list first, so destroying sources cannot disturb the loop
    // that walks it.
    std::vector<int> ids;
    GetDUDSourceIDs(ids, 0);
    RemoveInterfaces(ids);
}

int ZIVABrain::MsgSetupChanged(int, void*)
{
    // A set-up change reported by message also clears the auto-ID copies of the sources.
    SensorSetupHasChanged(true);
    return 0;
}
