// Factories of the curve-fit dialogs.
#include "GDialogs.h"

#include "CWinAppearanceDlg.h"
#include "CWinCurveFitDlg.h"
#include "CWinCustomCurveFitDlg.h"
#include "CWinManualCurveFitOptsDlg.h"
#include "CWinSetDeltaDlg.h"
#include "GDialogsRun_Linux.h"
#include "GUIHelperDataCurveFit.h"
#include "SCurveFitDlgOptions.h"
#include "SGUIHelperDlgOptions.h"
#include "WUtils.h"

bool GDialogs::DoCustomCurveFitDlg(SCustomCurveFitDlgOptions* options)
{
    if (const auto standIn = GetStandIn(&DoCustomCurveFitDlg))
        return (*standIn)(options);
    if (!options)
        return false;
    return Detail::RunModalDialog<CWinCustomCurveFitDlg>(options);
}

bool GDialogs::DoManualCurveFitOptsDlg(SGUIHelperDataCurveFitDlgOptions* options)
{
    if (const auto standIn = GetStandIn(&DoManualCurveFitOptsDlg))
        return (*standIn)(options);
    if (!options)
        return false;
    CWinManualCurveFitOptsDlg dialog;
    dialog.SetOptions(options);
    return dialog.DoModal() == CWinSmartDialog::kIDOK;
}

bool GDialogs::DoSetDeltaDlg(SSetDeltaDlgOptions* options)
{
    if (const auto standIn = GetStandIn(&DoSetDeltaDlg))
        return (*standIn)(options);
    if (!options)
        return false;
    return Detail::RunModalDialog<CWinSetDeltaDlg>(options);
}

// The kind picks the template; the record's own kind picks what the logic
// fills and reads.
bool GDialogs::DoAppearanceDlg(int kind, SGUIHelperDlgOptions* options)
{
    if (const auto standIn = GetStandIn(&DoAppearanceDlg))
        return (*standIn)(kind, options);
    if (!options)
        return false;
    return Detail::RunModalDialog<CWinAppearanceDlg>(GAppearanceDlg::GetTemplateID(kind), options, nullptr);
}

// The compact template on small screens. True only when the dialog ended
// with OK and the box holds a valid fit.
bool GDialogs::DoCurveFitDlg(SCurveFitDlgOptions* options, bool fitMode)
{
    if (const auto standIn = GetStandIn(&DoCurveFitDlg))
        return (*standIn)(options, fitMode);
    if (!options)
        return false;
    const int templateID = WUtils::IsScreenSmallerThan(788, 466) ? GCurveFitDlg::kCompactTemplateID
                                                                 : GCurveFitDlg::kTemplateID;
    CWinCurveFitDlg dialog(templateID, options, fitMode);
    return dialog.DoModal() == CWinSmartDialog::kIDOK && options->helper && options->helper->IsFitValid();
}
