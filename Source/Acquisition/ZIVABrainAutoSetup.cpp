// The automatic set-up of the live interfaces: identifying the plugged-in
// sensors, matching them with the sensors the controller carries, applying
// the result (or declining it), and the two memories that keep the set-up
// from undoing the user's own decisions.
#include "ZIVABrain.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDeviceIO.h"
#include "GDocument.h"
#include "GMessageIds.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SSensorRecord.h"
#include "StStopDUDActivity.h"
#include "ZIVACommon.h"
#include "ZIVASensor.h"
#include "ZIVASolvantaSource.h"
#include "ZIVASource.h"

#include <algorithm>

namespace
{
const int kAnalog10V = 3;
const int kDataWorldID = 6;
const char* const kAutoSetup = "ZIVABrain::AutoSetupAllLiveInterfaces";

// A setting that is missing reads as 0.0, which means automatic configuration.
bool IsManualConfigurationSetting()
{
    return GTextUtils::GetNumberByKey(L"ZUZI_MANUAL_SENSOR_CONFIG", 0.0) == 1.0;
}

// The sensors not yet handled by the apply step, taken off the controller's
// list; each goes back (appended) once a record handles it.
class PendingSensors
{
public:
    // Takes over the list of pointers but not the sensors. The caller must already have taken them
    // off the controller, or Return would insert them a second time.
    PendingSensors(ZIVABrain& controller, std::vector<ZIVASensor*> sensors)
        : mController(controller), mSensors(std::move(sensors))
    {
    }
    // The first pending sensor on the channel of the source, back on the list.
    void Return(int sourceID, int channel)
    {
        // A record without a document position has channel -1; returning it is a harmless no-op,
        // so callers need not test for it first.
        if (channel == -1)
            return;
        for (auto it = mSensors.begin(); it != mSensors.end(); ++it)
            if ((*it)->GetSourceID() == sourceID && (*it)->GetChannelIndex() == channel)
            {
                // The pointer is copied before the erase, which invalidates the iterator.
                ZIVASensor* sensor = *it;
                mSensors.erase(it);
                mController.InsertSensor(sensor);
                return;
            }
    }
    // Looks only among the sensors still pending; one already returned is found through the
    // controller instead.
    ZIVASensor* Find(int sourceID, int channel) const
    {
        for (ZIVASensor* sensor : mSensors)
            if (sensor->GetSourceID() == sourceID && sensor->GetChannelIndex() == channel)
                return sensor;
        return nullptr;
    }
    // Takes the sensor off the pending list and puts it back on the list.
    void Return(ZIVASensor* sensor)
    {
        // The sensor must be pending, as one just obtained from Find is: erasing the end iterator
        // that std::find gives for a missing element is undefined.
        mSensors.erase(std::find(mSensors.begin(), mSensors.end(), sensor));
        mController.InsertSensor(sensor);
    }
    bool Empty() const { return mSensors.empty(); }
    // Whatever is left goes back, so that no sensor is lost.
    void ReturnAll()
    {
        for (ZIVASensor* sensor : mSensors)
            mController.InsertSensor(sensor);
        mSensors.clear();
    }

private:
    ZIVABrain& mController;
    std::vector<ZIVASensor*> mSensors;
};
} // namespace

// Runs the set-up for the plugged interfaces, if there are any, and then brings the columns and
// the flags for the next pass up to date. Clearing the remembered sensors first lets sensors that
// were left out earlier be connected again.
void ZIVABrain::AutoSetupAllLiveInterfaces(bool clearRemembered)
{
    if (clearRemembered)
        mRememberedChannelSensors.clear();
    std::vector<int> online;
    GetOnlineDUDSourceIDs(online, 0);
    mReadingDocument = false;
    if (!online.empty())
        AutoSetupOnlineInterfaces();

    HandlePrimaryColumns(true, false);
    mCheckRemoteData = true;
    // The mode is set only after the set-up, so a pass that began in another mode still matches
    // its sensors. The next pass finds mode 1 and skips the matching.
    if (IsManualConfigurationSetting())
        if (GApplicationBrain* brain = GetAppBrain())
            brain->SetSensorSetupMode(1);
}

