/*
 * Offers a font face and size, and stores each with a flag that says whether its box held any
 * text. An undecided face or size is shown as an empty box, and a box left empty on OK stays
 * undecided.
 */
#include "GHelperExamineOptionsDlg.h"

#include "GDialogs.h"
#include "GHelperOptionsDlgSteps.h"
#include "GTextUtils.h"

#include <algorithm>

void GHelperExamineOptionsDlg::Initialize(GXPlatformWindow* window, SGUIHelperFontDlgOptions* options)
{
    mPlatformDialog = window;
    mOptions = options;
    if (!mOptions)
        return;
    std::vector<std::wstring> fonts;
    GDialogs::OSGetFontNames(&fonts);
    GDialogs::OSSetListContents(mPlatformDialog, kFontComboID, fonts,
                                mOptions->applyFace ? mOptions->face : std::wstring(), -1, true);
    const std::wstring size =
        mOptions->applySize ? GTextUtils::ConvertIntToString(mOptions->size) : std::wstring();
    GDialogs::OSSetListContents(mPlatformDialog, kSizeComboID, GHelperOptionsDlgSteps::FontSizeTexts(), size,
                                -1, true);
    // A size the list does not offer still shows as typed.
    GDialogs::OSSetControlText(mPlatformDialog, kSizeComboID, size);
}

bool GHelperExamineOptionsDlg::OnOK()
{
    if (!mOptions)
        return false;
    std::wstring face;
    GDialogs::OSGetControlText(mPlatformDialog, kFontComboID, &face);
    mOptions->face = face;
    // The flag follows the text alone, so emptying the box withdraws a face that was set before.
    mOptions->applyFace = !face.empty();
    // Cleared first, so that an empty size box leaves the size unapplied while the old number
    // stays in the record.
    mOptions->applySize = false;
    std::wstring size;
    GDialogs::OSGetControlText(mPlatformDialog, kSizeComboID, &size);
    if (!size.empty())
    {
        // A size outside the limits is moved to the nearer one instead of being refused. The casts
        // give std::clamp three arguments of one type, which it requires.
        mOptions->size = std::clamp(GTextUtils::ConvertStringToInteger(size), static_cast<int>(kSmallestSize),
                                    static_cast<int>(kLargestSize));
        mOptions->applySize = true;
    }
    return true;
}
