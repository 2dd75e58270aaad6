// The data of message 283 as a graph reads it: the previous and the new
// display range of a column whose channel got another sensor. The controller
// sends it under its own name; one record serves both.
#pragma once

#include "SDisplayRangeChange.h"

using SSensorRangeChange = SDisplayRangeChange;
