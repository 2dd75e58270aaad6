// The control header of a run the wireless sensor logs by itself: the number
// that links it to the run's set-up record, and the descriptions of the
// columns the retrieved run becomes (the time column first).
#pragma once

#include "ZIVARemoteColumnInfo.h"

#include <cstdint>
#include <vector>

struct SRemoteControlHeader
{
    // 0 is the header of a run logged without a set-up from the program.
    std::int32_t headerID = 0;
    std::vector<ZIVARemoteColumnInfo> columns;

    bool operator==(const SRemoteControlHeader&) const = default;
};
