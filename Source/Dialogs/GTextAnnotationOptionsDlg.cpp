/*
 * Shows a borrowed annotation record, with its nested text and pointer settings, in a dialog and
 * writes the user's choices back on OK. Settings pair a value with an apply flag. The colour
 * handlers raise their flags while the window is open; OnOK works out the font and alignment flags
 * itself and raises those for thickness and pointer count when their lists have a choice.
 * Initialize must come first, since it sets the record that OnOK requires.
 */
#include "GTextAnnotationOptionsDlg.h"

#include "GDialogs.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SGUITextAnnotationDlgOptions.h"

#include <string>

void GTextAnnotationOptionsDlg::Initialize(GXPlatformWindow* window, SGUITextAnnotationDlgOptions* options)
{
    if (!GUtils::Assert(window != nullptr && options != nullptr, __FILE__,
                        "GTextAnnotationOptionsDlg::Initialize", __LINE__))
        return;
    mPlatformDialog = window;
    mOptions = options;
    const SGUITextDlgOptions& text = mOptions->textOptions;
    // The justification indexes mAlignmentGroup, so the range test guards the lookup: 2 checks
    // kRightID, while 3 or a clear flag sets no button.
    if (text.applyJustification && text.justification >= 0 && text.justification < 3)
        GDialogs::SetRadioGroup(mPlatformDialog, mAlignmentGroup,
                                mAlignmentGroup[static_cast<std::size_t>(text.justification)]);

    std::vector<std::wstring> fonts;
    GDialogs::OSGetFontNames(&fonts);
    GDialogs::OSSetListContents(mPlatformDialog, kFontID, fonts,
                                text.applyFontName ? text.fontName : std::wstring(), -1, true);
    if (!text.applyFontName)
        GDialogs::OSSetCurSel(mPlatformDialog, kFontID, -1, true);

    GDialogs::ShowColorChoice(mPlatformDialog, kBackgroundComboID, kBackgroundButtonID, true,
                              text.applyBackground, text.backgroundColor, text.backgroundTransparent);
    // A border cannot be transparent: its list starts with Custom.
    GDialogs::ShowColorChoice(mPlatformDialog, kBorderComboID, kBorderButtonID, false,
                              mOptions->applyEdgeColor, mOptions->edgeColor, false);
    // The list index is the thickness itself: 2 selects the third entry, and -1 selects none.
    GDialogs::OSSetCurSel(mPlatformDialog, kThicknessID,
                          mOptions->applyEdgeThickness ? mOptions->edgeThickness : -1, true);
    GDialogs::OSSetTriStateCheck(mPlatformDialog, kBorderID, mOptions->applyShowEdge, mOptions->showEdge);

    std::vector<std::wstring> counts;
    // The bound is included, giving ten entries from 0 to 9, so an entry's index equals its count
    // and OnOK can store the index directly.
    for (unsigned n = 0; n <= kMaxPointers; ++n)
        counts.push_back(GTextUtils::ConvertUnsignedToString(n));
    GDialogs::OSSetListContents(mPlatformDialog, kPointerCountID, counts, std::wstring(),
                                mOptions->applyArrowheadCount ? mOptions->arrowheadCount : -1, true);
    const SGUIArrowheadOptions& pointer = mOptions->arrowheadOptions;
    GDialogs::OSSetTriStateCheck(mPlatformDialog, kRightYAxisID, pointer.applyRightAxis, pointer.rightAxis);
    GDialogs::OSEnableControl(mPlatformDialog, kRightYAxisID, pointer.graphHasRightAxis);
    GDialogs::OSShowControl(mPlatformDialog, kRightYAxisID, pointer.isOnGraph);
    // OnOK stores the chosen index as pointerType, so the run of strings between these two keys
    // must keep the order of the pointer types.
    GDialogs::SetListContentsFromStringTable(
        mPlatformDialog, kPointerTypeID, GTextUtils::GetStringIndexByKey(L"ZUZI_ARROWHEAD_POINTER_NONE"),
        GTextUtils::GetStringIndexByKey(L"ZUZI_ARROWHEAD_POINTER_LAST"), std::wstring(),
        pointer.applyPointerType ? pointer.pointerType : -1, true);
}

void GTextAnnotationOptionsDlg::OnBackgroundButton()
{
    // The true matches the one Initialize passes for the background list; the border handlers pass
    // false in its place. The chosen colour stays in the controls until OnOK fetches it.
    GDialogs::ChooseCustomColor(mPlatformDialog, kBackgroundComboID, kBackgroundButtonID, true, false);
    if (mOptions)
        mOptions->textOptions.applyBackground = true;
}

