/*
 * Drives a motion detector that stores distance readings in its own memory, from which the program
 * fetches them by count. A live query runs a short burst: stop, set the period, start, poll the
 * stored count, fetch, stop, then reduce the readings to one value. A remote run is checked,
 * started by DoRemoteSetup, left to log alone, then detected, retrieved and finally cleared in
 * separate calls. Both paths share the same detector memory, which is why the detection of a
 * logged run must rule out the remains of a live burst. Status reading and the packing of counts
 * are common to both.
 */
#include "ZIVATyndrelSource.h"

#include "GApplicationBrain.h"
#include "GCheckedNumbers.h"
#include "GCollectionRecord.h"
#include "GDialogs.h"
#include "GFileIO.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GTyndrelDevice.h"
#include "GUtils.h"
#include "SSensorRecord.h"
#include "ZIVABrain.h"
#include "ZIVACollectHandlerTyndrel.h"
#include "ZIVACommon.h"
#include "ZIVARemoteDataInfo.h"
#include "ZIVASensor.h"
#include "ZIVASensorMap.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace
{
const int kReplyMs = 1000;
const int kLiveFetchMs = 2000;
const int kRemoteFetchMs = 6000;
// Used when no device is there to be asked for its own minimum, or when there is no record.
const double kMinimumPeriod = 0.04;
const double kDefaultLivePoints = 10.0;
const double kDefaultLivePeriod = 0.02;
const double kDefaultEventsPeriod = 0.1;
const double kDefaultSynchronization = 180.0;
const unsigned kLivePassMs = 10;
// Compared with the sum of the pauses: at 10 ms each, a burst is polled at most 100 times.
const unsigned kLiveGatherMs = 1000;
const int kStatusLength = 5;
const int kMeasurementStatusLength = 6;
// One signature byte and 512 readings of four bytes: 1 + 4 * 512 = 2049.
const int kMeasurementsBufferLength = 2049;
// The reply of 48 must reach the signature byte.
const int kShortestMeasurementStatus = 5;
// A bit of the first measurement status byte; while it is set, stored readings are not treated as
// a logged run.
const unsigned char kNotOffered = 0x10;
// Either bit alone is enough to refuse a remote setup.
const unsigned char kBatteriesOut = 0x04 | 0x08;
// The two modes are the first byte sent with WREN_CMD_ID_INIT; the second byte is 1 to clear the
// memory and 0 to keep it.
const unsigned char kNormalMode = 2;
const unsigned char kRemoteMode = 1;
// The two run kinds are the first byte sent with WREN_CMD_ID_START_MEASUREMENTS, followed by the
// number of readings wanted.
const unsigned char kLiveBurst = 0;
const unsigned char kRemoteRun = 1;
// Distances below this end a logged run: the detector stores nothing there.
const double kSmallestDistance = 1.1e-99;

std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// The stored count of a 48 reply (little-endian signed 16-bit).
int StoredCount(const unsigned char (&status)[6])
{
    // Bytes 0x2C 0x01 give 300. 0xFF 0xFF gives -1, which callers treat as nothing stored because
    // they ask for a count above zero.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(status[2] | (status[3] << 8)));
}

// Joins four little-endian bytes as unsigned, so that shifting the top byte cannot overflow a
// signed type, and converts to signed last. 0x10 0x27 0x00 0x00 gives 10000, and four bytes of
// 0xFF give -1.
std::int32_t RawValue(const unsigned char* bytes)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[0]) |
                                     (static_cast<std::uint32_t>(bytes[1]) << 8) |
                                     (static_cast<std::uint32_t>(bytes[2]) << 16) |
                                     (static_cast<std::uint32_t>(bytes[3]) << 24));
}

// Builds the six parameter bytes for starting or fetching; the two commands expect the count at
// different places. A start of kind 0 with 10 readings is 00 0A 00 00 00 00, with the count at
// byte 1. A fetch of 300 is 00 00 2C 01 00 00, with the count at byte 2.
void CountParameters(unsigned char (&block)[6], unsigned char first, int count, bool atTwo)
{
    std::memset(block, 0, sizeof block);
    // Only the low 16 bits of the count are sent, so callers must keep it within 65535.
    const auto value = static_cast<std::uint16_t>(count);
    block[0] = first;
    const int at = atTwo ? 2 : 1;
    block[at] = static_cast<unsigned char>(value & 0xFF);
    block[at + 1] = static_cast<unsigned char>(value >> 8);
}

