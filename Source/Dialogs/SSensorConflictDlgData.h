// What the sensor-conflict dialog works on: the match list it shows and may
// rebuild, the identification results it was built from, and a third
// pointer that starts null.
#pragma once

#include "SSensorMatch.h"
#include "SSourceAutoIDValues.h"

#include <vector>

struct SSensorConflictDlgData
{
    std::vector<SSensorMatch>* matches = nullptr;
    std::vector<SSourceAutoIDValues>* autoIDs = nullptr;
    void* extra = nullptr;
};