void GTextAnnotationOptionsDlg::OnBackgroundCombo()
{
    GDialogs::HandleColorComboChange(mPlatformDialog, kBackgroundComboID, kBackgroundButtonID, true, false);
    if (mOptions)
        mOptions->textOptions.applyBackground = true;
}

void GTextAnnotationOptionsDlg::OnBorderButton()
{
    GDialogs::ChooseCustomColor(mPlatformDialog, kBorderComboID, kBorderButtonID, false, false);
    if (mOptions)
        mOptions->applyEdgeColor = true;
}

void GTextAnnotationOptionsDlg::OnBorderCombo()
{
    GDialogs::HandleColorComboChange(mPlatformDialog, kBorderComboID, kBorderButtonID, false, false);
    if (mOptions)
        mOptions->applyEdgeColor = true;
}

void GTextAnnotationOptionsDlg::OnAlignment(int chosenID)
{
    // Only the buttons change here; OnOK finds the checked one and sets the apply flag from that.
    GDialogs::SetRadioGroup(mPlatformDialog, mAlignmentGroup, chosenID);
}

void GTextAnnotationOptionsDlg::OnBorder()
{
    if (mOptions)
        GDialogs::OSResolveTriStateCheck(mPlatformDialog, kBorderID, &mOptions->applyShowEdge);
}

void GTextAnnotationOptionsDlg::OnRightYAxis()
{
    if (mOptions)
        GDialogs::OSResolveTriStateCheck(mPlatformDialog, kRightYAxisID,
                                         &mOptions->arrowheadOptions.applyRightAxis);
}

bool GTextAnnotationOptionsDlg::OnOK()
{
    if (!mOptions)
        return false;
    SGUITextDlgOptions& text = mOptions->textOptions;
    // An empty font list keeps each annotation's own font.
    text.fontName.clear();
    int font = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kFontID, &font, true);
    if (font >= 0)
        GDialogs::OSGetControlText(mPlatformDialog, kFontID, &text.fontName);
    // The flag follows from the name: with no entry chosen the name is still empty, so a flag that
    // was set on opening is cleared.
    text.applyFontName = !text.fontName.empty();
    GDialogs::GetColor(mPlatformDialog, kBackgroundComboID, kBackgroundButtonID, &text.backgroundColor,
                       &text.backgroundTransparent);
    bool checked = false;
    bool aligned = false;
    for (std::size_t i = 0; i < mAlignmentGroup.size(); ++i)
        if (GDialogs::OSIsButtonChecked(mPlatformDialog, mAlignmentGroup[i], &checked))
        {
            text.justification = static_cast<int>(i);
            aligned = true;
        }
    // No checked button clears the flag and leaves the stored justification as it was.
    text.applyJustification = aligned;
    GDialogs::GetColor(mPlatformDialog, kBorderComboID, kBorderButtonID, &mOptions->edgeColor);

    int thickness = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kThicknessID, &thickness, true);
    // Without a choice both the value and the flag stay as the caller set them.
    if (thickness >= 0)
    {
        mOptions->edgeThickness = thickness;
        mOptions->applyEdgeThickness = true;
    }
    GDialogs::OSGetTriStateCheck(mPlatformDialog, kBorderID, &mOptions->applyShowEdge, &mOptions->showEdge);
    int count = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kPointerCountID, &count, true);
    // Index 0 is a real choice, no pointers at all, so it has to pass the test too.
    if (count >= 0)
    {
        mOptions->arrowheadCount = count;
        mOptions->applyArrowheadCount = true;
    }
    SGUIArrowheadOptions& pointer = mOptions->arrowheadOptions;
    GDialogs::OSGetTriStateCheck(mPlatformDialog, kRightYAxisID, &pointer.applyRightAxis, &pointer.rightAxis);
    // Read only where the list exists: the template shown lacks it.
    int type = -2;
    GDialogs::OSGetCurSel(mPlatformDialog, kPointerTypeID, &type, true);
    // A choice of 3 stores type 3 and sets the flag, -1 clears the flag and keeps the type, and an
    // untouched -2 leaves both alone.
    if (type != -2)
    {
        pointer.applyPointerType = type >= 0;
        if (type >= 0)
            pointer.pointerType = type;
    }
    return true;
}

void GTextAnnotationOptionsDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