std::wstring GetMeasurementsLengthError(int expected, int got)
{
    return L"Tyndrel WREN_CMD_ID_GET_MEASUREMENTS ERROR: expected " + std::to_wstring(expected) + L" got " +
           std::to_wstring(got) + L" bytes.";
}
} // namespace

ZIVATyndrelSource::ZIVATyndrelSource(GStdObject* parent) : ZIVAWrenBaseSource(kSourceType, parent) {}

// Shuts down here, while virtual calls still reach this class's overrides; in the base destructor
// they no longer would.
ZIVATyndrelSource::~ZIVATyndrelSource()
{
    ShutDownActivity();
}

void ZIVATyndrelSource::WriteToXDUDStream(std::wostream& stream)
{
    WriteFamilyElement(stream, GFileIO::kTagDUDTyndrelSource);
}

bool ZIVATyndrelSource::ProcessTag(GFileIO& reader, int tag)
{
    // Lives until the return, and so covers everything the base does with the tag.
    StSuspendedBroadcasts suspended(*this);
    return ZIVAWrenBaseSource::ProcessTag(reader, tag);
}

int ZIVATyndrelSource::InitDevice(const GPortRef* portRef)
{
    return InitJotDevice(
        portRef, [this](const GPortRef* port) { return new GTyndrelDevice(GTyndrelDevice::kDeviceType, this, port); },
        [](GWrenBaseDevice& device)
        {
            // Normal mode without clearing: a logged run stays for retrieval.
            const unsigned char mode[2] = {kNormalMode, 0};
            return device.SendCmdAndGetResponse(WREN_CMD_ID_INIT, mode, 2, nullptr, nullptr, kReplyMs);
        });
}

// Replaces whatever handlers exist with a single one of the Tyndrel's own kind. Data generation
// stops first, so that no handler is deleted while it is still at work.
void ZIVATyndrelSource::DUDCreateCollectHandler()
{
    StopGeneratingData();
    DUDDeleteCollectHandlers();
    auto* handler = new ZIVACollectHandlerTyndrel(this);
    GUtils::Assert(handler != nullptr, __FILE__, "ZIVATyndrelSource::DUDCreateCollectHandler", __LINE__);
    DUDAddCollectHandler(handler);
}

double ZIVATyndrelSource::GetMinimumSamplePeriod(double, const GCollectionRecord*, bool)
{
    GWrenBaseDevice* device = GetWrenDevice();
    // The device's own limit counts when there is one; the constant stands in before opening or
    // after a failed opening.
    return device ? device->GetMinimumPeriod(0) : kMinimumPeriod;
}

int ZIVATyndrelSource::GetSynchronizationClass()
{
    return GCheckedNumbers::GetIntegerByKey(L"ZUZI_SYNCHRONIZATION_JOT_MOTION",
                                            static_cast<int>(kDefaultSynchronization));
}

// Both settings are read once per run of the program and then kept, so a later change to the texts
// has no effect. CheckRemoteDataAvailable relies on getting the same figures that the live burst
// used.
void ZIVATyndrelSource::GetLiveBurstSettings(int* count, double* period)
{
    static std::once_flag sRead;
    static int sCount = 0;
    static double sPeriod = kDefaultLivePeriod;
    // Makes the reading happen once even if a live-readout thread and another thread arrive
    // together; the later one waits until both values are set.
    std::call_once(sRead,
                   []
                   {
                       const double points = std::trunc(
                           GTextUtils::GetNumberByKey(L"ZUZI_TYNDREL_LIVEREADOUTS_NUM_POINTS", kDefaultLivePoints));
                       // The limits match the 16-bit count field: 12.7 becomes 12, -3 becomes 0
                       // and 70000 becomes 65535. The finite test must come before the cast, since
                       // converting NaN to int is undefined; such a text gives 10.
                       sCount = std::isfinite(points) ? static_cast<int>(std::max(0.0, std::min(points, 65535.0)))
                                                      : static_cast<int>(kDefaultLivePoints);
                       sPeriod = GTextUtils::GetNumberByKey(L"ZUZI_TYNDREL_LIVEREADOUTS_PERIOD", kDefaultLivePeriod);
                       if (!std::isfinite(sPeriod))
                           sPeriod = kDefaultLivePeriod;
                   });
    *count = sCount;
    *period = sPeriod;
}

