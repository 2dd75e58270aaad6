// The choices before logged data is retrieved.
#pragma once

#include <string>

struct SRemoteRetrieveDlgData
{
    // The device keeps the data after retrieval; offered only with a label.
    bool makeAvailable = false;
    std::wstring makeAvailableLabel;
    // Kept for the record's layout; nothing reads it.
    bool unusedFlag = false;
    // 0 into the open document, 1 into a previously saved file, 2 open the
    // data's own document (not offered by the dialog).
    int destination = 0;
    // The sensors of the logging devices stay out of the set-up; the dialog
    // sets it and does not show it.
    bool disableSensors = false;
    std::wstring disableSensorsLabel;
};
