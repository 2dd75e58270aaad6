/*
 * Runs the device side of data acquisition: it creates, connects, names and removes device
 * sources, keeps the collection record and reacts to devices being plugged in or out. Sources are
 * children of the source server and are looked up by ID each time, while sensors are children of
 * this controller and name their source by ID. Timer ticks and device notifications arrive as
 * messages whose handlers pass them to a working method. Plugged-in and offline sources both come
 * from CreateDUDSource; DestroyDUDSource stops a source's activity, disconnects it and removes its
 * sensors before it deletes the source.
 */
#include "ZIVABrain.h"
#include "GCheckedNumbers.h"
#include "GFirmwareUpdateStatusList.h"
#include "GMessageIds.h"
#include "ZIVAConnectionAttempt.h"
#include "ZIVARemoteDataInfo.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GColumnTemperatureTally.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDeviceIO.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GFTDISerialDevice.h"
#include "GFileIO.h"
#include "GFileRef.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GPreferences.h"
#include "GProgressMonitor.h"
#include "GQZTStream.h"
#include "GReplayWindow.h"
#include "GSourceServer.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUIGraphCartesian.h"
#include "GUtils.h"
#include "ZIVASensor.h"
#include "ZIVASensorMap.h"
#include "ZIVASource.h"
#include "StWaitCursor.h"
#include "ZIVATarvikSource.h"

#include <algorithm>
#include <limits>
#include <locale>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

namespace
{
const int kAppBrainID = 2;
// The constructor passes the literal 4 to GStdObject, so this constant has to stay equal to it;
// otherwise the messages this code posts to the controller would go to another object.
const int kControllerID = 4;
const int kDataWorldID = 6;
const int kTarvikSourceType = 32;
const int kWrenSourceType = 33;
const int kBrightwingSourceType = 41;
const int kSolvantaSourceType = 43;
const int kSolvantaMiniSourceType = 44;
const int kOneShotTimerMs = 5000;
const double kDefaultBatteryMinutes = 15.0;
// The retries of a plugged-in device that has not told its firmware version.
const int kPlugRetries = 10;
const unsigned kPlugWaitMs = 1000;

void Post(int target, int message)
{
    GMessenger::PostMessageToObject(target, message, "ZIVABrain::Message", __FILE__, __LINE__);
}

// The caller passes its own __LINE__, because the macro expanded in here would report this helper
// instead of the check that failed.
bool Check(bool condition, int line)
{
    return GUtils::Assert(condition, __FILE__, "ZIVABrain::Message", line);
}

bool IsModalStateActive()
{
    GApplicationBrain* brain = GetAppBrain();
    return brain && brain->OSIsUIBusy();
}

void Log(const std::wstring& text, int line)
{
    if (GUtils::IsLogging())
        GUtils::WriteToLog(text, __FILE__, "ZIVABrain::Message", line);
}
// Applies the renumbering to the sensor as one mapping: an ID reached by one
// pair is never moved again by a later pair (100 -> 101, 101 -> 102 leaves a
// sensor of 100 on 101; a swap stays a swap). The sensor remaps one pair at a
// time, so a pair whose new ID is also renumbered goes through a scratch ID
// that none of the sensor's entries or the pairs hold.
void RemapSensorSourceIDs(ZIVASensor& sensor, const std::vector<std::pair<int, int>>& mapping)
{
    // Every ID that already means something to this sensor goes into used: both sides of the
    // pairs, its own source and its matched columns. A scratch ID equal to one of them would merge
    // two things that must stay apart.
    std::set<int> oldIDs, used;
    for (const auto& [oldID, newID] : mapping)
    {
        oldIDs.insert(oldID);
        used.insert(oldID);
        used.insert(newID);
    }
    used.insert(sensor.GetSourceID());
    for (const SColumnMatch& match : sensor.GetColumnMatches())
        used.insert(match.columnID);
    std::vector<std::pair<int, int>> second;
    int scratch = 0;
    for (const auto& [oldID, newID] : mapping)
    {
        // A new ID that no pair renumbers can be set directly. With 100 -> 101 and 101 -> 102, the
        // first pair parks 100 on -1, the second moves 101 straight to 102, and the closing loop
        // moves -1 to 101. Set directly, the first pair would have put 100 on 101 and the second
        // would have carried it on to 102.
        if (!oldIDs.count(newID))
        {
            sensor.RemapObjectID(oldID, newID);
            continue;
        }
        // Scratch IDs count down from -1 past those in use. The second condition ends the search
        // at the lowest int, since one more decrement would overflow.
        do
            --scratch;
        while (used.count(scratch) && scratch > std::numeric_limits<int>::min());
        if (used.count(scratch))
            return; // no free ID left: leave the rest rather than merge sources
        used.insert(scratch);
        sensor.RemapObjectID(oldID, scratch);
        second.emplace_back(scratch, newID);
    }
    // By now every old ID has been vacated, so the parked entries can take their final IDs without
    // meeting a pair that would move them again.
    for (const auto& [from, to] : second)
        sensor.RemapObjectID(from, to);
}

// The number in a source's name, once every offline word with its blank is
// taken out; 0 when the rest is no number.
int SourceNumber(const std::wstring& name, const std::wstring& offlinePrefix)
{
    return GTextUtils::ConvertStringToInteger(GTextUtils::ReplaceAll(name, offlinePrefix, std::wstring()));
}

// Children of one type stay together, device sources of one type by name,
// so menus list the interfaces by kind and number.
void OrderSourceServerChildren(GStdObject& server)
{
    std::vector<GStdObject*> children;
    for (int i = 0; i < server.GetChildCount(); ++i)
        children.push_back(server.GetChildPtrFromIndex(i));
    for (size_t i = 0; i + 1 < children.size(); ++i)
        for (size_t k = i + 1; k < children.size(); ++k)
        {
            // A child that is not a ZIVASource gives a null cast here and is then ordered by its
            // type alone.
            const auto* first = dynamic_cast<const ZIVASource*>(children[i]);
            const auto* later = dynamic_cast<const ZIVASource*>(children[k]);
            if (children[k]->GetType() < children[i]->GetType() ||
                (children[k]->GetType() == children[i]->GetType() && first && later &&
                 later->GetName() < first->GetName()))
                std::swap(children[i], children[k]);
        }
    // Only the local pointer list has been sorted so far; the server's order changes in one step,
    // when it receives the IDs.
    std::vector<int> ids;
    for (const GStdObject* child : children)
        ids.push_back(child->GetID());
    server.ReorderChildList(ids);
}

// Message 267: a source that has trouble communicating. Every activity
// stops and the source goes, its collected rows staying in the latest run.
// An interface that vanished says nothing of itself: the user is told once,
// when its source goes.
// The name the user is told a lost source by: its description. A source on
// an FTDI adapter is numbered among its kind, and the user finds it by the
// port the device menu offered: its port names it.
std::wstring TroubleName(const ZIVASource& source)
{
    const std::wstring port = source.GetPortRef().GetDisplayName();
    // The port name is used only when there is one and the source talks through an FTDI adapter;
    // any other source is called by its own description.
    if (port.empty() || !dynamic_cast<const GFTDISerialDevice*>(source.GetDeviceIO()))
        return source.GetSourceDescription(false);
    // The placeholders are string resources of their own, so their texts must match what the
    // description template contains; otherwise the name or the port is not filled in.
    std::wstring text = GTextUtils::GetStringByKey(L"ZUZI_SOURCE_DESCRIPTION");
    text = GTextUtils::ReplaceAll(text, GTextUtils::GetStringByKey(L"ZUZI_SOURCE_DESCRIPTION_NAME_SUB"),
                                  GStdObject::GetStdTypeName(source.GetType()));
    return GTextUtils::ReplaceAll(text, GTextUtils::GetStringByKey(L"ZUZI_SOURCE_DESCRIPTION_PORT_SUB"), port);
}

void HandleSourceTrouble(ZIVABrain& controller, int sourceID)
{
    ZIVASource* source = controller.GetSourceByID(sourceID, false);
    // The collecting state, the name and the update result are all read before the two calls
    // below, which stop the collection and delete the source.
    const bool wasCollecting = controller.IsCollecting();
    const std::wstring name = source ? TroubleName(*source) : std::wstring();
    // An interface removed after its firmware update failed did not stop
    // answering: the update's window says how the update ended.
    const bool updateFailed = source && source->HasFirmwareUpdateFailed();
    controller.StopDUDActivity(0);
    controller.DestroyDUDSource(sourceID, true);
    // The pointer now tells only whether a source was found. The object behind it is gone, which
    // is why its name was copied earlier. An unknown ID still ran through DestroyDUDSource, but
    // the user gets no message about it.
    if (!source || updateFailed)
        return;
    const wchar_t* const key =
        wasCollecting ? L"ZUZI_INTERFACE_STOPPED_ANSWERING_COLLECTING" : L"ZUZI_INTERFACE_STOPPED_ANSWERING";
    GUtils::MessageBoxW(GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(key), L"%SOURCE%", name));
}
} // namespace

