#include "ZIVATarvikInterface.h"

#include "CWinDUDTarvikInterfaceDlg.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "WUtils.h"
#include "ZIVASensorMap.h"

namespace
{
// The compact layout below this screen size.
constexpr int kSmallScreenWidth = 890;
constexpr int kSmallScreenHeight = 388;

CWinDUDTarvikInterfaceDlg* WindowOf(CWinFloatingDlg* window)
{
    return dynamic_cast<CWinDUDTarvikInterfaceDlg*>(window);
}
} // namespace

bool ZIVATarvikInterface::OSInitialize()
{
    if (!mPlatformWindow)
    {
        const int templateID = WUtils::IsScreenSmallerThan(kSmallScreenWidth, kSmallScreenHeight)
                                   ? CWinDUDTarvikInterfaceDlg::kCompactTemplateID
                                   : CWinDUDTarvikInterfaceDlg::kWideTemplateID;
        auto* window = new CWinDUDTarvikInterfaceDlg(templateID);
        mPlatformWindow = window;
        window->SetInterface(this);
    }
    UpdateTitle();
    return true;
}

void ZIVATarvikInterface::OSShow()
{
    GUtilityWindow::OSShow();
    CWinDUDTarvikInterfaceDlg* window = WindowOf(mPlatformWindow);
    if (!GUtils::Assert(window != nullptr, __FILE__, "ZIVATarvikInterface::OSShow", __LINE__))
        return;
    window->InitDUDControls();
    window->UpdateSiteButtons();
}

void ZIVATarvikInterface::OSUpdateControls()
{
    if (OSIsVisible())
        WindowOf(mPlatformWindow)->UpdateControls();
}

void ZIVATarvikInterface::RefreshSensorSites()
{
    if (OSIsVisible())
        WindowOf(mPlatformWindow)->UpdateSiteButtons();
}

void ZIVATarvikInterface::UpdateReadouts()
{
    if (OSIsVisible())
        WindowOf(mPlatformWindow)->UpdateControls();
}

void ZIVATarvikInterface::BuildSensorCatalog()
{
    CWinDUDTarvikInterfaceDlg* window = WindowOf(mPlatformWindow);
    if (!window)
        return;
    window->SetAnalogSensorCatalog(GTextUtils::GetStringByKey(L"ZUZI_ANALOG_SENSOR_CATALOG_TITLE"),
                                   ZIVASensorMap::GetCatalogSensorsForInterface(kSourceType));
    window->SetDigitalSensorCatalog(GTextUtils::GetStringByKey(L"ZUZI_DIGITAL_SENSOR_CATALOG_TITLE"),
                                    ZIVASensorMap::GetCatalogSensorsByKind(kSourceType, true));
}
