// Measuring with a Solvanta unit: legal periods (with the motion detectors
// slowed among faster channels), starting and stopping, reading the
// buffered values, live readouts and zeroing.
#include "ZIVASolvantaBaseSource.h"

#include "GApplicationBrain.h"
#include "GCheckedNumbers.h"
#include "GCollectionRecord.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "PlatformDeviceLibraries.h"
#include "StStopDUDActivity.h"
#include "ZIVABrain.h"
#include "ZIVACollectHandlerSolvanta.h"
#include "ZIVASensor.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

namespace
{
// The command codes go through SendCmdAndGetResponse, as do the millisecond waits kStartMs,
// kStopMs and kMaskMs. kPeriodMs is the wait given to the library's SetPeriod instead.
const unsigned char kStartCommand = 24;
const unsigned char kStopCommand = 25;
const unsigned char kChannelMaskCommand = 44;
const int kStartMs = 2000;
const int kStopMs = 2500;
const int kMaskMs = 2000;
const int kPeriodMs = 1000;
const unsigned kPollMs = 10;
// The motion detector's settings of zeroing and of the period check.
const double kMotionThreshold = 0.02;
const double kMotionPeriod = 0.04;
// Cast to ZIVABrain::SensorType in SetupMeasurementPeriods to find the counters; unlike the
// categories below, it is not passed as a plain int.
const int kDigitalCount = 10;
// Categories of the controller's sensor look-up.
const int kAllSensors = 0;
const int kInputSensors = 1;
const int kAnalogSensors = 2;
const int kLiveSensors = 9;

// Stands for "no value" in what this code returns, so callers must test with std::isfinite; a
// comparison with == would not find it.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The settings read once per process.
struct SSettings
{
    // These defaults match the fallbacks given to the key look-ups in Settings().
    int livePoints = 10;
    double livePeriod = 0.02;
    double motionLivePeriod = 0.25;
    double multiSensorPeriod = 0.0001;
    double slowPeriod = 0.5;
    double maxHighSpeedPoints = 2000;
    double highSpeedLimit = 0.000025;
    std::uint32_t liveTimeoutMs = 1400;
};

// Allocated once and not deleted, so the lock stays usable even while other static objects are
// being destroyed at exit.
std::mutex& SettingsLock()
{
    static auto* lock = new std::mutex;
    return *lock;
}

// Kept apart from the settings so that ForgetCachedSettings can drop it from outside Settings().
// Touch it only with SettingsLock held.
bool& SettingsRead()
{
    static bool read = false;
    return read;
}

// Reads the keys on the first call, and again on the first call after ForgetCachedSettings. The
// result is a copy made under the lock, so a caller can use it without holding the lock and sees
// one consistent set throughout.
SSettings Settings()
{
    static SSettings settings;
    std::lock_guard<std::mutex> lock(SettingsLock());
    if (!SettingsRead())
    {
        settings.livePoints = GCheckedNumbers::GetIntegerByKey(L"ZUZI_SOLVANTA_LIVEREADOUTS_NUM_POINTS", 10);
        settings.livePeriod = GTextUtils::GetNumberByKey(L"ZUZI_SOLVANTA_LIVEREADOUTS_PERIOD", 0.02);
        settings.motionLivePeriod = GTextUtils::GetNumberByKey(L"ZUZI_FASTEST_LIVEREADOUT_MD_DELTA", 0.25);
        settings.multiSensorPeriod = GTextUtils::GetNumberByKey(L"ZUZI_SOLVANTA_FATSEST_MULTI_SENSOR_PERIOD", 0.0001);
        settings.slowPeriod = GTextUtils::GetNumberByKey(L"ZUZI_SLOW_COLLECTION_PERIOD", 0.5);
        settings.maxHighSpeedPoints = GTextUtils::GetNumberByKey(L"ZUZI_SOLVANTA_MAX_HIGH_SPEED_POINTS", 2000);
        settings.highSpeedLimit = GTextUtils::GetNumberByKey(L"ZUZI_SOLVANTA_HIGH_SPEED_DELTA_RESTRICTION", 0.000025);
        // Twice the time the points should take, plus one second: 10 points at 0.02 s give 10 *
        // 0.02 * 2000 + 1000 = 1400 ms.
        settings.liveTimeoutMs = GCheckedNumbers::ClampToInteger<std::uint32_t>(
            settings.livePoints * settings.livePeriod * 2000.0 + 1000.0, 0);
        SettingsRead() = true;
    }
    return settings;
}

// Gives an empty list when there is no controller, so callers can loop or count without a null
// check.
std::vector<ZIVASensor*> Sensors(int category, int sourceID)
{
    std::vector<ZIVASensor*> sensors;
    if (const ZIVABrain* controller = GetDUDBrain(false))
        controller->GetSensorPtrVector(sensors, category, sourceID);
    return sensors;
}

std::vector<ZIVASensor*> SensorsNamed(const std::wstring& idName, int sourceID)
{
    std::vector<ZIVASensor*> sensors;
    if (const ZIVABrain* controller = GetDUDBrain(false))
        controller->GetSensorPtrVector(sensors, idName, sourceID);
    return sensors;
}

// A whole number of ticks, at most the period: a period that is a whole
// number of ticks in decimal stays one through the binary rounding of the
// division. Nothing to snap to when the unit cannot tell its tick.
double SnapToTick(double period, double tick)
{
    if (!(tick > 0.0) || !std::isfinite(tick))
        return period;
    // For a period of 0.3 and a tick of 0.1 the division gives 2.9999999999999996, which would
    // truncate to 2; the small factor lifts it just over 3. A period shorter than one tick becomes
    // 0, so callers raise the result to the unit's minimum afterwards.
    return tick * std::trunc(period / tick * (1.0 + 1e-9));
}

ZIVASensor* SensorOnChannel(int sourceID, int channel)
{
    const ZIVABrain* controller = GetDUDBrain(false);
    return controller ? controller->GetSensorForChannelIndex(sourceID, channel) : nullptr;
}
} // namespace

