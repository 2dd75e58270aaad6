// The point of one trace that the examine line picked: its values and the
// row it came from.
#pragma once

#include <cstdint>

struct SExaminePoint
{
    double x = 0.0;
    double y = 0.0;
    std::int32_t baseColumnID = 0;
    std::int32_t traceID = 0;
    std::int32_t row = 0;
};
