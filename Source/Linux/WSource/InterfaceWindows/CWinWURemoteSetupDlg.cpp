/*
 * Passes the events of the logging set-up dialog to the logic, which edits the borrowed record.
 * Opening may fail inside Initialize; the failure is remembered by the logic and read in
 * OnInitDialog and again in OnCloseWithoutUI, and both then end with Cancel.
 */
#include "CWinWURemoteSetupDlg.h"

#include "SWURemoteSetupRecord.h"
#include "WUtils.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMetaObject>
#include <QWheelEvent>

CWinWURemoteSetupDlg::CWinWURemoteSetupDlg(SWURemoteSetupRecord* record)
    : CWinSmartDialog(GWURemoteSetupDlg::kTemplateID, nullptr, false), mRecord(record)
{
    if (auto* ok = qobject_cast<QAbstractButton*>(GetDlgItem(kIDOK)))
        connect(ok, &QAbstractButton::clicked, this, [this] { OnOK(); });
    if (auto* cancel = qobject_cast<QAbstractButton*>(GetDlgItem(kIDCancel)))
        connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
    // Box numbers start at 0 and the control ids must run on without gaps: box 0 has the id
    // kFirstChannelBoxID and box 1 the next one. The number is captured by value, since the
    // counter moves on.
    for (int box = 0; box < GWURemoteSetupDlg::kBoxCount; ++box)
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(GWURemoteSetupDlg::kFirstChannelBoxID + box)))
            connect(button, &QAbstractButton::clicked, this, [this, box] { mLogic.OnChannelBox(box); });
    if (auto* list = qobject_cast<QComboBox*>(GetDlgItem(GWURemoteSetupDlg::kFullMemoryListID)))
        connect(list, &QComboBox::activated, this, [this] { mLogic.OnMemoryFullHandlerPopup(); });
    // Only typing is reported, so an interval the logic writes into the field does not call it
    // again.
    if (auto* interval = qobject_cast<QLineEdit*>(GetDlgItem(GWURemoteSetupDlg::kIntervalID)))
        connect(interval, &QLineEdit::textEdited, this, [this] { mLogic.OnIntervalEdited(); });
    RouteVScroll(GWURemoteSetupDlg::kScrollBarID);
}

bool CWinWURemoteSetupDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    mLogic.Initialize(this, mRecord);
    // A failure while opening ended the dialog before it ran: it ends as
    // soon as it runs.
    if (mLogic.HasFailed())
        QMetaObject::invokeMethod(this, [this] { done(kIDCancel); }, Qt::QueuedConnection);
    return true;
}

void CWinWURemoteSetupDlg::OnOK()
{
    if (mLogic.OnOK())
        done(kIDOK);
}

int CWinWURemoteSetupDlg::OnCloseWithoutUI()
{
    // The failure is tested first, so the logic's OnOK is not run after a failed opening. A
    // refusal by OnOK also ends with kIDCancel, as there is no user to correct the entries.
    done(!mLogic.HasFailed() && mLogic.OnOK() ? kIDOK : kIDCancel);
    return 0;
}

void CWinWURemoteSetupDlg::OnVScroll(int code, int position, QScrollBar* scrollBar)
{
    // The bar is dealt with first, because OnScroll is given neither the code nor the position.
    WUtils::ComputeScrollPosition(code, position, scrollBar);
    mLogic.OnScroll();
}

void CWinWURemoteSetupDlg::wheelEvent(QWheelEvent* event)
{
    ScrollListOnWheel(event, 0, GWURemoteSetupDlg::kScrollBarID, GWURemoteSetupDlg::kBoxCount);
}
