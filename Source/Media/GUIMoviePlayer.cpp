/*
 * Moves a movie's clock on from a worker thread while other code steers it. Play, Stop and Resume
 * leave a play state in a record guarded by the player's mutex; the thread runs Pass over that
 * record again and again, and Pass carries the state out by starting the media, advancing the
 * clock or stopping the media. Pass asks for redraws by posted message instead of drawing. Start
 * has to come first, because without a mutex the commands change no state. Shutdown waits for the
 * thread to end before it lets go of the record and the mutex.
 */
#include "GUIMoviePlayer.h"

#include "GApplicationBrain.h"
#include "GMainWindow.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GQZTThread.h"
#include "GTimeUtils.h"
#include "GUIQuickTimeMovie.h"
#include "PlatformMovie.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <vector>

namespace
{
// Numbers the players' mutexes.
std::atomic<int> sMutexCounter{0};

// The players that exist (made and deleted on the main thread).
std::vector<GUIMoviePlayer*>& Players()
{
    // Built at the first call, so it does not depend on the order in which static objects of
    // different files are set up.
    static std::vector<GUIMoviePlayer*> players;
    return players;
}

} // namespace

GUIMoviePlayer::GUIMoviePlayer(PlatformMovie* movie, GUIQuickTimeMovie* owner) : mMovie(movie), mOwner(owner)
{
    (void)mMovie;
    (void)mDirectPlayback;
    // Listed from construction on, so that StopAllThreads also reaches a player that Start has not
    // yet run for; it has no thread, and StopThread then does nothing.
    Players().push_back(this);
}

GUIMoviePlayer::~GUIMoviePlayer()
{
    // The thread uses mPlayback, a member of this object, so it must be over before destruction
    // goes any further.
    Shutdown();
    std::vector<GUIMoviePlayer*>& players = Players();
    players.erase(std::remove(players.begin(), players.end(), this), players.end());
}

void GUIMoviePlayer::StopAllThreads()
{
    // StopThread leaves the list itself alone, so the loop stays valid while the threads end one
    // by one.
    for (GUIMoviePlayer* player : Players())
        player->StopThread();
}

void GUIMoviePlayer::StopThread()
{
    if (!mThread)
        return;
    // The wait comes before the delete, since a running thread still needs its object. The pointer
    // is then cleared, so that Shutdown after StopAllThreads finds nothing left to stop.
    mThread->StopAndWait();
    delete mThread;
    mThread = nullptr;
}

void GUIMoviePlayer::Start()
{
    // The record is filled in and its mutex made before a thread gets its address, so a first pass
    // cannot meet half-set fields.
    mPlayback.playState = kMoviePlayStopped;
    mPlayback.movie = mOwner;
    mPlayback.mutex = nullptr;
    mPlayback.threadStatus = 2;
    mPlayback.replay = false;
    if (mOwner)
        mOwner->playback = &mPlayback;
    // Named mutexes are shared by every process of the user: the process
    // id keeps two running programs' movies from waiting for each other.
    mMutexName = L"DunmarPro3-MovieMutex" + std::to_wstring(OSGetProcessID()) + L"-" +
                 std::to_wstring(sMutexCounter.fetch_add(1));
    mPlayback.mutex = GQZTThread::OSCreateMutex(mMutexName);
    // Status 3 marks a Start that made no thread, for want of an owner or because a thread is
    // there already. Shutdown leaves that status alone while it holds the mutex.
    if (mThread || !mOwner)
    {
        mPlayback.threadStatus = 3;
        mPlayback.playState = kMoviePlayStopped;
    }
    else
        mThread = new GQZTThread(&MoviePlayerThreadLoop, nullptr, nullptr, nullptr, nullptr, &mPlayback, 0, false);
    if (mOwner && mThread)
        mThread->OSStart(GQZTThread::kPriorityNormal);
}

int GUIMoviePlayer::MoviePlayerThreadLoop(void* record)
{
    // Passes that return early, for instance without a view, are counted too.
    if (auto* playback = static_cast<SMoviePlayback*>(record))
    {
        Pass(*playback);
        ++playback->passes;
    }
    return 1;
}

