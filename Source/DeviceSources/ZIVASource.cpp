/*
 * Runs one device's live readouts, outputs, heat pulses, auto-ID values, firmware update and raw
 * byte traffic. Message is the entry for timers, the firmware updater and changed columns or
 * constants. The state of collect handler 0 decides how IssueOutputCommand sends: through the
 * handler's queue during a collection, otherwise straight to the device. Live readings are copied
 * out under the handler's shared-data lock, while the auto-ID copy has its own mutex. A failed
 * read or write leads to a single posted trouble message. Destruction ends activity first, then
 * heat pulses, the identify timer, the handlers and finally the mutex.
 */
#include "ZIVASource.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GColumnRoomAhead.h"
#include "GDeviceIO.h"
#include "GDataSet.h"
#include "GDocument.h"
#include "GFileRef.h"
#include "GFirmwareUpdater.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GQZTTimer.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SColumnRowRange.h"
#include "SMathConstant.h"
#include "StStopDUDActivity.h"
#include "ZIVABrain.h"
#include "ZIVACollectHandler.h"
#include "ZIVASensor.h"
#include "ZIVASensorMap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

namespace
{
const int kIdentifyIntervalMs = 2000;
// The pause a family keeps after a command queued through the handler.
const int kQueuedCommandPause = 10;
const int kDefaultHeatPulseMs = 1000;
// Fixed object IDs used as message targets: the list of live readouts goes to 7, a source's
// trouble to 4.
const int kMainWindowModelID = 7;
const int kControllerID = 4;
} // namespace

ZIVASource::ZIVASource(int type, GStdObject* parent)
    : GDeviceIOSource(type, parent),
      mAutoIDMutexName(L"AutoIDValuesCopyMutex" + GTextUtils::ConvertIntToString(GetID()))
{
    // The name once made the lock shared with every process that had a
    // source of the same ID, and a time-out on it is fatal: it stays local,
    // and the name only serves traces.
    mAutoIDMutex = GQZTThread::OSCreateMutex(std::wstring());
}

ZIVASource::~ZIVASource()
{
    // The server has normally stopped everything while the family's part
    // still existed; this catches a source deleted some other way.
    ShutDownActivity();
    // Comes before the handlers are deleted, because switching a heater off asks handler 0 whether
    // a collection is running.
    StopAllHeatPulses();
    delete mIdentifyTimer;
    mIdentifyTimer = nullptr;
    // The handlers' workers write the auto-ID copy under the mutex: they go
    // before it does.
    DUDDeleteCollectHandlers();
    if (mAutoIDMutex)
        GQZTThread::OSDestroyMutex(mAutoIDMutex);
}

// Runs on kDeleting and again from the destructor, so a second pass must do no harm:
// mFirmwareThread is null by then and the update part is skipped.
void ZIVASource::ShutDownActivity()
{
    DUDStopLiveReadouts();
    DUDStopCollection();
    if (mFirmwareThread)
    {
        // The update uses the source: it ends before the source goes.
        mFirmwareThread->StopAndWait();
        delete mFirmwareThread;
        mFirmwareThread = nullptr;
        mUpdatingFirmware = false;
    }
}

// The type behind data depends on the message: an object for kColumnOptionsChanged, a pointer to
// the channel number for kHeatPulseEnded. The cases that use neither ignore it.
int ZIVASource::Message(int message, void* data)
{
    switch (message)
    {
    case Msg::kColumnOptionsChanged:
        ColumnOptionsChanged(static_cast<GStdObject*>(data));
        return 0;
    case Msg::kRestartLiveReadouts:
        DUDStartLiveReadouts();
        return 0;
    case Msg::kPauseLiveReadouts:
        DUDStopLiveReadouts();
        return 0;
    case Msg::kFirmwareUpdateDone:
        FinishFirmwareUpdate();
        return 0;
    case Msg::kHeatPulseEnded:
        // The pointer leads into an entry of mHeatPulses. The channel is passed on by value, so
        // the handler can overwrite the entry's own channel while it works.
        if (data)
            HeatPulseTimerFired(*static_cast<const int*>(data));
        return 0;
    case Msg::kDeleting:
        ShutDownActivity();
        return GDeviceIOSource::Message(message, data);
    case Msg::kIdentifyEnded:
        if (mIdentifyTimer)
        {
            // The timer serves once. Clearing the pointer matters as much as the delete, since
            // StartIdentifyTimer does nothing while it is set.
            mIdentifyTimer->Stop();
            delete mIdentifyTimer;
            mIdentifyTimer = nullptr;
        }
        mIdentifying = false;
        return 0;
    case Msg::kMathConstantsChanged:
        MathConstantsChanged();
        return 0;
    default:
        return GDeviceIOSource::Message(message, data);
    }
}

bool ZIVASource::StopGeneratingData()
{
    DUDStopCollection();
    DUDStopLiveReadouts();
    return true;
}

void ZIVASource::OpenDevice(const GPortRef* portRef)
{
    GDeviceIOSource::OpenDevice(portRef);
    if (IsDeviceOpen())
        CheckRemoteDataAvailable();
}