// Returns 0 only if the reply reaches byte 4. Callers may then use the flags in byte 0, the count
// in bytes 2 and 3 and the signature in byte 4.
int ZIVATyndrelSource::GetMeasurementStatus(GWrenBaseDevice& device, unsigned char (&status)[6])
{
    std::memset(status, 0, sizeof status);
    // Goes in as the room in the buffer and comes back as the number of bytes received.
    int length = kMeasurementStatusLength;
    int result =
        device.SendCmdAndGetResponse(WREN_CMD_ID_GET_MEASUREMENT_STATUS, nullptr, 0, status, &length, kReplyMs);
    // The count and flags would be whatever the buffer held, and a made-up
    // count becomes the size of the next request.
    if (result == 0 && length < kShortestMeasurementStatus)
    {
        GUtils::Trace(L"Tyndrel measurement status reply of " + std::to_wstring(length) + L" bytes", __FILE__,
                      "ZIVATyndrelSource::GetMeasurementStatus", __LINE__);
        result = -1;
    }
    return result;
}

// Null has two causes: no device at all, which passes quietly, and a device of another type, which
// is asserted. Callers must test the result in both cases.
GTyndrelDevice* ZIVATyndrelSource::AssertedTyndrelDevice(const char* function) const
{
    // A detector whose opening failed has no device: the remote operations
    // then find nothing rather than end the program.
    if (!GetDeviceIO())
        return nullptr;
    auto* device = dynamic_cast<GTyndrelDevice*>(GetDeviceIO());
    GUtils::Assert(device != nullptr, __FILE__, function, __LINE__);
    return device;
}

// Unlike a query that reads a running probe, this one blocks while it runs a whole burst. False
// means a command or precondition failed. True with NaN means that the detector answered but gave
// too few readings in time.
bool ZIVATyndrelSource::QueryForLiveData(int, double* value)
{
    if (!GUtils::Assert(value != nullptr, __FILE__, "ZIVATyndrelSource::QueryForLiveData", __LINE__))
        return false;
    *value = std::nan("");
    GWrenBaseDevice* device = AssertedWrenDevice("ZIVATyndrelSource::QueryForLiveData");
    std::vector<ZIVASensor*> sensors;
    if (ZIVABrain* controller = GetDUDBrain(false))
        controller->GetSensorPtrVector(sensors, 0, GetID());
    if (!GUtils::Assert(sensors.size() == 1, __FILE__, "ZIVATyndrelSource::QueryForLiveData", __LINE__) || !device)
        return false;
    int wanted = 0;
    double period = kDefaultLivePeriod;
    GetLiveBurstSettings(&wanted, &period);

    std::vector<std::int32_t> collected;
    // Ends any measuring still in progress, so that the new period and count apply to a fresh
    // burst. Each later command is sent only while result is still 0.
    int result =
        device->SendCmdAndGetResponse(WREN_CMD_ID_STOP_MEASUREMENTS, nullptr, 0, nullptr, nullptr, kReplyMs);
    if (result == 0)
        result = device->SetMeasurementPeriod(period, 0, kReplyMs);
    if (result == 0)
    {
        // Leftover input must go before the start, or an old reply could be taken for the answer
        // to a new command.
        device->ClearDeviceIO();
        unsigned char burst[6];
        CountParameters(burst, kLiveBurst, wanted, false);
        result = device->SendCmdAndGetResponse(WREN_CMD_ID_START_MEASUREMENTS, burst, 6, nullptr, nullptr,
                                               kReplyMs);
    }
    // The counter moves by the pause alone, however long the commands take.
    unsigned counted = 0;
    // Stops at the first of three events: a failed command, enough readings, or 1000 ms of counted
    // pauses. A wanted count of 0 skips the loop, and the value stays NaN.
    while (result == 0 && static_cast<int>(collected.size()) < wanted && counted < kLiveGatherMs)
    {
        unsigned char status[kMeasurementStatusLength];
        // A failed status counts as nothing stored and is tried again on the next pass, whereas a
        // failed fetch ends the burst.
        const int stored = GetMeasurementStatus(*device, status) == 0 ? StoredCount(status) : 0;
        if (stored > 0)
        {
            unsigned char request[6];
            // Asks for just the number reported by this status; readings that arrive later wait
            // for the next pass.
            CountParameters(request, 0, stored, true);
            std::vector<unsigned char> reply(kMeasurementsBufferLength, 0);
            int length = kMeasurementsBufferLength;
            result = device->SendCmdAndGetResponse(WREN_CMD_ID_GET_MEASUREMENTS, request, 6, reply.data(), &length,
                                                   kLiveFetchMs);
            // One signature byte and four bytes for each reading, so 3 readings make 13 bytes. Any
            // other length means that the values cannot be cut out reliably, and none of them is
            // used.
            const int expected = 4 * stored + 1;
            if (result != 0)
                GUtils::Trace(L"WREN_CMD_ID_GET_MEASUREMENTS sent to Tyndrel failed.", __FILE__,
                              "ZIVATyndrelSource::QueryForLiveData", __LINE__);
            else if (length == expected)
            {
                if (auto* tyndrel = dynamic_cast<GTyndrelDevice*>(device))
                    tyndrel->SetLastMeasurementTime(GTimeUtils::GetMilliseconds());
                // Readings start after the signature byte: number 0 is at byte 1, number 1 at byte
                // 5, number 2 at byte 9.
                for (int i = 0; i < stored; ++i)
                    collected.push_back(RawValue(&reply[static_cast<std::size_t>(1 + 4 * i)]));
            }
            else
            {
                GUtils::Trace(GetMeasurementsLengthError(expected, length), __FILE__,
                              "ZIVATyndrelSource::QueryForLiveData", __LINE__);
                result = -1;
            }
        }
        SleepMs(kLivePassMs);
        counted += kLivePassMs;
    }
    if (result == 0)
        result = device->SendCmdAndGetResponse(WREN_CMD_ID_STOP_MEASUREMENTS, nullptr, 0, nullptr, nullptr,
                                               kReplyMs);
    // A partial burst is not reduced to a value. The test for an empty list matters when wanted is
    // 0, because LiveValueOf would otherwise be given no readings.
    if (!collected.empty() && static_cast<int>(collected.size()) >= wanted)
        *value = LiveValueOf(*device, collected, sensors.front()->GetSensorTypeCode());
    return result == 0;
}