// The pass goes through gates that can clear proceed: firmware, temporary sources, the document's
// creator and the manual mode. Only if all of them let it through are sensors identified, compared
// with the set-up and applied or declined. Collect handlers and channels are rebuilt at the end
// even when a gate stopped the matching, because sources may have been destroyed or replaced by
// then.
void ZIVABrain::AutoSetupOnlineInterfaces()
{
    // No live-readout worker touches the sensors, the sources or the latest
    // run while they are rebuilt; the readouts restart at the end.
    StStopDUDActivity stopActivity;
    bool proceed = UpdateFirmware(0, true);
    std::vector<int> online;
    GetOnlineDUDSourceIDs(online, 0);
    bool temporary = false;
    for (int id : online)
        if (ZIVASource* source = GetSourceByID(id, true))
            temporary = temporary || source->IsTemporarySource();
    // Temporary sources are destroyed instead of being matched, and this pass then sets up no
    // sensors.
    if (proceed && temporary)
    {
        DestroyTemporarySources();
        proceed = false;
    }
    if (proceed)
    {
        GetOnlineDUDSourceIDs(online, 0);
        for (int id : online)
            if (ZIVASource* source = GetSourceByID(id, false))
                if (GDeviceIO* device = source->GetDeviceIO())
                {
                    unsigned char flag = 1;
                    device->Message(Msg::kTransportTextMode, &flag);
                }
    }

    bool removalAllowed = true;
    bool dataRetrieved = false;
    // The outcome also tells whether the set-up's sensors may be removed. If the check is skipped,
    // removal stays allowed and no data counts as retrieved.
    if (proceed && mCheckRemoteData)
        removalAllowed = CheckAndRetrieveRemoteData(0, &dataRetrieved);
    // Switching the check off holds for one pass only; whatever it was, the next pass checks
    // again.
    mCheckRemoteData = true;

    GApplicationBrain* brain = GetAppBrain();
    if (proceed)
    {
        GDocument* document = brain ? brain->GetDocument() : nullptr;
        if (!GUtils::Assert(document != nullptr, __FILE__, kAutoSetup, __LINE__))
            return;
        // A document of another program (0), or a cleared one before its
        // first set-up, starts from no interface at all; the change notice
        // marks it as this program's, so the next set-up goes ahead.
        const int creator = document->GetCreatorApp();
        // Take creator -1 and a count of 0: the sources are destroyed and the count becomes 1. On
        // the next pass the test -1 with 1 <= 0 fails, so the set-up goes ahead even if the
        // creator is still -1.
        if (creator == 0 || (creator == -1 && mAutoSetupCount <= 0))
        {
            ++mAutoSetupCount;
            proceed = false;
            DestroyAllDUDSources();
        }
    }
    if (proceed && brain && brain->GetSensorSetupMode() == 1)
        proceed = false;

    if (proceed)
    {
        std::vector<SSourceAutoIDValues> autoIDs;
        std::vector<SSourceAutoIDValues> allChannels;
        std::vector<SSensorMatch> matches;
        // Two views of the channels are collected: the ordinary identification, which may be
        // blanked after a retrieval, and the forced one, which is not. The conflict search needs
        // both.
        AutoIDAllSources(&autoIDs, true, dataRetrieved);
        GetAllChannelAutoIDValues(&allChannels);
        if (!mSetupSettled)
            ZIVACommon::FixSourcesWithChangableSensors(&autoIDs);
        ZIVACommon::IdentifySensorConflicts(&autoIDs, &allChannels, &matches);
        // True means that the records, as reconciled, are to be applied; false leaves the sensors
        // of the set-up alone and only drops online interfaces that have none.
        if (ReconcileSensorConflicts(&autoIDs, &matches))
            ApplySensorMatches(matches, removalAllowed);
        else
            DeclineSensorMatches();
        SetupGPSGraph();
        GetOnlineDUDSourceIDs(online, 0);
        for (int id : online)
            if (auto* handheld = dynamic_cast<ZIVASolvantaSource*>(GetSourceByID(id, false)))
                handheld->UpdateBuiltInSensorsFromSetup();
    }

    DropTimeOnlyLatestDataSet();
    // The IDs are fetched anew because the steps above may have destroyed sources.
    std::vector<int> all;
    GetDUDSourceIDs(all, 0);
    for (int id : all)
        if (ZIVASource* source = GetSourceByID(id, false))
            source->DUDCreateCollectHandler();
    // A second loop, so that every source has its collect handler before the first one refreshes
    // its channels.
    for (int id : all)
        if (ZIVASource* source = GetSourceByID(id, false))
            source->DUDRefreshChannels();
}

