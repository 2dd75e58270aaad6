/*
 * Adds a sensor catalogue to the one-site window. The refresh lets the base set the shared
 * controls and reuses its answer for the catalogue, so both follow the same collecting state.
 * SetSensorCatalog keeps the sensors and lists their names at once, without waiting for a refresh.
 */
#include "CWinDUDWrenInterfaceDlg.h"

#include "GApplicationBrain.h"
#include "GDialogs.h"
#include "GHelp.h"
#include "GUtils.h"
#include "ZIVAWrenSource.h"

#include <QLabel>
#include <QListWidget>

CWinDUDWrenInterfaceDlg::CWinDUDWrenInterfaceDlg() : CWinDUDInterfaceDlg(kTemplateID)
{
    if (auto* version = qobject_cast<QLabel*>(GetDlgItem(kVersionTextID)))
        version->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

CWinDUDWrenInterfaceDlg::~CWinDUDWrenInterfaceDlg() = default;

void CWinDUDWrenInterfaceDlg::InitDUDControls()
{
    if (!GetAppBrain() || !GetDUDBrain(false))
        return;
    ZIVASource* source = AssertedSource("CWinDUDWrenInterfaceDlg::InitDUDControls");
    GUtils::Assert(dynamic_cast<ZIVAWrenSource*>(source) != nullptr, __FILE__,
                   "CWinDUDWrenInterfaceDlg::InitDUDControls", __LINE__);
}

void CWinDUDWrenInterfaceDlg::UpdateControls()
{
    // The answer is false while collecting and also without a controller, so the catalogue is
    // disabled in both cases.
    const bool enabled = UpdateOneSiteControls();
    GDialogs::OSEnableControl(this, kCatalogueID, enabled);
}

void CWinDUDWrenInterfaceDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}

// Until the catalogue draws its sensors, it lists their names.
void CWinDUDWrenInterfaceDlg::SetSensorCatalog(const std::wstring& title,
                                               const std::vector<SSensorRecord>& sensors)
{
    mCatalogTitle = title;
    mCatalogSensors = sensors;
    auto* list = qobject_cast<QListWidget*>(GetDlgItem(kCatalogueID));
    // The title and sensors are already kept, so a missing list costs only the display.
    if (!list)
        return;
    list->clear();
    for (const SSensorRecord& sensor : sensors)
        list->addItem(QString::fromStdWString(sensor.longName.empty() ? sensor.idName : sensor.longName));
}