ZIVABrain::ZIVABrain()
    : GStdObject(4, GStdObject::GetObjectPtrFromID(kAppBrainID)),
      mFirmwareStatusList(std::make_unique<GFirmwareUpdateStatusList>())
{
    // Of the four timers prepared here only the battery timer starts at once. The live-readout
    // tick (500 ms) and the collection tick (30 ms) wait for StartUITimer.
    mLiveReadoutTimer.Initialize(500, this, Msg::kLiveReadoutTick);
    mCollectionTimer.Initialize(30, this, Msg::kCollectionTick);
    mBatteryTimer.Initialize(GetBatteryTimerInterval(), this, Msg::kBatteryCheck);
    mBatteryTimer.Start();
    mKeepValueTimer.Initialize(1000, this, Msg::kKeepValueTick);
    DeleteAllSensors();
    CreateDefaultCollectionRecord();
    MakeDeviceTables();
}

// Defined with the live readouts: the old-firmware notices given by a
// controller.
void ForgetOldFirmwareNotices(const ZIVABrain* controller);

ZIVABrain::~ZIVABrain()
{
    // The sources are shut down by StopAllActivity before the sensors that refer to them are
    // deleted. DeleteAllSensors still walks this object's child list and looks up sources, so it
    // has to run here in the body, while the controller is whole.
    ForgetOldFirmwareNotices(this);
    mBatteryTimer.Stop();
    mKeepValueTimer.Stop();
    StopAllActivity();
    DeleteAllSensors();
    ZIVASensorMap::DisposeMap();
    mCollectionRecord.reset();
    mFirmwareStatusTimer.reset();
    CloseFirmwareUpdateWindow();
    DiscardRemoteData();
    mSettleTimer.reset();
    mAutoIDFileTimer.reset();
    mKeepValueProgress.reset();
}

int ZIVABrain::GetBatteryTimerInterval()
{
    // A timer counts in 32-bit milliseconds: 0 or less would fire on every
    // heartbeat, more would wrap.
    const double minutes = GTextUtils::GetNumberByKey(L"ZUZI_BATTERY_STATUS_TIMER_MIN", kDefaultBatteryMinutes);
    // 15 minutes make 900,000 ms. This value is used when the product cannot be turned into an
    // int, and again below when the result is under 1, for example for a setting of 0 minutes.
    const int fallback = static_cast<int>(kDefaultBatteryMinutes * 60.0 * 1000.0);
    const int milliseconds = GCheckedNumbers::ToIntegerOr<int>(minutes * 60.0 * 1000.0, fallback);
    return milliseconds >= 1 ? milliseconds : fallback;
}

// --- Messages about the device sources ---

int ZIVABrain::MsgShowTarvikErrors(int, void* data)
{
    // Show the last error value of every connected Tarvik.
    std::vector<int> ids;
    GetDUDSourceIDs(ids, kTarvikSourceType);
    for (int id : ids)
        if (ZIVASource* source = GetSourceByID(id, false); source && source->IsDeviceOpen())
            source->Message(Msg::kShowTarvikErrors, data);
    return 0;
}

int ZIVABrain::MsgDestroyAllSources(int, void*)
{
    DestroyAllDUDSources();
    return 0;
}

int ZIVABrain::MsgSourceTrouble(int, void* data)
{
    // A source that has trouble communicating.
    if (!Check(data != nullptr, __LINE__))
        return 0;
    HandleSourceTrouble(*this, *static_cast<int*>(data));
    return 0;
}

int ZIVABrain::MsgOpenAutoIDFile(int, void*)
{
    // Dropping the timer on its first tick makes it a single shot, so the document is not opened
    // again 5 seconds later.
    StopAutoIDFileTimer();
    OpenAutoIDValuesFile();
    return 0;
}

int ZIVABrain::MsgStopAutoIDFileTimer(int, void*)
{
    StopAutoIDFileTimer();
    return 0;
}

int ZIVABrain::MsgAcceptDeviceNotifications(int, void*)
{
    // Until this flag is set, HandleDevicePlugged creates no sources, and HandleDeviceUnplugged
    // can only queue an unplug again behind this message.
    mDeviceNotificationsAccepted = true;
    return 0;
}

int ZIVABrain::MsgDevicePlugged(int, void* data)
{
    HandleDevicePlugged(static_cast<const GPortRef*>(data));
    return 0;
}

int ZIVABrain::MsgDeviceUnplugged(int message, void* data)
{
    HandleDeviceUnplugged(message, static_cast<const GPortRef*>(data));
    return 0;
}

int ZIVABrain::MsgAnySourceHasPort(int, void* data)
{
    // The answer is written through data, so without a pointer there is nowhere to put it.
    if (!Check(data != nullptr, __LINE__))
        return 0;
    std::vector<int> ids;
    GetDUDSourceIDs(ids, 0);
    bool withPort = false;
    for (int id : ids)
        if (ZIVASource* source = GetSourceByID(id, false);
            source && source->GetPortRef().GetPortType() != GPortRef::kNoPort)
            withPort = true;
    WriteAnswer(data, withPort);
    return 0;
}

int ZIVABrain::MsgShowDefaultText(int, void*)
{
    ShowDefaultText();
    return 0;
}

int ZIVABrain::MsgIdentifySource(int, void* data)
{
    if (Check(data != nullptr, __LINE__))
        if (ZIVASource* source = GetSourceByID(*static_cast<int*>(data), false))
            source->StartIdentifyTimer();
    return 0;
}

// --- Message work ---

