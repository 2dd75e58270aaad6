// The portable logic of the video-capture dialog. So far only the defaults
// of the capture options, which the preferences start from.
#pragma once

struct SVideoCaptureOptions;

class GVideoCaptureDlg
{
public:
    // The capture defaults: 10 s captures, a 5 s time-lapse interval, 320 by
    // 240 pixels, no sound, the movie base name of the string table, picture
    // only for photos, both gel-photo actions on. The two pointers stay.
    static void SetDefaultCaptureOptions(SVideoCaptureOptions& options);
};
