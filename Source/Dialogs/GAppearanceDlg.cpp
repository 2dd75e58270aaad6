/*
 * Fills the font and colour controls from a borrowed record and writes the choices back on OK. The
 * record's layout kind decides which controls exist, so filling and reading both ask HasStyles and
 * HasBackground before touching the style checks or the background. Change handlers mostly just
 * set the setting's apply flag; the values are read in OnOK. Initialize has to run first, since
 * OnOK refuses without a record.
 */
#include "GAppearanceDlg.h"

#include "GDialogs.h"
#include "GHelperOptionsDlgSteps.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "GXColor.h"

namespace
{
// The colour lists: the long layout, Transparent only for the background.
constexpr bool kShortList = false;
} // namespace

int GAppearanceDlg::GetTemplateID(int kind)
{
    switch (kind)
    {
    case 1:
        return kNoStyleTemplateID;
    case 2:
        return kTextOnlyTemplateID;
    default:
        return kFullTemplateID;
    }
}

// False without a record as well, so a true result also guarantees that mOptions can be used.
bool GAppearanceDlg::HasStyles() const
{
    return mOptions && mOptions->appearanceKind == 0;
}

bool GAppearanceDlg::HasBackground() const
{
    return mOptions && mOptions->appearanceKind != 2;
}

void GAppearanceDlg::Initialize(GXPlatformWindow* window, SAppearanceDlgOptions* options)
{
    mPlatformDialog = window;
    mOptions = options;
    if (!mOptions)
        return;
    std::vector<std::wstring> fonts;
    GDialogs::OSGetFontNames(&fonts);
    // An undecided font passes an empty name with index -1, so no font is claimed for objects that
    // differ. The size list below works the same way.
    GDialogs::OSSetListContents(mPlatformDialog, kFontComboID, fonts,
                                mOptions->applyFont ? mOptions->fontName : std::wstring(), -1, true);
    GDialogs::OSSetListContents(mPlatformDialog, kSizeComboID, GHelperOptionsDlgSteps::FontSizeTexts(),
                                mOptions->applyTextSize ? GTextUtils::ConvertIntToString(mOptions->textSize)
                                                        : std::wstring(),
                                -1, true);
    if (HasStyles())
    {
        // The apply flag doubles as the check's determinate state: when false, the box shows the
        // mixed state instead of the stored value.
        GDialogs::OSSetTriStateCheck(mPlatformDialog, kBoldID, mOptions->applyBold, mOptions->bold);
        GDialogs::OSSetTriStateCheck(mPlatformDialog, kUnderlineID, mOptions->applyUnderline,
                                     mOptions->underline);
        GDialogs::OSSetTriStateCheck(mPlatformDialog, kItalicID, mOptions->applyItalic, mOptions->italic);
    }

    GDialogs::FillColorCombo(mPlatformDialog, kTextColorComboID, false, kShortList);
    // The list is filled in any case, but an undecided colour selects no entry and leaves the
    // button alone.
    if (mOptions->applyTextColor)
    {
        GDialogs::OSSetColorButtonColor(mPlatformDialog, kTextColorButtonID, mOptions->textColor);
        GDialogs::SetColorComboSelection(mPlatformDialog, kTextColorComboID, mOptions->textColor, false,
                                         kShortList);
    }

    if (!HasBackground())
        return;
    GDialogs::FillColorCombo(mPlatformDialog, kBackgroundColorComboID, true, kShortList);
    // Leaving the combo without a selection is what lets OnOK recognise an undecided background.
    if (!mOptions->applyBackgroundColor)
        return;
    if (mOptions->noBackground)
    {
        // Transparent is the first entry of the background list, hence index 0. The button cannot
        // show transparency, so it gets a fixed standard colour.
        GDialogs::OSSetCurSel(mPlatformDialog, kBackgroundColorComboID, 0, true);
        GDialogs::OSSetColorButtonColor(mPlatformDialog, kBackgroundColorButtonID,
                                        GXColor::GetStandardColor(kTransparentShownColor));
    }
    else
    {
        GDialogs::OSSetColorButtonColor(mPlatformDialog, kBackgroundColorButtonID, mOptions->backgroundColor);
        GDialogs::SetColorComboSelection(mPlatformDialog, kBackgroundColorComboID, mOptions->backgroundColor,
                                         true, kShortList);
    }
}

