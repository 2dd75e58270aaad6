// Factories of the analysis dialogs.
#include "GDialogs.h"

#include "SGCPeakIntegralSummaryOptions.h"

// The peak integration dialog comes with the chromatograph's dialogs. Until
// then it closes as cancelled: the peaks stay as they were.
bool GDialogs::DoGCPeakIntegrationDlg(SGCPeakIntegralSummaryOptions* options)
{
    if (const auto standIn = GetStandIn(&DoGCPeakIntegrationDlg))
        return (*standIn)(options);
    return false;
}
