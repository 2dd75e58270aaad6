// Everything the FFT options dialog shows or changes on an FFT graph.
// Applying the record changes a setting only where its apply flag is on (the
// selected region has none: it is always applied); the page clears the flags
// of values that differ between graphs edited together.
#pragma once

#include "GXColor.h"

#include <string>
#include <vector>

struct SGUIGraphFFTOptions
{
    bool applyTitle = false;
    std::wstring title;
    bool applyTitleColor = false;
    GXColor titleColor;
    bool applyShowLegend = false;
    bool showLegend = false;
    bool applyShowPeakFrequency = false;
    bool showPeakFrequency = false;
    bool applyHighPassFilter = false;
    bool highPassFilter = false;
    bool applyWindow = false;
    bool window = false;
    bool applyConnectLines = false;
    bool connectLines = false;
    bool selectedRegion = false;
    double selectedRegionFrom = 0.0;
    double selectedRegionTo = 0.0;
    bool applyMajorTickStyle = false;
    int majorTickStyle = 0;
    bool applyMajorTickColor = false;
    GXColor majorTickColor;
    bool applyMinorTickStyle = false;
    int minorTickStyle = 0;
    bool applyMinorTickColor = false;
    GXColor minorTickColor;
    bool applyBaseColumnName = false;
    std::wstring baseColumnName;
    // The analysed columns: the source's inputs other than base columns.
    bool applyColumns = false;
    std::vector<int> columnIDs;
    bool applyXLabel = false;
    std::wstring xLabel;
    bool applyXScaleMode = false;
    int xScaleMode = 0;
    bool applyXMin = false;
    double xMin = 0.0;
    bool applyXMax = false;
    double xMax = 0.0;
    bool applyXLog = false;
    bool xLog = false;
    bool applyYLabel = false;
    std::wstring yLabel;
    bool applyYScaleMode = false;
    int yScaleMode = 0;
    bool applyYMin = false;
    double yMin = 0.0;
    bool applyYMax = false;
    double yMax = 0.0;
    bool applyYLog = false;
    bool yLog = false;
};
