/*
 * Implements a text box that draws stored styled text and lets the user edit it in place through a
 * separate editor. mStyledText is the lasting copy; while mLocalEdit has a window the editor holds
 * the working copy, and DeactivateLocalEdit carries it back on commit. Commands arrive through
 * Message, which records undo steps and hands the work to the editor. When a document is read,
 * ProcessTag gathers font, text and style runs piece by piece, and FinishedReadingFromFile must
 * follow to bring the box font and the runs into line.
 */
#include "GUIText.h"

#include "GApplicationBrain.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GMessageIds.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "GXDrawing.h"
#include "GXDrawingContext.h"
#include "GXElementArea.h"
#include "GXStPen.h"
#include "GXStTextPen.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace
{
// Key under which SetUpTextArea registers the text's area and ResizeElementAreas finds it again;
// both must use the same name.
const wchar_t* const kTextArea = L"GXE_TextDisplay";

// A font read with a size below 1 point would make the shrinking divide by
// zero; such sizes read as 1.
void KeepSizesPositive(GFontSpec& font)
{
    font.size = std::max(font.size, 1);
}

// The runs are a copy, so a corrected size reaches the text only when the text is rebuilt from
// them. That happens only if some run was below 1: sizes 0 and 12 become 1 and 12, while 10 and 12
// leave the object untouched.
void KeepSizesPositive(GStyledText& text)
{
    std::vector<GStyleRun> runs = text.GetStyleRuns();
    bool changed = false;
    for (GStyleRun& run : runs)
        if (run.fontSpec.size < 1)
        {
            run.fontSpec.size = 1;
            changed = true;
        }
    if (changed)
        text = GStyledText(text.GetText(), runs);
}
} // namespace

// The starting justification is parsed from a string looked up by key. Both option getters of
// GUIText replace it with a font's justification, so it matters only for options built directly.
SGUITextDlgOptions::SGUITextDlgOptions()
    : justification(
          GFontSpec::JustificationFromText(GTextUtils::GetStringByKey(L"ZUZI_TEXT_JUSTIFICATION_DEFAULT")))
{
}

GUIText::GUIText(int type, GStdObject* parent) : GUIObject(type, parent)
{
    // Text goes in before the options because SetSGUITextDlgOptions also restyles the runs already
    // present; the default text therefore picks up the default justification as well.
    SetText(GTextUtils::GetStringByKey(L"ZUZI_DEFAULT_TEXT"));
    SetSGUITextDlgOptions(GetDefaultSGUITextDlgOptions());
    PlaceAtNextPosition();
    SetUpTextArea();
}

GUIText::~GUIText()
{
    // An open editor is committed first, since DeactivateLocalEdit still needs the members it
    // copies the text and selection into.
    if (mLocalEdit.HasEditWindow())
        DeactivateLocalEdit(true);
    mLocalEdit.OSDestroy();
}

// --- Text ---

void GUIText::SetText(const std::wstring& text)
{
    // Replaces all styling: the whole text ends up in one run with the box's font. Callers that
    // have runs to keep use SetStyledText instead.
    mStyledText.SetTextWithSingleStyle(text, GetFontSpecForContext(nullptr));
    InvalidateAndRedraw();
}

void GUIText::SetStyledText(const GStyledText& text)
{
    mStyledText = text;
    InvalidateAndRedraw();
}

// While the editor is open mStyledText is out of date, so the text is taken from the editor.
// Nothing is committed by asking.
GStyledText GUIText::GetShownStyledText()
{
    if (!mLocalEdit.HasEditWindow())
        return mStyledText;
    GStyledText shown;
    mLocalEdit.OSGetStyledText(&shown);
    return shown;
}

// --- Options ---

SGUITextDlgOptions GUIText::GetDefaultSGUITextDlgOptions()
{
    SGUITextDlgOptions options;
    GFontSpec font;
    GFontSpec::InitDefaults(font, false);
    options.fontName = font.GetFontName();
    options.justification = font.justification;
    options.backgroundColor = GXColor::GetStandardColor(41);
    options.backgroundTransparent = false;
    return options;
}

SGUITextDlgOptions GUIText::GetSGUITextDlgOptions() const
{
    SGUITextDlgOptions options;
    options.fontName = mFontSpec.GetFontName();
    options.justification = mFontSpec.justification;
    options.backgroundColor = mBackgroundColor;
    options.backgroundTransparent = mBackgroundTransparent;
    options.makeAllTextVisible = mMakeAllTextVisible;
    return options;
}

