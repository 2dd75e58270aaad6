// The sensor confirmation's window: the portable dialog makes it, runs it,
// ends it and deletes it itself.
#include "GSensorConflictDialog.h"

#include "CWinSensorConflictDlg.h"
#include "GUtils.h"

void GSensorConflictDialog::OSInitialize()
{
    mWindow = new CWinSensorConflictDlg(this);
    mPlatformDialog = mWindow;
    GUtils::Assert(mWindow != nullptr, __FILE__, "GSensorConflictDialog::OSInitialize", __LINE__);
}

bool GSensorConflictDialog::OSRunDialog()
{
    return mWindow && mWindow->DoModal() == CWinSmartDialog::kIDOK;
}

void GSensorConflictDialog::OSCloseDialog()
{
    if (mWindow)
        mWindow->done(0);
}

void GSensorConflictDialog::OSDestroy()
{
    if (!GUtils::Assert(mWindow != nullptr, __FILE__, "GSensorConflictDialog::OSDestroy", __LINE__))
        return;
    delete mWindow;
    mWindow = nullptr;
    mPlatformDialog = nullptr;
}