// Carries a column's new name, short name and unit into the collection record, so that the header
// there follows the user's change. Objects that are no columns, and columns without an "EWE" tag,
// are ignored.
void ZIVASource::ColumnOptionsChanged(GStdObject* object)
{
    auto* column = dynamic_cast<GColumn*>(object);
    if (!column)
        return;
    const std::wstring tag = column->GetMatchTag();
    if (tag.find(L"EWE") == std::wstring::npos || tag.size() < 3)
        return;
    // The number after the first three characters counts from 1, the record's headers from 0:
    // "EWE2" changes header 1. A bare "EWE" gives 0 and is turned away by the range test below, as
    // is a number above the record's column count.
    const int n = GTextUtils::ConvertStringToInteger(tag.substr(3));
    ZIVABrain* controller = GetDUDBrain(false);
    GCollectionRecord* record = controller ? controller->GetCollectionRecord(false) : nullptr;
    if (!record || n < 1 || static_cast<std::uint32_t>(n) > record->GetNumEWEColumns())
        return;
    record->SetEWEColumnHeader(static_cast<std::uint32_t>(n - 1),
                               SColumnHeader{column->GetName(), column->GetShortName(), column->GetUnits()});
}

// Takes the output's frequency and amplitude from the document's constants of those names, but
// only when the output is set to have such constants. A constant that the document lacks leaves
// its setting as it was.
void ZIVASource::MathConstantsChanged()
{
    if (!mAnalogOutput.createConstant)
        return;
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    if (!document)
        return;
    // Both values are gathered in a copy and stored together, so one message that changes
    // frequency and amplitude leads to one new output and not two.
    SAnalogOutSettings settings = mAnalogOutput;
    bool changed = false;
    SMathConstant constant;
    if (document->GetMathConstant(GTextUtils::GetStringByKey(L"ZUZI_FREQUENCY_CONSTANT"), &constant) &&
        constant.value != settings.frequency)
    {
        settings.frequency = SAnalogOutSettings::ClampFrequency(constant.value);
        changed = true;
    }
    if (document->GetMathConstant(GTextUtils::GetStringByKey(L"ZUZI_AMPLITUDE_CONSTANT"), &constant) &&
        constant.value != settings.amplitude)
    {
        settings.amplitude = SAnalogOutSettings::ClampAmplitude(constant.value);
        changed = true;
    }
    if (!changed)
        return;
    mAnalogOutput = settings;
    // Waveform 0 keeps the new settings for later use but sends nothing to the device.
    if (mAnalogOutput.waveform == 0)
        return;
    ZIVACollectHandler* handler = GetCollectHandler(0);
    if (!IsCollecting() || !handler)
    {
        SendAnalogOutput();
        return;
    }
    // During a collection the change travels through the handler's queue. An output synced to the
    // sampling needs three commands in the order 4, 6, 5, with the new settings in the middle one;
    // otherwise 6 goes alone.
    const bool synced = handler->IsOutputSyncedToSampling();
    SDeferredCommand command;
    command.parameter = kQueuedCommandPause;
    if (synced)
    {
        command.code = 4;
        handler->PostDeferredCommand(command);
    }
    command.code = 6;
    command.analogOut = mAnalogOutput;
    handler->PostDeferredCommand(command);
    if (synced)
    {
        command.code = 5;
        // The same record is reused for each command, so the settings that 6 carried are emptied
        // before 5 goes out with the real sample interval.
        command.analogOut = SAnalogOutSettings();
        command.value2 = handler->GetRealDeltaT();
        handler->PostDeferredCommand(command);
    }
}

bool ZIVASource::IsDeviceOpen() const
{
    // Online is a real port and an open transport; the device number is a
    // family's own business and not set on every connection road.
    return mPortRef.GetPortType() != GPortRef::kNoPort && mDeviceIO && mDeviceIO->IsOpen();
}

// Gives null for an index past the end, which is also the answer before a handler has been added;
// callers test for it. Handler 0 speaks for the whole source when collecting or live reading is
// asked about.
ZIVACollectHandler* ZIVASource::GetCollectHandler(size_t index) const
{
    return index < mCollectHandlers.size() ? mCollectHandlers[index] : nullptr;
}

// The source takes ownership: DUDDeleteCollectHandlers deletes what is added here. Null is
// dropped, and that loop relies on it, as it calls each handler without a test.
void ZIVASource::DUDAddCollectHandler(ZIVACollectHandler* handler)
{
    if (handler)
        mCollectHandlers.push_back(handler);
}

void ZIVASource::DUDDeleteCollectHandlers()
{
    for (ZIVACollectHandler* handler : mCollectHandlers)
    {
        // Its worker runs the family's code: it ends before any of it goes.
        handler->EndWorker();
        delete handler;
    }
    // Empties the list so that GetCollectHandler answers null afterwards and not a pointer to a
    // deleted handler.
    mCollectHandlers.clear();
}

bool ZIVASource::IsCollecting() const
{
    const ZIVACollectHandler* handler = GetCollectHandler(0);
    return handler && handler->IsCollecting();
}

bool ZIVASource::IsDoingLiveReadouts() const
{
    const ZIVACollectHandler* handler = GetCollectHandler(0);
    return IsDeviceOpen() && handler && handler->IsLiveReading();
}

// A second call while the timer runs changes nothing: the identifying still ends 2 seconds after
// the first call.
void ZIVASource::StartIdentifyTimer()
{
    if (mIdentifyTimer)
        return;
    mIdentifying = true;
    mIdentifyTimer = new GQZTTimer();
    mIdentifyTimer->Initialize(kIdentifyIntervalMs, this, Msg::kIdentifyEnded);
    mIdentifyTimer->Start();
}