void ZIVABrain::ShowDefaultText()
{
    if (IsModalStateActive() || CountSensorsWithIDName(std::wstring(), 0) > 0)
        return;
    GPage* page = GetCurrentPage(true);
    if (!page)
        return;
    if (page->GetChildCount() == 0)
        page->ReplaceContentsWithDefaultText();

    // One vector serves all four queries, because GetOnlineDUDSourceIDs clears it on each call.
    // Solvanta and Solvanta Mini are asked for separately but count as one family in the choice of
    // text.
    std::vector<int> ids;
    GetOnlineDUDSourceIDs(ids, kTarvikSourceType);
    const bool tarvik = !ids.empty();
    GetOnlineDUDSourceIDs(ids, kWrenSourceType);
    const bool wren = !ids.empty();
    GetOnlineDUDSourceIDs(ids, kSolvantaSourceType);
    bool solvanta = !ids.empty();
    GetOnlineDUDSourceIDs(ids, kSolvantaMiniSourceType);
    solvanta = solvanta || !ids.empty();

    // The order of the tests matters: the condition for a pair also holds when all three families
    // are online, and the condition for one family holds for each pair with it. With a Tarvik, a
    // Wren and a Solvanta Mini online, the first test must win. With no family online the key set
    // here stays.
    const wchar_t* key = L"ZUZI_DEFAULT_JQ_TEXT_NO_SOURCES";
    if (tarvik && wren && solvanta)
        key = L"ZUZI_DEFAULT_JQ_TEXT_KQ_JOT_LINK_AND_VQ";
    else if (tarvik && wren)
        key = L"ZUZI_DEFAULT_JQ_TEXT_JOT_LINK_AND_KQ";
    else if (tarvik && solvanta)
        key = L"ZUZI_DEFAULT_JQ_TEXT_KQ_AND_VQ";
    else if (wren && solvanta)
        key = L"ZUZI_DEFAULT_JQ_TEXT_JOT_LINK_AND_VQ";
    else if (tarvik)
        key = L"ZUZI_DEFAULT_JQ_TEXT_TARVIK";
    else if (wren)
        key = L"ZUZI_DEFAULT_JQ_TEXT_JOT_LINK";
    else if (solvanta)
        key = L"ZUZI_DEFAULT_JQ_TEXT_SOLVANTA";
    std::wstring text = GTextUtils::GetStringByKey(key);
    GMessenger::SendMessage(Msg::kSetDefaultText, &text);
}

ZIVASource* ZIVABrain::FindSourceOnPort(const GPortRef& portRef) const
{
    const int id = FindSourceIDByPortRef(portRef);
    return id != 0 ? GetSourceByID(id, false) : nullptr;
}

void ZIVABrain::HandleDevicePlugged(const GPortRef* portRef)
{
    if (!GUtils::Assert(GetAppBrain() != nullptr, __FILE__, "ZIVABrain::Message", __LINE__))
        return;
    // A plug-in while a document settles gives the set-up five more seconds.
    if (mSettleTimer)
        mSettleTimer->Start();
    // The first InitAndConnect finds early devices anyway.
    if (!mDeviceNotificationsAccepted || GetAppBrain()->IsSystemSleeping())
        return;
    if (!Check(portRef != nullptr, __LINE__))
        return;
    Log(L": USB Device Plugged IN = \"" + portRef->GetLocation() + L"\"", __LINE__);

    if (ZIVASource* existing = FindSourceOnPort(*portRef))
    {
        // A source left without its device (an offline one of the same
        // Location) gives way; any other already has the device.
        if (existing->GetPortRef().GetPortType() != GPortRef::kNoPort)
            return;
        DestroyDUDSource(existing->GetID(), true);
    }
    // A notification for a port that a source already holds has returned above, so it does not
    // interrupt a running collection; a device that gets a new source does.
    if (IsCollecting())
        StopCollection();
    CreateSourceForPluggedDevice(*portRef);
    // Posted rather than called, so the text is chosen after this message has been dealt with and
    // the list of sources is up to date.
    if (!IsModalStateActive())
        Post(kControllerID, Msg::kShowDefaultText);
}

void ZIVABrain::CreateSourceForPluggedDevice(const GPortRef& portRef)
{
    int type = DetermineSourceTypeFromPortRef(portRef);
    if (type == 0)
    {
        GUtils::Trace(L"*** Could not resolve source type for a given port ref.", __FILE__,
                      "ZIVABrain::Message", __LINE__);
        return;
    }
    if (type == kTarvikSourceType)
        WaitMilliseconds(kPlugWaitMs);
    const int id = CreateDUDSource(type, portRef);
    ZIVASource* source = id != 0 ? GetSourceByID(id, false) : nullptr;
    if (!source)
        return;
    if (source->GetFirmwareVersion() == -1.0)
    {
        // The device did not answer its version query.
        const bool retry = source->ShouldRetryConnect();
        DestroyDUDSource(id, true);
        if (!retry)
            return;
        // Up to ten tries, each after a wait of one second. The type is determined afresh each
        // time, as the first answer may no longer fit the port, and a try that makes no source
        // leads to the next one.
        for (int attempt = 0; attempt < kPlugRetries; ++attempt)
        {
            WaitMilliseconds(kPlugWaitMs);
            type = DetermineSourceTypeFromPortRef(portRef);
            const int retriedID = CreateDUDSource(type, portRef);
            ZIVASource* retried = retriedID != 0 ? GetSourceByID(retriedID, false) : nullptr;
            if (!retried)
                continue;
            if (retried->GetFirmwareVersion() == -1.0)
                DestroyDUDSource(retriedID, true);
            return;
        }
        return;
    }
    // An update cannot start while the sensor-conflict dialog runs.
    if (source->NeedsFirmwareUpdate() && mConflictDialogRunning)
        DestroyDUDSource(id, true);
}

void ZIVABrain::HandleDeviceUnplugged(int message, const GPortRef* portRef)
{
    Log(L"GMsg::kUSBUnplugMessage received", __LINE__);
    if (!mDeviceNotificationsAccepted)
    {
        // Before the device notifications are accepted, an unplug is kept
        // only when a 315 will accept them: it is queued again behind it,
        // with its own copy of the port (the messenger deletes it).
        if (portRef && GMessenger::IsMessagePending(Msg::kAcceptDeviceNotifications))
        {
            SPendingMessage record;
            record.target = kControllerID;
            record.message = message;
            record.data = new GPortRef(*portRef);
            record.ownsData = true;
            GMessenger::PostAsyncMessage(std::move(record), "ZIVABrain::Message", __FILE__, __LINE__);
        }
        return;
    }
    GApplicationBrain* brain = GetAppBrain();
    if ((brain && brain->IsSystemSleeping()) || !portRef)
        return;
    Log(L": USB Device UNPlugged = \"" + portRef->GetLocation() + L"\"", __LINE__);

    // A source whose firmware is being updated is left in place, just as BeginShutdownAllSources
    // and FinishShutdownAllSources pass it over.
    if (ZIVASource* source = FindSourceOnPort(*portRef); source && !source->IsUpdatingFirmware())
    {
        if (message == Msg::kDeviceLinkDropped)
            GDialogs::DoBrightwingLostSignalDlg(source);
        else
        {
            // The ID is copied first, since DestroyDUDSource works by ID and deletes the object
            // behind the pointer.
            const int id = source->GetID();
            StopDUDActivity(0);
            DestroyDUDSource(id, true);
        }
    }
    if (!IsModalStateActive())
        Post(kControllerID, Msg::kShowDefaultText);
}

void ZIVABrain::WaitMilliseconds(unsigned milliseconds)
{
    GUtils::Sleep(milliseconds);
}

// --- Start-up and timers ---

void ZIVABrain::Initialize()
{
    ZIVASensorMap::InitMap();
    // A missing or unreadable file leaves the table empty, without a word.
    GFileRef file(GUtils::OSGetSupportFolder() + L"JQAutoIDValuesToFiles.dat", GFileRef::kTextFileKind);
    // The order of the conditions matters: the stream is asked for only after the file was found
    // and opened, and it is dereferenced only when it is not null.
    if (file.OSExists() && file.OSOpenFStream(GFileRef::kIn, false) && file.GetStream())
        ReadAutoIDValuesFile(*file.GetStream());
    file.Clear();
    // The offer of a recovery file left behind comes on the next heartbeat,
    // once the platform application has told the brain whether another
    // instance runs.
    GMessenger::PostMessageToObject(kAppBrainID, Msg::kOfferRecoveredDocument, "ZIVABrain::Initialize",
                                    __FILE__, __LINE__);
}

