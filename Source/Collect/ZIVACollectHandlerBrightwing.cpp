/*
 * Arms a Brightwing source for an open-ended run, starts it in two steps and then, pass by pass,
 * turns its channel rings into calibrated rows. PrepareForStart must come first, as it sets the
 * sample period, the loss baseline and the silence clock that DoRetrieveData works with.
 * SynchronizedStart leaves its result and counter in members for SynchronizedStartCleanup, which
 * launches the worker. Trouble found during a pass, be it lost samples or long silence, is logged
 * and ends in a stop message to the controller, not in an error return.
 */
#include "ZIVACollectHandlerBrightwing.h"

#include "GApplicationBrain.h"
#include "GCheckedNumbers.h"
#include "GCollectionRecord.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "SRemoteSetupRecord.h"
#include "ZIVABrain.h"
#include "ZIVABrightwingSource.h"
#include "ZIVASensor.h"

#include <algorithm>
#include <cmath>

namespace
{
const int kControllerID = 4;
const int kReplyMs = 2000;

// The text is traced in any case but reaches the log only while logging is on. The line is passed
// in because __LINE__ used here would give this helper's own position instead of the caller's.
void TraceAndLog(const std::wstring& text, const char* function, int line)
{
    GUtils::Trace(text, __FILE__, function, line);
    if (GUtils::IsLogging())
        GUtils::WriteToLog(text, __FILE__, function, line);
}
} // namespace

ZIVACollectHandlerBrightwing::ZIVACollectHandlerBrightwing(ZIVASource* source) : ZIVACollectHandler(source)
{
    // The value is in seconds, as DoRetrieveData multiplies it by 1000 before comparing it with
    // ticks.
    m_WaitBeforeOverflowCheck = GTextUtils::GetNumberByKey(L"ZUZI_BRIGHTWING_WAIT_BEFORE_OVERFLOW_CHECK", 5.0);
}

// The worker has to end here and not in the base destructor: by then mLostSeen would be destroyed
// and the virtual call would no longer reach this class's override.
ZIVACollectHandlerBrightwing::~ZIVACollectHandlerBrightwing()
{
    // The worker calls this class's DoRetrieveData.
    EndWorker();
}

// Gives null both for a missing source and for one of another type, so callers test the result
// before a run relies on it.
ZIVABrightwingSource* ZIVACollectHandlerBrightwing::Brightwing() const
{
    return dynamic_cast<ZIVABrightwingSource*>(mSource);
}