// Stays true for the whole update, whatever the versions say. Otherwise only a strictly higher
// required version counts, so equal versions need no update.
bool ZIVASource::NeedsFirmwareUpdate()
{
    if (mUpdatingFirmware)
        return true;
    // A NaN on either side compares false.
    return GetRequiredFirmwareVersion() > mFirmwareVersion;
}

bool ZIVASource::UsesPortNameAsSourceName() const
{
    const int type = mPortRef.GetPortType();
    return type != GPortRef::kNoPort && type != GPortRef::kUSB;
}

void ZIVASource::SetUpCollectionForBuiltInSensor()
{
    if (HasNoBuiltInSensor())
        return;
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    ZIVABrain* controller = GetDUDBrain(false);
    GCollectionRecord* record = controller ? controller->GetCollectionRecord(false) : nullptr;
    // A record can only have come from a controller, so testing the record also covers the
    // controller used in the next line.
    if (document && document->IsAutomaticSetupEnabled() && record && record->GetCollectMode() == 4)
        controller->SetUpCollectionUsingSensorDefaults();
}

// Only the number 1 under this key allows polling; a text that is no number reads as 0 and forbids
// it.
bool ZIVASource::IsSensorPollingAllowed()
{
    return GTextUtils::ConvertStringToInteger(GTextUtils::GetStringByKey(L"ZUZI_SENSOR_POLLING_ALLOWED")) == 1;
}

// The order matters: activity is stopped while the transport still exists, then the transport and
// the device go. With the port type set to none at the end, IsDeviceOpen and IsRemoteDataAvailable
// both answer no.
void ZIVASource::Disconnect()
{
    if (ZIVABrain* controller = GetDUDBrain(false))
        controller->StopDUDActivity(GetID());
    CloseDeviceIO();
    DeleteDevice();
    mPortRef.SetPortType(GPortRef::kNoPort);
}

// --- The live readouts (the collection road: ZIVASourceCollection.cpp) ---

int ZIVASource::DUDStartLiveReadouts()
{
    // A collection owns the device: nothing is started, and the answer is yes.
    if (IsCollecting())
        return 1;
    ZIVACollectHandler* handler = GetCollectHandler(0);
    if (!handler)
        return 0;
    if (!GUtils::Assert(mDeviceIO != nullptr, __FILE__, "ZIVASource::DUDStartLiveReadouts", __LINE__))
        return 0;
    bool flag = true;
    mDeviceIO->Message(Msg::kTransportTextMode, &flag);
    // Incomplete shared data is only traced and the start goes on. Whether it worked is read from
    // the handler's state afterwards, which gives the returned 1 or 0.
    if (!handler->MakeSharedData())
        GUtils::Trace(L"The live readouts start with incomplete shared data", __FILE__,
                      "ZIVASource::DUDStartLiveReadouts", __LINE__);
    handler->StartLiveReadouts();
    return handler->IsLiveReading() ? 1 : 0;
}

// mLiveReadoutsOn is set before the attempt and stays set when the start fails or a collection
// holds the device. It therefore records what was asked for; IsDoingLiveReadouts tells what is
// really running.
int ZIVASource::MarkAndStartLiveReadouts()
{
    mLiveReadoutsOn = true;
    return DUDStartLiveReadouts();
}

int ZIVASource::DUDStopLiveReadouts()
{
    // Cleared even when no readouts are running, so that an earlier request does not outlive the
    // stop.
    mLiveReadoutsOn = false;
    ZIVACollectHandler* handler = GetCollectHandler(0);
    if (!handler || !handler->IsLiveReading())
        return 0;
    handler->StopLiveReadouts();
    // A line that is gone brings no records after the stop: nothing to
    // wait for or to clear (a program closing after an unplug waits not).
    if (mDeviceIO && mDeviceIO->IsLineGone())
        return 0;
    // First the pause, then the clearing: records still on their way arrive during the pause and
    // are thrown away with the rest. Cleared at once, late bytes could be taken for the reply to
    // the next command.
    DUDPauseAfterStop();
    if (mDeviceIO)
        mDeviceIO->ClearIO();
    return 0;
}

// Tells whether a record holds at least one value. A lock that can't be had in time also gives
// false, so false means "nothing to take now" and not "nothing there".
bool ZIVASource::HasNewSharedData()
{
    ZIVACollectHandler* handler = GetCollectHandler(0);
    if (!handler)
        return false;
    ZIVABrain* controller = GetDUDBrain(false);
    // While a worker may be writing, the lock is given up to 25 ms; without one there is nobody to
    // wait for and the time is 0.
    const bool workerWrites =
        handler->IsCollecting() || handler->IsLiveReading() || (controller && controller->IsTriggerArmed());
    // Without a worker nobody else touches the records, but the lock is cheap.
    const StLockSharedData lock(handler, workerWrites ? 25 : 0);
    if (!lock.IsLocked())
        return false;
    for (const SCollectSharedData& record : handler->GetSharedData())
        if (!record.values.empty())
            return true;
    return false;
}