// Only marks the settings as unread; the next Settings() call does the reading. Copies already
// handed out keep their old values.
void ZIVASolvantaBaseSource::ForgetCachedSettings()
{
    std::lock_guard<std::mutex> lock(SettingsLock());
    SettingsRead() = false;
}

void ZIVASolvantaBaseSource::SleepMs(unsigned milliseconds)
{
    GUtils::Sleep(milliseconds);
}

// Answers from the list SetupMeasurementPeriods built last, not from the sensors connected now.
// Reading relies on this, since the buffered data was taken under that setup.
bool ZIVASolvantaBaseSource::IsMotionDetectorChannel(int channel) const
{
    return std::find(mMotionDetectorChannels.begin(), mMotionDetectorChannels.end(), channel) !=
           mMotionDetectorChannels.end();
}

bool ZIVASolvantaBaseSource::IsCountingChannel(int channel) const
{
    return std::find(mCountingChannels.begin(), mCountingChannels.end(), channel) != mCountingChannels.end();
}

// --- Periods ---

double ZIVASolvantaBaseSource::GetMeasurementPeriodTick()
{
    return PlatformRKIO::Get().GetTick(MainHandle(), -1);
}

double ZIVASolvantaBaseSource::GetMeasurementTick(int channel)
{
    return PlatformRKIO::Get().GetTick(MainHandle(), channel);
}

// Periods are set for the unit as a whole through SetupMeasurementPeriods, which keeps
// mMeasurementPeriod and mMDFactor in step with the unit. A call here trips the assertion and
// changes nothing.
int ZIVASolvantaBaseSource::SetMeasurementPeriod(double, int, int)
{
    GUtils::Assert(false, __FILE__, "ZIVASolvantaBaseSource::SetMeasurementPeriod", __LINE__);
    return 0;
}

// Returns NaN when the unit does not answer, after reporting the trouble.
double ZIVASolvantaBaseSource::GetMeasurementPeriod(int channel, int timeoutMs)
{
    double period = kNaN;
    if (PlatformRKIO::Get().GetPeriod(MainHandle(), channel, &period, timeoutMs) == 0)
        return period;
    HandleTroubleCommunicating();
    return kNaN;
}

double ZIVASolvantaBaseSource::GetMinimumMeasurementPeriod(int channel)
{
    return PlatformRKIO::Get().GetMinimumPeriod(MainHandle(), channel);
}

double ZIVASolvantaBaseSource::GetMaximumMeasurementPeriod(int channel)
{
    return PlatformRKIO::Get().GetMaximumPeriod(MainHandle(), channel);
}

