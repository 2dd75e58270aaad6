/*
 * Ties the colour controls and the number-format choices to the portable logic, which works on the
 * borrowed column record. The constructor first puts in the colour widgets and then looks the
 * controls up by ID to connect them, so that the signals come from the new widgets. OnInitDialog
 * starts the logic, and OnOK closes the dialog only when the logic agrees.
 */
#include "CWinFFTHistColumnOptsDlg.h"

#include "CColorButton.h"
#include "CColorComboBox.h"
#include "WUtils.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QRadioButton>

#include <utility>

CWinFFTHistColumnOptsDlg::CWinFFTHistColumnOptsDlg(SColumnDisplayOptions* options)
    : CWinSmartDialog(GFFTHistColumnOptsDlg::kTemplateID, nullptr, false), mOptions(options)
{
    using Logic = GFFTHistColumnOptsDlg;
    WUtils::SubclassDialogItem(this, Logic::kColorButtonID, new CColorButton(this));
    WUtils::SubclassDialogItem(this, Logic::kColorComboID, new CColorComboBox(this));
    if (auto* ok = qobject_cast<QAbstractButton*>(GetDlgItem(kIDOK)))
        connect(ok, &QAbstractButton::clicked, this, [this] { OnOK(); });
    if (auto* cancel = qobject_cast<QAbstractButton*>(GetDlgItem(kIDCancel)))
        connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
    if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(Logic::kColorComboID)))
        connect(combo, &QComboBox::activated, this, [this] { mLogic.OnColorCombo(); });
    // Controls that need nothing but a click are listed with their handlers; a new one takes just
    // another entry here.
    const std::pair<int, void (Logic::*)()> clicks[] = {
        {Logic::kColorButtonID, &Logic::OnColorButton},
        {Logic::kDecimalPlacesID, &Logic::OnDecimalPlaces},
        {Logic::kSignificantFiguresID, &Logic::OnSignificantFigures},
        {Logic::kScientificID, &Logic::OnScientificNotation},
    };
    // An ID without a button in the template is passed over.
    for (const auto& click : clicks)
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(click.first)))
        {
            // The kind pair is kept exclusive by the logic.
            if (auto* radio = qobject_cast<QRadioButton*>(button))
                radio->setAutoExclusive(false);
            // The member pointer is copied out of the table, which is local to the constructor and
            // gone by the time of a click.
            const auto handler = click.second;
            connect(button, &QAbstractButton::clicked, this, [this, handler] { (mLogic.*handler)(); });
        }
}

bool CWinFFTHistColumnOptsDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    mLogic.Initialize(this, mOptions);
    return true;
}

void CWinFFTHistColumnOptsDlg::OnOK()
{
    if (mLogic.OnOK())
        done(kIDOK);
}

void CWinFFTHistColumnOptsDlg::OnHelp()
{
    mLogic.OnHelp();
}
