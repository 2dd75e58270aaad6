// The runs the wireless sensor holds, as the retrieve dialog shows them: one
// entry per run in every list, in the sensor's order. The dialog sets the
// delete and retrieve flags.
#pragma once

#include <string>
#include <vector>

struct SBrightwingRemoteRunList
{
    std::vector<int> sampleCounts;
    // The channels each run logged: force (7), x (5), y (4), z (6), altimeter (3).
    std::vector<bool> force;
    std::vector<bool> x;
    std::vector<bool> y;
    std::vector<bool> z;
    std::vector<bool> altimeter;
    // Bytes of logging memory each run takes.
    std::vector<int> memorySizes;
    int totalMemory = 0;
    std::wstring sensorName;
    // Retrieve mode offers retrieval; otherwise only deletion.
    bool retrieveMode = false;
    std::vector<bool> deleteFlags;
    std::vector<bool> retrieveFlags;
};
