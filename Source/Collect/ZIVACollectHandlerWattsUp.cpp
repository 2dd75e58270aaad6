/*
 * Moves the readings a power meter has queued in its source into the run, each as a row of a time
 * step followed by channel values. PrepareForStart empties the queue, sets the meter's interval
 * and starts the worker last, because the passes in DoRetrieveData take both the row steps and the
 * silence limit from that interval. StartCollection resets the mark by which the first reading of
 * a run is recognised. A pass returns -1 on trouble and 0 otherwise, even when no reading was
 * waiting.
 */
#include "ZIVACollectHandlerWattsUp.h"

#include "GApplicationBrain.h"
#include "GCheckedNumbers.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "ZIVABrain.h"
#include "ZIVAWattsUpSource.h"

#include <algorithm>
#include <cmath>

ZIVACollectHandlerWattsUp::ZIVACollectHandlerWattsUp(ZIVASource* source) : ZIVACollectHandler(source) {}

ZIVACollectHandlerWattsUp::~ZIVACollectHandlerWattsUp()
{
    // The worker runs this class's DoRetrieveData, so it has to end before this part of the object
    // is gone.
    EndWorker();
}

unsigned ZIVACollectHandlerWattsUp::GetLoggingIntervalForPeriod(double period)
{
    // Negated so that NaN, which fails the comparison, also gives 1.
    if (!(period >= 1.0))
        return 1;
    return GCheckedNumbers::ClampToInteger<unsigned>(period, 0);
}

int ZIVACollectHandlerWattsUp::PrepareForStart()
{
    if (const int prepared = ZIVACollectHandler::PrepareForStart(); prepared != 0)
        return prepared;
    auto* source = dynamic_cast<ZIVAWattsUpSource*>(mSource);
    if (!GUtils::Assert(source != nullptr, __FILE__, "ZIVACollectHandlerWattsUp::PrepareForStart", __LINE__))
        return -1;
    // Readings logged before the run are not the run's.
    source->ReadIncomingRecords();
    // More readings may arrive while the queue is being emptied, so the source is read again until
    // a read leaves nothing.
    while (source->GetDataRecordCount() > 0)
    {
        while (source->GetDataRecordCount() > 0)
            source->PopDataRecord();
        source->ReadIncomingRecords();
    }
    // The meter logs at whole seconds: the run's period rounded up.
    const ZIVABrain* controller = GetDUDBrain(false);
    const unsigned interval = GetLoggingIntervalForPeriod(
        source->CalculateLegalSamplePeriod(controller ? controller->GetCollectionRecord(false) : nullptr));
    if (!source->StartExternalLogging(static_cast<int>(interval)))
        return -1;
    // Stored only after the meter accepted it; a refusal leaves the former interval and sample
    // period in place.
    mLoggingInterval = interval;
    // The rows follow the meter's clock.
    mSamplePeriod = static_cast<double>(interval);
    StartRetrievalThread(false);
    return 0;
}

void ZIVACollectHandlerWattsUp::StartCollection()
{
    mLastReadingTime = 0.0;
    ZIVACollectHandler::StartCollection();
}

std::uint32_t ZIVACollectHandlerWattsUp::SilenceLimitMs() const
{
    // Half the tick's range at most, so that the difference of two ticks
    // can reach it.
    const std::uint64_t limit = std::uint64_t{kSilentIntervals} * 1000u * mLoggingInterval;
    // An interval of 2 gives 5 * 1000 * 2 = 10000 ms. The product is 64 bits wide so that a long
    // interval cannot wrap before the cap is applied.
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(limit, 0x7FFFFFFFu));
}

int ZIVACollectHandlerWattsUp::DoRetrieveData()
{
    auto* source = dynamic_cast<ZIVAWattsUpSource*>(mSource);
    if (!GUtils::Assert(source != nullptr, __FILE__, "ZIVACollectHandlerWattsUp::DoRetrieveData", __LINE__))
        return -1;
    const std::uint32_t now = GTimeUtils::GetMilliseconds();
    // The silence is counted from the start of the run on.
    if (!IsRetrievalStarted())
        mLastReportTick = now;
    SetRetrievalStarted(true);
    source->ReadIncomingRecords();
    // A line that failed has been reported; the worker ends.
    if (source->GetTroubleReported())
        return -1;
    // A valid reading restarts the silence count. The tick difference is unsigned, so it stays
    // right when the tick wraps past zero.
    if (source->GetDataRecordCount() > 0)
        mLastReportTick = now;
    else if (now - mLastReportTick > SilenceLimitMs())
    {
        GUtils::Trace(L"No valid report from the meter for " + std::to_wstring(now - mLastReportTick) + L" ms",
                      __FILE__, "ZIVACollectHandlerWattsUp::DoRetrieveData", __LINE__);
        source->HandleTroubleCommunicating();
        return -1;
    }
    std::vector<double> batch;
    while (source->GetDataRecordCount() > 0)
    {
        // With interval 2 and channels 1 and 3 enabled a row is {2, v1, v3}. When mRunSampleAtZero
        // is set the run's first row gets 4 instead; setting mLastReadingTime below keeps the
        // doubling to that one row.
        double step = static_cast<double>(mLoggingInterval);
        if (mLastReadingTime == 0.0 && mRunSampleAtZero)
            step *= 2.0;
        batch.push_back(step);
        const ZIVAWattsUpSource::DataRecord values = source->PopDataRecord();
        for (int channel = source->GetFirstChannelIndex(); channel <= source->GetLastChannelIndex(); ++channel)
            if (channel >= 1 && channel <= 4 && source->IsChannelEnabled(channel))
                batch.push_back(values[static_cast<std::size_t>(channel - 1)]);
        mLastReadingTime = static_cast<double>(GTimeUtils::GetSecondsSince1970());
    }
    DoProcessMultiplePoints(batch, true, true);
    return 0;
}
