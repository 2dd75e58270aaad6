/*
 * Runs the legend's font dialog on a borrowed record holding a face, a size and an apply flag for
 * each. Initialize lists the fonts and sizes and selects only what is decided; choosing from a
 * list marks that property as decided, and OnOK stores the texts of both boxes.
 */
#include "GHelperLegendOptionsDlg.h"

#include "GDialogs.h"
#include "GHelperOptionsDlgSteps.h"
#include "GTextUtils.h"

void GHelperLegendOptionsDlg::Initialize(GXPlatformWindow* window, SGUIHelperFontDlgOptions* options)
{
    mPlatformDialog = window;
    mOptions = options;
    if (!mOptions)
        return;
    std::vector<std::wstring> fonts;
    GDialogs::OSGetFontNames(&fonts);
    // An undecided face is passed as empty text, so that no font appears as chosen.
    GDialogs::OSSetListContents(mPlatformDialog, kFontComboID, fonts,
                                mOptions->applyFace ? mOptions->face : std::wstring(), -1, true);
    const std::wstring size = GTextUtils::ConvertIntToString(mOptions->size);
    GDialogs::OSSetListContents(mPlatformDialog, kSizeComboID, GHelperOptionsDlgSteps::FontSizeTexts(),
                                mOptions->applySize ? size : std::wstring(), -1, true);
    // The size shows also when undecided; only its entry stays unselected.
    GDialogs::OSSetControlText(mPlatformDialog, kSizeComboID, size);
}

void GHelperLegendOptionsDlg::OnFontChosen()
{
    if (mOptions)
        mOptions->applyFace = true;
}

void GHelperLegendOptionsDlg::OnSizeChosen()
{
    if (mOptions)
        mOptions->applySize = true;
}

// Stores both texts but leaves the apply flags alone: OnFontChosen and OnSizeChosen have set them
// by then.
bool GHelperLegendOptionsDlg::OnOK()
{
    if (!mOptions)
        return false;
    GDialogs::OSGetControlText(mPlatformDialog, kFontComboID, &mOptions->face);
    std::wstring size;
    GDialogs::OSGetControlText(mPlatformDialog, kSizeComboID, &size);
    mOptions->size = GTextUtils::ConvertStringToInteger(size);
    return true;
}
