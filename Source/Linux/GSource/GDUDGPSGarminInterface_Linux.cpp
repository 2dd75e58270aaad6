#include "GDUDGPSGarminInterface.h"

#include "CWinDUDGPSGarminInterfaceDlg.h"
#include "GUtils.h"

bool GDUDGPSGarminInterface::OSInitialize()
{
    if (!mPlatformWindow)
    {
        auto* window = new CWinDUDGPSGarminInterfaceDlg();
        mPlatformWindow = window;
        window->SetInterface(this);
    }
    UpdateTitle();
    return true;
}

void GDUDGPSGarminInterface::OSShow()
{
    GUtilityWindow::OSShow();
    auto* window = dynamic_cast<CWinDUDGPSGarminInterfaceDlg*>(mPlatformWindow);
    if (!GUtils::Assert(window != nullptr, __FILE__, "GDUDGPSGarminInterface::OSShow", __LINE__))
        return;
    window->InitDUDControls(this);
    window->UpdateControls();
}
