// The record the gas-chromatograph peak integration hands to its dialog: the
// graph, the column whose peaks are integrated and the peaks themselves,
// after the appearance and precision settings of the peak summary.
#pragma once

#include "SGUIHelperDlgOptions.h"

#include <vector>

class GUIHelperDataGCPeakIntegral;

struct SGCPeakIntegralSummaryOptions : SGUIHelperDlgOptions
{
    bool applyPrecision = true;
    int precision = 1;
    bool applyPrecisionDecimal = true;
    // The precision counts decimal places (else significant figures).
    bool precisionDecimal = true;
    int graphID = 0;
    // 0 until a column is chosen.
    int columnID = 0;
    // The peaks of the column, in order; the dialog adds, removes and
    // reorders them. Not owned by the record.
    std::vector<GUIHelperDataGCPeakIntegral*> peaks;
};