void ZIVABrain::ReadAutoIDValuesFile(std::wistream& stream)
{
    ParseAutoIDValuesFile(stream, mAutoIDValues);
}

bool ZIVABrain::ParseAutoIDValuesLine(const std::wstring& line, SAutoIDFileEntry* entry)
{
    if (!entry)
        return false;
    // A line holds a count, that many values and a quoted file name. For example, 2 12 -5 "Heat"
    // gives the values -5 and 12 and the name Heat. A line without quotes, or with nothing between
    // them, is refused.
    const std::size_t open = line.find(L'"');
    if (open == std::wstring::npos)
        return false;
    const std::size_t close = line.find(L'"', open + 1);
    if (close == std::wstring::npos || close == open + 1)
        return false;
    // The numbers stand before the name: a count larger than the values
    // there would otherwise read the name's characters as numbers.
    std::wistringstream numbers(line.substr(0, open));
    // The classic locale keeps the user's regional number format, such as its digit grouping, from
    // changing how the values are read.
    numbers.imbue(std::locale::classic());
    int count = 0;
    // Counts from 1 to 6 are accepted. Fewer values than the count refuse the line below; numbers
    // beyond the count are not read.
    if (!(numbers >> count) || count < 1 || count > 6)
        return false;
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
    {
        int value = 0;
        if (!(numbers >> value))
            return false;
        values.push_back(value);
    }
    // OpenAutoIDValuesFile compares this list with the sorted key of the connected sensors by
    // plain equality, so the order in the file must not matter. The entry is written only from
    // here on, after the last check, so a refused line leaves it untouched.
    std::sort(values.begin(), values.end());
    entry->values = std::move(values);
    entry->fileName = line.substr(open + 1, close - open - 1);
    return true;
}

void ZIVABrain::ParseAutoIDValuesFile(std::wistream& stream, std::vector<SAutoIDFileEntry>& entries)
{
    std::wstring line;
    while (std::getline(stream, line))
    {
        // A refused line is skipped and reading goes on with the next. Accepted entries are
        // appended in file order, which decides between entries with equal values.
        SAutoIDFileEntry entry;
        if (ParseAutoIDValuesLine(line, &entry))
            entries.push_back(std::move(entry));
    }
}

std::vector<int> ZIVABrain::GetConnectedSensorAutoIDKey() const
{
    std::vector<ZIVASensor*> sensors;
    GetSensorPtrVector(sensors, std::wstring(), 0);
    // An analog sensor with auto-ID 12 and a digital one with auto-ID 5 give the key -5, 12. The
    // sign keeps a digital 5 apart from an analog 5, and the sorting makes the key independent of
    // the order in which the sensors are listed.
    std::vector<int> key;
    for (const ZIVASensor* sensor : sensors)
    {
        // Digital and analog sensors number their auto-IDs independently.
        const bool digital = sensor->GetSensorMapRecord().channelType != 0;
        key.push_back(digital ? -sensor->GetAutoID() : sensor->GetAutoID());
    }
    std::sort(key.begin(), key.end());
    return key;
}

void ZIVABrain::OpenAutoIDValuesFile()
{
    StopAutoIDFileTimer();
    const std::vector<int> key = GetConnectedSensorAutoIDKey();
    // The whole list must be equal, so an entry for some of the connected sensors does not match.
    // The first equal entry wins, and without one nothing is opened.
    for (const SAutoIDFileEntry& entry : mAutoIDValues)
        if (entry.values == key)
        {
            GFileRef file(GUtils::OSGetSupportFolder() + L"AutoIDValuesToFiles/" + entry.fileName,
                          GFileRef::kNativeFileKind);
            // Sent and not posted, because file is a local object that has to exist while the
            // message is handled.
            GMessenger::SendMessageToObject(kAppBrainID, Msg::kOpenDocument, &file);
            return;
        }
}

void ZIVABrain::StartOpenAutoIDFileTimer()
{
    // The timer is made on the first call and kept until StopAutoIDFileTimer drops it. A further
    // call starts it again, so the 5 seconds count from the latest call.
    if (!mAutoIDFileTimer)
    {
        mAutoIDFileTimer = std::make_unique<GQZTTimer>();
        mAutoIDFileTimer->Initialize(kOneShotTimerMs, this, Msg::kOpenAutoIDFile);
    }
    mAutoIDFileTimer->Start();
}

void ZIVABrain::CancelStartupTimer()
{
    StopAutoIDFileTimer();
}

void ZIVABrain::StopSettleTimer()
{
    mSettleTimer.reset();
}

void ZIVABrain::StopAutoIDFileTimer()
{
    mAutoIDFileTimer.reset();
}

void ZIVABrain::StopAllActivity()
{
    // Collection and readouts end before the sources are shut down. The shutdown takes two passes
    // over the sources, so that each one has begun before the first is asked to finish.
    StopCollection();
    StopAllLiveReadouts();
    BeginShutdownAllSources();
    FinishShutdownAllSources();
    StopSettleTimer();
    StopAutoIDFileTimer();
}

void ZIVABrain::StartUITimer(bool live)
{
    // Both timers stop first, so whichever ran before, exactly one of the two runs when this
    // method returns.
    mLiveReadoutTimer.Stop();
    mCollectionTimer.Stop();
    if (live)
        mLiveReadoutTimer.Start();
    else
        mCollectionTimer.Start();
}

void ZIVABrain::StopUITimers()
{
    mLiveReadoutTimer.Stop();
    mCollectionTimer.Stop();
}

// --- Sensors ---

int ZIVABrain::CountSensorsWithIDName(const std::wstring& idName, int sourceID) const
{
    std::vector<ZIVASensor*> sensors;
    GetSensorPtrVector(sensors, idName, sourceID);
    return static_cast<int>(sensors.size());
}

int ZIVABrain::CountSensorsOfCategory(int category, int sourceID) const
{
    std::vector<ZIVASensor*> sensors;
    GetSensorPtrVector(sensors, category, sourceID);
    return static_cast<int>(sensors.size());
}

void ZIVABrain::DeleteAllSensors()
{
    // The IDs are collected before anything is deleted, because deleting a child during the walk
    // would shift the indexes. A source with several sensors is listed several times;
    // StopLiveReadoutsOfSource checks whether readouts still run, so the repeats do no extra work.
    std::vector<int> ids;
    std::vector<int> sourceIDs;
    for (int i = 0; i < GetChildCount(); ++i)
        if (auto* sensor = dynamic_cast<ZIVASensor*>(GetChildPtrFromIndex(i)))
        {
            ids.push_back(sensor->GetID());
            sourceIDs.push_back(sensor->GetSourceID());
        }
    for (int sourceID : sourceIDs)
        StopLiveReadoutsOfSource(sourceID);
    for (int id : ids)
        GStdObject::DeleteChildByID(this, id);
}

void ZIVABrain::StopLiveReadoutsOfSource(int sourceID)
{
    ZIVASource* source = GetSourceByID(sourceID, false);
    if (source && source->IsDoingLiveReadouts())
        source->DUDStopLiveReadouts();
}

// --- Operations whose work comes with the other acquisition steps ---

