// The record of the radiation count-interval dialog: the interval in its
// time unit (0 ms, 1 s, 2 min, 3 h), both edited by the dialog.
#pragma once

struct SSetRadiationIntervalDlgData
{
    double value = 0.0;
    int timeUnit = 1;
};
