// The tones of audio graphs and meters, played by the real tone player into a
// recording sound output (the one movies' sound goes to).
#include "FakeSoundOutput.h"
#include "PlatformTonePlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

// How long the tone held its caller, in milliseconds.
long long Play(int frequency, int milliseconds)
{
    const Clock::time_point start = Clock::now();
    PlatformTonePlayer().PlayTone(frequency, milliseconds);
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

int RisingZeroCrossings(const std::vector<std::int16_t>& samples)
{
    int crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        if (samples[i - 1] < 0 && samples[i] >= 0)
            ++crossings;
    return crossings;
}
} // namespace

TEST(TonePlayer, PlaysTheSineWaveOfTheFrequencyForTheLengthAsMono16BitAt22050)
{
    FakeSoundOutput output;
    struct Case
    {
        int frequency;
        int milliseconds;
    };
    for (const Case c : {Case{440, 100}, Case{1000, 250}, Case{220, 60}})
    {
        const std::size_t runsBefore = output.Runs().size();
        EXPECT_GE(Play(c.frequency, c.milliseconds), c.milliseconds) << c.frequency;
        const std::vector<FakeSoundOutput::Run> runs = output.Runs();
        ASSERT_EQ(runsBefore + 1, runs.size()) << c.frequency;
        const FakeSoundOutput::Run& run = runs.back();
        EXPECT_EQ(22050, run.rate);
        EXPECT_EQ(1, run.channels);
        EXPECT_TRUE(run.closed);
        // 22050 samples a second for the length.
        ASSERT_EQ(static_cast<std::size_t>(22050LL * c.milliseconds / 1000), run.samples.size()) << c.frequency;
        // One rising zero crossing per period: frequency x length.
        const int periods = c.frequency * c.milliseconds / 1000;
        EXPECT_NEAR(periods, RisingZeroCrossings(run.samples), 1) << c.frequency;
        // Half of full scale, faded in and out so that tones in a row do not click.
        int peak = 0;
        for (std::int16_t sample : run.samples)
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        EXPECT_NEAR(16384, peak, 2) << c.frequency;
        EXPECT_LE(std::abs(run.samples.front()), 1);
        EXPECT_LE(std::abs(run.samples.back()), 1);
    }
}

// Silence, a missing device, an unplugged one and one that takes nothing all
// hold the caller for the tone's length, never much more than a second past it.
TEST(TonePlayer, WithoutSoundTheCallerWaitsTheToneOut)
{
    FakeSoundOutput output;
    EXPECT_GE(Play(-1, 80), 80);
    EXPECT_GE(Play(0, 40), 40);
    EXPECT_EQ(0, output.Opens());
    EXPECT_EQ(0, Play(440, 0));
    EXPECT_EQ(0, output.Opens());

    output.SetPresent(false);
    const long long absent = Play(440, 80);
    EXPECT_GE(absent, 80);
    EXPECT_LT(absent, 1080);
    EXPECT_EQ(1, output.Opens());
    EXPECT_TRUE(output.Runs().empty());

    output.SetPresent(true);
    output.Unplug();
    const long long unplugged = Play(440, 80);
    EXPECT_GE(unplugged, 80);
    EXPECT_LT(unplugged, 1080);
    ASSERT_EQ(1u, output.Runs().size());
    EXPECT_TRUE(output.Runs()[0].samples.empty());
}

TEST(TonePlayer, AnOutputThatStopsTakingIsLeftASecondPastTheTone)
{
    FakeSoundOutput output;
    output.SetRoom(500);
    const long long held = Play(440, 100);
    EXPECT_GE(held, 1090);
    EXPECT_LT(held, 3000);
    ASSERT_EQ(1u, output.Runs().size());
    EXPECT_EQ(500u, output.Runs()[0].samples.size());
    EXPECT_TRUE(output.Runs()[0].closed);
}
