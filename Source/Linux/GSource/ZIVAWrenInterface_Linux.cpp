/*
 * Creates the Linux dialog behind this interface on first initialization, ties it back to the
 * interface object, and passes later refresh requests on to it.
 */
#include "ZIVAWrenInterface.h"

#include "CWinDUDWrenInterfaceDlg.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "ZIVASensorMap.h"
#include "ZIVAWrenSource.h"

namespace
{
CWinDUDWrenInterfaceDlg* WindowOf(CWinFloatingDlg* window)
{
    // The result is null both when there is no window and when the window is of another class.
    return dynamic_cast<CWinDUDWrenInterfaceDlg*>(window);
}
} // namespace

bool ZIVAWrenInterface::OSInitialize()
{
    // A repeated call keeps the existing dialog and only refreshes the title.
    if (!mPlatformWindow)
    {
        auto* window = new CWinDUDWrenInterfaceDlg();
        mPlatformWindow = window;
        window->SetInterface(this);
    }
    UpdateTitle();
    return true;
}

void ZIVAWrenInterface::OSShow()
{
    GUtilityWindow::OSShow();
    CWinDUDWrenInterfaceDlg* window = WindowOf(mPlatformWindow);
    if (!GUtils::Assert(window != nullptr, __FILE__, "ZIVAWrenInterface::OSShow", __LINE__))
        return;
    window->InitDUDControls();
    window->UpdateSiteButtons();
}

void ZIVAWrenInterface::OSUpdateControls()
{
    if (OSIsVisible())
        WindowOf(mPlatformWindow)->UpdateControls();
}

void ZIVAWrenInterface::RefreshSensorSites()
{
    // A refresh skipped while hidden is made up for by OSShow, which updates the site buttons
    // itself.
    if (OSIsVisible())
        WindowOf(mPlatformWindow)->UpdateSiteButtons();
}

void ZIVAWrenInterface::UpdateReadouts()
{
    if (OSIsVisible())
        WindowOf(mPlatformWindow)->UpdateControls();
}

void ZIVAWrenInterface::BuildSensorCatalog()
{
    // Without a dialog the catalog is dropped, not kept for later, so the dialog must exist before
    // this call.
    if (auto* window = WindowOf(mPlatformWindow))
        window->SetSensorCatalog(GTextUtils::GetStringByKey(L"ZUZI_ANALOG_SENSOR_CATALOG_TITLE"),
                                 ZIVASensorMap::GetCatalogSensorsForInterface(ZIVAWrenSource::kSourceType));
}
