// One run of an axis title: a column's name (or the user's label) in its own
// colour, with the size the text pen measured for it. Titles made of several
// columns' names are lists of runs, built by the same routine that makes
// other multi-name labels, so the run is that routine's record.
#pragma once

#include "SDisplayString.h"

using SAxisTitleRun = SDisplayString;