void ZIVABrain::DestroyDUDSource(int sourceID, bool updateSensorSetup)
{
    // Some families' Disconnect does not stop the source's readouts and
    // collection; no worker may outlive the source, whatever the family does.
    if (GetSourceByID(sourceID, false))
        StopDUDActivity(sourceID);
    DisconnectDUDSource(sourceID);

    // The trigger is switched off when its sensor sits on the source that is going, unless the
    // record uses fast start. GetTriggerSourceAndChannel finds the trigger by looking through the
    // sensors, so this has to happen before they are removed below.
    if (GCollectionRecord* record = GetCollectionRecord(false);
        record && record->GetTriggerEnabled() && !record->GetFastStart())
    {
        std::pair<int, int> trigger{0, -1};
        GetTriggerSourceAndChannel(trigger);
        if (trigger.first == sourceID)
            record->SetTriggerEnabled(false);
    }

    std::vector<ZIVASensor*> sensors;
    GetSensorPtrVector(sensors, 0, sourceID);
    if (!sensors.empty())
    {
        // Removing a sensor may delete it: take the channels first.
        std::vector<int> channels;
        for (const ZIVASensor* sensor : sensors)
            channels.push_back(sensor->GetChannelIndex());
        // The flag is held off while the channels are emptied one by one and then gets its earlier
        // value back, which need not be true. One SensorSetupHasChanged afterwards stands for all
        // the removals, and a caller that passes false makes that call itself.
        const bool notify = mNotifySetupChange;
        mNotifySetupChange = false;
        for (int channel : channels)
            RemoveSensorFromChannel(sourceID, channel, false, false);
        mNotifySetupChange = notify;
        if (updateSensorSetup)
            SensorSetupHasChanged(true);
    }

    // When the application brain gives no server, the source's own holder takes its place as the
    // parent to delete from.
    GApplicationBrain* brain = GetAppBrain();
    GStdObject* server = brain ? brain->GetSourceServer() : nullptr;
    if (!server)
        if (ZIVASource* source = GetSourceByID(sourceID, false))
            server = source->GetHolder();
    if (server)
        GStdObject::DeleteChildByID(server, sourceID);
    // Sent after the deletion, so a receiver can use the ID to drop what it keeps for the source
    // but not to look the source up. The restart of the readouts is posted, so it runs after this
    // removal is complete.
    GMessenger::SendMessage(Msg::kSourceDestroyed, &sourceID);
    Post(kControllerID, Msg::kRestartLiveReadouts);
}

void ZIVABrain::GetTriggerSourceAndChannel(std::pair<int, int>& sourceAndChannel) const
{
    // The pair 0 and -1 means that no sensor has its trigger set; it also clears what the caller
    // passed in. If several sensors have it set, the first one listed wins.
    sourceAndChannel = {0, -1};
    std::vector<ZIVASensor*> sensors;
    GetSensorPtrVector(sensors, 10, 0);
    for (const ZIVASensor* sensor : sensors)
        if (sensor->GetTrigger())
        {
            sourceAndChannel = {sensor->GetSourceID(), sensor->GetChannelIndex()};
            return;
        }
}

void ZIVABrain::TriggerOccurred()
{
    // Workers report at once: the exchange lets only the first through.
    if (!mTriggerPending.exchange(false))
        return;
    // The clock is read once, so that mTriggerTick and the value sent to the application brain
    // agree. The message carries a heap copy that it owns, because this method may have returned
    // before the message is handled.
    const std::uint32_t tick = GTimeUtils::GetMilliseconds();
    mTriggerTick.store(tick);
    SPendingMessage record;
    record.target = kAppBrainID;
    record.message = Msg::kVideoCaptureTrigger;
    record.data = new std::uint32_t(tick);
    record.ownsData = true;
    GMessenger::PostAsyncMessage(std::move(record), "ZIVABrain::TriggerOccurred", __FILE__, __LINE__);
}

double ZIVABrain::GetPreTriggerDuration() const
{
    const GCollectionRecord* record = GetCollectionRecord(false);
    if (!record || !record->GetTriggerEnabled())
        return 0.0;
    // With a step of 0.02 and 50 pre-trigger points the result is 1.0, in the unit of the step. A
    // disabled trigger has given 0 above, whatever points are set.
    return record->GetDeltaT() * static_cast<double>(record->GetTrigger().GetPreTriggerPoints());
}

void ZIVABrain::DestroyAllDUDSources()
{
    // The sources are removed from a copied list, each with false for the set-up notice, so the
    // change is announced once at the end and not once per source.
    std::vector<int> ids;
    GetDUDSourceIDs(ids, 0);
    for (int id : ids)
        DestroyDUDSource(id, false);
    SensorSetupHasChanged(true);
}

// --- Collection settings ---

GCollectionRecord* ZIVABrain::GetCollectionRecord(bool mustExist) const
{
    // The argument only adds the assertion. When there is no record, null comes back in either
    // case.
    if (mustExist)
        GUtils::Assert(mCollectionRecord != nullptr, __FILE__, "ZIVABrain::GetCollectionRecord", __LINE__);
    return mCollectionRecord.get();
}

GTriggerRecord* ZIVABrain::GetTriggerPtr() const
{
    GCollectionRecord* record = GetCollectionRecord(true);
    return record ? &record->GetTrigger() : nullptr;
}

// Goes through graphIDs in order and returns the first graph that can take newColumn on its left
// axis or on its shown right axis. A graph with nothing on the left is remembered, and the last
// such graph is the answer when none fits. Null means no graph can be used. useRightAxis becomes
// true only for a match on the right axis.
GUIGraphCartesian* ZIVABrain::CheckGraphSuitability(const std::vector<int>& graphIDs, GColumn* xColumn,
                                                    ZIVASensor* sensor, GColumn* newColumn,
                                                    bool* useRightAxis)
{
    if (!GUtils::Assert(useRightAxis != nullptr, __FILE__, "ZIVABrain::CheckGraphSuitability", __LINE__))
        return nullptr;
    *useRightAxis = false;
    if (!newColumn)
        return nullptr;
    std::vector<ZIVASensor*> sensors;
    GetSensorPtrVector(sensors, std::wstring(), 0);
    const std::wstring units = newColumn->GetUnits();
    const GCollectionRecord* record = GetCollectionRecord(false);

    GUIGraphCartesian* emptyGraph = nullptr;
    for (int id : graphIDs)
    {
        auto* graph = dynamic_cast<GUIGraphCartesian*>(GetObjectPtrFromID(id));
        if (!GUtils::Assert(graph != nullptr, __FILE__, "ZIVABrain::CheckGraphSuitability", __LINE__))
            continue;
        // The right axis counts only while it is shown, empty or not.
        const bool rightOn = graph->IsRightYAxisShown();
        const std::vector<int> rightAxis = graph->GetRightYAxisColumnIDs();
        std::vector<int> yIDs;
        // While the right axis is hidden, every plotted column counts as a left one; while it is
        // shown, only those really on the left do.
        for (int columnID : graph->GetPlottedColumnIDs(false))
            if (!rightOn || graph->IsOnLeftYAxis(columnID))
                yIDs.push_back(columnID);

        bool suits = true;
        if (yIDs.empty())
        {
            emptyGraph = graph;
            suits = false;
        }
        else if (xColumn)
        {
            // This test is reached only by graphs with columns on the left, so one without them is
            // not held to the X label. Without an xColumn the label is not compared at all.
            auto* base = dynamic_cast<GColumn*>(GetObjectPtrFromID(graph->GetBaseColumnID()));
            // A different X label rules the graph out, right axis or not.
            if (!base || base->GetNameWithUnits() != xColumn->GetNameWithUnits())
                continue;
        }
        for (int columnID : yIDs)
        {
            auto* column = dynamic_cast<GColumn*>(GetObjectPtrFromID(columnID));
            if (!column)
                continue;
            // One column in other units rules out the left axis but not the graph: a graph of
            // volts can still take a column in amperes if its shown right axis holds nothing but
            // amperes.
            if (column->GetUnits() != units)
                suits = false;
            if (sensor)
            {
                // Equal units are not enough when a sensor is given: a left column that is the
                // primary column of a sensor of another family also rules out the left axis.
                for (const ZIVASensor* other : sensors)
                    if (other->GetPrimaryColumnID() == columnID &&
                        other->GetSensorFamily() != sensor->GetSensorFamily())
                        suits = false;
                if (sensors.size() == 1 && sensors[0]->GetIDName() == L"OO_FULL" && record &&
                    record->GetCollectMode() != 4)
                    suits = false;
            }
        }
        if (suits)
            return graph;
        // all_of is true for an empty list, so a right axis that is shown but holds no columns
        // accepts any units.
        if (rightOn && std::all_of(rightAxis.begin(), rightAxis.end(),
                                   [&](int columnID)
                                   {
                                       auto* column = dynamic_cast<GColumn*>(GetObjectPtrFromID(columnID));
                                       return column && column->GetUnits() == units;
                                   }))
        {
            *useRightAxis = true;
            return graph;
        }
    }
    return emptyGraph;
}