// Works in two phases: the newest value of each channel is copied under the lock, and columns and
// windows are told after it is released. Receivers thus can't hold up the worker, however long
// they take.
int ZIVASource::DUDProcessLiveReadoutData(bool* autoIDChanged)
{
    ZIVACollectHandler* handler = GetCollectHandler(0);
    if (handler && handler->IsLiveReading() && HasNewSharedData())
    {
        ZIVABrain* controller = GetDUDBrain(false);
        GDataSet* latest = controller ? controller->GetLatestDataSetPtr() : nullptr;
        if (!GUtils::Assert(latest != nullptr, __FILE__, "ZIVASource::DUDProcessLiveReadoutData", __LINE__))
            return 0;
        std::vector<SLiveReadoutValue> noted;
        {
            // HasNewSharedData has already let go of its own lock, so the lock can still be missed
            // here. The return then also leaves the auto-ID change for a later call.
            const StLockSharedData lock(handler, 20);
            // The values stay for the next tick.
            if (!lock.IsLocked())
                return 0;
            const int primary = GetPrimaryChannel();
            // The primary channel is left out. Of the values waiting in a record only the last is
            // shown; the earlier ones are passed over.
            for (const SCollectSharedData& record : handler->GetSharedData())
                if (!record.values.empty() && record.channel != primary)
                    noted.push_back({record.values.back(), record.secondaryValue, GetID(), record.channel,
                                     record.columnID});
        }
        if (mLiveReadoutsToColumns)
        {
            for (SLiveReadoutValue& value : noted)
                if (GColumn* column = latest->GetColumn(value.columnID))
                {
                    column->SetLatestValue(value.value);
                    // The receiver gets a pointer into the local list, valid only while this
                    // method runs: one that needs the value later must copy it.
                    column->Broadcast(Msg::kLatestValueChanged, &value);
                }
            if (!noted.empty())
                GMessenger::SendMessageToObject(kMainWindowModelID, Msg::kLiveReadoutsChanged, &noted);
        }
        // A pass that found no values keeps the earlier records, so the last known readings remain
        // available.
        if (!noted.empty())
            mLiveReadoutRecords = noted;
    }
    // A flag that is already true is left alone, and the handler's change is then not taken, so
    // one flag can be handed to several sources in turn.
    if (autoIDChanged && !*autoIDChanged && handler)
        handler->TakeAutoIDChange(autoIDChanged);
    return 0;
}

// Fills two lists that run in parallel: values[i] belongs to names[i]. Both come back empty when
// there is no data set or the live readouts are disabled.
void ZIVASource::GetLiveReadoutStrings(std::vector<std::wstring>& names, std::vector<std::wstring>& values)
{
    names.clear();
    values.clear();
    ZIVABrain* controller = GetDUDBrain(false);
    GDataSet* latest = controller ? controller->GetLatestDataSetPtr() : nullptr;
    if (!latest || !controller->AreLiveReadoutsEnabled())
        return;
    std::vector<ZIVASensor*> sensors;
    controller->GetSensorPtrVector(sensors, std::wstring(), GetID());
    std::vector<int> sensorColumns;
    for (const ZIVASensor* sensor : sensors)
    {
        // The first column stands for the sensor; sensors whose first column is not in the latest
        // data set drop out.
        const std::vector<int> ids = sensor->GetColumnIDs();
        if (!ids.empty() && latest->GetColumn(ids.front()))
            sensorColumns.push_back(ids.front());
    }
    // Hidden columns are children too: the walk is over every child.
    for (int i = 0; i < latest->GetChildCount(); ++i)
    {
        auto* column = dynamic_cast<GColumn*>(latest->GetChildPtrFromIndex(i));
        if (!column || !column->GetShowLiveReadout())
            continue;
        for (int id : sensorColumns)
            if (column->DependsOnColumn(id))
            {
                // The break lists a column once even when it depends on several sensors, such as
                // one calculated from two of them.
                names.push_back(column->GetName());
                values.push_back(column->GetLiveReadoutText());
                break;
            }
    }
}

// A failed query leaves the value untouched. An ID the sensor map does not know clears the name
// but keeps the old autoIDValue; only a known ID sets both.
void ZIVASource::AutoIDOneChannel(SAutoIDValue& value)
{
    int autoID = 0;
    if (!QueryChannelForID(value.channel, &autoID))
        return;
    value.sensorIDName.clear();
    SSensorRecord record;
    if (ZIVASensorMap::FindSensorRecordByAutoID(autoID, IsDigitalChannel(value.channel), &record))
    {
        value.sensorIDName = record.idName;
        value.autoIDValue = autoID;
    }
}

// A failed query is looked up as ID 0, unlike in AutoIDOneChannel, where it ends the work. The
// name is empty if the map has no record for the ID.
std::wstring ZIVASource::GetSensorNameForChannel(int channel)
{
    int autoID = 0;
    if (!QueryChannelForID(channel, &autoID))
        autoID = 0;
    SSensorRecord record;
    if (!ZIVASensorMap::FindSensorRecordByAutoID(autoID, IsDigitalChannel(channel), &record))
        return std::wstring();
    return record.longName;
}

// The device is asked only until a check has succeeded in setting mRemoteDataChecked. As long as
// that stays unset the answer is no, and the next call checks again.
bool ZIVASource::IsRemoteDataAvailable()
{
    if (mPortRef.GetPortType() == GPortRef::kNoPort)
        return false;
    if (!mRemoteDataChecked)
        CheckRemoteDataAvailable();
    return mRemoteDataChecked && mRemoteDataAvailable;
}

void ZIVASource::DUDZeroSensors(const std::vector<int>& channels)
{
    for (int channel : channels)
        DUDZeroSensor(channel);
}

