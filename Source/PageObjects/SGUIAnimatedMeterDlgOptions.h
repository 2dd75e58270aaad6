// The options an animated meter exchanges with its options dialogs. Every
// value comes with a set-flag: applying the record changes only what is
// set. A fresh record has every flag set.
#pragma once

#include "GVectorUtils.h"
#include "GXColor.h"

#include <string>
#include <vector>

struct SGUIAnimatedMeterDlgOptions
{
    // What every component choice offers: the showable columns' names and
    // the text of ZUZI_FIXED_COMPONENT.
    std::vector<std::wstring> componentNames;
    // The point's two drives are known (the dialog's business).
    bool horizontalDriveSet = true;
    bool verticalDriveSet = true;
    GPoint point;
    GArrow vector1;
    GArrow vector2;
    GArrow vector3;

    bool backgroundSet = true;
    GXColor backgroundColor;
    bool transparent = false;

    bool showNamesSet = true;
    bool showNames = false;
    bool showComponentsSet = true;
    bool showComponents = false;
    bool showValuesSet = true;
    bool showValues = false;
    bool showAxesSet = true;
    bool showAxes = false;

    bool vMinSet = true;
    double vMin = 0.0;
    bool vMaxSet = true;
    double vMax = 0.0;
    bool hMinSet = true;
    double hMin = 0.0;
    bool hMaxSet = true;
    double hMax = 0.0;

    bool symmetricSet = true;
    bool symmetric = true;
    bool footprintsSet = true;
    bool footprints = false;
    bool footprintIntervalSet = true;
    int footprintInterval = 10;
    bool traceSet = true;
    bool trace = false;
    bool linkToMovieSet = true;
    bool linkToMovie = false;

    // The point dialog's video-analysis drawing and a text of the dialogs';
    // the meter reads neither.
    bool vaDrawingSet = true;
    bool vaDrawing = false;
    bool textSet = true;
    std::wstring text;

    // Which fields of each vector are known; the meter reads those of the
    // first vector.
    struct SVectorFieldsSet
    {
        bool horizontal = true;
        bool vertical = true;
        bool name = true;
        bool scale = true;
        bool color = true;
        bool hidden = true;
    };
    SVectorFieldsSet vectorSet[3];
};
