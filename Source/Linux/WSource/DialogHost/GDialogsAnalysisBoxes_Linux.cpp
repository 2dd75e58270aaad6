// Factories of the analysis boxes' options dialogs.
#include "GDialogsAnalysisBoxes.h"

#include "CWinGCPeakSummaryOptionsDlg.h"
#include "CWinHelperCurveFitOptionsDlg.h"
#include "CWinHelperExamineOptionsDlg.h"
#include "CWinHelperIntegralOptionsDlg.h"
#include "CWinHelperInterpCalcOptionsDlg.h"
#include "CWinHelperLegendOptionsDlg.h"
#include "CWinHelperLinearFitOptionsDlg.h"
#include "CWinHelperPhotoDistanceOptionsDlg.h"
#include "CWinHelperStatisticsOptionsDlg.h"
#include "GDialogsRun_Linux.h"

bool GDialogs::DoHelperCurveFitOptionsDlg(SGUIHelperDataCurveFitDlgOptions* options, bool linear)
{
    if (const auto standIn = GetStandIn(&DoHelperCurveFitOptionsDlg))
        return (*standIn)(options, linear);
    // Both dialogs are built on the options, so the null check comes before the choice between
    // them.
    if (!options)
        return false;
    // The flag picks the dialog type alone; both work on the same options structure.
    return linear ? Detail::RunModalDialog<CWinHelperLinearFitOptionsDlg>(options)
                  : Detail::RunModalDialog<CWinHelperCurveFitOptionsDlg>(options);
}

bool GDialogs::DoHelperExamineOptionsDlg(SHelperTextOptions* options)
{
    if (const auto standIn = GetStandIn(&DoHelperExamineOptionsDlg))
        return (*standIn)(options);
    // The && stops at null options, so no dialog is made for them and the answer is false.
    return options && Detail::RunModalDialog<CWinHelperExamineOptionsDlg>(options);
}

bool GDialogs::DoHelperIntegralOptionsDlg(SGUIHelperDataDlgOptions* options)
{
    if (const auto standIn = GetStandIn(&DoHelperIntegralOptionsDlg))
        return (*standIn)(options);
    return options && Detail::RunModalDialog<CWinHelperIntegralOptionsDlg>(options);
}

bool GDialogs::DoHelperLegendOptionsDlg(SHelperTextOptions* options)
{
    // The examine factory has the same signature, so its address would compile here too; the
    // address must be this function's own.
    if (const auto standIn = GetStandIn(&DoHelperLegendOptionsDlg))
        return (*standIn)(options);
    return options && Detail::RunModalDialog<CWinHelperLegendOptionsDlg>(options);
}

bool GDialogs::DoHelperStatisticsOptionsDlg(SGUIHelperDataDlgOptions* options)
{
    // The integral factory shares this signature, so the same care with the address applies.
    if (const auto standIn = GetStandIn(&DoHelperStatisticsOptionsDlg))
        return (*standIn)(options);
    return options && Detail::RunModalDialog<CWinHelperStatisticsOptionsDlg>(options);
}

bool GDialogs::DoHelperPhotoDistanceOptionsDlg(SGUIHelperPhotoDistanceDlgOptions* options)
{
    if (const auto standIn = GetStandIn(&DoHelperPhotoDistanceOptionsDlg))
        return (*standIn)(options);
    return options && Detail::RunModalDialog<CWinHelperPhotoDistanceOptionsDlg>(options);
}

bool GDialogs::DoGCPeakSummaryOptionsDlg(SGCPeakIntegralSummaryOptions* options)
{
    if (const auto standIn = GetStandIn(&DoGCPeakSummaryOptionsDlg))
        return (*standIn)(options);
    return options && Detail::RunModalDialog<CWinGCPeakSummaryOptionsDlg>(options);
}

bool GDialogs::DoHelperInterpCalcOptionsDlg(SGUIHelperDataInterpCalcDlgOptions* options)
{
    if (const auto standIn = GetStandIn(&DoHelperInterpCalcOptionsDlg))
        return (*standIn)(options);
    return options && Detail::RunModalDialog<CWinHelperInterpCalcOptionsDlg>(options);
}
