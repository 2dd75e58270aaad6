/*
 * Links the terminal's buttons and text fields to methods of the logic through two tables of
 * control ids and member functions. The source reaches the logic in OnInitDialog, after the
 * constructor has made the connections.
 */
#include "CWinVQTerminalDlg.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>

CWinVQTerminalDlg::CWinVQTerminalDlg(ZIVASolvantaSource* source)
    : CWinSmartDialog(GVQTerminalDlg::kTemplateID, nullptr, false), mSource(source)
{
    using Logic = GVQTerminalDlg;
    // A further button needs only a row here, as long as its handler takes no arguments and
    // returns nothing.
    const std::pair<int, void (Logic::*)()> clicks[] = {
        {Logic::kBrowseComputerID, &Logic::OnBrowseComputer}, {Logic::kBrowseHandheldID, &Logic::OnBrowseHandheld},
        {Logic::kCopyToSolvantaID, &Logic::OnCopyToSolvanta}, {Logic::kCopyToComputerID, &Logic::OnCopyToComputer},
        {Logic::kSendID, &Logic::OnSend},                     {Logic::kExitID, &Logic::OnExit},
    };
    // The handler is copied into the lambda because the table is local to the constructor and is
    // gone when a click arrives. An id with no button in the template is skipped.
    for (const auto& [id, handler] : clicks)
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
            connect(button, &QAbstractButton::clicked, this, [this, handler = handler] { (mLogic.*handler)(); });
    const std::pair<int, void (Logic::*)()> edits[] = {
        {Logic::kComputerPathID, &Logic::OnComputerPathChange},
        {Logic::kHandheldPathID, &Logic::OnHandheldPathChange},
        {Logic::kCommandID, &Logic::OnCommandChange},
    };
    for (const auto& [id, handler] : edits)
        if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(id)))
            connect(edit, &QLineEdit::textEdited, this, [this, handler = handler] { (mLogic.*handler)(); });
    // Enter in any field runs the command line, never another button.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);
    // With automatic defaults switched off above, a button that gets the focus does not take the
    // default role away from Send.
    if (auto* send = qobject_cast<QPushButton*>(GetDlgItem(Logic::kSendID)))
        send->setDefault(true);
}

bool CWinVQTerminalDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    mLogic.Initialize(this, mSource);
    return true;
}
