#include "ZIVASpectrometerInterface.h"

#include "CWinDUDSpectrometerInterfaceDlg.h"
#include "GUtilityWindow.h"

namespace
{
CWinDUDSpectrometerInterfaceDlg* WindowOf(CWinFloatingDlg* window)
{
    return dynamic_cast<CWinDUDSpectrometerInterfaceDlg*>(window);
}
} // namespace

bool ZIVASpectrometerInterface::OSInitialize()
{
    if (!mPlatformWindow)
    {
        auto* window = new CWinDUDSpectrometerInterfaceDlg();
        mPlatformWindow = window;
        window->SetInterface(this);
    }
    UpdateTitle();
    return true;
}

// The window takes the model, fills the settings (live readouts paused)
// and refreshes its site.
void ZIVASpectrometerInterface::OSShow()
{
    GUtilityWindow::OSShow();
    if (CWinDUDSpectrometerInterfaceDlg* window = WindowOf(mPlatformWindow))
    {
        window->InitDUDControls(this);
        window->UpdateSiteButtons();
    }
}

void ZIVASpectrometerInterface::OSUpdateControls()
{
    if (CWinDUDSpectrometerInterfaceDlg* window = WindowOf(mPlatformWindow); window && OSIsVisible())
        window->UpdateControls();
}

void ZIVASpectrometerInterface::RefreshSensorSites()
{
    if (CWinDUDSpectrometerInterfaceDlg* window = WindowOf(mPlatformWindow); window && OSIsVisible())
        window->UpdateSiteButtons();
}