// Takes all sensors off the controller and puts them back record by record, so the order of the
// records becomes the order of the sensors. Each record either keeps a sensor, connects a new one,
// moves one or removes one. Interfaces left without a sensor are then dropped.
void ZIVABrain::ApplySensorMatches(std::vector<SSensorMatch>& matches, bool removalAllowed)
{
    ++mAutoSetupCount;
    // One set-up change notice at the end, not one per sensor.
    mNotifySetupChange = false;

    std::vector<int> sourceIDs;
    GetDUDSourceIDs(sourceIDs, 0);
    // Has to be noted before the sensors are taken off below, since afterwards every source would
    // seem to have had none. The clean-up at the end reads it.
    for (int id : sourceIDs)
        if (ZIVASource* source = GetSourceByID(id, true))
            source->SetHadNoSensors(CountSensorsWithIDName(std::wstring(), id) == 0);

    std::vector<ZIVASensor*> all;
    GetSensorPtrVector(all, std::wstring(), 0);
    for (ZIVASensor* sensor : all)
        RemoveChildByID(sensor->GetID());
    PendingSensors pending(*this, all);

    // The records of set-up sensors nothing matched come first, the last of
    // them first.
    std::vector<SSensorMatch> ordered;
    std::vector<SSensorMatch> named;
    for (const SSensorMatch& record : matches)
        if (record.sensorIDName.empty())
            ordered.insert(ordered.begin(), record);
        else
            named.push_back(record);
    // Records A (no name), B (named), C (no name) and D (named) end up as C, A, B, D. Removals
    // thus come before connections, and a channel is free before a named record wants it.
    ordered.insert(ordered.end(), named.begin(), named.end());
    matches = ordered;

    for (const SSensorMatch& r : matches)
    {
        if (r.status == 2)
        {
            // Detected, yet left out: not offered again while it stays.
            ZIVASource* source = GetSourceByID(r.onlineSourceID, false);
            if (source && source->HasNoBuiltInSensor())
                RememberChannelSensor({r.onlineSourceID, r.onlineChannel, r.autoIDValue});
            continue;
        }
        // Any status other than 0 and 2 ends here, so the code below deals only with records to be
        // applied.
        if (r.status != 0)
        {
            // A set-up sensor nothing detected (the conflict dialog leaves
            // such records): it stays where it is.
            pending.Return(r.documentSourceID, r.documentChannel);
            continue;
        }

        int targetSource = 0;
        int targetChannel = -1;
        bool keepColumns = false;
        // Three cases follow. Without a document channel the sensor is new and goes to its online
        // position. Without an online channel, or with both positions equal, the document position
        // holds and the columns are kept. Otherwise the sensor moves, for example from source 5
        // channel 1 to source 5 channel 3.
        if (r.documentChannel == -1)
        {
            targetSource = r.onlineSourceID;
            targetChannel = r.onlineChannel;
        }
        else if (r.onlineChannel == -1 ||
                 (r.onlineSourceID == r.documentSourceID && r.onlineChannel == r.documentChannel))
        {
            targetSource = r.documentSourceID;
            targetChannel = r.documentChannel;
            keepColumns = true;
        }
        else
        {
            // The sensor moves from its document position to the online one.
            ZIVASensor* moving = pending.Find(r.documentSourceID, r.documentChannel);
            if (!GUtils::Assert(moving != nullptr, __FILE__, kAutoSetup, __LINE__))
                continue;
            // Back on the controller's list before anything else, so that the sensor is not lost
            // if the move is skipped.
            pending.Return(moving);
            bool skip = false;
            // The sensor at the target is dealt with here only if FindSensorMatch finds no record
            // for it; one with a record of its own is left to that record.
            if (r.targetDisplacesSetupSensor &&
                ZIVACommon::FindSensorMatch(matches, r.onlineChannel, r.onlineSourceID, false, true) == -1)
            {
                // The displaced sensor must be on the controller's list again, because the lookup
                // and the removal below find sensors through the controller.
                pending.Return(r.onlineSourceID, r.onlineChannel);
                if (removalAllowed)
                {
                    if (GetSensorForChannelIndex(r.onlineSourceID, r.onlineChannel))
                        RemoveSensorFromChannel(r.onlineSourceID, r.onlineChannel, false, false);
                }
                else
                {
                    // The set-up sensor there cannot be removed: two sensors
                    // would share the channel, so this one stays put.
                    skip = true;
                }
            }
            if (skip)
                continue;
            // The sensor gets its new channel before the connection is made, so that the
            // connection finds this same sensor there, with its columns, and does not need a new
            // one.
            moving->SetChannelIndex(r.onlineChannel);
            moving->InitCalibration(r.onlineSourceID);
            ConnectSensorToChannel(r.onlineSourceID, r.onlineChannel, r.sensorIDName, r.autoIDValue, true);
            continue;
        }

        // Does nothing for a new sensor, whose document channel is -1.
        pending.Return(r.documentSourceID, r.documentChannel);
        if (!r.sensorIDName.empty())
        {
            // A sensor that was left out earlier and is still on this channel with the same
            // auto-ID value is not connected again. The lookup also drops the memory if another
            // value is there now.
            if (!FindRememberedChannelSensor({targetSource, targetChannel, r.autoIDValue}))
                ConnectSensorToChannel(targetSource, targetChannel, r.sensorIDName, r.autoIDValue, keepColumns);
        }
        else if (removalAllowed && GetSensorForChannelIndex(targetSource, targetChannel))
            RemoveSensorFromChannel(targetSource, targetChannel, true, false);
    }
    // Read before ReturnAll, which empties the list whatever happened. A leftover sensor means
    // that no record handled it; it is kept, and the assertion reports it.
    const bool handled = pending.Empty();
    pending.ReturnAll();
    GUtils::Assert(handled, __FILE__, kAutoSetup, __LINE__);

    // No path leaves the method between switching the notices off and this line; an early return
    // added above would leave them off for good.
    mNotifySetupChange = true;
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    // An existing file keeps its own collection settings.
    if (!document || !document->IsOpenedByUser())
        SetUpCollectionUsingSensorDefaults();
    TransferAnalogOutputSettings();

    for (int id : sourceIDs)
    {
        ZIVASource* source = GetSourceByID(id, false);
        if (!source)
            continue;
        const bool offline = source->GetPortRef().GetPortType() == GPortRef::kNoPort;
        // An interface stays if it has a sensor. Without one, it also stays if it has no built-in
        // sensor and is either online or had no sensors before. So an offline interface that was
        // empty from the start survives, while one whose last sensor has just been taken away
        // goes.
        if (CountSensorsWithIDName(std::wstring(), id) > 0 ||
            (source->HasNoBuiltInSensor() && (!offline || source->GetHadNoSensors())))
            continue;
        // Before the source is destroyed, because the memory is made from its port. Offline
        // interfaces have no port to remember.
        if (!offline)
            RememberRemovedInterface(id);
        DestroyDUDSource(id, false);
    }
    // A new experiment stays new until it is saved or replaced: sensors
    // plugged in (or out) later lay its pages out as the first ones did,
    // as the new-files preference says.
    SensorSetupHasChanged(false);
}

