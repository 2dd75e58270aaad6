/*
 * Connects the live page's controls, row by row where they repeat, to mPanel, which runs the
 * calibration. The destructor stops that calibration before the base classes take the controls
 * down.
 */
#include "CWinCalibrateLiveDlg.h"

#include <QScrollBar>

CWinCalibrateLiveDlg::CWinCalibrateLiveDlg(SCalibrateDlgData* data)
    : CWinCalibratePage(GCalibrateLivePanel::kTemplateID, data)
{
    using Panel = GCalibrateLivePanel;
    MakeControls(Panel::kUnitsID, Panel::kCalibrationComboID, Panel::kSymbolButtonID);
    SetSymbolPanel(&mPanel);
    OnSelection(Panel::kCalibrationComboID, [this] { mPanel.OnChangeCalibration(); });
    OnClick(Panel::kCalibrateNowID, [this] { mPanel.OnCalibrateNow(); });
    OnClick(Panel::kOnePointID, [this] { mPanel.OnOnePointCalibration(); });
    OnTextChange(Panel::kUnitsID, [this] { mPanel.UpdateUnitsLabels(); });
    // Each handler captures its row by value, because the loop variable is gone by the time a
    // click arrives.
    for (int row = 0; row < Panel::kReadingRows; ++row)
    {
        OnClick(Panel::kKeepIDs[row], [this, row] { mPanel.OnKeep(row); });
        OnTextChange(Panel::kEditIDs[row], [this, row] { mPanel.OnReadingEdit(row); });
    }
    // The sensor check controls have consecutive ids, so row 2 is control 1478.
    for (int row = 0; row < Panel::kRowsShown; ++row)
        OnClick(1476 + row, [this, row] { mPanel.OnSensorCheck(row); });
    if (auto* bar = qobject_cast<QScrollBar*>(GetDlgItem(Panel::kScrollBarID)))
        connect(bar, &QScrollBar::valueChanged, this, [this] { mPanel.OnScroll(); });
}

// The readouts and the timer stop while the page's controls still exist.
CWinCalibrateLiveDlg::~CWinCalibrateLiveDlg()
{
    mPanel.StopLiveCalibration();
}

bool CWinCalibrateLiveDlg::OnInitDialog()
{
    CWinSmartPropertyPage::OnInitDialog();
    mPanel.Initialize(this, GetData());
    // The ids are set up after the panel knows its window and before OnSetActive first fills the
    // controls.
    mPanel.InitIDs();
    return OnSetActive();
}

bool CWinCalibrateLiveDlg::OnSetActive()
{
    mPanel.SetControls();
    return true;
}

bool CWinCalibrateLiveDlg::OnKillActive()
{
    mPanel.GetControls();
    return true;
}
