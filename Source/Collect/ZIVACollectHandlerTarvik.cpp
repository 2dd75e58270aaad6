/*
 * Runs the collection and live readouts shared by the Tarvik handlers, on top of the base
 * handler's worker. A run first picks a stream with ResetInputStream, then a set-up method brings
 * transport and interface into the matching mode. Each DoRetrieveData step then moves waiting
 * bytes into that stream, has them processed, finishes the step and requests more points. Live
 * readouts use text mode instead and ask sensor by sensor, storing values in shared records under
 * a lock. The rate methods decide how far motion detectors are thinned beside analog sensors and
 * pass the factor to the interface and the stream.
 */
#include "ZIVACollectHandlerTarvik.h"

#include "GApplicationBrain.h"
#include "GCheckedNumbers.h"
#include "GDeviceIO.h"
#include "GMessageIds.h"
#include "GQZTThread.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "SSensorRecord.h"
#include "Tarvik.h"
#include "ZIVABrain.h"
#include "ZIVADataCalibration.h"
#include "ZIVASensor.h"
#include "ZIVATarvikNRTBinaryInputStream.h"
#include "ZIVATarvikRTBinaryInputStream.h"
#include "ZIVATarvikSource.h"
#include "ZIVATarvikTextInputStream.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
const char* const kBinaryModeCommand = "s{4,0,-1}\r";
const char* const kTextModeCommand = "s{4,0,0}\r";

// The motion detector's echoes cannot be timed faster than this.
const double kMotionDetectorRate = 31.0;
const int kMotionDetectorType = 6;
const int kAnalog5VType = 2;
const int kAnalog10VType = 3;

const int kLiveLockMs = 100;
const unsigned kLiveSensorPauseMs = 50;
const unsigned kLivePassPauseMs = 100;
// A stop of the live readouts is seen within this much of a pause.
const unsigned kLivePauseSliceMs = 1;

// Null both without a source and for a source without a device, so callers need only one check.
GDeviceIO* TransportOf(const ZIVASource* source)
{
    return source ? source->GetDeviceIO() : nullptr;
}
} // namespace

ZIVACollectHandlerTarvik::ZIVACollectHandlerTarvik(ZIVASource* source) : ZIVACollectHandler(source) {}

ZIVACollectHandlerTarvik::~ZIVACollectHandlerTarvik()
{
    // The worker reads the stream and calls this family's overrides.
    EndWorker();
}

// The assertion reports a source of another kind, but a null pointer still comes back, so callers
// test the result before using it.
ZIVATarvikSource* ZIVACollectHandlerTarvik::TarvikSource(const char* function) const
{
    auto* source = dynamic_cast<ZIVATarvikSource*>(mSource);
    GUtils::Assert(source != nullptr, __FILE__, function, __LINE__);
    return source;
}

void ZIVACollectHandlerTarvik::SendToInterface(const std::string& command)
{
    if (mSource)
        mSource->DUDCommandToInterface(command, 0);
}

// The data pointer is untyped, so the width of the variable behind it is part of each message's
// contract. Callers pass addresses of locals, which are valid only during the call.
void ZIVACollectHandlerTarvik::SendTransportMessage(int message, void* data)
{
    if (GDeviceIO* transport = TransportOf(mSource))
        transport->Message(message, data);
}

// --- Overrides of the handler base ---

std::wstring ZIVACollectHandlerTarvik::CheckConfigForCollect(const GCollectionRecord* record, bool)
{
    return CheckDigitalConfigForCollect(record);
}

double ZIVACollectHandlerTarvik::GetRealDeltaT()
{
    // The period starts at 0.0, so a run's set-up must have filled it in before this is called.
    GUtils::Assert(mRealDeltaT > 0.0, __FILE__, "ZIVACollectHandlerTarvik::GetRealDeltaT", __LINE__);
    return mRealDeltaT;
}

