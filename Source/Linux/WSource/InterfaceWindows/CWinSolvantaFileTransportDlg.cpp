/*
 * Forwards the user's actions in the file transport dialog to the logic object, which does the
 * browsing and decides whether OK may close the window. The constructor only connects controls;
 * the logic gets the dialog and the record later, in OnInitDialog. If the logic reports there that
 * the listing failed, the dialog cancels itself instead of waiting for the user.
 */
#include "CWinSolvantaFileTransportDlg.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaObject>

CWinSolvantaFileTransportDlg::CWinSolvantaFileTransportDlg(int templateID, SSolvantaFileTransportDlgData* data)
    : CWinSmartDialog(templateID, nullptr, false), mData(data)
{
    using Logic = GSolvantaFileTransportDlg;
    if (auto* ok = qobject_cast<QAbstractButton*>(GetDlgItem(kIDOK)))
        connect(ok, &QAbstractButton::clicked, this, [this] { OnOK(); });
    if (auto* cancel = qobject_cast<QAbstractButton*>(GetDlgItem(kIDCancel)))
        connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
    if (auto* up = qobject_cast<QAbstractButton*>(GetDlgItem(Logic::kUpID)))
        connect(up, &QAbstractButton::clicked, this, [this] { mLogic.OnUp(); });
    if (auto* newFolder = qobject_cast<QAbstractButton*>(GetDlgItem(Logic::kNewFolderID)))
        connect(newFolder, &QAbstractButton::clicked, this, [this] { mLogic.OnNewFolder(); });
    // textEdited is sent for typing but not for setText, so a name the program puts in the field
    // does not come back as a change by the user.
    if (auto* name = qobject_cast<QLineEdit*>(GetDlgItem(Logic::kFileNameID)))
        connect(name, &QLineEdit::textEdited, this, [this] { mLogic.OnFileNameChange(); });
    // activated likewise reports only a choice by the user, even when the same entry is chosen
    // again.
    if (auto* folders = qobject_cast<QComboBox*>(GetDlgItem(Logic::kFolderComboID)))
        connect(folders, &QComboBox::activated, this, [this] { mLogic.OnFolderComboChange(); });
    if (auto* list = qobject_cast<QListWidget*>(GetDlgItem(Logic::kListID)))
    {
        // The list is refilled by the program with its signals blocked, so
        // only the user's choices arrive here.
        connect(list, &QListWidget::itemSelectionChanged, this, [this] { mLogic.OnListSelectionChange(); });
        connect(list, &QListWidget::itemDoubleClicked, this, [this] { mLogic.OnListDoubleClick(); });
    }
}

bool CWinSolvantaFileTransportDlg::OnInitDialog()
{
    // The logic is initialized before the base class here, because its result decides whether the
    // base class's own set-up is reached at all.
    mLogic.Initialize(this, mData);
    if (mLogic.HasListingFailed())
    {
        // Ends the run as cancelled once it has begun.
        QMetaObject::invokeMethod(this, [this] { done(kIDCancel); }, Qt::QueuedConnection);
        return true;
    }
    return CWinSmartDialog::OnInitDialog();
}

void CWinSolvantaFileTransportDlg::OnOK()
{
    // A false result from the logic keeps the dialog open, so the user can change the choice and
    // press OK again.
    if (mLogic.OnOK())
        done(kIDOK);
}

void CWinSolvantaFileTransportDlg::OnHelp()
{
    mLogic.OnHelp();
}
