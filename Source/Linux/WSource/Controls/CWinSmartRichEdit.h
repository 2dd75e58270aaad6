// The rich-text edit control of in-place edits on the page and of the text
// fields of dialogs, over a QTextEdit. Positions are characters of the wide
// text (a character outside the basic plane counts once, as in
// std::wstring). Escape, and with the navigation flag the keys that leave
// the text, go to the edited page element as key commands. Double clicks,
// right presses and moves go to the page so that the element keeps its own
// mouse behaviour while it is edited.
#pragma once

#include <cstddef>

#include "GXColor.h"

#include <QPointer>
#include <QTextEdit>

#include <cstdint>
#include <utility>
#include <string>

class GFontSpec;
class GStyledText;
class GXPageElement;
class QFont;
class QTextBlockFormat;
class QTextCharFormat;

class CWinSmartRichEdit : public QTextEdit
{
public:
    CWinSmartRichEdit();
    CWinSmartRichEdit(const CWinSmartRichEdit&) = delete;
    CWinSmartRichEdit& operator=(const CWinSmartRichEdit&) = delete;

    // Makes it a visible child of the parent with the control id (framed
    // when bordered), scrolling vertically with the caret, without scroll
    // bars. The editor of a text object that sizes itself to its text does
    // not wrap and grows with the text; the owner is set before.
    void Create(QWidget* parent, int id, bool border = true);
    int GetControlID() const { return mControlID; }
    bool HasBorder() const { return mHasBorder; }
    void SetBackgroundColor(const GXColor& color);
    // A transparent control shows what lies under it instead of its background.
    void SetTransparent(bool transparent);
    bool IsTransparent() const { return mTransparent; }
    void SetOwner(GXPageElement* owner) { mOwner = owner; }
    GXPageElement* GetOwner() const { return mOwner; }
    // The dialog whose next control Tab moves to; none on a page.
    void SetOwnerDialog(QWidget* dialog) { mOwnerDialog = dialog; }
    QWidget* GetOwnerDialog() const { return mOwnerDialog; }
    // Tab, Up, Down, Left at the start and Right at the end leave the text
    // (to the owner) instead of moving in it.
    void SetNavigationKeysLeave(bool leave) { mNavigationKeysLeave = leave; }
    bool GetNavigationKeysLeave() const { return mNavigationKeysLeave; }

    // The notifications the control sends its dialog, as event-mask bits.
    static constexpr long kEventChange = 0x1;
    static constexpr long kEventSelectionChange = 0x80000;
    static constexpr long kEventRequestResize = 0x40000;
    long GetEventMask() const { return mEventMask; }
    // The mask before.
    long SetEventMask(long mask) { return std::exchange(mEventMask, mask); }

    std::wstring GetText() const;
    // Replaces everything, in the control's own font.
    void SetText(const std::wstring& text);
    void SetSel(std::int32_t start, std::int32_t end);
    void GetSel(std::int32_t* start, std::int32_t* end) const;
    // Replaces the selection by the text as one undoable step, in the style
    // of the text before it; the caret follows it.
    void ReplaceSel(const std::wstring& text);
    void Cut();
    void Copy();
    void Paste();
    // Deletes the selection.
    void Clear();
    void SelectAllText();

    // The contents, one run for each stretch of one style, the first in the
    // edited text object's font (the default font in a dialog). A character
    // that needs the Unicode face is given it. Line breaks are line feeds.
    void GetStyledText(GStyledText* styled) const;
    // Replaces the contents, the caret at the end. Characters outside every
    // run take the edited text object's font (the control's in a dialog).
    void SetStyledText(const GStyledText& styled);

    // The two sides of a font: the format keeps the height in twentieths of
    // a point and the colour in bytes; only bold, italic and underline
    // travel. Both formats start from the selection's.
    void GetCharFormatFromFontSpec(const GFontSpec& spec, QTextCharFormat* charFormat,
                                   QTextBlockFormat* paragraphFormat) const;
    // Attributes the format lacks are the control's font's.
    GFontSpec GetFontSpecFromCharFormat(const QTextCharFormat& charFormat,
                                        const QTextBlockFormat& paragraphFormat) const;

    // The in-place edit's style commands on the selection: bold, italic,
    // underline (each flipped as the selection reports it), the colour (a
    // GXColor), the size (whole points, an int). Any other message only gives
    // the control the focus, as every one does.
    void ApplyStyleCommand(std::int32_t message, const void* value);
    void ToggleBold();
    void ToggleItalic();
    void ToggleUnderline();
    void SetSelectionColor(const GXColor& color);
    void SetSelectionSize(std::int32_t points);
    // The style of the selection's first character (of the text before the
    // caret when nothing is selected).
    bool IsSelectionBold() const;
    bool IsSelectionItalic() const;
    bool IsSelectionUnderlined() const;
    std::int32_t GetSelectionPointSize() const;
    // Black (with no standard-colour index) when the selection's colour is
    // not the same throughout.
    GXColor GetSelectionColor() const;

    // A key that leaves the text: the edited element receives its key
    // command (Left 1, Right 2, Up 3, Down 4, Escape 6, Return 7, Tab 8,
    // others 0); in a dialog Tab moves to the window's next control and
    // Shift+Tab to its previous one.
    virtual void HandleNavigationKey(int key);
    // Escape always, Tab and Shift+Tab in a dialog's field (no edited
    // element), and with the navigation flag Tab, Up, Down, Left at the
    // start and Right at the end, go to HandleNavigationKey: true then, the
    // key taken; but Escape in a dialog's field goes on to the dialog, which
    // it closes (false). Enter in a dialog's field goes to the dialog too
    // (its default button), and pasted text enters it as one line.
    bool PreTranslateMessage(QKeyEvent* event);

    // The most characters the text may hold as a document writes it (with
    // its character escapes); 0 for no limit. Typing, pasting or inserting
    // that would pass it is refused with a message, and the text stays.
    void SetContentLimit(std::size_t limit) { mContentLimit = limit; }
    std::size_t GetContentLimit() const { return mContentLimit; }
    // True (and the user told) when putting the text in place of the
    // selection would pass the limit.
    bool RefusesInsertion(const QString& text);
    // The text as one line, as a dialog's field takes it pasted: each run
    // of line breaks and tabs one space, none at either end.
    static QString SingleLine(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // The right button belongs to the page: no menu of the control's own.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QTextCharFormat SelectionFormat() const;
    void MergeFormat(const QTextCharFormat& format);
    bool IsSelfSizingText() const;
    // The undo step a key is about to make in the edited text object.
    void RecordUndoForKey(const QKeyEvent* event);
    // The format the typed characters before the caret take.
    void FormatTypedCharacters(const QString& typed, const QTextCharFormat& before);
    // A mouse event for the current page's window at the point; the
    // element is the event's target.
    void SendMouseToPage(const QMouseEvent* event, int button, bool buttonDown, int clickCount);
    // The document's needed size: the control grows or shrinks to it.
    void OnRequestResize(const QSizeF& size);

    int mControlID = 0;
    GXPageElement* mOwner = nullptr;
    QPointer<QWidget> mOwnerDialog;
    bool mNavigationKeysLeave = false;
    bool mHasBorder = false;
    bool mTransparent = false;
    long mEventMask = 0;
    std::size_t mContentLimit = 0;
};
