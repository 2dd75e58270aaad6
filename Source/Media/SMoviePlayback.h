// The record a movie's player shares with its playback thread.
#pragma once

#include "GQZTThread.h"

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
};
