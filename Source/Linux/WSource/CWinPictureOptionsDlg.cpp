/*
 * Joins a dialog's buttons to a logic object that works on a borrowed options record. The logic
 * gets the window and the record in OnInitDialog, which has to run before the first click arrives.
 * A false result of its OnOK leaves the dialog open.
 */
#include "CWinPictureOptionsDlg.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

CWinPictureOptionsDlg::CWinPictureOptionsDlg(SPictureOptions* options)
    : CWinSmartDialog(GPictureOptionsDlg::kTemplateID, nullptr, false), mOptions(options)
{
    using Logic = GPictureOptionsDlg;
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
    (void)onChoice;
    onClick(Logic::kBrowseID, [this] { mLogic.OnBrowse(); });
    // One handler serves the three analysis buttons; each connection captures its own id by value,
    // since the loop variable is gone when a click comes.
    for (const int id : {Logic::kNoAnalysisID, Logic::kStandardAnalysisID, Logic::kGelAnalysisID})
        onClick(id, [this, id] { mLogic.OnAnalysis(id); });
}

bool CWinPictureOptionsDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    mLogic.Initialize(this, mOptions);
    return true;
}

void CWinPictureOptionsDlg::OnOK()
{
    if (mLogic.OnOK())
        done(kIDOK);
}

void CWinPictureOptionsDlg::OnHelp()
{
    mLogic.OnHelp();
}
