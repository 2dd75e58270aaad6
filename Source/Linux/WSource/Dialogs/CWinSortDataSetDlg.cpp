/*
 * Connects the sort dialog's radio buttons, scroll bar and closing buttons to the logic that works
 * on the borrowed record. The order pair is switched right here, while a click on a column row
 * goes to the logic. OK closes the window when the logic agrees.
 */
#include "CWinSortDataSetDlg.h"

#include "GDialogs.h"
#include "WUtils.h"

#include <QAbstractButton>
#include <QRadioButton>

CWinSortDataSetDlg::CWinSortDataSetDlg(SSortDataSetOptions* options)
    : CWinSmartDialog(GSortDataSetDlg::kTemplateID, nullptr, false), mOptions(options)
{
    if (auto* ok = qobject_cast<QAbstractButton*>(GetDlgItem(kIDOK)))
        connect(ok, &QAbstractButton::clicked, this, [this] { OnOK(); });
    if (auto* cancel = qobject_cast<QAbstractButton*>(GetDlgItem(kIDCancel)))
        connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
    // The order pair and the column rows are two groups on one window: each
    // is kept exclusive by code, never by the toolkit.
    for (const int id : mLogic.GetOrderButtons())
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
        {
            if (auto* radio = qobject_cast<QRadioButton*>(button))
                radio->setAutoExclusive(false);
            // The id is captured by value, because the loop variable is gone by the time of the
            // click.
            connect(button, &QAbstractButton::clicked, this,
                    [this, id] { GDialogs::SetRadioGroup(this, mLogic.GetOrderButtons(), id); });
        }
    for (int row = 0; row < GSortDataSetDlg::kVisibleRows; ++row)
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(GSortDataSetDlg::kFirstColumnButtonID + row)))
        {
            if (auto* radio = qobject_cast<QRadioButton*>(button))
                radio->setAutoExclusive(false);
            // The logic receives the visible row counted from 0, not the control's id: the button
            // kFirstColumnButtonID + 2 reports row 2.
            connect(button, &QAbstractButton::clicked, this, [this, row] { mLogic.OnColumnButton(row); });
        }
    RouteVScroll(GSortDataSetDlg::kScrollBarID);
}

bool CWinSortDataSetDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    mLogic.Initialize(this, mOptions);
    return true;
}

void CWinSortDataSetDlg::OnOK()
{
    if (mLogic.OnOK())
        done(kIDOK);
}

void CWinSortDataSetDlg::OnHelp()
{
    mLogic.OnHelp();
}

void CWinSortDataSetDlg::OnVScroll(int code, int position, QScrollBar* scrollBar)
{
    // The bar has to move first, since OnScroll is given no position of its own.
    WUtils::ComputeScrollPosition(code, position, scrollBar);
    mLogic.OnScroll();
}