// --- Raw I/O: the transport's byte operations, each failure ending in the
// trouble reaction ---

namespace
{
// Puts the transport's read time-out back when the read is over.
class StReadTimeout
{
public:
    // The old time-out is saved in the initializers, before the body replaces it. The transport is
    // used without a test, so it must exist and must outlive this object.
    StReadTimeout(GDeviceIO* transport, int timeoutMs) : mTransport(transport), mSaved(transport->GetReadTimeoutMs())
    {
        mTransport->SetReadTimeoutMs(timeoutMs);
    }
    ~StReadTimeout() { mTransport->SetReadTimeoutMs(mSaved); }
    // A copy would put the time-out back a second time, possibly over a newer value, so copying is
    // ruled out.
    StReadTimeout(const StReadTimeout&) = delete;
    StReadTimeout& operator=(const StReadTimeout&) = delete;

private:
    GDeviceIO* mTransport;
    int mSaved;
};
} // namespace

// On entry count holds the number of bytes to send. The answer is 0 without an open transport,
// with count unchanged, and -1 for a line that is gone or a failed write; otherwise it is the
// transport's own.
int ZIVASource::DUDRawBytesToInterface(const unsigned char* bytes, int* count)
{
    if (!mDeviceIO || !mDeviceIO->IsOpen())
        return 0;
    // A line that is gone fails every write: the closing's commands would
    // each be tried and reported for nothing.
    if (mDeviceIO->IsLineGone())
    {
        if (count)
            *count = 0;
        return -1;
    }
    const int answer = mDeviceIO->Write(bytes, count);
    if (answer == -1)
    {
        // Marked before the trouble is reported, so any command that follows stops at the test
        // above and does not wait for another time-out.
        mDeviceIO->MarkLineGone();
        GUtils::Trace(L"============================ Write timeout? ==========================", __FILE__,
                      "ZIVASource::DUDRawBytesToInterface", __LINE__);
        if (GUtils::IsLogging())
            GUtils::WriteToLog(L"Write timeout?", __FILE__, "ZIVASource::DUDRawBytesToInterface", __LINE__);
        HandleTroubleCommunicating();
    }
    return answer;
}

// On entry count is the number of bytes wanted, on return the number received. The buffer must
// have room for the number wanted.
int ZIVASource::DUDRawBytesFromInterface(unsigned char* buffer, int* count, int flags, int timeoutMs)
{
    if (!GUtils::Assert(buffer != nullptr && count != nullptr, __FILE__, "ZIVASource::DUDRawBytesFromInterface",
                        __LINE__))
        return -1;
    if (!mDeviceIO || !mDeviceIO->IsOpen() || mDeviceIO->IsLineGone())
    {
        *count = 0;
        return -1;
    }
    const int asked = *count;
    int answer = 0;
    {
        // The inner block puts the old time-out back before the trouble reaction below can run.
        const StReadTimeout timeout(mDeviceIO, timeoutMs);
        answer = mDeviceIO->Read(buffer, count, flags);
    }
    // Judged by the bytes and not by the answer: wanting some and getting none is trouble, while a
    // request for 0 bytes is not. A partial read passes, so callers must look at count.
    if (asked != 0 && *count == 0)
    {
        if (GUtils::IsLogging())
            GUtils::WriteToLog(L"Read Zero bytes.", __FILE__, "ZIVASource::DUDRawBytesFromInterface", __LINE__);
        HandleTroubleCommunicating();
    }
    return answer;
}

// Reads byte by byte so that nothing behind the delimiter is taken from the line. The delimiter is
// stored and counted: "OK" and a carriage return as delimiter give a count of 3. No closing zero
// is added.
int ZIVASource::DUDRawBytesToDelimeterFromInterface(unsigned char* buffer, unsigned char delimiter, int* count,
                                                    int maximum, int timeoutMs)
{
    if (!GUtils::Assert(buffer != nullptr && count != nullptr, __FILE__,
                        "ZIVASource::DUDRawBytesToDelimeterFromInterface", __LINE__))
        return -1;
    if (!mDeviceIO || !mDeviceIO->IsOpen() || mDeviceIO->IsLineGone())
    {
        *count = 0;
        return -1;
    }
    int stored = 0;
    int answer = 0;
    {
        // The time-out holds for each single byte, so a slow line may take up to maximum times
        // timeoutMs in all.
        const StReadTimeout timeout(mDeviceIO, timeoutMs);
        while (stored < maximum)
        {
            int one = 1;
            answer = mDeviceIO->Read(buffer + stored, &one, 0);
            // What has arrived so far is kept: a text that breaks off returns its bytes without
            // the delimiter, and only an empty result counts as trouble.
            if (one <= 0)
                break;
            ++stored;
            if (buffer[stored - 1] == delimiter)
                break;
        }
    }
    *count = stored;
    if (stored == 0)
    {
        if (GUtils::IsLogging())
            GUtils::WriteToLog(L"Read zero bytes...", __FILE__, "ZIVASource::DUDRawBytesToDelimeterFromInterface",
                               __LINE__);
        HandleTroubleCommunicating();
    }
    return answer;
}

