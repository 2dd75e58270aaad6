/*
 * Runs the window of a device with four sensor sites and two catalogues. It does its own refresh
 * instead of the base's one-site version, because it has several site buttons and no Identify
 * step. The catalogues arrive through SetSensorCatalogs, which both stores them for the getters
 * and lists their names; a refresh only enables or disables the lists.
 */
#include "CWinDUDProbetrixInterfaceDlg.h"

#include "GApplicationBrain.h"
#include "GDialogs.h"
#include "GHelp.h"
#include "GUtils.h"
#include "ZIVABrain.h"
#include "ZIVAInterface.h"
#include "ZIVAProbetrixSource.h"

#include <QLabel>
#include <QListWidget>

namespace
{
// Replaces the whole list, so a repeated call adds no duplicates. A sensor without a long name is
// listed by its ID name, and a null list is skipped.
void Fill(QListWidget* list, const std::vector<SSensorRecord>& sensors)
{
    if (!list)
        return;
    list->clear();
    for (const SSensorRecord& sensor : sensors)
        list->addItem(QString::fromStdWString(sensor.longName.empty() ? sensor.idName : sensor.longName));
}
} // namespace

CWinDUDProbetrixInterfaceDlg::CWinDUDProbetrixInterfaceDlg() : CWinDUDInterfaceDlg(kTemplateID)
{
    if (auto* version = qobject_cast<QLabel*>(GetDlgItem(kVersionTextID)))
        version->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

CWinDUDProbetrixInterfaceDlg::~CWinDUDProbetrixInterfaceDlg() = default;

void CWinDUDProbetrixInterfaceDlg::InitDUDControls()
{
    // Returns before the checks when the application brain or the controller does not exist, so
    // that state raises no assertion.
    if (!GetAppBrain() || !GetDUDBrain(false))
        return;
    ZIVASource* source = AssertedSource("CWinDUDProbetrixInterfaceDlg::InitDUDControls");
    // The cast of a null source is null too, so a missing source fails this check as well as the
    // one in AssertedSource.
    GUtils::Assert(dynamic_cast<ZIVAProbetrixSource*>(source) != nullptr, __FILE__,
                   "CWinDUDProbetrixInterfaceDlg::InitDUDControls", __LINE__);
}

// The sites are offered while nothing collects; the version line shows the
// firmware and NI-DAQmx versions.
void CWinDUDProbetrixInterfaceDlg::UpdateControls()
{
    ZIVABrain* controller = GetDUDBrain(false);
    if (!controller || !mInterface)
        return;
    const bool enabled = !controller->IsCollecting();
    // The site buttons have consecutive IDs, 1425 to 1428, so a new site must keep to that run.
    for (int site = 0; site < 4; ++site)
        GDialogs::OSEnableControl(this, kSiteButtonID + site, enabled);
    GDialogs::OSEnableControl(this, kCatalogueID, enabled);
    GDialogs::OSEnableControl(this, kDigitalCatalogueID, enabled);
    GDialogs::OSSetControlText(this, kVersionTextID, mInterface->GetVersionInfo(true));
}

void CWinDUDProbetrixInterfaceDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}

void CWinDUDProbetrixInterfaceDlg::SetSensorCatalogs(const std::wstring& analogTitle,
                                                     const std::vector<SSensorRecord>& analog,
                                                     const std::wstring& digitalTitle,
                                                     const std::vector<SSensorRecord>& digital)
{
    // Stored before the lists are looked up, so the getters answer even if a list control is
    // missing.
    mAnalogTitle = analogTitle;
    mDigitalTitle = digitalTitle;
    mAnalog = analog;
    mDigital = digital;
    Fill(qobject_cast<QListWidget*>(GetDlgItem(kCatalogueID)), analog);
    Fill(qobject_cast<QListWidget*>(GetDlgItem(kDigitalCatalogueID)), digital);
}
