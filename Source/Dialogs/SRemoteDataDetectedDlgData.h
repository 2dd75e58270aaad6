// The question shown when data logged on devices was found.
#pragma once

#include <string>

struct SRemoteDataDetectedDlgData
{
    // Cancel (keep the data on the device) is offered.
    bool offerCancel = false;
    // The line below the fixed question; may be empty.
    std::wstring message;
    // 0 Yes (retrieve), 1 No (erase), 2 Cancel (keep it on the device).
    int choice = 2;
};
