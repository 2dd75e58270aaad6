// Everything the calculated-column dialog edits, exchanged between a column
// (or a data set making a new one) and the dialog.
#pragma once

#include "SCalcColumnObjectOptions.h"
#include "SColumnDisplayOptions.h"
#include "SColumnIDListOptions.h"

#include <cstdint>

struct SCalcColumnMultiDlgOptions
{
    // True: the record edits the columns listed in the object part; false: it
    // describes a column still to be made.
    bool existingColumns = false;
    SCalcColumnObjectOptions objectOptions;
    bool addToAllSimilarDataSets = false;
    std::int32_t destinationDataSetID = 0;
    SColumnDisplayOptions displayOptions;
    SColumnIDListOptions destination;
};
