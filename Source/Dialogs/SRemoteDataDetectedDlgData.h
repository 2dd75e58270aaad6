// The question shown when data logged on devices was found.
#pragma once

#include <string>

struct SRemoteDataDetectedDlgData
{
    // Cancel (keep the data on the device) is offered.
    bool allowCancel = false;
    // What was found, below the fixed question; may be empty.
    std::wstring description;
    // 0 Yes (retrieve), 1 No (erase), 2 Cancel (keep it on the device).
    int answer = 2;
};
