// The base of the text boxes and text annotations: styled text in the
// object's rectangle, edited in place with a rich-text editor whose every
// action is an undo step, and written with its runs into the document.
#pragma once

#include "GStyledText.h"
#include "GUIObject.h"
#include "GXEdit.h"
#include "SGUITextDlgOptions.h"

#include <cstdint>
#include <string>

class GUIText : public GUIObject
{
public:
    GUIText(int type, GStdObject* parent);
    ~GUIText() override;

    const char* GetClassName() const override { return "GUIText"; }

    // --- Document object ---
    void WriteToXDUDStream(std::wostream& stream) override;
    bool ProcessTag(GFileIO& reader, int tag) override;
    int Message(int message, void* data) override;
    bool IsEnabledForMessage(int message) override;
    void DebugTrace() override;
    void CopyFromMostRecentlyCreated(GUIObject* newest) override;
    bool IsLocalEditActive() const override { return mEditActive && mLocalEdit.HasEditWindow(); }
    void GetDefaultSize(double& width, double& height) const override;
    // Text boxes copy as their text, never as a picture.
    bool CopiesAsText(int) const override { return true; }
    bool CopiesAsPicture(int) const override { return false; }
    std::wstring GetSelectedTabText() const override { return mStyledText.GetText(); }
    // An undo snapshot reads the editor's contents: the edit stays open.
    bool EndsLocalEditForUndo() const override { return false; }
    bool IsEmpty() const override { return mStyledText.GetText().empty(); }
    std::wstring GetJAWSText() const override;
    void FinishedReadingFromFile() override;
    // The text area "GXE_TextDisplay", sized with the other areas.
    void SetUpTextArea();

    // --- Page element ---
    void GetMinimumSize(double& width, double& height) const override;
    // A click in the text area opens the editor.
    void XMouseUp(const GXMouseEvent& event, const GRealPoint& point, const GRealPoint& last) override;
    std::wstring GetContextualMenuKey() const override;
    // The menu of the key with its insert-character items (5919 on) and its
    // font sizes (5897 on), each enabled as its menu command is.
    QMenu* OS_XGetContextualMenuPtr() override;
    // Escape (6) ends the edit without keeping it.
    void XHandleKeyCommand(std::int32_t command) override;
    // The argument is the text the editor starts with in place of its
    // selection; empty: the stored text.
    bool ActivateLocalEdit(const std::wstring& initialText) override;
    bool DeactivateLocalEdit(bool commit) override;
    void ResizeElementAreas(GXDrawingContext* context) override;
    void XDrawSelf(GXDrawingContext* context) override;

    // --- Text ---
    std::wstring GetText() const { return mStyledText.GetText(); }
    // One run in the box's font.
    void SetText(const std::wstring& text);
    GStyledText GetStyledText() const { return mStyledText; }
    void SetStyledText(const GStyledText& text);
    GRealRect GetTextDisplayRect() const { return GetElementAreaRect(L"GXE_TextDisplay"); }
    bool GetMakeAllTextVisible() const { return mMakeAllTextVisible; }
    // Whether the object's size follows its text: its editor then grows
    // with what is typed instead of wrapping.
    virtual bool SizesItselfToText() const { return false; }

    static SGUITextDlgOptions GetDefaultSGUITextDlgOptions();
    SGUITextDlgOptions GetSGUITextDlgOptions() const;
    void SetSGUITextDlgOptions(const SGUITextDlgOptions& options);

    // Shrinks the runs of the drawing copy until the text fits the
    // rectangle; runs at 1 point stay.
    void MakeAllTextVisible(GStyledText* text, GXDrawingContext* context, const GRealRect& rect);
    bool HasNonEmptySelection();
    // Cut, copy, paste, clear and select all; paste into a closed box opens
    // the editor with the clipboard's text.
    int HandleEditCommand(int message);
    void RecordUndoForAction(const std::wstring& actionText);
    // Consecutive keystrokes form one undo step.
    void RecordTypingUndoIfDue();
    // 1 checked, 2 unchecked: kind 1 the size, 3 bold, 4 italic, 5 underline.
    int GetFontFeatureCheckState(int kind, int size);
    GXEdit& GetLocalEdit() { return mLocalEdit; }

protected:
    // The text, font and visibility lines of the debug trace under the heading.
    void TraceTextDetails(const wchar_t* heading) const;
    // The styled text as shown: the editor's while it is open.
    GStyledText GetShownStyledText();

    GStyledText mStyledText;
    bool mMakeAllTextVisible = true;
    bool mTypingUndoDue = false;
    std::int32_t mSavedSelectionStart = 0;
    std::int32_t mSavedSelectionEnd = 0;
    GXEdit mLocalEdit;
};
