// An in-place text edit over a page element: a text box's text, a table
// cell, an axis limit or a coefficient is edited in a rich-text edit window
// laid over the element. Each edit runs from OSCreate to OSDestroy; between
// edits there is no window and the queries answer their defaults. The
// platform twin does all the work.
#pragma once

#include "GMessageIds.h"
#include "GRealRect.h"
#include "GXColor.h"

#include <cstddef>
#include <cstdint>
#include <string>

class GFontSpec;
class GStyledText;
class GXDrawingContext;
class GXPageElement;
struct SPlatformEdit;

class GXEdit
{
public:
    // Edit commands and style commands: the catalogue's messages under the
    // edit's own names (the edit's Clear is the Delete command).
    enum : std::int32_t
    {
        kCut = Msg::kCut,
        kCopy = Msg::kCopy,
        kPaste = Msg::kPaste,
        kClear = Msg::kDelete,
        kSelectAll = Msg::kSelectAll,
        kBold = Msg::kTextBold,
        kItalic = Msg::kTextItalic,
        kUnderline = Msg::kTextUnderline,
        kColor = Msg::kTextColor,
        kSize = Msg::kTextSize,
    };

    GXEdit() = default;
    // Ends a running edit.
    virtual ~GXEdit();
    GXEdit(const GXEdit&) = delete;
    GXEdit& operator=(const GXEdit&) = delete;

    // Opens the edit window over the owner (a page object) on the current
    // page's window, with the font, the text (focused) and the background;
    // navigationKeysLeave hands the keys that leave the text to the owner.
    // An edit still open is ended first.
    void OSCreate(GXPageElement* owner, std::int32_t controlID, const GFontSpec& font, bool navigationKeysLeave,
                  const std::wstring& text, const GXColor& background, bool transparent);
    // Closes the window; the application has no current edit afterwards.
    void OSDestroy();
    bool HasEditWindow() const;
    // Places the window over the rectangle (the owner's local units), with
    // room for its border.
    void OSSetBounds(GXDrawingContext* context, const GRealRect& rect);

    std::wstring OSGetText();
    void OSGetStyledText(GStyledText* text);
    void OSSetStyledText(const GStyledText& text);
    // Replaces the selection with the text as one undoable step, in the
    // surrounding style; the caret follows the text.
    void OSInsertText(const std::wstring& text);
    // The most characters the text may hold as a document writes it; 0 for
    // no limit. What would pass it is refused with a message.
    void OSSetContentLimit(std::size_t limit);
    // Selects the range (-1 reaches the end) and focuses the edit.
    void OSSetSelection(std::int32_t start, std::int32_t end);
    void OSGetSelection(std::int32_t* start, std::int32_t* end);
    // Cut, copy, paste, clear (the character after the caret when nothing
    // is selected) and select all; false for any other command.
    bool OSHandleEditMenuMessage(std::int32_t message);
    // On the selection: bold, italic and underline toggle; colour takes a
    // GXColor, size an int32 of points.
    void OSApplyStyle(std::int32_t message, const void* value);
    bool OSIsSelectionBold();
    bool OSIsSelectionItalic();
    bool OSIsSelectionUnderlined();
    // 12 without an edit window.
    std::int32_t OSGetSelectionFontSize();
    // Black without an edit window or a colour of the selection's own.
    GXColor OSGetSelectionColor();
    // Whether the edit window itself keeps the typing for undo, so that the
    // text box records no typing step of its own; not on this platform.
    bool OSKeepsTypingUndo();

    GXPageElement* GetOwner() const { return owner; }

    // Owned; null when no edit window exists.
    SPlatformEdit* platformEdit = nullptr;
    // Borrowed.
    GXPageElement* owner = nullptr;
};
