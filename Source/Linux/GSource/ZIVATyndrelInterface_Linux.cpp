#include "ZIVATyndrelInterface.h"

#include "CWinDUDTyndrelInterfaceDlg.h"
#include "GUtils.h"

namespace
{
CWinDUDTyndrelInterfaceDlg* WindowOf(CWinFloatingDlg* window)
{
    return dynamic_cast<CWinDUDTyndrelInterfaceDlg*>(window);
}
} // namespace

bool ZIVATyndrelInterface::OSInitialize()
{
    if (!mPlatformWindow)
    {
        auto* window = new CWinDUDTyndrelInterfaceDlg();
        mPlatformWindow = window;
        window->SetInterface(this);
    }
    UpdateTitle();
    return true;
}

void ZIVATyndrelInterface::OSShow()
{
    GUtilityWindow::OSShow();
    CWinDUDTyndrelInterfaceDlg* window = WindowOf(mPlatformWindow);
    if (!GUtils::Assert(window != nullptr, __FILE__, "ZIVATyndrelInterface::OSShow", __LINE__))
        return;
    window->InitDUDControls();
    window->UpdateSiteButtons();
}

void ZIVATyndrelInterface::OSUpdateControls()
{
    if (OSIsVisible())
        WindowOf(mPlatformWindow)->UpdateControls();
}

void ZIVATyndrelInterface::RefreshSensorSites()
{
    if (OSIsVisible())
        WindowOf(mPlatformWindow)->UpdateSiteButtons();
}

void ZIVATyndrelInterface::UpdateReadouts()
{
    if (OSIsVisible())
        WindowOf(mPlatformWindow)->UpdateControls();
}
