// What the windows of the options dialogs share (the analysis boxes', the
// axes', the pages'): the window of a template runs its portable logic on a
// borrowed record, OK closes it only when the logic accepts, and the
// controls' user signals reach the logic's handlers.
#pragma once

#include "CWinSmartDialog.h"
#include "CWinThreeStateBox.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

template <class LogicClass, class Record> class CWinHelperOptionsDlgBase : public CWinSmartDialog
{
public:
    using Logic = LogicClass;

    ~CWinHelperOptionsDlgBase() override = default;

    void OnHelp() override { mLogic.OnHelp(); }
    bool OnInitDialog() override
    {
        CWinSmartDialog::OnInitDialog();
        // A window whose logic works on a part of the record (one axis of a
        // graph's) starts the logic in its own OnInitDialog.
        if constexpr (requires { mLogic.Initialize(this, mOptions); })
            mLogic.Initialize(this, mOptions);
        return true;
    }
    void OnOK()
    {
        if (mLogic.OnOK())
            done(kIDOK);
    }
    Logic& GetLogic() { return mLogic; }

protected:
    // The record is borrowed.
    CWinHelperOptionsDlgBase(int templateID, Record* options, QWidget* parent = nullptr)
        : CWinSmartDialog(templateID, parent, false), mOptions(options)
    {
        OnClicked(kIDOK, [this] { OnOK(); });
        OnClicked(kIDCancel, [this] { reject(); });
    }

    template <class Handler> void OnClicked(int controlID, Handler handler)
    {
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(controlID)))
            connect(button, &QAbstractButton::clicked, this, handler);
    }
    // A three-state box: a click on an undecided one leaves it unchecked, as
    // the options dialogs expect, before the handler runs.
    template <class Handler> void OnTriStateClicked(int controlID, Handler handler)
    {
        if (auto* box = qobject_cast<QCheckBox*>(GetDlgItem(controlID)))
            CWinThreeStateBox::ConnectClick(box, this, handler);
    }
    // The user chose an entry of the list.
    template <class Handler> void OnChosen(int controlID, Handler handler)
    {
        if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(controlID)))
            connect(combo, &QComboBox::activated, this, handler);
    }
    // The user changed the text of an edit.
    template <class Handler> void OnEdited(int controlID, Handler handler)
    {
        if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(controlID)))
            connect(edit, &QLineEdit::textEdited, this, handler);
    }
    // The text of an edit changed, by the user or by the logic's own writes.
    template <class Handler> void OnTextChanged(int controlID, Handler handler)
    {
        if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(controlID)))
            connect(edit, &QLineEdit::textChanged, this, handler);
    }
    // The combo box also takes a typed text.
    void MakeEditable(int controlID)
    {
        if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(controlID)))
        {
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
        }
    }

    Logic mLogic;
    Record* mOptions;
};