std::uint32_t ZIVACollectHandlerTarvik::GetSilenceLimitMs() const
{
    if (!IsTriggerHandled())
        return 0;
    // Five periods in milliseconds, taken from the longer of the two periods. At 0.1 s this gives
    // 500, raised to 5000; at 2 s it gives 10000. The upper bound is one hour, reached at a period
    // of 720 s.
    const double periods = 5000.0 * std::max(GetSamplePeriod(), mRealDeltaT);
    return GCheckedNumbers::ClampToInteger<std::uint32_t>(std::clamp(periods, 5000.0, 3600000.0), 5000);
}

int ZIVACollectHandlerTarvik::DoRetrieveData()
{
    if (!mSource || !mInputStream || !mSource->IsDeviceOpen())
        return 0;
    const std::uint32_t now = GTimeUtils::GetMilliseconds();
    // The silence is counted from the start of the run on.
    if (!IsRetrievalStarted() || !IsCollecting())
        mLastDataTick = now;
    // Set only after the test above, so the first step still sees a run that has not started and
    // sets the silence clock to now.
    SetRetrievalStarted(true);
    // Appending can only be recognised by a change of the count, since leftover bytes of an
    // unfinished record may already be in the buffer.
    const int before = mInputStream->GetByteCount();
    // A line that hung up has been reported; the worker ends.
    if (mInputStream->AppendAvailableBytes() < 0)
        return -1;
    // The tick difference is unsigned, so it stays right when the millisecond counter wraps past
    // zero between two steps.
    if (mInputStream->GetByteCount() != before)
        mLastDataTick = now;
    else if (const std::uint32_t limit = GetSilenceLimitMs(); limit > 0 && now - mLastDataTick > limit)
    {
        // An interface that stopped sending in the middle of a run would
        // leave it collecting for ever: it is treated as lost.
        GUtils::Trace(L"No data from the interface for " + std::to_wstring(now - mLastDataTick) + L" ms", __FILE__,
                      "ZIVACollectHandlerTarvik::DoRetrieveData", __LINE__);
        // The source is told before the worker ends with -1. This path leaves at once, so neither
        // the buffered bytes nor the deferred commands are handled in this step.
        mSource->HandleTroubleCommunicating();
        return -1;
    }
    int result = 0;
    if (mInputStream->GetByteCount() > 0)
        result = DoProcessCollectBuffer();
    // Only -1 stops the chain here. Any other processing result is replaced by that of
    // FinishRetrieval, and that in turn by the result of the request for points.
    if (result != -1)
    {
        result = FinishRetrieval();
        if (result != -1)
            result = DoRequestCollectPoints();
    }
    // Reached also when processing failed with -1, so commands put off during the step are still
    // handled before the worker ends.
    ProcessDeferredCommands();
    return result;
}

void ZIVACollectHandlerTarvik::StartLiveReadouts()
{
    // ReapEndedWorker stands last on purpose: the short-circuit calls it only when all other
    // conditions allow a start. A false result means no new worker may be started yet.
    if (!mSource || !TransportOf(mSource) || !mSource->IsDeviceOpen() || IsCollecting() || IsLiveReading() ||
        !ReapEndedWorker())
        return;
    // The interface is halted and the transport taken out of its sub-packet setting before text
    // mode is set. The base starts the worker last, because from then on the stream and set-up
    // calls no longer belong to this thread.
    mSource->DUDHaltInterface();
    SendTransportMessage(Msg::kTransportSubPackets, nullptr);
    SetupTextInput();
    ZIVACollectHandler::StartLiveReadouts();
}

