// Everything the manual-column dialogs edit, exchanged between a column and
// the dialogs: filled from a column or from defaults, applied back to one or
// many columns.
#pragma once

#include "SColumnDisplayOptions.h"
#include "SColumnIDListOptions.h"
#include "SColumnObjectOptions.h"

struct SColumnOptions
{
    // True: the record edits the columns listed in the object part; false: it
    // describes a column still to be made in the destination's data sets.
    bool existingColumns = true;
    SColumnObjectOptions objectOptions;
    SColumnDisplayOptions displayOptions;
    SColumnIDListOptions destination;
};
