// What one online source identified on its channels. Lists of these hold one
// entry per online source, in the order of the controller's online sources.
#pragma once

#include "SAutoIDValue.h"

#include <vector>

using SSourceAutoIDValues = std::vector<SAutoIDValue>;
