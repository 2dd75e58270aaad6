// How many threads beside its own a piece of work cut into parts may use:
// the machine's other cores, up to the work's own most. A benchmark holds
// every such work to fewer (to none: the work then runs on its caller's
// thread alone), to time it beside itself on one thread.
#pragma once

#include <cstddef>

class GWorkerThreads
{
public:
    static constexpr std::size_t kNoHold = static_cast<std::size_t>(-1);

    static std::size_t Count(std::size_t most);
    // Count gives at most `most` from now on; kNoHold lifts the hold.
    static void Hold(std::size_t most);
};