// Nothing is connected or moved. Online interfaces that carry no sensor are destroyed and their
// ports remembered, so that IsRemovedInterface can recognise them later.
void ZIVABrain::DeclineSensorMatches()
{
    std::vector<int> online;
    GetOnlineDUDSourceIDs(online, 0);
    for (int id : online)
        if (CountSensorsWithIDName(std::wstring(), id) == 0)
        {
            RememberRemovedInterface(id);
            DestroyDUDSource(id, false);
        }
}

bool ZIVABrain::AutoIDAllSources(std::vector<SSourceAutoIDValues>* autoIDs, bool storeCopies,
                                 bool blankLoggingSources)
{
    if (!GUtils::Assert(autoIDs != nullptr, __FILE__, "ZIVABrain::AutoIDAllSources", __LINE__))
        return true;
    autoIDs->clear();
    std::vector<int> online;
    GetOnlineDUDSourceIDs(online, 0);
    for (int id : online)
    {
        ZIVASource* source = GetSourceByID(id, true);
        if (!source)
            continue;
        SSourceAutoIDValues values;
        source->AutoIDAllChannels(values, true);
        // Handed over before the blanking below, so the source gets what was really detected.
        if (storeCopies)
            source->SetAutoIDValuesCopy(values);
        // Data just retrieved from the device: its channels count as empty,
        // so its current sensors do not disturb the retrieved set-up.
        if (blankLoggingSources && source->ListsRemoteSensorChoice())
            for (SAutoIDValue& value : values)
            {
                value.autoIDValue = 0;
                value.sensorIDName.clear();
            }
        autoIDs->push_back(std::move(values));
    }
    return true;
}

