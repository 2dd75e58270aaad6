// One column's value of an entry: the data of message 105 is a list of them.
// The graphs keep their live point in the same record, so the list they
// receive is the list the source sent.
#pragma once

#include "SLiveEWEValue.h"

using SEntryValue = SLiveEWEValue;
