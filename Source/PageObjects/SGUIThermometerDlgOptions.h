// The options a thermometer exchanges with its options dialog. Every value
// comes with a given-flag: applying the record changes only what is given.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SGUIThermometerDlgOptions
{
    bool columnGiven = false;
    // Every column's qualified name, and the chosen one (empty: no column).
    std::vector<std::wstring> columnNames;
    std::wstring chosenName;

    bool hideColumnNameGiven = false;
    bool hideColumnName = false;
    bool logGiven = false;
    bool log = false;
    bool minimumGiven = false;
    double minimum = 0.0;
    bool maximumGiven = false;
    double maximum = 100.0;
    // The units code of the right scale: 0 none, 1 Celsius, 2 Fahrenheit,
    // 3 Kelvin.
    bool secondAxisUnitsGiven = false;
    std::int32_t secondAxisUnits = 0;
    // The column's units, for the dialog to show; never applied.
    bool columnUnitsGiven = false;
    std::wstring columnUnits;
};
