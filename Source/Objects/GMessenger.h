// Messages to the application brain or to an object by ID, and the queue of
// messages posted from any thread for delivery on the main thread.
#pragma once

class GMessenger
{
public:
    // The brain's answer; -1 when there is no brain.
    static int SendMessage(int message, void* data);
    // The object's answer; 0 when no object has the ID.
    static int SendMessageToObject(int target, int message, void* data);
};
