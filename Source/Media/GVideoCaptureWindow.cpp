/*
 * Runs the platform setup on construction and the teardown on destruction, and turns a changed
 * collection length into a refresh of the capture dialog, if there is one.
 */
#include "GVideoCaptureWindow.h"

#include "GMessageIds.h"
#include "GVideoCaptureDlg.h"

GVideoCaptureWindow::GVideoCaptureWindow(GStdObject* parent) : GUtilityWindow(15, parent)
{
    // Named with its class because virtual calls do not reach derived classes during construction.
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
    case Msg::kVideoCaptureTrigger:
        return 0;
    case Msg::kCollectionLengthChanged:
        // The status text shows the collection's new length.
        if (GVideoCaptureDlg* dialog = GetVideoCaptureDlg())
            dialog->UpdateControls();
        return 0;
    default:
        return GUtilityWindow::Message(message, data);
    }
}
