/*
 * Connects the calculator import dialog to its logic: the scan button, the two cable buttons, the
 * port list and the catalogue each call one method of it. The settings are only held until
 * OnInitDialog hands them to the logic, so the connections made in the constructor must not fire
 * before that. OK closes the window only with the logic's consent.
 */
#include "CWinTIImportDlg.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QListWidget>

CWinTIImportDlg::CWinTIImportDlg(SGTIImportSettings* settings)
    : CWinSmartDialog(GTIImportDlg::kTemplateID, nullptr, false), mSettings(settings)
{
    using Logic = GTIImportDlg;
    if (auto* ok = qobject_cast<QAbstractButton*>(GetDlgItem(kIDOK)))
        connect(ok, &QAbstractButton::clicked, this, [this] { OnOK(); });
    // Cancel goes straight to reject without asking the logic.
    if (auto* cancel = qobject_cast<QAbstractButton*>(GetDlgItem(kIDCancel)))
        connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
    if (auto* scan = qobject_cast<QAbstractButton*>(GetDlgItem(Logic::kScanID)))
        connect(scan, &QAbstractButton::clicked, this, [this] { mLogic.ScanAndRefreshCatalog(); });
    if (auto* black = qobject_cast<QAbstractButton*>(GetDlgItem(Logic::kBlackLinkID)))
        connect(black, &QAbstractButton::clicked, this, [this] { mLogic.OnBlackLinkCable(); });
    if (auto* gray = qobject_cast<QAbstractButton*>(GetDlgItem(Logic::kGraySerialID)))
        connect(gray, &QAbstractButton::clicked, this, [this] { mLogic.OnGraySerialCable(); });
    // activated is sent for a choice by the user, not when the program fills the list or sets its
    // current entry.
    if (auto* ports = qobject_cast<QComboBox*>(GetDlgItem(Logic::kPortID)))
        connect(ports, &QComboBox::activated, this, [this] { mLogic.OnPortChange(); });
    // The list is refilled and its headings deselected with its signals
    // blocked, so only the user's choices arrive here.
    if (auto* list = qobject_cast<QListWidget*>(GetDlgItem(Logic::kCatalogID)))
        connect(list, &QListWidget::itemSelectionChanged, this, [this] { mLogic.OnCatalogListChange(); });
}

bool CWinTIImportDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    mLogic.Initialize(this, mSettings);
    return true;
}

void CWinTIImportDlg::OnOK()
{
    // When the logic refuses, done is not called and the dialog stays open with its entries.
    if (mLogic.OnOK())
        done(kIDOK);
}