int ZIVACollectHandlerTarvik::DoLiveReadout()
{
    // The live sensors were taken on the main thread when the readouts
    // started; the sources' sensors change only with them stopped.
    const std::vector<ZIVASensor*>& live = GetLiveSensors();
    if (!live.empty())
    {
        ZIVATarvikSource* source = TarvikSource("ZIVACollectHandlerTarvik::DoLiveReadout");
        if (!source)
            return 0;
        source->DUDHaltInterface();
        for (ZIVASensor* sensor : live)
        {
            // Asked to stop, the pass ends within the reading it is at.
            if (IsStopLiveReadoutsRequested())
                return 0;
            // NaN marks "no reading": if the query leaves the value alone, the finite test below
            // skips the store and the record keeps its earlier value.
            double value = std::numeric_limits<double>::quiet_NaN();
            const int channel = sensor->GetChannelIndex();
            if (sensor->GetIDName() == L"MD")
            {
                // The interface reports the distance; the sensor's own
                // calibration makes it a distance again below.
                source->ReadChannelInputValue(channel, &value, 1);
                // Undoes the calibration so that the CalibrateValue call below, shared by all
                // sensors, does not apply it a second time. Without a calibration the reported
                // value passes unchanged.
                if (ZIVADataCalibration* calibration = sensor->GetCalibrationPtr())
                    value = calibration->UnCalibrateData(sensor->GetSensorTypeCode(), value, false, 0.0);
            }
            else
                source->QueryForLiveData(channel, &value, &mStopLiveReadouts);
            // A rotary motion sensor's count is meaningless beside an analog
            // sensor's readings, which stop the interface counting.
            if (sensor->GetIDName() == L"RMS")
            {
                // A single other live sensor with channel kind 0 is enough to discard the count.
                // The reading has been taken by then; it is only kept from being stored.
                bool otherAnalog = false;
                for (const ZIVASensor* other : live)
                    otherAnalog = otherAnalog || (other != sensor && other->GetSensorMapRecord().channelKind == 0);
                if (otherAnalog)
                    value = std::numeric_limits<double>::quiet_NaN();
            }
            // When the lock is not obtained in time, this reading is dropped and the next pass
            // brings a new one, so the worker does not hang on a busy main thread.
            if (std::isfinite(value) && LockSharedData(kLiveLockMs))
            {
                SCollectSharedData* record = nullptr;
                if (GetSharedDataForSensor(sensor, &record))
                {
                    // The uncalibrated value is kept beside the calibrated one, and assign leaves
                    // exactly one value in the record, so live values do not pile up.
                    record->secondaryValue = value;
                    record->values.assign(1, sensor->CalibrateValue(value));
                }
                UnlockSharedData();
            }
        }
        SleepMs(kLiveSensorPauseMs);
    }
    if (IsStopLiveReadoutsRequested())
        return 0;
    // The identification check comes before the sensors are set up again, and the stop request is
    // tested before each set-up so that a stop need not wait for all of them.
    CheckAutoIDValues();
    for (ZIVASensor* sensor : live)
    {
        if (IsStopLiveReadoutsRequested())
            return 0;
        mSource->SetupSensor(sensor);
    }
    GQZTThread::OSYield();
    SleepMs(kLivePassPauseMs);
    return 0;
}

void ZIVACollectHandlerTarvik::SleepMs(unsigned milliseconds)
{
    if (!IsLiveReading())
    {
        ZIVACollectHandler::SleepMs(milliseconds);
        return;
    }
    // Real time: a pause is a pause, whatever clock the program's ticks
    // follow.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // Sleeps in slices so that a stop request is noticed between them. The end time is fixed
    // beforehand, so slices that oversleep do not add up. A rest of less than one millisecond
    // truncates to 0 and ends the pause.
    while (!IsStopLiveReadoutsRequested())
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return;
        ZIVACollectHandler::SleepMs(static_cast<unsigned>(std::min<long long>(kLivePauseSliceMs, left)));
    }
}

// --- Added virtual operations ---

unsigned ZIVACollectHandlerTarvik::GetNumCollectChannels()
{
    ZIVABrain* controller = GetDUDBrain(false);
    if (!controller || !mSource)
        return 0;
    const int n = controller->GetNumSensors(mSource->GetID());
    // A negative count must not reach the cast, where -1 would turn into a huge unsigned number.
    return n > 0 ? static_cast<unsigned>(n) : 0;
}

