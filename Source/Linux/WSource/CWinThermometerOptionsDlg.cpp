/*
 * Wires the thermometer options dialog to its logic object, with a custom combo box in the column
 * field. The handlers reach mLogic when an event fires, while the record reaches the logic only in
 * OnInitDialog. OK closes the window if the logic accepts; Cancel closes it without calling the
 * logic.
 */
#include "CWinThermometerOptionsDlg.h"

#include "CUnicodeStringsComboBox.h"
#include "WUtils.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

CWinThermometerOptionsDlg::CWinThermometerOptionsDlg(SGUIThermometerDlgOptions* options)
    : CWinSmartDialog(GThermometerOptionsDlg::kTemplateID, nullptr, false), mOptions(options)
{
    using Logic = GThermometerOptionsDlg;
    // The custom list goes in before onChoice looks up the same id, so that the connection below
    // is made to the new widget.
    WUtils::SubclassDialogItem(this, Logic::kColumnComboID, new CUnicodeStringsComboBox(this));

    const auto onClick = [this](int id, auto handler)
    {
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
            connect(button, &QAbstractButton::clicked, this, handler);
    };
    const auto onChoice = [this](int id, auto handler)
    {
        if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(id)))
            connect(combo, &QComboBox::activated, this, handler);
    };
    onClick(kIDOK, [this] { OnOK(); });
    onClick(kIDCancel, [this] { reject(); });
    onChoice(Logic::kColumnComboID, [this] { mLogic.OnColumnCombo(); });
    onClick(Logic::kHideNameID, [this] { mLogic.OnHideName(); });
    onClick(Logic::kLogAxisID, [this] { mLogic.OnLogAxis(); });
    for (const int id : {Logic::kFahrenheitID, Logic::kCelsiusID, Logic::kNoSecondAxisID})
        onClick(id, [this, id] { mLogic.OnSecondAxis(id); });
}

bool CWinThermometerOptionsDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    mLogic.Initialize(this, mOptions);
    return true;
}

void CWinThermometerOptionsDlg::OnOK()
{
    if (mLogic.OnOK())
        done(kIDOK);
}

void CWinThermometerOptionsDlg::OnHelp()
{
    mLogic.OnHelp();
}
