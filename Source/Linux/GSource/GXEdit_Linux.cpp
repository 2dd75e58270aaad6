// GXEdit on this platform: a CWinSmartRichEdit child of the page window.
#include "GXEdit.h"

#include "CWinSmartRichEdit.h"
#include "CWinTarn.h"
#include "CWinXPage.h"
#include "GApplicationBrain.h"
#include "GPage.h"
#include "GStyledText.h"
#include "GUIObject.h"
#include "GUtils.h"
#include "GXDrawingContext.h"
#include "GXPageElement.h"
#include "WUtils.h"

#include <QFont>
#include <QPointer>

// Lives from OSCreate to OSDestroy and can outlast its control, so a non-null platformEdit does
// not prove that there is a control to use.
struct SPlatformEdit
{
    // Cleared when the page window deletes its children first (a page being
    // destroyed with an edit open), so the owner never reads a dead control.
    QPointer<CWinSmartRichEdit> control;
    // The control's font before the edit's own, given back at the end.
    QFont previousFont;
};

namespace
{
// Gives null both when no edit was made and when the page window has already deleted the control.
// The methods below ask here rather than testing platformEdit themselves.
CWinSmartRichEdit* ControlOf(const SPlatformEdit* edit)
{
    return edit ? edit->control.data() : nullptr;
}
} // namespace

bool GXEdit::HasEditWindow() const
{
    return ControlOf(platformEdit) != nullptr;
}

// Replaces any open edit with a new control on the current page's window. The checks come before
// the allocation, so a failed one leaves no edit window, though the old edit is gone and owner
// already names the new element.
void GXEdit::OSCreate(GXPageElement* element, std::int32_t controlID, const GFontSpec& font,
                      bool navigationKeysLeave, const std::wstring& text, const GXColor& background, bool transparent)
{
    // Must come before platformEdit is assigned below; otherwise the earlier record and its
    // control would be lost without being freed.
    OSDestroy();
    owner = element;
    if (!GUtils::Assert(dynamic_cast<GUIObject*>(element) != nullptr, __FILE__, "GXEdit::OSCreate", __LINE__))
        return;
    GApplicationBrain* brain = GetAppBrain();
    GPage* page = brain ? brain->GetCurrentPage() : nullptr;
    if (!GUtils::Assert(brain != nullptr && page != nullptr && page->OSGetWindow() != nullptr &&
                            page->OSGetWindow()->GetWindow() != nullptr,
                        __FILE__, "GXEdit::OSCreate", __LINE__))
        return;

    platformEdit = new SPlatformEdit;
    auto* control = new CWinSmartRichEdit;
    platformEdit->control = control;
    control->SetNavigationKeysLeave(navigationKeysLeave);
    control->SetOwner(element);
    QWidget* window = page->OSGetWindow()->GetWindow();
    control->Create(window, controlID);
    control->SetBackgroundColor(background);
    if (transparent)
        control->SetTransparent(true);
    // Read before setFont replaces it; in the other order OSDestroy would give back the edit's own
    // font.
    platformEdit->previousFont = control->font();
    control->setFont(WUtils::CreateFontFromSpec(window, font));
    control->SetText(text);
    control->setFocus(Qt::OtherFocusReason);
    // The application keeps a plain reference to the control in use, which OSDestroy withdraws
    // before deleting the control.
    if (CWinTarn* app = CWinTarn::GetApp())
        app->SetCurrentInPlaceEdit(control);
}

// May be called with nothing open: there is no control to handle, and deleting a null record does
// nothing. If the page window deleted the control first, only the record is freed.
void GXEdit::OSDestroy()
{
    if (CWinSmartRichEdit* control = ControlOf(platformEdit))
    {
        CWinTarn* app = CWinTarn::GetApp();
        // Compared first, so that closing this edit does not withdraw another one that has since
        // become current.
        if (app && app->GetCurrentInPlaceEdit() == control)
            app->SetCurrentInPlaceEdit(nullptr);
        control->setFont(platformEdit->previousFont);
        // A deleted Qt child leaves its parent's list, so the page window will not delete it a
        // second time.
        delete control;
    }
    delete platformEdit;
    platformEdit = nullptr;
}

void GXEdit::OSSetBounds(GXDrawingContext* context, const GRealRect& rect)
{
    CWinSmartRichEdit* control = ControlOf(platformEdit);
    if (!GUtils::Assert(context != nullptr && control != nullptr && owner != nullptr, __FILE__,
                        "GXEdit::OSSetBounds", __LINE__))
        return;
    // The rectangle arrives in the owner's coordinates and goes through page coordinates to device
    // pixels, the order in which the two conversions fit together.
    PlatformRect device = context->LogicalToDevice(owner->LocalToPage(rect));
    // The window's border lies outside the text's rectangle.
    device.left -= 2;
    device.top -= 2;
    device.right += 2;
    device.bottom += 2;
    // setGeometry takes a width and a height, not a far corner. A device rectangle of 100, 50,
    // 300, 80 has grown to 98, 48, 302, 82, so the control is placed at 98, 48 with size 204 by
    // 34.
    control->setGeometry(device.left, device.top, device.right - device.left, device.bottom - device.top);
    control->update();
}

