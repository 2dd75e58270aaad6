// The dialog-control functions of WUtils.
#include "WUtils.h"

#include "CWinDialogTemplate.h"
#include "CWinSmartDialog.h"
#include "CWinSmartPropertyPage.h"
#include "CWinSmartRichEdit.h"
#include "GDrawing.h"
#include "GTextUtils.h"
#include "GUtils.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextEdit>

#include <algorithm>
#include <optional>

namespace
{
// Asserts the dialog; its control, or null.
QWidget* Control(QWidget* dialog, int id, const char* function)
{
    // A null dialog is reported under the calling function's name but this file's own line number,
    // because __LINE__ expands here. The null result lets callers treat a missing dialog and a
    // missing control alike.
    if (!GUtils::Assert(dialog != nullptr, __FILE__, function, __LINE__))
        return nullptr;
    return WUtils::GetDlgItem(dialog, id);
}

// Asserts the dialog and the control.
QWidget* AssertedControl(QWidget* dialog, int id, const char* function)
{
    // Used by the functions that return their answer directly. Their out-parameter counterparts
    // call Control, which tolerates a missing control without an assertion.
    QWidget* control = Control(dialog, id, function);
    // With a null dialog the assertion in Control has already fired, so this test avoids a second
    // report for the same cause.
    if (dialog)
        GUtils::Assert(control != nullptr, __FILE__, function, __LINE__);
    return control;
}

// Combo and List split on isCombo, so at most one of them is non-null for a given call. If the
// flag does not match the widget's real class, both give null and the callers fall through to
// doing nothing.
QComboBox* Combo(QWidget* control, bool isCombo)
{
    return isCombo ? qobject_cast<QComboBox*>(control) : nullptr;
}

QListWidget* List(QWidget* control, bool isCombo)
{
    return isCombo ? nullptr : qobject_cast<QListWidget*>(control);
}

// Accepts null: each qobject_cast then yields null and the last line returns an empty string.
// Widgets of no listed class answer with their window title.
QString TextOf(QWidget* control)
{
    if (auto* line = qobject_cast<QLineEdit*>(control))
        return line->text();
    if (auto* rich = qobject_cast<QTextEdit*>(control))
        return rich->toPlainText();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        return plain->toPlainText();
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->text();
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->currentText();
    return control ? control->windowTitle() : QString();
}

// The control must not be null, since the final branch uses it unchecked. A combo box takes the
// text only when it is editable.
void SetTextOf(QWidget* control, const QString& text)
{
    // Keeps the control's own signals, such as textChanged, from firing, so slots connected to
    // them do not mistake a change made by the program for typing.
    const QSignalBlocker quiet(control);
    if (auto* line = qobject_cast<QLineEdit*>(control))
        line->setText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(control))
        rich->setPlainText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        plain->setPlainText(text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->isEditable())
        combo->setEditText(text);
    else
        control->setWindowTitle(text);
}

// A null control or a flag that does not fit its class counts as 0 entries, so loops over the
// entries simply do not run.
int CountOf(QWidget* control, bool isCombo)
{
    if (QComboBox* combo = Combo(control, isCombo))
        return combo->count();
    if (QListWidget* list = List(control, isCombo))
        return list->count();
    return 0;
}

// An index out of range gives an empty string for both kinds: itemText returns one, and the list's
// item() returns null, which is tested here.
QString EntryText(QWidget* control, int index, bool isCombo)
{
    if (QComboBox* combo = Combo(control, isCombo))
        return combo->itemText(index);
    if (QListWidget* list = List(control, isCombo))
        return list->item(index) ? list->item(index)->text() : QString();
    return QString();
}

// Makes index the one selected entry, without signals. Any index out of range, not just -1, clears
// the selection.
void Select(QWidget* control, int index, bool isCombo)
{
    const QSignalBlocker quiet(control);
    if (QComboBox* combo = Combo(control, isCombo))
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
    else if (QListWidget* list = List(control, isCombo))
    {
        // ClearAndSelect is passed explicitly so that the result does not depend on the list's
        // selection mode: earlier selected rows are dropped even in a multiple-selection list.
        if (index >= 0 && index < list->count())
            list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        else
        {
            // A list keeps its current row apart from its selection, and clearSelection leaves the
            // current row alone. Both are reset so that no row stays current.
            list->clearSelection();
            list->setCurrentRow(-1);
        }
    }
}

