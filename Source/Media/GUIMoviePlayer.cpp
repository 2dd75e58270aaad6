#include "GUIMoviePlayer.h"

#include "GQZTThread.h"
#include "GUIQuickTimeMovie.h"

GUIMoviePlayer::GUIMoviePlayer(PlatformMovie* movie, GUIQuickTimeMovie* owner) : mMovie(movie), mOwner(owner)
{
    (void)mMovie;
    (void)mDirectPlayback;
}

GUIMoviePlayer::~GUIMoviePlayer()
{
    Shutdown();
}

void GUIMoviePlayer::Start()
{
    mPlayback.playState = kMoviePlayStopped;
    mPlayback.movie = mOwner;
    mPlayback.mutex = nullptr;
    mPlayback.threadStatus = 2;
    mPlayback.replay = false;
    if (mOwner)
        mOwner->playback = &mPlayback;
    // A mutex of this process: movies of two running programs do not wait
    // for each other.
    mPlayback.mutex = GQZTThread::OSCreateMutex(L"");
    // No playback thread yet.
    mPlayback.threadStatus = 3;
}

void GUIMoviePlayer::Play(std::uint32_t, bool)
{
    if (mPlayback.mutex && GQZTThread::OSLockMutex(mPlayback.mutex))
    {
        mPlayback.playState = kMoviePlayStart;
        GQZTThread::OSReleaseMutex(mPlayback.mutex);
    }
}

void GUIMoviePlayer::Stop()
{
    if (mPlayback.mutex && GQZTThread::OSLockMutex(mPlayback.mutex))
    {
        mPlayback.playState = kMoviePlayStopped;
        GQZTThread::OSReleaseMutex(mPlayback.mutex);
    }
}

void GUIMoviePlayer::Resume() {}

void GUIMoviePlayer::SetCurrentTimeValue(double value)
{
    if (mPlayback.mutex && mOwner)
        mOwner->SetCurrentTimeValue(value);
}

void GUIMoviePlayer::SetCurrentTimeSeconds(double seconds)
{
    if (mOwner)
        SetCurrentTimeValue(mOwner->timeScale * seconds / mOwner->GetTimeFactor());
}

void GUIMoviePlayer::Shutdown()
{
    delete mThread;
    mThread = nullptr;
    mPlayback.threadStatus = 0;
    // The movie forgets the record with the player that holds it.
    if (mOwner && mOwner->playback == &mPlayback)
        mOwner->playback = nullptr;
    if (mPlayback.mutex)
        GQZTThread::OSDestroyMutex(mPlayback.mutex);
}
