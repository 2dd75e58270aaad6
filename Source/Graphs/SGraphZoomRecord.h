// What a zoom in replaced: the six axis ends and the selection rectangle.
#pragma once

struct SGraphZoomRecord
{
    double xMin = 0.0;
    double xMax = 0.0;
    double yMin = 0.0;
    double yMax = 0.0;
    // 0 while the right axis is off.
    double rightYMin = 0.0;
    double rightYMax = 0.0;
    // All zero when no selection was active.
    double selectionTop = 0.0;
    double selectionLeft = 0.0;
    double selectionBottom = 0.0;
    double selectionRight = 0.0;
};
