#include "CWinYOptionsDlg.h"

#include "CWinDBListBox.h"
#include "CWinNoInitialFocus.h"
#include "SGUIGraphCartesianMultiDlgOptions.h"
#include "WUtils.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

CWinYOptionsDlg::CWinYOptionsDlg(SGUIGraphCartesianMultiDlgOptions* options, int templateID)
    : CWinSmartDialog(templateID, nullptr, false), mOptions(options)
{
    using Logic = GYOptionsDlg;
    auto* list = new CWinDBListBox(this);
    WUtils::SubclassDialogItem(this, Logic::kColumnsID, list);
    // Any number of columns can be checked.
    list->mCheckBoxMode = 2;
    if (auto* ok = qobject_cast<QAbstractButton*>(GetDlgItem(kIDOK)))
        connect(ok, &QAbstractButton::clicked, this, [this] { OnOK(); });
    if (auto* cancel = qobject_cast<QAbstractButton*>(GetDlgItem(kIDCancel)))
        connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
    if (auto* scaling = qobject_cast<QComboBox*>(GetDlgItem(Logic::kScalingID)))
        connect(scaling, &QComboBox::activated, this, [this] { mLogic.OnScaling(); });
    // Typing (not the dialog's own writes) marks the label as set.
    if (auto* label = qobject_cast<QLineEdit*>(GetDlgItem(Logic::kLabelID)))
        connect(label, &QLineEdit::textEdited, this,
                [this]
                {
                    if (mOptions)
                        mOptions->leftAxis.applyLabel = true;
                });
    if (auto* log = qobject_cast<QAbstractButton*>(GetDlgItem(Logic::kLogID)))
        connect(log, &QAbstractButton::clicked, this, [this] { mLogic.OnLog(); });
    if (auto* bottom = qobject_cast<QLineEdit*>(GetDlgItem(Logic::kBottomID)))
        connect(bottom, &QLineEdit::textChanged, this, [this] { mLogic.OnBottomTextChanged(); });
    if (auto* top = qobject_cast<QLineEdit*>(GetDlgItem(Logic::kTopID)))
        connect(top, &QLineEdit::textChanged, this, [this] { mLogic.OnTopTextChanged(); });
}

bool CWinYOptionsDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    mLogic.Initialize(this, mOptions ? &mOptions->leftAxis : nullptr);
    CWinNoInitialFocus::Apply(this);
    return false;
}

void CWinYOptionsDlg::OnOK()
{
    if (mLogic.OnOK())
        done(kIDOK);
}

void CWinYOptionsDlg::OnHelp()
{
    mLogic.OnHelp();
}
