// What one set-up of a sensor's columns hands to the display layout: the
// columns it created, those to plot with their Y ranges, and those for
// which a meter is wanted.
#pragma once

#include <vector>

struct SSensorColumnLists
{
    struct SPlotEntry
    {
        int columnID = 0;
        bool stripChart = false;
        double yMin = 0.0;
        double yMax = 0.0;
    };

    // In order of creation.
    std::vector<int> newColumnIDs;
    std::vector<SPlotEntry> plotColumns;
    std::vector<int> digitalMeterIDs;
    std::vector<int> gaugeIDs;
    std::vector<int> thermometerIDs;
};