void ZIVABrain::GetAllChannelAutoIDValues(std::vector<SSourceAutoIDValues>* allChannels)
{
    if (!GUtils::Assert(allChannels != nullptr, __FILE__, "ZIVABrain::GetAllChannelAutoIDValues", __LINE__))
        return;
    allChannels->clear();
    std::vector<int> online;
    GetOnlineDUDSourceIDs(online, 0);
    for (int id : online)
    {
        SSourceAutoIDValues values;
        // An ID without a source still adds an empty entry, which keeps one entry for each online
        // ID, in the same order.
        if (ZIVASource* source = GetSourceByID(id, true))
            source->AutoIDAllChannelsForced(values);
        allChannels->push_back(std::move(values));
    }
}

// Must be called while the source still exists, since the memory is keyed by the location of its
// port. A location is stored once, however often the interface is removed.
void ZIVABrain::RememberRemovedInterface(int sourceID)
{
    ZIVASource* source = GetSourceByID(sourceID, false);
    if (!GUtils::Assert(source != nullptr, __FILE__, "ZIVABrain::RememberRemovedInterface", __LINE__))
        return;
    const GPortRef port = source->GetPortRef();
    if (port.GetPortType() == GPortRef::kNoPort || IsRemovedInterface(port.GetLocation()))
        return;
    mRemovedInterfaces.push_back(port.GetLocation());
    // These entries are keyed by source ID, which means nothing once the source has gone.
    ForgetChannelSensorsOfSource(sourceID);
}

bool ZIVABrain::IsRemovedInterface(const std::wstring& location) const
{
    return std::find(mRemovedInterfaces.begin(), mRemovedInterfaces.end(), location) != mRemovedInterfaces.end();
}

// Returns true only if the location was remembered, so a caller can tell an interface that had
// been removed from a new one.
bool ZIVABrain::ForgetRemovedInterface(const std::wstring& location)
{
    const auto found = std::find(mRemovedInterfaces.begin(), mRemovedInterfaces.end(), location);
    if (found == mRemovedInterfaces.end())
        return false;
    mRemovedInterfaces.erase(found);
    return true;
}

void ZIVABrain::ClearRememberedInterfaces()
{
    mRemovedInterfaces.clear();
    mRememberedChannelSensors.clear();
}

// More than a lookup: an entry for the same channel with a different auto-ID value is erased. With
// {source 5, channel 2, value 17} stored, asking for value 17 returns true; asking for value 20
// returns false and leaves nothing stored for that channel.
bool ZIVABrain::FindRememberedChannelSensor(const SRememberedChannelSensor& entry)
{
    for (auto it = mRememberedChannelSensors.begin(); it != mRememberedChannelSensors.end(); ++it)
        if (it->sourceID == entry.sourceID && it->channel == entry.channel)
        {
            if (it->autoIDValue == entry.autoIDValue)
                return true;
            // Another sensor sits on the channel now.
            mRememberedChannelSensors.erase(it);
            return false;
        }
    return false;
}