// Applies just the groups whose apply flag is set, to both the box font and the existing runs.
// Changing only mFontSpec would leave text already typed in its old look, as the runs carry fonts
// of their own.
void GUIText::SetSGUITextDlgOptions(const SGUITextDlgOptions& options)
{
    SuspendBroadcasts();
    // Runs in the box's font follow a new name; runs in a font of their own
    // keep it.
    std::vector<GStyleRun> runs = mStyledText.GetStyleRuns();
    // Taken before mFontSpec changes, because it decides which runs follow. With a box font A and
    // runs in A and B, choosing C gives runs in C and B.
    const std::wstring oldName = mFontSpec.GetFontName();
    for (GStyleRun& run : runs)
    {
        if (options.applyFontName && run.fontSpec.GetFontName() == oldName)
            run.SetFontName(options.fontName);
        // Unlike the name, justification is set on every run without comparing, so one box never
        // mixes alignments after this call.
        if (options.applyJustification)
            run.fontSpec.justification = options.justification;
    }
    mStyledText = GStyledText(mStyledText.GetText(), runs);
    if (options.applyFontName)
        mFontSpec.SetFontName(options.fontName);
    if (options.applyJustification)
        mFontSpec.justification = options.justification;
    if (options.applyBackground)
    {
        SetBackgroundTransparent(options.backgroundTransparent);
        mBackgroundColor = options.backgroundColor;
    }
    if (options.applyMakeAllTextVisible)
        mMakeAllTextVisible = options.makeAllTextVisible;
    ResumeBroadcastsAndNotify();
    InvalidateAndRedraw();
}

void GUIText::CopyFromMostRecentlyCreated(GUIObject* newest)
{
    auto* other = dynamic_cast<GUIText*>(newest);
    if (!GUtils::Assert(other != nullptr, __FILE__, "GUIText::CopyFromMostRecentlyCreated", __LINE__))
        return;
    SetSGUITextDlgOptions(other->GetSGUITextDlgOptions());
}

// --- Areas and sizes ---

void GUIText::GetDefaultSize(double& width, double& height) const
{
    width = 1.5;
    height = 2.0;
}

void GUIText::GetMinimumSize(double& width, double& height) const
{
    width = 0.33;
    height = 0.33;
}

void GUIText::SetUpTextArea()
{
    // The area has to be registered before the resize, which fetches it by name and changes only
    // its rectangle, keeping the settings given here.
    SetElementArea(kTextArea, GXElementArea(2, 0, 9));
    ResizeElementAreas(nullptr);
}

void GUIText::ResizeElementAreas(GXDrawingContext* context)
{
    // The base class lays out its areas first; the text rectangle is then derived from the
    // background area, pulled in by the same inset on all four sides.
    GUIObject::ResizeElementAreas(context);
    GXElementArea area = GetElementArea(kTextArea);
    const double inset = GXDrawing::ScreenPixelsToPoints(0.07);
    GRealRect rect = GetBackgroundAreaRect();
    rect.left += inset;
    rect.top += inset;
    rect.right -= inset;
    rect.bottom -= inset;
    area.rect = rect;
    SetElementArea(kTextArea, area);
}

std::wstring GUIText::GetContextualMenuKey() const
{
    return GTextUtils::GetStringByKey(L"ZUZI_RMB_TEXT");
}

// --- Editing ---

void GUIText::XMouseUp(const GXMouseEvent& event, const GRealPoint& point, const GRealPoint& last)
{
    GUIObject::XMouseUp(event, point, last);
    ActivateLocalEditInArea(std::wstring());
}

void GUIText::XHandleKeyCommand(std::int32_t command)
{
    // Command 6 ends the edit with commit false, so what was typed since the editor opened is
    // dropped and the stored text shows again. Other commands are ignored here.
    if (command != 6)
        return;
    DeactivateLocalEditIfActive(false);
    InvalidateAndRedraw();
}