void Add(QWidget* control, const QString& text, bool isCombo)
{
    const QSignalBlocker quiet(control);
    if (QComboBox* combo = Combo(control, isCombo))
    {
        // Adding selects nothing (the combo box would take its first entry).
        const int selected = combo->currentIndex();
        combo->addItem(text);
        // For an empty box the index is -1 before addItem, becomes 0 through it, and returns to -1
        // here. Since addItem appends, an older selection keeps its index and is unaffected.
        combo->setCurrentIndex(selected);
    }
    else if (QListWidget* list = List(control, isCombo))
        list->addItem(text);
}

// Swaps the separator marker for the text that stands for it on screen; other texts pass
// unchanged. The marker is looked up once, on the first call, and kept for the life of the
// process, while its replacement is fetched at each match.
std::wstring ShownText(const std::wstring& text)
{
    static const std::wstring separator = GTextUtils::GetStringByKey(L"ZUZI_MENU_SEPARATOR");
    return text == separator ? GTextUtils::GetStringByKey(L"ZUZI_MENU_SEPARATOR_STRING") : text;
}

// Holds no value until IsScreenSmallerThan first needs it, which tells "not read yet" apart from a
// setting read as false.
std::optional<bool> sForcedSmallScreen;
} // namespace

QWidget* WUtils::GetDlgItem(const QWidget* dialog, int id)
{
    // Smart dialogs and property pages answer from their own lookup; other widgets are searched by
    // control ID. SubclassDialogItem has to keep both ways in step when it swaps a control.
    if (const auto* smart = dynamic_cast<const CWinSmartDialog*>(dialog))
        return smart->GetDlgItem(id);
    if (const auto* page = dynamic_cast<const CWinSmartPropertyPage*>(dialog))
        return page->GetDlgItem(id);
    return CWinDialogTemplate::FindControl(dialog, id);
}

std::wstring WUtils::GetWindowTextW(QWidget* dialog, int id)
{
    QWidget* control = AssertedControl(dialog, id, "WUtils::GetWindowTextW");
    return control ? TextOf(control).toStdWString() : std::wstring();
}

// Unlike the returning overload, this one does not assert a missing control. The target is still
// overwritten, with an empty string, so no old text survives.
void WUtils::GetWindowTextW(QWidget* dialog, int id, std::wstring* text)
{
    if (!GUtils::Assert(text != nullptr, __FILE__, "WUtils::GetWindowTextW", __LINE__))
        return;
    QWidget* control = Control(dialog, id, "WUtils::GetWindowTextW");
    *text = control ? TextOf(control).toStdWString() : std::wstring();
}

// A missing control is ignored. A text that does change is set without the control's signals.
void WUtils::SetWindowTextW(QWidget* dialog, int id, const std::wstring& text)
{
    QWidget* control = Control(dialog, id, "WUtils::SetWindowTextW");
    const QString wanted = QString::fromStdWString(text);
    // An unchanged text is left alone: setting it again would reset the
    // control's caret, selection and undo history.
    if (control && TextOf(control) != wanted)
        SetTextOf(control, wanted);
}

void WUtils::SetWindowTextFromStringIndex(QWidget* dialog, int id, unsigned stringIndex)
{
    SetWindowTextW(dialog, id, GTextUtils::GetStringByIndex(stringIndex));
}

// A control that is not a button reads as unchecked.
bool WUtils::IsButtonChecked(QWidget* dialog, int id)
{
    auto* button = qobject_cast<QAbstractButton*>(AssertedControl(dialog, id, "WUtils::IsButtonChecked"));
    return button && button->isChecked();
}