// Turns a wished period into one the unit can run, and works out how many times faster the other
// channels run than the motion detectors. It changes nothing in the unit or in this object, so
// GetCollectionPeriod can use it for a mere question. Either output pointer may be null.
void ZIVASolvantaBaseSource::ComputeLegalPeriod(double period, unsigned divisor, double* legalPeriod,
                                                unsigned* oversampling, double motionThreshold,
                                                double motionPeriod, bool oversampleAnyway)
{
    const SSettings settings = Settings();
    unsigned count = 1;
    // A divisor of 0 counts as 1, which keeps the division defined.
    double p = period / std::max(1u, divisor);
    const double minimum = GetMinimumMeasurementPeriod(1);
    // Snap first, then apply the minimum: snapping rounds down and could otherwise take the period
    // below what the unit allows.
    p = SnapToTick(p, GetMeasurementPeriodTick());
    if (minimum > p)
        p = minimum;
    // Two analog channels at once cannot run as fast as one.
    if (p < settings.multiSensorPeriod && Sensors(kAnalogSensors, GetID()).size() >= 2)
        p = settings.multiSensorPeriod;

    // Sensors that are not motion detectors are counted as the difference of the two look-ups; the
    // std::min keeps the unsigned subtraction from wrapping around.
    const std::size_t motionDetectors = SensorsNamed(L"MD", 0).size();
    const std::size_t all = Sensors(kAllSensors, 0).size();
    const std::size_t others = all - std::min(motionDetectors, all);
    // With motion detectors alone there is nothing to run faster, so the split is made only if the
    // caller asks for it with oversampleAnyway. The key can switch the split off altogether, and
    // it is looked up on each call instead of being held in Settings().
    const bool wanted = (others > 0 || oversampleAnyway) &&
                        GTextUtils::GetNumberByKey(L"ZUZI_SOLVANTA_MD_NEVER_UNDERSAMPLES", 0.0) != 1.0;
    if (motionDetectors > 0 && p <= motionThreshold && wanted && p > 0.0)
    {
        // The motion detectors run at the motion period, the others a whole
        // number of times faster.
        const double k = std::max(1.0, std::trunc(motionPeriod / p));
        // The period is recomputed from the whole factor so that both rates fit exactly. With p =
        // 0.015 and a motion period of 0.04, 0.04 / 0.015 truncates to 2, p becomes 0.02, and two
        // fast samples fall in each motion period. Truncating means the fast channels never run
        // faster than the p worked out above.
        p = motionPeriod / k;
        count = GCheckedNumbers::ClampToInteger<unsigned>(k, 1);
    }
    if (legalPeriod)
        *legalPeriod = p;
    if (oversampling)
        *oversampling = count;
}

// Must run before StartMeasurements and before any reading: the channel lists, mMeasurementPeriod
// and mMDFactor set here decide how GetNumMeasurementsAvailable and ReadMeasurements interpret the
// unit's data. Returns 0, or the library's first failing result after reporting the trouble.
int ZIVASolvantaBaseSource::SetupMeasurementPeriods(double period, unsigned divisor, double motionThreshold,
                                                    double motionPeriod, bool oversampleAnyway)
{
    double p = SnapToTick(period, GetMeasurementPeriodTick());
    const double minimum = GetMinimumMeasurementPeriod(1);
    if (minimum > p)
        p = minimum;

    // Both lists are rebuilt from scratch, so a sensor unplugged or moved since the last setup
    // leaves no stale channel behind.
    mMotionDetectorChannels.clear();
    for (const ZIVASensor* sensor : SensorsNamed(L"MD", GetID()))
        mMotionDetectorChannels.push_back(sensor->GetChannelIndex());
    mCountingChannels.clear();
    std::vector<ZIVASensor*> counters;
    if (const ZIVABrain* controller = GetDUDBrain(false))
        controller->GetSensorPtrVector(counters, ZIVABrain::SensorType(kDigitalCount), GetID());
    for (const ZIVASensor* sensor : counters)
        mCountingChannels.push_back(sensor->GetChannelIndex());

    ComputeLegalPeriod(p, divisor, &mMeasurementPeriod, &mMDFactor, motionThreshold, motionPeriod,
                       oversampleAnyway);
    PlatformRKIO& library = PlatformRKIO::Get();
    // The base period goes in first with channel -1, then the motion detector channels get their
    // longer one. In the other order the base period could replace theirs.
    int result = library.SetPeriod(MainHandle(), -1, mMeasurementPeriod, kPeriodMs);
    if (result == 0 && mMDFactor > 1)
        for (int channel : mMotionDetectorChannels)
        {
            // Follows from the factor: a base of 0.02 s and a factor of 2 give the motion detector
            // 0.04 s.
            result = library.SetPeriod(MainHandle(), channel, mMDFactor * mMeasurementPeriod, kPeriodMs);
            if (result != 0)
                break;
        }
    if (result != 0)
        HandleTroubleCommunicating();
    return result;
}

