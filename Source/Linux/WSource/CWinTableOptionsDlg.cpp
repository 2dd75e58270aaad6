/*
 * Connects the controls of the table options dialog to a logic object that does the work. The
 * constructor makes the connections, OnInitDialog gives the logic the window and the borrowed
 * record, and OnOK closes the dialog only if the logic agrees. Cancel rejects without asking the
 * logic.
 */
#include "CWinTableOptionsDlg.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

CWinTableOptionsDlg::CWinTableOptionsDlg(SGUITableDlgOptions* options)
    : CWinSmartDialog(GTableOptionsDlg::kTemplateID, nullptr, false), mOptions(options)
{
    using Logic = GTableOptionsDlg;
    // The size list also takes a typed size.
    if (auto* size = qobject_cast<QComboBox*>(GetDlgItem(Logic::kSizeID)))
    {
        size->setEditable(true);
        // A typed size stays in the edit field and is not added to the list.
        size->setInsertPolicy(QComboBox::NoInsert);
    }

    const auto onClick = [this](int id, auto handler)
    {
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
            connect(button, &QAbstractButton::clicked, this, handler);
    };
    const auto onChoice = [this](int id, auto handler)
    {
        // QComboBox emits activated for a user's choice only, so entries selected by code do not
        // call the handler back.
        if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(id)))
            connect(combo, &QComboBox::activated, this, handler);
    };
    onClick(kIDOK, [this] { OnOK(); });
    onClick(kIDCancel, [this] { reject(); });
    onChoice(Logic::kFontID, [this] { mLogic.OnFont(); });
    onChoice(Logic::kSizeID, [this] { mLogic.OnSize(); });
    for (const int id : {Logic::kBoldID, Logic::kItalicID, Logic::kBlackTextID, Logic::kAddNewDataID})
        onClick(id, [this, id] { mLogic.OnSwitch(id); });
}

bool CWinTableOptionsDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    mLogic.Initialize(this, mOptions);
    return true;
}

void CWinTableOptionsDlg::OnOK()
{
    if (mLogic.OnOK())
        done(kIDOK);
}

void CWinTableOptionsDlg::OnHelp()
{
    mLogic.OnHelp();
}
