// The bridge for check boxes, radio groups, visibility, focus, edit
// selections and precision lists of the portable dialogs.
#include "GDialogs.h"

#include "CWinSmartDialog.h"
#include "GTextUtils.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>

namespace
{
QWidget* ControlOf(CWinSmartDialog* dialog, int controlID)
{
    return dialog ? dialog->GetControl(controlID) : nullptr;
}

// Null both for a missing control and for one that is not a button, so callers need a single test.
QAbstractButton* ButtonOf(CWinSmartDialog* dialog, int controlID)
{
    return qobject_cast<QAbstractButton*>(ControlOf(dialog, controlID));
}
} // namespace

void GDialogs::OSShowControl(CWinSmartDialog* dialog, int controlID, bool show)
{
    if (QWidget* control = ControlOf(dialog, controlID))
        control->setVisible(show);
}

bool GDialogs::OSIsControlFocused(CWinSmartDialog* dialog, int controlID)
{
    // The dialog's focus child: the control the user typed into, also while
    // the dialog's window is not the active one.
    QWidget* control = ControlOf(dialog, controlID);
    // A null dialog gives a null control, so the first test also guards the call on dialog.
    return control && dialog->focusWidget() == control;
}

void GDialogs::OSSetButtonChecked(CWinSmartDialog* dialog, int controlID, bool checked)
{
    QAbstractButton* button = ButtonOf(dialog, controlID);
    if (!button)
        return;
    // Signals stay blocked until return, so setting the state from code does not run the handlers
    // of a user's click.
    const QSignalBlocker blocker(button);
    // Radio buttons of one parent are exclusive; the program sets each alone.
    const bool exclusive = button->autoExclusive();
    // While auto-exclusive, Qt ignores unchecking the group's checked button, and checking one
    // unchecks its siblings. Switching it off around the call makes exactly this button change.
    button->setAutoExclusive(false);
    button->setChecked(checked);
    button->setAutoExclusive(exclusive);
}

// Without such a button *checked keeps the caller's value.
void GDialogs::OSIsButtonChecked(CWinSmartDialog* dialog, int controlID, bool* checked)
{
    if (QAbstractButton* button = ButtonOf(dialog, controlID); button && checked)
        *checked = button->isChecked();
}

// With group {10, 11, 12} and chosenID 11 the buttons become off, on, off. An ID outside the group
// leaves them all off.
void GDialogs::SetRadioGroup(CWinSmartDialog* dialog, const std::vector<int>& group, int chosenID)
{
    for (const int id : group)
        OSSetButtonChecked(dialog, id, id == chosenID);
}

void GDialogs::OSSetTriStateCheck(CWinSmartDialog* dialog, int controlID, bool defined, bool value)
{
    auto* box = qobject_cast<QCheckBox*>(ControlOf(dialog, controlID));
    if (!box)
        return;
    const QSignalBlocker blocker(box);
    // Only an undefined value allows the third state; a defined one lets the user's clicks switch
    // between on and off alone. When undefined, value is ignored.
    box->setTristate(!defined);
    box->setCheckState(!defined ? Qt::PartiallyChecked : value ? Qt::Checked : Qt::Unchecked);
}

void GDialogs::OSGetTriStateCheck(CWinSmartDialog* dialog, int controlID, bool* defined, bool* value)
{
    auto* box = qobject_cast<QCheckBox*>(ControlOf(dialog, controlID));
    if (!box || !defined || !value)
        return;
    *defined = box->checkState() != Qt::PartiallyChecked;
    // For a partially checked box *value is left as it was, so callers must look at *defined
    // first.
    if (*defined)
        *value = box->checkState() == Qt::Checked;
}

// Ends the undefined state: partial becomes unchecked, while a checked or unchecked box keeps its
// state. *defined is set only if the check box exists.
void GDialogs::OSResolveTriStateCheck(CWinSmartDialog* dialog, int controlID, bool* defined)
{
    auto* box = qobject_cast<QCheckBox*>(ControlOf(dialog, controlID));
    if (!box)
        return;
    const QSignalBlocker blocker(box);
    if (box->checkState() == Qt::PartiallyChecked)
        box->setCheckState(Qt::Unchecked);
    box->setTristate(false);
    if (defined)
        *defined = true;
}

void GDialogs::OSSetEditSelection(CWinSmartDialog* dialog, int controlID, int start, int end)
{
    auto* edit = qobject_cast<QLineEdit*>(ControlOf(dialog, controlID));
    if (!edit)
        return;
    const int length = static_cast<int>(edit->text().size());
    const int from = std::clamp(start, 0, length);
    // A negative end means the end of the text. With 5 characters, 2 to 9 selects 3 from position
    // 2; an end before the start gives an empty selection.
    const int to = end < 0 ? length : std::clamp(end, from, length);
    edit->setSelection(from, to - from);
}

void GDialogs::SetPrecisionCombo(CWinSmartDialog* dialog, int controlID, const std::wstring& precision,
                                 bool precisionDefined, bool decimalPlaces)
{
    auto* combo = qobject_cast<QComboBox*>(ControlOf(dialog, controlID));
    if (!combo)
        return;
    const QSignalBlocker blocker(combo);
    combo->clear();
    combo->addItem(QString::fromStdWString(GTextUtils::GetStringByKey(L"ZUZI_AUTOMATIC")));
    // Index 0 is the automatic entry. It stays chosen when the precision is undefined, not an
    // integer or outside the list, such as 12.
    int chosen = 0;
    int digits = 0;
    const bool isNumber = GTextUtils::IsInteger(precision, &digits);
    // Decimal places start at 0, other precisions at 1, so 3 sits at index 4 or at index 3. Taking
    // the index from count() covers both.
    for (int n = decimalPlaces ? 0 : 1; n <= 10; ++n)
    {
        combo->addItem(QString::number(n));
        if (precisionDefined && isNumber && n == digits)
            chosen = combo->count() - 1;
    }
    combo->setCurrentIndex(chosen);
}