bool ZIVATyndrelSource::QueryChannelForID(int channel, int* autoID)
{
    return QueryChannelForIDFromCatalogue(channel, autoID);
}

// Event entry takes its period from a text, or 0.1 s if that is no number. A time-based record is
// adjusted only when it is faster than the slow-collection limit and a device is open; otherwise
// its own period is returned unchanged.
double ZIVATyndrelSource::GetCollectionPeriod(const GCollectionRecord* record)
{
    if (!GUtils::Assert(record != nullptr, __FILE__, "ZIVATyndrelSource::GetCollectionPeriod", __LINE__))
        return kMinimumPeriod;
    if (record->IsEntryMode())
    {
        const double events = GTextUtils::ConvertStringToNumber(Text(L"ZUZI_TYNDREL_EVENTS_PERIOD"));
        return std::isfinite(events) ? events : kDefaultEventsPeriod;
    }
    const double slow = GTextUtils::ConvertStringToNumber(Text(L"ZUZI_SLOW_COLLECTION_PERIOD"));
    GWrenBaseDevice* device = GetWrenDevice();
    // Raised to the minimum first, then moved to a period the device can keep. With a limit of 1
    // s, a record at 0.05 s goes through this, while one at 2 s does not.
    if (std::isfinite(slow) && record->GetDeltaT() < slow && device)
        return device->CalculateNearestLegalMeasurementPeriod(ClampPeriodToMinimum(record, nullptr), 0);
    return record->GetDeltaT();
}

int ZIVATyndrelSource::DUDReadSensorDDSMemory(unsigned char* buffer, int address, int length, int timeoutMs,
                                              int flags)
{
    GTyndrelDevice* device = AssertedTyndrelDevice("ZIVATyndrelSource::DUDReadSensorDDSMemory");
    if (!device)
        return -1;
    return device->ReadSensorMemory(buffer, address, length, timeoutMs, flags);
}

// Refuses every write with -1 and sends nothing to the detector.
int ZIVATyndrelSource::DUDWriteSensorDDSMemory(const unsigned char*, int, int, int, int)
{
    return -1;
}

