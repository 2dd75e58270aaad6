// A fake camera and a fake sound input behind the platform's device layer,
// so that the real capture graph runs without hardware. The camera hands out
// as many frames as it is allowed (each a flat grey whose level tells its
// number, stamped one frame period apart) and can be unplugged; the sound
// input hands out a tone. ScopedCaptureDevices installs them for one test.
#pragma once

#include "PlatformCamera.h"
#include "PlatformSound.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

class FakeCamera : public PlatformCamera
{
public:
    FakeCamera(std::wstring name, std::vector<CameraFormat> formats, int allowed = 0)
        : mName(std::move(name)), mFormats(std::move(formats)), mAllowed(allowed)
    {
    }

    // The grey level of frame n (from 0).
    static std::uint8_t Level(std::int64_t n) { return std::uint8_t(40 + (n % 8) * 20); }

    std::wstring Name() const override { return mName; }
    std::vector<CameraFormat> Formats() override { return mFormats; }

    HRESULT Start(const CameraFormat& format) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mUnplugged)
            return VFW_E_NO_CAPTURE_HARDWARE;
        mStarted = format;
        ++mStarts;
        mStreaming = true;
        mSent = 0;
        return S_OK;
    }

    Read NextFrame(const FrameSink& sink, int timeoutMs) override
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                          [this] { return mUnplugged || mAllowed > 0; });
        if (mUnplugged)
            return Read::Lost;
        if (mAllowed <= 0)
            return Read::TimedOut;
        --mAllowed;
        const std::int64_t n = mSent++;
        const CameraFormat format = mStarted;
        lock.unlock();
        const std::vector<std::uint8_t>& frame = Fill(format, n);
        sink(frame.data(), frame.size(), 5000000 + n * format.period);
        lock.lock();
        // Only a waiter whose count is reached is woken: waking the test's
        // thread at every frame would hold the camera up.
        if (++mDelivered >= mWaitingFor)
            mChanged.notify_all();
        return Read::Frame;
    }

    void Stop() override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStreaming = false;
    }

    std::vector<CameraControl> Controls() override
    {
        return {{VideoProcAmp_Brightness, 0, 255, 1, 128, false},
                {VideoProcAmp_WhiteBalance, 2800, 6500, 10, 4600, true}};
    }
    bool GetControl(long property, long* value, bool* automatic) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        auto it = mControls.find(property);
        *value = it == mControls.end() ? 128 : it->second;
        *automatic = false;
        return property == VideoProcAmp_Brightness || property == VideoProcAmp_WhiteBalance;
    }
    bool SetControl(long property, long value, bool) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mControls[property] = value;
        return property == VideoProcAmp_Brightness || property == VideoProcAmp_WhiteBalance;
    }

    // A pattern with detail instead of flat grey, for YUY2 frames (as a
    // compressor meets them in a real picture).
    static void TexturedYUY2(int width, int height, std::int64_t n, std::vector<std::uint8_t>* frame)
    {
        frame->resize(std::size_t(width) * std::size_t(height) * 2);
        std::uint8_t* p = frame->data();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x, p += 2)
            {
                p[0] = std::uint8_t(((x * 7) ^ (y * 13)) + n * 3);
                p[1] = std::uint8_t(x & 1 ? 128 + ((y * 5) & 63) : 128 - ((x * 3) & 63));
            }
    }
    bool textured = false;

    // Makes the JPEG pictures of an MJPG format (width, height, grey level).
    std::function<std::vector<std::uint8_t>(int, int, int)> jpegMaker;

    // Lets n more frames out.
    void Allow(int n)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mAllowed += n;
        mChanged.notify_all();
    }
    void Unplug()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mUnplugged = true;
        mChanged.notify_all();
    }
    // Waits until n frames in all went through the graph; false after 10 s.
    bool WaitDelivered(std::int64_t n)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mWaitingFor = n;
        return mChanged.wait_for(lock, std::chrono::seconds(10), [&] { return mDelivered >= n; });
    }
    std::int64_t Delivered()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mDelivered;
    }
    CameraFormat Started()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mStarted;
    }
    int Starts()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mStarts;
    }

