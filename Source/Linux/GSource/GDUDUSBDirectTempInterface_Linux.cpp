#include "GDUDUSBDirectTempInterface.h"

#include "CWinDUDUSBDirectTempInterfaceDlg.h"
#include "GUtils.h"

namespace
{
CWinDUDUSBDirectTempInterfaceDlg* WindowOf(CWinFloatingDlg* window)
{
    return dynamic_cast<CWinDUDUSBDirectTempInterfaceDlg*>(window);
}
} // namespace

bool GDUDUSBDirectTempInterface::OSInitialize()
{
    if (!mPlatformWindow)
    {
        auto* window = new CWinDUDUSBDirectTempInterfaceDlg();
        mPlatformWindow = window;
        window->SetInterface(this);
    }
    UpdateTitle();
    return true;
}

void GDUDUSBDirectTempInterface::OSShow()
{
    GUtilityWindow::OSShow();
    CWinDUDUSBDirectTempInterfaceDlg* window = WindowOf(mPlatformWindow);
    if (!GUtils::Assert(window != nullptr, __FILE__, "GDUDUSBDirectTempInterface::OSShow", __LINE__))
        return;
    window->InitDUDControls();
    window->UpdateSiteButtons();
}

void GDUDUSBDirectTempInterface::OSUpdateControls()
{
    if (OSIsVisible())
        WindowOf(mPlatformWindow)->UpdateControls();
}

void GDUDUSBDirectTempInterface::RefreshSensorSites()
{
    if (OSIsVisible())
        WindowOf(mPlatformWindow)->UpdateSiteButtons();
}

void GDUDUSBDirectTempInterface::UpdateReadouts()
{
    if (OSIsVisible())
        WindowOf(mPlatformWindow)->UpdateControls();
}
