// The X axis part of a cartesian graph's options record. Each flag in front
// of a value says whether applying the record sets it.
#pragma once

#include "SNumberFormat.h"

#include <string>
#include <vector>

struct SGraphXAxisOptions
{
    // Every apply flag on, the format the automatic one until a graph fills it.
    SGraphXAxisOptions();

    bool applyColumn = true;
    // The distinct column labels (names with units) the dialog offers.
    std::vector<std::wstring> columnLabels;
    // The label of the base column.
    std::wstring label;
    bool applyScaleMode = true;
    int scaleMode = 0;
    bool applyMinimum = true;
    double minimum = 0.0;
    bool applyMaximum = true;
    double maximum = 0.0;
    // The strip chart's window: X units, decades on a logarithmic axis.
    double stripChartWidth = 0.0;
    std::wstring units;
    bool applyTickAngle = true;
    double tickAngle = 0.0;
    bool applyShowAllValues = true;
    bool showAllValuesAsMajorTicks = false;
    bool logarithmic = false;
    // False lets the dialog show the check box as undetermined; applying
    // sets the log flag regardless.
    bool logarithmicKnown = true;
    bool columnAllowsLog = true;
    SNumberFormat numberFormat;
};
