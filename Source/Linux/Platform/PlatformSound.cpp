/*
 * Drives ALSA capture and playback through non-blocking handles: a read or write first waits up to
 * the caller's time-out, then moves what it can. Inputs are listed unopened and get their handle
 * in Start, while an output is opened and configured before its object is made. ALSA's error codes
 * are reduced to a few results: a time-out worth retrying, a lost device, or a failure that ends
 * the stream. An installed lister or maker replaces ALSA; it is copied under its mutex and called
 * after the mutex is released.
 */
#include "PlatformSound.h"

#include "GCheckedNumbers.h"
#include "GTextUtils.h"
#include "GUtils.h"

#include <alsa/asoundlib.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace
{
std::mutex gListerMutex;
PlatformSound::Lister gLister;

// A null mPcm means the input is closed. Start, Stop and ReadFrames rely on that, so whatever
// closes the handle must also clear it.
class AlsaInput final : public PlatformSound
{
public:
    AlsaInput(std::string device, std::wstring name) : mDevice(std::move(device)), mName(std::move(name)) {}
    ~AlsaInput() override { Stop(); }

    std::wstring Name() const override { return mName; }

    bool Start(int rate, int channels) override
    {
        // Closes a handle left from an earlier Start, which the open below would otherwise
        // overwrite and leak.
        Stop();
        if (snd_pcm_open(&mPcm, mDevice.c_str(), SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK) < 0)
        {
            mPcm = nullptr;
            return false;
        }
        // 0.5 s of latency at most: the recording tolerates it, a dropout it does not.
        if (snd_pcm_set_params(mPcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, channels, rate, 1,
                               500000) < 0)
        {
            Stop();
            return false;
        }
        mChannels = channels;
        // A capture stream also starts on its first read.
        snd_pcm_start(mPcm);
        return true;
    }

    Read ReadFrames(std::int16_t* buffer, int frames, int* got, int timeoutMs) override
    {
        *got = 0;
        if (!mPcm)
            return Read::Failed;
        // Zero means that the time ran out. A negative result is not handled here: the read that
        // follows reports the stream's error itself.
        const int ready = snd_pcm_wait(mPcm, timeoutMs);
        if (ready == 0)
            return Read::TimedOut;
        snd_pcm_sframes_t n = snd_pcm_readi(mPcm, buffer, frames);
        if (n == -EAGAIN)
            return Read::TimedOut;
        // Tested before recovery, since preparing the stream again cannot bring back an unplugged
        // device.
        if (n == -ENODEV)
            return Read::Lost;
        if (n < 0)
        {
            // An overrun: recover and go on; anything else ends the input.
            if (snd_pcm_recover(mPcm, int(n), 1) < 0)
                return Read::Failed;
            return Read::TimedOut;
        }
        *got = int(n);
        return Read::Frames;
    }

    void Stop() override
    {
        if (mPcm)
            snd_pcm_close(mPcm);
        mPcm = nullptr;
    }

private:
    std::string mDevice;
    std::wstring mName;
    snd_pcm_t* mPcm = nullptr;
    int mChannels = 1;
};

// ALSA's messages (a device that is missing or busy) into the program's
// trace.
void LibraryMessage(const char* file, int line, const char* function, int error, const char* format, ...)
{
    std::string text;
    va_list arguments;
    va_start(arguments, format);
    const bool formatted = GCheckedNumbers::FormatList(&text, format ? format : "", arguments);
    va_end(arguments);
    if (!formatted)
        return;
    // Gives a line such as "ALSA pcm.c:120 snd_pcm_open: text", followed by the error's own
    // wording when the code is not 0.
    std::string message = std::string("ALSA ") + (file ? file : "") + ":" + std::to_string(line) + " " +
                          (function ? function : "") + ": " + text;
    if (error != 0)
        message += std::string(": ") + snd_strerror(error);
    GUtils::Trace(GTextUtils::ConvertNarrowToWide(message), __FILE__, "PlatformSound::LibraryMessage", __LINE__);
}

std::vector<std::shared_ptr<PlatformSound>> EnumerateAlsa()
{
    PlatformSound::RouteLibraryMessages();
    std::vector<std::shared_ptr<PlatformSound>> inputs;
    void** hints = nullptr;
    // The -1 asks for the devices of all cards. The list ends with a null entry and is released as
    // a whole after the loop.
    if (snd_device_name_hint(-1, "pcm", &hints) < 0 || !hints)
        return inputs;
    for (void** hint = hints; *hint; ++hint)
    {
        // Each hint string is allocated for the caller and may be null; free accepts null, so the
        // three are released whether or not the device is kept.
        char* name = snd_device_name_get_hint(*hint, "NAME");
        char* description = snd_device_name_get_hint(*hint, "DESC");
        char* direction = snd_device_name_get_hint(*hint, "IOID");
        // No direction: both.
        if (name && (!direction || std::strcmp(direction, "Input") == 0) && std::strcmp(name, "null") != 0)
        {
            std::string friendly = description ? description : name;
            // A description "USB Audio\nFront input" becomes "USB Audio". Without a line break,
            // find gives npos and substr keeps the whole text.
            friendly = friendly.substr(0, friendly.find('\n'));
            inputs.push_back(std::make_shared<AlsaInput>(name, GTextUtils::ConvertNarrowToWide(friendly)));
        }
        free(name);
        free(description);
        free(direction);
    }
    snd_device_name_free_hint(hints);
    return inputs;
}
} // namespace

