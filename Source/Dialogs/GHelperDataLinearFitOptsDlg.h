// The options of a linear-fit box: the curve-fit box's options on their own
// template, the uncertainty switch always offered.
#pragma once

#include "GHelperDataCurveFitOptsDlg.h"

class GHelperDataLinearFitOptsDlg : public GHelperDataCurveFitOptsDlg
{
public:
    static constexpr ControlIDs kIDs = {2974, 2188, 2189, 2190, 2193, 2191, 2192, 2194, 24, false};

    GHelperDataLinearFitOptsDlg() : GHelperDataCurveFitOptsDlg(kIDs) {}
    ~GHelperDataLinearFitOptsDlg() override = default;
};
