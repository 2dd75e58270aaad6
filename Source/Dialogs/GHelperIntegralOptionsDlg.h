// The options of an integral box: displayed precision and its kind, the
// show-on-graph and entire-range switches (each may be left undecided) and,
// through the appearance dialog, its font and colours.
#pragma once

#include "GHelperDataRangeOptionsDlg.h"

class GHelperIntegralOptionsDlg : public GHelperDataRangeOptionsDlg
{
public:
    enum : int
    {
        kTemplateID = 2971,
        kAppearanceID = 2157,
        kDecimalPlacesID = 2158,
        kPrecisionComboID = 2159,
        kShowOnGraphID = 2160,
        kSignificantFiguresID = 2161,
        kEntireRangeID = 2162,
        kHelpTopic = 21
    };

    GHelperIntegralOptionsDlg()
        : GHelperDataRangeOptionsDlg({kDecimalPlacesID, kSignificantFiguresID, kPrecisionComboID, kShowOnGraphID,
                                      kEntireRangeID, kHelpTopic})
    {
    }
    ~GHelperIntegralOptionsDlg() override = default;
};
