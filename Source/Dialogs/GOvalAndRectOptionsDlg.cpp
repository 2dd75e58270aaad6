/*
 * Edits the edge colour, thickness and interior of ovals or rectangles through a borrowed record.
 * Each property has an apply flag beside its value, so a property without a common value can be
 * shown as undecided. The change handlers raise the flag of the property touched, and OnOK reads
 * the values back.
 */
#include "GOvalAndRectOptionsDlg.h"

#include "GDialogs.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SGUIOvalAndRectDlgOptions.h"

#include <string>

void GOvalAndRectOptionsDlg::Initialize(GXPlatformWindow* window, SGUIOvalAndRectDlgOptions* options)
{
    if (!GUtils::Assert(window != nullptr && options != nullptr, __FILE__,
                        "GOvalAndRectOptionsDlg::Initialize", __LINE__))
        return;
    mPlatformDialog = window;
    mOptions = options;
    GDialogs::OSSetDialogTitle(
        mPlatformDialog,
        GTextUtils::GetStringByKey(mOptions->isRectangle ? L"ZUZI_RECTANGLE_OPTIONS" : L"ZUZI_OVAL_OPTIONS"));
    // The interior passes its transparent flag along; an edge has none, so its call passes false.
    GDialogs::ShowColorChoice(mPlatformDialog, kInteriorComboID, kInteriorButtonID, true,
                              mOptions->applyInterior, mOptions->interiorColor,
                              mOptions->interiorTransparent);
    GDialogs::ShowColorChoice(mPlatformDialog, kEdgeComboID, kEdgeButtonID, false, mOptions->applyEdgeColor,
                              mOptions->edgeColor, false);
    // The thickness names must stand together in the string table from the hairline entry on. The
    // stored thickness is the list position itself, and -1 stands for no selection.
    const unsigned first = GTextUtils::GetStringIndexByKey(L"ZUZI_HAIRLINE_THICKNESS");
    GDialogs::SetListContentsFromStringTable(mPlatformDialog, kThicknessID, first, first + kThicknessCount,
                                             std::wstring(),
                                             mOptions->applyThickness ? mOptions->thickness : -1, true);
}

void GOvalAndRectOptionsDlg::OnEdgeButton()
{
    GDialogs::ChooseCustomColor(mPlatformDialog, kEdgeComboID, kEdgeButtonID, false, false);
    // The button and the combo are two ways to set one colour, so both handlers raise the same
    // flag.
    if (mOptions)
        mOptions->applyEdgeColor = true;
}

void GOvalAndRectOptionsDlg::OnEdgeCombo()
{
    GDialogs::HandleColorComboChange(mPlatformDialog, kEdgeComboID, kEdgeButtonID, false, false);
    if (mOptions)
        mOptions->applyEdgeColor = true;
}

void GOvalAndRectOptionsDlg::OnInteriorButton()
{
    GDialogs::ChooseCustomColor(mPlatformDialog, kInteriorComboID, kInteriorButtonID, true, false);
    if (mOptions)
        mOptions->applyInterior = true;
}

void GOvalAndRectOptionsDlg::OnInteriorCombo()
{
    GDialogs::HandleColorComboChange(mPlatformDialog, kInteriorComboID, kInteriorButtonID, true, false);
    if (mOptions)
        mOptions->applyInterior = true;
}

void GOvalAndRectOptionsDlg::OnThickness()
{
    if (mOptions)
        mOptions->applyThickness = true;
}

bool GOvalAndRectOptionsDlg::OnOK()
{
    if (!mOptions)
        return false;
    // Both colours are read whether or not their flags are set, so whoever uses the record has to
    // look at the flags before the values.
    GDialogs::GetColor(mPlatformDialog, kInteriorComboID, kInteriorButtonID, &mOptions->interiorColor,
                       &mOptions->interiorTransparent);
    GDialogs::GetColor(mPlatformDialog, kEdgeComboID, kEdgeButtonID, &mOptions->edgeColor);
    // Starting at -1 makes a read that delivers nothing count as no selection.
    int thickness = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kThicknessID, &thickness, true);
    mOptions->thickness = thickness;
    // A thickness the list does not offer (a wider edge from a document)
    // shows no entry: without a choice the shapes keep theirs.
    if (thickness < 0)
        mOptions->applyThickness = false;
    return true;
}

void GOvalAndRectOptionsDlg::OnHelp()
{
    // Without a record the oval topic is shown.
    GHelp::OSDisplayHTMLHelpPage(mOptions && mOptions->isRectangle ? kRectangleHelpTopic : kOvalHelpTopic);
}