int ZIVASource::DUDBytesAvailableFromInterface()
{
    if (!mDeviceIO || !mDeviceIO->IsOpen())
        return 0;
    if (mDeviceIO->IsLineGone())
        return -1;
    // Less than none: the line hung up.
    const int waiting = mDeviceIO->BytesAvailable();
    // A hang-up is only marked here and not reported, unlike in the reads and writes: the caller
    // has to act on the negative answer.
    if (waiting < 0)
        mDeviceIO->MarkLineGone();
    return waiting;
}

// Sends the text exactly as given, with no line end added, so the command must bring its own. The
// delay gives the device time after a command and is skipped when the write failed.
int ZIVASource::DUDCommandToInterface(const std::string& command, int delayMs)
{
    int count = static_cast<int>(command.size());
    const int answer = DUDRawBytesToInterface(reinterpret_cast<const unsigned char*>(command.data()), &count);
    if (answer >= 0 && delayMs > 0)
        GUtils::Sleep(delayMs);
    return answer;
}

void ZIVASource::HandleTroubleCommunicating()
{
    // During a firmware update of any source, failures are passed over. The return comes before
    // mTroubleReported is set, so a failure after the update is still reported.
    if (const ZIVABrain* controller = GetDUDBrain(false); controller && controller->IsAnySourceUpdatingFirmware())
        return;
    const std::wstring description = GetSourceDescription(false);
    // A failing worker fails on every pass: the controller is told once, as
    // it deletes the source on the first message and would be handed a
    // stream of messages for a source that no longer exists.
    if (mTroubleReported.exchange(true))
    {
        // The exchange sets the mark and returns its old state in one step: of two threads that
        // fail together, only one gets past it to post the message.
        GUtils::Trace(L"HandleTroubleCommunicating: already reported for " + description, __FILE__,
                      "ZIVASource::HandleTroubleCommunicating", __LINE__);
        return;
    }
    GUtils::Trace(L"HandleTroubleCommunicating is posting message to delete " + description, __FILE__,
                  "ZIVASource::HandleTroubleCommunicating", __LINE__);
    SPendingMessage record;
    record.target = kControllerID;
    record.message = Msg::kSourceTrouble;
    // The message carries the ID in its own allocation and not a pointer to the source, since the
    // source may be gone when the message is handled.
    record.data = new int(GetID());
    record.ownsData = true;
    GMessenger::PostAsyncMessage(std::move(record), "ZIVASource::HandleTroubleCommunicating", __FILE__, __LINE__);
}

// --- Outputs: their own step sends them to the device ---

// Its caller keeps the live readouts stopped, and a collection that ends
// must not wait for the worker: the off goes out at once.
void ZIVASource::DUDDigitalOutputOff(int channel)
{
    SDeferredCommand command;
    command.code = 2;
    command.channel = channel;
    command.parameter = 0;
    ProcessDeferredCommand(&command);
}

void ZIVASource::DUDSetDigitalOutput(int channel, int value)
{
    SDeferredCommand command;
    command.code = 0;
    command.channel = channel;
    command.value = value;
    IssueOutputCommand(command);
}

int ZIVASource::GetSensorOrder(ZIVASensor* sensor)
{
    return sensor ? sensor->GetChannelIndex() : 0;
}

double ZIVASource::GetCollectionPeriod(const GCollectionRecord* record)
{
    return record ? record->GetDeltaT() : 0.0;
}

// A time-out is traced and the copy skipped: the worker calls these, and an
// assertion there would end the program.
std::vector<SAutoIDValue> ZIVASource::GetAutoIDValuesCopy() const
{
    // An empty result has two meanings, no values yet or no lock within a second, so callers must
    // not conclude from it that no sensors are attached.
    if (!mAutoIDMutex || !GQZTThread::OSTryLockMutex(mAutoIDMutex, 1000))
    {
        GUtils::Trace(L"Can't get mutex.", __FILE__, "ZIVASource::GetAutoIDValuesCopy", __LINE__);
        return {};
    }
    std::vector<SAutoIDValue> values = mAutoIDValuesCopy;
    GQZTThread::OSReleaseMutex(mAutoIDMutex);
    return values;
}

void ZIVASource::SetAutoIDValuesCopy(const std::vector<SAutoIDValue>& values)
{
    if (!mAutoIDMutex || !GQZTThread::OSTryLockMutex(mAutoIDMutex, 1000))
    {
        // The new values are dropped and the old copy stays whole.
        GUtils::Trace(L"Can't get mutex.", __FILE__, "ZIVASource::SetAutoIDValuesCopy", __LINE__);
        return;
    }
    mAutoIDValuesCopy = values;
    GQZTThread::OSReleaseMutex(mAutoIDMutex);
}

// --- Firmware ---

void ZIVASource::SetFirmwareVersion(double version)
{
    mFirmwareVersion = RoundToSixDigits(version);
    mFirmwareVersionText = GTextUtils::ConvertNumberToString(mFirmwareVersion, 3, 0, true);
}

// Writes the number with the stream's default 6 significant digits and reads it back, which
// removes the tail left by a single-precision value: 1.2000000477 becomes 1.2. Without this, two
// equal versions from different origins could compare as different.
double ZIVASource::RoundToSixDigits(double value)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << value;
    std::istringstream back(text.str());
    back.imbue(std::locale::classic());
    double rounded = value;
    // What is not a number stays as it came: reading it back would give 0.
    if (!(back >> rounded))
        rounded = value;
    return rounded;
}

