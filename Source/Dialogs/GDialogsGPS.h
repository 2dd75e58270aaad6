// The GPS receivers' dialog factory, apart from GDialogs.h so that the
// receivers' code alone depends on it. Stand-ins work as for every factory.
#pragma once

#include "GDialogs.h"

struct SGPSRetrieveSelection;
struct SGoogleMapsSettings;

namespace GDialogs
{
// The Garmin receiver's retrieve dialog: the kind and the entries to
// retrieve; true on OK.
bool DoGPSGarminRetrieveRemoteDataDlg(SGPSRetrieveSelection* selection);
// The map-launch dialog on the export's copy of the settings; true on OK.
bool DoLaunchGoogleMapsDlg(SGoogleMapsSettings* settings);
} // namespace GDialogs