private:
    const std::vector<std::uint8_t>& Fill(const CameraFormat& format, std::int64_t n)
    {
        if (format.subtype == MEDIASUBTYPE_YUY2 && textured)
        {
            // Eight pictures made once, so that making them costs nothing.
            if (mTextured.empty())
            {
                mTextured.resize(8);
                for (int i = 0; i < 8; ++i)
                    TexturedYUY2(format.width, std::abs(format.height), i, &mTextured[std::size_t(i)]);
            }
            return mTextured[std::size_t(n % 8)];
        }
        const std::uint8_t level = Level(n);
        const std::size_t pixels = std::size_t(format.width) * std::size_t(std::abs(format.height));
        if (format.subtype == MEDIASUBTYPE_RGB24)
            mFrame.assign(pixels * 3, level);
        else if (format.subtype == MEDIASUBTYPE_YUY2)
        {
            mFrame.resize(pixels * 2);
            for (std::size_t i = 0; i < mFrame.size(); i += 2)
            {
                mFrame[i] = level;
                mFrame[i + 1] = 128;
            }
        }
        else if (format.subtype == MEDIASUBTYPE_I420)
        {
            mFrame.assign(pixels * 3 / 2, 128);
            std::memset(mFrame.data(), level, pixels);
        }
        else if (format.subtype == MEDIASUBTYPE_MJPG && jpegMaker)
            mFrame = jpegMaker(format.width, std::abs(format.height), level);
        else
            mFrame.assign(16, 0);
        return mFrame;
    }

    std::wstring mName;
    std::vector<CameraFormat> mFormats;
    std::mutex mMutex;
    std::condition_variable mChanged;
    int mAllowed;
    bool mUnplugged = false;
    bool mStreaming = false;
    CameraFormat mStarted;
    int mStarts = 0;
    std::int64_t mSent = 0;
    std::int64_t mDelivered = 0;
    std::int64_t mWaitingFor = 0;
    std::vector<std::uint8_t> mFrame;
    std::vector<std::vector<std::uint8_t>> mTextured;
    std::map<long, long> mControls;
};

class FakeSoundInput : public PlatformSound
{
public:
    // frames: how many sample frames it hands out per start.
    FakeSoundInput(std::wstring name, int frames) : mName(std::move(name)), mFrames(frames) {}

    std::wstring Name() const override { return mName; }
    bool Start(int rate, int channels) override
    {
        mRate = rate;
        mChannels = channels;
        mLeft = mFrames;
        mPosition = 0;
        return !mUnplugged;
    }
    Read ReadFrames(std::int16_t* buffer, int frames, int* got, int timeoutMs) override
    {
        *got = 0;
        if (mUnplugged)
            return Read::Lost;
        const int n = std::min(frames, mLeft);
        if (n <= 0)
        {
            // Silent, as a real input between periods: no busy loop.
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(timeoutMs, 5)));
            return Read::TimedOut;
        }
        for (int i = 0; i < n; ++i, ++mPosition)
            for (int c = 0; c < mChannels; ++c)
                buffer[i * mChannels + c] =
                    std::int16_t(8000 * std::sin(2 * 3.141592653589793 * 440 * double(mPosition) / mRate));
        mLeft -= n;
        *got = n;
        mRead += n;
        return Read::Frames;
    }
    void Stop() override {}

    void Unplug() { mUnplugged = true; }
    int FramesRead() const { return mRead; }

private:
    std::wstring mName;
    int mFrames;
    int mRate = 44100;
    int mChannels = 1;
    int mLeft = 0;
    std::int64_t mPosition = 0;
    std::atomic<bool> mUnplugged{false};
    std::atomic<int> mRead{0};
};

// Installs the cameras and sound inputs for the scope.
class ScopedCaptureDevices
{
public:
    ScopedCaptureDevices(std::vector<std::shared_ptr<FakeCamera>> cameras,
                         std::vector<std::shared_ptr<FakeSoundInput>> inputs = {})
    {
        PlatformCamera::Install(
            [cameras]
            { return std::vector<std::shared_ptr<PlatformCamera>>(cameras.begin(), cameras.end()); });
        PlatformSound::Install(
            [inputs] { return std::vector<std::shared_ptr<PlatformSound>>(inputs.begin(), inputs.end()); });
    }
    ~ScopedCaptureDevices()
    {
        PlatformCamera::Install(nullptr);
        PlatformSound::Install(nullptr);
    }
    ScopedCaptureDevices(const ScopedCaptureDevices&) = delete;
    ScopedCaptureDevices& operator=(const ScopedCaptureDevices&) = delete;
};
