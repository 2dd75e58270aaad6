// A movie's sound on generated movies whose sample n names its place, played
// through the player's real thread into a recording sound output.
#include "MovieFixture.h"

#include "FakeSoundOutput.h"
#include "GQZTThread.h"
#include "GUIMoviePlayer.h"
#include "GXMouseEvent.h"
#include "GTextUtils.h"
#include "GXMovieController.h"
#include "ModalDialogs.h"
#include "PlatformMovie.h"
#include "SMoviePlayback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace
{
using SoundRun = FakeSoundOutput::Run;

// 30 frames at 25 a second (time scale 25) with 8000 sound samples a second:
// frame n starts at sample 320 n. The sound comes in packets of two frames',
// so an odd frame's sound starts within one.
class MovieSound : public MovieFixture
{
protected:
    void SetUp() override
    {
        mMovie = Insert(Movie("sound.avi", Spec()));
        ASSERT_NE(nullptr, mMovie);
        ASSERT_NE(nullptr, mMovie->player);
        ASSERT_EQ(25, mMovie->timeScale);
        ASSERT_TRUE(mMovie->movie->HasSound());
    }
    void TearDown() override
    {
        // The sound threads end once their movies are gone.
        mMovie->ResetMedia();
        mOutput.Release();
        EXPECT_TRUE(PlatformMovie::WaitForSoundThreads(20000));
    }

    static MovieSpec Spec(int channels = 1)
    {
        MovieSpec spec;
        spec.soundRate = 8000;
        spec.soundChannels = channels;
        spec.soundChunkFrames = 2;
        return spec;
    }

    GUIMoviePlayer& Player() { return *mMovie->player; }
    // A button of the movie's bar.
    void Press(int id)
    {
        GXMovieController* bar = mMovie->movieController;
        ASSERT_NE(nullptr, bar);
        bar->ControlEvent(bar->GetControl(id), GXMouseEvent());
    }
    SMoviePlayback& Record() { return Player().GetPlayback(); }

    std::int32_t State()
    {
        GQZTThread::OSLockMutex(Record().mutex);
        const std::int32_t state = Record().playState;
        GQZTThread::OSReleaseMutex(Record().mutex);
        return state;
    }
    static bool WaitFor(const std::function<bool()>& condition)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition())
        {
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool WaitForFullPass()
    {
        const std::uint64_t from = Record().passes;
        return WaitFor([&] { return Record().passes >= from + 2; });
    }
    bool WaitForState(std::int32_t state)
    {
        return WaitFor([&] { return State() == state; });
    }

    // Waits until the last run holds samples; that run.
    SoundRun LastRunWithSamples()
    {
        EXPECT_TRUE(mOutput.WaitFor([](const std::vector<SoundRun>& runs)
                                    { return !runs.empty() && !runs.back().samples.empty(); }));
        const std::vector<SoundRun> runs = mOutput.Runs();
        return runs.empty() ? SoundRun() : runs.back();
    }
    // The samples are the sound's own from sample `from` on, one channel.
    static void ExpectSoundFrom(const SoundRun& run, std::int64_t from)
    {
        ASSERT_FALSE(run.samples.empty());
        EXPECT_EQ(MovieFixtures::SoundSample(from), run.samples.front());
        for (std::size_t i = 0; i < run.samples.size(); ++i)
            if (run.samples[i] != MovieFixtures::SoundSample(from + static_cast<std::int64_t>(i)))
            {
                ADD_FAILURE() << "sample " << i << " of the run is " << run.samples[i];
                return;
            }
    }
    bool WaitUntilAllClosed()
    {
        return mOutput.WaitFor(
            [](const std::vector<SoundRun>& runs)
            {
                return !runs.empty() &&
                       std::all_of(runs.begin(), runs.end(), [](const SoundRun& run) { return run.closed; });
            });
    }

    FakeSoundOutput mOutput;
    GUIQuickTimeMovie* mMovie = nullptr;
};

// Through the movie bar's play (5750), stop (5751) and step (5754) buttons.
TEST_F(MovieSound, PlayingAtSpeedOneSoundsFromTheMovieTimeAndStopsAndStartsWithThePicture)
{
    // 0.1 s a run: the sound plays on while the test looks.
    mOutput.SetRoom(800);
    mMovie->SetCurrentTimeValue(11);
    Press(5750);
    ASSERT_TRUE(WaitForState(kMoviePlayPlaying));
    SoundRun run = LastRunWithSamples();
    EXPECT_EQ(8000, run.rate);
    EXPECT_EQ(1, run.channels);
    ExpectSoundFrom(run, 11 * 320);

    // The thread's next pass stops the media layer, and the sound with it.
    Press(5751);
    ASSERT_TRUE(WaitForFullPass());
    EXPECT_TRUE(WaitUntilAllClosed());
    const int opens = mOutput.Opens();

    // Stepping and painting while stopped sound nothing.
    Press(5754);
    ASSERT_EQ(13.0, mMovie->GetCurrentTimeValue());
    mMovie->movie->SetTimeValue(13);
    ASSERT_TRUE(WaitForFullPass());
    EXPECT_EQ(opens, mOutput.Opens());

    // Playing again sounds from where the picture is.
    const std::size_t before = mOutput.Runs().size();
    Press(5750);
    ASSERT_TRUE(mOutput.WaitFor([&](const std::vector<SoundRun>& runs)
                                { return runs.size() > before && !runs.back().samples.empty(); }));
    ExpectSoundFrom(mOutput.Runs().back(), 13 * 320);

    // A new time while it plays drops what was queued and sounds from
    // there; a pass's restart of the clock does the same.
    mMovie->movie->SetTimeValue(20);
    ASSERT_TRUE(mOutput.WaitFor(
        [](const std::vector<SoundRun>& runs)
        { return !runs.back().samples.empty() && runs.back().samples.front() == MovieFixtures::SoundSample(20 * 320); }));
    ExpectSoundFrom(mOutput.Runs().back(), 20 * 320);
}

TEST_F(MovieSound, TheWholeSoundIsHandedOverToItsEndAndTheOutputClosed)
{
    Player().Play(0, false);
    ASSERT_TRUE(WaitUntilAllClosed());
    const std::vector<SoundRun> runs = mOutput.Runs();
    ASSERT_FALSE(runs.empty());
    ExpectSoundFrom(runs.back(), 0);
    EXPECT_EQ(30u * 320u, runs.back().samples.size());
}

// Silent cases: the picture plays all the same.
struct SilentCase
{
    const char* name;
    std::function<void(MovieSound&, GUIQuickTimeMovie&, FakeSoundOutput&)> setUp;
    // Whether the thread moves the movie's time on (not while it follows a
    // replay, which sets the time).
    bool advances;
};

void PrintTo(const SilentCase& c, std::ostream* os)
{
    *os << c.name;
}

class SilentMovieSound : public MovieSound, public ::testing::WithParamInterface<SilentCase>
{
};

TEST_P(SilentMovieSound, NothingIsPlayedAndThePicturePlays)
{
    GetParam().setUp(*this, *mMovie, mOutput);
    if (GetParam().advances)
        Player().Play(0, false);
    else
        Player().Play(mClock.Now(), true);
    ASSERT_TRUE(WaitForState(kMoviePlayPlaying));
    ASSERT_TRUE(WaitForFullPass());
    const double before = mMovie->GetCurrentTimeValue();
    mClock.Advance(200);
    ASSERT_TRUE(WaitForFullPass());
    if (GetParam().advances)
    {
        EXPECT_GT(mMovie->GetCurrentTimeValue(), before);
    }
    EXPECT_NE(0, mMovie->movie->GetRate());
    EXPECT_EQ(kMoviePlayPlaying, State());
    const std::vector<SoundRun> runs = mOutput.Runs();
    EXPECT_TRUE(std::all_of(runs.begin(), runs.end(), [](const SoundRun& run) { return run.samples.empty(); }));
}

INSTANTIATE_TEST_SUITE_P(
    MovieSound, SilentMovieSound,
    ::testing::Values(SilentCase{"TwiceTheSpeed", [](MovieSound&, GUIQuickTimeMovie& movie, FakeSoundOutput&)
                                 { movie.SetReplaySpeed(2.0); },
                                 true},
                      SilentCase{"FollowingAReplay", [](MovieSound&, GUIQuickTimeMovie& movie, FakeSoundOutput&)
                                 { movie.SetReplayMode(true); },
                                 false},
                      SilentCase{"NoOutputDevice", [](MovieSound&, GUIQuickTimeMovie&, FakeSoundOutput& output)
                                 { output.SetPresent(false); },
                                 true}),
    [](const ::testing::TestParamInfo<SilentCase>& info) { return std::string(info.param.name); });

TEST_F(MovieSound, LeavingTheReplaySoundsFromTheClockAndADeviceFoundLaterIsUsed)
{
    mOutput.SetRoom(800);
    mMovie->SetReplayMode(true);
    mMovie->SetCurrentTimeValue(5);
    Player().Play(mClock.Now(), true);
    ASSERT_TRUE(WaitForState(kMoviePlayPlaying));
    ASSERT_TRUE(WaitForFullPass());
    EXPECT_EQ(0, mOutput.Opens());
    // The replay set the time, then lets go of the movie.
    mMovie->movie->SetTimeValue(5);
    mMovie->SetReplayMode(false);
    ExpectSoundFrom(LastRunWithSamples(), 5 * 320);

    // Without a device the movie plays silent; the next start finds one.
    Player().Stop();
    ASSERT_TRUE(WaitForFullPass());
    ASSERT_TRUE(WaitUntilAllClosed());
    mOutput.SetPresent(false);
    const int opens = mOutput.Opens();
    Player().Play(0, false);
    ASSERT_TRUE(WaitFor([&] { return mOutput.Opens() > opens; }));
    Player().Stop();
    ASSERT_TRUE(WaitForFullPass());
    mOutput.SetPresent(true);
    const std::size_t before = mOutput.Runs().size();
    Player().Play(0, false);
    EXPECT_TRUE(mOutput.WaitFor([&](const std::vector<SoundRun>& runs)
                                { return runs.size() > before && !runs.back().samples.empty(); }));
}

TEST_F(MovieSound, AnOutputThatStallsOrGoesAwayLeavesThePicturePlaying)
{
    mOutput.Stall();
    mMovie->SetCurrentTimeValue(10);
    Player().Play(0, false);
    ASSERT_TRUE(mOutput.WaitForStall());
    ASSERT_TRUE(WaitForState(kMoviePlayPlaying));
    ASSERT_TRUE(WaitForFullPass());
    const double before = mMovie->GetCurrentTimeValue();
    mClock.Advance(200);
    ASSERT_TRUE(WaitForFullPass());
    EXPECT_GT(mMovie->GetCurrentTimeValue(), before);
    // Stopping, seeking and playing again do not wait for the sound.
    Player().Stop();
    ASSERT_TRUE(WaitForFullPass());
    EXPECT_EQ(0, mMovie->movie->GetRate());
    Player().Rewind();
    Player().Play(0, false);
    ASSERT_TRUE(WaitForState(kMoviePlayPlaying));
    ASSERT_TRUE(WaitForFullPass());
    EXPECT_TRUE(mOutput.Stalling());

    // Released, the sound follows the last order: from the rewound start,
    // and as much later as the picture has gone on meanwhile.
    mClock.Advance(100);
    mOutput.SetRoom(800);
    mOutput.Release();
    ASSERT_TRUE(mOutput.WaitFor([](const std::vector<SoundRun>& runs)
                                { return runs.size() > 1 && !runs.back().samples.empty(); }));
    ExpectSoundFrom(mOutput.Runs().back(), 800);

    // Unplugged: the output is closed and the picture goes on.
    mOutput.Unplug();
    mMovie->movie->SetTimeValue(10);
    ASSERT_TRUE(WaitUntilAllClosed());
    const double now = mMovie->GetCurrentTimeValue();
    mClock.Advance(200);
    ASSERT_TRUE(WaitForFullPass());
    EXPECT_GT(mMovie->GetCurrentTimeValue(), now);
    EXPECT_EQ(kMoviePlayPlaying, State());
}

TEST_F(MovieSound, AMovieGoesWhileItsOutputStalls)
{
    mOutput.Stall();
    Player().Play(0, false);
    ASSERT_TRUE(mOutput.WaitForStall());
    // The movie and its sound's orders go at once; the thread ends after.
    mMovie->ResetMedia();
    EXPECT_EQ(nullptr, mMovie->movie.get());
    EXPECT_FALSE(PlatformMovie::WaitForSoundThreads(0));
    mOutput.Release();
    EXPECT_TRUE(PlatformMovie::WaitForSoundThreads(20000));
}

// Mono stays mono and two channels two; more are mixed down to two.
TEST_F(MovieSound, TheOutputHasTheSoundsChannelsUpToTwo)
{
    const struct
    {
        int channels;
        int played;
    } cases[] = {{2, 2}, {6, 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.channels);
        const std::string name = "channels" + std::to_string(c.channels) + ".avi";
        GUIQuickTimeMovie* movie = Insert(Movie(name, Spec(c.channels)));
        ASSERT_NE(nullptr, movie);
        const std::size_t before = mOutput.Runs().size();
        movie->player->Play(0, false);
        ASSERT_TRUE(mOutput.WaitFor([&](const std::vector<SoundRun>& runs)
                                    { return runs.size() > before && !runs.back().samples.empty(); }));
        const SoundRun run = mOutput.Runs().back();
        EXPECT_EQ(c.played, run.channels);
        if (c.channels == 2)
        {
            // Interleaved: both channels of frame n carry sample n.
            ASSERT_GE(run.samples.size(), 4u);
            EXPECT_EQ((std::vector<std::int16_t>{0, 0, 1, 1}),
                      std::vector<std::int16_t>(run.samples.begin(), run.samples.begin() + 4));
        }
        movie->ResetMedia();
    }
}

TEST_F(MovieSound, AMovieOfSoundOnlyPlaysItsSound)
{
    ASSERT_TRUE(MovieFixtures::WriteSoundOnly(mFolder.Narrow("only.wav"), 1.0));
    GUIQuickTimeMovie* sound = Insert(mFolder.Wide("only.wav"));
    ASSERT_NE(nullptr, sound);
    ASSERT_FALSE(sound->hasPicture);
    // Half a second in (time scale 1000).
    sound->SetCurrentTimeValue(500);
    sound->player->Play(0, false);
    ExpectSoundFrom(LastRunWithSamples(), 4000);
    sound->ResetMedia();
}
} // namespace

namespace
{
TEST_F(MovieSound, WithoutASoundOutputTheMoviePlaysSilentAndTheUserIsToldOnce)
{
    PlatformMovie::ResetMissingSoundOutput();
    ScopedMessageBoxLog boxes;
    mOutput.SetPresent(false);
    for (int start = 0; start < 2; ++start)
    {
        const int opens = mOutput.Opens();
        Player().Play(0, false);
        ASSERT_TRUE(WaitFor([&] { return mOutput.Opens() > opens; }));
        // The player's redraws reach the movie on the main thread.
        ASSERT_TRUE(WaitFor(
            [&]
            {
                mMovie->Message(573, nullptr);
                return !boxes.Texts().empty();
            }));
        Player().Stop();
        ASSERT_TRUE(WaitForFullPass());
    }
    mMovie->Message(573, nullptr);
    ASSERT_EQ(1u, boxes.Texts().size()) << "told once, not at every start";
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_QT_NO_SOUND_OUTPUT"), boxes.Texts().front());
    PlatformMovie::ResetMissingSoundOutput();
}
} // namespace