// Tells which period a run described by the record would really get, without setting up the unit.
// A null record gives 0, and the two event modes have their own fixed answer that ignores the
// record's period.
double ZIVASolvantaBaseSource::GetCollectionPeriod(const GCollectionRecord* record)
{
    if (!record)
        return 0.0;
    const int mode = record->GetCollectMode();
    if (mode == GCollectionRecord::kEventsWithEntry || mode == GCollectionRecord::kSelectedEvents)
        return GetEventsWithEntryDelta();
    const SSettings settings = Settings();
    const double requested = record->GetDeltaT();
    // Slow runs, from 0.5 s by default, are taken as requested and skip the tick, minimum and
    // motion detector rules.
    if (requested >= settings.slowPeriod)
        return requested;
    double period = requested;
    ComputeLegalPeriod(requested, 1, &period, nullptr, kMotionThreshold, kMotionPeriod, false);
    // An example with the default limits: 0.03 s at 0.00001 s would be 3000 points, more than
    // 2000, so the period becomes 0.03 / 2000 = 0.000015 s. A continuous run has no known length
    // to divide by and goes straight to the limit of 0.000025 s.
    if (period < settings.highSpeedLimit)
    {
        // The unit keeps only so many points at its fastest: a longer run
        // is spread out, up to the limit.
        if (record->GetContinuous())
            period = settings.highSpeedLimit;
        else if (period > 0.0 && record->GetDuration() / period > settings.maxHighSpeedPoints)
            period = std::min(record->GetDuration() / settings.maxHighSpeedPoints, settings.highSpeedLimit);
    }
    return period;
}

double ZIVASolvantaBaseSource::CalculateLegalSamplePeriod(const GCollectionRecord* record)
{
    return GetCollectionPeriod(record);
}

// One per whole millisecond of the period, kept within 1 to 1000: 0.5 s gives 500, 0.0004 s gives
// 1, and 3 s gives 1000.
int ZIVASolvantaBaseSource::GetOversampleCount(double period)
{
    const double milliseconds = std::trunc(period * 1000.0);
    // Written as a negated test so that a NaN period also ends here and does not reach the cast to
    // int.
    if (!(milliseconds >= 1.0))
        return 1;
    return static_cast<int>(std::min(1000.0, milliseconds));
}

// --- Starting and stopping ---

bool ZIVASolvantaBaseSource::StopAndClear()
{
    // Once trouble has been reported the unit is left alone, so no time is spent waiting for an
    // answer.
    if (TroubleReported())
        return false;
    if (SendCmdAndGetResponse(kStopCommand, nullptr, 0, nullptr, nullptr, kStopMs, nullptr) != 0)
        return false;
    // Reached only when the unit has accepted the stop. Clearing comes after it, as a unit still
    // measuring would fill its buffer again.
    mMeasuring = false;
    return ClearIO() == 0 && ClearMeasurementBuffer(-1) == 0 && ClearResponseBuffer() == 0;
}

bool ZIVASolvantaBaseSource::SendChannelMask(bool forCollection)
{
    // One bit per channel in the first byte; the other three stay 0. Channels 1 and 3 give 2 + 8 =
    // 10.
    unsigned char mask[4] = {};
    for (const ZIVASensor* sensor : Sensors(forCollection ? kInputSensors : kLiveSensors, GetID()))
    {
        const int channel = sensor->GetChannelIndex();
        // Channels outside 0 to 7 have no bit in this byte, and the test also keeps the shift from
        // being given a negative count.
        if (channel >= 0 && channel <= 7)
            mask[0] = static_cast<unsigned char>(mask[0] | (1u << channel));
    }
    return SendCmdAndGetResponse(kChannelMaskCommand, mask, 4, nullptr, nullptr, kMaskMs, nullptr) == 0;
}

bool ZIVASolvantaBaseSource::StartMeasurements(bool forCollection)
{
    // The totals of the last run must go before the new one starts, or the first counter reading
    // would be taken as an increase over the old run.
    ClearRunningCounterTotals();
    if (TroubleReported())
        return false;
    // The mask is sent before the start command, so the unit knows the channels when it begins.
    if (!SendChannelMask(forCollection))
        return false;
    if (SendCmdAndGetResponse(kStartCommand, nullptr, 0, nullptr, nullptr, kStartMs, nullptr) != 0)
        return false;
    mMeasuring = true;
    return true;
}

// --- Reading ---

