#include "ZIVACollectHandlerRT.h"

#include "GApplicationBrain.h"
#include "GCheckedNumbers.h"
#include "GCollectionRecord.h"
#include "GDeviceIO.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GUtils.h"
#include "Tarvik.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"
#include "ZIVATarvikRTBinaryInputStream.h"
#include "ZIVATarvikSource.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
const int kMotionDetectorType = 6;
// A motion detector is never sampled faster than this, averaged or not.
const double kMotionDetectorAveragedPeriod = 1.0 / 30.0;
} // namespace

ZIVACollectHandlerRT::ZIVACollectHandlerRT(ZIVASource* source) : ZIVACollectHandlerTarvik(source) {}

ZIVACollectHandlerRT::~ZIVACollectHandlerRT()
{
    EndWorker();
}

int ZIVACollectHandlerRT::PrepareForStart()
{
    const char* const function = "ZIVACollectHandlerRT::PrepareForStart";
    if (!GUtils::Assert(mSource != nullptr && mSource->GetDeviceIO() != nullptr, __FILE__, function, __LINE__))
        return -1;
    if (!mSource->IsDeviceOpen())
        return -1;
    if (ZIVACollectHandler::PrepareForStart() != 0)
        return -1;
    mSource->DUDHaltInterface();
    ResetInputStream(true, false);
    auto* stream = static_cast<ZIVATarvikRTBinaryInputStream*>(GetBinaryInputStream());
    ZIVABrain* controller = GetDUDBrain(false);
    std::vector<ZIVASensor*> sensors;
    if (controller)
        controller->GetSensorPtrVector(sensors, 0, mSource->GetID());
    stream->SetupConverters(sensors);
    SetupBinaryInput();
    // Each record carries its time stamp last; rows have it first.
    stream->SetTimeFirst(true);
    SendTransportMessage(Msg::kTransportSubPackets, nullptr);
    unsigned char off = 0;
    SendTransportMessage(Msg::kTransportTextMode, &off);
    ClearSharedData();

    if (!TarvikSource(function))
        return -1;
    mMotionDetectorUndersample = 0;
    mAveragingCount = 0;
    const GCollectionRecord* record = controller ? controller->GetCollectionRecord(false) : nullptr;
    double period = mSource->GetCollectionPeriod(record);
    int m = mSource->GetEventsOversampleCount();
    ProbeTypeCounts counts{};
    CountProbeTypes(counts);
    const unsigned motion = counts[kMotionDetectorType];

    unsigned factor = 0;
    if (CalcMotionDetectorUndersample(period, &factor))
    {
        // Thinning keeps the period as it is: no averaging.
        SetMotionDetectorUndersample(factor);
        mMotionDetectorUndersample = factor;
    }
    else if (m > 1)
    {
        double t = period / m;
        if (t < kMotionDetectorAveragedPeriod && motion > 0)
        {
            m = std::max(1, GCheckedNumbers::ClampToInteger<int>(period / kMotionDetectorAveragedPeriod, 1));
            t = period / m;
        }
        period = t;
        mAveragingCount = static_cast<std::uint32_t>(m);
    }
    if (mAveragingCount != 0)
        stream->SetPacking(static_cast<int>(mAveragingCount), record && record->GetSampleAtZero());
    if (mMotionDetectorUndersample > 1)
        ConfigureStreamForCrashMode(stream, mMotionDetectorUndersample);
    stream->ResetForNewRun();
    GMessenger::SendMessage(Msg::kResetLatestValues, nullptr);
    mRealDeltaT = period;
    return 0;
}

void ZIVACollectHandlerRT::StartCollection()
{
    // Set before the base lets the worker start, which publishes it.
    mFirstRecordPending.store(true, std::memory_order_release);
    ZIVACollectHandler::StartCollection();
}

void ZIVACollectHandlerRT::SynchronizedStart()
{
    SendToInterface(Tarvik::MakeRealTimeCollectCommand(GetRealDeltaT()));
}

void ZIVACollectHandlerRT::SynchronizedStartCleanup()
{
    StartRetrievalThread(false);
}

int ZIVACollectHandlerRT::DoProcessCollectBuffer()
{
    ZIVAInputStream* stream = GetInputStream();
    if (!stream)
        return 0;
    const std::vector<ZIVASensor*>& sensors = GetInputSensors();
    const std::size_t width = sensors.size() + 1;
    const double missing = std::numeric_limits<double>::quiet_NaN();
    mBatch.clear();
    // Record by record into one row: a long run allocates nothing per record.
    while (stream->GetNumBlocks() > 0 && stream->ProcessNextRecord(mRow) > 0)
    {
        // A row lays out the time, then one value per input sensor; a
        // record of another layout has no place in the batch.
        mRow.resize(width, missing);
        const bool first = mFirstRecordPending.load(std::memory_order_acquire);
        // The interface stamps a sample it could not time with 0: after
        // the run's first record it stands for a missing point.
        if (mRow[0] == 0.0)
        {
            mRow[0] = mSamplePeriod;
            if (!first)
                std::fill(mRow.begin() + 1, mRow.end(), missing);
        }
        // With a sample at time zero the run's first record is that sample,
        // whatever time it carries (averaged, it stands alone and is stamped
        // with one reading's time): one period from where the run's time
        // starts, a period before its start, puts it at zero.
        if (first && mRunSampleAtZero)
            mRow[0] = mSamplePeriod;
        for (std::size_t j = 1; j < width; ++j)
            mRow[j] = sensors[j - 1]->CalibrateValue(mRow[j]);
        if (first)
            mFirstRecordPending.store(false, std::memory_order_release);
        mBatch.insert(mBatch.end(), mRow.begin(), mRow.end());
    }
    if (mBatch.empty())
        return 0;
    return DoProcessMultiplePoints(mBatch, true, true);
}
