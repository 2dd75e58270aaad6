// One column that a sensor calibration describes (a calculated column of a
// calibration), also used by a column to remember the sensor it belonged to.
#pragma once

#include <cstdint>
#include <string>

struct SColumnInfo
{
    std::wstring name;
    std::wstring shortName;
    std::wstring units;
    std::wstring equation;
    double yMin = 0.0;
    double yMax = 0.0;
    bool trace = false;
    bool liveReadouts = true;
    bool stripChart = false;
    std::int32_t decimalPlaces = 3;
    bool autoAddDigitalMeter = false;
    bool autoAddGauge = false;
    bool autoAddThermometer = false;

    // --- The sensor a column belonged to ---
    // Kept by a column whose sensor was removed from its channel, so that a
    // sensor of the same kind found later can take the column over.
    std::wstring sensorIDName;
    std::wstring sensorSubFamily;
    std::wstring sensorFamily;
    // The units the sensor showed.
    std::wstring sensorUnits;
    // 0 for the sensor's first column, 1 and up for the further columns its
    // calibration defines.
    std::int32_t position = 0;

    static SColumnInfo FormerSensor(const std::wstring& idName, const std::wstring& subFamily,
                                    const std::wstring& family, const std::wstring& units,
                                    std::int32_t position)
    {
        SColumnInfo info;
        info.sensorIDName = idName;
        info.sensorSubFamily = subFamily;
        info.sensorFamily = family;
        info.sensorUnits = units;
        info.position = position;
        return info;
    }
};
