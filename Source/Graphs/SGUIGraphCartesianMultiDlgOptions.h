// Everything the graph options dialogs show or change on a cartesian graph.
// Applying the record changes a setting only where its apply flag is on; the
// page clears the flags of values that differ between graphs edited together.
#pragma once

#include "GXColor.h"
#include "SGraphXAxisOptions.h"
#include "SGraphYAxisOptions.h"

#include <string>

struct SGUIGraphCartesianMultiDlgOptions
{
    bool applyTraceErrorBars = false;
    bool showTraceErrorBars = false;
    bool applyBaseErrorBars = false;
    bool showBaseErrorBars = false;
    bool applyPointProtectors = false;
    bool showPointProtectors = false;
    bool applyConnectLines = false;
    bool connectLines = false;
    bool applyBarGraph = false;
    bool barGraph = false;
    bool applyShowPoints = false;
    bool showPoints = false;
    bool applyShowTangent = false;
    bool showTangent = false;
    bool applyInterpolate = false;
    bool interpolate = false;
    // Cursor status and cursor delta together.
    bool applyCursorStatus = false;
    bool showCursorStatus = false;
    bool applyShowLegend = false;
    bool showLegend = false;
    bool applyTitle = false;
    std::wstring title;
    bool applyTitleColor = false;
    GXColor titleColor;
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
    bool applyDrawRainbow = false;
    bool drawRainbow = false;
    SGraphXAxisOptions xAxis;
    SGraphYAxisOptions leftAxis;
    SGraphYAxisOptions rightAxis;
};
