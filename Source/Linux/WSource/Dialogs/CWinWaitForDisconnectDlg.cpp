/*
 * Shows the caller's message with a Cancel button while the logic works with the borrowed source.
 */
#include "CWinWaitForDisconnectDlg.h"

#include <QAbstractButton>
#include <QLabel>

CWinWaitForDisconnectDlg::CWinWaitForDisconnectDlg(ZIVASource* source, const std::wstring& text)
    : CWinSmartDialog(GWaitForDisconnectDlg::kTemplateID, nullptr, false), mSource(source), mText(text)
{
    if (auto* cancel = qobject_cast<QAbstractButton*>(GetDlgItem(kIDCancel)))
        connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
    if (auto* message = qobject_cast<QLabel*>(GetDlgItem(GWaitForDisconnectDlg::kMessageID)))
    {
        // Lets a long message run over several lines from the top left of the label, instead of
        // being cut off at its edge.
        message->setWordWrap(true);
        message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
}

bool CWinWaitForDisconnectDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    mLogic.Initialize(this, mSource, mText);
    return true;
}
