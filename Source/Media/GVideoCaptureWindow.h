// The camera capture window (type 15, object 15), which the main-window
// model makes on the first video-capture or gel-photo command. It holds the
// capture options that its capture dialog works on, owns the platform's
// capture window, sets the camera up each time it is shown and passes the
// collection's notices on to the capture dialog. Modal dialogs leave it
// enabled, so that a recording stays stoppable.
#pragma once

#include "GUtilityWindow.h"
#include "SVideoCaptureOptions.h"

class GVideoCaptureDlg;

class GVideoCaptureWindow : public GUtilityWindow
{
public:
    explicit GVideoCaptureWindow(GStdObject* parent);
    ~GVideoCaptureWindow() override;

    const char* GetClassName() const override { return "GVideoCaptureWindow"; }

    // 170 (a collection started; data: pointer to its start time) is
    // answered with 0; 360 (the collection settings changed) refreshes the
    // capture dialog; other ids go to the utility window.
    int Message(int message, void* data) override;
    // Takes the preferences' capture options and makes the platform's
    // capture window, hidden.
    bool OSInitialize() override;
    // Sets the camera up with the stored choices, then shows the window.
    void OSShow() override;
    // Neither does anything.
    void OSEnable() override;
    void OSDisable() override;

    // The capture dialog's portable logic; null while no window exists.
    virtual GVideoCaptureDlg* GetVideoCaptureDlg() const;
    SVideoCaptureOptions& GetOptions() { return m_options; }

    // Whether this computer can capture video, asked before the window is
    // made; a failed check has told the user why.
    static bool IsVideoCaptureAvailable();

protected:
    void OSDeleteCaptureWindow();

    SVideoCaptureOptions m_options;
};
