#include "ZIVAOhausScoutProInterface.h"

#include "CWinDUDOhausScoutProInterfaceDlg.h"

namespace
{
CWinDUDInterfaceDlg* WindowOf(CWinFloatingDlg* window)
{
    return dynamic_cast<CWinDUDInterfaceDlg*>(window);
}
} // namespace

bool ZIVAOhausScoutProInterface::OSInitialize()
{
    if (!mPlatformWindow)
    {
        auto* window = new CWinDUDOhausScoutProInterfaceDlg();
        mPlatformWindow = window;
        window->SetInterface(this);
    }
    UpdateTitle();
    return true;
}

void ZIVAOhausScoutProInterface::OSShow()
{
    GUtilityWindow::OSShow();
    if (CWinDUDInterfaceDlg* window = WindowOf(mPlatformWindow))
    {
        window->InitDUDControls();
        window->UpdateSiteButtons();
    }
}

void ZIVAOhausScoutProInterface::OSUpdateControls()
{
    if (CWinDUDInterfaceDlg* window = WindowOf(mPlatformWindow); window && OSIsVisible())
        window->UpdateControls();
}

void ZIVAOhausScoutProInterface::RefreshSensorSites()
{
    if (CWinDUDInterfaceDlg* window = WindowOf(mPlatformWindow); window && OSIsVisible())
        window->UpdateSiteButtons();
}

void ZIVAOhausScoutProInterface::UpdateReadouts()
{
    if (CWinDUDInterfaceDlg* window = WindowOf(mPlatformWindow); window && OSIsVisible())
        window->UpdateControlsIfVisible();
}
