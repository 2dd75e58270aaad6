// Sound inputs: the ALSA capture devices, or, for tests, whatever an
// installed lister gives. An input is read as interleaved 16-bit PCM.
// Sound output: ALSA's default output (PipeWire and PulseAudio systems route
// it), or, for tests, whatever an installed maker gives; it plays
// interleaved 16-bit PCM.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class PlatformSound
{
public:
    enum class Read
    {
        Frames,
        TimedOut,
        Lost,
        Failed
    };

    virtual ~PlatformSound() = default;

    // The "FriendlyName": the first line of the device's description.
    virtual std::wstring Name() const = 0;
    // Opens the input at the rate and channel count; false on failure.
    virtual bool Start(int rate, int channels) = 0;
    // Reads up to the frame count into the buffer (frames x channels
    // samples); *got is how many were read.
    virtual Read ReadFrames(std::int16_t* buffer, int frames, int* got, int timeoutMs) = 0;
    virtual void Stop() = 0;

    // ALSA's own messages go to the program's trace and log, never to the
    // standard error stream. Once per process; every use of ALSA here does
    // it first.
    static void RouteLibraryMessages();

    using Lister = std::function<std::vector<std::shared_ptr<PlatformSound>>()>;
    static std::vector<std::shared_ptr<PlatformSound>> EnumerateInputs();
    // Replaces the device listing (null: ALSA's again); for tests.
    static void Install(Lister lister);

    // --- Output ---

    class Output
    {
    public:
        enum class Write
        {
            Written,
            TimedOut,
            Lost,
            Failed
        };

        virtual ~Output() = default;
        // Queues up to the frame count from the buffer (frames x channels
        // samples), waiting at most the time-out for room; *written is how
        // many were taken.
        virtual Write WriteFrames(const std::int16_t* buffer, int frames, int* written, int timeoutMs) = 0;
        // Lets what is queued play, also when it is less than the device
        // waits for before it starts (the end of a sound); the frames not
        // heard yet.
        virtual int PlayOut() = 0;
        // Forgets what is queued and not heard yet.
        virtual void Drop() = 0;
    };

    using OutputMaker = std::function<std::unique_ptr<Output>(int rate, int channels)>;
    // The default output opened at the rate and channel count; null when
    // there is no output device or it cannot play that.
    static std::unique_ptr<Output> OpenOutput(int rate, int channels);
    // Replaces the default output (null: ALSA's again); for tests.
    static void InstallOutput(OutputMaker maker);
};
