// One device's firmware update as its updater thread reports it: written
// under the entry's mutex by the updater, read by the controller's status
// tick and copied into the firmware-update window's rows.
#pragma once

#include "GQZTThread.h"

#include <string>

struct SFirmwareUpdateStatus
{
    GQZTThread::OSMutex mutex = nullptr;
    int state = 0;
    // Set by every store, cleared once the window has the entry.
    bool changed = true;
    int sourceID = 0;
    int total = 100;
    int progress = 0;
    std::wstring infoText;
    std::wstring statusText;
    // The mutex is local to this process; its name only tells the traces
    // which device it guards.
    std::wstring mutexName;
};
