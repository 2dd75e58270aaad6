// The record of the examine and legend options dialogs: the font face and
// size, each behind its known flag. The boxes keep the same settings.
#pragma once

#include "SHelperTextOptions.h"

using SGUIHelperFontDlgOptions = SHelperTextOptions;
