// Factories of the analysis dialogs.
#include "GDialogs.h"

#include "CWinGCPeakIntegrationDlg.h"
#include "GDialogsRun_Linux.h"
#include "SGCPeakIntegralSummaryOptions.h"

bool GDialogs::DoGCPeakIntegrationDlg(SGCPeakIntegralSummaryOptions* options)
{
    if (const auto standIn = GetStandIn(&DoGCPeakIntegrationDlg))
        return (*standIn)(options);
    return options && Detail::RunModalDialog<CWinGCPeakIntegrationDlg>(options);
}
