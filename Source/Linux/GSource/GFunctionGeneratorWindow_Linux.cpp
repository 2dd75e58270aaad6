// The generator window's two faces are floating dialogs made at once and
// kept for the window's life; the utility window's own operations (show,
// hide, bounds) act on the face of the current mode.
#include "GFunctionGeneratorWindow.h"

#include "CWinFunctionGeneratorWindow.h"
#include "CWinPowerAmpWindow.h"
#include "GUtils.h"

bool GFunctionGeneratorWindow::OSInitialize()
{
    if (!mFuncGenDialog)
        mFuncGenDialog = new CWinFunctionGeneratorWindow(this);
    if (!mPowerAmpDialog)
        mPowerAmpDialog = new CWinPowerAmpWindow(this);
    if (!mPlatformWindow)
        mPlatformWindow = mFuncGenDialog;
    return mFuncGenDialog != nullptr && mPowerAmpDialog != nullptr;
}

void GFunctionGeneratorWindow::OSChangeMode(int mode)
{
    if (!GUtils::Assert(mFuncGenDialog != nullptr && mPowerAmpDialog != nullptr, __FILE__,
                        "GFunctionGeneratorWindow::OSChangeMode", __LINE__))
        return;
    switch (mode)
    {
    case kHiddenMode:
        mFuncGenDialog->hide();
        mPowerAmpDialog->hide();
        break;
    case kFunctionGeneratorMode:
        mPlatformWindow = mFuncGenDialog;
        mPowerAmpDialog->hide();
        mFuncGenDialog->ShowFloatingWindow();
        break;
    case kPowerAmplifierMode:
        mPlatformWindow = mPowerAmpDialog;
        mFuncGenDialog->hide();
        mPowerAmpDialog->ShowFloatingWindow();
        break;
    default:
        break;
    }
}

void GFunctionGeneratorWindow::OSDeleteDialogs()
{
    mPlatformWindow = nullptr;
    delete mFuncGenDialog;
    mFuncGenDialog = nullptr;
    delete mPowerAmpDialog;
    mPowerAmpDialog = nullptr;
}

GXPlatformWindow* GFunctionGeneratorWindow::OSGetFuncGenDialog() const
{
    return mFuncGenDialog;
}

GXPlatformWindow* GFunctionGeneratorWindow::OSGetPowerAmpDialog() const
{
    return mPowerAmpDialog;
}
