// The record of the motion detector's offset dialog: the offset, in meters
// when the flag is set, else in feet.
#pragma once

struct SSetOffsetDlgData
{
    double value = 0.0;
    bool meters = true;
};
