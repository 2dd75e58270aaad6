// The options the integral and statistics boxes exchange with their dialog:
// the common appearance part, then the precision, visibility and range mode,
// each behind its apply flag.
#pragma once

#include "SGUIHelperDlgOptions.h"

struct SGUIHelperDataDlgOptions : SGUIHelperDlgOptions
{
    bool applyPrecision = true;
    int precision = 1;
    bool applyPrecisionDecimal = true;
    // The precision counts decimal places (else significant figures).
    bool precisionDecimal = true;
    bool applyVisible = true;
    bool visible = true;
    bool applyUseEntireRange = true;
    bool useEntireRange = false;
};
