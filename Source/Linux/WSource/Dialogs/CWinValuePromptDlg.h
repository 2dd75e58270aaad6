// The window every one-value prompt shares: its logic initialised on the
// record, each keystroke in the value edit to the logic's value handler, OK
// only when the logic takes the value, Help to the logic.
#pragma once

#include "CWinSmartDialog.h"

#include <QAbstractButton>
#include <QLineEdit>

struct SSetValueDlgData;

template <class Logic> class CWinValuePromptDlg : public CWinSmartDialog
{
public:
    // The record is borrowed.
    explicit CWinValuePromptDlg(SSetValueDlgData* data)
        : CWinSmartDialog(Logic::kTemplateID, nullptr, false), mData(data)
    {
        if (auto* ok = qobject_cast<QAbstractButton*>(GetDlgItem(kIDOK)))
            connect(ok, &QAbstractButton::clicked, this, [this] { OnOK(); });
        if (auto* cancel = qobject_cast<QAbstractButton*>(GetDlgItem(kIDCancel)))
            connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
        if (auto* value = qobject_cast<QLineEdit*>(GetDlgItem(Logic::kValueID)))
            connect(value, &QLineEdit::textEdited, this, [this] { mLogic.OnValueChanged(); });
    }

    void OnHelp() override { mLogic.OnHelp(); }
    bool OnInitDialog() override
    {
        CWinSmartDialog::OnInitDialog();
        mLogic.Initialize(this, mData);
        return true;
    }
    void OnOK()
    {
        if (mLogic.OnOK())
            done(kIDOK);
    }

private:
    Logic mLogic;
    SSetValueDlgData* mData;
};
