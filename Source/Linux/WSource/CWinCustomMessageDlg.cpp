/*
 * Shows a question with up to three freely worded buttons and ends with the index of the one
 * clicked. The setters only store their texts; OnInitDialog copies them into the widgets, so they
 * must be called before the dialog is initialised. Enter and Escape bypass the buttons and are
 * handled as keys of the dialog.
 */
#include "CWinCustomMessageDlg.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CWinCustomMessageDlg::CWinCustomMessageDlg(QWidget* parent) : CWinSmartDialog(kTemplateID, parent, false)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    mMessageText = new QLabel(this);
    mMessageText->setObjectName(QString::number(kMessageID));
    mMessageText->setTextFormat(Qt::PlainText);
    mMessageText->setWordWrap(true);
    layout->addWidget(mMessageText);

    auto* row = new QHBoxLayout;
    row->addStretch();
    for (int i = 0; i < 3; ++i)
    {
        mButtons[i] = new QPushButton(this);
        mButtons[i]->setObjectName(QString::number(kFirstButtonID + i));
        // In a dialog, push buttons are auto-default unless told otherwise, and a focused one
        // would then take Enter as a click instead of letting it reach keyPressEvent.
        mButtons[i]->setAutoDefault(false);
        mButtons[i]->setDefault(false);
        row->addWidget(mButtons[i]);
        connect(mButtons[i], &QPushButton::clicked, this, [this, i] { done(i); });
    }
    row->addStretch();
    layout->addLayout(row);
}

void CWinCustomMessageDlg::SetButtonTexts(const std::vector<std::wstring>& texts)
{
    // Slots without a text are emptied, so nothing survives from an earlier call: one text leaves
    // buttons 1 and 2 hidden.
    for (size_t i = 0; i < 3; ++i)
        mButtonTexts[i] = i < texts.size() ? texts[i] : std::wstring();
}

bool CWinCustomMessageDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    setWindowTitle(QString::fromStdWString(mTitle));
    mMessageText->setText(QString::fromStdWString(mMessage));
    for (int i = 0; i < 3; ++i)
    {
        mButtons[i]->setText(QString::fromStdWString(mButtonTexts[i]));
        mButtons[i]->setVisible(!mButtonTexts[i].empty());
    }
    // isVisibleTo also works before the dialog itself is on screen, when isVisible would be false
    // for each button. With texts "", "Keep", "Drop" the focus goes to "Keep".
    for (QPushButton* button : mButtons)
        if (button->isVisibleTo(this))
        {
            button->setFocus();
            break;
        }
    return true;
}

void CWinCustomMessageDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter acts as the framework's OK (the second button's code), whichever
    // button has the focus; Escape as its Cancel.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
    {
        done(kIDOK);
        return;
    }
    CWinSmartDialog::keyPressEvent(event);
}