std::wstring GXEdit::OSGetText()
{
    CWinSmartRichEdit* control = ControlOf(platformEdit);
    if (!GUtils::Assert(control != nullptr, __FILE__, "GXEdit::OSGetText", __LINE__))
        return std::wstring();
    return control->GetText();
}

void GXEdit::OSGetStyledText(GStyledText* text)
{
    if (!GUtils::Assert(text != nullptr, __FILE__, "GXEdit::OSGetStyledText", __LINE__))
        return;
    // Without a control the caller's text is left as it was.
    if (CWinSmartRichEdit* control = ControlOf(platformEdit))
        control->GetStyledText(text);
}

// Does nothing when there is no control, where OSGetText and the selection methods assert.
void GXEdit::OSSetStyledText(const GStyledText& text)
{
    if (CWinSmartRichEdit* control = ControlOf(platformEdit))
        control->SetStyledText(text);
}

void GXEdit::OSSetContentLimit(std::size_t limit)
{
    if (CWinSmartRichEdit* control = ControlOf(platformEdit))
        control->SetContentLimit(limit);
}

void GXEdit::OSInsertText(const std::wstring& text)
{
    CWinSmartRichEdit* control = ControlOf(platformEdit);
    // Asked before anything changes, so a refused insertion leaves both the text and the selection
    // alone.
    if (!control || control->RefusesInsertion(QString::fromStdWString(text)))
        return;
    std::int32_t start = 0;
    std::int32_t end = 0;
    control->GetSel(&start, &end);
    control->ReplaceSel(text);
    // Counted from the start of the replaced selection: with 3 to 7 selected, inserting three
    // characters puts the caret at 6, whatever the old length was.
    const auto caret = start + static_cast<std::int32_t>(text.size());
    control->SetSel(caret, caret);
}

void GXEdit::OSSetSelection(std::int32_t start, std::int32_t end)
{
    CWinSmartRichEdit* control = ControlOf(platformEdit);
    if (!GUtils::Assert(control != nullptr, __FILE__, "GXEdit::OSSetSelection", __LINE__))
        return;
    control->SetSel(start, end);
    // Focus returns to the control so that typing continues at the new selection.
    control->setFocus(Qt::OtherFocusReason);
}

void GXEdit::OSGetSelection(std::int32_t* start, std::int32_t* end)
{
    CWinSmartRichEdit* control = ControlOf(platformEdit);
    // On failure start and end are not written, so callers should set them beforehand.
    if (!GUtils::Assert(control != nullptr, __FILE__, "GXEdit::OSGetSelection", __LINE__))
        return;
    control->GetSel(start, end);
}

// Returns true when the message is one of the editing commands listed here, whether or not it
// changed the text, and false for others so that the caller can handle them.
bool GXEdit::OSHandleEditMenuMessage(std::int32_t message)
{
    CWinSmartRichEdit* control = ControlOf(platformEdit);
    if (!GUtils::Assert(control != nullptr, __FILE__, "GXEdit::OSHandleEditMenuMessage", __LINE__))
        return false;
    switch (message)
    {
    case kCut:
        control->Cut();
        return true;
    case kCopy:
        control->Copy();
        return true;
    case kPaste:
        control->Paste();
        return true;
    case kClear:
    {
        std::int32_t start = 0;
        std::int32_t end = 0;
        control->GetSel(&start, &end);
        // With nothing selected, clearing removes the character after the caret: a caret at 5
        // becomes the selection 5 to 6.
        if (start == end)
            control->SetSel(start, start + 1);
        control->Clear();
        return true;
    }
    case kSelectAll:
        control->SelectAllText();
        return true;
    default:
        return false;
    }
}

void GXEdit::OSApplyStyle(std::int32_t message, const void* value)
{
    if (CWinSmartRichEdit* control = ControlOf(platformEdit))
        control->ApplyStyleCommand(message, value);
}

bool GXEdit::OSIsSelectionBold()
{
    CWinSmartRichEdit* control = ControlOf(platformEdit);
    // With no control the style queries answer false instead of asserting, so they can be asked
    // when no edit is open.
    return control && control->IsSelectionBold();
}

bool GXEdit::OSIsSelectionItalic()
{
    CWinSmartRichEdit* control = ControlOf(platformEdit);
    return control && control->IsSelectionItalic();
}

bool GXEdit::OSIsSelectionUnderlined()
{
    CWinSmartRichEdit* control = ControlOf(platformEdit);
    return control && control->IsSelectionUnderlined();
}

std::int32_t GXEdit::OSGetSelectionFontSize()
{
    CWinSmartRichEdit* control = ControlOf(platformEdit);
    // Without a control the caller still gets a usable size, 12.
    return control ? control->GetSelectionPointSize() : 12;
}

GXColor GXEdit::OSGetSelectionColor()
{
    CWinSmartRichEdit* control = ControlOf(platformEdit);
    return control ? control->GetSelectionColor() : GXColor(0, 0, 0, 0xFFFF);
}

bool GXEdit::OSKeepsTypingUndo()
{
    return false;
}
