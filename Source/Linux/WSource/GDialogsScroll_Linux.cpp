// The bridge for dialog titles, scroll bars of dialog lists and repaints of
// hosted controls.
#include "GDialogs.h"

#include "CWinSmartDialog.h"

#include <QScrollBar>
#include <QSignalBlocker>
#include <QString>

#include <algorithm>

void GDialogs::OSSetWindowTitle(CWinSmartDialog* dialog, const std::wstring& title)
{
    if (dialog)
        dialog->setWindowTitle(QString::fromStdWString(title));
}

void GDialogs::OSSetScrollBarRange(CWinSmartDialog* dialog, int controlID, int lower, int upper, int page)
{
    auto* bar = dialog ? qobject_cast<QScrollBar*>(dialog->GetDlgItem(controlID)) : nullptr;
    if (!bar)
        return;
    // The last position still fills the page: a list shorter than the page
    // does not scroll at all.
    const QSignalBlocker quiet(bar);
    bar->setRange(lower, std::max(lower, upper - std::max(page, 1) + 1));
    bar->setPageStep(std::max(page, 1));
    bar->setSingleStep(1);
}

void GDialogs::OSSetScrollBarPosition(CWinSmartDialog* dialog, int controlID, int position)
{
    auto* bar = dialog ? qobject_cast<QScrollBar*>(dialog->GetDlgItem(controlID)) : nullptr;
    if (!bar)
        return;
    const QSignalBlocker quiet(bar);
    bar->setValue(position);
}

void GDialogs::OSInvalidateControl(CWinSmartDialog* dialog, int controlID)
{
    if (QWidget* control = dialog ? dialog->GetDlgItem(controlID) : nullptr)
        control->update();
}
