/*
 * Connects the storage page's controls to mPanel. Activation fills the controls and leaving reads
 * them back.
 */
#include "CWinCalibrateStorageDlg.h"

CWinCalibrateStorageDlg::CWinCalibrateStorageDlg(SCalibrateDlgData* data)
    : CWinCalibratePage(GCalibrateStoragePanel::kTemplateID, data)
{
    using Panel = GCalibrateStoragePanel;
    MakeControls(0, Panel::kCalibrationComboID, 0);
    OnSelection(Panel::kCalibrationComboID, [this] { mPanel.OnChangeCalibration(); });
    // The three choices differ only in the number passed on: 1 on the sensor, 2 local, 3 file.
    OnClick(Panel::kOnSensorID, [this] { mPanel.ChangeStorage(1); });
    OnClick(Panel::kLocalID, [this] { mPanel.ChangeStorage(2); });
    OnClick(Panel::kFileID, [this] { mPanel.ChangeStorage(3); });
    OnClick(Panel::kWriteCalibrationID, [this] { mPanel.OnWriteCalibration(); });
    OnClick(Panel::kFactoryDefaultsID, [this] { mPanel.OnWriteFactoryDefaults(); });
    // Reacts only to the user's choice, not to the panel filling the list.
    OnSelection(Panel::kDefaultPageID, [this] { mPanel.OnDefaultPageChanged(); });
}

bool CWinCalibrateStorageDlg::OnInitDialog()
{
    CWinSmartPropertyPage::OnInitDialog();
    mPanel.Initialize(this, GetData());
    return OnSetActive();
}

bool CWinCalibrateStorageDlg::OnSetActive()
{
    mPanel.SetControls();
    return true;
}

bool CWinCalibrateStorageDlg::OnKillActive()
{
    mPanel.GetControls();
    return true;
}
