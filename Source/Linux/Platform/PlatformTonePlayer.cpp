/*
 * Plays sine tones and holds the caller for each tone's whole length, whether or not a sound
 * output opens. PlayTone fills a buffer through MakeSamples, feeds it to the output through Play,
 * then sleeps for whatever time is left. Get hands out either the installed player or the built-in
 * one. The installed pointer has no lock, so changing it while another thread calls Get needs
 * outside coordination.
 */
#include "PlatformTonePlayer.h"

#include "PlatformSound.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <thread>
#include <vector>

namespace
{
PlatformTonePlayer* sInstalled = nullptr;

void Silence(int milliseconds)
{
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Writes the samples and lets them be heard; gives up at the deadline or
// when the output goes away.
void Play(PlatformSound::Output& output, const std::int16_t* samples, int count,
          std::chrono::steady_clock::time_point deadline)
{
    const auto left = [&deadline]
    {
        // A deadline that has passed gives a negative rest, which becomes 0 and ends both loops
        // below.
        const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        return static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, rest.count()));
    };
    while (count > 0 && left() > 0)
    {
        int written = 0;
        // No single write is given more than 50 ms, or the time left if that is less, so the
        // deadline is looked at again between writes.
        const PlatformSound::Output::Write result = output.WriteFrames(samples, count, &written, std::min(left(), 50));
        if (result == PlatformSound::Output::Write::Lost || result == PlatformSound::Output::Write::Failed)
            return;
        // Keeps the pointer and the remaining count inside the buffer whatever number the output
        // reports.
        written = std::clamp(written, 0, count);
        samples += written;
        count -= written;
    }
    // The end of the tone is heard before the output closes.
    while (left() > 0 && output.PlayOut() > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(left(), 5)));
}
} // namespace

void PlatformTonePlayer::MakeSamples(int frequency, int milliseconds, short* samples, int count)
{
    (void)milliseconds;
    // At 22050 samples a second the fade is at most 110 samples, about 5 ms. A very short tone of
    // 100 samples fades over 25 at each end, so the two ramps cannot overlap.
    const int fade = std::min(count / 4, kSampleRate / 200);
    for (int i = 0; i < count; ++i)
    {
        double gain = 0.5;
        if (fade > 0 && i < fade)
            gain *= static_cast<double>(i) / fade;
        else if (fade > 0 && count - 1 - i < fade)
            gain *= static_cast<double>(count - 1 - i) / fade;
        // The product starts with a double, so frequency times i is not computed as an int and
        // cannot overflow one in long tones.
        const double phase = 2 * std::numbers::pi * frequency * i / kSampleRate;
        samples[i] = static_cast<short>(std::lround(32767 * gain * std::sin(phase)));
    }
}

bool PlatformTonePlayer::CanPlayTones()
{
    return PlatformSound::OpenOutput(kSampleRate, 1) != nullptr;
}

void PlatformTonePlayer::PlayTone(int frequency, int milliseconds)
{
    if (milliseconds <= 0)
        return;
    // Taken before the output opens, so time spent opening counts towards the tone's length.
    const auto start = std::chrono::steady_clock::now();
    if (frequency > 0)
        if (std::unique_ptr<PlatformSound::Output> output = PlatformSound::OpenOutput(kSampleRate, 1))
        {
            // The product is widened before the division; 100 ms gives 2205 samples.
            const int count = static_cast<int>(static_cast<long long>(kSampleRate) * milliseconds / 1000);
            std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
            MakeSamples(frequency, milliseconds, samples.data(), count);
            // A stalled output must not hold the program: a second past the tone at most.
            Play(*output, samples.data(), count, start + std::chrono::milliseconds(milliseconds + 1000));
        }
    // The caller counts on the tone's whole length, also when the output
    // refused or ended early.
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    Silence(milliseconds - static_cast<int>(elapsed.count()));
}

PlatformTonePlayer& PlatformTonePlayer::Get()
{
    // Created at the first call and not destroyed, so it can still be used while other static
    // objects are torn down.
    static PlatformTonePlayer* real = new PlatformTonePlayer;
    return sInstalled ? *sInstalled : *real;
}

PlatformTonePlayer* PlatformTonePlayer::Install(PlatformTonePlayer* player)
{
    PlatformTonePlayer* previous = sInstalled;
    sInstalled = player;
    return previous;
}