void ZIVACollectHandlerTarvik::SetupBinaryInput()
{
    GetNumCollectChannels();
    if (TransportOf(mSource))
    {
        // The record size comes from the stream, so ResetInputStream must have created a real-time
        // binary stream before this runs.
        ZIVATarvikBinaryInputStream* stream = GetBinaryInputStream();
        const int bytes = stream ? stream->GetBytesPerRecord() : 0;
        unsigned char off = 0;
        SendTransportMessage(Msg::kTransportTextMode, &off);
        // Four bytes of a record are not values and each value takes two: a 12-byte record gives
        // (12 - 4) / 2 = 4 values per group.
        std::int32_t values = (bytes - 4) / 2;
        SendTransportMessage(Msg::kTransportValuesPerGroup, &values);
        auto expected = static_cast<std::uint16_t>(bytes);
        SendTransportMessage(Msg::kTransportExpectSubPackets, &expected);
        unsigned char on = 1;
        SendTransportMessage(Msg::kTransportSubPackets, &on);
    }
    // Sent last, so the transport is already set for binary records when the interface changes its
    // output.
    SendToInterface(kBinaryModeCommand);
}

void ZIVACollectHandlerTarvik::SetupNRTBinaryInput(unsigned numPoints)
{
    if (TransportOf(mSource))
    {
        unsigned char off = 0;
        SendTransportMessage(Msg::kTransportTextMode, &off);
        // A stored run is uploaded column by column, so a group holds one value; 100 points make
        // 200 bytes to expect.
        std::int32_t one = 1;
        SendTransportMessage(Msg::kTransportValuesPerGroup, &one);
        // The transport counts the bytes to expect in 16 bits.
        auto bytes = static_cast<std::int16_t>(static_cast<std::uint16_t>(2u * numPoints));
        if (bytes > 1)
            SendTransportMessage(Msg::kTransportExpectSubPackets, &bytes);
        else
            SendTransportMessage(Msg::kTransportStatus, nullptr);
        SendTransportMessage(Msg::kTransportSubPackets, &off);
    }
    SendToInterface(kBinaryModeCommand);
}

void ZIVACollectHandlerTarvik::SetupTextInput()
{
    SendToInterface(kTextModeCommand);
    unsigned char on = 1;
    SendTransportMessage(Msg::kTransportTextMode, &on);
}

// --- The stream ---

void ZIVACollectHandlerTarvik::ResetInputStream(bool binary, bool nrt)
{
    GUtils::Assert(binary || !nrt, __FILE__, "ZIVACollectHandlerTarvik::ResetInputStream", __LINE__);
    mInputStream.reset();
    mBinaryInput = binary;
    // With the assertion failed (nrt without binary), both flags end up false and a text stream is
    // made, so flags and stream still agree.
    mNRTBinaryInput = binary && nrt;
    if (!mBinaryInput)
        mInputStream = std::make_unique<ZIVATarvikTextInputStream>(mSource);
    else if (mNRTBinaryInput)
        mInputStream = std::make_unique<ZIVATarvikNRTBinaryInputStream>(mSource);
    else
        mInputStream = std::make_unique<ZIVATarvikRTBinaryInputStream>(mSource);
    mInputStream->ClearBuffer();
}

ZIVATarvikBinaryInputStream* ZIVACollectHandlerTarvik::GetBinaryInputStream() const
{
    // Null is also returned when the cast fails, so callers have to check the pointer in both
    // cases.
    if (!GUtils::Assert(mBinaryInput, __FILE__, "ZIVACollectHandlerTarvik::GetBinaryInputStream", __LINE__))
        return nullptr;
    return dynamic_cast<ZIVATarvikBinaryInputStream*>(mInputStream.get());
}

ZIVATarvikNRTBinaryInputStream* ZIVACollectHandlerTarvik::GetNRTBinaryInputStream() const
{
    if (!GUtils::Assert(mNRTBinaryInput, __FILE__, "ZIVACollectHandlerTarvik::GetNRTBinaryInputStream",
                        __LINE__))
        return nullptr;
    return dynamic_cast<ZIVATarvikNRTBinaryInputStream*>(mInputStream.get());
}

