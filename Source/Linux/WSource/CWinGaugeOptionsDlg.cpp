/*
 * Connects the controls of the gauge options dialog to mLogic, which does the dialog's work on the
 * borrowed options record. The constructor makes the connections, OnInitDialog then gives the
 * logic the dialog and the record, and OnOK closes the window only with the logic's consent.
 */
#include "CWinGaugeOptionsDlg.h"

#include "CUnicodeStringsComboBox.h"
#include "WUtils.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

CWinGaugeOptionsDlg::CWinGaugeOptionsDlg(SGUIGaugeDlgOptions* options)
    : CWinSmartDialog(GGaugeOptionsDlg::kTemplateID, nullptr, false), mOptions(options)
{
    using Logic = GGaugeOptionsDlg;
    // Comes before the connections, because onChoice looks the combo up by its ID and must find
    // the widget that is to stay.
    WUtils::SubclassDialogItem(this, Logic::kColumnComboID, new CUnicodeStringsComboBox(this));

    const auto onClick = [this](int id, auto handler)
    {
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
            connect(button, &QAbstractButton::clicked, this, handler);
    };
    const auto onChoice = [this](int id, auto handler)
    {
        // activated reports the user's choices only, so a selection made by code does not call
        // OnColumnCombo.
        if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(id)))
            connect(combo, &QComboBox::activated, this, handler);
    };
    onClick(kIDOK, [this] { OnOK(); });
    onClick(kIDCancel, [this] { reject(); });
    onChoice(Logic::kColumnComboID, [this] { mLogic.OnColumnCombo(); });
    onClick(Logic::kHideNameID, [this] { mLogic.OnHideName(); });
    onClick(Logic::kAutoscaleID, [this] { mLogic.OnAutoscale(); });
    onClick(Logic::kLogAxisID, [this] { mLogic.OnLogAxis(); });
    // The user's typing only: the logic's own writes are no change of the ends.
    if (auto* left = qobject_cast<QLineEdit*>(GetDlgItem(Logic::kLeftID)))
        connect(left, &QLineEdit::textEdited, this, [this] { mLogic.OnLeftChange(); });
    if (auto* right = qobject_cast<QLineEdit*>(GetDlgItem(Logic::kRightID)))
        connect(right, &QLineEdit::textEdited, this, [this] { mLogic.OnRightChange(); });
}

bool CWinGaugeOptionsDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    mLogic.Initialize(this, mOptions);
    return true;
}

void CWinGaugeOptionsDlg::OnOK()
{
    // When the logic refuses, the dialog stays open for the user to correct the entries.
    if (mLogic.OnOK())
        done(kIDOK);
}

void CWinGaugeOptionsDlg::OnHelp()
{
    mLogic.OnHelp();
}
