// The settings of the map export: which columns give the positions, the
// markers and their annotations, and the track line with its colours.
#pragma once

#include "GXColor.h"

#include <string>
#include <vector>

struct SGoogleMapsSettings
{
    int latitudeColumnID = 0;
    int longitudeColumnID = 0;
    bool showMarkers = true;
    // What a marker's label shows: 0 standard, 1 the row number, 2 the value
    // column's cell.
    int markerOption = 0;
    int valueColumnID = 0;
    bool openAnnotations = false;
    // One per valid position, in row order; not saved.
    std::vector<std::wstring> annotations;
    bool drawLine = false;
    bool singleColor = false;
    GXColor color;
    int lineColumnID = 0;
    bool autoScale = true;
    bool smooth = true;
    // The values shown violet and red.
    double minimum = 0.0;
    double maximum = 0.0;
};
