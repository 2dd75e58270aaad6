/*
 * Carries font, background, alignment and visibility between a borrowed record and the dialog's
 * controls. The handlers raise the apply flags as the user acts, and OnOK gathers the values
 * without raising the font, background or alignment flag. A value read for a setting whose flag is
 * clear is therefore stored but not marked for use. Initialize must run before the rest, as it
 * supplies the record.
 */
#include "GTextOptionsDlg.h"

#include "GDialogs.h"
#include "GHelp.h"
#include "GUtils.h"
#include "SGUITextDlgOptions.h"

#include <string>

void GTextOptionsDlg::Initialize(GXPlatformWindow* window, SGUITextDlgOptions* options)
{
    if (!GUtils::Assert(window != nullptr && options != nullptr, __FILE__, "GTextOptionsDlg::Initialize",
                        __LINE__))
        return;
    mPlatformDialog = window;
    mOptions = options;
    // The range test keeps the index inside the three buttons: 0 checks left, 1 centre and 2
    // right, and another number checks none.
    if (mOptions->applyJustification && mOptions->justification >= 0 && mOptions->justification < 3)
        GDialogs::SetRadioGroup(mPlatformDialog, mAlignmentGroup,
                                mAlignmentGroup[static_cast<std::size_t>(mOptions->justification)]);

    std::vector<std::wstring> fonts;
    GDialogs::OSGetFontNames(&fonts);
    GDialogs::OSSetListContents(mPlatformDialog, kFontID, fonts,
                                mOptions->applyFontName ? mOptions->fontName : std::wstring(), -1, true);
    // Clears the choice, so that OnOK finds no index of 0 or more and leaves the stored name
    // alone.
    if (!mOptions->applyFontName)
        GDialogs::OSSetCurSel(mPlatformDialog, kFontID, -1, true);

    GDialogs::ShowColorChoice(mPlatformDialog, kBackgroundComboID, kBackgroundButtonID, true,
                              mOptions->applyBackground, mOptions->backgroundColor,
                              mOptions->backgroundTransparent);
    GDialogs::OSSetTriStateCheck(mPlatformDialog, kAllTextVisibleID, mOptions->applyMakeAllTextVisible,
                                 mOptions->makeAllTextVisible);
}

void GTextOptionsDlg::OnFont()
{
    if (mOptions)
        mOptions->applyFontName = true;
}

void GTextOptionsDlg::OnBackgroundButton()
{
    GDialogs::ChooseCustomColor(mPlatformDialog, kBackgroundComboID, kBackgroundButtonID, true, false);
    if (mOptions)
        mOptions->applyBackground = true;
}

void GTextOptionsDlg::OnBackgroundCombo()
{
    GDialogs::HandleColorComboChange(mPlatformDialog, kBackgroundComboID, kBackgroundButtonID, true, false);
    if (mOptions)
        mOptions->applyBackground = true;
}

void GTextOptionsDlg::OnAlignment(int chosenID)
{
    GDialogs::SetRadioGroup(mPlatformDialog, mAlignmentGroup, chosenID);
    // OnOK stores the index of the checked button but not this flag, so without it a new alignment
    // would not be marked to apply.
    if (mOptions)
        mOptions->applyJustification = true;
}

void GTextOptionsDlg::OnAllTextVisible()
{
    // Settles the flag only; makeAllTextVisible itself is read in OnOK.
    if (mOptions)
        GDialogs::OSResolveTriStateCheck(mPlatformDialog, kAllTextVisibleID,
                                         &mOptions->applyMakeAllTextVisible);
}

bool GTextOptionsDlg::OnOK()
{
    if (!mOptions)
        return false;
    bool checked = false;
    // With no button checked, the justification keeps its earlier value.
    for (std::size_t i = 0; i < mAlignmentGroup.size(); ++i)
        if (GDialogs::OSIsButtonChecked(mPlatformDialog, mAlignmentGroup[i], &checked))
            mOptions->justification = static_cast<int>(i);
    GDialogs::OSGetTriStateCheck(mPlatformDialog, kAllTextVisibleID, &mOptions->applyMakeAllTextVisible,
                                 &mOptions->makeAllTextVisible);
    // The flag stays as the caller and the font list left it: a font the
    // boxes differ in keeps each box's own. A font this computer lacks shows
    // no entry; without a choice the name stays, so the boxes keep it.
    int font = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kFontID, &font, true);
    if (font >= 0)
        GDialogs::OSGetControlText(mPlatformDialog, kFontID, &mOptions->fontName);
    // Background colour and transparency are read even when applyBackground is clear.
    GDialogs::GetColor(mPlatformDialog, kBackgroundComboID, kBackgroundButtonID, &mOptions->backgroundColor,
                       &mOptions->backgroundTransparent);
    return true;
}

void GTextOptionsDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