// Tests the record first and the detector last, so a setup that cannot work is refused without any
// command being sent. Each refused setting shows its own message, while a missing record, device
// or status reply returns false without one. DoRemoteSetup does not repeat these tests.
bool ZIVATyndrelSource::IsRemoteSetupOK()
{
    const GCollectionRecord* record = nullptr;
    if (ZIVABrain* controller = GetDUDBrain(false))
        record = controller->GetCollectionRecord(false);
    if (!GUtils::Assert(record != nullptr, __FILE__, "ZIVATyndrelSource::IsRemoteSetupOK", __LINE__))
        return false;
    // Only mode 0, the time-based one, can be logged by the detector alone.
    if (record->GetCollectMode() != 0)
    {
        GUtils::MessageBoxW(Text(L"ZUZI_COLLECT_NOT_TIME_BASED"));
        return false;
    }
    if (record->GetDeltaT() < kRemoteMinimumPeriod)
    {
        GUtils::MessageBoxW(Text(L"ZUZI_TYNDREL_REMOTE_TOO_FAST"));
        return false;
    }
    if (record->GetNumSamples() > kRemoteMaximumPoints)
    {
        std::wstring message = Text(L"ZUZI_TOO_MANY_REMOTE_POINTS_TYNDREL");
        // The placeholders are looked up by key like the message itself, so the text and its
        // placeholders must be changed together.
        message = GTextUtils::ReplaceAll(message, Text(L"ZUZI_TOO_MANY_REMOTE_POINTS_TOTAL"),
                                         GTextUtils::ConvertUnsignedToString(record->GetNumSamples()));
        message = GTextUtils::ReplaceAll(message, Text(L"ZUZI_TOO_MANY_REMOTE_POINTS_MAX"),
                                         GTextUtils::ConvertUnsignedToString(kRemoteMaximumPoints));
        GUtils::MessageBoxW(message);
        return false;
    }
    GTyndrelDevice* device = AssertedTyndrelDevice("ZIVATyndrelSource::IsRemoteSetupOK");
    if (!device)
        return false;
    unsigned char status[kStatusLength] = {};
    int length = kStatusLength;
    const int asked = device->SendCmdAndGetResponse(WREN_CMD_ID_GET_STATUS, nullptr, 0, status, &length, kReplyMs);
    // Without its status byte the battery check would read stale memory.
    if (asked != 0 || length < 1)
        return false;
    // For example, a status of 0x04 or 0x0C is refused, while 0x10 passes because neither battery
    // bit is set.
    if ((status[0] & kBatteriesOut) != 0)
    {
        GUtils::MessageBoxW(Text(L"ZUZI_PUT_BATTERIES_IN_TYNDREL_BEFORE_REMOTE_DATA_COLLECTION"));
        return false;
    }
    // This is a notice only: the run can still be set up, but without its trigger.
    if (record->GetTriggerEnabled())
        GUtils::MessageBoxW(Text(L"ZUZI_CANT_DO_REMOTE_TRIGGER"));
    return true;
}

bool ZIVATyndrelSource::ShowRemoteSetupDialog()
{
    return GDialogs::DoTyndrelRemoteSetupDlg(this);
}

// Switches the detector to remote mode, sets the period and starts a run of the record's length,
// in that order; the first failure skips the rest and gives false. IsRemoteSetupOK should have
// accepted the record beforehand.
bool ZIVATyndrelSource::DoRemoteSetup()
{
    // Live readouts and collections use the same detector, and the mode change would break into
    // their measuring.
    if (IsDoingLiveReadouts() || IsCollecting())
        return false;
    const GCollectionRecord* record = nullptr;
    if (ZIVABrain* controller = GetDUDBrain(false))
        record = controller->GetCollectionRecord(false);
    GTyndrelDevice* device = AssertedTyndrelDevice("ZIVATyndrelSource::DoRemoteSetup");
    if (!GUtils::Assert(record != nullptr, __FILE__, "ZIVATyndrelSource::DoRemoteSetup", __LINE__) || !device)
        return false;
    const unsigned char mode[2] = {kRemoteMode, 0};
    int result = device->SendCmdAndGetResponse(WREN_CMD_ID_INIT, mode, 2, nullptr, nullptr, kReplyMs);
    if (result == 0)
        result = device->SetMeasurementPeriod(record->GetDeltaT(), 0, kReplyMs);
    if (result == 0)
    {
        unsigned char run[6];
        // The count field holds 16 bits. The limit on the number of samples is enforced in
        // IsRemoteSetupOK, not here.
        CountParameters(run, kRemoteRun, static_cast<int>(record->GetNumSamples() & 0xFFFF), false);
        result = device->SendCmdAndGetResponse(WREN_CMD_ID_START_MEASUREMENTS, run, 6, nullptr, nullptr, kReplyMs);
    }
    return result == 0;
}

std::wstring ZIVATyndrelSource::GetRemoteSetupInstructions(std::wstring* text) const
{
    const std::wstring instructions = Text(L"ZUZI_TYNDREL_REMOTE_SETUP_INSTRUCTIONS1");
    if (text)
        *text = instructions;
    return instructions;
}

