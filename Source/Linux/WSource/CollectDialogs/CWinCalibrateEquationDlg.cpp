/*
 * Connects the equation page's controls to mPanel. The sheet's activation calls move data between
 * panel and controls.
 */
#include "CWinCalibrateEquationDlg.h"

CWinCalibrateEquationDlg::CWinCalibrateEquationDlg(SCalibrateDlgData* data)
    : CWinCalibratePage(GCalibrateEquationPanel::kTemplateID, data)
{
    using Panel = GCalibrateEquationPanel;
    MakeControls(Panel::kUnitsID, Panel::kCalibrationComboID, Panel::kSymbolButtonID);
    SetSymbolPanel(&mPanel);
    OnSelection(Panel::kCalibrationComboID, [this] { mPanel.OnChangeCalibration(); });
    // The five edits and the units field share one handler, which is not told which field changed.
    for (const int id : {2543, 2544, 2545, 2546, 2547, static_cast<int>(Panel::kUnitsID)})
        OnTextChange(id, [this] { mPanel.OnFieldChanged(); });
    OnClick(Panel::kApplyID, [this] { mPanel.OnApply(); });
}

bool CWinCalibrateEquationDlg::OnInitDialog()
{
    CWinSmartPropertyPage::OnInitDialog();
    mPanel.Initialize(this, GetData());
    // The first display fills the controls through the same path as later activations.
    return OnSetActive();
}

bool CWinCalibrateEquationDlg::OnSetActive()
{
    mPanel.SetControls();
    return true;
}

bool CWinCalibrateEquationDlg::OnKillActive()
{
    mPanel.GetControls();
    return true;
}
