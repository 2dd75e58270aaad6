// How many threads beside its own a piece of work cut into parts may use:
// the machine's other cores, up to the work's own most. A benchmark holds
// every such work to fewer (to none: the work then runs on its caller's
// thread alone), to time it beside itself on one thread.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

class GWorkerThreads
{
public:
    static constexpr std::size_t kNoHold = static_cast<std::size_t>(-1);

    static std::size_t Count(std::size_t most);
    // Count gives at most `most` from now on; kNoHold lifts the hold.
    static void Hold(std::size_t most);

    // Runs task(0) to task(count - 1) on this thread and the threads beside
    // it that Count(most) allows, each taking the next task not yet taken,
    // and waits for all of them. A failure is passed on once all are done;
    // without a thread to be had this one runs them all.
    template <typename Task> static void RunSideBySide(std::size_t count, std::size_t most, const Task& task)
    {
        std::atomic<std::size_t> next{0};
        std::vector<std::exception_ptr> failures(count);
        auto work = [&]
        {
            for (std::size_t i = next++; i < count; i = next++)
            {
                try
                {
                    task(i);
                }
                catch (...)
                {
                    failures[i] = std::current_exception();
                }
            }
        };
        std::vector<std::thread> helpers;
        const std::size_t beside = count > 1 ? Count(std::min(most, count - 1)) : 0;
        for (std::size_t t = 0; t < beside; ++t)
        {
            try
            {
                helpers.emplace_back(work);
            }
            catch (const std::system_error&)
            {
                break;
            }
        }
        work();
        for (std::thread& helper : helpers)
            helper.join();
        for (const std::exception_ptr& failure : failures)
            if (failure)
                std::rethrow_exception(failure);
    }
};
