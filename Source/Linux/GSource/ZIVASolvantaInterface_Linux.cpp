// The Solvanta's window is a device-interface window; until its own layout
// comes, the model makes the common interface window, whose controls the
// model sets through the dialog bridge. The handheld's function generator
// and power amplifier buttons are placed on it already, so that the
// generator's window can be opened.
#include "ZIVASolvantaInterface.h"

#include "CWinDUDInterfaceDlg.h"
#include "CWinDialogTemplate.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "WUtils.h"
#include "ZIVASensorMap.h"

#include <QPushButton>

namespace
{
// The sensor map's interface code of the whole family, Mini included.
const std::int32_t kFamilyCode = '+';

CWinDUDInterfaceDlg* WindowOf(CWinFloatingDlg* window)
{
    return dynamic_cast<CWinDUDInterfaceDlg*>(window);
}

// The generator buttons in the window's top-left corner, hidden until the
// model offers them.
constexpr int kButtonLeft = 8;
constexpr int kButtonTop = 8;
constexpr int kButtonGap = 6;

void AddGeneratorButtons(ZIVASolvantaInterface* model, CWinFloatingDlg* window)
{
    if (!window || CWinDialogTemplate::FindControl(window, ZIVASolvantaInterface::kFunctionGeneratorID))
        return;
    int top = kButtonTop;
    const struct
    {
        int id;
        const char* caption;
        void (*handler)(ZIVASolvantaInterface*);
    } buttons[] = {
        {ZIVASolvantaInterface::kFunctionGeneratorID, "Function Generator",
         [](ZIVASolvantaInterface* model) { model->OnFGENButton(); }},
        {ZIVASolvantaInterface::kPowerAmplifierID, "Power Amplifier",
         [](ZIVASolvantaInterface* model) { model->OnPAMPButton(); }},
    };
    for (const auto& made : buttons)
    {
        auto* button = new QPushButton(QString::fromLatin1(made.caption), window);
        button->setAutoDefault(false);
        CWinDialogTemplate::SetControlID(button, made.id);
        button->adjustSize();
        button->move(kButtonLeft, top);
        top += button->height() + kButtonGap;
        button->hide();
        const auto handler = made.handler;
        QObject::connect(button, &QPushButton::clicked, window, [model, handler] { handler(model); });
    }
}
} // namespace

bool ZIVASolvantaInterface::OSInitialize()
{
    mTemplateID = WUtils::IsScreenSmallerThan(kLargeWidth, kLargeHeight) ? kSmallTemplateID : kLargeTemplateID;
    OSCreateInterfaceDialog();
    if (CWinDUDInterfaceDlg* window = WindowOf(mPlatformWindow))
        window->SetInterface(this);
    else
        AddGeneratorButtons(this, mPlatformWindow);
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
