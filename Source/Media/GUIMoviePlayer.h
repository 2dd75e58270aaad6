// Plays one movie object from a thread of its own, steered through a record
// shared with that thread. So far it holds the record and its mutex and
// moves the movie's clock on request; the playback thread comes with the
// player itself.
#pragma once

#include "CObject.h"
#include "SMoviePlayback.h"

#include <cstdint>

class GQZTThread;
class GUIQuickTimeMovie;
class PlatformMovie;

class GUIMoviePlayer : public CObject
{
public:
    GUIMoviePlayer(PlatformMovie* movie, GUIQuickTimeMovie* owner);
    ~GUIMoviePlayer() override;
    GUIMoviePlayer(const GUIMoviePlayer&) = delete;
    GUIMoviePlayer& operator=(const GUIMoviePlayer&) = delete;

    // Sets up the record (the owner's playback pointer names it) and its
    // mutex.
    void Start();
    void Play(std::uint32_t startStamp, bool synchronised);
    void Stop();
    void Resume();
    void SetCurrentTimeValue(double value);
    void SetCurrentTimeSeconds(double seconds);
    // The thread stops; the mutex is closed.
    void Shutdown();

    SMoviePlayback& GetPlayback() { return mPlayback; }

private:
    PlatformMovie* mMovie;
    // Never set on this platform: the media layer does not play by itself.
    bool mDirectPlayback = false;
    GUIQuickTimeMovie* mOwner;
    GQZTThread* mThread = nullptr;
    SMoviePlayback mPlayback;
};