// Returns true when an editor is open afterwards, including one that was open already; in that
// case initialText is not inserted. A locked box or a missing page window gives false and changes
// nothing.
bool GUIText::ActivateLocalEdit(const std::wstring& initialText)
{
    if (IsLocked())
        return false;
    if (mLocalEdit.HasEditWindow())
        return true;
    // The editor lives in the current page's window: none, no edit.
    GPage* current = GetCurrentPage(false);
    if (!current || !current->OSHasWindow())
        return false;
    mLocalEdit.OSCreate(this, 105, mFontSpec, false, std::wstring(), mBackgroundColor,
                        mBackgroundTransparent);
    if (!mLocalEdit.HasEditWindow())
        return false;
    // Past the content a document holds, the note would read back damaged.
    mLocalEdit.OSSetContentLimit(GFileIO::kMaxContentLength);
    GPage* page = GetPage();
    GXDrawingContext* context = page ? &page->GetDrawingContext() : nullptr;
    if (context)
        mLocalEdit.OSSetBounds(context, GetTextDisplayRect());
    // Order matters: the stored text must be in place before the saved selection can refer to it,
    // and initialText goes in last so that it lands at that selection, as a paste into a closed
    // box expects.
    mLocalEdit.OSSetStyledText(mStyledText);
    mLocalEdit.OSSetSelection(mSavedSelectionStart, mSavedSelectionEnd);
    if (!initialText.empty())
        mLocalEdit.OSInsertText(initialText);
    if (context)
        mLocalEdit.OSSetBounds(context, GetTextDisplayRect());
    // Makes the first typing in this editing session record an undo step of its own.
    mTypingUndoDue = true;
    SetContentDirty(true);
    InvalidateAndRedraw();
    return true;
}

// Returns commit when an editor was closed and false when there was none, so false alone does not
// tell a discarded edit from no edit. True does not mean the text changed either.
bool GUIText::DeactivateLocalEdit(bool commit)
{
    if (!mLocalEdit.HasEditWindow())
        return false;
    GStyledText edited;
    // Text and selection must be read before OSDestroy takes the editor away. The selection is
    // kept even when the edit is dropped, and ActivateLocalEdit restores it next time.
    mLocalEdit.OSGetStyledText(&edited);
    mLocalEdit.OSGetSelection(&mSavedSelectionStart, &mSavedSelectionEnd);
    mLocalEdit.OSDestroy();
    mEditActive = false;
    // An automatic box keeps the instruction it was given.
    if (!IsAutoCreated() && commit && edited != mStyledText)
        mStyledText = edited;
    InvalidateAndRedraw();
    return commit;
}

bool GUIText::HasNonEmptySelection()
{
    if (!IsLocalEditActive())
        return false;
    std::int32_t start = 0;
    std::int32_t end = 0;
    mLocalEdit.OSGetSelection(&start, &end);
    return start != end;
}

// Returns 1 if the command was handled and 0 if not. With no active editor only paste does
// anything: it opens the editor with the clipboard text as the initial text.
int GUIText::HandleEditCommand(int message)
{
    if (IsLocalEditActive())
        return mLocalEdit.OSHandleEditMenuMessage(message) ? 1 : 0;
    if (message != Msg::kPaste)
        return 0;
    std::wstring text;
    // A clipboard without text opens the editor all the same.
    GTextUtils::OSGetTextFromClipboard(&text);
    ActivateLocalEditInArea(text);
    return 1;
}

void GUIText::RecordUndoForAction(const std::wstring& actionText)
{
    if (GApplicationBrain* brain = GetAppBrain())
        brain->RecordComboUndo(actionText, false, true);
    // Typing that follows a cut, paste or style change must not merge into that step, so the next
    // typing is made to record a new one.
    mTypingUndoDue = true;
}

// Groups a stretch of typing into one undo step: the first call records, later calls do nothing
// until an editor is opened or RecordUndoForAction sets the flag again.
void GUIText::RecordTypingUndoIfDue()
{
    if (!mTypingUndoDue)
        return;
    if (GApplicationBrain* brain = GetAppBrain())
        brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_TEXT_ACTION_TYPING"), false, true);
    mTypingUndoDue = false;
}

// Answers 1 for checked and 2 for unchecked, never 0. The size argument counts only for kind 1,
// where it is compared with the selection's font size; kinds not listed come back as 2.
int GUIText::GetFontFeatureCheckState(int kind, int size)
{
    bool checked = false;
    switch (kind)
    {
    case 1:
        checked = size == mLocalEdit.OSGetSelectionFontSize();
        break;
    case 3:
        checked = mLocalEdit.OSIsSelectionBold();
        break;
    case 4:
        checked = mLocalEdit.OSIsSelectionItalic();
        break;
    case 5:
        checked = mLocalEdit.OSIsSelectionUnderlined();
        break;
    default:
        break;
    }
    return checked ? 1 : 2;
}

