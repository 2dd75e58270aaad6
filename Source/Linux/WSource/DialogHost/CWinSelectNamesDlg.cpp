#include "CWinSelectNamesDlg.h"

#include "WUtils.h"

#include <QAbstractButton>
#include <QRadioButton>
#include <QWheelEvent>

CWinSelectNamesDlg::CWinSelectNamesDlg(int templateID, SSelectNamesDlgData* data, QWidget* parent)
    : CWinSmartDialog(templateID, parent, false), mData(data)
{
    if (auto* ok = qobject_cast<QAbstractButton*>(GetDlgItem(kIDOK)))
        connect(ok, &QAbstractButton::clicked, this, [this] { OnOK(); });
    if (auto* cancel = qobject_cast<QAbstractButton*>(GetDlgItem(kIDCancel)))
        connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
    for (const int firstID : {int(GSelectNamesDlg::kFirstCheckBoxID), int(GSelectNamesDlg::kFirstRadioButtonID)})
        for (int row = 0; row < GSelectNamesDlg::kVisibleRows; ++row)
            if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(firstID + row)))
            {
                // The logic alone decides which rows are checked.
                if (auto* radio = qobject_cast<QRadioButton*>(button))
                    radio->setAutoExclusive(false);
                connect(button, &QAbstractButton::clicked, this, [this, row] { mLogic.OnNameButton(row); });
            }
    if (auto* extra = qobject_cast<QAbstractButton*>(GetDlgItem(GSelectNamesDlg::kExtraButtonID)))
        connect(extra, &QAbstractButton::clicked, this, [this] { mLogic.OnHiddenButton(); });
    RouteVScroll(GSelectNamesDlg::kScrollBarID);
}

bool CWinSelectNamesDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    mLogic.Initialize(this, mData);
    return true;
}

void CWinSelectNamesDlg::OnOK()
{
    if (mLogic.OnOK())
        done(kIDOK);
}

void CWinSelectNamesDlg::OnHelp()
{
    mLogic.OnHelp();
}

void CWinSelectNamesDlg::OnVScroll(int code, int position, QScrollBar* scrollBar)
{
    WUtils::ComputeScrollPosition(code, position, scrollBar);
    mLogic.OnScroll();
}

void CWinSelectNamesDlg::wheelEvent(QWheelEvent* event)
{
    ScrollListOnWheel(event, 0, GSelectNamesDlg::kScrollBarID, GSelectNamesDlg::kVisibleRows);
}
