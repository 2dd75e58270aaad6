// The capture engine: opens a capture graph on the devices of the settings,
// shows the live preview through the viewer's frame image, records AVI
// movies of a given length (with or without sound) or time-lapse movies of
// one frame per interval, and ends a recording when its length is reached,
// when the disk runs low or when the camera is unplugged, reporting the
// finished recording through a capture-done callback.
//
// Timers and graph events arrive as messages of the engine's notification
// window, on the main thread; everything here runs there.
#pragma once

#include "Callback.h"
#include "GXPlatformWindow.h"
#include "PlatformFilterGraph.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class CaptureFilterGraph;
class VideoCaptureNotifyWindow;
class VideoCaptureSettings;

struct VideoCaptureParams
{
    // The AVI file to write.
    std::wstring m_path;
    // Milliseconds.
    std::uint32_t m_duration = 0;
};

struct VideoCaptureResult
{
    enum
    {
        kStopRequested = 0,
        kDurationReached = 1,
        kLowDiskSpace = 2,
        kDeviceLost = 3
    };
    std::wstring m_path;
    // Millisecond ticks.
    std::uint32_t m_startTime = 0;
    std::uint32_t m_stopTime = 0;
    int m_stopReason = kStopRequested;
};

class CaptureDoneCallback : public Callback
{
public:
    VideoCaptureResult m_result;
};

template <class T> class CaptureDoneClassCallback : public CaptureDoneCallback
{
public:
    using Method = void (T::*)(VideoCaptureResult&);

    CaptureDoneClassCallback(T* target, Method method) : m_target(target), m_method(method) {}

    void operator()() override
    {
        m_busy = true;
        (m_target->*m_method)(m_result);
        m_busy = false;
    }

private:
    T* m_target;
    Method m_method;
};

class VideoCapture
{
public:
    // The capture states.
    enum
    {
        kStopped = -1,
        kPreviewing = 0,
        kCapturing = 2,
        kTimeLapseCapturing = 3
    };
    // The notification window's messages.
    enum
    {
        kTimerMessage = 0x0113,
        kGraphEventMessage = 1037,
        kDeviceLostMessage = 1038
    };
    // The timers.
    enum
    {
        kDiskSpaceTimer = 1,
        kDurationTimer = 2,
        kTimeLapseTimer = 3
    };
    // Below this many free bytes a recording ends.
    static constexpr std::uint64_t kMinimumFreeBytes = 20000000;

    VideoCapture();
    virtual ~VideoCapture();
    VideoCapture(const VideoCapture&) = delete;
    VideoCapture& operator=(const VideoCapture&) = delete;

    // The owner is the capture window; the frame image, its lock and the
    // new-frame event are the live viewer's.
    HRESULT Open(GXPlatformWindow* owner, VideoCaptureSettings* settings, FrameBitmap* frame,
                 std::mutex* frameLock, FrameEvent* newFrame);
    HRESULT Close();
    bool IsOpen() const { return m_open; }

    HRESULT StartPreview();
    HRESULT StopPreview();

    // Switches the running preview to the compressor, or the sound input,
    // the settings now name; S_OK or the failure.
    virtual HRESULT ChangeVideoCompressor();
    virtual HRESULT ChangeAudioDevice();

    HRESULT StartCapture(const VideoCaptureParams& params, bool withSound, CaptureDoneCallback* callback);
    HRESULT StopCapture();
    // interval: between two stored frames; framePeriod: the camera's frame
    // period meanwhile; both in milliseconds.
    HRESULT StartTimeLapseCapture(const VideoCaptureParams& params, std::uint32_t interval,
                                  std::uint32_t framePeriod, CaptureDoneCallback* callback);
    HRESULT StopTimeLapseCapture();
    HRESULT CaptureTimeLapseFrame();

    // False with 0 outside a recording (a time-lapse recording for the last
    // two).
    bool GetCaptureElapsedTime(std::uint32_t* milliseconds) const;
    bool GetTimeLapseFrameCount(std::uint32_t* count) const;
    bool GetTimeToNextFrame(std::uint32_t* milliseconds) const;

    HRESULT ShowVideoSourceProperties();
    HRESULT ShowAudioSourceProperties();

    // The text of a result code, at most 319 characters.
    static void GetErrorText(HRESULT code, std::wstring* text);

