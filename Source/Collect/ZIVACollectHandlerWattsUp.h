// The collection of a Watts up? power meter: the meter logs a reading at
// its own interval and sends it; each pass moves the readings the source
// has queued, one row per reading, stamped one logging interval apart. The
// meter logs only at whole seconds, at least one (the run's period rounded
// up): the rows are stamped with the interval it was really given.
#pragma once

#include "ZIVACollectHandler.h"

#include <cstdint>

class ZIVACollectHandlerWattsUp : public ZIVACollectHandler
{
public:
    explicit ZIVACollectHandlerWattsUp(ZIVASource* source);
    ~ZIVACollectHandlerWattsUp() override;

    // Stale readings are discarded, then the meter's logging interval is
    // set: 0 with the worker started, -1 when the interval was refused.
    int PrepareForStart() override;
    void StartCollection() override;
    int DoRetrieveData() override;
    bool IsPolledCollection() override { return true; }

    // The whole seconds the meter logs at: the sample period truncated, at
    // least one.
    static unsigned GetLoggingIntervalForPeriod(double period);
    unsigned GetLoggingInterval() const { return mLoggingInterval; }

    // A meter that sends no valid report for this many logging intervals
    // has stopped answering: a pulled cable keeps the line open and says
    // nothing, and the run would otherwise never end.
    static constexpr unsigned kSilentIntervals = 5;

private:
    // kSilentIntervals logging intervals, in milliseconds.
    std::uint32_t SilenceLimitMs() const;

    // Wall-clock seconds since 1970 of the last reading moved; 0: none yet
    // in this run.
    double mLastReadingTime = 0.0;
    unsigned mLoggingInterval = 1;
    // Millisecond tick of the run's start or of its last valid report (the
    // worker's).
    std::uint32_t mLastReportTick = 0;
};
