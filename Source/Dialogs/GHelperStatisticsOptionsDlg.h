// The options of a statistics box: displayed precision and its kind, the
// show-on-graph and entire-range switches (each may be left undecided) and,
// through the appearance dialog, its font and colours. While the machine's
// settings impose the statistics precision, the dialog shows the box's but
// changes none.
#pragma once

#include "GHelperDataRangeOptionsDlg.h"

class GHelperStatisticsOptionsDlg : public GHelperDataRangeOptionsDlg
{
public:
    enum : int
    {
        kTemplateID = 2978,
        kAppearanceID = 2723,
        kDecimalPlacesID = 2724,
        kPrecisionComboID = 2725,
        kShowOnGraphID = 2726,
        kSignificantFiguresID = 2727,
        kEntireRangeID = 2728,
        kHelpTopic = 23
    };

    GHelperStatisticsOptionsDlg()
        : GHelperDataRangeOptionsDlg({kDecimalPlacesID, kSignificantFiguresID, kPrecisionComboID, kShowOnGraphID,
                                      kEntireRangeID, kHelpTopic})
    {
    }
    ~GHelperStatisticsOptionsDlg() override = default;

protected:
    // The machine's settings.
    bool IsPrecisionImposed() const override;
};