    // Camera image controls: 0 brightness, 1 contrast, 2 hue, 3 saturation,
    // 4 sharpness, 5 gamma, 7 white balance; fractions of the range.
    HRESULT SetVideoProcAmpFraction(long property, double fraction);
    HRESULT GetVideoProcAmpFraction(long property, double* fraction);
    HRESULT SetBrightness(double fraction)
    {
        return SetVideoProcAmpFraction(VideoProcAmp_Brightness, fraction);
    }
    HRESULT SetContrast(double fraction) { return SetVideoProcAmpFraction(VideoProcAmp_Contrast, fraction); }
    HRESULT SetHue(double fraction) { return SetVideoProcAmpFraction(VideoProcAmp_Hue, fraction); }
    HRESULT SetSaturation(double fraction)
    {
        return SetVideoProcAmpFraction(VideoProcAmp_Saturation, fraction);
    }
    HRESULT SetSharpness(double fraction)
    {
        return SetVideoProcAmpFraction(VideoProcAmp_Sharpness, fraction);
    }
    HRESULT SetGamma(double fraction) { return SetVideoProcAmpFraction(VideoProcAmp_Gamma, fraction); }
    HRESULT SetWhiteBalance(double fraction)
    {
        return SetVideoProcAmpFraction(VideoProcAmp_WhiteBalance, fraction);
    }
    HRESULT GetBrightness(double* fraction)
    {
        return GetVideoProcAmpFraction(VideoProcAmp_Brightness, fraction);
    }
    HRESULT GetContrast(double* fraction) { return GetVideoProcAmpFraction(VideoProcAmp_Contrast, fraction); }
    HRESULT GetHue(double* fraction) { return GetVideoProcAmpFraction(VideoProcAmp_Hue, fraction); }
    HRESULT GetSaturation(double* fraction)
    {
        return GetVideoProcAmpFraction(VideoProcAmp_Saturation, fraction);
    }
    HRESULT GetSharpness(double* fraction)
    {
        return GetVideoProcAmpFraction(VideoProcAmp_Sharpness, fraction);
    }
    HRESULT GetGamma(double* fraction) { return GetVideoProcAmpFraction(VideoProcAmp_Gamma, fraction); }
    HRESULT GetWhiteBalance(double* fraction)
    {
        return GetVideoProcAmpFraction(VideoProcAmp_WhiteBalance, fraction);
    }

    // The notification window's messages: timers, graph events and the
    // camera unplugged. 1 when handled, 0 for any other message.
    long WindowProc(int message, std::intptr_t parameter);
    long OnTimer(int timerID);
    long OnFiltergraphMessage();
    long OnDeviceLost();

    int GetState() const { return m_state; }
    CaptureFilterGraph* GetGraph() const { return m_graph.get(); }
    // Whether the timer runs now.
    bool IsTimerSet(int timerID) const;

    // The free bytes available to the user in a folder; false when it
    // cannot be told. Tests replace it (null: the file system's again).
    using FreeSpaceFunction = std::function<bool(const std::wstring& folder, std::uint64_t* freeBytes)>;
    static void SetFreeSpaceFunction(FreeSpaceFunction function);

protected:
    // The settings are bound to this engine while it is open on them.
    void BindSettings(VideoCaptureSettings* settings);
    void UnbindSettings();

    VideoCaptureSettings* m_settings = nullptr;

private:
    HRESULT BuildGraph(VideoCaptureSettings* settings, FrameBitmap* frame, std::mutex* frameLock,
                       FrameEvent* newFrame);
    HRESULT TearDownGraph();
    void OnDurationReached();
    void CheckDiskSpace();
    void StopAnyCapture();
    void SetCaptureTimer(int timerID, std::uint32_t interval);
    void KillCaptureTimer(int timerID);
    void KillCaptureTimers();
    // Blocks the tee's capture output (mode 1), removes the file writer and
    // runs the graph again: the preview after a failed start.
    void AbandonStart(bool blockCapture);
    // Back to previewing; the callback gets the path and the times.
    void FinishRecording();
    static std::uint32_t Now();
    bool GraphReady() const;

    // The notification window: a hidden object of the window layer that
    // delivers timers and posted messages to WindowProc on the main thread.
    // OSCreateNotificationWindow answers 0 or a system error code; a
    // destroyed window delivers nothing more, and is released with the
    // engine (it may be destroyed from inside its own message).
    int OSCreateNotificationWindow();
    void OSDestroyNotificationWindow();
    void OSReleaseNotificationWindow();
    // 0 or a system error code.
    int OSSetTimer(int timerID, std::uint32_t interval);
    void OSKillTimer(int timerID);
    // Thread-safe: the graph's streaming threads post through it.
    void OSPostMessage(int message);
    static bool OSGetFreeSpace(const std::wstring& folder, std::uint64_t* freeBytes);
    static void OSGetErrorText(HRESULT code, std::wstring* text);
    // Shows the device's settings in a modal dialog over the owner.
    HRESULT OSShowPropertyFrame(const std::shared_ptr<ISpecifyPropertyPages>& pages);

    int m_state = kStopped;
    CaptureDoneCallback* m_callback = nullptr;
    std::wstring m_path;
    std::uint32_t m_startTime = 0;
    std::uint32_t m_stopTime = 0;
    std::uint32_t m_lastFrameTime = 0;
    std::uint32_t m_interval = 0;
    std::uint32_t m_frameCount = 0;
    bool m_open = false;
    VideoCaptureNotifyWindow* m_notifyWindow = nullptr;
    GXPlatformWindow* m_owner = nullptr;
    std::unique_ptr<CaptureFilterGraph> m_graph;
    int m_timerIDs[3] = {-1, -1, -1};
    std::uint32_t m_duration = 0;
};
