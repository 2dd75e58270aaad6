// Factories of the options dialogs of the analysis boxes on a graph. Each
// runs on the caller's record (no parent window) and answers true on OK; the
// record then says, by its known flags, what to apply. A stand-in set with
// GDialogs::SetStandIn answers in place of the dialog.
#pragma once

#include "GDialogs.h"

struct SGCPeakIntegralSummaryOptions;
struct SGUIHelperDataCurveFitDlgOptions;
struct SGUIHelperDataDlgOptions;
struct SGUIHelperDataInterpCalcDlgOptions;
struct SGUIHelperPhotoDistanceDlgOptions;
struct SHelperTextOptions;

namespace GDialogs
{
// The curve-fit box's, or with linear the linear-fit box's, options.
bool DoHelperCurveFitOptionsDlg(SGUIHelperDataCurveFitDlgOptions* options, bool linear);
bool DoHelperExamineOptionsDlg(SHelperTextOptions* options);
bool DoHelperIntegralOptionsDlg(SGUIHelperDataDlgOptions* options);
bool DoHelperLegendOptionsDlg(SHelperTextOptions* options);
bool DoHelperStatisticsOptionsDlg(SGUIHelperDataDlgOptions* options);
bool DoHelperPhotoDistanceOptionsDlg(SGUIHelperPhotoDistanceDlgOptions* options);
bool DoGCPeakSummaryOptionsDlg(SGCPeakIntegralSummaryOptions* options);
bool DoHelperInterpCalcOptionsDlg(SGUIHelperDataInterpCalcDlgOptions* options);
} // namespace GDialogs
