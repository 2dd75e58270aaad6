#include "GGoogleMaps.h"

GGoogleMaps::~GGoogleMaps() = default;

// The map page comes with the GPS subsystem: nothing is written yet.
void GGoogleMaps::LaunchGoogleMaps() {}
