// One message waiting in the messenger's queue: a plain record copied by
// value (the data pointer is copied, not the data).
#pragma once

#include <string>

struct SPendingMessage
{
    int target = 0;
    int message = 0;
    void* data = nullptr;
    // The queue releases the data after delivery or when the message is dropped.
    bool ownsData = false;
    // The poster, for diagnostics.
    std::string function;
    std::string file;
    int line = 0;
};