// Writes only when the control exists and is a button. Otherwise *checked keeps its value, so the
// caller should initialize it.
void WUtils::IsButtonChecked(QWidget* dialog, int id, bool* checked)
{
    auto* button = qobject_cast<QAbstractButton*>(Control(dialog, id, "WUtils::IsButtonChecked"));
    if (checked && button)
        *checked = button->isChecked();
}

void WUtils::SetButtonChecked(QWidget* dialog, int id, bool checked)
{
    if (auto* button = qobject_cast<QAbstractButton*>(Control(dialog, id, "WUtils::SetButtonChecked")))
    {
        // Only this button is silenced. If Qt unchecks another button of the same exclusive group,
        // that one still emits its own signals.
        const QSignalBlocker quiet(button);
        button->setChecked(checked);
    }
}

void WUtils::SetCurSel(QWidget* dialog, int id, int index, bool isCombo)
{
    if (QWidget* control = Control(dialog, id, "WUtils::SetCurSel"))
        Select(control, index, isCombo);
}

// Selects the first entry equal to the text, case included. If none matches, found stays -1 and
// Select clears the selection, whereas SelectComboString leaves it as it was.
void WUtils::SetCurSel(QWidget* dialog, int id, const std::wstring& text, bool isCombo)
{
    QWidget* control = Control(dialog, id, "WUtils::SetCurSel");
    if (!control)
        return;
    const QString wanted = QString::fromStdWString(text);
    const int count = CountOf(control, isCombo);
    int found = -1;
    // The test on found ends the loop at the first match, so among duplicates the lowest index
    // wins.
    for (int i = 0; i < count && found < 0; ++i)
        if (EntryText(control, i, isCombo) == wanted)
            found = i;
    Select(control, found, isCombo);
}

void WUtils::SelectComboString(QComboBox* combo, const std::wstring& text)
{
    if (!combo)
        return;
    const int found = combo->findText(QString::fromStdWString(text), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found >= 0)
        Select(combo, found, true);
}

// Leaves *index untouched if the control is missing or does not fit isCombo. In a list the current
// row counts only if it is also selected, because a row can be current without being selected;
// otherwise the result is -1.
void WUtils::GetCurSel(QWidget* dialog, int id, int* index, bool isCombo)
{
    QWidget* control = Control(dialog, id, "WUtils::GetCurSel");
    if (!index || !control)
        return;
    if (QComboBox* combo = Combo(control, isCombo))
        *index = combo->currentIndex();
    else if (QListWidget* list = List(control, isCombo))
        *index = list->currentItem() && list->currentItem()->isSelected() ? list->currentRow() : -1;
}

int WUtils::GetCurSel(QWidget* dialog, int id, bool isCombo)
{
    // The out-parameter overload may write nothing, so this start value is what a missing control
    // returns.
    int index = -1;
    GetCurSel(dialog, id, &index, isCombo);
    return index;
}

// Replaces the whole selection. Indices with no row are skipped, since item() returns null for
// them, and an empty vector just clears the list.
void WUtils::SetMultipleSel(QWidget* dialog, int id, const std::vector<int>& indices)
{
    auto* list = qobject_cast<QListWidget*>(Control(dialog, id, "WUtils::SetMultipleSel"));
    if (!list)
        return;
    const QSignalBlocker quiet(list);
    list->clearSelection();
    for (int index : indices)
        if (QListWidgetItem* item = list->item(index))
            item->setSelected(true);
}

// A row out of range reads as not selected. Without a list control *selected keeps its value.
void WUtils::IsSelected(QWidget* dialog, int id, int index, bool* selected)
{
    GUtils::Assert(selected != nullptr, __FILE__, "WUtils::IsSelected", __LINE__);
    auto* list = qobject_cast<QListWidget*>(Control(dialog, id, "WUtils::IsSelected"));
    if (list && selected)
        *selected = list->item(index) && list->item(index)->isSelected();
}

// Changes one row on its own; Select, by contrast, drops the other selected rows.
void WUtils::SetSelected(QWidget* dialog, int id, int index, bool selected)
{
    auto* list = qobject_cast<QListWidget*>(Control(dialog, id, "WUtils::SetSelected"));
    if (!list)
        return;
    const QSignalBlocker quiet(list);
    if (QListWidgetItem* item = list->item(index))
        item->setSelected(selected);
}