void GUIMoviePlayer::Pass(SMoviePlayback& record)
{
    GApplicationBrain* brain = GetAppBrain();
    GMainWindow* window = brain ? brain->GetMainWindow() : nullptr;
    // Returning here leaves lastTick as it was, so the idle time is part of the interval that the
    // next playing pass measures.
    if (!window || !window->GetFrame() || !OSHasActiveView())
        return;
    // State, movie and replay flag are copied under one lock and the mutex is released at once, so
    // the work below does not hold up a command. The price is that the copies can go stale, which
    // is why the cases below look at playState again under the lock.
    if (!GQZTThread::OSTryLockMutex(record.mutex, 100))
        return;
    std::int32_t state = record.playState;
    GUIQuickTimeMovie* movie = record.movie;
    const bool replay = record.replay;
    GQZTThread::OSReleaseMutex(record.mutex);

    // A movie whose page is no longer shown is stopped. The local state changes only together with
    // the record: if the mutex is not had within 100 ms, this pass goes on with the state it read.
    if (movie && !movie->IsOnCurrentPage())
    {
        if (GQZTThread::OSTryLockMutex(record.mutex, 100))
        {
            record.playState = kMoviePlayStopped;
            GQZTThread::OSReleaseMutex(record.mutex);
            state = kMoviePlayStopped;
        }
    }
    PlatformMovie* media = movie ? movie->movie.get() : nullptr;

    switch (state)
    {
    case kMoviePlayStart:
        // The tick starts afresh here, so the first playing pass does not count the time the movie
        // stood still.
        record.lastTick = GTimeUtils::GetMilliseconds();
        record.interval = 0;
        if (movie)
        {
            record.rate = movie->GetReplaySpeed();
            const std::int32_t rate = GUIQuickTime::DoubleToFixed(record.rate);
            // If the mutex is not had in time, the record still says start, and the next pass
            // tries again.
            if (GQZTThread::OSTryLockMutex(record.mutex, 500))
            {
                // A stop given since the state was read stands: the movie is
                // not started after it.
                const bool start = record.playState == kMoviePlayStart;
                if (start)
                {
                    record.playState = kMoviePlayPlaying;
                    const std::int32_t t = GUIQuickTimeMovie::WholeTimeValue(movie->currentTimeValue);
                    if (media)
                    {
                        media->SetTimeValue(t);
                        media->Preroll(0, rate);
                        media->SetTimeValue(t);
                    }
                }
                GQZTThread::OSReleaseMutex(record.mutex);
                // The media is started after the mutex is released, and the rate is set after the
                // start.
                if (media && start)
                {
                    media->Start();
                    media->SetRate(rate);
                }
            }
        }
        if (!replay && movie)
            PostRedraw(movie);
        break;
    case kMoviePlayPlaying:
    {
        // Unsigned subtraction gives the right interval across the wrap of the tick counter: from
        // 0xFFFFFFF0 to 0x00000010 is 32 ms.
        const std::uint32_t now = GTimeUtils::GetMilliseconds();
        const std::uint32_t last = record.lastTick;
        record.interval = now - last;
        const double seconds = record.interval / 1000.0;
        record.lastTick = now;
        if (!movie || replay)
            break;
        bool advanced = false;
        if (!GQZTThread::OSTryLockMutex(record.mutex, 200))
            // The time of this pass goes to the next.
            record.lastTick = last;
        else
        {
            // A stop given since the state was read stands: the clock stays
            // on the frame the stop chose.
            if (record.playState == kMoviePlayPlaying)
            {
                // The clock moves and the end is tested under one lock. At the end the state turns
                // to stopped, and the next pass stops the media in the case below.
                movie->Advance(movie->GetTimeFactor() * seconds);
                advanced = true;
                if (movie->IsAtEnd())
                    record.playState = kMoviePlayStopped;
            }
            GQZTThread::OSReleaseMutex(record.mutex);
        }
        if (advanced)
            PostRedraw(movie);
        break;
    }
    case kMoviePlayStopped:
        if (media)
            media->Stop();
        break;
    default:
        break;
    }
}

void GUIMoviePlayer::PostRedraw(GUIQuickTimeMovie* movie)
{
    // Queued requests of one object and id are one: a slow main thread gets
    // one redraw, not a backlog.
    GMessenger::PostMessageToObject(movie->GetID(), Msg::kRedraw, "GUIMoviePlayer::PostRedraw", __FILE__,
                                    __LINE__);
}

void GUIMoviePlayer::Play(std::uint32_t startStamp, bool synchronised)
{
    if (!mOwner)
        return;
    // The elapsed time is scaled by the replay speed: 1500 ms after the stamp at speed 2, the
    // movie is put at 3 seconds.
    const double rate = mOwner->GetReplaySpeed();
    // A stamp still to come gives a negative time.
    const auto elapsed = static_cast<std::int32_t>(GTimeUtils::GetMilliseconds() - startStamp);
    const double t = elapsed * rate / 1000.0;
    if (synchronised)
        SetCurrentTimeSeconds(t < 0.0 ? 0.0 : t);
    else if (mOwner->IsAtEnd())
        Rewind();
    if (!mPlayback.mutex || !GQZTThread::OSTryLockMutex(mPlayback.mutex, kCommandWaitMs))
        return;
    // The position is set before the state, so the thread starts from the new time. When the mutex
    // is not had, the position has changed but play does not begin and the offset message is not
    // sent.
    mPlayback.playState = kMoviePlayStart;
    GQZTThread::OSReleaseMutex(mPlayback.mutex);
    if (!synchronised)
        if (GApplicationBrain* brain = GetAppBrain())
        {
            double offset = mOwner->GetTimeOffset();
            brain->Message(Msg::kReplayTimeOffset, &offset);
        }
}

