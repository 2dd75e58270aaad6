#include "GConstantOptsDlg.h"

#include "GApplicationBrain.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GHelp.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SGUIConstantDlgOptions.h"

#include <cmath>
#include <vector>

namespace
{
constexpr int kMaxPlaces = 9;

GDocument* Document()
{
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->GetDocument() : nullptr;
}

// The new list becomes the document's as one undo step; dependants are told
// with the list it replaced.
void StoreConstants(const std::vector<SMathConstant>& constants)
{
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = Document();
    if (!brain || !document)
        return;
    brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_MATH_CONSTANTS_CHANGED"), true, false);
    std::vector<SMathConstant> previous = document->GetMathConstants();
    document->SetMathConstants(constants);
    GMessenger::SendMessage(Msg::kMathConstantsChanged, &previous);
}

double NumberOf(GXPlatformWindow* window, int controlID)
{
    std::wstring text;
    if (!GDialogs::OSGetControlText(window, controlID, &text))
        return std::nan("");
    return GTextUtils::ConvertStringToNumber(text);
}
} // namespace

void GConstantOptsDlg::Initialize(GXPlatformWindow* window, SGUIConstantDlgOptions* options)
{
    mPlatformDialog = window;
    mOptions = options;
    if (!GUtils::Assert(mOptions != nullptr, __FILE__, "GConstantOptsDlg::Initialize", __LINE__))
        return;
    // A name the document no longer holds shows no constant.
    if (mOptions->constantChosen)
        if (GDocument* document = Document(); !document || !document->GetMathConstant(mOptions->constantName, &mConstant))
            mOptions->constantChosen = false;
    FillConstantControls();
    UpdateConstantControls();

    std::vector<std::wstring> fonts;
    GDialogs::OSGetFontNames(&fonts);
    GDialogs::OSSetListContents(mPlatformDialog, kFontID, fonts, mOptions->fontSet ? mOptions->fontName : std::wstring(),
                                -1, true);
    if (!mOptions->fontSet)
        GDialogs::OSSetCurSel(mPlatformDialog, kFontID, -1, true);
    GDialogs::OSSetTriStateCheck(mPlatformDialog, kBoldID, mOptions->boldSet, mOptions->bold);
    GDialogs::OSSetTriStateCheck(mPlatformDialog, kItalicID, mOptions->italicSet, mOptions->italic);

    GDialogs::FillColorCombo(mPlatformDialog, kTextColorComboID, false, false);
    if (mOptions->textColorSet)
    {
        GDialogs::OSSetColorButtonColor(mPlatformDialog, kTextColorButtonID, mOptions->textColor);
        GDialogs::SetColorComboSelection(mPlatformDialog, kTextColorComboID, mOptions->textColor, false, false);
    }
    GDialogs::FillColorCombo(mPlatformDialog, kBackgroundComboID, true, false);
    if (mOptions->backgroundSet && mOptions->transparentBackground)
    {
        GDialogs::OSSetCurSel(mPlatformDialog, kBackgroundComboID, 0, true);
        GDialogs::OSSetColorButtonColor(mPlatformDialog, kBackgroundButtonID,
                                        GXColor::GetStandardColor(kTransparentShownColor));
    }
    else if (mOptions->backgroundSet)
    {
        GDialogs::OSSetColorButtonColor(mPlatformDialog, kBackgroundButtonID, mOptions->backgroundColor);
        GDialogs::SetColorComboSelection(mPlatformDialog, kBackgroundComboID, mOptions->backgroundColor, true, false);
    }
}