// Looks the control up without the dialog assertion. *count is left as it was when the control is
// not a list.
void WUtils::GetSelCount(QWidget* dialog, int id, int* count)
{
    auto* list = qobject_cast<QListWidget*>(GetDlgItem(dialog, id));
    if (list && count)
        *count = static_cast<int>(list->selectedItems().size());
}

// Writes selected rows in ascending order and returns how many were written, so indices needs room
// for maximum entries. With rows 1, 3 and 4 selected and a maximum of 2, it stores 1 and 3 and
// returns 2.
int WUtils::GetSelItems(QWidget* dialog, int id, int maximum, int* indices)
{
    auto* list = qobject_cast<QListWidget*>(GetDlgItem(dialog, id));
    if (!list || !indices)
        return 0;
    int found = 0;
    for (int i = 0; i < list->count() && found < maximum; ++i)
        if (list->item(i)->isSelected())
            indices[found++] = i;
    return found;
}

void WUtils::ResetContent(QWidget* dialog, int id, bool isCombo)
{
    QWidget* control = GetDlgItem(dialog, id);
    // QSignalBlocker accepts null, and so do the casts below, so a missing control needs no test
    // of its own.
    const QSignalBlocker quiet(control);
    if (QComboBox* combo = Combo(control, isCombo))
        combo->clear();
    else if (QListWidget* list = List(control, isCombo))
        list->clear();
}

// Appends the text exactly as given: the separator replacement and the subscript clean-up belong
// to AddStrings. The selection does not move.
void WUtils::AddString(QWidget* dialog, int id, const std::wstring& text, bool isCombo)
{
    if (QWidget* control = GetDlgItem(dialog, id))
        Add(control, QString::fromStdWString(text), isCombo);
}

// Replaces all entries, then selects by text, by index or both. The kinds differ when both are
// given: for a, b, c with text "b" and index 2, a combo box ends on index 2 and a list box on
// index 1. An empty selectionText means no search by text, and with duplicates the last match
// wins.
void WUtils::AddStrings(QWidget* dialog, int id, const std::vector<std::wstring>& texts,
                        const std::wstring& selectionText, int selectionIndex, bool isCombo)
{
    QWidget* control = Control(dialog, id, "WUtils::AddStrings");
    if (!control)
        return;
    // Emptying first makes entry i of the vector land at index i of the control, which the
    // selection below relies on.
    ResetContent(dialog, id, isCombo);
    if (isCombo)
    {
        for (size_t i = 0; i < texts.size(); ++i)
        {
            // The entry shows the replaced text, but the comparison below uses the original one,
            // so a caller selects a separator by its marker.
            Add(control, QString::fromStdWString(ShownText(texts[i])), true);
            if (!selectionText.empty() && selectionText == texts[i])
                Select(control, static_cast<int>(i), true);
        }
        // Runs after the loop and so overrides a match by text. With no match and a negative
        // index, nothing is selected, because Add restores the -1 left by clearing.
        if (selectionIndex >= 0)
            Select(control, selectionIndex, true);
        return;
    }
    // The clean-up edits strings in place, so it works on a copy and the caller's vector stays as
    // it was.
    std::vector<std::wstring> shown = texts;
    SanitizeStringsForListBoxUsingBlacklist(shown);
    for (size_t i = 0; i < shown.size(); ++i)
    {
        Add(control, QString::fromStdWString(ShownText(shown[i])), false);
        // The comparison sees the text after the clean-up. A match replaces the index passed in,
        // and the selection is made once, after all rows exist.
        if (!selectionText.empty() && selectionText == shown[i])
            selectionIndex = static_cast<int>(i);
    }
    if (selectionIndex >= 0)
        Select(control, selectionIndex, false);
}

