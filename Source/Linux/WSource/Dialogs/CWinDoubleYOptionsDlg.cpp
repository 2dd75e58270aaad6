/*
 * Edits the right axis part of a graph's record through the portable logic, with the left part
 * passed along for the check. The constructor swaps in the checkable column list and connects the
 * controls; OnInitDialog then starts the logic, and OnOK closes the dialog only with its consent.
 */
#include "CWinDoubleYOptionsDlg.h"

#include "CWinDBListBox.h"
#include "CWinNoInitialFocus.h"
#include "SGUIGraphCartesianMultiDlgOptions.h"
#include "WUtils.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

CWinDoubleYOptionsDlg::CWinDoubleYOptionsDlg(SGUIGraphCartesianMultiDlgOptions* options)
    : CWinSmartDialog(GDoubleYOptionsDlg::kTemplateID, nullptr, false), mOptions(options)
{
    using Logic = GDoubleYOptionsDlg;
    auto* list = new CWinDBListBox(this);
    WUtils::SubclassDialogItem(this, Logic::kColumnsID, list);
    // Any number of columns can be checked.
    list->mCheckBoxMode = 2;
    if (auto* ok = qobject_cast<QAbstractButton*>(GetDlgItem(kIDOK)))
        connect(ok, &QAbstractButton::clicked, this, [this] { OnOK(); });
    if (auto* cancel = qobject_cast<QAbstractButton*>(GetDlgItem(kIDCancel)))
        connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
    // The activated signal comes from the user's choice only, so the logic can set the combo
    // without calling itself.
    if (auto* scaling = qobject_cast<QComboBox*>(GetDlgItem(Logic::kScalingID)))
        connect(scaling, &QComboBox::activated, this, [this] { mLogic.OnScaling(); });
    if (auto* on = qobject_cast<QAbstractButton*>(GetDlgItem(Logic::kAxisOnID)))
        connect(on, &QAbstractButton::clicked, this, [this] { mLogic.OnAxisOn(); });
    if (auto* log = qobject_cast<QAbstractButton*>(GetDlgItem(Logic::kLogID)))
        connect(log, &QAbstractButton::clicked, this, [this] { mLogic.OnLog(); });
    // Unlike activated above, textChanged also fires when a program writes the text, so these two
    // handlers run for the logic's own writes as well.
    if (auto* bottom = qobject_cast<QLineEdit*>(GetDlgItem(Logic::kBottomID)))
        connect(bottom, &QLineEdit::textChanged, this, [this] { mLogic.OnBottomTextChanged(); });
    if (auto* top = qobject_cast<QLineEdit*>(GetDlgItem(Logic::kTopID)))
        connect(top, &QLineEdit::textChanged, this, [this] { mLogic.OnTopTextChanged(); });
}

bool CWinDoubleYOptionsDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    // The order of the two parts matters: the right axis is the one edited, the left the one
    // compared with. Without a record the logic is not started.
    if (mOptions)
        mLogic.Initialize(this, &mOptions->rightAxis, &mOptions->leftAxis);
    CWinNoInitialFocus::Apply(this);
    return false;
}

void CWinDoubleYOptionsDlg::OnOK()
{
    if (mLogic.OnOK())
        done(kIDOK);
}

void CWinDoubleYOptionsDlg::OnHelp()
{
    mLogic.OnHelp();
}
