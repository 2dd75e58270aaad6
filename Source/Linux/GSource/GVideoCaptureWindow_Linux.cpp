/*
 * Ties the capture window to its platform dialog. OSInitialize makes the dialog and lends it the
 * window's own options, OSShow sets up the camera before the window appears, and
 * OSDeleteCaptureWindow destroys the dialog. The dialog is held as a general floating window, so
 * code that needs the capture type casts it and copes with null.
 */
#include "GVideoCaptureWindow.h"

#include "CWinVideoCaptureDlg.h"
#include "GApplicationBrain.h"
#include "GPreferences.h"

namespace
{
CWinVideoCaptureDlg* CaptureWindowOf(CWinFloatingDlg* window)
{
    return dynamic_cast<CWinVideoCaptureDlg*>(window);
}
} // namespace

bool GVideoCaptureWindow::OSInitialize()
{
    GApplicationBrain* brain = GetAppBrain();
    if (GPreferences* preferences = brain ? brain->GetPreferences() : nullptr)
        m_options = preferences->mVideoCaptureOptions;
    // A repeated call refreshes the options but keeps the existing dialog, which was given their
    // address.
    if (!mPlatformWindow)
        mPlatformWindow = new CWinVideoCaptureDlg(&m_options);
    return true;
}

void GVideoCaptureWindow::OSDeleteCaptureWindow()
{
    // The member is cleared before the delete, so anything reached from the destructor finds no
    // window.
    CWinFloatingDlg* window = mPlatformWindow;
    mPlatformWindow = nullptr;
    delete window;
}

void GVideoCaptureWindow::OSShow()
{
    if (CWinVideoCaptureDlg* window = CaptureWindowOf(mPlatformWindow))
        window->SetUpCamera(true);
    GUtilityWindow::OSShow();
}

// A modal dialog that disables the floating windows leaves this one as it
// is: a recording must stay stoppable.
void GVideoCaptureWindow::OSEnable() {}

void GVideoCaptureWindow::OSDisable() {}

GVideoCaptureDlg* GVideoCaptureWindow::GetVideoCaptureDlg() const
{
    CWinVideoCaptureDlg* window = CaptureWindowOf(mPlatformWindow);
    return window ? window->GetVideoCaptureDlg() : nullptr;
}

bool GVideoCaptureWindow::IsVideoCaptureAvailable()
{
    return CWinVideoCaptureDlg::CheckDirectXVersion();
}
