// A Y axis part (left or right) of a cartesian graph's options record. Each
// flag in front of a value says whether applying the record sets it.
#pragma once

#include "SNumberFormat.h"

#include <string>
#include <vector>

struct SGraphYAxisOptions
{
    // Every apply flag on, the format the automatic one until a graph fills it.
    SGraphYAxisOptions();

    // A copy of the X axis label, for the dialog.
    std::wstring xLabel;
    bool applyColumns = true;
    // The objects plotted against this axis.
    std::vector<int> columnIDs;
    bool applyScaleMode = true;
    int scaleMode = 0;
    bool applyMinimum = true;
    double minimum = 0.0;
    bool applyMaximum = true;
    double maximum = 0.0;
    bool applyLabel = true;
    std::wstring label;
    // Units and format of the axis' column when it plots exactly one.
    std::wstring units;
    // Used by the right axis only.
    bool applyShown = true;
    bool shown = false;
    bool logarithmic = false;
    bool logarithmicKnown = true;
    bool columnsAllowLog = true;
    SNumberFormat numberFormat;
};
