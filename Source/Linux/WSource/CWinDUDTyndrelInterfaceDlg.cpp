/*
 * Ties the one-site window to its own template, help topic and source type. The refresh is wholly
 * the base's; the set-up only checks that the model's source has the expected type.
 */
#include "CWinDUDTyndrelInterfaceDlg.h"

#include "GApplicationBrain.h"
#include "GHelp.h"
#include "GUtils.h"
#include "ZIVATyndrelSource.h"

#include <QLabel>

CWinDUDTyndrelInterfaceDlg::CWinDUDTyndrelInterfaceDlg() : CWinDUDInterfaceDlg(kTemplateID)
{
    if (auto* version = qobject_cast<QLabel*>(GetDlgItem(kVersionTextID)))
        version->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

CWinDUDTyndrelInterfaceDlg::~CWinDUDTyndrelInterfaceDlg() = default;

void CWinDUDTyndrelInterfaceDlg::InitDUDControls()
{
    // Without the application brain or the controller there is no source to look up, so the checks
    // are skipped.
    if (!GetAppBrain() || !GetDUDBrain(false))
        return;
    ZIVASource* source = AssertedSource("CWinDUDTyndrelInterfaceDlg::InitDUDControls");
    GUtils::Assert(dynamic_cast<ZIVATyndrelSource*>(source) != nullptr, __FILE__,
                   "CWinDUDTyndrelInterfaceDlg::InitDUDControls", __LINE__);
}

void CWinDUDTyndrelInterfaceDlg::UpdateControls()
{
    UpdateOneSiteControls();
}

void CWinDUDTyndrelInterfaceDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
