// The Tarvik interface's real-time handler: the interface samples its
// analog channels at a fixed period and streams one binary record per
// sample; every record becomes one point (its time and one calibrated value
// per input sensor). Before a run it decides how many readings to average
// into each point, whether motion detectors must be thinned, and the period
// the interface really samples at.
#pragma once

#include "ZIVACollectHandlerTarvik.h"

#include <atomic>

class ZIVACollectHandlerRT : public ZIVACollectHandlerTarvik
{
public:
    explicit ZIVACollectHandlerRT(ZIVASource* source);
    ~ZIVACollectHandlerRT() override;

    // 0 prepared; -1 when the source's device is not open (nothing else
    // happens then).
    int PrepareForStart() override;
    // The base's start; the next record is the run's first.
    void StartCollection() override;
    // The real-time collect command at the real delta T, without waiting.
    void SynchronizedStart() override;
    // Starts the collect worker.
    void SynchronizedStartCleanup() override;
    // Every complete record waiting becomes a calibrated row; the rows go to
    // the shared data as one batch. 0 when no record was complete.
    int DoProcessCollectBuffer() override;

    bool IsFirstRecordPending() const { return mFirstRecordPending.load(std::memory_order_acquire); }

protected:
    // Set on the main thread before the worker is let start, read and
    // cleared by the worker.
    std::atomic<bool> mFirstRecordPending{false};
    // The record being read and the rows of the last step, kept so that a
    // step allocates nothing once the run is going.
    std::vector<double> mRow;
    std::vector<double> mBatch;
};
