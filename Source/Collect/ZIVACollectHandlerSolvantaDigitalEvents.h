// The Solvanta handler of digital-events runs: a point whenever an event
// sensor reports an event. A photogate's every state change becomes a point
// with its time; a drop counter's every drop a point carrying the running
// drop count. Each point also carries the newest value of every time-based
// sensor, which the interface keeps sampling meanwhile.
#pragma once

#include "ZIVACollectHandlerSolvanta.h"

#include <cstdint>
#include <map>

class ZIVACollectHandlerSolvantaDigitalEvents : public ZIVACollectHandlerSolvanta
{
public:
    explicit ZIVACollectHandlerSolvantaDigitalEvents(ZIVASource* source);
    ~ZIVACollectHandlerSolvantaDigitalEvents() override;

    // Stops and clears the interface, sets up the sensors, the device
    // period and the channel mask; the run has no sample period. The drop
    // counters' counts start from their columns. 0, -1 or the source's code.
    int PrepareForStart() override;
    // One pass: the time-based channels' newest values, then one row per
    // event. 0, or -1 after a failed read.
    int DoRetrieveData() override;
    void SynchronizedStart() override;
    void SynchronizedStartCleanup() override;

    double GetTimeOffset() const { return mTimeOffset; }
    bool IsFirstEventPending() const { return mFirstEventPending; }
    // The newest calibrated value of the channel; 0 before it was read.
    double GetLatestValue(int channel) const;

protected:
    double mTimeOffset = -1.0;
    bool mFirstEventPending = false;
    std::map<std::int32_t, double> mLatestValues;
    // Per drop counter, the drops counted so far in its column and in this
    // handler: the column grows on the main thread, so the worker counts
    // for itself from what the column held when the run was prepared.
    std::map<const ZIVASensor*, std::uint32_t> mDropCounts;
};
