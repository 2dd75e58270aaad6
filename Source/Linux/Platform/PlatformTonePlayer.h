// Tones of a chosen pitch: a sine wave played through the sound output that
// movies use (PlatformSound's, ALSA's default), the caller held for the
// tone's length. Tests install a player of their own that records the
// tones, or a sound output of their own, so none of them needs a device.
#pragma once

class PlatformTonePlayer
{
public:
    PlatformTonePlayer() = default;
    virtual ~PlatformTonePlayer() = default;
    PlatformTonePlayer(const PlatformTonePlayer&) = delete;
    PlatformTonePlayer& operator=(const PlatformTonePlayer&) = delete;

    // Plays the frequency (Hz) for the length and returns when it has ended;
    // -1 (or any frequency not above 0) is silence of the same length, and so
    // is every tone while there is no audio output.
    virtual void PlayTone(int frequency, int milliseconds);
    // Whether a tone would be heard: the sound output opens.
    virtual bool CanPlayTones();

    // The sine wave as 16-bit mono samples at kSampleRate, faded in and out
    // over a few milliseconds so that neighbouring tones do not click.
    static constexpr int kSampleRate = 22050;
    static void MakeSamples(int frequency, int milliseconds, short* samples, int count);

    // The player in use; Install(nullptr) brings the real one back. The
    // installed player stays the caller's; the one it replaces is returned.
    static PlatformTonePlayer& Get();
    static PlatformTonePlayer* Install(PlatformTonePlayer* player);
};