void GConstantOptsDlg::FillConstantControls()
{
    if (!mOptions)
        return;
    std::vector<std::wstring> texts;
    const int index = mOptions->constantChosen ? GDialogs::GetMathConstantStrings(&texts, mConstant)
                                               : GDialogs::GetMathConstantStrings(&texts, std::wstring());
    GDialogs::OSSetUnicodeComboContents(mPlatformDialog, kConstantComboID, texts, std::wstring(),
                                        mOptions->constantChosen ? index : -1, true);
    if (!mOptions->constantChosen)
        GDialogs::OSSetCurSel(mPlatformDialog, kConstantComboID, -1, true);

    std::vector<std::wstring> places;
    for (unsigned n = 0; n <= kMaxPlaces; ++n)
        places.push_back(GTextUtils::ConvertUnsignedToString(n));
    GDialogs::OSSetListContents(mPlatformDialog, kPlacesID, places, std::wstring(),
                                mOptions->constantChosen ? mConstant.places : -1, true);
    if (mOptions->constantChosen)
    {
        GDialogs::OSSetControlText(mPlatformDialog, kValueID,
                                   GTextUtils::ConvertNumberToPrecisionString(mConstant.value, -1, true));
        GDialogs::OSSetControlText(mPlatformDialog, kIncrementID,
                                   GTextUtils::ConvertNumberToPrecisionString(mConstant.increment, mConstant.places, true));
    }
    else
    {
        GDialogs::OSSetCurSel(mPlatformDialog, kPlacesID, -1, true);
        GDialogs::OSSetControlText(mPlatformDialog, kValueID, std::wstring());
        GDialogs::OSSetControlText(mPlatformDialog, kIncrementID, std::wstring());
    }
}

void GConstantOptsDlg::UpdateConstantControls()
{
    const bool chosen = mOptions && mOptions->constantChosen;
    GDialogs::OSEnableControl(mPlatformDialog, kValueID, chosen && mConstant.editable);
    GDialogs::OSEnableControl(mPlatformDialog, kIncrementID, chosen && mConstant.editable);
    GDialogs::OSEnableControl(mPlatformDialog, kPlacesID, chosen);
}

void GConstantOptsDlg::OnConstantCombo()
{
    GDocument* document = Document();
    if (!mOptions || !document)
        return;
    int index = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kConstantComboID, &index, true);
    if (index < 0)
        return;
    const std::vector<SMathConstant> constants = document->GetMathConstants();
    if (!GUtils::Assert(static_cast<std::size_t>(index) < constants.size(), __FILE__,
                        "GConstantOptsDlg::OnConstantCombo", __LINE__))
        return;
    mOptions->constantChosen = true;
    mConstant = constants[static_cast<std::size_t>(index)];
    FillConstantControls();
    UpdateConstantControls();
}

void GConstantOptsDlg::OnEditConstants()
{
    GDocument* document = Document();
    if (!mOptions || !document)
        return;
    std::vector<SMathConstant> edited = document->GetMathConstants();
    // The editor starts from what this dialog has made of the constant.
    if (mOptions->constantChosen)
        for (SMathConstant& constant : edited)
            if (constant.name == mConstant.name)
                constant = mConstant;
    if (!GDialogs::DoEditMathConstantsDlg(&edited))
        return;
    StoreConstants(edited);

    const std::vector<SMathConstant> constants = document->GetMathConstants();
    if (!document->GetMathConstant(mConstant.name, &mConstant) || !mOptions->constantChosen)
    {
        // The constant shown was renamed or deleted: the first one stands in;
        // without any constant none is shown.
        mOptions->constantChosen = !constants.empty();
        if (!constants.empty())
            mConstant = constants.front();
    }
    FillConstantControls();
    UpdateConstantControls();
}

void GConstantOptsDlg::OnValueChange()
{
    if (const double value = NumberOf(mPlatformDialog, kValueID); std::isfinite(value))
        mConstant.value = value;
}

void GConstantOptsDlg::OnPlacesCombo()
{
    int places = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kPlacesID, &places, true);
    if (places < 0)
        return;
    mConstant.places = places;
    FillConstantControls();
}

void GConstantOptsDlg::OnIncrementChange()
{
    if (const double increment = NumberOf(mPlatformDialog, kIncrementID); std::isfinite(increment) && increment > 0)
        mConstant.increment = increment;
}