std::vector<unsigned char> ZIVACollectHandlerBrightwing::MakeSetupBlock(int channelMask, double period)
{
    // A run of no set length, with nothing else asked of it.
    SRemoteSetupRecord record;
    record.sampleCount = 0xFFFFFFFF;
    record.channelMask = static_cast<unsigned char>(channelMask);
    // The period comes in seconds and is rounded to the nearest whole millisecond by adding a half
    // and taking the floor: 0.0104 becomes 10 and 0.0106 becomes 11.
    record.periodMs = GCheckedNumbers::ClampToInteger<std::uint32_t>(std::floor(period / 0.001 + 0.5), 0);
    const auto bytes = record.ToBytes();
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

// A null status means no reply was had and gives the bare heading. The two bits are tested
// independently and the names are joined without a separator, so a status[5] of 0x60 gives
// "OverFlow Error X1 overflow1X1 overflow2".
std::wstring ZIVACollectHandlerBrightwing::MakeOverflowText(const unsigned char* status)
{
    std::wstring text = L"OverFlow Error ";
    if (status)
    {
        if (status[5] & 0x20)
            text += L"X1 overflow1";
        if (status[5] & 0x40)
            text += L"X1 overflow2";
    }
    return text;
}

int ZIVACollectHandlerBrightwing::PrepareForStart()
{
    const int prepared = ZIVACollectHandler::PrepareForStart();
    ZIVABrightwingSource* source = Brightwing();
    if (!GUtils::Assert(source != nullptr, __FILE__, "ZIVACollectHandlerBrightwing::PrepareForStart", __LINE__))
        return -1;
    // The base result is looked at only after the source test, so a missing or wrong source gives
    // -1 whatever the base returned.
    if (prepared != 0)
        return prepared;
    if (!source->StopAndClear())
        return -1;
    ZIVABrain* controller = GetDUDBrain(false);
    const GCollectionRecord* record = controller ? controller->GetCollectionRecord(false) : nullptr;
    const double period = source->GetCollectionPeriod(record);
    // A refused period returns before mSamplePeriod is changed and before the run is armed.
    if (const int set = source->SetMeasurementPeriod(period, 1, kReplyMs); set != 0)
        return set;
    // The device samples at the legal period it was sent: the rows are
    // numbered at that period, and the armed run is told the same.
    mSamplePeriod = source->CalculateNearestLegalMeasurementPeriod(period, 1);
    const std::vector<unsigned char> block =
        MakeSetupBlock(source->ComputeChannelMaskFromActiveSensors(), mSamplePeriod);
    const int armed = source->SendCmdAndGetResponse(ZIVABrightwingSource::kSetupRun, block.data(),
                                                    static_cast<int>(block.size()), nullptr, nullptr, kReplyMs,
                                                    nullptr);
    // The present loss counts become the baseline, so samples overwritten before this point are
    // not charged to the new run. This is done even when arming failed; that result is returned at
    // the end.
    mLostSeen.assign(static_cast<size_t>(source->GetChannelBufferCount()), 0);
    for (int channel = 0; channel < source->GetChannelBufferCount(); ++channel)
        mLostSeen[static_cast<size_t>(channel)] = source->GetOverwrittenSamples(channel);
    mLossReported = false;
    m_LastDataTick = GTimeUtils::GetMilliseconds();
    return armed;
}

void ZIVACollectHandlerBrightwing::SynchronizedStart()
{
    ZIVABrightwingSource* source = Brightwing();
    // The counter is a member because the cleanup step hands the same variable to GetNextResponse
    // after this call has returned.
    mStartSent = source && source->SendCmd(ZIVABlobSource::kStartMeasurements, nullptr, 0, &mStartCounter) == 0;
    if (!mStartSent)
        GUtils::Trace(L"Can't send start command on " + (mSource ? mSource->GetSourceDescription(false) : L""),
                      __FILE__, "ZIVACollectHandlerBrightwing::SynchronizedStart", __LINE__);
}

void ZIVACollectHandlerBrightwing::SynchronizedStartCleanup()
{
    ZIVABrightwingSource* source = Brightwing();
    unsigned char type = 0;
    bool error = false;
    // The test of mStartSent comes first so that no time, up to kReplyMs, is spent waiting for the
    // reply to a command that never went out.
    if (!mStartSent || !source ||
        source->GetNextResponse(nullptr, nullptr, &type, &error, &mStartCounter, kReplyMs, nullptr) != 0)
        GUtils::Trace(L"Can't Get Response on " + (mSource ? mSource->GetSourceDescription(false) : L""), __FILE__,
                      "ZIVACollectHandlerBrightwing::SynchronizedStartCleanup", __LINE__);
    // The worker starts even when the start failed. With no readings coming, the silence check in
    // DoRetrieveData then ends the run.
    StartRetrievalThread(false);
}

int ZIVACollectHandlerBrightwing::DoRetrieveData()
{
    ZIVABrightwingSource* source = Brightwing();
    if (!GUtils::Assert(source != nullptr, __FILE__, "ZIVACollectHandlerBrightwing::DoRetrieveData", __LINE__))
        return 0;
    // A loss found here does not cut the pass short: the readings still waiting are moved below
    // even though a stop has been posted.
    CheckLostSamples();
    const std::vector<ZIVASensor*>& sensors = GetInputSensors();
    if (sensors.empty())
        return 0;
    // Each channel fills its own ring: the rows take as many readings as
    // every channel holds, and the rest waits for the next pass.
    int n = source->GetNumMeasurementsAvailable(sensors.front()->GetChannelIndex());
    // With 12, 9 and 15 readings waiting, 9 rows are made and 3, 0 and 6 readings stay behind. One
    // silent channel therefore holds n at zero and lets the silence clock run, though the others
    // still deliver.
    if (n > 0)
        for (const ZIVASensor* sensor : sensors)
            n = std::min(n, source->GetNumMeasurementsAvailable(sensor->GetChannelIndex()));
    if (n <= 0)
    {
        // Adding the sample period keeps slow runs from looking silent between two readings. With
        // a wait of 5 s and a period of 10 s the limit is 15000 ms.
        const double waitMs = (m_WaitBeforeOverflowCheck + mSamplePeriod) * 1000.0;
        if (static_cast<double>(GTimeUtils::GetMilliseconds() - m_LastDataTick) > waitMs)
        {
            // Restarting the clock first means a further status check needs another full wait, not
            // just the next pass.
            m_LastDataTick = GTimeUtils::GetMilliseconds();
            CheckDeviceStatus();
        }
        return 0;
    }
    std::vector<std::vector<double>> columns;
    columns.reserve(sensors.size());
    for (ZIVASensor* sensor : sensors)
    {
        const int channel = sensor->GetChannelIndex();
        const std::vector<int> raw = source->ReadAvailableMeasurements(channel, n);
        std::vector<double> column;
        column.reserve(raw.size());
        for (int reading : raw)
            column.push_back(
                sensor->CalibrateValue(source->ConvertToVoltage(reading, channel, sensor->GetSensorTypeCode(), 0)));
        // The count was had above; a ring emptied meanwhile (a clear) leaves
        // the rows short, never misaligned.
        column.resize(static_cast<size_t>(n), NAN);
        columns.push_back(std::move(column));
    }
    DoProcessColumnMatrix(columns, false, true);
    // The clock restarts once the rows are processed, so time spent processing them does not count
    // as silence.
    m_LastDataTick = GTimeUtils::GetMilliseconds();
    return 0;
}

// Needs a valid source, which DoRetrieveData has asserted before calling.
bool ZIVACollectHandlerBrightwing::CheckLostSamples()
{
    ZIVABrightwingSource* source = Brightwing();
    // A run prepared elsewhere counts from its first pass.
    if (mLostSeen.empty())
        for (int channel = 0; channel < source->GetChannelBufferCount(); ++channel)
            mLostSeen.push_back(source->GetOverwrittenSamples(channel));
    // Only the sensors' channels are read; what the others lose is no one's.
    bool lost = false;
    for (const ZIVASensor* sensor : GetInputSensors())
    {
        const int channel = sensor->GetChannelIndex();
        // A channel without a baseline entry is skipped, as it would index outside mLostSeen.
        if (channel < 0 || channel >= static_cast<int>(mLostSeen.size()))
            continue;
        std::uint32_t& seen = mLostSeen[static_cast<size_t>(channel)];
        const std::uint32_t now = source->GetOverwrittenSamples(channel);
        if (now == seen)
            continue;
        // The unsigned difference stays right when the counter wraps: from 0xFFFFFFFE to 3 it
        // gives 5.
        TraceAndLog(L"OverFlow Error: " + GTextUtils::ConvertIntToString(static_cast<int>(now - seen)) +
                        L" samples of channel " + GTextUtils::ConvertIntToString(channel) +
                        L" were overwritten before they were read",
                    "ZIVACollectHandlerBrightwing::CheckLostSamples", __LINE__);
        seen = now;
        lost = true;
    }
    // Later losses are still logged, but the stop for lost samples is posted once until
    // PrepareForStart resets the flag.
    if (lost && !mLossReported)
    {
        mLossReported = true;
        PostStop();
    }
    return lost;
}

void ZIVACollectHandlerBrightwing::CheckDeviceStatus()
{
    ZIVABrightwingSource* source = Brightwing();
    if (!source->StopAndClear())
    {
        // The device answers nothing and sends nothing: the run cannot go on.
        TraceAndLog(L"The device stopped sending readings and does not answer",
                    "ZIVACollectHandlerBrightwing::CheckDeviceStatus", __LINE__);
        PostStop();
        return;
    }
    unsigned char status[kStatusLength] = {};
    int length = kStatusLength;
    const bool answered = source->SendCmdAndGetResponse(ZIVABrightwingSource::kStatus, nullptr, 0, status, &length,
                                                        kReplyMs, nullptr) == 0;
    // No reply is handled like a reported overflow, only with the bare heading. The clear command
    // is sent just to a device that has answered.
    if (!answered || (status[0] & 0x40))
    {
        TraceAndLog(MakeOverflowText(answered ? status : nullptr), "ZIVACollectHandlerBrightwing::CheckDeviceStatus",
                    __LINE__);
        if (answered)
            source->SendCmdAndGetResponse(ZIVABrightwingSource::kClearOverflow, nullptr, 0, nullptr, nullptr, kReplyMs,
                                          nullptr);
    }
    else
        // The ready check has stopped the device: without a stop the run
        // would wait for ever.
        TraceAndLog(L"The device stopped sending readings", "ZIVACollectHandlerBrightwing::CheckDeviceStatus",
                    __LINE__);
    PostStop();
}

void ZIVACollectHandlerBrightwing::PostStop()
{
    GMessenger::PostMessageToObject(kControllerID, Msg::kStopCollection,
                                    "ZIVACollectHandlerBrightwing::DoRetrieveData", __FILE__, __LINE__);
}
