#pragma once
// What tests look at of the messages objects send and queue.
#include "GMessenger.h"
#include "GStdObject.h"

#include <vector>

// Records the messages that reach it.
class MessageRecorder : public GStdObject
{
public:
    MessageRecorder() : GStdObject(69, nullptr) {}
    int Message(int message, void*) override
    {
        mMessages.push_back(message);
        return 0;
    }
    std::vector<int> mMessages;
};

// How many posted messages wait for the target.
inline int CountQueuedMessages(int target, int message)
{
    int count = 0;
    for (const SPendingMessage& record : GMessenger::sPendingMessages)
        if (record.target == target && record.message == message)
            ++count;
    return count;
}
