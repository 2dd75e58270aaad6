/*
 * Connects the dialog's list, combo boxes and buttons to handlers of the portable logic object,
 * which takes the decisions. The constructor makes the connections, and OnInitDialog later runs
 * the base set-up before the logic's own Initialize. Each lookup is checked, so a control that is
 * absent or of another class is left unconnected.
 */
#include "CWinSensorConflictDlg.h"

#include "GSensorConflictDialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QListWidget>

CWinSensorConflictDlg::CWinSensorConflictDlg(GSensorConflictDialog* logic)
    : CWinSmartDialog(GSensorConflictDialog::kTemplateID, nullptr, false), mLogic(logic)
{
    // currentRowChanged also fires when code moves the selection, while the combo boxes' activated
    // below comes only from the user's choice.
    if (auto* list = qobject_cast<QListWidget*>(GetDlgItem(GSensorConflictDialog::kUndetectedListID)))
        connect(list, &QListWidget::currentRowChanged, this, [this] { mLogic->OnUndetectedSensors(); });
    if (auto* channel = qobject_cast<QComboBox*>(GetDlgItem(GSensorConflictDialog::kChannelPopupID)))
        connect(channel, &QComboBox::activated, this, [this] { mLogic->OnInterfaceAndChannel(); });
    if (auto* sensor = qobject_cast<QComboBox*>(GetDlgItem(GSensorConflictDialog::kSensorPopupID)))
        connect(sensor, &QComboBox::activated, this, [this] { mLogic->OnSensorType(); });
    if (auto* connectButton = qobject_cast<QAbstractButton*>(GetDlgItem(GSensorConflictDialog::kConnectID)))
        connect(connectButton, &QAbstractButton::clicked, this, [this] { mLogic->OnConnect(); });
    if (auto* scan = qobject_cast<QAbstractButton*>(GetDlgItem(GSensorConflictDialog::kScanID)))
        connect(scan, &QAbstractButton::clicked, this, [this] { mLogic->OnScanForWirelessSensors(); });
    // Continue goes straight to reject() without asking the logic.
    if (auto* goOn = qobject_cast<QAbstractButton*>(GetDlgItem(GSensorConflictDialog::kContinueID)))
        connect(goOn, &QAbstractButton::clicked, this, [this] { reject(); });
}

void CWinSensorConflictDlg::OnHelp()
{
    mLogic->OnHelp();
}

bool CWinSensorConflictDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    mLogic->Initialize();
    return true;
}
