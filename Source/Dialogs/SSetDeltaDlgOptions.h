// The record of the set-delta dialog: the step of one coefficient's Up and
// Down buttons.
#pragma once

#include <string>

struct SSetDeltaDlgOptions
{
    std::wstring coefficientName;
    double step = 1.0;
};
