// The balance's window is a device-interface window; until its own layout
// comes, the model makes the common interface window, which has no controls
// to refresh.
#include "ZIVAOhausScoutProInterface.h"

#include "CWinDUDInterfaceDlg.h"

namespace
{
CWinDUDInterfaceDlg* WindowOf(CWinFloatingDlg* window)
{
    return dynamic_cast<CWinDUDInterfaceDlg*>(window);
}
} // namespace

bool ZIVAOhausScoutProInterface::OSInitialize()
{
    OSCreateInterfaceDialog();
    if (CWinDUDInterfaceDlg* window = WindowOf(mPlatformWindow))
        window->SetInterface(this);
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
