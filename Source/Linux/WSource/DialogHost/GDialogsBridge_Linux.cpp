// The bridge between the portable dialog logic and the window layer: titles,
// texts, enabling, focus, edit selections, ending dialogs, property-sheet
// pages and the desktop's opener.
#include "GDialogs.h"

#include "CComboBox.h"
#include "CWinSmartPropertyPage.h"
#include "CWinSmartPropertySheet.h"
#include "CWinSmartRichEdit.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "WUtils.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextEdit>
#include <QUrl>

#include <algorithm>

namespace
{
// The code units of the character starting at the position (2 for a
// surrogate pair), and the character itself.
int CharacterAt(const QString& text, int position, char32_t* character)
{
    // The position must lie inside the text. The pair D83D DE00 gives U+1F600 and 2 units. A high
    // surrogate at the end or without its low half falls through as a single unit with its own
    // value, so a caller stepping by the result moves on in each case.
    const QChar first = text.at(position);
    if (first.isHighSurrogate() && position + 1 < text.size() && text.at(position + 1).isLowSurrogate())
    {
        *character = QChar::surrogateToUcs4(first, text.at(position + 1));
        return 2;
    }
    *character = first.unicode();
    return 1;
}

// The face that characters beyond the dialog font take: only the face is
// changed, its name at most 32 characters long. Nothing without one.
void GiveUnicodeFace(QTextCursor& cursor)
{
    const QString face = QString::fromStdWString(WUtils::GetUnicodeFontFace()).left(32);
    if (face.isEmpty())
        return;
    // The format carries the families alone, and merging leaves the properties it does not name,
    // such as size and weight, as they were.
    QTextCharFormat format;
    format.setFontFamilies(QStringList{face});
    cursor.mergeCharFormat(format);
}

// Fills the edit, then walks the text one character at a time and gives the other face to those
// the dialog font lacks. The last of them stays selected, and the edit ends up visible even if it
// was hidden, so a caller that wants it hidden must hide it afterwards.
void SetRichEditText(GXPlatformWindow* dialog, QTextEdit* rich, const std::wstring& text)
{
    // Blocks the edit's signals until the function returns, so that neither the new text nor the
    // formatting reaches its listeners as a change.
    const QSignalBlocker quiet(rich);
    // The new text starts plain: the face given to the previous text's
    // last special character would otherwise carry over to all of it.
    rich->setCurrentCharFormat(QTextCharFormat());
    if (auto* smart = dynamic_cast<CWinSmartRichEdit*>(rich))
    {
        smart->SetOwnerDialog(dialog);
        smart->SetText(text);
    }
    else
        rich->setPlainText(QString::fromStdWString(text));
    // The text is read back from the edit because the positions below must count the characters as
    // the document holds them, which can differ from the string passed in.
    const QString shown = rich->toPlainText();
    QTextCursor last;
    for (int position = 0; position < shown.size();)
    {
        char32_t character = 0;
        const int units = CharacterAt(shown, position, &character);
        // wchar_t has 32 bits on Linux, so a character beyond U+FFFF survives the cast whole.
        if (GUtils::NeedsUnicodeFont(static_cast<wchar_t>(character)))
        {
            // Cursor positions count UTF-16 units, as the string index does. For an "A" followed
            // by a surrogate pair, the pair is found at position 1 with 2 units, and the selection
            // runs from 1 to 3.
            QTextCursor cursor(rich->document());
            cursor.setPosition(position);
            cursor.setPosition(position + units, QTextCursor::KeepAnchor);
            GiveUnicodeFace(cursor);
            last = cursor;
        }
        position += units;
    }
    // The cursor stays null when no character needed the face; the edit then keeps the caret it
    // has.
    if (!last.isNull())
        rich->setTextCursor(last);
    rich->setVisible(true);
}

// The sheet the window is or is a page of; null for others.
CWinSmartPropertySheet* SheetOf(GXPlatformWindow* window)
{
    // The sheet itself is tried first, then a page is asked for its sheet, so callers can pass
    // either window.
    if (auto* sheet = dynamic_cast<CWinSmartPropertySheet*>(window))
        return sheet;
    auto* page = dynamic_cast<CWinSmartPropertyPage*>(window);
    return page ? page->GetSheet() : nullptr;
}
} // namespace

// --- Titles and texts ---

void GDialogs::OSSetDialogTitle(GXPlatformWindow* window, const std::wstring& title)
{
    // The assertion's result guards the call: a null window is reported there and the title is
    // left alone.
    if (GUtils::Assert(window != nullptr, __FILE__, "GDialogs::OSSetDialogTitle", __LINE__))
        window->setWindowTitle(QString::fromStdWString(title));
}