bool GAppearanceDlg::OnOK()
{
    if (!mOptions)
        return false;
    // Font and size are read even if undecided; applyFont and applyTextSize stay false then and
    // mark the values as not chosen.
    GDialogs::OSGetControlText(mPlatformDialog, kFontComboID, &mOptions->fontName);
    std::wstring size;
    GDialogs::OSGetControlText(mPlatformDialog, kSizeComboID, &size);
    mOptions->textSize = GTextUtils::ConvertStringToInteger(size);
    if (HasStyles())
    {
        GDialogs::OSGetTriStateCheck(mPlatformDialog, kBoldID, &mOptions->applyBold, &mOptions->bold);
        GDialogs::OSGetTriStateCheck(mPlatformDialog, kUnderlineID, &mOptions->applyUnderline,
                                     &mOptions->underline);
        GDialogs::OSGetTriStateCheck(mPlatformDialog, kItalicID, &mOptions->applyItalic, &mOptions->italic);
    }
    // Colours go into locals first, so a refused pair leaves both of the record's colours
    // unchanged.
    GXColor text = mOptions->textColor;
    GDialogs::GetColor(mPlatformDialog, kTextColorComboID, kTextColorButtonID, &text);
    if (!HasBackground())
    {
        mOptions->textColor = text;
        return true;
    }
    // Only a background the dialog shows can clash: an undecided one has no
    // entry chosen and is not applied.
    int backgroundEntry = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kBackgroundColorComboID, &backgroundEntry, true);
    GXColor background = mOptions->backgroundColor;
    bool transparent = mOptions->noBackground != 0;
    // The order of the tests matters: without a chosen entry GetColor is not called, and
    // background and transparent keep the record's values. With entry -1, for example, the text
    // colour is stored even if it equals the record's old background.
    if (backgroundEntry >= 0 &&
        GDialogs::GetColor(mPlatformDialog, kBackgroundColorComboID, kBackgroundColorButtonID, &background,
                           &transparent) &&
        background == text)
    {
        GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_SAME_COLOR_ERROR"));
        // Returning false refuses the OK, so the user can pick another colour.
        return false;
    }
    mOptions->textColor = text;
    // An undecided background is not written back, which preserves the record's colour and
    // transparency.
    if (backgroundEntry >= 0)
    {
        mOptions->backgroundColor = background;
        mOptions->noBackground = transparent ? 1 : 0;
    }
    return true;
}

void GAppearanceDlg::OnFontChange()
{
    // Only the flag changes here; OnOK reads the chosen name from the combo.
    if (mOptions)
        mOptions->applyFont = true;
}

void GAppearanceDlg::OnSizeChange()
{
    if (mOptions)
        mOptions->applyTextSize = true;
}

void GAppearanceDlg::OnBold()
{
    // The flag goes in as the box's current state and comes back resolved, so a click on a mixed
    // box turns it into a definite choice.
    if (mOptions)
        GDialogs::OSResolveTriStateCheck(mPlatformDialog, kBoldID, &mOptions->applyBold);
}

void GAppearanceDlg::OnItalic()
{
    if (mOptions)
        GDialogs::OSResolveTriStateCheck(mPlatformDialog, kItalicID, &mOptions->applyItalic);
}

void GAppearanceDlg::OnUnderline()
{
    if (mOptions)
        GDialogs::OSResolveTriStateCheck(mPlatformDialog, kUnderlineID, &mOptions->applyUnderline);
}

void GAppearanceDlg::OnTextColorButton()
{
    GDialogs::ChooseCustomColor(mPlatformDialog, kTextColorComboID, kTextColorButtonID, false, kShortList);
    // The colour stays in the combo and button until OnOK reads it; the flag alone records that
    // the user decided.
    if (mOptions)
        mOptions->applyTextColor = true;
}

void GAppearanceDlg::OnTextColorCombo()
{
    GDialogs::HandleColorComboChange(mPlatformDialog, kTextColorComboID, kTextColorButtonID, false,
                                     kShortList);
    if (mOptions)
        mOptions->applyTextColor = true;
}

void GAppearanceDlg::OnBackgroundColorButton()
{
    GDialogs::ChooseCustomColor(mPlatformDialog, kBackgroundColorComboID, kBackgroundColorButtonID, true,
                                kShortList);
    if (mOptions)
        mOptions->applyBackgroundColor = true;
}

void GAppearanceDlg::OnBackgroundColorCombo()
{
    // The combo and button are brought into step first, because OnOK reads the background from the
    // pair of them.
    GDialogs::HandleColorComboChange(mPlatformDialog, kBackgroundColorComboID, kBackgroundColorButtonID, true,
                                     kShortList);
    if (mOptions)
        mOptions->applyBackgroundColor = true;
}
