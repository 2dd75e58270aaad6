/*
 * Presents a single temperature probe through the one-site helpers of its base class. The
 * constructor prepares the controls, InitDUDControls hands the source's ID to the site, and
 * UpdateControls redraws the lines and the buttons.
 */
#include "CWinDUDUSBDirectTempInterfaceDlg.h"

#include "GApplicationBrain.h"
#include "GDUDUSBDirectTempSource.h"
#include "GHelp.h"
#include "GUtils.h"
#include "StStopDUDActivity.h"

#include <QLabel>

CWinDUDUSBDirectTempInterfaceDlg::CWinDUDUSBDirectTempInterfaceDlg() : CWinDUDInterfaceDlg(kTemplateID)
{
    if (auto* version = qobject_cast<QLabel*>(GetDlgItem(kVersionTextID)))
        version->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    OnInitDialog();
}

CWinDUDUSBDirectTempInterfaceDlg::~CWinDUDUSBDirectTempInterfaceDlg() = default;

// A floating window: the modal base's close without a user is not wanted.
bool CWinDUDUSBDirectTempInterfaceDlg::OnInitDialog()
{
    InitOneSiteControls();
    return true;
}

void CWinDUDUSBDirectTempInterfaceDlg::InitDUDControls()
{
    if (!GetAppBrain() || !GetDUDBrain(false))
        return;
    // The probe is not read while the window sets itself up.
    const StStopDUDActivity stopped;
    ZIVASource* source = AssertedSource("CWinDUDUSBDirectTempInterfaceDlg::InitDUDControls");
    // The result of the check is not used, so unlike the early return above it does not keep the
    // site from taking its source ID.
    GUtils::Assert(dynamic_cast<GDUDUSBDirectTempSource*>(source) != nullptr, __FILE__,
                   "CWinDUDUSBDirectTempInterfaceDlg::InitDUDControls", __LINE__);
    SetSiteSourceIDs();
}

void CWinDUDUSBDirectTempInterfaceDlg::UpdateControls()
{
    // The texts and the controls are refreshed by separate base methods, so both calls are needed
    // for a full update.
    UpdateOneSiteLines();
    UpdateOneSiteControls();
}

void CWinDUDUSBDirectTempInterfaceDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
