// Plays one movie object from a thread of its own. The main thread steers
// the thread through a record shared under the player's mutex: play from the
// current time, stop, or follow a replay. Each pass of the thread moves the
// movie's clock on by the wall time elapsed (scaled by the replay speed),
// asks the main thread to redraw the movie and stops at the end.
#pragma once

#include "CObject.h"
#include "SMoviePlayback.h"

#include <cstdint>
#include <string>

class GQZTThread;
class GUIQuickTimeMovie;
class PlatformMovie;

class GUIMoviePlayer : public CObject
{
public:
    GUIMoviePlayer(PlatformMovie* movie, GUIQuickTimeMovie* owner);
    // Shutdown.
    ~GUIMoviePlayer() override;
    GUIMoviePlayer(const GUIMoviePlayer&) = delete;
    GUIMoviePlayer& operator=(const GUIMoviePlayer&) = delete;

    // Sets up the record (the owner's playback pointer names it), makes the
    // mutex and starts the thread.
    void Start();
    // One pass of the thread over the record; always 1, so the thread runs
    // until it is stopped.
    static int MoviePlayerThreadLoop(void* record);
    // Plays from the current time; synchronised, from the time elapsed since
    // the start stamp (a tick, ms) at the replay speed. Not synchronised, a
    // movie at its end starts again at 0 and the brain hears 180.
    void Play(std::uint32_t startStamp, bool synchronised);
    // Rests on the next whole frame when playing.
    void Stop();
    void Resume();
    void SetCurrentTimeValue(double value);
    void SetCurrentTimeSeconds(double seconds);
    void Rewind();
    // To the start of the frame shown at that share of the movie.
    void SetCurrentTimePercent(std::int32_t percent);
    // To the next frame; from the last one to the end of the movie.
    void StepForward();
    // To the frame before; nothing from the first.
    void StepBackward();
    // The thread ends (also when the mutex cannot be had in time) and the
    // mutex is closed.
    void Shutdown();
    // Ends every player's thread (their records and mutexes stay for their
    // own Shutdown): the threads look the main window up, so they end before
    // the application brain takes it apart. Main thread only.
    static void StopAllThreads();

    SMoviePlayback& GetPlayback() { return mPlayback; }
    const std::wstring& GetMutexName() const { return mMutexName; }
    // How long Shutdown waits for the mutex before it ends the thread
    // anyway, ms.
    void SetShutdownWaitMs(int milliseconds) { mShutdownWaitMs = milliseconds; }

private:
    static void Pass(SMoviePlayback& record);
    // Asks the main thread to redraw the movie; one request waits at most.
    static void PostRedraw(GUIQuickTimeMovie* movie);

    // --- Direct playback: not on this platform (each fails its check) ---
    void OSPlayMovieAtRate(double rate);
    void OSStopMovie();
    void OSSetCurrentTime(double timeValue);
    void OSRewind();
    // Whether the main frame shows a view (the thread idles without one).
    static bool OSHasActiveView();
    static int OSGetProcessID();
    // Ends the thread and waits for it; nothing without one.
    void StopThread();

    PlatformMovie* mMovie;
    // Never set on this platform: the media layer does not play by itself.
    bool mDirectPlayback = false;
    GUIQuickTimeMovie* mOwner;
    GQZTThread* mThread = nullptr;
    SMoviePlayback mPlayback;
    std::wstring mMutexName;
    int mShutdownWaitMs = 10000;
    // How long a user's play, stop or resume waits for the mutex, ms. The
    // thread holds it while it prerolls the movie, which on a busy machine
    // takes longer than a few milliseconds: a click given up on then would
    // be lost without a word.
    static constexpr int kCommandWaitMs = 1000;
};
