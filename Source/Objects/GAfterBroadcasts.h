// Work that a receiver of a broadcast leaves until the broadcast, and every
// broadcast it is nested in, has reached all its targets. A calculated column
// told that its input changed is computed once the input has told everyone,
// not in the middle of the telling, where each column computed would set off
// the columns that use it again, once for every path that leads to them.
#pragma once

#include <vector>

class GAfterBroadcasts
{
public:
    using Task = void (*)();

    // The task runs when the outermost broadcast in progress ends; asked for
    // again before then, it still runs once. Main thread only.
    static void Add(Task task);
    // Runs the tasks waiting, and those they add, until none is left:
    // GStdObject::Broadcast calls it when its outermost broadcast ends.
    static void BroadcastsEnded();

private:
    static std::vector<Task> sTasks;
};
