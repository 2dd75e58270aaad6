// The record of the user-defined function dialog.
#pragma once

#include <string>

struct SCustomCurveFitDlgOptions
{
    // In: a prefix ending in "=" and the equation to start from. Out: what
    // the user typed after the "=".
    std::wstring equation;
    // The short name of the fit's x variable; the equation must use it.
    std::wstring variable;
    // Shown beside the equation in the curve-fit dialog's list.
    std::wstring description;
};