int ZIVASolvantaBaseSource::GetNumMeasurementsAvailable(int channel)
{
    // A negative count is an error code, passed on after the trouble is reported; callers must not
    // use it as a size.
    const int count = PlatformRKIO::Get().GetMeasurementCount(MainHandle(), channel);
    if (count < 0)
    {
        HandleTroubleCommunicating();
        return count;
    }
    // Two events make one echo, and each echo fills mMDFactor places to keep pace with the faster
    // channels: 7 events with a factor of 4 give 3 * 4 = 12. The odd event waits for its partner.
    if (IsMotionDetectorChannel(channel))
        return count / 2 * static_cast<int>(std::max(1u, mMDFactor));
    return count;
}

std::vector<int> ZIVASolvantaBaseSource::ReadAvailableMeasurements(int, int)
{
    return {};
}

void ZIVASolvantaBaseSource::ShortRead(int got, int requested)
{
    GUtils::Trace(L"ReadMeasurements got: " + GTextUtils::ConvertIntToString(got) + L" But expected: " +
                      GTextUtils::ConvertIntToString(requested),
                  __FILE__, "ZIVASolvantaBaseSource::ReadMeasurements", __LINE__);
    HandleTroubleCommunicating();
}

// Reads exactly maximum values or fails, so ask GetNumMeasurementsAvailable first and request no
// more than it reports. A short read counts as trouble with the unit. Motion detector echoes are
// spread out to the rate of the other channels, and counter totals become increases; other
// readings pass unchanged. Time stamps are not offered for motion detectors.
int ZIVASolvantaBaseSource::ReadMeasurements(int channel, int* destination, std::int64_t* timeStamps, int maximum,
                                             int* count)
{
    // Cleared before any check, so a caller sees 0 after the early failures as well.
    if (count)
        *count = 0;
    if (maximum <= 0)
        return -1;
    if (!GUtils::Assert(destination != nullptr, __FILE__, "ZIVASolvantaBaseSource::ReadMeasurements", __LINE__))
        return -1;
    PlatformRKIO& library = PlatformRKIO::Get();
    int result = 0;
    int read = 0;
    if (IsMotionDetectorChannel(channel))
    {
        if (!GUtils::Assert(timeStamps == nullptr, __FILE__, "ZIVASolvantaBaseSource::ReadMeasurements", __LINE__))
            return -1;
        // Each reading is a pair of events, the echo's start and its end;
        // the other channels run k times as fast.
        const int k = static_cast<int>(std::max(1u, mMDFactor));
        // The reverse of the sum in GetNumMeasurementsAvailable: a maximum of 12 with k = 4 means
        // 3 echoes, thus 6 events. A maximum below k holds no whole echo and is refused.
        const int events = maximum / k * 2;
        if (events == 0)
            return -1;
        std::vector<std::int32_t> values(static_cast<std::size_t>(events));
        std::vector<std::int64_t> stamps(static_cast<std::size_t>(events));
        const int got = library.ReadMeasurements(MainHandle(), channel, values.data(), stamps.data(), events);
        // The count is the unit's: an odd one cannot be paired.
        if (got != events || got % 2 != 0)
        {
            ShortRead(got, events);
            return -1;
        }
        const int pairs = events / 2;
        for (int i = 0; i < pairs; ++i)
        {
            const std::size_t first = static_cast<std::size_t>(2 * i);
            // A pair whose first event is not 0 makes the whole read return -1, but the loop goes
            // on: the values, the count and the latest value are still filled in.
            if (values[first] != 0)
                result = -1;
            // The echo is the time between the two stamps, so stamps of 1000 and 6800 give 5800. A
            // second event of 2 gives 0, which QueryForLiveData takes as a missing echo.
            const std::int32_t echo =
                values[first + 1] == 2
                    ? 0
                    : static_cast<std::int32_t>(static_cast<std::uint32_t>(stamps[first + 1] - stamps[first]));
            // The reading stands last in its group of k, zeros before it.
            for (int j = 0; j < k - 1; ++j)
                destination[i * k + j] = 0;
            // With k = 4 an echo of 5800 is written as 0, 0, 0, 5800. Being last, it is also what
            // the latest value picks up below.
            destination[i * k + k - 1] = echo;
        }
        read = pairs * k;
    }
    else
    {
        const int got = library.ReadMeasurements(MainHandle(), channel, destination, timeStamps, maximum);
        if (got != maximum)
        {
            ShortRead(got, maximum);
            return -1;
        }
        if (IsCountingChannel(channel))
        {
            // A counter reports its running total: each reading becomes its
            // increase over the one before, the first of a run 0.
            auto total = mRunningCounterTotals.find(channel);
            // Only the first read of a run starts a total; later reads carry on from the stored
            // one, so no count is lost between two blocks.
            if (total == mRunningCounterTotals.end())
                total = mRunningCounterTotals.emplace(channel, static_cast<double>(destination[0])).first;
            for (int i = 0; i < maximum; ++i)
            {
                // Totals of 100, 103, 103, 107 come out as 0, 3, 0, 4, and the stored total ends
                // at 107 for the next block.
                destination[i] =
                    GCheckedNumbers::ClampToInteger<int>(destination[i] - std::trunc(total->second), 0);
                total->second += destination[i];
            }
        }
        read = maximum;
    }
    if (count)
        *count = read;
    // The lock covers just the map, not the slow library call. The index is valid because at least
    // one value has been read by now.
    std::lock_guard<std::mutex> lock(mValuesMutex);
    mLatestRawValues[channel] = destination[read - 1];
    return result;
}

