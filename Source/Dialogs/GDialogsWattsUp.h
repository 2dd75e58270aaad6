// The power meter's dialog factory, apart from GDialogs.h so that the
// meter's code alone depends on it. Stand-ins work as for every factory.
#pragma once

#include "GDialogs.h"

struct SWURemoteSetupRecord;

namespace GDialogs
{
// The power meter's remote logging set-up dialog on the record, which it
// edits in place; true when it ended with OK.
bool DoWURemoteSetupDlg(SWURemoteSetupRecord* record);
} // namespace GDialogs
