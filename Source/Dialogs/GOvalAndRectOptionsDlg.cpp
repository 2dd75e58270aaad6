#include "GOvalAndRectOptionsDlg.h"

#include "GDialogs.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "GXColor.h"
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
    GDialogs::FillColorCombo(mPlatformDialog, kInteriorComboID, true, false);
    if (mOptions->applyInterior && mOptions->interiorTransparent)
    {
        GDialogs::OSSetCurSel(mPlatformDialog, kInteriorComboID, 0, true);
        GDialogs::OSSetColorButtonColor(mPlatformDialog, kInteriorButtonID,
                                        GXColor::GetStandardColor(kTransparentShownColor));
    }
    else if (mOptions->applyInterior)
    {
        GDialogs::OSSetColorButtonColor(mPlatformDialog, kInteriorButtonID, mOptions->interiorColor);
        GDialogs::SetColorComboSelection(mPlatformDialog, kInteriorComboID, mOptions->interiorColor, true,
                                         false);
    }
    GDialogs::FillColorCombo(mPlatformDialog, kEdgeComboID, false, false);
    if (mOptions->applyEdgeColor)
    {
        GDialogs::OSSetColorButtonColor(mPlatformDialog, kEdgeButtonID, mOptions->edgeColor);
        GDialogs::SetColorComboSelection(mPlatformDialog, kEdgeComboID, mOptions->edgeColor, false, false);
    }
    const unsigned first = GTextUtils::GetStringIndexByKey(L"ZUZI_HAIRLINE_THICKNESS");
    GDialogs::SetListContentsFromStringTable(mPlatformDialog, kThicknessID, first, first + kThicknessCount,
                                             std::wstring(),
                                             mOptions->applyThickness ? mOptions->thickness : -1, true);
}

void GOvalAndRectOptionsDlg::OnEdgeButton()
{
    GDialogs::ChooseCustomColor(mPlatformDialog, kEdgeComboID, kEdgeButtonID, false, false);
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
    GDialogs::GetColor(mPlatformDialog, kInteriorComboID, kInteriorButtonID, &mOptions->interiorColor,
                       &mOptions->interiorTransparent);
    GDialogs::GetColor(mPlatformDialog, kEdgeComboID, kEdgeButtonID, &mOptions->edgeColor);
    int thickness = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kThicknessID, &thickness, true);
    mOptions->thickness = thickness;
    return true;
}

void GOvalAndRectOptionsDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(mOptions && mOptions->isRectangle ? kRectangleHelpTopic : kOvalHelpTopic);
}
