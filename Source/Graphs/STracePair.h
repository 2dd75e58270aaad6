// One trace of a two-dimensional graph: a plotted column or function model
// against a base (X) column.
#pragma once

#include <cstdint>

struct STracePair
{
    std::int32_t baseColumnID = 0;
    std::int32_t traceID = 0;

    friend bool operator==(const STracePair&, const STracePair&) = default;
};
