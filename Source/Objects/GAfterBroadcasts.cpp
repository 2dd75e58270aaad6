#include "GAfterBroadcasts.h"

#include <algorithm>
#include <utility>

std::vector<GAfterBroadcasts::Task> GAfterBroadcasts::sTasks;

void GAfterBroadcasts::Add(Task task)
{
    if (task && std::find(sTasks.begin(), sTasks.end(), task) == sTasks.end())
        sTasks.push_back(task);
}

void GAfterBroadcasts::BroadcastsEnded()
{
    while (!sTasks.empty())
    {
        // A task may broadcast, and so add tasks: it works on a list of its own.
        std::vector<Task> tasks;
        tasks.swap(sTasks);
        for (Task task : tasks)
            task();
    }
}