// The range excludes end: first 10 and end 13 load strings 10, 11 and 12. An empty range still
// goes through AddStrings and so empties the control.
void WUtils::AddStringRange(QWidget* dialog, int id, unsigned first, unsigned end, const std::wstring& selectionText,
                            int selectionIndex, bool isCombo)
{
    std::vector<std::wstring> texts;
    // Separators are replaced before the strings are handed on, so selectionText is compared with
    // the replaced form here.
    for (unsigned index = first; index < end; ++index)
        texts.push_back(ShownText(GTextUtils::GetStringByIndex(index)));
    AddStrings(dialog, id, texts, selectionText, selectionIndex, isCombo);
}

void WUtils::SanitizeStringsForListBoxUsingBlacklist(std::vector<std::wstring>& texts)
{
    for (std::wstring& text : texts)
    {
        // Only a capital L followed by a subscript digit from one (U+2081) to six (U+2086) is
        // changed. The length test must come first, as it guards the access to the second
        // character.
        if (text.size() < 2 || text[0] != L'L' || text[1] < 0x2081 || text[1] > 0x2086)
            continue;
        GUtils::Trace(L"Found subscript numeral.", __FILE__, "WUtils::SanitizeStringsForListBoxUsingBlacklist",
                      __LINE__);
        GUtils::Trace(std::to_wstring(static_cast<unsigned>(text[1])), __FILE__,
                      "WUtils::SanitizeStringsForListBoxUsingBlacklist", __LINE__);
        GUtils::Trace(L"changing to standard numeral", __FILE__, "WUtils::SanitizeStringsForListBoxUsingBlacklist",
                      __LINE__);
        // The distance from subscript one is added to the digit 1: for U+2083 it is 2, which gives
        // "L3". The result is always two characters long.
        text = std::wstring(L"L") + static_cast<wchar_t>(L'1' + (text[1] - 0x2081));
    }
}

void WUtils::EnableWindow(QWidget* dialog, int id, bool enable)
{
    if (QWidget* control = Control(dialog, id, "WUtils::EnableWindow"))
        control->setEnabled(enable);
}

void WUtils::ShowWindow(QWidget* dialog, int id, bool show)
{
    if (QWidget* control = Control(dialog, id, "WUtils::ShowWindow"))
        control->setVisible(show);
}

void WUtils::SetFocus(QWidget* dialog, int id)
{
    if (QWidget* control = Control(dialog, id, "WUtils::SetFocus"))
        control->setFocus(Qt::OtherFocusReason);
}

// Selects the whole content of a text control and scrolls multi-line ones to the cursor. Other
// controls, such as buttons, only get the focus.
void WUtils::SetFocusAndSel(QWidget* dialog, int id)
{
    QWidget* control = Control(dialog, id, "WUtils::SetFocusAndSel");
    if (!control)
        return;
    if (auto* line = qobject_cast<QLineEdit*>(control))
        line->selectAll();
    else if (auto* rich = qobject_cast<QTextEdit*>(control))
    {
        rich->selectAll();
        rich->ensureCursorVisible();
    }
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
    {
        plain->selectAll();
        plain->ensureCursorVisible();
    }
    control->setFocus(Qt::OtherFocusReason);
}

bool WUtils::IsFocused(QWidget* dialog, int id)
{
    QWidget* control = AssertedControl(dialog, id, "WUtils::IsFocused");
    // The null test matters beyond safety of access: focusWidget() is null when nothing has the
    // focus, and a missing control would then compare as focused. A focused child of the control
    // does not count.
    return control && QApplication::focusWidget() == control;
}

void WUtils::IsFocused(QWidget* dialog, int id, bool* focused)
{
    QWidget* control = Control(dialog, id, "WUtils::IsFocused");
    if (control && focused)
        *focused = QApplication::focusWidget() == control;
}

// Qt also reports a control as disabled while one of its parents is, so false need not mean that
// EnableWindow was called on this control.
bool WUtils::IsEnabled(QWidget* dialog, int id)
{
    QWidget* control = AssertedControl(dialog, id, "WUtils::IsEnabled");
    return control && control->isEnabled();
}

