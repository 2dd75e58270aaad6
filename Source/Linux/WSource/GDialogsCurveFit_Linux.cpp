// Factories of the curve-fit dialogs.
#include "GDialogs.h"

#include "CWinCustomCurveFitDlg.h"
#include "CWinManualCurveFitOptsDlg.h"
#include "CWinSetDeltaDlg.h"
#include "SGUIHelperDlgOptions.h"

bool GDialogs::DoCustomCurveFitDlg(SCustomCurveFitDlgOptions* options)
{
    if (const auto standIn = GetStandIn(&DoCustomCurveFitDlg))
        return (*standIn)(options);
    if (!options)
        return false;
    CWinCustomCurveFitDlg dialog(options);
    return dialog.DoModal() == CWinSmartDialog::kIDOK;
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
    CWinSetDeltaDlg dialog(options);
    return dialog.DoModal() == CWinSmartDialog::kIDOK;
}

// The appearance dialogs come with the analysis boxes' option dialogs. Until
// then it closes as cancelled: the appearance stays as it was.
bool GDialogs::DoAppearanceDlg(int kind, SGUIHelperDlgOptions* options)
{
    if (const auto standIn = GetStandIn(&DoAppearanceDlg))
        return (*standIn)(kind, options);
    return false;
}

// The curve-fit dialog's window comes with its own change. Until then it
// closes as cancelled: no box is made and the graph stays as it was.
bool GDialogs::DoCurveFitDlg(SCurveFitDlgOptions* options, bool fitMode)
{
    if (const auto standIn = GetStandIn(&DoCurveFitDlg))
        return (*standIn)(options, fitMode);
    return false;
}