// Returns the description and also copies it to text if that is given. Without a record the result
// is empty and text is left untouched.
std::wstring ZIVATyndrelSource::GetDescriptionForRemoteSettings(std::wstring* text) const
{
    const GCollectionRecord* record = nullptr;
    if (ZIVABrain* controller = GetDUDBrain(false))
        record = controller->GetCollectionRecord(false);
    std::wstring description;
    if (!GUtils::Assert(record != nullptr, __FILE__, "ZIVATyndrelSource::GetDescriptionForRemoteSettings",
                        __LINE__))
        return description;
    if (record->IsEntryMode())
        description = Text(L"ZUZI_NO_REMOTE_DESCRIPTION");
    else
    {
        const int unit = record->GetTimeUnit();
        // The rate is worked out in the record's own time unit: a period of 30 s shown in minutes
        // is 0.5, which gives a rate of 2 per minute.
        const double period = GTimeUtils::ConvertSecondsToUnits(record->GetDeltaT(), unit);
        // No period gives no rate rather than an infinite one.
        const std::wstring rate = period > 0.0 && std::isfinite(period)
                                      ? GTextUtils::ConvertNumberToString(1.0 / period, 3, 0, true)
                                      : Text(L"ZUZI_NOT_A_NUMBER");
        std::wstring line = GTextUtils::ReplaceAll(Text(L"ZUZI_REMOTE_RATE"), Text(L"ZUZI_REMOTE_RATE_SUB1"), rate);
        line = GTextUtils::ReplaceAll(line, Text(L"ZUZI_REMOTE_RATE_SUB2"),
                                      GTimeUtils::GetTimeUnitString(unit, false, false));
        description += line + L"\n";
        line = GTextUtils::ReplaceAll(
            Text(L"ZUZI_REMOTE_DURATION"), Text(L"ZUZI_REMOTE_DURATION_SUB1"),
            GTextUtils::ConvertNumberToString(GTimeUtils::ConvertSecondsToUnits(record->GetDuration(), unit), 3, 0,
                                              true));
        line = GTextUtils::ReplaceAll(line, Text(L"ZUZI_REMOTE_DURATION_SUB2"),
                                      GTimeUtils::GetTimeUnitString(unit, false, true));
        description += line + L"\n";
        line = GTextUtils::ReplaceAll(Text(L"ZUZI_REMOTE_TOTALDATAPOINTS"), Text(L"ZUZI_REMOTE_TOTALDATAPOINTS_SUB"),
                                      GTextUtils::ConvertUnsignedToString(record->GetNumSamples()));
        description += line + L"\n";
    }
    if (text)
        *text = description;
    return description;
}

// Decides whether the detector holds a run worth offering, and leaves the answer in
// mRemoteDataAvailable. It only asks and clears nothing, so it can be repeated. Without a device
// or a valid status the answer is no, and mRemoteDataChecked keeps its former value.
void ZIVATyndrelSource::CheckRemoteDataAvailable()
{
    GTyndrelDevice* device = AssertedTyndrelDevice("ZIVATyndrelSource::CheckRemoteDataAvailable");
    if (!device)
    {
        mRemoteDataAvailable = false;
        return;
    }
    unsigned char status[kMeasurementStatusLength];
    if (GetMeasurementStatus(*device, status) != 0)
    {
        mRemoteDataAvailable = false;
        return;
    }
    const int stored = StoredCount(status);
    bool available = stored >= 1 && (status[0] & kNotOffered) == 0;
    if (available)
    {
        // What the program's own live burst leaves behind is not a logged
        // run: the same count at the same period.
        int liveCount = 0;
        double livePeriod = kDefaultLivePeriod;
        GetLiveBurstSettings(&liveCount, &livePeriod);
        // Asked only when there is something stored, which saves a command in the common empty
        // case.
        const double period = device->GetMeasurementPeriod(0, kReplyMs);
        // Periods are compared in whole milliseconds, so that small differences in the device's
        // figure do not matter: 0.02 s and 0.0204 s both give 20. With the default settings, 10
        // readings at 20 ms are taken for a live burst, while 10 readings at 50 ms are offered.
        if (static_cast<std::uint16_t>(stored) == static_cast<std::uint16_t>(liveCount) && std::isfinite(period) &&
            std::trunc(livePeriod * 1000.0) == std::trunc(period * 1000.0))
            available = false;
    }
    mRemoteDataChecked = true;
    mRemoteDataAvailable = available;
}