void WUtils::IsEnabled(QWidget* dialog, int id, bool* enabled)
{
    QWidget* control = Control(dialog, id, "WUtils::IsEnabled");
    if (control && enabled)
        *enabled = control->isEnabled();
}

void WUtils::Invalidate(QWidget* dialog, int id)
{
    // update() only schedules a repaint for the event loop; nothing is drawn before this returns,
    // and repeated calls can merge into one paint.
    if (QWidget* control = Control(dialog, id, "WUtils::Invalidate"))
        control->update();
}

GIntRect WUtils::GetClientRect(QWidget* window)
{
    if (!GUtils::Assert(window != nullptr, __FILE__, "WUtils::GetClientRect", __LINE__))
        return GIntRect();
    // Right and bottom lie one past the last pixel: a window of 200 by 100 gives 0, 0, 200, 100.
    return GIntRect(0, 0, window->width(), window->height());
}

GIntRect WUtils::GetWindowRect(QWidget* window)
{
    if (!GUtils::Assert(window != nullptr, __FILE__, "WUtils::GetWindowRect", __LINE__))
        return GIntRect();
    // The result is in screen coordinates, while SetWindowRect takes coordinates relative to the
    // parent. A child's rectangle must be mapped back before it is passed there.
    const QPoint at = window->mapToGlobal(QPoint(0, 0));
    return GIntRect(at.x(), at.y(), at.x() + window->width(), at.y() + window->height());
}

GIntRect WUtils::GetWindowRect(QWidget* dialog, int id)
{
    // A missing control travels on as null, so the other overload asserts it and returns a default
    // rectangle.
    return GetWindowRect(Control(dialog, id, "WUtils::GetWindowRect"));
}

void WUtils::SetWindowRect(QWidget* window, int left, int top, int right, int bottom)
{
    if (!GUtils::Assert(window != nullptr, __FILE__, "WUtils::SetWindowRect", __LINE__))
        return;
    // Converts edges to a size. Crossed edges give 0 rather than a negative size: left 50 and
    // right 40 make a width of 0.
    window->setGeometry(left, top, std::max(right - left, 0), std::max(bottom - top, 0));
    window->update();
}

void WUtils::SetScrollRange(QWidget* dialog, int id, int minimum, int maximum)
{
    if (auto* bar = qobject_cast<QScrollBar*>(GetDlgItem(dialog, id)))
    {
        // Narrowing the range can also move the bar's value into it, so this holds back
        // valueChanged as well as rangeChanged.
        const QSignalBlocker quiet(bar);
        bar->setRange(minimum, maximum);
    }
}

// Moves the bar as the scroll code asks and returns the new position. An unknown code returns the
// current value, and a null bar returns 0.
int WUtils::ComputeScrollPosition(int code, int position, QScrollBar* scrollBar)
{
    if (!scrollBar)
        return 0;
    // The wider type keeps a step or page added near the limits of int from overflowing before the
    // clamp.
    const long long minimum = scrollBar->minimum();
    const long long maximum = scrollBar->maximum();
    const long long current = scrollBar->value();
    long long wanted = current;
    switch (code)
    {
    case kLineUp:
        wanted = current - 1;
        break;
    case kLineDown:
        wanted = current + 1;
        break;
    case kPageUp:
        wanted = current - scrollBar->pageStep();
        break;
    case kPageDown:
        wanted = current + scrollBar->pageStep();
        break;
    // Only the two thumb codes read position; for the others it is ignored.
    case kThumbPosition:
    case kThumbTrack:
        wanted = position;
        break;
    case kTop:
        wanted = minimum;
        break;
    case kBottom:
        wanted = maximum;
        break;
    default:
        break;
    }
    // With a range of 0 to 100, a value of 95 and a page step of 10, a page down asks for 105 and
    // gets 100. The clamp also ensures that the result fits an int again.
    wanted = std::clamp(wanted, minimum, maximum);
    if (wanted != current)
    {
        // The bar emits no valueChanged for this move, so the caller has to scroll its content by
        // the returned position.
        const QSignalBlocker quiet(scrollBar);
        scrollBar->setValue(static_cast<int>(wanted));
    }
    return static_cast<int>(wanted);
}

