/*
 * Sets two column names; other members keep their in-class defaults.
 */
#include "SSensorRecord.h"

#include "GTextUtils.h"

SSensorRecord::SSensorRecord()
    : columnName(GTextUtils::GetStringByKey(L"ZUZI_DATA")),
      shortColumnName(GTextUtils::GetStringByKey(L"ZUZI_SHORT_DATA"))
{
}