// Fetches the logged run, turns it into a time and a distance column, adds the catalogue's
// calculated columns and appends the result to runs. On failure runs stays as it was. The
// detector's memory is not cleared here; that is left to ClearRemoteData, so a failed retrieval
// can be tried again.
void ZIVATyndrelSource::DoRetrieveRemoteData(std::vector<ZIVARemoteDataInfo*>& runs, std::wstring& message)
{
    GTyndrelDevice* device = AssertedTyndrelDevice("ZIVATyndrelSource::DoRetrieveRemoteData");
    if (!device)
    {
        message = Text(L"ZUZI_NO_ACTIVE_DATA");
        return;
    }
    const double period = device->GetMeasurementPeriod(0, kReplyMs);
    unsigned char status[kMeasurementStatusLength];
    int result = GetMeasurementStatus(*device, status);
    const int stored = result == 0 ? StoredCount(status) : 0;
    ZIVARemoteDataInfo prepared;
    if (result == 0 && stored > 0 && (status[0] & kNotOffered) == 0)
    {
        unsigned char request[6];
        CountParameters(request, 0, stored, true);
        std::vector<unsigned char> reply(kMeasurementsBufferLength, 0);
        int length = kMeasurementsBufferLength;
        // Allows 6 s rather than the 2 s of a live fetch, since a whole run may come in one reply.
        result = device->SendCmdAndGetResponse(WREN_CMD_ID_GET_MEASUREMENTS, request, 6, reply.data(), &length,
                                               kRemoteFetchMs);
        const int expected = 4 * stored + 1;
        if (result != 0)
        {
            GUtils::Trace(L"WREN_CMD_ID_GET_MEASUREMENTS sent to Tyndrel failed.", __FILE__,
                          "ZIVATyndrelSource::DoRetrieveRemoteData", __LINE__);
            message = Text(L"ZUZI_NO_ACTIVE_DATA");
        }
        else if (length == expected)
        {
            // The status and the data carry the same signature while they belong to one run. A
            // mismatch is only traced, and the readings are still used.
            if (reply[0] != status[4])
                GUtils::Trace(L"Tyndrel data signature mismatch: user playing with trigger button?", __FILE__,
                              "ZIVATyndrelSource::DoRetrieveRemoteData", __LINE__);
            // A period that cannot be gives no times: the distances come
            // without.
            const bool timed = ZIVARemoteDataInfo::IsUsableInterval(period);
            if (!timed)
            {
                GUtils::Trace(L"The Tyndrel's logged run has no usable period.", __FILE__,
                              "ZIVATyndrelSource::DoRetrieveRemoteData", __LINE__);
                message = GTextUtils::ReplaceAll(Text(L"ZUZI_REMOTE_BAD_INTERVAL"), Text(L"ZUZI_REMOTE_SOURCE"),
                                                 GetSourceDescription(false));
            }
            std::vector<double> times;
            std::vector<double> distances;
            for (int i = 0; i < stored; ++i)
            {
                const double distance = device->ConvertRawToValue(
                    RawValue(&reply[static_cast<std::size_t>(1 + 4 * i)]), kMotionProbeType, true);
                // The first empty reading ends the run, whatever follows it. If the third of five
                // converts to 0, two distances and two times are kept.
                if (distance < kSmallestDistance)
                    break;
                distances.push_back(distance);
                // Times are counted from the first reading, which is at 0; at 0.05 s per reading,
                // the fourth is at 0.15 s. Multiplying avoids the rounding errors that repeated
                // adding would build up.
                if (timed)
                    times.push_back(static_cast<double>(i) * period);
            }
            // Times go in before distances, in the same order as the two columns described below;
            // changing one order without the other would put the values under the wrong headings.
            prepared.values.push_back(std::move(times));
            prepared.values.push_back(std::move(distances));
        }
        else
        {
            GUtils::Trace(GetMeasurementsLengthError(expected, length), __FILE__,
                          "ZIVATyndrelSource::DoRetrieveRemoteData", __LINE__);
            result = -1;
            message = Text(L"ZUZI_NO_ACTIVE_DATA");
        }
    }
    // A failed status or fetch ends here, before any run is built or appended.
    if (result != 0)
        return;

    // The distance column and its calculated columns are described by the
    // catalogue: without them the run cannot be shown, and it stays on the
    // detector.
    SSensorRecord sensor;
    SCalibrationRecord calibration;
    const std::wstring meters = Text(L"ZUZI_SENSORMAP_UNITS_METERS");
    // Both lookups must succeed: the sensor record by its built-in name, then its calibration in
    // meters, which supplies the names and equations used below.
    if (!ZIVASensorMap::FindSensorRecordByName(GetBuiltInSensorIDName(), &sensor) ||
        !ZIVACommon::GetCalibrationRecordByPrettyUnits(sensor, &calibration, meters, 0, -1))
    {
        GUtils::Trace(L"No catalogue entry USB_MD in meters for the Tyndrel's logged run", __FILE__,
                      "ZIVATyndrelSource::DoRetrieveRemoteData", __LINE__);
        message = Text(L"ZUZI_NO_ACTIVE_DATA");
        return;
    }
    // The time column comes first and serves as the graph's X axis; it matches the first list of
    // values.
    ZIVARemoteColumnInfo time;
    time.name = Text(L"ZUZI_TIME_COLUMN_NAME");
    time.shortName = Text(L"ZUZI_TIME_COLUMN_SHORTNAME");
    time.units = Text(L"ZUZI_TIME_COLUMN_UNITS");
    time.timeColumn = true;
    time.graphXColumn = true;
    prepared.columns.push_back(time);

    ZIVARemoteColumnInfo distance;
    // The calibration's own names take precedence, and the sensor's fill in where those are empty.
    distance.name = calibration.columnName.empty() ? sensor.columnName : calibration.columnName;
    distance.shortName = calibration.shortColumnName.empty() ? sensor.shortColumnName : calibration.shortColumnName;
    distance.units = meters;
    distance.graphThisColumn = true;
    prepared.columns.push_back(distance);

    ZIVABrain* controller = GetDUDBrain(false);
    const std::wstring timeSub = Text(L"ZUZI_T_UNITS_SUB");
    const std::wstring seconds = Text(L"ZUZI_SECONDS_ABBREVIATION");
    // Holds the names of the calculated columns handled so far, so each equation is filled in with
    // knowledge of the ones before it only. The catalogue's order therefore matters.
    std::vector<std::wstring> calcNames;
    for (const SColumnInfo& entry : calibration.calcColumns)
    {
        ZIVARemoteColumnInfo calculated;
        calculated.name = entry.name;
        calculated.shortName = entry.shortName;
        calculated.units = GTextUtils::ReplaceAll(entry.units, timeSub, seconds);
        // Filled in with the names of the distance and time columns built above. Without a
        // controller the catalogue's equation is passed on as it stands.
        calculated.equation = controller ? controller->FillInCalcColumnEquation(
                                               entry.equation, distance.name, calibration.userParameterUnits,
                                               time.name, calcNames, GetID(), 1)
                                         : entry.equation;
        calculated.graphThisColumn = true;
        calculated.calculatedColumn = true;
        // Added after the equation is filled in, so that a column is never offered its own name.
        calcNames.push_back(entry.name);
        prepared.columns.push_back(calculated);
    }
    prepared.description = GetSourceDescription(false);
    prepared.startTime = 0;
    // A copy on the heap, handed over through runs; this class keeps no pointer to it, so the
    // receiver has to delete it.
    runs.push_back(new ZIVARemoteDataInfo(prepared));
}

// Wipes the logged run for good, so it belongs after a successful retrieval. It does nothing
// unless the device is both present and open.
void ZIVATyndrelSource::ClearRemoteData()
{
    GTyndrelDevice* device = AssertedTyndrelDevice("ZIVATyndrelSource::ClearRemoteData");
    if (!device || !IsWrenDeviceOpen())
        return;
    // Empties the memory and returns to normal mode; whatever it answers,
    // the LED shows the detector ready.
    const unsigned char clear[2] = {kNormalMode, 1};
    device->SendCmdAndGetResponse(WREN_CMD_ID_INIT, clear, 2, nullptr, nullptr, kReplyMs);
    SetLEDSetting(kLEDReady);
}

// Lists the attached detectors that are still free, by handing the names found to the base's
// ListUnusedPorts with this class's menu text and connection kind.
void ZIVATyndrelSource::GetUnusedPorts(bool forMenu, std::vector<std::wstring>* texts, std::vector<unsigned>* kinds)
{
    std::vector<std::wstring> devices;
    ZIVABrain::GetAvailableTyndrelDevices(devices);
    ListUnusedPorts(devices, L"ZUZI_CONNECT_TYNDREL", kConnectionKind, forMenu, texts, kinds);
}