// Takes the version from the part of the name that stands where the pattern has its star, in
// hundred-thousandths: "Dev*.bin" and "Dev120000.bin" give 120000 and so 1.2. The text before the
// star is not compared; the names are expected to match the pattern already.
double ZIVASource::GetFirmwareFileVersionFromName(const std::wstring& pattern, const std::wstring& name)
{
    const std::wstring bare = GTextUtils::GetFileNameWithoutExtension(name);
    const std::wstring barePattern = GTextUtils::GetFileNameWithoutExtension(pattern);
    const size_t star = barePattern.find(L'*');
    if (star == std::wstring::npos || star > bare.size())
        return 0.0;
    // Everything from the star to the end must be digits. The limit of 9 of them keeps the number
    // at 999999999 or less, within a 32-bit long, so stol can't throw for overflow.
    const std::wstring digits = bare.substr(star);
    // Only a whole number counts; anything else is version 0.
    if (digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of(L"0123456789") != std::wstring::npos)
        return 0.0;
    return static_cast<double>(std::stol(digits)) / 100000.0;
}

std::wstring ZIVASource::FindFirmwareFile(const std::wstring& pattern)
{
    const GFileRef folder(GUtils::OSGetSupportFolder(), 0);
    std::wstring best;
    double bestVersion = 0.0;
    for (const std::wstring& name : folder.GetFolderContents(pattern, false))
    {
        const double version = GetFirmwareFileVersionFromName(pattern, name);
        // Starting from 0 with a strict comparison, files without a readable version are never
        // chosen, and of two equal versions the first one listed stays. No match gives an empty
        // name.
        if (version > bestVersion)
        {
            bestVersion = version;
            best = name;
        }
    }
    return best;
}

double ZIVASource::GetAvailableFirmwareVersion(const std::wstring& pattern)
{
    const std::wstring name = LocateFirmwareFile(pattern);
    if (name.empty())
        return 0.0;
    // Rounded in the same way as the device's version in SetFirmwareVersion, so that the same
    // version on both sides compares equal.
    return RoundToSixDigits(GetFirmwareFileVersionFromName(pattern, name));
}

bool ZIVASource::StartFirmwareUpdate()
{
    if (!GUtils::Assert(mDeviceIO != nullptr, __FILE__, "ZIVASource::StartFirmwareUpdate", __LINE__))
        return false;
    delete mFirmwareThread;
    mFirmwareThread = new GQZTThread(&GFirmwareUpdater::gThreadMainFunction, nullptr, nullptr,
                                     &GFirmwareUpdater::gLockThreadFunction,
                                     &GFirmwareUpdater::gUnlockThreadFunction, this, 0, false);
    // The updater's worker takes the device for the update.
    mDeviceIO->Unlock();
    // Set before the thread starts, so the source already counts as updating when the worker takes
    // its first step.
    mUpdatingFirmware = true;
    return mFirmwareThread->OSStart(GQZTThread::kPriorityNormal);
}

// Undoes StartFirmwareUpdate in reverse: the worker ends, the device is locked again for the
// source, and only then does the updating flag fall. If ShutDownActivity has already removed the
// thread, a late message does nothing.
void ZIVASource::FinishFirmwareUpdate()
{
    if (!mFirmwareThread)
        return;
    mFirmwareThread->StopAndWait();
    delete mFirmwareThread;
    mFirmwareThread = nullptr;
    if (GUtils::Assert(mDeviceIO != nullptr, __FILE__, "ZIVASource::FinishFirmwareUpdate", __LINE__))
        mDeviceIO->Lock(1);
    mUpdatingFirmware = false;
}

// --- Heat pulses ---

int ZIVASource::GetHeatPulseLength(const ZIVASensor& sensor)
{
    // The first coefficient is the length in seconds: 0.25 gives 250 ms. No coefficient, or one
    // that is zero, negative or NaN, gives the default of 1000 ms.
    const std::vector<double> coefficients = sensor.GetCalibrationCoefficients();
    if (coefficients.empty() || !(coefficients.front() > 0.0))
        return kDefaultHeatPulseMs;
    // The coefficient comes from a document or a sensor's memory: a huge one
    // must not overflow the interval, and a tiny one must not make a timer
    // that fires without pause.
    const double length = std::trunc(coefficients.front() * 1000.0);
    // 3000000 s would be 3000000000 ms and is held at the largest int, 2147483647; infinity ends
    // here too. At the other end, 0.0004 s is cut to 0 and raised to 1 ms.
    if (!(length < static_cast<double>(std::numeric_limits<int>::max())))
        return std::numeric_limits<int>::max();
    return std::max(1, static_cast<int>(length));
}

GColumn* ZIVASource::GetHeatColumn(int channel) const
{
    const ZIVABrain* controller = GetDUDBrain(false);
    const int columnID = controller ? controller->GetColumnIDForChannel(GetID(), channel) : 0;
    return columnID != 0 ? dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(columnID)) : nullptr;
}

// Takes the command by value because each way sets its own pause in parameter; what the caller put
// there is replaced.
void ZIVASource::IssueOutputCommand(SDeferredCommand command)
{
    if (ZIVACollectHandler* handler = GetCollectHandler(0); handler && IsCollecting())
    {
        command.parameter = kQueuedCommandPause;
        handler->PostDeferredCommand(command);
        return;
    }
    // Must stay a named object: it lasts to the end of the method and so covers the sending below,
    // while an unnamed one would end in its own line.
    const StStopDUDActivity stopped;
    command.parameter = GetDirectCommandParameter();
    ProcessDeferredCommand(&command);
}