void GDialogs::OSGetDialogTitle(GXPlatformWindow* window, std::wstring* title)
{
    if (GUtils::Assert(window != nullptr && title != nullptr, __FILE__, "GDialogs::OSGetDialogTitle",
                       __LINE__))
        *title = window->windowTitle().toStdWString();
}

// Text edits take the route that handles special characters; other controls go to the general
// window call. False means that there is no such control.
bool GDialogs::OSSetControlText(GXPlatformWindow* window, int controlID, const std::wstring& text)
{
    QWidget* control = WUtils::GetDlgItem(window, controlID);
    if (!control)
        return false;
    if (auto* rich = qobject_cast<QTextEdit*>(control))
        SetRichEditText(window, rich, text);
    else
        WUtils::SetWindowTextW(window, controlID, text);
    return true;
}

bool GDialogs::OSGetControlText(GXPlatformWindow* window, int controlID, std::wstring* text)
{
    QWidget* control = WUtils::GetDlgItem(window, controlID);
    if (!control || !text)
        return false;
    // The own rich edit is also a QTextEdit, so it must be tested first or the general branch
    // would take it. The own combo box gives the text of its chosen item, and an empty text when
    // the index is -1.
    if (auto* smart = dynamic_cast<CWinSmartRichEdit*>(control))
        *text = smart->GetText();
    else if (auto* rich = qobject_cast<QTextEdit*>(control))
        *text = rich->toPlainText().toStdWString();
    else if (auto* owned = dynamic_cast<CComboBox*>(control))
        *text = owned->currentIndex() >= 0 ? owned->itemText(owned->currentIndex()).toStdWString()
                                           : std::wstring();
    else
        WUtils::GetWindowTextW(window, controlID, text);
    return true;
}

// --- Enabling, showing, focus and painting ---

bool GDialogs::OSEnableControl(GXPlatformWindow* window, int controlID, bool enable)
{
    // The result tells whether the control exists, not whether its state changed.
    if (!WUtils::HasDlgItem(window, controlID))
        return false;
    WUtils::EnableWindow(window, controlID, enable);
    return true;
}

// Qt sets the attribute tested here when a widget is disabled itself, whereas isEnabled() would
// also turn false with a disabled parent. A missing control returns false as well, but then the
// output is not written, which lets a caller tell the two apart.
bool GDialogs::OSIsControlEnabled(GXPlatformWindow* window, int controlID, bool* enabled)
{
    const QWidget* control = WUtils::GetDlgItem(window, controlID);
    if (!control)
        return false;
    // The control's own state: a control of a disabled window keeps it.
    const bool state = !control->testAttribute(Qt::WA_ForceDisabled);
    if (enabled)
        *enabled = state;
    return state;
}

bool GDialogs::OSShowControl(GXPlatformWindow* window, int controlID, bool show)
{
    if (!WUtils::HasDlgItem(window, controlID))
        return false;
    WUtils::ShowWindow(window, controlID, show);
    return true;
}

bool GDialogs::OSSetFocus(GXPlatformWindow* window, int controlID)
{
    if (!WUtils::HasDlgItem(window, controlID))
        return false;
    // True means that the focus was requested; whether the control took it is not checked.
    WUtils::SetFocus(window, controlID);
    return true;
}

bool GDialogs::OSIsFocused(GXPlatformWindow* window, int controlID, bool* focused)
{
    // As with the enabled state, false stands for a missing control too, and the output is written
    // only for one that exists.
    QWidget* control = WUtils::GetDlgItem(window, controlID);
    if (!control)
        return false;
    // The window's focus child: the control the user typed into, also while
    // the window is not the active one.
    const bool state = control->window()->focusWidget() == control;
    if (focused)
        *focused = state;
    return state;
}

bool GDialogs::OSInvalidateControl(GXPlatformWindow* window, int controlID)
{
    if (!WUtils::HasDlgItem(window, controlID))
        return false;
    WUtils::Invalidate(window, controlID);
    return true;
}

// --- Edit controls ---

bool GDialogs::OSGetEditSelection(GXPlatformWindow* window, int controlID, int* start, int* end)
{
    // A null control fails each cast below and ends in the final false, with neither output
    // written.
    QWidget* control = WUtils::GetDlgItem(window, controlID);
    int from = 0;
    int to = 0;
    if (auto* line = qobject_cast<QLineEdit*>(control))
    {
        // A line edit without a selection reports -1 as its start, so the caret stands in for both
        // ends: a caret at 3 gives 3 and 3.
        from = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        to = line->hasSelectedText() ? line->selectionEnd() : from;
    }
    else if (auto* smart = dynamic_cast<CWinSmartRichEdit*>(control))
        smart->GetSel(&from, &to);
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
    // Either output may be null when the caller needs only the other.
    if (start)
        *start = from;
    if (end)
        *end = to;
    return true;
}

