// One calibration of a sensor: how raw readings become values in units, and
// the column those values fill.
#pragma once

#include "SColumnInfo.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

struct SCalibrationRecord
{
    // Units as the sensor catalogue writes them; calibrations are chosen by them.
    std::wstring units;
    // Units as the user sees them.
    std::wstring prettyUnits;
    std::wstring idName;
    std::wstring userName;
    // 1 to 17; 0 for no equation.
    std::int32_t equationType = 0;
    std::wstring userParameterUnits;
    std::int32_t idValue = 0;
    std::int32_t interfaceOp = 0;
    std::vector<double> coefficients;
    double yMin = 0.0;
    double yMax = 0.0;
    std::int32_t numPlaces = 0;
    // The smart-sensor memory page holding the calibration; -1 for none.
    std::int32_t ddsIndex = -1;
    std::wstring rangeDesc;
    std::wstring columnName;
    std::wstring shortColumnName;
    std::int32_t experimentType = 1;
    bool trace = true;
    bool liveReadouts = true;
    std::int32_t numPP = -1;
    bool stripChart = false;
    bool setDistance = false;
    // NaN for no limit.
    double legalMin = std::numeric_limits<double>::quiet_NaN();
    double legalMax = std::numeric_limits<double>::quiet_NaN();
    // 0 unsaved, 1 smart-sensor memory, 2 sensor catalogue, 3 document.
    std::int32_t storageKind = 2;
    std::vector<SColumnInfo> calcColumns;
};
