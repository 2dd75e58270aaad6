// The rich-text edit control of in-place edits on the page: a bordered,
// multi-line child of the page window over a QTextEdit. Positions are
// characters of the wide text (a character outside the basic plane counts
// once, as in std::wstring). Escape, and with the navigation flag the keys
// that leave the text, go to the owning page element as key commands.
#pragma once

#include "GXColor.h"

#include <QTextEdit>

#include <cstdint>
#include <utility>
#include <string>

class GStyledText;
class GXPageElement;
class QFont;

class CWinSmartRichEdit : public QTextEdit
{
public:
    CWinSmartRichEdit();
    CWinSmartRichEdit(const CWinSmartRichEdit&) = delete;
    CWinSmartRichEdit& operator=(const CWinSmartRichEdit&) = delete;

    // Makes it a visible bordered child of the parent with the control id,
    // scrolling vertically with the caret, without scroll bars.
    void Create(QWidget* parent, int id);
    int GetControlID() const { return mControlID; }
    void SetBackgroundColor(const GXColor& color);
    // A transparent control shows what lies under it instead of its background.
    void SetTransparent(bool transparent);
    bool IsTransparent() const { return mTransparent; }
    void SetOwner(GXPageElement* owner) { mOwner = owner; }
    GXPageElement* GetOwner() const { return mOwner; }
    // Tab, Up, Down, Left at the start and Right at the end leave the text
    // (to the owner) instead of moving in it.
    void SetNavigationKeysLeave(bool leave) { mNavigationKeysLeave = leave; }
    bool GetNavigationKeysLeave() const { return mNavigationKeysLeave; }

    // The notifications the control sends its dialog, as event-mask bits.
    static constexpr long kEventChange = 0x1;
    static constexpr long kEventSelectionChange = 0x80000;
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

    // The contents, one run for each stretch of one style.
    void GetStyledText(GStyledText* styled) const;
    // Replaces the contents; characters outside every run take the control's font.
    void SetStyledText(const GStyledText& styled);

    // Style commands on the selection (or on what is typed next).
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
    std::int32_t GetSelectionFontSize() const;
    // False when the selection has no colour of its own.
    bool GetSelectionColor(GXColor* color) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTextCharFormat SelectionFormat() const;
    void MergeFormat(const QTextCharFormat& format);

    int mControlID = 0;
    GXPageElement* mOwner = nullptr;
    bool mNavigationKeysLeave = false;
    bool mTransparent = false;
    long mEventMask = 0;
};
