// Motion detector on a Solvanta interface, whose raw readings count ticks of
// the channel's measurement clock.
#pragma once

#include "ZIVADataCalibMotion.h"

class ZIVADataCalibMotionSolvanta : public ZIVADataCalibMotion
{
public:
    // source must be a Solvanta source; the tick is its channel's, read once.
    ZIVADataCalibMotionSolvanta(const SCalibrationRecord& record, ZIVASource* source,
                                std::int32_t channelIndex);

    double CalibrateData(double raw, bool reverse, double offset) override;
    double UnCalibrateData(std::int32_t sensorType, double value, bool reverse, double offset) override;

    // Seconds per raw count.
    double GetTick() const { return mTick; }

private:
    double mTick = 0.0;
};
