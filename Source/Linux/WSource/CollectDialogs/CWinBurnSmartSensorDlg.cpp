/*
 * Connects the dialog's controls to mLogic, which makes the decisions. The constructor attaches
 * the handlers, OnInitDialog then hands the window and the borrowed record to the logic, and OnOK
 * closes the window only with its consent.
 */
#include "CWinBurnSmartSensorDlg.h"

#include "CUnicodeStringsComboBox.h"
#include "WUtils.h"

#include <QAbstractButton>
#include <QComboBox>

CWinBurnSmartSensorDlg::CWinBurnSmartSensorDlg(SBurnSmartSensorDlgData* data)
    : CWinSmartDialog(GBurnSmartSensorDlg::kTemplateID, nullptr, false), mData(data)
{
    using Logic = GBurnSmartSensorDlg;
    // The swaps come before the lookups below, so that the connections go to the new combo boxes.
    WUtils::SubclassDialogItem(this, Logic::kReplacePageID, new CUnicodeStringsComboBox(this));
    WUtils::SubclassDialogItem(this, Logic::kDefaultPageID, new CUnicodeStringsComboBox(this));
    if (auto* ok = qobject_cast<QAbstractButton*>(GetDlgItem(kIDOK)))
        connect(ok, &QAbstractButton::clicked, this, [this] { OnOK(); });
    if (auto* cancel = qobject_cast<QAbstractButton*>(GetDlgItem(kIDCancel)))
        connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
    if (auto* add = qobject_cast<QAbstractButton*>(GetDlgItem(Logic::kAddPageID)))
        connect(add, &QAbstractButton::clicked, this, [this] { mLogic.OnAddPage(); });
    if (auto* replace = qobject_cast<QAbstractButton*>(GetDlgItem(Logic::kReplaceID)))
        connect(replace, &QAbstractButton::clicked, this, [this] { mLogic.OnReplace(); });
    if (auto* page = qobject_cast<QComboBox*>(GetDlgItem(Logic::kReplacePageID)))
        connect(page, &QComboBox::activated, this, [this] { mLogic.OnPageChanged(); });
    if (auto* chosen = qobject_cast<QComboBox*>(GetDlgItem(Logic::kDefaultPageID)))
        connect(chosen, &QComboBox::activated, this, [this] { mLogic.FillDefaultPageList(-1); });
}

bool CWinBurnSmartSensorDlg::OnInitDialog()
{
    // The base class initialises first, as the logic works on the finished window.
    CWinSmartDialog::OnInitDialog();
    mLogic.Initialize(this, mData);
    return true;
}

void CWinBurnSmartSensorDlg::OnOK()
{
    // A refusal by the logic leaves the dialog open for another try.
    if (mLogic.OnOK())
        done(kIDOK);
}