namespace
{
// The cursor is a copy of the edit's own, so the selection shows only once it is set back on the
// edit. The first position is the anchor and the second the caret.
void SelectInDocument(QTextCursor cursor, int length, int start, int end, QWidget* edit)
{
    // Negative values mean the end of the text, and larger ones are cut to it. With length 10, 4
    // and -1 select 4 to 10, -1 and -1 put the caret at 10, and 12 and 5 select backwards from 10
    // to 5.
    const int from = start < 0 ? length : std::min(start, length);
    const int to = end < 0 ? length : std::clamp(end, 0, length);
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    if (auto* rich = qobject_cast<QTextEdit*>(edit))
    {
        rich->setTextCursor(cursor);
        rich->ensureCursorVisible();
    }
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(edit))
    {
        plain->setTextCursor(cursor);
        plain->ensureCursorVisible();
    }
}
} // namespace

bool GDialogs::OSSetEditSelection(GXPlatformWindow* window, int controlID, int start, int end)
{
    QWidget* control = WUtils::GetDlgItem(window, controlID);
    if (!control)
        return false;
    // A selection set by the program is kept from the control's listeners.
    const QSignalBlocker quiet(control);
    if (auto* line = qobject_cast<QLineEdit*>(control))
    {
        const int length = static_cast<int>(line->text().size());
        // A negative start only drops the selection.
        if (start < 0)
        {
            // The caret stays where it is here, unlike in the document edits, where a negative
            // start means the end of the text.
            line->deselect();
            return true;
        }
        const int from = std::min(start, length);
        const int to = end < 0 ? length : std::clamp(end, 0, length);
        // An empty range only places the caret. Otherwise the length may be negative: 6 and 2
        // become setSelection(6, -4), which selects backwards and leaves the caret at 2.
        if (from == to)
        {
            line->deselect();
            line->setCursorPosition(from);
        }
        else
            // The caret goes to the end of the range.
            line->setSelection(from, to - from);
    }
    else if (auto* smart = dynamic_cast<CWinSmartRichEdit*>(control))
    {
        // The own rich edit gets the raw values, so the treatment of negative and large ones is
        // left to its SetSel.
        smart->SetSel(start, end);
        smart->ensureCursorVisible();
    }
    else if (auto* rich = qobject_cast<QTextEdit*>(control))
        SelectInDocument(rich->textCursor(), rich->document()->characterCount() - 1, start, end, rich);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        SelectInDocument(plain->textCursor(), plain->document()->characterCount() - 1, start, end, plain);
    return true;
}