// Lets other code supply a channel's latest value; it shares the map and the lock with
// ReadMeasurements, and the last writer wins.
void ZIVASolvantaBaseSource::StoreLatestRawValue(int channel, double value)
{
    std::lock_guard<std::mutex> lock(mValuesMutex);
    mLatestRawValues[channel] = value;
}

int ZIVASolvantaBaseSource::GetLatestMeasurement(int channel)
{
    return PlatformRKIO::Get().GetLatestValue(MainHandle(), channel);
}

// Channel -1 empties the buffers of the unit as a whole; a failure is reported as trouble and
// returned as -1 whatever the library's own code was.
int ZIVASolvantaBaseSource::ClearIO()
{
    if (PlatformRKIO::Get().ClearMeasurements(MainHandle(), -1) == 0)
        return 0;
    HandleTroubleCommunicating();
    return -1;
}

int ZIVASolvantaBaseSource::ClearMeasurementBuffer(int)
{
    return 0;
}

int ZIVASolvantaBaseSource::ClearResponseBuffer()
{
    return 0;
}

double ZIVASolvantaBaseSource::ConvertToVoltage(int raw, int channel, int probeType, int)
{
    return PlatformRKIO::Get().ConvertToVolts(MainHandle(), channel, raw, probeType);
}

// Succeeds only if all the requested values arrive without an error. A count of 0 or less empties
// the vector and returns false, so on success the vector has at least one value and may be
// averaged.
bool ZIVASolvantaBaseSource::ReadAll(int channel, int count, std::vector<int>& values)
{
    values.assign(static_cast<std::size_t>(std::max(0, count)), 0);
    int got = 0;
    return count > 0 && ReadMeasurements(channel, values.data(), nullptr, count, &got) == 0 && got == count;
}

// Drains what is waiting on the channel, since ReadMeasurements notes the last value as it goes,
// then returns that note. With nothing new it returns the earlier value, and NaN if there has been
// none.
double ZIVASolvantaBaseSource::GetLatestCollectedValue(int channel)
{
    if (TroubleReported())
        return kNaN;
    const int waiting = GetNumMeasurementsAvailable(channel);
    if (waiting > 0)
    {
        std::vector<int> values;
        ReadAll(channel, waiting, values);
    }
    // Taken only after ReadAll, because ReadMeasurements locks the same mutex and a std::mutex
    // cannot be locked twice by one thread.
    std::lock_guard<std::mutex> lock(mValuesMutex);
    const auto latest = mLatestRawValues.find(channel);
    return latest == mLatestRawValues.end() ? kNaN : latest->second;
}

// --- Live readouts ---

int ZIVASolvantaBaseSource::DUDStartLiveReadouts()
{
    // Only a request: the unit itself is set up and started by the next QueryForLiveData.
    mLiveReadoutRestart = true;
    return ZIVASource::DUDStartLiveReadouts();
}

int ZIVASolvantaBaseSource::DUDStopLiveReadouts()
{
    auto* handler = dynamic_cast<ZIVACollectHandlerSolvanta*>(GetCollectHandler(0));
    // Asked before the base class stops the readouts, as the answer may differ afterwards.
    const bool wasLive = handler && handler->IsLiveReading();
    const int result = ZIVASource::DUDStopLiveReadouts();
    if (!handler)
        return result;
    // The unit is stopped only if it was reading live and still has a device number; a failure is
    // traced but does not alter the returned result.
    if (wasLive && mDeviceNumber != -1 && !handler->StopAndClear())
        TraceDescribed(L"Can't stop and clear on ", "ZIVASolvantaBaseSource::DUDStopLiveReadouts", __LINE__);
    mLiveReadoutRestart = false;
    return result;
}