// The type behind data depends on the message: a std::wstring for inserted or default text, a
// std::wostream for writing, a 32-bit ID for ending edits. The casts are unchecked, so senders
// must match them exactly.
int GUIText::Message(int message, void* data)
{
    auto action = [&](const wchar_t* key) { RecordUndoForAction(GTextUtils::GetStringByKey(key)); };
    switch (message)
    {
    case Msg::kCut:
        action(L"ZUZI_TEXT_ACTION_CUT");
        return HandleEditCommand(Msg::kCut);
    case Msg::kCopy:
    case Msg::kSelectAll:
        return HandleEditCommand(message);
    case Msg::kPaste:
        action(L"ZUZI_TEXT_ACTION_PASTE");
        return HandleEditCommand(Msg::kPaste);
    case Msg::kDelete:
        action(L"ZUZI_TEXT_ACTION_DELETE");
        return HandleEditCommand(Msg::kDelete);
    case Msg::kTextBold:
    case Msg::kTextItalic:
    case Msg::kTextUnderline:
    case Msg::kTextSize:
        if (IsLocked())
            return 0;
        // An undo step is recorded only if selected text is about to change. With a bare caret the
        // style is still passed to the editor, but no step is made.
        if (HasNonEmptySelection())
            action(L"ZUZI_TEXT_ACTION_FONT_FEATURE");
        mLocalEdit.OSApplyStyle(message, data);
        return 0;
    case Msg::kTextColor:
    {
        // The dialog starts from the selection's present color. A locked box never opens it, and
        // leaving it without a choice applies nothing.
        GXColor color = mLocalEdit.OSGetSelectionColor();
        if (IsLocked() || !GDialogs::OSChooseColor(&color))
            return 0;
        if (HasNonEmptySelection())
            action(L"ZUZI_TEXT_ACTION_CHANGE_COLOR");
        mLocalEdit.OSApplyStyle(Msg::kTextColor, &color);
        return 0;
    }
    case Msg::kInsertCharacter:
        if (!GUtils::Assert(data != nullptr, __FILE__, "GUIText::Message", __LINE__) || IsLocked())
            return 0;
        action(L"ZUZI_TEXT_ACTION_TYPING");
        mLocalEdit.OSInsertText(*static_cast<const std::wstring*>(data));
        if (GApplicationBrain* brain = GetAppBrain(); brain && brain->GetDocument())
            brain->GetDocument()->SetModified(true);
        return 0;
    case Msg::kDebugTrace:
        DebugTrace();
        return 0;
    case Msg::kSetDefaultText:
        if (!GUtils::Assert(data != nullptr, __FILE__, "GUIText::Message", __LINE__))
            return 0;
        // Only an automatic box takes a new default text; one the user made keeps its content.
        if (IsAutoCreated())
        {
            SetText(*static_cast<const std::wstring*>(data));
            InvalidateAndRedraw();
        }
        return 0;
    case Msg::kWriteBlock:
        if (data)
            WriteToXDUDStream(*static_cast<std::wostream*>(data));
        return 0;
    case Msg::kDeleting:
    case Msg::kEndLocalEdits:
        // The ID names the box that may go on editing. A box whose own ID arrives keeps its editor
        // open, others commit theirs, and a null pointer ends the edit in whichever box receives
        // it.
        if ((!data || *static_cast<const std::int32_t*>(data) != GetID()) && mEditActive)
            DeactivateLocalEditIfActive(true);
        return 0;
    case Msg::kDeselected:
        SetSelected(false);
        DeactivateLocalEditIfActive(true);
        return 0;
    default:
        return GUIObject::Message(message, data);
    }
}

bool GUIText::IsEnabledForMessage(int message)
{
    const bool editing = IsLocalEditActive();
    switch (message)
    {
    case Msg::kCut:
        return editing ? HasNonEmptySelection() : GUIObject::IsEnabledForMessage(message);
    case Msg::kCopy:
        return editing ? HasNonEmptySelection() : true;
    case Msg::kPaste:
        // Text on the clipboard is enough, editing or not, because HandleEditCommand can open the
        // editor for it. Other clipboard content is left to the base class, and only while no edit
        // is active.
        return GTextUtils::OSIsTextOnClipboard() || (!editing && GUIObject::IsEnabledForMessage(message));
    case Msg::kDelete:
    {
        if (!editing)
            return GUIObject::IsEnabledForMessage(message);
        std::int32_t start = 0;
        std::int32_t end = 0;
        mLocalEdit.OSGetSelection(&start, &end);
        // With five characters, a caret at 5 disables the command, while a caret at 4 or a
        // selection from 2 to 5 leaves it enabled.
        const std::int32_t length = static_cast<std::int32_t>(mLocalEdit.OSGetText().size());
        // Nothing after the caret to delete.
        return !(start == end && length > 0 && end >= length);
    }
    case Msg::kSelectAll:
        return true;
    case Msg::kTextBold:
    case Msg::kTextItalic:
    case Msg::kTextUnderline:
    case Msg::kTextColor:
    case Msg::kTextSize:
    case Msg::kInsertCharacter:
    case Msg::kKey:
        return editing;
    default:
        return false;
    }
}

