/*
 * Connects the Sensor Info page's list and buttons to mPanel, which fills the controls on
 * activation and reads them back on leaving.
 */
#include "CWinCalibrateSensorInfoDlg.h"

CWinCalibrateSensorInfoDlg::CWinCalibrateSensorInfoDlg(SCalibrateDlgData* data)
    : CWinCalibratePage(GCalibrateSensorInfoPanel::kTemplateID, data)
{
    using Panel = GCalibrateSensorInfoPanel;
    // The zeros leave out the units field and the symbol button, so no symbol panel is set.
    MakeControls(0, Panel::kCalibrationComboID, 0);
    OnSelection(Panel::kCalibrationComboID, [this] { mPanel.OnChangeCalibration(); });
    OnClick(Panel::kSupportURLID, [this] { mPanel.OnSupportURL(); });
    OnClick(Panel::kAdvancedID, [this] { mPanel.OnAdvanced(); });
}

bool CWinCalibrateSensorInfoDlg::OnInitDialog()
{
    CWinSmartPropertyPage::OnInitDialog();
    mPanel.Initialize(this, GetData());
    return OnSetActive();
}

bool CWinCalibrateSensorInfoDlg::OnSetActive()
{
    mPanel.SetControls();
    return true;
}

bool CWinCalibrateSensorInfoDlg::OnKillActive()
{
    mPanel.GetControls();
    return true;
}
