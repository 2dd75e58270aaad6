// The bridge between the portable dialog logic and the window layer.
#include "GDialogs.h"

#include "CWinSmartDialog.h"
#include "GUtils.h"

#include <QAction>
#include <QDesktopServices>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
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
