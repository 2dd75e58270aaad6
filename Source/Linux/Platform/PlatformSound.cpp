#include "PlatformSound.h"

#include "GTextUtils.h"

#include <alsa/asoundlib.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace
{
std::mutex gListerMutex;
PlatformSound::Lister gLister;

class AlsaInput final : public PlatformSound
{
public:
    AlsaInput(std::string device, std::wstring name) : mDevice(std::move(device)), mName(std::move(name)) {}
    ~AlsaInput() override { Stop(); }

    std::wstring Name() const override { return mName; }

    bool Start(int rate, int channels) override
    {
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
        const int ready = snd_pcm_wait(mPcm, timeoutMs);
        if (ready == 0)
            return Read::TimedOut;
        snd_pcm_sframes_t n = snd_pcm_readi(mPcm, buffer, frames);
        if (n == -EAGAIN)
            return Read::TimedOut;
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

std::vector<std::shared_ptr<PlatformSound>> EnumerateAlsa()
{
    std::vector<std::shared_ptr<PlatformSound>> inputs;
    void** hints = nullptr;
    if (snd_device_name_hint(-1, "pcm", &hints) < 0 || !hints)
        return inputs;
    for (void** hint = hints; *hint; ++hint)
    {
        char* name = snd_device_name_get_hint(*hint, "NAME");
        char* description = snd_device_name_get_hint(*hint, "DESC");
        char* direction = snd_device_name_get_hint(*hint, "IOID");
        // No direction: both.
        if (name && (!direction || std::strcmp(direction, "Input") == 0) && std::strcmp(name, "null") != 0)
        {
            std::string friendly = description ? description : name;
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

std::vector<std::shared_ptr<PlatformSound>> PlatformSound::EnumerateInputs()
{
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
