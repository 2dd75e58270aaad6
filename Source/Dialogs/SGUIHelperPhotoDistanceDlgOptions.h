// The options of a photo-distance box, exchanged with its options dialog:
// the appearance every box has, then the precision of the distance.
#pragma once

#include "SGUIHelperDlgOptions.h"

struct SGUIHelperPhotoDistanceDlgOptions : SGUIHelperDlgOptions
{
    bool applyPrecision = true;
    // Digits of the distance.
    int precision = 4;
    bool applyPrecisionDecimal = true;
    // The precision counts decimal places (else significant figures).
    bool precisionDecimal = false;
    // Carried with the record for the dialog; the box does not use it.
    bool applyReserved = true;
    int reserved = 0;
};