void ZIVABrain::CreateDefaultCollectionRecord()
{
    // The assignment frees the previous record, so a pointer taken earlier from
    // GetCollectionRecord or GetTriggerPtr must not be used after this.
    mCollectionRecord = std::make_unique<GCollectionRecord>();
    mDefaultRecord = true;
}

bool ZIVABrain::IsCollecting() const
{
    return mCollecting;
}

bool ZIVABrain::IsTimeColumnNeeded() const
{
    const GCollectionRecord* record = GetCollectionRecord(false);
    // Without a record there is no mode to ask, and the answer is the one that keeps the time
    // column.
    if (!record)
        return true;
    switch (record->GetCollectMode())
    {
    case 0:
    case 5:
        return true;
    case 2:
        return record->GetSelectedEventTime();
    // In mode 3 a QDC without a QPG answers false; a QDC together with a QPG, or no QDC at all,
    // answers true.
    case 3:
        // Drop counting alone counts drops, not time; a photogate times again.
        return CountSensorsWithIDName(L"QDC", 0) == 0 || CountSensorsWithIDName(L"QPG", 0) > 0;
    default:
        return false;
    }
}

bool ZIVABrain::AreLiveReadoutsEnabled() const
{
    // Only the exact text ON counts; "on" in lower case leaves the readouts disabled.
    return GTextUtils::GetStringByKey(L"ZUZI_ENABLE_LIVEREADOUTS") == L"ON";
}

GCollectionRecord ZIVABrain::GetCollectionRecordCopy() const
{
    return GCollectionRecord(*GetCollectionRecord(true));
}

// --- The latest run ---

GDataSet* ZIVABrain::GetLatestDataSetPtr() const
{
    auto* world = dynamic_cast<GDataWorld*>(GStdObject::GetObjectPtrFromID(kDataWorldID));
    if (!GUtils::Assert(world != nullptr, __FILE__, "ZIVABrain::GetLatestDataSetPtr", __LINE__))
        return nullptr;
    // The first data set flagged as latest is taken. Null means either that there is no data
    // world, which is reported above, or that no run carries the flag, which is not.
    for (int i = 0; i < world->GetChildCount(); ++i)
        if (auto* dataSet = dynamic_cast<GDataSet*>(world->GetChildPtrFromIndex(i));
            dataSet && dataSet->GetLatest())
            return dataSet;
    return nullptr;
}

// --- Sources ---

ZIVASource* ZIVABrain::GetSourceByID(int sourceID, bool mustExist) const
{
    // The cast also turns down an ID that belongs to some other kind of object. mustExist decides
    // only whether a null result is reported, so callers test the pointer either way.
    auto* source = dynamic_cast<ZIVASource*>(GStdObject::GetObjectPtrFromID(sourceID));
    if (mustExist)
        GUtils::Assert(source != nullptr, __FILE__, "ZIVABrain::GetSourceByID", __LINE__);
    return source;
}

void ZIVABrain::GetDUDSourceIDs(std::vector<int>& ids, int typeFilter) const
{
    // Cleared first, so that without a brain or a server the caller gets an empty list and not its
    // old contents. A filter of 0 asks for all types.
    ids.clear();
    GApplicationBrain* brain = GetAppBrain();
    if (GSourceServer* server = brain ? brain->GetSourceServer() : nullptr)
        ids = server->GetDUDSourceIDs(typeFilter);
}

void ZIVABrain::GetOnlineDUDSourceIDs(std::vector<int>& ids, int typeFilter) const
{
    std::vector<int> all;
    GetDUDSourceIDs(all, typeFilter);
    ids.clear();
    for (int id : all)
        if (ZIVASource* source = GetSourceByID(id, true); source && source->IsDeviceOpen())
            ids.push_back(id);
}

void ZIVABrain::GetOfflineDUDSourceIDs(std::vector<int>& ids, int typeFilter) const
{
    std::vector<int> all;
    GetDUDSourceIDs(all, typeFilter);
    ids.clear();
    // Offline means having no port, while GetOnlineDUDSourceIDs asks for an open device. A source
    // that has a port but whose device is not open is in neither list.
    for (int id : all)
        if (ZIVASource* source = GetSourceByID(id, true);
            source && source->GetPortRef().GetPortType() == GPortRef::kNoPort)
            ids.push_back(id);
}

void ZIVABrain::GetRemoteSetupSourceIDs(std::vector<int>& ids, int typeFilter) const
{
    std::vector<int> all;
    GetDUDSourceIDs(all, typeFilter);
    ids.clear();
    for (int id : all)
        if (ZIVASource* source = GetSourceByID(id, true);
            source && source->SupportsRemoteSetup() && source->GetPortRef().GetPortType() != GPortRef::kNoPort)
            ids.push_back(id);
}

int ZIVABrain::GetSourceIDByIndex(unsigned index) const
{
    std::vector<int> ids;
    GetDUDSourceIDs(ids, 0);
    if (index >= ids.size())
    {
        // The digital control unit asks for the first source even when there
        // is none: no source, rather than the end of the program.
        GUtils::Trace(L"No device source at index " + std::to_wstring(index), __FILE__,
                      "ZIVABrain::GetSourceIDByIndex", __LINE__);
        return 0;
    }
    return ids[index];
}

int ZIVABrain::FindSourceIDByPortRef(const GPortRef& portRef) const
{
    std::vector<int> ids;
    GetDUDSourceIDs(ids, 0);
    for (int id : ids)
        if (ZIVASource* source = GetSourceByID(id, true))
        {
            // The port type counts along with the location, so the same location text on two kinds
            // of port means two different devices.
            const GPortRef port = source->GetPortRef();
            if (port.GetPortType() == portRef.GetPortType() && port.GetLocation() == portRef.GetLocation())
                return id;
        }
    return 0;
}

bool ZIVABrain::IsPortInUse(const std::wstring& displayName) const
{
    std::vector<int> ids;
    GetDUDSourceIDs(ids, 0);
    for (int id : ids)
        if (ZIVASource* source = GetSourceByID(id, true))
        {
            const GPortRef port = source->GetPortRef();
            // Sources without a port and ports without a display name are passed over, so an empty
            // displayName gives false.
            if (port.GetPortType() != GPortRef::kNoPort && !port.GetDisplayName().empty() &&
                port.GetDisplayName() == displayName)
                return true;
        }
    return false;
}

