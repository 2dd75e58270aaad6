/*
 * Holds the steps that several options dialogs share for precision, its kind and the appearance.
 * The functions keep no dialog state: the caller passes the window, the control IDs and pointers
 * into its own record. A kind list has exactly two IDs, decimal places first, and everything here
 * depends on that order.
 */
#include "GHelperOptionsDlgSteps.h"

#include "GDialogs.h"
#include "GTextUtils.h"
#include "SGUIHelperDlgOptions.h"

namespace
{
// The appearance dialog's layout for analysis boxes: font, size and text colour.
constexpr int kAppearanceKind = 2;
} // namespace

const std::vector<std::wstring>& GHelperOptionsDlgSteps::FontSizeTexts()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::wstring> sizes = {L"8",  L"9",  L"10", L"11", L"12", L"14", L"16", L"18",
                                                    L"20", L"22", L"24", L"26", L"28", L"36", L"48", L"72"};
    return sizes;
}

void GHelperOptionsDlgSteps::FillPrecision(GXPlatformWindow* window, int comboID,
                                           const std::vector<int>& kindIDs, int precision,
                                           bool precisionKnown, bool kindKnown, bool decimalPlaces)
{
    // While the kind is undecided neither button is set, yet the combo below is still filled by
    // the value of decimalPlaces.
    if (kindKnown && kindIDs.size() == 2)
        GDialogs::SetRadioGroup(window, kindIDs, decimalPlaces ? kindIDs[0] : kindIDs[1]);
    GDialogs::FillPrecisionCombo(window, comboID, GTextUtils::ConvertIntToString(precision), false,
                                 precisionKnown, decimalPlaces);
}

void GHelperOptionsDlgSteps::OnKindClicked(GXPlatformWindow* window, int comboID,
                                           const std::vector<int>& kindIDs, int clickedID,
                                           const bool* precisionKnown, bool* kindKnown, bool* decimalPlaces)
{
    if (!precisionKnown || !kindKnown || !decimalPlaces || kindIDs.size() != 2)
        return;
    GDialogs::SetRadioGroup(window, kindIDs, clickedID);
    *kindKnown = true;
    *decimalPlaces = clickedID == kindIDs[0];
    // The text has to be read before the refill replaces the list it came from.
    std::wstring current;
    GDialogs::OSGetControlText(window, comboID, &current);
    GDialogs::FillPrecisionCombo(window, comboID, current, false, *precisionKnown, *decimalPlaces);
}

void GHelperOptionsDlgSteps::ReadPrecision(GXPlatformWindow* window, int comboID, int* precision,
                                           bool* precisionKnown)
{
    // Starts at -1, so a failed read counts as no selection and the record stays unchanged.
    int selection = -1;
    GDialogs::OSGetCurSel(window, comboID, &selection, true);
    if (selection < 0 || !precision || !precisionKnown)
        return;
    std::wstring text;
    GDialogs::OSGetControlText(window, comboID, &text);
    *precision = GTextUtils::ConvertStringToInteger(text);
    *precisionKnown = true;
}

void GHelperOptionsDlgSteps::EditAppearance(SGUIHelperDlgOptions* options)
{
    if (!options)
        return;
    // Copying into the base type takes only the appearance part of the caller's larger record.
    SGUIHelperDlgOptions appearance;
    appearance = *options;
    // The logic lays itself out by the record's kind, as the factory does by its own.
    appearance.appearanceKind = kAppearanceKind;
    // Assigning through the base type leaves the derived record's own fields, such as its
    // precision, as they are.
    if (GDialogs::DoAppearanceDlg(kAppearanceKind, &appearance))
        static_cast<SGUIHelperDlgOptions&>(*options) = appearance;
}
