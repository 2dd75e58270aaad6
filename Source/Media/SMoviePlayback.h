// The record a movie's player shares with its playback thread.
#pragma once

#include "GQZTThread.h"

#include <atomic>
#include <cstdint>

class GUIQuickTimeMovie;

enum EMoviePlayState : std::int32_t
{
    // Start playing from the current time at the next pass.
    kMoviePlayStart = 0,
    kMoviePlayPlaying = 1,
    kMoviePlayStopped = 2
};

struct SMoviePlayback
{
    std::int32_t playState = kMoviePlayStart;
    GUIQuickTimeMovie* movie = nullptr;
    // Guards the play state and the replay flag.
    GQZTThread::OSMutex mutex = nullptr;
    // 2 thread created, 3 no thread was created, 0 stopped.
    std::int32_t threadStatus = 0;
    // The movie follows a replay: the thread neither advances nor redraws it.
    bool replay = false;

    // The thread's own: the tick of its last pass (ms), the interval since
    // the pass before, and the rate the media layer was started at. Each
    // player measures its own passes, so movies playing side by side each
    // keep their speed.
    std::uint32_t lastTick = 0;
    std::uint32_t interval = 0;
    double rate = 1.0;
    // The passes the thread has made.
    std::atomic<std::uint64_t> passes{0};
};