// Returns one averaged live value for the channel and starts the unit first if
// DUDStartLiveReadouts asked for it. It can block until the live timeout while points gather. On
// failure the value is NaN.
bool ZIVASolvantaBaseSource::QueryForLiveData(int channel, double* value)
{
    if (!GUtils::Assert(value != nullptr, __FILE__, "ZIVASolvantaBaseSource::QueryForLiveData", __LINE__))
        return false;
    *value = kNaN;
    if (TroubleReported())
        return false;
    const SSettings settings = Settings();
    if (mLiveReadoutRestart)
    {
        // The order matters: stop and empty, prepare the sensors, set the periods, then start.
        // With the default settings a motion detector runs at 0.25 s and the rest at 0.25 / 12 s,
        // as 0.25 / 0.02 truncates to 12. The final true keeps this split for a lone motion
        // detector too, so one echo counts as 12 points and satisfies the 10 wanted.
        const bool started = StopAndClear() && SetupSensorsBeforeCollection() &&
                             SetupMeasurementPeriods(settings.livePeriod, 1, settings.motionLivePeriod,
                                                     settings.motionLivePeriod, true) == 0 &&
                             StartMeasurements(false);
        if (!started)
            TraceDescribed(L"Can't start live readout measurements on: ", "ZIVASolvantaBaseSource::QueryForLiveData",
                           __LINE__);
        // Cleared even after a failed start, so the start is tried once per request and not again
        // on each query.
        mLiveReadoutRestart = false;
    }
    ZIVASensor* sensor = SensorOnChannel(GetID(), channel);
    if (!GUtils::Assert(sensor != nullptr, __FILE__, "ZIVASolvantaBaseSource::QueryForLiveData", __LINE__))
        return false;

    if (sensor->IsPhotogate())
    {
        // A gate not yet blocked has no value to show: that is no failure
        // of the unit.
        const double latest = GetLatestCollectedValue(channel);
        if (!std::isfinite(latest))
            return false;
        *value = latest;
        return true;
    }

    const std::uint32_t begun = GTimeUtils::GetMilliseconds();
    int waiting = GetNumMeasurementsAvailable(channel);
    // A negative count ends the wait at once and then fails the test below, like a timeout.
    while (waiting >= 0 && waiting < settings.livePoints && GTimeUtils::GetMilliseconds() - begun < settings.liveTimeoutMs)
    {
        SleepMs(kPollMs);
        waiting = GetNumMeasurementsAvailable(channel);
    }
    bool success = false;
    if (waiting < settings.livePoints)
    {
        TraceDescribed(L"Couldn't get livereadouts on: ", "ZIVASolvantaBaseSource::QueryForLiveData", __LINE__);
        GUtils::Trace(L"Expected: " + GTextUtils::ConvertIntToString(settings.livePoints) + L" Got: " +
                          GTextUtils::ConvertIntToString(waiting),
                      __FILE__, "ZIVASolvantaBaseSource::QueryForLiveData", __LINE__);
    }
    else
    {
        std::vector<int> values;
        // Takes everything waiting, not just the points needed, so the next query does not average
        // old readings.
        if (!ReadAll(channel, waiting, values))
            TraceDescribed(L"Bad result or nMeasurementsAvailable != nMeasurementsRead in livereadouts on: ",
                           "ZIVASolvantaBaseSource::QueryForLiveData", __LINE__);
        else
        {
            // The sum in 64 bits: ten large readings overflow 32. A motion
            // detector's 0 is a missing echo, not a reading.
            const bool motion = sensor->IsMotionDetector();
            std::int64_t sum = 0;
            std::int64_t summed = 0;
            for (int reading : values)
            {
                // This also drops the filler zeros from ReadMeasurements: 0, 0, 0, 5800 averages
                // to 5800, not 1450.
                if (motion && reading == 0)
                    continue;
                sum += reading;
                ++summed;
            }
            // If no echo came back at all the mean is 0, and the query still succeeds.
            const int mean = summed > 0 ? static_cast<int>(sum / summed) : 0;
            *value = ConvertToVoltage(mean, channel, sensor->GetSensorTypeCode(), 1);
            success = true;
        }
    }
    if (!success)
        HandleTroubleCommunicating();
    return success;
}

// --- Zeroing ---

