#include "ZIVASolvantaInterface.h"

#include "CWinDUDSolvantaInterfaceDlg.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "WUtils.h"
#include "ZIVASensorMap.h"

namespace
{
// The sensor map's interface code of the whole family, Mini included.
const std::int32_t kFamilyCode = '+';

CWinDUDSolvantaInterfaceDlg* WindowOf(CWinFloatingDlg* window)
{
    return dynamic_cast<CWinDUDSolvantaInterfaceDlg*>(window);
}
} // namespace

bool ZIVASolvantaInterface::OSInitialize()
{
    if (!mPlatformWindow)
        OSMakeWindow(WUtils::IsScreenSmallerThan(kLargeWidth, kLargeHeight) ? kSmallTemplateID : kLargeTemplateID);
    UpdateTitle();
    return true;
}

void ZIVASolvantaInterface::OSMakeWindow(int templateID)
{
    OSDeleteInterfaceDialog();
    mTemplateID = templateID;
    auto* window = new CWinDUDSolvantaInterfaceDlg(templateID);
    mPlatformWindow = window;
    window->SetInterface(this);
}

void ZIVASolvantaInterface::OSShow()
{
    GUtilityWindow::OSShow();
    CWinDUDSolvantaInterfaceDlg* window = WindowOf(mPlatformWindow);
    if (!GUtils::Assert(window != nullptr, __FILE__, "ZIVASolvantaInterface::OSShow", __LINE__))
        return;
    window->InitDUDControls();
    RefreshSensorSites();
}

// The window's refresh runs the model's own update of its controls.
void ZIVASolvantaInterface::OSUpdateControls()
{
    if (CWinDUDSolvantaInterfaceDlg* window = WindowOf(mPlatformWindow); window && OSIsVisible())
        window->UpdateControls();
}

void ZIVASolvantaInterface::RefreshSensorSites()
{
    if (CWinDUDSolvantaInterfaceDlg* window = WindowOf(mPlatformWindow); window && OSIsVisible())
        window->UpdateSiteButtons();
}

void ZIVASolvantaInterface::BuildSensorCatalog()
{
    CWinDUDSolvantaInterfaceDlg* window = WindowOf(mPlatformWindow);
    if (!window)
        return;
    window->SetAnalogSensorCatalog(GTextUtils::GetStringByKey(L"ZUZI_ANALOG_SENSOR_CATALOG_TITLE"),
                                   ZIVASensorMap::GetCatalogSensorsForInterface(kFamilyCode));
    window->SetDigitalSensorCatalog(GTextUtils::GetStringByKey(L"ZUZI_DIGITAL_SENSOR_CATALOG_TITLE"),
                                    ZIVASensorMap::GetCatalogSensorsByKind(kFamilyCode, true));
}
