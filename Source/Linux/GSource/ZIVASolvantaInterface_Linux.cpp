// The Solvanta's window is a device-interface window; until its own layout
// comes, the model makes the common interface window, whose controls the
// model sets through the dialog bridge.
#include "ZIVASolvantaInterface.h"

#include "CWinDUDInterfaceDlg.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "WUtils.h"
#include "ZIVASensorMap.h"

namespace
{
// The sensor map's interface code of the whole family, Mini included.
const std::int32_t kFamilyCode = '+';

CWinDUDInterfaceDlg* WindowOf(CWinFloatingDlg* window)
{
    return dynamic_cast<CWinDUDInterfaceDlg*>(window);
}
} // namespace

bool ZIVASolvantaInterface::OSInitialize()
{
    mTemplateID = WUtils::IsScreenSmallerThan(kLargeWidth, kLargeHeight) ? kSmallTemplateID : kLargeTemplateID;
    OSCreateInterfaceDialog();
    if (CWinDUDInterfaceDlg* window = WindowOf(mPlatformWindow))
        window->SetInterface(this);
    UpdateTitle();
    return true;
}

void ZIVASolvantaInterface::OSShow()
{
    GUtilityWindow::OSShow();
    if (!GUtils::Assert(mPlatformWindow != nullptr, __FILE__, "ZIVASolvantaInterface::OSShow", __LINE__))
        return;
    if (CWinDUDInterfaceDlg* window = WindowOf(mPlatformWindow))
        window->InitDUDControls();
    RefreshSensorSites();
}

void ZIVASolvantaInterface::OSUpdateControls()
{
    if (!mPlatformWindow || !OSIsVisible())
        return;
    if (CWinDUDInterfaceDlg* window = WindowOf(mPlatformWindow))
        window->UpdateControls();
    UpdateControls();
}

void ZIVASolvantaInterface::RefreshSensorSites()
{
    if (!mPlatformWindow || !OSIsVisible())
        return;
    if (CWinDUDInterfaceDlg* window = WindowOf(mPlatformWindow))
        window->UpdateSiteButtons();
    OSUpdateControls();
}

void ZIVASolvantaInterface::BuildSensorCatalog()
{
    CWinDUDInterfaceDlg* window = WindowOf(mPlatformWindow);
    if (!window)
        return;
    window->SetAnalogSensorCatalog(GTextUtils::GetStringByKey(L"ZUZI_ANALOG_SENSOR_CATALOG_TITLE"),
                                   ZIVASensorMap::GetCatalogSensorsForInterface(kFamilyCode));
    window->SetDigitalSensorCatalog(GTextUtils::GetStringByKey(L"ZUZI_DIGITAL_SENSOR_CATALOG_TITLE"),
                                    ZIVASensorMap::GetCatalogSensorsByKind(kFamilyCode, true));
}