void ZIVASolvantaBaseSource::DUDZeroSensors(const std::vector<int>& channels)
{
    // A named object, so it lives until the function returns; an unnamed one would be destroyed at
    // the end of this statement.
    const StStopDUDActivity stopped;
    double points = GTextUtils::GetNumberByKey(L"ZUZI_SOLVANTA_ZERO_NUM_POINTS", 10);
    double period = GTextUtils::GetNumberByKey(L"ZUZI_SOLVANTA_ZERO_PERIOD", 0.02);
    std::vector<ZIVASensor*> sensors;
    bool motion = false;
    // Collects the sensors in the order of the channels, so that one index serves both lists
    // below. An unknown channel ends the zeroing here, before the unit has been touched.
    for (int channel : channels)
    {
        ZIVASensor* sensor = SensorOnChannel(GetID(), channel);
        if (!GUtils::Assert(sensor != nullptr, __FILE__, "ZIVASolvantaBaseSource::DUDZeroSensors", __LINE__))
            return;
        sensors.push_back(sensor);
        if (!motion && sensor->IsMotionDetector())
        {
            // One motion detector is enough to change the points and the period for all the
            // channels being zeroed. Its default period of 0.05 s lies above kMotionThreshold, so
            // the factor stays 1 and no filler zeros enter the mean.
            motion = true;
            points = GTextUtils::GetNumberByKey(L"ZUZI_TYNDREL_LIVEREADOUTS_NUM_POINTS", 5);
            period = GTextUtils::GetNumberByKey(L"ZUZI_TYNDREL_LIVEREADOUTS_PERIOD", 0.05);
        }
    }
    const int wanted = GCheckedNumbers::ClampToInteger<int>(points, 0);
    // Twice the nominal time in milliseconds: 10 points at 0.02 s give 400, and the motion
    // detector's 5 at 0.05 s give 500.
    const auto timeoutMs = GCheckedNumbers::ClampToInteger<std::uint32_t>(points * period * 2000.0, 0);

    // The test for an empty list spares the unit a pointless start, as the std::all_of below is
    // true for no channels.
    const bool started = !TroubleReported() && !channels.empty() && StopAndClear() &&
                         SetupSensorsBeforeCollection() &&
                         SetupMeasurementPeriods(period, 1, kMotionThreshold, kMotionPeriod, false) == 0 &&
                         StartMeasurements(true);
    if (!started)
    {
        TraceDescribed(L"Can't start zero measurements on: ", "ZIVASolvantaBaseSource::DUDZeroSensors", __LINE__);
        return;
    }

    const std::uint32_t begun = GTimeUtils::GetMilliseconds();
    bool all = false;
    for (;;)
    {
        // Counts are checked before the clock, so points that arrive during the last sleep are
        // still accepted. If one channel stays short until the timeout, none is zeroed.
        all = std::all_of(channels.begin(), channels.end(),
                          [&](int channel) { return GetNumMeasurementsAvailable(channel) >= wanted; });
        if (all || GTimeUtils::GetMilliseconds() - begun >= timeoutMs)
            break;
        SleepMs(kPollMs);
    }
    if (all)
        for (std::size_t i = 0; i < channels.size(); ++i)
        {
            const int channel = channels[i];
            ZIVASensor* sensor = sensors[i];
            // Asked again because more readings may have come in since the loop; ReadAll then
            // takes them all. A channel that fails here is skipped and the others are still
            // zeroed.
            const int waiting = GetNumMeasurementsAvailable(channel);
            if (waiting < wanted)
            {
                TraceDescribed(L"Couldn't get zero on: ", "ZIVASolvantaBaseSource::DUDZeroSensors", __LINE__);
                continue;
            }
            std::vector<int> values;
            if (!ReadAll(channel, waiting, values))
            {
                TraceDescribed(L"Bad result or nMeasurementsAvailable != nMeasurementsRead in livereadouts on: ",
                               "ZIVASolvantaBaseSource::DUDZeroSensors", __LINE__);
                continue;
            }
            std::int64_t sum = 0;
            for (int reading : values)
                sum += reading;
            // The size cannot be 0 here, since ReadAll fails for an empty request. The cast keeps
            // the division signed, which matters for negative sums.
            const int mean = static_cast<int>(sum / static_cast<std::int64_t>(values.size()));
            double zero = sensor->CalibrateValue(ConvertToVoltage(mean, channel, sensor->GetSensorTypeCode(), 1));
            // For a motion detector the offset is worked into the zero: a calibrated 2.0 with an
            // offset of 0.5 gives 1.5, or -2.5 when the sensor is reversed.
            if (sensor->IsMotionDetector())
                zero = sensor->GetReverse() ? -(sensor->GetOffset() + zero) : zero - sensor->GetOffset();
            sensor->ZeroSensor(zero);
        }
    // Runs after a timeout or a skipped channel as well, so the unit is not left measuring.
    if (!StopAndClear())
        TraceDescribed(L"Can't stop ", "ZIVASolvantaBaseSource::DUDZeroSensors", __LINE__);
}