// --- Drawing ---

void GUIText::MakeAllTextVisible(GStyledText* text, GXDrawingContext* context, const GRealRect& rect)
{
    if (!GUtils::Assert(text != nullptr, __FILE__, "GUIText::MakeAllTextVisible", __LINE__))
        return;
    std::vector<GStyleRun> runs = text->GetStyleRuns();
    if (runs.empty())
        return;
    GXStTextPen pen(context, mFontSpec);
    // Each test also stores the current runs into *text, so the text is left with whatever sizes
    // were tried last. Changing runs without calling this afterwards would have no effect on the
    // result.
    auto fits = [&]
    {
        *text = GStyledText(text->GetText(), runs);
        return rect.Height() >= pen.OSGetDrawInRectExtent(*text, rect).y;
    };
    if (fits())
        return;

    // Every trial scales from these original sizes rather than from the previous trial, so
    // rounding does not build up and a later trial can grow again.
    std::vector<int> unreduced;
    int smallest = runs.front().fontSpec.size;
    for (const GStyleRun& run : runs)
    {
        unreduced.push_back(run.fontSpec.size);
        smallest = std::min(smallest, run.fontSpec.size);
    }
    // A size below 1 point (a damaged file) leaves nothing to shrink by.
    if (smallest < 1)
        return;
    // Binary search for the largest size of the smallest run that still fits; the other runs scale
    // along. With runs of 12 and 30, trying 9 gives a scale of 0.75 and sizes 9 and 22, the
    // fraction being cut off.
    int lo = 1;
    int hi = smallest;
    for (;;)
    {
        // Halving rounds down, so with lo 7 and hi 8 it would try 7 forever; taking hi tests 8
        // instead. If 8 fails, hi drops to 7 and the next trial settles on 7.
        const int mid = lo == hi - 1 ? hi : (lo + hi) / 2;
        const double scale = static_cast<double>(mid) / smallest;
        for (std::size_t i = 0; i < runs.size(); ++i)
            if (runs[i].fontSpec.size > 1)
                runs[i].fontSpec.size = std::max(1, static_cast<int>(unreduced[i] * scale));
        const bool fit = fits();
        if ((lo >= hi - 1 && fit) || mid == 1)
            break;
        if (!fit)
            hi = mid - 1;
        else
            lo = mid;
        if (hi < 1)
            break;
    }
    // At a smallest size of 1 the search can stop with text that is still too tall, say runs of 1
    // and 20. The larger runs then lose one point per round until the text fits or all are at 1.
    while (!fits())
    {
        bool changed = false;
        for (GStyleRun& run : runs)
            if (run.fontSpec.size > 1)
            {
                --run.fontSpec.size;
                changed = true;
            }
        if (!changed)
            break;
    }
}

void GUIText::XDrawSelf(GXDrawingContext* context)
{
    if (!context)
        return;
    const GRealRect bounds(0.0, 0.0, mBounds.Width(), mBounds.Height());
    if (!IsBackgroundTransparent())
    {
        GXStPen pen(context, mBackgroundColor, 0.0, 1, mBackgroundColor, 0);
        pen.OSRectangle(bounds);
        pen.MoveTo(GRealPoint(bounds.left, bounds.bottom));
        pen.LineTo(GRealPoint(bounds.right, bounds.bottom));
        pen.LineTo(GRealPoint(bounds.right, bounds.top));
        pen.LineTo(GRealPoint(bounds.left, bounds.top));
        pen.OSCommitLines();
    }
    // The editor displays the text itself while active, so only the background is painted here.
    if (IsLocalEditActive())
        return;
    // Shrinking works on this copy; the stored sizes stay as the user set them and are fitted anew
    // on each draw.
    GStyledText shown = mStyledText;
    const GRealRect area = GetTextDisplayRect();
    if (mMakeAllTextVisible)
        MakeAllTextVisible(&shown, context, area);
    GXStTextPen pen(context, mFontSpec);
    pen.OSDrawStyledRunsInRect(shown, area, bounds);
}