bool ZIVABrain::HasOnlineSource() const
{
    std::vector<int> ids;
    GetDUDSourceIDs(ids, 0);
    // A port is enough here and the device need not be open, which is a wider test than the one in
    // GetOnlineDUDSourceIDs.
    for (int id : ids)
        if (ZIVASource* source = GetSourceByID(id, true);
            source && source->GetPortRef().GetPortType() != GPortRef::kNoPort)
            return true;
    return false;
}

void ZIVABrain::GetSourceDescriptions(std::vector<std::wstring>& descriptions, int typeFilter) const
{
    descriptions.clear();
    std::vector<int> ids;
    GetDUDSourceIDs(ids, 0);
    for (int id : ids)
        if (ZIVASource* source = GetSourceByID(id, true);
            source && (typeFilter == 0 || source->GetType() == typeFilter))
            descriptions.push_back(source->GetSourceDescription(false));
}

void ZIVABrain::BeginShutdownAllSources()
{
    std::vector<int> ids;
    GetDUDSourceIDs(ids, 0);
    for (int id : ids)
        if (ZIVASource* source = GetSourceByID(id, true); source && !source->IsUpdatingFirmware())
            source->DUDBeginShutdown();
}

void ZIVABrain::FinishShutdownAllSources()
{
    std::vector<int> ids;
    GetDUDSourceIDs(ids, 0);
    for (int id : ids)
        if (ZIVASource* source = GetSourceByID(id, true); source && !source->IsUpdatingFirmware())
            source->DUDFinishShutdown();
}

void ZIVABrain::DestroyTemporarySources()
{
    // One snapshot: destroying a source must not change the walk.
    std::vector<int> ids;
    GetOnlineDUDSourceIDs(ids, 0);
    for (int id : ids)
        if (ZIVASource* source = GetSourceByID(id, false); source && source->IsTemporarySource())
            DestroyDUDSource(id, true);
}

// The device families' default sensors come with the families.
int ZIVABrain::AddOfflineSource(int typeCode)
{
    // The default port reference stands for no port, so CreateDUDSource makes no connection and
    // numbers the source among the offline ones.
    return CreateDUDSource(typeCode, GPortRef());
}

// Takes a source from creation by the server to its announcement: it gets its port and is
// connected, then named, then a Tarvik takes over settings, and only then is kSourceCreated sent,
// so receivers find a finished source. A failed connection does not undo the creation, which is
// why CreateSourceForPluggedDevice looks at the firmware version afterwards. The result is 0 when
// another source already holds the port.
int ZIVABrain::CreateDUDSource(int typeCode, GPortRef portRef)
{
    // Taken before the new source exists, so neither the search for a duplicate nor the one for an
    // offline Tarvik can come upon the source being made.
    std::vector<int> earlier;
    GetDUDSourceIDs(earlier, 0);
    const std::wstring location = portRef.GetLocation();
    ForgetRemovedInterface(location);
    const bool hasPort = portRef.GetPortType() != GPortRef::kNoPort;
    int duplicate = 0;
    if (hasPort)
        for (int id : earlier)
            if (ZIVASource* other = GetSourceByID(id, false))
            {
                const GPortRef port = other->GetPortRef();
                if (port.GetPortType() != GPortRef::kNoPort && port.GetLocation() == location)
                    duplicate = id;
            }
    if (GUtils::IsLogging())
        GUtils::WriteToLog(L": Create new SourceDevice of type <" + GStdObject::GetStdTypeName(typeCode) + L"> = " +
                               location,
                           __FILE__, "ZIVABrain::CreateDUDSource", __LINE__);
    if (duplicate != 0)
        return 0;

    GApplicationBrain* brain = GetAppBrain();
    GSourceServer* server = brain ? brain->GetSourceServer() : nullptr;
    if (!GUtils::Assert(server != nullptr, __FILE__, "ZIVABrain::CreateDUDSource", __LINE__))
        return 0;
    int id = server->NewDUDSource(typeCode, hasPort ? &portRef : nullptr);
    ZIVASource* source = id != 0 ? GetSourceByID(id, false) : nullptr;
    if (!source)
    {
        // Nothing made (a family this program does not have, traced by the
        // server), or a unit that is no device source: announced as before.
        if (id != 0)
            GMessenger::SendMessage(Msg::kSourceCreated, &id);
        return id;
    }
    if (hasPort)
    {
        source->SetPortRef(portRef);
        ConnectDUDSource(id);
    }
    source->DUDCreateCollectHandler();
    if (hasPort)
        source->DUDAfterCreate();
    mLiveReadoutsWanted = true;
    Post(kControllerID, Msg::kWantLiveReadouts);

    if (source->UsesPortNameAsSourceName())
        source->SetName(portRef.GetDisplayName());
    else
    {
        // The lowest number that no source of the same type and port type
        // carries; offline sources read "Offline n".
        const std::wstring offline = GTextUtils::GetStringByKey(L"ZUZI_OFFLINE") + L" ";
        std::set<int> taken;
        std::vector<int> all;
        GetDUDSourceIDs(all, typeCode);
        for (int other : all)
            if (ZIVASource* sibling = GetSourceByID(other, false);
                sibling && sibling->GetPortRef().GetPortType() == portRef.GetPortType())
                taken.insert(SourceNumber(sibling->GetName(), offline));
        // With 1, 2 and 4 taken, the loop stops at 3. Counting starts at 1, so a sibling whose
        // name holds no number, read as 0, takes up no place. Only siblings of the same port type
        // were collected, so a connected source 1 and an offline source 1 can exist side by side.
        int number = 1;
        while (taken.count(number))
            ++number;
        source->SetName((hasPort ? std::wstring() : offline) + GTextUtils::ConvertIntToString(number));
    }

    if (typeCode == kTarvikSourceType)
    {
        // A Tarvik plugged in again takes the settings its offline stand-in
        // of the same number had.
        const auto numberAfterColon = [](const std::wstring& description) {
            // The number is whatever follows the first colon, so a description such as "Tarvik: 2"
            // gives 2.
            const size_t colon = description.find(L':');
            return GTextUtils::ConvertStringToInteger(colon == std::wstring::npos ? std::wstring()
                                                                                  : description.substr(colon + 1));
        };
        const int number = numberAfterColon(source->GetSourceDescription(false));
        int from = 0;
        for (int other : earlier)
            if (ZIVASource* offline = GetSourceByID(other, false);
                offline && offline->GetType() == kTarvikSourceType &&
                offline->GetPortRef().GetPortType() == GPortRef::kNoPort &&
                numberAfterColon(offline->GetSourceDescription(false)) == number)
            {
                from = other;
                break;
            }
        // The first offline Tarvik with the same number is the one copied from. When there is
        // none, from is still 0 and the call is made with that.
        source->CopySettingsFromSource(from);
    }

    GMessenger::SendMessage(Msg::kSourceCreated, &id);
    OrderSourceServerChildren(*server);
    return id;
}

