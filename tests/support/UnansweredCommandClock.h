// Plays the fake clock for an FTDI identification: each time a simulated
// instrument (tests/peers/ftdi.cpp) logs that it left a command unanswered
// ("ignored"), the clock moves past the looks of that command, from a thread
// of its own. An identification's looks then end when the instrument has
// had the command, never earlier, however slowly a loaded machine runs the
// peer, and at once rather than after the real 700 ms.
#pragma once

#include "ScopedFakeClock.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>

class UnansweredCommandClock
{
public:
    // Beyond the 700 ms an identification looks for its answer.
    static constexpr std::uint32_t kStepMs = 1000;

    explicit UnansweredCommandClock(ScopedFakeClock& clock) : mClock(clock), mThread([this] { Run(); }) {}
    ~UnansweredCommandClock()
    {
        mStop = true;
        mThread.join();
    }
    UnansweredCommandClock(const UnansweredCommandClock&) = delete;
    UnansweredCommandClock& operator=(const UnansweredCommandClock&) = delete;

    // The log of a peer to watch from now on. What it logged before counts
    // nothing: a peer plugged in again keeps its log, and its old lines
    // counted late would move the clock in the middle of the next
    // identification's looks (a new peer's log starts empty).
    void Watch(const std::string& logPath)
    {
        const std::size_t logged = CountIgnored(logPath);
        std::lock_guard<std::mutex> lock(mGuard);
        mSeen[logPath] = logged;
    }

private:
    static std::size_t CountIgnored(const std::string& path)
    {
        std::ifstream in(path);
        std::size_t count = 0;
        for (std::string line; std::getline(in, line);)
            count += line == "ignored";
        return count;
    }
    void Run()
    {
        while (!mStop)
        {
            {
                std::lock_guard<std::mutex> lock(mGuard);
                for (auto& [path, seen] : mSeen)
                    // A log removed with its peer counts nothing new.
                    for (const std::size_t count = CountIgnored(path); seen < count; ++seen)
                        mClock.Advance(kStepMs);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    ScopedFakeClock& mClock;
    std::mutex mGuard;
    std::map<std::string, std::size_t> mSeen;
    std::atomic<bool> mStop{false};
    std::thread mThread;
};
