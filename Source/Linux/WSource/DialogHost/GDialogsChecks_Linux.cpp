// The bridge for check boxes, radio buttons, three-state boxes and the
// default push button of the portable dialogs.
#include "GDialogs.h"

#include "GUtils.h"
#include "WUtils.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>
#include <QSignalBlocker>

namespace
{
QAbstractButton* ButtonOf(GXPlatformWindow* window, int controlID)
{
    return qobject_cast<QAbstractButton*>(WUtils::GetDlgItem(window, controlID));
}

// A check box shows its state by its check state: an indeterminate one
// counts as checked for the plain button.
Qt::CheckState StateOf(const QAbstractButton* button)
{
    if (const auto* box = qobject_cast<const QCheckBox*>(button))
        return box->checkState();
    return button->isChecked() ? Qt::Checked : Qt::Unchecked;
}
} // namespace

void GDialogs::OSSetButtonChecked(GXPlatformWindow* window, int controlID, bool checked)
{
    if (!GUtils::Assert(window != nullptr, __FILE__, "GDialogs::OSSetButtonChecked", __LINE__))
        return;
    QAbstractButton* button = ButtonOf(window, controlID);
    if (!button)
        return;
    const QSignalBlocker quiet(button);
    // Radio buttons of one parent are exclusive, which would keep the
    // checked one from being unchecked; the program sets each alone.
    const bool exclusive = button->autoExclusive();
    button->setAutoExclusive(false);
    if (auto* box = qobject_cast<QCheckBox*>(button))
        box->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    else
        button->setChecked(checked);
    button->setAutoExclusive(exclusive);
}

bool GDialogs::OSIsButtonChecked(GXPlatformWindow* window, int controlID, bool* checked)
{
    if (!GUtils::Assert(window != nullptr, __FILE__, "GDialogs::OSIsButtonChecked", __LINE__))
        return false;
    QAbstractButton* button = ButtonOf(window, controlID);
    if (!button || !checked)
        return false;
    *checked = StateOf(button) == Qt::Checked;
    return *checked;
}

bool GDialogs::OSSetTriStateCheck(GXPlatformWindow* window, int controlID, bool determinate, bool checked)
{
    auto* box = qobject_cast<QCheckBox*>(WUtils::GetDlgItem(window, controlID));
    if (!box)
        return false;
    const QSignalBlocker quiet(box);
    box->setTristate(!determinate);
    box->setCheckState(!determinate ? Qt::PartiallyChecked : checked ? Qt::Checked : Qt::Unchecked);
    return true;
}

bool GDialogs::OSGetTriStateCheck(GXPlatformWindow* window, int controlID, bool* determinate, bool* checked)
{
    QAbstractButton* button = ButtonOf(window, controlID);
    if (!button)
        return false;
    if (determinate)
        *determinate = true;
    switch (StateOf(button))
    {
    case Qt::Checked:
        if (checked)
            *checked = true;
        break;
    case Qt::Unchecked:
        if (checked)
            *checked = false;
        break;
    case Qt::PartiallyChecked:
        if (determinate)
            *determinate = false;
        break;
    }
    return true;
}

void GDialogs::OSResolveTriStateCheck(GXPlatformWindow* window, int controlID, bool* determinate)
{
    auto* box = qobject_cast<QCheckBox*>(WUtils::GetDlgItem(window, controlID));
    if (!box)
        return;
    const QSignalBlocker quiet(box);
    if (box->checkState() == Qt::PartiallyChecked)
        box->setCheckState(Qt::Unchecked);
    // Once touched, the box only alternates between checked and unchecked.
    box->setTristate(false);
    if (determinate)
        *determinate = true;
}

bool GDialogs::OSSetDefaultButton(GXPlatformWindow* window, int controlID)
{
    QWidget* control = WUtils::GetDlgItem(window, controlID);
    if (!control)
        return false;
    // A dialog keeps one default button: setting it clears the others.
    if (auto* button = qobject_cast<QPushButton*>(control))
        button->setDefault(true);
    return true;
}