void ZIVASource::StartHeatPulses()
{
    ZIVABrain* controller = GetDUDBrain(false);
    if (!controller)
        return;
    std::vector<ZIVASensor*> sensors;
    controller->GetSensorPtrVector(sensors, std::wstring(L"HP"), GetID());
    for (const ZIVASensor* sensor : sensors)
    {
        const int channel = sensor->GetChannelIndex();
        // A channel has at most one running entry. A further pulse asked for meanwhile is counted
        // and follows later, so the pulses do not merge into one. Finished entries carry channel
        // -1 and are not found here.
        const auto live = std::find_if(mHeatPulses.begin(), mHeatPulses.end(),
                                       [channel](const SHeatPulseEntry& entry) { return entry.channel == channel; });
        if (live != mHeatPulses.end())
        {
            ++live->pendingPulses;
            continue;
        }
        const int length = GetHeatPulseLength(*sensor);
        // The heater is switched on before its timer starts, so the time spent in this call is not
        // taken off the pulse.
        DoHeatPulse(channel);
        SHeatPulseEntry& entry = mHeatPulses.emplace_back();
        entry.channel = channel;
        entry.timer = new GQZTTimer;
        // The list's elements stay where they are; the timer goes before its
        // entry is finished or erased.
        entry.timer->Initialize(length, this, Msg::kHeatPulseEnded, &entry.channel);
        entry.timer->Start();
    }
}

void ZIVASource::DoHeatPulse(int channel)
{
    SDeferredCommand command;
    command.code = 1;
    command.channel = channel;
    GColumn* heat = GetHeatColumn(channel);
    // Once no input sensor remains the user may delete the pulser's column:
    // the pulse still goes out, only the column's part is skipped.
    if (heat)
        heat->SetLatestValue(1.0);
    else
        GUtils::Trace(L"No heat column on channel " + GTextUtils::ConvertIntToString(channel), __FILE__,
                      "ZIVASource::DoHeatPulse", __LINE__);
    // The command goes out before the column's cells are touched, so the early returns below skip
    // only the recording and not the pulse.
    IssueOutputCommand(command);
    ZIVABrain* controller = GetDUDBrain(false);
    if (!controller || !controller->IsCollecting())
        return;
    GDataSet* latest = controller->GetLatestDataSetPtr();
    if (!GUtils::Assert(latest != nullptr, __FILE__, "ZIVASource::DoHeatPulse", __LINE__))
        return;
    const GColumn* time = latest->GetColumn(latest->GetTimeOrEWEColumnID());
    if (!heat || !time)
        return;
    // The pulse is noted in the row of the latest time: with 5 rows in the time column that is row
    // 4, and with none yet it is row 0.
    const std::uint32_t rows = time->GetNumCells();
    const std::uint32_t row = rows > 0 ? rows - 1 : 0;
    double value = 0.0;
    if (!heat->GetValue(row, value, true))
        value = 0.0;
    // Adds to the cell and does not overwrite it, so two pulses within one row leave 2. A cell
    // without a readable value counts as 0.
    heat->SetValue(row, value + 1.0);
    SColumnRowRange range;
    range.columnID = heat->GetID();
    range.firstRow = static_cast<std::int32_t>(row);
    range.lastRow = static_cast<std::int32_t>(row);
    range.fromCollection = true;
    heat->Broadcast(Msg::kColumnRowsChanged, &range);
}

// Only the live value falls back to 0; the pulse count already written to the data rows stays.
void ZIVASource::DoHeatOff(int channel)
{
    SDeferredCommand command;
    command.code = 2;
    command.channel = channel;
    IssueOutputCommand(command);
    if (GColumn* heat = GetHeatColumn(channel))
        heat->SetLatestValue(0.0);
    else
        GUtils::Trace(L"No heat column on channel " + GTextUtils::ConvertIntToString(channel), __FILE__,
                      "ZIVASource::DoHeatOff", __LINE__);
}

void ZIVASource::StopAllHeatPulses()
{
    while (!mHeatPulses.empty())
    {
        // Without this, the call below would start a waiting pulse and leave the heater on after
        // its entry is removed.
        mHeatPulses.front().pendingPulses = 0;
        HeatPulseTimerFired(mHeatPulses.front().channel);
        mHeatPulses.pop_front();
    }
}

// Switches the heater off, then either begins the next waiting pulse or ends the entry. With one
// pulse waiting, the first firing goes off and on again and lowers the count to 0; the second goes
// off and deletes the timer.
void ZIVASource::HeatPulseTimerFired(int channel)
{
    // -1 marks a finished entry, so a message that arrives late, or StopAllHeatPulses meeting such
    // an entry, sends no command.
    if (channel != -1)
        DoHeatOff(channel);
    for (SHeatPulseEntry& entry : mHeatPulses)
    {
        if (entry.channel != channel)
            continue;
        if (entry.pendingPulses > 0)
        {
            // The timer is kept and not started anew: its next firing ends this pulse as well,
            // which gives each waiting pulse the same length.
            DoHeatPulse(channel);
            --entry.pendingPulses;
            continue;
        }
        delete entry.timer;
        entry.timer = nullptr;
        // The entry stays in the list, because the timer was given the address of its channel and
        // a late message may still read it. StopAllHeatPulses removes it.
        entry.channel = -1;
        return;
    }
}
