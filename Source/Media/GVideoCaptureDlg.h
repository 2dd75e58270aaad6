// The portable logic of the video-capture dialog. So far the defaults of the
// capture options, which the preferences start from, and the capture state
// that the main-window model reads.
#pragma once

struct SVideoCaptureOptions;

class GVideoCaptureDlg
{
public:
    // The capture states.
    enum
    {
        kReadyForTimeLapse = 5,
        kReady = 6,
        kTimeLapseCapturing = 7,
        kCapturing = 8
    };

    int GetCaptureState() const { return mCaptureState; }
    void SetCaptureState(int state) { mCaptureState = state; }
    // A capture lasts as long as the data collection.
    bool IsCaptureWithCollection() const { return mCaptureWithCollection; }
    void SetCaptureWithCollection(bool on) { mCaptureWithCollection = on; }

    // What the window is opened for: 0 a video capture, 1 a photograph for
    // gel analysis. The dialog's controls follow it with the capture dialog.
    void SetWindowMode(int mode) { mWindowMode = mode; }
    int GetWindowMode() const { return mWindowMode; }

    // The capture defaults: 10 s captures, a 5 s time-lapse interval, 320 by
    // 240 pixels, no sound, the movie base name of the string table, picture
    // only for photos, both gel-photo actions on. The two pointers stay.
    static void SetDefaultCaptureOptions(SVideoCaptureOptions& options);

private:
    int mCaptureState = kReady;
    bool mCaptureWithCollection = false;
    int mWindowMode = 0;
};
