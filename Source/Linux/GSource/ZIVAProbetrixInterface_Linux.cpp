#include "ZIVAProbetrixInterface.h"

#include "CWinDUDProbetrixInterfaceDlg.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "ZIVAProbetrixSource.h"
#include "ZIVASensorMap.h"

namespace
{
CWinDUDProbetrixInterfaceDlg* WindowOf(CWinFloatingDlg* window)
{
    return dynamic_cast<CWinDUDProbetrixInterfaceDlg*>(window);
}
} // namespace

bool ZIVAProbetrixInterface::OSInitialize()
{
    if (!mPlatformWindow)
    {
        auto* window = new CWinDUDProbetrixInterfaceDlg();
        mPlatformWindow = window;
        window->SetInterface(this);
    }
    UpdateTitle();
    return true;
}

void ZIVAProbetrixInterface::OSShow()
{
    GUtilityWindow::OSShow();
    CWinDUDProbetrixInterfaceDlg* window = WindowOf(mPlatformWindow);
    if (!GUtils::Assert(window != nullptr, __FILE__, "ZIVAProbetrixInterface::OSShow", __LINE__))
        return;
    window->InitDUDControls(this);
    window->UpdateSiteButtons();
}

void ZIVAProbetrixInterface::OSUpdateControls()
{
    if (OSIsVisible())
        WindowOf(mPlatformWindow)->UpdateControls();
}

void ZIVAProbetrixInterface::RefreshSensorSites()
{
    if (OSIsVisible())
        WindowOf(mPlatformWindow)->UpdateSiteButtons();
}

void ZIVAProbetrixInterface::UpdateReadouts()
{
    if (OSIsVisible())
        WindowOf(mPlatformWindow)->UpdateControls();
}

void ZIVAProbetrixInterface::BuildSensorCatalog()
{
    CWinDUDProbetrixInterfaceDlg* window = WindowOf(mPlatformWindow);
    if (!window)
        return;
    window->SetAnalogSensorCatalog(
        GTextUtils::GetStringByKey(L"ZUZI_ANALOG_SENSOR_CATALOG_TITLE"),
        ZIVASensorMap::GetCatalogSensorsForInterface(ZIVAProbetrixSource::kSourceType));
    window->SetDigitalSensorCatalog(
        GTextUtils::GetStringByKey(L"ZUZI_DIGITAL_SENSOR_CATALOG_TITLE"),
        ZIVASensorMap::GetCatalogSensorsByKind(ZIVAProbetrixSource::kSourceType, true));
}