int ZIVABrain::ConnectDUDSource(int sourceID)
{
    ZIVASource* source = GetSourceByID(sourceID, true);
    // Reset on every call, so the flag tells of the latest attempt, even one that finds no source.
    mConnectionCancelled = false;
    if (!source)
        return -1;
    // The Brightwing's radio link drops when the computer sleeps.
    if (!source->IsDeviceOpen() && source->GetType() == kBrightwingSourceType)
        if (GApplicationBrain* brain = GetAppBrain())
            brain->PreventSleep();
    // The result is declared outside the block because the attempt object and the wait cursor both
    // end with it; the cancel flag is copied out for the same reason.
    ZIVAConnectionAttempt::EResult result = ZIVAConnectionAttempt::kNotOpened;
    {
        StWaitCursor wait;
        ZIVAConnectionAttempt attempt(*source, source->GetPortRef());
        result = attempt.Run();
        mConnectionCancelled = attempt.WasCancelled();
    }
    // Nothing was opened in this case, so there is no device to close, unlike in the next one.
    if (result == ZIVAConnectionAttempt::kNotOpened)
        return -1;
    // A device that answered just as the user cancelled is let go as well.
    if (result != ZIVAConnectionAttempt::kAnswered || mConnectionCancelled)
    {
        source->CloseDeviceIO();
        return -1;
    }
    source->SetSerialNumber(source->GetDeviceID());
    source->DUDResetInterface();
    if (mAutoSetupAfterConnect)
        Post(kControllerID, Msg::kAutoSetup);
    // Only a device that has answered gets this far, so a failed or cancelled attempt leaves the
    // remembered port names as they were.
    if (GPreferences* prefs = GetAppPrefs())
        prefs->mLastGoodAutoOpenPortNames = GetConnectedInterfacesText();
    GMessenger::SendMessage(Msg::kAddSourceReadouts, &sourceID);
    return 0;
}

int ZIVABrain::DisconnectDUDSource(int sourceID)
{
    ZIVASource* source = GetSourceByID(sourceID, false);
    if (!source)
    {
        GUtils::Trace(L"Attempt to disconnect source that no longer exists!", __FILE__,
                      "ZIVABrain::DisconnectDUDSource", __LINE__);
        return 0;
    }
    // The source object still exists when the message goes out, so a receiver can look it up by
    // the ID. DestroyDUDSource deletes it only after this method has returned.
    source->Disconnect();
    GMessenger::SendMessage(Msg::kRemoveSourceReadouts, &sourceID);
    return 0;
}

void ZIVABrain::SavePowerMode()
{
    std::vector<int> ids;
    GetDUDSourceIDs(ids, 0);
    for (int id : ids)
        if (ZIVASource* source = GetSourceByID(id, true))
            source->DUDSavePowerMode();
}

void ZIVABrain::PowerAlwaysOn()
{
    std::vector<int> ids;
    GetDUDSourceIDs(ids, 0);
    for (int id : ids)
        if (ZIVASource* source = GetSourceByID(id, true))
            source->DUDPowerAlwaysOn();
}

void ZIVABrain::SetEnhancedTimingForAllTarviks(bool on)
{
    std::vector<int> ids;
    GetDUDSourceIDs(ids, kTarvikSourceType);
    for (int id : ids)
    {
        // The type code and the class are tested separately: a source listed as a Tarvik but of
        // another class is reported and passed over, and the rest still get the setting.
        auto* tarvik = dynamic_cast<ZIVATarvikSource*>(GetSourceByID(id, true));
        if (GUtils::Assert(tarvik != nullptr, __FILE__, "ZIVABrain::SetEnhancedTimingForAllTarviks",
                           __LINE__))
            tarvik->SetEnhancedTiming(on);
    }
}

void ZIVABrain::StopDUDActivity(int sourceID)
{
    // Source ID 0 stands for all sources. For a single source, the drop-counter calibration is
    // stopped only when it runs on that source, so stopping one device does not end a calibration
    // on another.
    if (sourceID == 0)
    {
        StopAllLiveReadouts();
        StopCollection();
        StopDropCounterCalibration();
        return;
    }
    ZIVASource* source = GetSourceByID(sourceID, true);
    if (!source)
        return;
    source->DUDStopLiveReadouts();
    source->DUDStopCollection();
    if (sourceID == mDropCounterSourceID)
        StopDropCounterCalibration();
}


int ZIVABrain::GetNextTemperatureSetting() const
{
    // Applied repeatedly, this alternates between two settings: 1 leads to 2, 2 to 3 and 3 back to
    // 2. 4 also leads to 2, and any other value, including the 0 of a missing data world, gives 0.
    switch (GetCurrentTemperatureSetting())
    {
    case 1:
    case 3:
    case 4:
        return 2;
    case 2:
        return 3;
    default:
        return 0;
    }
}

// --- Menu queries ---

bool ZIVABrain::LatestDataSetHasData(bool ignoreCollecting) const
{
    const GDataSet* latest = GetLatestDataSetPtr();
    // During a collection the answer is false even if the run already has rows, unless the caller
    // passes ignoreCollecting.
    return latest && !latest->IsEmpty() && (ignoreCollecting || !IsCollecting());
}

bool ZIVABrain::ConfirmQuitWhileCollecting()
{
    // The question appears only while a collection runs; otherwise the answer is true without
    // asking.
    return !IsCollecting() || GUtils::YesNo(GTextUtils::GetStringByKey(L"ZUZI_QUIT_WHILE_COLLECTING"));
}

// --- Analog output ---

void ZIVABrain::SetDefaultAnalogOutWaveForm(int waveform)
{
    mDefaultAnalogOut.waveform = waveform;
}

void ZIVABrain::SetDefaultAnalogOutFrequency(double frequency)
{
    mDefaultAnalogOut.frequency = frequency;
}

void ZIVABrain::SetDefaultAnalogOutAmplitude(double amplitude)
{
    mDefaultAnalogOut.amplitude = amplitude;
}

void ZIVABrain::HandleSensorSourceIDChanges()
{
    // The first pair naming an old ID wins; a pair that changes nothing is dropped.
    std::vector<std::pair<int, int>> mapping;
    std::set<int> seen;
    // The insert stands first in the condition, so an old ID counts as seen even when its pair
    // changes nothing: with 5 -> 5 followed by 5 -> 7, source 5 stays 5.
    for (const auto& [oldID, newID] : mSourceIDChanges)
        if (seen.insert(oldID).second && oldID != newID)
            mapping.emplace_back(oldID, newID);
    for (int i = 0; i < GetChildCount(); ++i)
    {
        auto* sensor = dynamic_cast<ZIVASensor*>(GetChildPtrFromIndex(i));
        if (!GUtils::Assert(sensor != nullptr, __FILE__, "ZIVABrain::HandleSensorSourceIDChanges", __LINE__))
            continue;
        if (!mapping.empty())
            RemapSensorSourceIDs(*sensor, mapping);
    }
    // Emptied once every sensor has been remapped, so that a later call does not apply the same
    // changes a second time.
    mSourceIDChanges.clear();
}

// --- Temperature units ---

int ZIVABrain::GetCurrentTemperatureSetting() const
{
    auto* world = dynamic_cast<GDataWorld*>(GStdObject::GetObjectPtrFromID(kDataWorldID));
    if (!GUtils::Assert(world != nullptr, __FILE__, "ZIVABrain::GetCurrentTemperatureSetting", __LINE__))
        return 0;
    // Reading every column's units each time made a program adding
    // thousands of columns pay for every column at each one.
    if (!mTemperatureTally)
        mTemperatureTally = std::make_unique<GColumnTemperatureTally>();
    std::vector<ZIVASensor*> sensors;
    GetTemperatureSensors(sensors, 0);
    // A newline closes each unit, so two sensors in m and s give a different text from one sensor
    // in ms.
    std::wstring sensorUnits;
    for (const ZIVASensor* sensor : sensors)
        sensorUnits += sensor->GetCurrentUnits() + L'\n';
    return mTemperatureTally->Setting(*world, sensorUnits);
}
