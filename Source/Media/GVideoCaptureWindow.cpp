#include "GVideoCaptureWindow.h"

GVideoCaptureWindow::GVideoCaptureWindow(GStdObject* parent) : GUtilityWindow(15, parent) {}

GVideoCaptureWindow::~GVideoCaptureWindow() = default;

// The capture's messages come with the capture dialog.
int GVideoCaptureWindow::Message(int message, void* data)
{
    switch (message)
    {
    case 170:
    case 360:
        return 0;
    default:
        return GUtilityWindow::Message(message, data);
    }
}

bool GVideoCaptureWindow::OSInitialize()
{
    return true;
}

GVideoCaptureDlg* GVideoCaptureWindow::GetVideoCaptureDlg() const
{
    return nullptr;
}

// No runtime version stands between this platform and its camera layer;
// the camera itself is looked for when a capture starts.
bool GVideoCaptureWindow::OSCanCapture()
{
    return true;
}
