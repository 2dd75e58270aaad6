// The bridge between the portable dialog logic and the window layer.
#include "GDialogs.h"

#include "CWinSmartDialog.h"
#include "GUtils.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTextCursor>
#include <QTextEdit>
#include <QFileInfo>
#include <QUrl>

void GDialogs::OSOpenURL(const std::wstring& address)
{
    if (const auto standIn = GetStandIn(&OSOpenURL))
        return (*standIn)(address);
    const QString text = QString::fromStdWString(address);
    // A path names a local file; anything else must be a complete address.
    const QUrl url = QFileInfo(text).isAbsolute() ? QUrl::fromLocalFile(text) : QUrl(text, QUrl::StrictMode);
    if (!url.isValid() || !QDesktopServices::openUrl(url))
        GUtils::Trace(L"Could not open " + address, __FILE__, "GDialogs::OSOpenURL", __LINE__);
}

namespace
{
QWidget* ControlOf(CWinSmartDialog* dialog, int controlID)
{
    return dialog ? dialog->GetControl(controlID) : nullptr;
}
} // namespace

void GDialogs::OSShowControlPopupList(CWinSmartDialog* dialog, int controlID, const std::vector<std::wstring>& texts,
                                      std::function<void(int choice)> chosen)
{
    if (const auto standIn = GetStandIn(&OSShowControlPopupList))
        return (*standIn)(dialog, controlID, texts, std::move(chosen));
    QWidget* control = ControlOf(dialog, controlID);
    if (!control || texts.empty())
        return;
    QMenu menu(control);
    for (std::size_t i = 0; i < texts.size(); ++i)
        menu.addAction(QString::fromStdWString(texts[i]))->setData(static_cast<int>(i));
    QAction* picked = menu.exec(control->mapToGlobal(QPoint(0, control->height())));
    if (picked && chosen)
        chosen(picked->data().toInt());
}

void GDialogs::OSSetControlFocus(CWinSmartDialog* dialog, int controlID)
{
    if (QWidget* control = ControlOf(dialog, controlID))
        control->setFocus(Qt::OtherFocusReason);
}

bool GDialogs::OSGetControlSelection(CWinSmartDialog* dialog, int controlID, int* start, int* end)
{
    QWidget* control = ControlOf(dialog, controlID);
    int from = 0;
    int to = 0;
    if (auto* line = qobject_cast<QLineEdit*>(control))
    {
        from = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        to = line->hasSelectedText() ? line->selectionEnd() : from;
    }
    else if (auto* rich = qobject_cast<QTextEdit*>(control))
    {
        from = rich->textCursor().selectionStart();
        to = rich->textCursor().selectionEnd();
    }
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
    {
        from = plain->textCursor().selectionStart();
        to = plain->textCursor().selectionEnd();
    }
    else
        return false;
    if (start)
        *start = from;
    if (end)
        *end = to;
    return true;
}

void GDialogs::OSReplaceControlSelection(CWinSmartDialog* dialog, int controlID, const std::wstring& text)
{
    QWidget* control = ControlOf(dialog, controlID);
    const QString inserted = QString::fromStdWString(text);
    // Each replaces the selection and leaves the caret after the text.
    if (auto* line = qobject_cast<QLineEdit*>(control))
        line->insert(inserted);
    else if (auto* rich = qobject_cast<QTextEdit*>(control))
    {
        QTextCursor cursor = rich->textCursor();
        cursor.insertText(inserted);
        rich->setTextCursor(cursor);
    }
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
    {
        QTextCursor cursor = plain->textCursor();
        cursor.insertText(inserted);
        plain->setTextCursor(cursor);
    }
}

void GDialogs::OSRichEditFollowUp(CWinSmartDialog* dialog, int controlID)
{
    if (auto* rich = qobject_cast<QTextEdit*>(ControlOf(dialog, controlID)))
        rich->ensureCursorVisible();
}

// Program changes send no change notification: the signals are blocked.
void GDialogs::OSSetControlText(CWinSmartDialog* dialog, int controlID, const std::wstring& text)
{
    QWidget* control = ControlOf(dialog, controlID);
    if (!control)
        return;
    const QSignalBlocker blocker(control);
    const QString value = QString::fromStdWString(text);
    if (auto* line = qobject_cast<QLineEdit*>(control))
        line->setText(value);
    else if (auto* rich = qobject_cast<QTextEdit*>(control))
        rich->setPlainText(value);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        plain->setPlainText(value);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(value);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(value);
}

void GDialogs::OSGetControlText(CWinSmartDialog* dialog, int controlID, std::wstring* text)
{
    if (!text)
        return;
    QWidget* control = ControlOf(dialog, controlID);
    QString value;
    if (auto* line = qobject_cast<QLineEdit*>(control))
        value = line->text();
    else if (auto* rich = qobject_cast<QTextEdit*>(control))
        value = rich->toPlainText();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        value = plain->toPlainText();
    else if (auto* label = qobject_cast<QLabel*>(control))
        value = label->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        value = button->text();
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        value = combo->currentText();
    *text = value.toStdWString();
}

void GDialogs::OSEnableControl(CWinSmartDialog* dialog, int controlID, bool enable)
{
    if (QWidget* control = ControlOf(dialog, controlID))
        control->setEnabled(enable);
}

namespace
{
int Mirrored(const QAbstractSlider* slider, int position)
{
    return slider->orientation() == Qt::Vertical ? slider->maximum() + slider->minimum() - position : position;
}
} // namespace

void GDialogs::OSSetSliderValue(CWinSmartDialog* dialog, int controlID, int position)
{
    if (auto* slider = qobject_cast<QAbstractSlider*>(ControlOf(dialog, controlID)))
    {
        const QSignalBlocker blocker(slider);
        slider->setValue(Mirrored(slider, position));
    }
}

void GDialogs::OSGetNewSliderValue(CWinSmartDialog* dialog, int controlID, int* position)
{
    if (!position)
        return;
    auto* slider = qobject_cast<QAbstractSlider*>(ControlOf(dialog, controlID));
    *position = slider ? Mirrored(slider, slider->value()) : 0;
}

void GDialogs::OSSetStepperRange(CWinSmartDialog* dialog, int controlID, int lower, int upper)
{
    if (auto* stepper = qobject_cast<QSpinBox*>(ControlOf(dialog, controlID)))
    {
        const QSignalBlocker blocker(stepper);
        stepper->setRange(lower, upper);
    }
}

void GDialogs::OSSetStepperPosition(CWinSmartDialog* dialog, int controlID, int position)
{
    if (auto* stepper = qobject_cast<QSpinBox*>(ControlOf(dialog, controlID)))
    {
        const QSignalBlocker blocker(stepper);
        stepper->setValue(position);
    }
}

void GDialogs::OSGetStepperPosition(CWinSmartDialog* dialog, int controlID, int* position)
{
    if (!position)
        return;
    auto* stepper = qobject_cast<QSpinBox*>(ControlOf(dialog, controlID));
    *position = stepper ? stepper->value() : 0;
}

void GDialogs::OSSetDialogTitle(CWinSmartDialog* dialog, const std::wstring& title)
{
    OSSetWindowTitle(dialog, title);
}

bool GDialogs::OSIsControlEnabled(CWinSmartDialog* dialog, int controlID)
{
    // The control's own state: a control of a disabled window keeps it.
    const QWidget* control = ControlOf(dialog, controlID);
    return control && !control->testAttribute(Qt::WA_ForceDisabled);
}
