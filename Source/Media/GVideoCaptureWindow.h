// The camera capture window (type 15, object 15), which the main-window
// model makes on the first video-capture or gel-photo command. So far it is
// the utility window without its dialog or capture engine; they come with
// the video capture.
#pragma once

#include "GUtilityWindow.h"

class GVideoCaptureDlg;

class GVideoCaptureWindow : public GUtilityWindow
{
public:
    explicit GVideoCaptureWindow(GStdObject* parent);
    ~GVideoCaptureWindow() override;

    const char* GetClassName() const override { return "GVideoCaptureWindow"; }

    // 170 (data: pointer to an int) and 360 are the capture's own; other
    // ids go to the utility window.
    int Message(int message, void* data) override;
    // Creates the window's dialog; it comes with the video capture.
    bool OSInitialize() override;

    // The capture dialog's portable logic; null while no dialog exists.
    virtual GVideoCaptureDlg* GetVideoCaptureDlg() const;

    // Whether this computer can capture video, asked before the window is
    // made; a failed check has told the user why.
    static bool OSCanCapture();
};
