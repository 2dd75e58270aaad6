// The Tarvik interface's slow real-time handler: when points are far apart
// the worker asks for each point when it is due, rather than let the
// interface stream. A point is one direct reading per sensor or, for long
// periods with oversampling on, the mean of a short burst that the
// interface stores and the handler uploads. Carbon-dioxide sensors get a
// slower, longer burst. The host times the points: the base stamps each
// one a sample period after the one before.
#pragma once

#include "ZIVACollectHandlerTarvik.h"

#include <cstdint>
#include <vector>

class ZIVACollectHandlerSlowRT : public ZIVACollectHandlerTarvik
{
public:
    // A burst not complete by then is given up.
    static constexpr unsigned kBurstTimeoutMs = 4000;

    explicit ZIVACollectHandlerSlowRT(ZIVASource* source);
    ~ZIVACollectHandlerSlowRT() override;

    // The base's preparation, the burst settings, and the worker started;
    // 0 whatever the outcome.
    int PrepareForStart() override;
    // At most one point per step, when it is due: 0 when none was due, else
    // the shared data's answer.
    int DoRetrieveData() override;
    // The host times the points: no waveform resynchronisation, and no
    // start rows to discard.
    bool IsOutputSyncedToSampling() override { return false; }
    bool IsPolledCollection() override { return true; }

    std::uint32_t GetBurstCount() const { return mBurstCount; }
    double GetBurstPeriod() const { return mBurstPeriod; }
    std::uint32_t GetPointsTaken() const { return mPointsTaken; }
    std::uint32_t GetStartTick() const { return mStartTick; }

protected:
    // Whether the point's burst is used rather than direct readings.
    bool UsesBurst() const;
    // The burst's mean per input sensor into values; false when the burst
    // did not bring a row for every sensor.
    bool TakeBurst(std::vector<double>& values);
    // One reading per input sensor into values; false when one was not a
    // finite number.
    bool TakeDirectReadings(std::vector<double>& values);

    std::uint32_t mBurstCount = 0;
    double mBurstPeriod = 0.0;
    std::uint32_t mPointsTaken = 0;
    std::uint32_t mStartTick = 0;
    // What the worker needs of the collection record, taken at preparation.
    bool mRunOversampling = false;
};