// Signals are not blocked here, unlike when a selection is set, so listeners hear of the inserted
// text.
bool GDialogs::OSReplaceEditSelection(GXPlatformWindow* window, int controlID, const std::wstring& text)
{
    QWidget* control = WUtils::GetDlgItem(window, controlID);
    const QString inserted = QString::fromStdWString(text);
    // Each replaces the selection and leaves the caret after the text.
    if (auto* line = qobject_cast<QLineEdit*>(control))
        line->insert(inserted);
    else if (auto* smart = dynamic_cast<CWinSmartRichEdit*>(control))
        smart->ReplaceSel(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(control))
    {
        // textCursor() returns a copy, so the caret reached by the insertion is handed back to the
        // edit.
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
    else
        return false;
    return true;
}

// Works on text edits only, and on the character before the start of the selection, which is the
// caret when nothing is selected.
void GDialogs::OSApplyUnicodeFontBeforeCaret(GXPlatformWindow* window, int controlID)
{
    auto* rich = qobject_cast<QTextEdit*>(WUtils::GetDlgItem(window, controlID));
    if (!rich)
        return;
    const QTextCursor previous = rich->textCursor();
    const int start = previous.selectionStart();
    // At the start of the text there is no character before, and the index below would be -1.
    if (start <= 0)
        return;
    // With the start at 3 and a surrogate pair at 1 and 2, the range begins at 1; after a plain
    // character it begins at 2. The test for at least 2 keeps the look two units back inside the
    // text.
    const QString text = rich->toPlainText();
    // The whole character before the selection, a surrogate pair included.
    const int from = start >= 2 && text.at(start - 1).isLowSurrogate() && text.at(start - 2).isHighSurrogate()
                         ? start - 2
                         : start - 1;
    // A second cursor does the formatting, so the one saved above still holds the user's selection
    // and can be put back at the end.
    QTextCursor before(rich->document());
    before.setPosition(from);
    before.setPosition(start, QTextCursor::KeepAnchor);
    GiveUnicodeFace(before);
    rich->setTextCursor(previous);
}

// --- Dialogs and pages ---

int GDialogs::OSGetActivePageIndex(GXPlatformWindow* sheet)
{
    // -1 stands for a null window, for a window that belongs to no sheet and for a sheet where no
    // page matches the active one.
    if (!GUtils::Assert(sheet != nullptr, __FILE__, "GDialogs::OSGetActivePageIndex", __LINE__))
        return -1;
    const CWinSmartPropertySheet* found = SheetOf(sheet);
    if (!found)
        return -1;
    for (int index = 0; index < found->GetPageCount(); ++index)
        if (found->GetPage(index) == found->GetActivePage())
            return index;
    return -1;
}

bool GDialogs::OSSetActivePageIndex(GXPlatformWindow* sheet, int index)
{
    if (!GUtils::Assert(sheet != nullptr, __FILE__, "GDialogs::OSSetActivePageIndex", __LINE__))
        return false;
    CWinSmartPropertySheet* found = SheetOf(sheet);
    // The index is checked against the page count first, so SetActivePage sees only existing
    // pages; its own answer is then passed on.
    return found && index >= 0 && index < found->GetPageCount() && found->SetActivePage(index);
}

bool GDialogs::OSEndDialog(GXPlatformWindow* dialog, bool ok)
{
    if (!GUtils::Assert(dialog != nullptr, __FILE__, "GDialogs::OSEndDialog", __LINE__))
        return false;
    // The codes are the sheet's 1 and 2, for plain dialogs too. Cancel is therefore 2 and not Qt's
    // own Rejected, which is 0.
    const int code = ok ? CWinSmartPropertySheet::kIDOK : CWinSmartPropertySheet::kIDCancel;
    // A sheet is a QDialog as well, so it must be looked for first to end through its own
    // EndDialog; a page passed in ends its whole sheet.
    if (auto* sheet = SheetOf(dialog))
    {
        sheet->EndDialog(code);
        return true;
    }
    auto* modal = qobject_cast<QDialog*>(dialog);
    if (!modal)
        return false;
    modal->done(code);
    return true;
}

bool GDialogs::OSEndDialog(GXPlatformWindow* dialog, int result)
{
    // The comparison gives a bool and so selects the other overload; passing the int on would call
    // this one again. Only 1 counts as OK: 0, 2 and other codes all end the dialog as cancelled.
    return OSEndDialog(dialog, result == CWinSmartPropertySheet::kIDOK);
}

// --- The shell ---

void GDialogs::OSOpenURL(const std::wstring& address)
{
    if (const auto standIn = GetStandIn(&OSOpenURL))
        return (*standIn)(address);
    // An absolute path such as /tmp/a#1.txt goes through fromLocalFile, which keeps the # in the
    // name; parsed as an address, it would start a fragment.
    const QString text = QString::fromStdWString(address);
    // A path names a local file; anything else must be a complete address.
    const QUrl url = QFileInfo(text).isAbsolute() ? QUrl::fromLocalFile(text) : QUrl(text, QUrl::StrictMode);
    // An invalid address never reaches the opener and takes the same failure path as one that the
    // opener turns down.
    if (url.isValid() && QDesktopServices::openUrl(url))
        return;
    // The opener gives no code of its own: a failure counts as 0.
    std::wstring message = GTextUtils::GetStringByKey(L"ZUZI_URL_NOT_FOUND");
    // The placeholders are looked up by key like the message itself, so the replacement works only
    // while message and placeholder texts agree.
    message =
        GTextUtils::ReplaceAll(message, GTextUtils::GetStringByKey(L"ZUZI_URL_NOT_FOUND_URL_SUB"), address);
    message =
        GTextUtils::ReplaceAll(message, GTextUtils::GetStringByKey(L"ZUZI_URL_NOT_FOUND_ERROR_SUB"), L"0");
    // The failure goes to the log alone; the caller gets no result.
    GUtils::WriteToLog(message, __FILE__, "GDialogs::OSOpenURL", __LINE__);
}

// --- Without effect on this platform ---

void GDialogs::OSSetTextFieldEditable(GXPlatformWindow*, int, bool) {}

void GDialogs::OSSetListBoxOption(GXPlatformWindow*, int, bool) {}

void GDialogs::OSSetComboOption(GXPlatformWindow*, int, int) {}

void GDialogs::OSSetStatusTextState(GXPlatformWindow*, int, int) {}

void GDialogs::OSSetFontControl(GXPlatformWindow*, int, const std::wstring&, int, const SFontStyle&) {}

// Neither output is written, so the caller's variables keep the values they had.
void GDialogs::OSGetFontControl(GXPlatformWindow*, int, std::wstring*, int*, SFontStyle*) {}