void GConstantOptsDlg::OnFontChange()
{
    if (mOptions)
        mOptions->fontSet = true;
}

void GConstantOptsDlg::OnBold()
{
    if (mOptions)
        GDialogs::OSResolveTriStateCheck(mPlatformDialog, kBoldID, &mOptions->boldSet);
}

void GConstantOptsDlg::OnItalic()
{
    if (mOptions)
        GDialogs::OSResolveTriStateCheck(mPlatformDialog, kItalicID, &mOptions->italicSet);
}

void GConstantOptsDlg::OnTextColorButton()
{
    GDialogs::ChooseCustomColor(mPlatformDialog, kTextColorComboID, kTextColorButtonID, false, false);
    if (mOptions)
        mOptions->textColorSet = true;
}

void GConstantOptsDlg::OnTextColorCombo()
{
    GDialogs::HandleColorComboChange(mPlatformDialog, kTextColorComboID, kTextColorButtonID, false, false);
    if (mOptions)
        mOptions->textColorSet = true;
}

void GConstantOptsDlg::OnBackgroundColorButton()
{
    GDialogs::ChooseCustomColor(mPlatformDialog, kBackgroundComboID, kBackgroundButtonID, true, false);
    if (mOptions)
        mOptions->backgroundSet = true;
}

void GConstantOptsDlg::OnBackgroundColorCombo()
{
    GDialogs::HandleColorComboChange(mPlatformDialog, kBackgroundComboID, kBackgroundButtonID, true, false);
    if (mOptions)
        mOptions->backgroundSet = true;
}

bool GConstantOptsDlg::OnOK()
{
    if (!mOptions)
        return false;
    if (mOptions->constantChosen)
    {
        int failing = 0;
        if (!std::isfinite(NumberOf(mPlatformDialog, kValueID)))
        {
            GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_CONSTANT_CONTROL_VALUE_BAD"));
            failing = kValueID;
        }
        if (const double increment = NumberOf(mPlatformDialog, kIncrementID); !(std::isfinite(increment) && increment > 0))
        {
            GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_CONSTANT_CONTROL_INCREMENT_BAD"));
            failing = kIncrementID;
        }
        if (failing != 0)
        {
            GDialogs::OSSetEditSelection(mPlatformDialog, failing, 0, -1);
            GDialogs::OSSetFocus(mPlatformDialog, failing);
            return false;
        }
        mOptions->constantName = mConstant.name;
        if (GDocument* document = Document())
        {
            std::vector<SMathConstant> constants = document->GetMathConstants();
            const int index = GDocument::FindMathConstantIndex(constants, mConstant.name);
            if (index >= 0)
            {
                SMathConstant& stored = constants[static_cast<std::size_t>(index)];
                if (stored.value != mConstant.value || stored.places != mConstant.places ||
                    stored.increment != mConstant.increment)
                {
                    stored = mConstant;
                    StoreConstants(constants);
                }
            }
        }
    }

    int font = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kFontID, &font, true);
    mOptions->fontSet = font >= 0;
    if (mOptions->fontSet)
        GDialogs::OSGetControlText(mPlatformDialog, kFontID, &mOptions->fontName);
    GDialogs::OSGetTriStateCheck(mPlatformDialog, kBoldID, &mOptions->boldSet, &mOptions->bold);
    GDialogs::OSGetTriStateCheck(mPlatformDialog, kItalicID, &mOptions->italicSet, &mOptions->italic);
    GDialogs::GetColor(mPlatformDialog, kTextColorComboID, kTextColorButtonID, &mOptions->textColor);
    GDialogs::GetColor(mPlatformDialog, kBackgroundComboID, kBackgroundButtonID, &mOptions->backgroundColor,
                       &mOptions->transparentBackground);
    return true;
}

void GConstantOptsDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
