// Drop counter: the volume of the drops counted, y = (x − 1) / k1 + k0 with k1
// drops per unit volume.
#pragma once

#include "ZIVADataCalibration.h"

class ZIVADataCalibDropCounter : public ZIVADataCalibration
{
public:
    using ZIVADataCalibration::ZIVADataCalibration;

    double CalibrateData(double raw, bool reverse, double offset) override;
    double UnCalibrateData(std::int32_t sensorType, double value, bool reverse, double offset) override;
    std::int32_t GetNotesIndex() override;
    // One point: the drops counted and their known volume.
    std::int32_t CalibrateToPoints(const CalibrationPoints& points, const std::wstring& units) override;
};