bool WUtils::HasDlgItem(const QWidget* window, int id)
{
    return window != nullptr && GetDlgItem(window, id) != nullptr;
}

// Puts control in the place of the dialog's item with this ID and takes over its look and state.
// Returns 0 if either is missing or if control is not a rich edit.
long WUtils::SubclassDialogItem(QWidget* dialog, int id, QWidget* control)
{
    if (!control || !HasDlgItem(dialog, id))
        return 0;
    QWidget* item = GetDlgItem(dialog, id);
    if (item != control)
    {
        // The object takes the item's place among the dialog's controls.
        control->setParent(item->parentWidget());
        // Geometry is relative to the parent, so it can be copied as it is only because control
        // has just been given the item's parent.
        control->setGeometry(item->geometry());
        control->setFont(item->font());
        control->setEnabled(item->isEnabled());
        control->setObjectName(item->objectName());
        // An empty item text is not copied, so control then keeps whatever text it already has.
        const QString text = TextOf(item);
        if (!text.isEmpty())
            SetTextOf(control, text);
        // A rich edit in the place of a field one line high keeps to that
        // line: a long text scrolls sideways instead of wrapping below it.
        if (auto* rich = dynamic_cast<CWinSmartRichEdit*>(control);
            rich && qobject_cast<QLineEdit*>(item) && item->height() < 2 * item->fontMetrics().height())
            rich->setLineWrapMode(QTextEdit::NoWrap);
        CWinDialogTemplate::SetControlID(control, id);
        // The old item lives on until the event loop deletes it. Clearing its ID keeps a search by
        // ID from finding it instead of control.
        CWinDialogTemplate::SetControlID(item, 0);
        // setParent hides a widget, so visibility must be set again. isVisibleTo reports the
        // item's own state even while the dialog is not shown yet, and it must be read before the
        // item is hidden below.
        control->setVisible(item->isVisibleTo(item->parentWidget()));
        // These classes answer GetDlgItem themselves, so they must be told of the swap or could go
        // on returning the item about to be deleted.
        if (auto* smart = dynamic_cast<CWinSmartDialog*>(dialog))
            smart->ReplaceDlgItem(id, control);
        if (auto* page = dynamic_cast<CWinSmartPropertyPage*>(dialog))
            page->ReplaceDlgItem(id, control);
        // Deletion waits for the event loop, so the pointer is still valid for the hide() that
        // follows and for any of the item's code still running.
        item->deleteLater();
        item->hide();
    }
    // Also reached when control already is the dialog's item. The two event bits are added to the
    // existing mask, so repeated calls and other bits do no harm to each other.
    if (auto* rich = dynamic_cast<CWinSmartRichEdit*>(control))
        return rich->SetEventMask(rich->GetEventMask() | CWinSmartRichEdit::kEventChange |
                                  CWinSmartRichEdit::kEventSelectionChange);
    return 0;
}

bool WUtils::IsScreenSmallerThan(int width, int height)
{
    // The setting is read on the first call only; later calls use the stored answer. A value of
    // "yes" makes every size count as too large.
    if (!sForcedSmallScreen)
        sForcedSmallScreen = GTextUtils::GetStringByKey(L"ZUZI_LINUX_FORCE_SMALL_SCREEN") == L"yes";
    if (*sForcedSmallScreen)
        return true;
    // The rectangle's right and bottom are the last column and row, so the
    // screen is one pixel wider and taller than their differences.
    const GIntRect screen = GDrawing::OSGetScreenRect();
    // One dimension that does not fit is enough. With columns 0 to 1023 the screen is 1024 wide,
    // so a width of 1024 fits and 1025 does not.
    return width > screen.right - screen.left + 1 || height > screen.bottom - screen.top + 1;
}

void WUtils::ResetSmallScreenSettingForTesting()
{
    // Returns to the unread state, so the next IsScreenSmallerThan looks the setting up again.
    sForcedSmallScreen.reset();
}
