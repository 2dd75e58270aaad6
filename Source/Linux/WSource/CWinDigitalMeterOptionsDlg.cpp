/*
 * Connects the meter options' controls to the portable logic, which does the work behind each
 * event. The constructor puts in the special controls and the connections, OnInitDialog hands the
 * logic the window and the options, and OnOK closes only with the logic's consent. The options are
 * held by pointer, so the caller's struct must still exist when the dialog is initialised.
 */
#include "CWinDigitalMeterOptionsDlg.h"

#include "CColorButton.h"
#include "CColorComboBox.h"
#include "CUnicodeStringsComboBox.h"
#include "WUtils.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

CWinDigitalMeterOptionsDlg::CWinDigitalMeterOptionsDlg(SGUIDigitalMeterDlgOptions* options)
    : CWinSmartDialog(GDigitalMeterOptionsDlg::kTemplateID, nullptr, false), mOptions(options)
{
    using Logic = GDigitalMeterOptionsDlg;
    // The special controls go in first, because the connections below look up the widgets by ID.
    WUtils::SubclassDialogItem(this, Logic::kColumnComboID, new CUnicodeStringsComboBox(this));
    WUtils::SubclassDialogItem(this, Logic::kBackgroundButtonID, new CColorButton(this));
    auto* background = new CColorComboBox(this);
    WUtils::SubclassDialogItem(this, Logic::kBackgroundComboID, background);
    background->mTransparentEntry = true;

    // An ID that is absent or not a button is skipped, so a template without the alarm group needs
    // no separate code.
    const auto onClick = [this](int id, auto handler)
    {
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
            connect(button, &QAbstractButton::clicked, this, handler);
    };
    // The activated signal comes only from a choice by the user, so filling or presetting a combo
    // from code does not call the handler.
    const auto onChoice = [this](int id, auto handler)
    {
        if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(id)))
            connect(combo, &QComboBox::activated, this, handler);
    };
    onClick(kIDOK, [this] { OnOK(); });
    onClick(kIDCancel, [this] { reject(); });
    onChoice(Logic::kColumnComboID, [this] { mLogic.OnColumnCombo(); });
    onClick(Logic::kShortNameID, [this] { mLogic.OnShortName(); });
    onClick(Logic::kBoldID, [this] { mLogic.OnBold(); });
    onClick(Logic::kItalicID, [this] { mLogic.OnItalic(); });
    onClick(Logic::kBlackTextID, [this] { mLogic.OnBlackText(); });
    onClick(Logic::kBackgroundButtonID, [this] { mLogic.OnBackgroundButton(); });
    onChoice(Logic::kBackgroundComboID, [this] { mLogic.OnBackgroundCombo(); });
    // The alarm group of the fuller template.
    onClick(Logic::kEnableAlarmID, [this] { mLogic.OnEnableAlarm(); });
    onClick(Logic::kAlertSoundID, [this] { mLogic.OnAlertSound(); });
    // Both directions share one handler, which learns from the ID which was clicked.
    onClick(Logic::kAlarmAboveID, [this] { mLogic.OnAlarmDirection(Logic::kAlarmAboveID); });
    onClick(Logic::kAlarmBelowID, [this] { mLogic.OnAlarmDirection(Logic::kAlarmBelowID); });
}

bool CWinDigitalMeterOptionsDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    mLogic.Initialize(this, mOptions);
    return true;
}

void CWinDigitalMeterOptionsDlg::OnOK()
{
    // When the logic answers false, the dialog stays open.
    if (mLogic.OnOK())
        done(kIDOK);
}

void CWinDigitalMeterOptionsDlg::OnHelp()
{
    mLogic.OnHelp();
}