// --- Rate decisions ---

void ZIVACollectHandlerTarvik::CountProbeTypes(ProbeTypeCounts& counts) const
{
    // Cleared before any check, so a caller gets zeros rather than old counts when there is no
    // controller or source.
    counts.fill(0);
    ZIVABrain* controller = GetDUDBrain(false);
    if (!GUtils::Assert(GetAppBrain() != nullptr && controller != nullptr, __FILE__,
                        "ZIVACollectHandlerTarvik::CountProbeTypes", __LINE__) ||
        !mSource)
        return;
    std::vector<ZIVASensor*> sensors;
    controller->GetSensorPtrVector(sensors, 0, mSource->GetID());
    for (const ZIVASensor* sensor : sensors)
    {
        const int type = sensor->GetSensorTypeCode();
        // Guards the array index; sensors with a code outside the range are left out of the
        // counts.
        if (type >= 0 && type < kProbeTypeCount)
            ++counts[static_cast<std::size_t>(type)];
    }
}

bool ZIVACollectHandlerTarvik::CalcMotionDetectorUndersample(double period, unsigned* factor)
{
    if (!GUtils::Assert(factor != nullptr, __FILE__, "ZIVACollectHandlerTarvik::CalcMotionDetectorUndersample",
                        __LINE__))
        return false;
    ProbeTypeCounts counts{};
    CountProbeTypes(counts);
    const unsigned motion = counts[kMotionDetectorType];
    const unsigned analog = counts[kAnalog5VType] + counts[kAnalog10VType];
    // The negated comparisons also turn away a NaN period. Either kind of sensor alone needs no
    // thinning, nor does a period of 1/31 s or longer.
    if (AreLiveReadoutsOn() || motion == 0 || analog == 0 || !(period > 0.0) ||
        !(period < 1.0 / kMotionDetectorRate))
        return false;
    // The rate divided by the motion detector's, rounded up for whole
    // rates; the interface takes no more than its largest factor, and a
    // run faster than that is thinned as far as it goes.
    const double wanted = std::trunc((1.0 / period + kMotionDetectorRate - 1.0) / kMotionDetectorRate);
    *factor = wanted >= kMaxMotionDetectorUndersample ? kMaxMotionDetectorUndersample
                                                      : static_cast<unsigned>(wanted);
    // At 0.01 s the rate is 100, and (100 + 31 - 1) / 31 = 4.19 truncates to 4. At a rate of 31.5
    // the result is 1: the factor is written, yet the answer is false because nothing would be
    // thinned.
    return *factor >= 2;
}

void ZIVACollectHandlerTarvik::SetMotionDetectorUndersample(unsigned factor)
{
    ZIVABrain* controller = GetDUDBrain(false);
    ZIVATarvikSource* source = TarvikSource("ZIVACollectHandlerTarvik::SetMotionDetectorUndersample");
    if (!controller || !source)
        return;
    std::vector<ZIVASensor*> sensors;
    controller->GetSensorPtrVector(sensors, std::wstring(L"MD"), source->GetID());
    // The factor is set per channel on the interface; ConfigureStreamForCrashMode handles the
    // decoding side of the same thinning.
    for (const ZIVASensor* sensor : sensors)
        source->SetMotionDetectorUndersample(sensor->GetChannelIndex(), static_cast<int>(factor));
}

void ZIVACollectHandlerTarvik::ConfigureStreamForCrashMode(ZIVATarvikBinaryInputStream* stream, unsigned factor)
{
    if (!GUtils::Assert(stream != nullptr, __FILE__, "ZIVACollectHandlerTarvik::ConfigureStreamForCrashMode",
                        __LINE__))
        return;
    stream->WrapConvertersWithUndersample(kMotionDetectorType, static_cast<int>(factor));
}
