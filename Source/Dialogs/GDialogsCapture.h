// The video-capture window's dialog factory, apart from GDialogs.h so that
// the capture code alone depends on it. Stand-ins work as for every factory.
#pragma once

#include "GDialogs.h"

struct SVideoCaptureOptions;

namespace GDialogs
{
// The capture options on the capture window's record, which it edits in
// place; true when it ended with OK.
bool DoVideoCaptureOptionsDlg(SVideoCaptureOptions* options);
} // namespace GDialogs
