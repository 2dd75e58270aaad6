/*
 * Answers the precision question from a program-wide override, not from the box's record.
 */
#include "GHelperStatisticsOptionsDlg.h"

#include "GUtils.h"

bool GHelperStatisticsOptionsDlg::IsPrecisionImposed() const
{
    return GUtils::GetStatisticsPrecisionOverride();
}
