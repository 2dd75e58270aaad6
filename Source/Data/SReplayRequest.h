// What the replay window asks of a replay source: which data set, whether to
// loop, the rate and the millisecond tick at which the replay starts.
#pragma once

#include <cstdint>

struct SReplayRequest
{
    std::int32_t dataSetID = 0;
    bool loop = false;
    // Replay seconds per elapsed millisecond.
    double rate = 1.0;
    // GTimeUtils::GetMilliseconds when the replay starts.
    std::uint32_t startTime = 0;
    std::uint32_t spare = 0;
};
