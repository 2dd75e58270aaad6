// The window every page-object options dialog shares: its logic initialised
// on the caller's record, OK only when the logic accepts, Cancel, and Help
// to the logic. The derived window attaches its owner-drawn controls and
// routes the user's actions on its controls to the logic.
#pragma once

#include "CWinSmartDialog.h"
#include "CWinThreeStateBox.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <functional>
#include <utility>

template <class Logic, class Record> class CWinObjectOptionsDlg : public CWinSmartDialog
{
public:
    // The record is borrowed.
    explicit CWinObjectOptionsDlg(Record* options)
        : CWinSmartDialog(Logic::kTemplateID, nullptr, false), mOptions(options)
    {
        OnClick(kIDOK, [this] { OnOK(); });
        OnClick(kIDCancel, [this] { reject(); });
    }

    bool OnInitDialog() override
    {
        CWinSmartDialog::OnInitDialog();
        mLogic.Initialize(this, mOptions);
        return true;
    }
    void OnOK()
    {
        if (mLogic.OnOK())
            done(kIDOK);
    }
    void OnHelp() override { mLogic.OnHelp(); }

    Logic& GetLogic() { return mLogic; }

protected:
    // The user's actions only; what the program sets sends nothing.
    void OnClick(int controlID, std::function<void()> handler)
    {
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(controlID)))
            connect(button, &QAbstractButton::clicked, this, std::move(handler));
    }
    // A three-state box: a click on an undecided box unchecks it, as on the
    // platform the dialogs were made for.
    void OnThreeStateClick(int controlID, std::function<void()> handler)
    {
        CWinThreeStateBox::ConnectClick(qobject_cast<QCheckBox*>(GetDlgItem(controlID)), this,
                                        std::move(handler));
    }
    void OnChoice(int controlID, std::function<void()> handler)
    {
        if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(controlID)))
            connect(combo, &QComboBox::activated, this, std::move(handler));
    }
    void OnEdited(int controlID, std::function<void()> handler)
    {
        if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(controlID)))
            connect(edit, &QLineEdit::textEdited, this, std::move(handler));
    }

    Logic mLogic;
    Record* mOptions;
};
