// One point series of a video analysis: the columns its marked points go
// to. All IDs are object IDs.
#pragma once

#include <cstdint>

struct SVAPointSeries
{
    std::int32_t dataSetID = 0;
    // The time column; 0 for a picture.
    std::int32_t baseColumnID = 0;
    std::int32_t xColumnID = 0;
    std::int32_t yColumnID = 0;
    // Gel analysis: the base-pair column; 0 in motion analysis.
    std::int32_t extraColumnID = 0;
    bool isStandard = false;
};
