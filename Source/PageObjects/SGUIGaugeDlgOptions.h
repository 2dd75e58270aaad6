// The options a gauge exchanges with its options dialog. Every value comes
// with a given-flag: applying the record changes only what is given.
#pragma once

#include <string>
#include <vector>

struct SGUIGaugeDlgOptions
{
    bool columnGiven = false;
    // Every column's qualified name, and the chosen one (empty: no column).
    std::vector<std::wstring> columnNames;
    std::wstring chosenName;

    bool hideColumnNameGiven = false;
    bool hideColumnName = false;
    bool autoscaleGiven = false;
    bool autoscale = false;
    bool logGiven = false;
    bool log = false;
    bool minimumGiven = false;
    double minimum = 0.0;
    bool maximumGiven = false;
    double maximum = 100.0;
};
