#include "CWinEventsWithEntryDlg.h"

#include "CWinSmartStatic.h"
#include "WUtils.h"

#include <QAbstractButton>

CWinEventsWithEntryDlg::CWinEventsWithEntryDlg(SEventsWithEntryDlgData* data)
    : CWinSmartDialog(GEventsWithEntryDlg::kTemplateID, nullptr, false), mData(data)
{
    if (auto* ok = qobject_cast<QAbstractButton*>(GetDlgItem(kIDOK)))
        connect(ok, &QAbstractButton::clicked, this, [this] { OnOK(); });
    if (auto* cancel = qobject_cast<QAbstractButton*>(GetDlgItem(kIDCancel)))
        connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
}

bool CWinEventsWithEntryDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    // The statics are filled before the smart ones take their places, which
    // carry the texts over.
    mLogic.Initialize(this, mData);
    for (const int id : GEventsWithEntryDlg::kNameIDs)
    {
        auto* label = new CWinSmartStatic(this);
        label->SetAlignment(2);
        WUtils::SubclassDialogItem(this, id, label);
    }
    for (const int id : GEventsWithEntryDlg::kUnitIDs)
        WUtils::SubclassDialogItem(this, id, new CWinSmartStatic(this));
    return true;
}

void CWinEventsWithEntryDlg::OnOK()
{
    if (mLogic.OnOK())
        done(kIDOK);
}
