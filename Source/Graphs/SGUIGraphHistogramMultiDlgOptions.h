// Everything the histogram options dialog shows or changes on a histogram
// graph. Applying the record changes a setting only where its apply flag is
// on; the page clears the flags of values that differ between graphs edited
// together. The bin size and divide and the X values form the part the axes
// panel edits.
#pragma once

#include "GXColor.h"

#include <string>
#include <vector>

struct SGUIGraphHistogramMultiDlgOptions
{
    bool applyTitle = false;
    std::wstring title;
    bool applyTitleColor = false;
    GXColor titleColor;
    bool applyShowLegend = false;
    bool showLegend = false;
    bool applyMajorTickStyle = false;
    int majorTickStyle = 0;
    bool applyMajorTickColor = false;
    GXColor majorTickColor;
    bool applyMinorTickStyle = false;
    int minorTickStyle = 0;
    bool applyMinorTickColor = false;
    GXColor minorTickColor;
    bool applyAddNewData = false;
    bool addNewData = false;
    bool applyBinSize = false;
    double binSize = 0.0;
    bool applyBinDivide = false;
    double binDivide = 0.0;
    bool applyXScaleMode = false;
    int xScaleMode = 0;
    bool applyXMin = false;
    double xMin = 0.0;
    bool applyXMax = false;
    double xMax = 0.0;
    bool applyXLabel = false;
    std::wstring xLabel;
    bool applyStackColumns = false;
    bool stackColumns = false;
    // The columns counted: the source's inputs.
    bool applyColumns = false;
    std::vector<int> columnIDs;
    bool applyYScaleMode = false;
    int yScaleMode = 0;
    // Whole numbers: counts.
    bool applyYMin = false;
    int yMin = 0;
    bool applyYMax = false;
    int yMax = 0;
    bool applyYLabel = false;
    std::wstring yLabel;
};
