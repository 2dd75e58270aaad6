// The Solvanta handler of runs in which the interface samples on its own
// clock: time-based runs faster than the slow threshold (or slower ones with
// event sensors or a heat pulser), and the entry modes. The interface is
// told the device period and how many device samples make one point; each
// worker pass takes whole blocks from every time-based channel, averages
// each group (integer mean), converts, calibrates and hands the points on,
// then reads the event sensors by their time stamps. It starts with the
// other sources in the controller's synchronised start.
#pragma once

#include "ZIVACollectHandlerSolvanta.h"

#include <cstdint>

class ZIVACollectHandlerSolvantaRT : public ZIVACollectHandlerSolvanta
{
public:
    explicit ZIVACollectHandlerSolvantaRT(ZIVASource* source);
    ~ZIVACollectHandlerSolvantaRT() override;

    // Stops and clears the interface, sets up the sensors, the periods and
    // the channel mask. 0, -1 or the source's code.
    int PrepareForStart() override;
    // One pass; 0, or -1 after a failed read.
    int DoRetrieveData() override;
    // The start command, its reply not awaited.
    void SynchronizedStart() override;
    // The start reply (up to 1000 ms; a missing one is traced), then the worker.
    void SynchronizedStartCleanup() override;

    // Worker: on the first pass that finds data of a run that must drop
    // each channel's first measurement, drops it; the count still usable.
    int TakeCareOfFirstMeasurement(int count);

    std::uint32_t GetAveragingCount() const { return mAveragingCount; }
    bool IsFirstMeasurementPending() const { return mFirstMeasurement; }

protected:
    std::uint32_t mAveragingCount = 1;
    bool mFirstMeasurement = false;
};
