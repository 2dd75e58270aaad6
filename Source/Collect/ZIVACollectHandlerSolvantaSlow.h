// The Solvanta handler of slow time-based runs (a sample period at or above
// the slow threshold, no event sensors, no heat pulser). The host times the
// run: for every point it starts the interface, takes a short burst of fast
// samples from every time-based channel centred on the point's due time,
// stops the interface and records the mean of each burst. Carbon-dioxide
// sensors get long slow bursts, motion detectors short ones, everything
// else a fast one. The worker starts at preparation.
#pragma once

#include "ZIVACollectHandlerSolvanta.h"

#include <cstdint>

class ZIVACollectHandlerSolvantaSlow : public ZIVACollectHandlerSolvanta
{
public:
    explicit ZIVACollectHandlerSolvantaSlow(ZIVASource* source);
    ~ZIVACollectHandlerSolvantaSlow() override;

    // Chooses the burst, stops and clears the interface, sets up the
    // sensors and the burst period, and starts the worker in every case.
    // 0, -1 or the source's code.
    int PrepareForStart() override;
    // One pass: at most one burst, when due. 0, or -1 after a failure.
    int DoRetrieveData() override;
    bool IsPolledCollection() override { return true; }

    std::int32_t GetBurstSize() const { return mBurstSize; }
    double GetBurstPeriod() const { return mBurstPeriod; }
    std::uint32_t GetPointsTaken() const { return mPointsTaken; }
    // How long a channel's burst is waited for: twice its length, at least 500 ms.
    std::uint32_t GetBurstTimeoutMs() const;

protected:
    std::int32_t mBurstSize = 0;
    double mBurstPeriod = 0.0;
    std::uint32_t mPointsTaken = 0;
    std::uint32_t mRunStart = 0;
};