void ZIVABrain::RememberChannelSensor(const SRememberedChannelSensor& entry)
{
    // The lookup has already erased an outdated entry for this channel, so adding one keeps at
    // most one entry per source and channel.
    if (!FindRememberedChannelSensor(entry))
        mRememberedChannelSensors.push_back(entry);
}

void ZIVABrain::ForgetChannelSensorsOfSource(int sourceID)
{
    std::erase_if(mRememberedChannelSensors,
                  [sourceID](const SRememberedChannelSensor& entry) { return entry.sourceID == sourceID; });
}

// Offline interfaces with an active output hand their settings to online ones, each of which
// receives at most once. Receivers with a 10 V sensor on the output channel come first, then those
// with an empty channel, then the rest. With two givers, one 10 V receiver and one empty one, no
// question is asked.
void ZIVABrain::TransferAnalogOutputSettings()
{
    std::vector<int> ids;
    GetDUDSourceIDs(ids, 0);
    std::vector<ZIVASource*> givers;
    std::vector<ZIVASource*> tenVolt;
    std::vector<ZIVASource*> empty;
    std::vector<ZIVASource*> other;
    for (int id : ids)
    {
        ZIVASource* source = GetSourceByID(id, false);
        if (!source || !source->HasAnalogOutput())
            continue;
        if (source->GetPortRef().GetPortType() == GPortRef::kNoPort)
        {
            // Waveform 0 means that there is no output to hand over.
            if (source->GetAnalogOutSettings().waveform != 0)
                givers.push_back(source);
            continue;
        }
        const ZIVASensor* sensor = GetSensorForChannelIndex(id, source->GetAnalogOutputChannel());
        if (!sensor)
            empty.push_back(source);
        else if (sensor->GetSensorMapRecord().typeCode == kAnalog10V)
            tenVolt.push_back(source);
        else
            other.push_back(source);
    }

    const auto takeFirst = [](std::vector<ZIVASource*>& list)
    {
        ZIVASource* first = list.front();
        list.erase(list.begin());
        return first;
    };
    bool asked = false;
    for (ZIVASource* giver : givers)
    {
        ZIVASource* target = nullptr;
        if (!tenVolt.empty())
            target = takeFirst(tenVolt);
        else if (!empty.empty())
            target = takeFirst(empty);
        else if (!other.empty())
        {
            // Asked at most once per transfer, and only when the better receivers are used up.
            // Returning here leaves the settings already handed over in place.
            if (!asked)
            {
                // The output could disturb the sensor on its channel.
                if (GUtils::YesNo(GTextUtils::GetStringByKey(L"ZUZI_ANALOG_OUT_NON_10V_SENSOR_PLUGIN_WARNING")))
                    return;
                asked = true;
            }
            target = takeFirst(other);
        }
        // More givers than receivers: the remaining ones keep their settings and nothing is sent.
        if (!target)
            continue;
        // The settings must be in the source before SendAnalogOutput, which takes no arguments and
        // works from what the source holds.
        target->SetAnalogOutSettings(giver->GetAnalogOutSettings());
        target->SendAnalogOutput();
    }
}

// Removes the latest run only if its single column is a time column. A run with no columns, with
// several, or with one column of another kind stays.
void ZIVABrain::DropTimeOnlyLatestDataSet()
{
    GDataSet* latest = GetLatestDataSetPtr();
    if (!latest)
        return;
    const std::vector<int> columns = latest->GetColumnIDs(true);
    if (columns.size() != 1)
        return;
    const auto* column = dynamic_cast<const GColumn*>(GStdObject::GetObjectPtrFromID(columns.front()));
    if (!column || !column->IsTimeColumn())
        return;
    if (GStdObject* world = GStdObject::GetObjectPtrFromID(kDataWorldID))
        GStdObject::DeleteChildByID(world, latest->GetID());
}

int ZIVABrain::MsgAutoSetup(int, void*)
{
    // The remembered sensors are kept, so a set-up started by a message does not bring back the
    // sensors left out before.
    AutoSetupAllLiveInterfaces(false);
    return 0;
}
