#include "CWinVideoCaptureOptionsDlg.h"

#include <QRadioButton>

CWinVideoCaptureOptionsDlg::CWinVideoCaptureOptionsDlg(SVideoCaptureOptions* options)
    : CWinObjectOptionsDlg(options)
{
    using Logic = GVideoCaptureOptionsDlg;
    // The mode pair and the photo types are two groups on one window: the
    // logic keeps each exclusive, never the toolkit.
    for (const int id : {Logic::kSynchronizedRadioID, Logic::kCaptureOnlyRadioID, Logic::kPictureOnlyRadioID,
                         Logic::kStandardAnalysisRadioID, Logic::kGelAnalysisRadioID})
        if (auto* radio = qobject_cast<QRadioButton*>(GetDlgItem(id)))
            radio->setAutoExclusive(false);
    OnClick(Logic::kSynchronizedRadioID, [this] { mLogic.OnSynchronizedRadio(); });
    OnClick(Logic::kCaptureOnlyRadioID, [this] { mLogic.OnCaptureOnlyRadio(); });
    // Every keystroke, not only when the edit is left, so that the estimate
    // follows the typing.
    if (auto* duration = qobject_cast<QLineEdit*>(GetDlgItem(Logic::kDurationEditID)))
        connect(duration, &QLineEdit::textChanged, this, [this] { mLogic.OnDurationChanged(); });
    OnChoice(Logic::kDurationUnitsPopupID, [this] { mLogic.OnDurationUnitsChanged(); });
    OnClick(Logic::kTimeLapseCheckID, [this] { mLogic.OnTimeLapseCheck(); });
    OnChoice(Logic::kIntervalPopupID, [this] { mLogic.OnIntervalChanged(); });
    OnChoice(Logic::kIntervalUnitsPopupID, [this] { mLogic.OnIntervalUnitsChanged(); });
    OnClick(Logic::kPictureOnlyRadioID, [this] { mLogic.OnPictureOnlyRadio(); });
    OnClick(Logic::kStandardAnalysisRadioID, [this] { mLogic.OnStandardAnalysisRadio(); });
    OnClick(Logic::kGelAnalysisRadioID, [this] { mLogic.OnGelAnalysisRadio(); });
    OnClick(Logic::kCameraSettingsButtonID, [this] { mLogic.OnCameraSettingsButton(); });
    OnClick(Logic::kHelpButtonID, [this] { OnHelp(); });
}
