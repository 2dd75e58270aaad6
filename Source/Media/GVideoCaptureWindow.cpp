#include "GVideoCaptureWindow.h"

#include "GVideoCaptureDlg.h"

GVideoCaptureWindow::GVideoCaptureWindow(GStdObject* parent) : GUtilityWindow(15, parent)
{
    GVideoCaptureWindow::OSInitialize();
}

GVideoCaptureWindow::~GVideoCaptureWindow()
{
    OSDeleteCaptureWindow();
}

int GVideoCaptureWindow::Message(int message, void* data)
{
    switch (message)
    {
    case 170:
        return 0;
    case 360:
        // The status text shows the collection's new length.
        if (GVideoCaptureDlg* dialog = GetVideoCaptureDlg())
            dialog->UpdateControls();
        return 0;
    default:
        return GUtilityWindow::Message(message, data);
    }
}