void PlatformSound::RouteLibraryMessages()
{
    // The handler is global to the ALSA library. Threads arriving together wait until the first
    // has set it, so none goes on to use ALSA before that.
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(LibraryMessage); });
}

std::vector<std::shared_ptr<PlatformSound>> PlatformSound::EnumerateInputs()
{
    // Calling the lister with gListerMutex held would deadlock if it called Install, as std::mutex
    // is not recursive.
    Lister lister;
    {
        std::lock_guard<std::mutex> lock(gListerMutex);
        lister = gLister;
    }
    return lister ? lister() : EnumerateAlsa();
}

void PlatformSound::Install(Lister lister)
{
    std::lock_guard<std::mutex> lock(gListerMutex);
    gLister = std::move(lister);
}

// --- Output ---

namespace
{
std::mutex gOutputMutex;
PlatformSound::OutputMaker gOutputMaker;

// Played 0.2 s ahead at most: a stop or a seek is heard promptly.
constexpr unsigned kOutputLatencyUs = 200000;

// Owns the open, configured handle it is given and closes it when destroyed.
class AlsaOutput final : public PlatformSound::Output
{
public:
    AlsaOutput(snd_pcm_t* pcm, snd_pcm_uframes_t bufferFrames) : mPcm(pcm), mBufferFrames(bufferFrames) {}
    ~AlsaOutput() override
    {
        // Discards what is still queued, so a caller that wants the end of a sound heard waits
        // until PlayOut returns 0 before destroying the output.
        snd_pcm_drop(mPcm);
        snd_pcm_close(mPcm);
    }

    Write WriteFrames(const std::int16_t* buffer, int frames, int* written, int timeoutMs) override
    {
        *written = 0;
        const int ready = snd_pcm_wait(mPcm, timeoutMs);
        if (ready == 0)
            return Write::TimedOut;
        // A failed wait takes the place of the write's result, so both kinds of error pass through
        // the same checks below.
        snd_pcm_sframes_t n = ready < 0 ? ready : snd_pcm_writei(mPcm, buffer, snd_pcm_uframes_t(frames));
        if (n == -EAGAIN)
            return Write::TimedOut;
        if (n == -ENODEV)
            return Write::Lost;
        if (n < 0)
        {
            // An underrun or a suspend: go on from here; anything else ends
            // the output.
            if (snd_pcm_recover(mPcm, int(n), 1) < 0)
                return Write::Failed;
            // Nothing was taken and *written is still 0, so the caller offers the same frames
            // again.
            return Write::TimedOut;
        }
        *written = int(n);
        // Fewer frames than offered may have been taken when the buffer has little room; the
        // caller goes on from *written.
        return Write::Written;
    }

    int PlayOut() override
    {
        // A stream starts once its buffer is full: the last bit of a sound
        // starts it here.
        if (snd_pcm_state(mPcm) == SND_PCM_STATE_PREPARED)
        {
            // Room below the full buffer size means that something is queued: with a buffer of
            // 9600 frames and room for 9000, 600 are waiting. An empty stream is not started, as
            // it would underrun at once.
            const snd_pcm_sframes_t room = snd_pcm_avail(mPcm);
            if (room >= 0 && snd_pcm_uframes_t(room) < mBufferFrames)
                snd_pcm_start(mPcm);
        }
        snd_pcm_sframes_t delay = 0;
        // A stream that has played everything underruns and is no longer running, which counts as
        // nothing left to hear.
        if (snd_pcm_state(mPcm) != SND_PCM_STATE_RUNNING || snd_pcm_delay(mPcm, &delay) < 0 || delay < 0)
            return 0;
        return int(delay);
    }

    void Drop() override
    {
        snd_pcm_drop(mPcm);
        // Dropping leaves the stream stopped and unable to take writes until it is prepared again.
        snd_pcm_prepare(mPcm);
    }

private:
    snd_pcm_t* mPcm;
    snd_pcm_uframes_t mBufferFrames;
};

std::unique_ptr<PlatformSound::Output> OpenAlsaOutput(int rate, int channels)
{
    PlatformSound::RouteLibraryMessages();
    snd_pcm_t* pcm = nullptr;
    // Non-blocking: a device another program holds does not keep the
    // caller waiting.
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
        return nullptr;
    // The 1 allows ALSA to resample in software, so a rate the hardware lacks need not fail here.
    if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, unsigned(channels),
                           unsigned(rate), 1, kOutputLatencyUs) < 0)
    {
        snd_pcm_close(pcm);
        return nullptr;
    }
    snd_pcm_uframes_t buffer = 0;
    snd_pcm_uframes_t period = 0;
    // The device may settle on another buffer size than the latency suggests, and PlayOut needs
    // the real one to tell whether anything is queued.
    if (snd_pcm_get_params(pcm, &buffer, &period) < 0)
    {
        snd_pcm_close(pcm);
        return nullptr;
    }
    return std::make_unique<AlsaOutput>(pcm, buffer);
}
} // namespace

std::unique_ptr<PlatformSound::Output> PlatformSound::OpenOutput(int rate, int channels)
{
    // Checked ahead of an installed maker too, and before the casts to unsigned, which would turn
    // -1 into a huge rate.
    if (rate <= 0 || channels <= 0)
        return nullptr;
    OutputMaker maker;
    {
        std::lock_guard<std::mutex> lock(gOutputMutex);
        maker = gOutputMaker;
    }
    return maker ? maker(rate, channels) : OpenAlsaOutput(rate, channels);
}

void PlatformSound::InstallOutput(OutputMaker maker)
{
    std::lock_guard<std::mutex> lock(gOutputMutex);
    gOutputMaker = std::move(maker);
}
