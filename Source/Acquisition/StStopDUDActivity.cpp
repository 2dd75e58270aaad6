#include "StStopDUDActivity.h"

// The acquisition controller does not exist yet, so there are no live
// readouts to pause: the guard stops nothing and restarts nothing.
StStopDUDActivity::StStopDUDActivity() = default;

StStopDUDActivity::~StStopDUDActivity() = default;
