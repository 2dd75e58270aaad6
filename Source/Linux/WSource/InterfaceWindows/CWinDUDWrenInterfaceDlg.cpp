/*
 * Runs a window with one sensor site and a catalogue to fill it from. A sensor dropped on the site
 * is passed to the site button, and the texts and controls are refreshed by the base's shared site
 * code.
 */
#include "CWinDUDWrenInterfaceDlg.h"

#include "CWinSensorCatalog.h"
#include "CWinSensorSiteButton.h"
#include "GApplicationBrain.h"
#include "GHelp.h"
#include "GUtils.h"
#include "ZIVAWrenSource.h"

#include <QLabel>

CWinDUDWrenInterfaceDlg::CWinDUDWrenInterfaceDlg() : CWinDUDInterfaceDlg(kTemplateID)
{
    if (auto* version = qobject_cast<QLabel*>(GetDlgItem(kVersionTextID)))
        version->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    OnInitDialog();
}

CWinDUDWrenInterfaceDlg::~CWinDUDWrenInterfaceDlg() = default;

// A floating window: the modal base's close without a user is not wanted.
bool CWinDUDWrenInterfaceDlg::OnInitDialog()
{
    InitSiteControls(1, true);
    return true;
}

void CWinDUDWrenInterfaceDlg::InitDUDControls()
{
    if (!GetAppBrain() || !GetDUDBrain(false))
        return;
    // The site takes its ID after the check whatever its outcome, since the result is not used.
    ZIVASource* source = AssertedSource("CWinDUDWrenInterfaceDlg::InitDUDControls");
    GUtils::Assert(dynamic_cast<ZIVAWrenSource*>(source) != nullptr, __FILE__,
                   "CWinDUDWrenInterfaceDlg::InitDUDControls", __LINE__);
    SetSiteSourceIDs();
}

void CWinDUDWrenInterfaceDlg::UpdateControls()
{
    UpdateSiteControls();
}

void CWinDUDWrenInterfaceDlg::AcceptDrop(int site, const std::wstring& idName)
{
    // A drop on another site number is ignored without an assertion, while a missing button for
    // site 1 is asserted.
    if (site != 1)
        return;
    CWinSensorSiteButton* button = GetSiteButton(1);
    if (GUtils::Assert(button != nullptr, __FILE__, "CWinDUDWrenInterfaceDlg::AcceptDrop", __LINE__))
        button->DropSensor(idName);
}

void CWinDUDWrenInterfaceDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}

void CWinDUDWrenInterfaceDlg::SetSensorCatalog(const std::wstring& title,
                                               const std::vector<SSensorRecord>& sensors)
{
    // The title comes first in this method but second in SetSensors. Without a catalogue the list
    // is dropped and nothing is kept for later.
    if (CWinSensorCatalog* list = GetCatalog(true))
        list->SetSensors(sensors, title, true);
}
