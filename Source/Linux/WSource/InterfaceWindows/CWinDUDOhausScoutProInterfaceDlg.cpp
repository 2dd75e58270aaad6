#include "CWinDUDOhausScoutProInterfaceDlg.h"

#include "GApplicationBrain.h"
#include "GHelp.h"
#include "GUtils.h"
#include "StStopDUDActivity.h"
#include "ZIVAOhausScoutProSource.h"

#include <QLabel>

CWinDUDOhausScoutProInterfaceDlg::CWinDUDOhausScoutProInterfaceDlg() : CWinDUDInterfaceDlg(kTemplateID)
{
    if (auto* version = qobject_cast<QLabel*>(GetDlgItem(kVersionTextID)))
        version->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    OnInitDialog();
}

CWinDUDOhausScoutProInterfaceDlg::~CWinDUDOhausScoutProInterfaceDlg() = default;

// A floating window: the modal base's close without a user is not wanted.
bool CWinDUDOhausScoutProInterfaceDlg::OnInitDialog()
{
    InitOneSiteControls();
    return true;
}

void CWinDUDOhausScoutProInterfaceDlg::InitDUDControls()
{
    if (!GetAppBrain() || !GetDUDBrain(false))
        return;
    // The balance is not read while the window sets itself up.
    const StStopDUDActivity stopped;
    ZIVASource* source = AssertedSource("CWinDUDOhausScoutProInterfaceDlg::InitDUDControls");
    GUtils::Assert(dynamic_cast<ZIVAOhausScoutProSource*>(source) != nullptr, __FILE__,
                   "CWinDUDOhausScoutProInterfaceDlg::InitDUDControls", __LINE__);
    SetSiteSourceIDs();
}

void CWinDUDOhausScoutProInterfaceDlg::UpdateControls()
{
    UpdateOneSiteLines();
    UpdateOneSiteControls();
}

void CWinDUDOhausScoutProInterfaceDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
