// The steps the analysis boxes' options dialogs share: the precision combo
// with its two kind buttons, the Appearance button and the font lists.
#pragma once

#include "GXPlatformWindow.h"

#include <string>
#include <vector>

struct SGUIHelperDlgOptions;

namespace GHelperOptionsDlgSteps
{
// The sizes offered for a box's font, in points.
const std::vector<std::wstring>& FontSizeTexts();

// The kind buttons (decimal places first) show the kind when it is known;
// the combo offers the precisions of that kind with the precision as its
// text, selected only when the precision is known.
void FillPrecision(GXPlatformWindow* window, int comboID, const std::vector<int>& kindIDs, int precision,
                   bool precisionKnown, bool kindKnown, bool decimalPlaces);
// A kind button was clicked: it is checked, the kind becomes known and the
// combo is refilled for the kind, keeping the chosen precision where it is
// still offered. The precision's known flag is read once the kind is known
// (the curve fits keep one flag for both).
void OnKindClicked(GXPlatformWindow* window, int comboID, const std::vector<int>& kindIDs, int clickedID,
                   const bool* precisionKnown, bool* kindKnown, bool* decimalPlaces);
// The combo's selected precision becomes known; without a selection both
// stay as they were.
void ReadPrecision(GXPlatformWindow* window, int comboID, int* precision, bool* precisionKnown);
// The appearance dialog for analysis boxes on a copy of the record's
// appearance part; OK copies it back, Cancel leaves the record untouched.
void EditAppearance(SGUIHelperDlgOptions* options);
} // namespace GHelperOptionsDlgSteps
