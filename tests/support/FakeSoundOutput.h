// The default sound output for tests: installed while it lives, it records
// what each opened output is given. Every open, and every drop of what is
// queued, begins a new run of samples. It can be absent (no device), fill up
// after a number of frames per run, stall inside a write until released, or
// be unplugged.
#pragma once

#include "PlatformSound.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class FakeSoundOutput
{
public:
    struct Run
    {
        int rate = 0;
        int channels = 0;
        std::vector<std::int16_t> samples;
        // The output was closed, or dropped what it held, after this run.
        bool closed = false;
    };

    FakeSoundOutput() : mState(std::make_shared<State>())
    {
        std::shared_ptr<State> state = mState;
        PlatformSound::InstallOutput([state](int rate, int channels) -> std::unique_ptr<PlatformSound::Output>
                                     {
                                         std::lock_guard<std::mutex> lock(state->mutex);
                                         ++state->opens;
                                         if (!state->present)
                                             return nullptr;
                                         state->runs.push_back(Run{rate, channels, {}, false});
                                         state->changed.notify_all();
                                         return std::make_unique<Output>(state);
                                     });
    }
    ~FakeSoundOutput()
    {
        PlatformSound::InstallOutput(nullptr);
        Release();
    }
    FakeSoundOutput(const FakeSoundOutput&) = delete;
    FakeSoundOutput& operator=(const FakeSoundOutput&) = delete;

    // No output device: every open fails.
    void SetPresent(bool present) { Set([&](State& s) { s.present = present; }); }
    // Frames taken per run before the output is full; -1: no limit.
    void SetRoom(int frames) { Set([&](State& s) { s.room = frames; }); }
    // Writes block (whatever their time-out) until Release.
    void Stall() { Set([](State& s) { s.stalled = true; }); }
    void Release() { Set([](State& s) { s.stalled = false; }); }
    // The device goes away: writes report it lost.
    void Unplug() { Set([](State& s) { s.unplugged = true; }); }

    std::vector<Run> Runs() const
    {
        std::lock_guard<std::mutex> lock(mState->mutex);
        return mState->runs;
    }
    int Opens() const
    {
        std::lock_guard<std::mutex> lock(mState->mutex);
        return mState->opens;
    }
    // Whether a write is blocked in the stall.
    bool Stalling() const
    {
        std::lock_guard<std::mutex> lock(mState->mutex);
        return mState->stalling;
    }
    // Waits (a generous while at most) until the runs satisfy the condition.
    bool WaitFor(const std::function<bool(const std::vector<Run>&)>& condition) const
    {
        std::unique_lock<std::mutex> lock(mState->mutex);
        return mState->changed.wait_for(lock, std::chrono::seconds(20), [&] { return condition(mState->runs); });
    }
    bool WaitForStall() const
    {
        std::unique_lock<std::mutex> lock(mState->mutex);
        return mState->changed.wait_for(lock, std::chrono::seconds(20), [&] { return mState->stalling; });
    }

private:
    struct State
    {
        mutable std::mutex mutex;
        std::condition_variable changed;
        bool present = true;
        int room = -1;
        bool stalled = false;
        bool stalling = false;
        bool unplugged = false;
        int opens = 0;
        std::vector<Run> runs;
    };

    class Output : public PlatformSound::Output
    {
    public:
        explicit Output(std::shared_ptr<State> state)
            : mState(std::move(state)), mRun(mState->runs.size() - 1)
        {
        }
        ~Output() override
        {
            std::lock_guard<std::mutex> lock(mState->mutex);
            mState->runs[mRun].closed = true;
            mState->changed.notify_all();
        }

        Write WriteFrames(const std::int16_t* buffer, int frames, int* written, int timeoutMs) override
        {
            *written = 0;
            std::unique_lock<std::mutex> lock(mState->mutex);
            if (mState->stalled)
            {
                mState->stalling = true;
                mState->changed.notify_all();
                mState->changed.wait(lock, [&] { return !mState->stalled; });
                mState->stalling = false;
            }
            if (mState->unplugged)
                return Write::Lost;
            Run& run = mState->runs[mRun];
            const int channels = run.channels;
            int take = frames;
            if (mState->room >= 0)
                take = std::min(take, std::max(0, mState->room - static_cast<int>(run.samples.size()) / channels));
            if (take == 0)
            {
                // Full, as a device between periods: no busy loop.
                lock.unlock();
                std::this_thread::sleep_for(std::chrono::milliseconds(std::min(timeoutMs, 2)));
                return Write::TimedOut;
            }
            run.samples.insert(run.samples.end(), buffer, buffer + static_cast<std::ptrdiff_t>(take) * channels);
            *written = take;
            mState->changed.notify_all();
            return Write::Written;
        }

        int PlayOut() override { return 0; }

        void Drop() override
        {
            std::lock_guard<std::mutex> lock(mState->mutex);
            const Run& run = mState->runs[mRun];
            mState->runs[mRun].closed = true;
            mState->runs.push_back(Run{run.rate, run.channels, {}, false});
            mRun = mState->runs.size() - 1;
            mState->changed.notify_all();
        }

    private:
        std::shared_ptr<State> mState;
        std::size_t mRun;
    };

    void Set(const std::function<void(State&)>& change)
    {
        std::lock_guard<std::mutex> lock(mState->mutex);
        change(*mState);
        mState->changed.notify_all();
    }

    std::shared_ptr<State> mState;
};