void GUIMoviePlayer::Stop()
{
    // The time is read before the wait for the mutex, so the frame to rest on follows from the
    // moment of the call and not from passes made during the wait.
    const double value = mOwner ? mOwner->GetCurrentTimeValue() : 0.0;
    if (!mPlayback.mutex || !GQZTThread::OSTryLockMutex(mPlayback.mutex, kCommandWaitMs))
        return;
    // The clock is set while the mutex is held, so the thread cannot advance it between this and
    // the new state.
    if (mPlayback.playState == kMoviePlayPlaying && mOwner)
        SetCurrentTimeValue(mOwner->NextFrameAfter(value));
    mPlayback.playState = kMoviePlayStopped;
    GQZTThread::OSReleaseMutex(mPlayback.mutex);
}

void GUIMoviePlayer::Resume()
{
    if (!mPlayback.mutex || !GQZTThread::OSTryLockMutex(mPlayback.mutex, kCommandWaitMs))
        return;
    // Resuming goes through the start state, so the thread takes the speed and the tick anew and
    // puts the media at the current time.
    mPlayback.playState = kMoviePlayStart;
    GQZTThread::OSReleaseMutex(mPlayback.mutex);
}

void GUIMoviePlayer::SetCurrentTimeValue(double value)
{
    if (mPlayback.mutex && mOwner)
        mOwner->SetCurrentTimeValue(value);
}

void GUIMoviePlayer::SetCurrentTimeSeconds(double seconds)
{
    // Seconds become time units: with a time scale of 600 and a time factor of 2, 3 seconds give
    // 600 * 3 / 2 = 900.
    if (mOwner)
        SetCurrentTimeValue(mOwner->timeScale * seconds / mOwner->GetTimeFactor());
}

void GUIMoviePlayer::Rewind()
{
    SetCurrentTimeSeconds(0.0);
}

void GUIMoviePlayer::SetCurrentTimePercent(std::int32_t percent)
{
    // The slider lands on the start of the frame it shows, so that the time
    // shown and marked is that frame's.
    if (mOwner)
        SetCurrentTimeValue(mOwner->ShownFrameStart(mOwner->GetDurationTimeValue() * percent / 100.0));
}

void GUIMoviePlayer::StepForward()
{
    if (!mOwner)
        return;
    const std::int32_t value = GUIQuickTimeMovie::WholeTimeValue(std::trunc(mOwner->GetCurrentTimeValue()));
    // A negative answer means that no later frame was found; the clock then goes to the end of the
    // movie. The 0.01 keeps a product such as 2999.9999 from being cut to 2999.
    double next = mOwner->NextInterestingTime(value, 1.0);
    if (next < 0.0)
        next = GUIQuickTimeMovie::WholeTimeValue(std::trunc(mOwner->GetDuration() * mOwner->timeScale + 0.01));
    SetCurrentTimeValue(next);
}

void GUIMoviePlayer::StepBackward()
{
    if (!mOwner)
        return;
    const std::int32_t value = GUIQuickTimeMovie::WholeTimeValue(std::trunc(mOwner->GetCurrentTimeValue()));
    const double previous = mOwner->NextInterestingTime(value, -1.0);
    if (previous >= 0.0)
        SetCurrentTimeValue(previous);
}

void GUIMoviePlayer::Shutdown()
{
    if (mPlayback.mutex && GQZTThread::OSTryLockMutex(mPlayback.mutex, mShutdownWaitMs))
    {
        if (mPlayback.threadStatus != 3)
        {
            mPlayback.threadStatus = 0;
            mPlayback.playState = kMoviePlayStopped;
        }
        GQZTThread::OSReleaseMutex(mPlayback.mutex);
    }
    // The thread has left its loop before the record it runs on goes,
    // whether or not the mutex could be had.
    StopThread();
    mPlayback.threadStatus = 0;
    // The movie forgets the record with the player that holds it.
    if (mOwner && mOwner->playback == &mPlayback)
        mOwner->playback = nullptr;
    if (mPlayback.mutex)
        GQZTThread::OSDestroyMutex(mPlayback.mutex);
}