// --- Document ---

std::wstring GUIText::GetJAWSText() const
{
    return GUIObject::GetJAWSText() + mStyledText.GetText() + L"|";
}

void GUIText::FinishedReadingFromFile()
{
    GUIObject::FinishedReadingFromFile();
    // A box writes its own font and then, for a single run, that run's font;
    // reading takes the last one as the box font. Settle the two here so that a
    // box opened and saved again writes what it wrote before.
    if (mStyledText.GetText().empty())
        SetText(L"");
    else if (const std::vector<GStyleRun> runs = mStyledText.GetStyleRuns(); runs.size() == 1)
    {
        GFontSpec font = runs.front().GetFontSpec();
        // The run's font wins except for justification, which stays the box's. WriteToXDUDStream
        // makes the same exception when it writes a single run's font.
        font.justification = mFontSpec.justification;
        mFontSpec = font;
    }
    mStyledText.ExtendLastRunToEndOfText();
}

void GUIText::DebugTrace()
{
    GUIObject::DebugTrace();
    TraceTextDetails(L"    Text: ");
}

void GUIText::TraceTextDetails(const wchar_t* heading) const
{
    auto flag = [](bool value) { return value ? L'1' : L'0'; };
    std::wostringstream text;
    // The classic locale keeps digit grouping out of the traced numbers, whatever the global
    // locale is.
    text.imbue(std::locale::classic());
    text << heading << mStyledText.GetText() << L'\n';
    text << L"    Font name: " << mFontSpec.GetFontName() << L" size " << mFontSpec.size << L" Text Color "
         << mFontSpec.color << L'\n';
    text << L"    Bold " << flag(mFontSpec.styles.bold) << L" Italic " << flag(mFontSpec.styles.italic)
         << L" Under " << flag(mFontSpec.styles.underline) << L'\n';
    text << L"    VisibleFlag: " << flag(mMakeAllTextVisible) << L'\n';
    GUtils::Trace(text.str(), __FILE__, "GUIText::TraceTextDetails", __LINE__);
}

void GUIText::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GUIObject::WriteToXDUDStream(stream);
    // What the user sees, also while the editor is open.
    GStyledText shown = GetShownStyledText();
    const std::vector<GStyleRun> runs = shown.GetStyleRuns();
    if (runs.size() == 1)
    {
        GFontSpec font = runs.front().GetFontSpec();
        font.justification = mFontSpec.justification;
        font.WriteToXDUDStream(stream);
    }
    // The text has to precede the style runs in the stream: on reading, its tag calls SetText,
    // which would replace runs read earlier with a single one. The escapes put in here are undone
    // by ProcessTag.
    std::wstring text = shown.GetText();
    GTextUtils::ReplaceCharactersWithCharacterEscapes(text, true);
    GFileIO::WriteTag(stream, GFileIO::kTagTextText, text);
    shown.WriteToXDUDStream(stream);
    GFileIO::WriteTag(stream, GFileIO::kTagTextMakeAllTextVisible, mMakeAllTextVisible ? L" 1 " : L" 0 ");
}

bool GUIText::ProcessTag(GFileIO& reader, int tag)
{
    // Holds broadcasts back for the whole call and releases them on every return path, so
    // listeners are not notified of a half-read box.
    StSuspendedBroadcasts quiet(*this);
    switch (tag)
    {
    case GFileIO::kTagFont:
    {
        const bool taken = GUIObject::ProcessTag(reader, tag);
        KeepSizesPositive(mFontSpec);
        return taken;
    }
    case GFileIO::kTagTextText:
    {
        std::wstring text = reader.GetTagContent(tag);
        GTextUtils::ReplaceCharacterEscapesWithCharacters(text);
        SetText(GTextUtils::OSConvertLineEndings(text));
        return true;
    }
    case GFileIO::kTagTextMakeAllTextVisible:
        // Only the number 1 turns the option on; any other value reads as off.
        mMakeAllTextVisible = GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag)) == 1;
        return true;
    case GFileIO::kTagStyleRun:
    {
        const bool taken = mStyledText.ProcessTag(reader, tag);
        KeepSizesPositive(mStyledText);
        return taken;
    }
    default:
        return GUIObject::ProcessTag(reader, tag);
    }
}
