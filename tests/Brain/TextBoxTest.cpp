// Text boxes: shrinking the text to fit, the options record, the in-place
// editor with its clipboard commands and undo steps, and the document
// elements, also from damaged files.
#include "PageFixture.h"

#include "COwnerDrawMenu.h"
#include "CWinMainFrame.h"
#include "CWinSmartRichEdit.h"
#include "CWinTarn.h"
#include "DialogDoubles.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GFileNumberFacet.h"
#include "GDrawing.h"
#include "GTextUtils.h"
#include "GUITextAnnotation.h"
#include "GUITextEdit.h"
#include "OverriddenStringTables.h"
#include "WUtils.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace
{
// The tests put boxes on the fixture's page and drive them three ways: by Message with a command
// number, by key events sent to the current in-place editor, and by sections of document text.
// While an edit is open there are two texts, the editor's and the box's stored one, so a test has
// to ask the right one.
class TextBoxes : public PageFixture
{
protected:
    GUITextEdit* AddBox(const GRealRect& bounds = GRealRect(1, 1, 3, 3))
    {
        // The factory makes the box from its type number, 80, and the cast checks that the number
        // still gives a GUITextEdit. EXPECT is used because ASSERT works only in a function
        // returning void.
        auto* box = dynamic_cast<GUITextEdit*>(GDocument::CreateGUIObjectOfType(80, mPage));
        EXPECT_NE(nullptr, box);
        box->SetXBounds(bounds);
        EXPECT_TRUE(mPage->InsertObject(box, 0, false));
        // Lays out the element areas without a drawing context, so that a test can ask for the
        // text rectangle before anything is drawn.
        box->ResizeElementAreas(nullptr);
        return box;
    }
    static GFontSpec Font(int size, const std::wstring& name = L"DejaVu Sans")
    {
        GFontSpec font;
        font.size = size;
        font.name = name;
        return font;
    }
    // Gives one size for each run in run order, so comparing the result with a list also checks
    // the number of runs.
    static std::vector<int> Sizes(const GStyledText& text)
    {
        std::vector<int> sizes;
        for (const GStyleRun& run : text.GetStyleRuns())
            sizes.push_back(run.fontSpec.size);
        return sizes;
    }
    static std::wstring Written(GUIText* box)
    {
        std::wostringstream stream;
        // The file locale keeps the user's number format out of the written section. The nesting
        // depth is a static shared by all writers, so it is set to 0 to start the section at the
        // outermost level whatever was written before.
        stream.imbue(GFileNumberFacet::GetFileLocale());
        GFileIO::sNestingDepth = 0;
        box->WriteToXDUDStream(stream);
        return stream.str();
    }
    // Takes a box through the steps of loading: it is on the page before it is read, its opening
    // tag is taken off the stream first, and FinishedReadingFromFile comes last. The results are
    // checked after that last step.
    GUITextEdit* Read(const std::wstring& section)
    {
        auto* box = new GUITextEdit(mPage);
        EXPECT_TRUE(mPage->InsertObject(box, 0, false));
        std::wistringstream in(section);
        GFileIO reader(in, 0, L"test");
        EXPECT_EQ(GFileIO::kTagPageText, reader.GetNextTag());
        box->ReadFromFile(reader);
        box->FinishedReadingFromFile();
        return box;
    }
    // Asks the application at each call instead of keeping a pointer, since opening and closing an
    // edit changes which editor is current.
    static CWinSmartRichEdit* Editor() { return CWinTarn::GetApp()->GetCurrentInPlaceEdit(); }
    // Sends one key press for each character, with key code 0, so that the editor can go only by
    // the event's text. The characters arrive singly, which is what the tests of merged typing
    // steps need.
    static void Type(const std::wstring& text)
    {
        for (wchar_t c : text)
        {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(c)));
            QCoreApplication::sendEvent(Editor(), &press);
        }
    }
    // Returns a copy, so a list taken earlier in a test does not grow with later steps.
    std::vector<std::wstring> Labels() const { return mBrain.mUndoLabels; }
    static std::wstring Key(const wchar_t* key) { return GTextUtils::GetStringByKey(key); }

    // The recording context on which MakeAllTextVisible measures the text.
    RecordedDrawing mDrawing;
};

TEST_F(TextBoxes, AnOverfullTextIsDrawnSmallerWhileTheStoredSizesStay)
{
    GUITextEdit* box = AddBox(GRealRect(1, 1, 2.5, 1.6));
    // The text is 30 times 22 characters, 660 in all, for a box 1.5 wide and 0.6 high. The first
    // 100 characters are set in 24 points and the other 560 in 12.
    std::wstring text;
    for (int i = 0; i < 30; ++i)
        text += L"words that do not fit ";
    box->SetStyledText(
        GStyledText(text, {GStyleRun(0, 100, Font(24)),
                           GStyleRun(100, static_cast<std::uint32_t>(text.size()), Font(12))}));

    // MakeAllTextVisible changes the text it is handed, so it gets a copy. The stored text keeps
    // 24 and 12, which is also what a saved document must hold.
    GStyledText copy = box->GetStyledText();
    box->MakeAllTextVisible(&copy, &mDrawing.context, box->GetTextDisplayRect());
    const std::vector<int> shrunk = Sizes(copy);
    // The larger run has to become smaller, while the other may stay or shrink, down to one point.
    // Sizes are whole numbers with a floor of 1, so two runs that began at 24 and 12 may end
    // equal, but their order must not turn round.
    EXPECT_LT(shrunk[0], 24);
    EXPECT_LE(shrunk[1], 12);
    EXPECT_GE(shrunk[1], 1);
    EXPECT_GE(shrunk[0], shrunk[1]) << "proportions kept";
    EXPECT_EQ((std::vector<int>{24, 12}), Sizes(box->GetStyledText()));
    EXPECT_NE(std::wstring::npos, Written(box).find(L"24")) << "the document keeps the sizes";

    // Runs at one point are never reduced further; the rest is clipped.
    GStyledText tiny(text + text + text,
                     {GStyleRun(0, static_cast<std::uint32_t>(3 * text.size()), Font(1))});
    // There are 1980 characters for a tiny rectangle and the run is already at the smallest size,
    // so the call has to end although the text still does not fit.
    box->MakeAllTextVisible(&tiny, &mDrawing.context, GRealRect(0, 0, 0.3, 0.1));
    EXPECT_EQ(std::vector<int>{1}, Sizes(tiny));
}

TEST_F(TextBoxes, FontSizesBelowOnePointReadAsOneAndNeverBreakTheShrinking)
{
    // A damaged file with sizes of 0 and less.
    const std::wstring section =
        L"<PageText>\n<Font>\n<Size>0</Size>\n</Font>\n<TextText>" + std::wstring(400, L'x') +
        L"</TextText>\n<StyleRun>\n<Start>0</Start>\n<End>200</End>\n<Font>\n<Size>-3</Size>\n</Font>\n"
        L"</StyleRun>\n<StyleRun>\n<Start>200</Start>\n<End>400</End>\n<Font>\n<Size>0</Size>\n</Font>\n"
        L"</StyleRun>\n</PageText>\n";
    // The section holds three sizes: 0 for the box's font, then -3 and 0 for the runs 0 to 200 and
    // 200 to 400. Each of them reads as 1.
    GUITextEdit* box = Read(section);
    EXPECT_EQ(1, box->GetFontSpec().size);
    EXPECT_EQ((std::vector<int>{1, 1}), Sizes(box->GetStyledText()));

    // Runs handed over with a size below 1 give no scale to shrink by (it
    // would divide by zero): they are left as they are.
    GStyledText zero(std::wstring(400, L'x'), {GStyleRun(0, 200, Font(0)), GStyleRun(200, 400, Font(40))});
    // One run with a size below 1 stops the shrinking of the whole text. The run of 40 points
    // could be reduced by itself, yet it stays at 40 too.
    box->MakeAllTextVisible(&zero, &mDrawing.context, GRealRect(0, 0, 0.5, 0.2));
    EXPECT_EQ((std::vector<int>{0, 40}), Sizes(zero));
}

TEST_F(TextBoxes, ANewFontNameRenamesOnlyTheRunsInTheBoxFont)
{
    GUITextEdit* box = AddBox();
    const std::wstring boxFont = box->GetFontSpec().GetFontName();
    // An empty font name counts as a font other than the box's, so this run must come through the
    // renaming with its name still empty.
    GFontSpec other = Font(12, L"");
    box->SetStyledText(GStyledText(L"abcdef", {GStyleRun(0, 3, Font(12, boxFont)), GStyleRun(3, 6, other)}));
    // The record starts from the box's own options, so the fields not changed below carry the
    // values the box already has.
    SGUITextDlgOptions options = box->GetSGUITextDlgOptions();
    options.fontName = L"DejaVu Sans Mono";
    options.justification = 2;
    box->SetSGUITextDlgOptions(options);
    const std::vector<GStyleRun> runs = box->GetStyledText().GetStyleRuns();
    // The name of an installed family is kept; a missing one becomes the default.
    EXPECT_EQ(GFontSpec(Font(12, L"DejaVu Sans Mono")).GetFontName() == L"DejaVu Sans Mono"
                  ? L"DejaVu Sans Mono"
                  : boxFont,
              runs[0].fontSpec.GetFontName());
    EXPECT_EQ(L"", runs[1].fontSpec.GetFontName()) << "a run in its own font keeps it";
    // Unlike the font name, the justification goes to both runs, whatever their font, and to the
    // box's own font as well.
    EXPECT_EQ(2, runs[0].fontSpec.justification);
    EXPECT_EQ(2, runs[1].fontSpec.justification);
    EXPECT_EQ(2, box->GetFontSpec().justification);

    // Without the apply flags nothing changes.
    SGUITextDlgOptions none;
    none.applyFontName = none.applyJustification = none.applyBackground = none.applyMakeAllTextVisible =
        false;
    // The value is the opposite of what the box holds, so a value taken over in spite of its
    // cleared flag would show in the check below.
    none.makeAllTextVisible = false;
    box->SetSGUITextDlgOptions(none);
    EXPECT_TRUE(box->GetMakeAllTextVisible());
    EXPECT_EQ(2, box->GetFontSpec().justification);
}

TEST_F(TextBoxes, PasteIntoAClosedBoxOpensTheEditorWithTheText)
{
    GUITextEdit* box = AddBox();
    box->SetText(L"Hello");
    ASSERT_TRUE(GTextUtils::OSCopyTextToClipboard(L" world", true));
    ASSERT_FALSE(box->IsLocalEditActive());
    // The selection kept from the last edit: the end of the text.
    box->ActivateLocalEditInArea(std::wstring());
    // Position 5 is the end of "Hello". Start and end are equal, so nothing is selected and the
    // paste appends instead of replacing.
    box->GetLocalEdit().OSSetSelection(5, 5);
    box->DeactivateLocalEditIfActive(true);

    // Message 15 is the paste command. Sent to a closed box, it has to open the editor, go back to
    // the kept caret at 5 and insert there, and it answers 1.
    EXPECT_EQ(1, box->Message(15, nullptr));
    ASSERT_TRUE(box->IsLocalEditActive());
    EXPECT_EQ(L"Hello world", box->GetLocalEdit().OSGetText());
    EXPECT_EQ(Key(L"ZUZI_TEXT_ACTION_PASTE"), Labels().back());
    // Message 579 ends the edit and stores the editor's text in the box. Until then the pasted
    // text is checked in the editor.
    box->Message(579, nullptr);
    EXPECT_FALSE(box->IsLocalEditActive());
    EXPECT_EQ(L"Hello world", box->GetText()) << "committed";
}

// A note's editor refuses what would pass the content a document keeps of a
// text, so that the saved document reads back.
TEST_F(TextBoxes, TheEditorKeepsTheTextWithinWhatADocumentKeeps)
{
    GUITextEdit* box = AddBox();
    box->SetText(L"Note");
    ASSERT_TRUE(box->ActivateLocalEditInArea(std::wstring()));
    ASSERT_NE(nullptr, Editor());
    EXPECT_EQ(GFileIO::kMaxContentLength, Editor()->GetContentLimit());
    box->DeactivateLocalEditIfActive(true);
}

TEST_F(TextBoxes, ClearIsDisabledOnlyWithTheCaretAtTheEndOfANonEmptyText)
{
    GUITextEdit* box = AddBox();
    box->SetText(L"abc");
    ASSERT_TRUE(box->ActivateLocalEditInArea(std::wstring()));
    struct Case
    {
        // The positions are in "abc". At 3-3 nothing is selected and nothing follows the caret, so
        // there is nothing to clear. At 1-1 a character follows, and 2-3 reaches the end too but
        // has a selection.
        int start, end;
        bool enabled;
    } cases[] = {{3, 3, false}, {1, 1, true}, {0, 3, true}, {2, 3, true}};
    for (const Case& c : cases)
    {
        box->GetLocalEdit().OSSetSelection(c.start, c.end);
        EXPECT_EQ(c.enabled, box->IsEnabledForMessage(21)) << c.start << "-" << c.end;
        // Message 14 depends on the selection alone: it is enabled when start and end differ,
        // wherever the caret is.
        EXPECT_EQ(c.start != c.end, box->IsEnabledForMessage(14));
    }
    EXPECT_TRUE(box->IsEnabledForMessage(28)) << "styles while editing";
    EXPECT_FALSE(box->IsEnabledForMessage(16));
    // An end of -1 reaches to the end of the text, so the clear command that follows empties the
    // editor. The caret is then at the end of the text as in the first case, but in an empty text
    // the command stays enabled.
    box->GetLocalEdit().OSSetSelection(0, -1);
    box->GetLocalEdit().OSHandleEditMenuMessage(21);
    EXPECT_TRUE(box->IsEnabledForMessage(21)) << "an empty text";
    box->DeactivateLocalEditIfActive(true);
    // Message 28 follows the state of the edit: enabled while the editor is open, disabled once it
    // is closed.
    EXPECT_FALSE(box->IsEnabledForMessage(28));
}

TEST_F(TextBoxes, TypingIsOneUndoStepAndEachOtherActionStartsANewOne)
{
    GUITextEdit* box = AddBox();
    box->SetText(L"");
    ASSERT_TRUE(box->ActivateLocalEditInArea(std::wstring()));
    // Counted after the editor is open, so that steps recorded while the box was set up are left
    // out of the comparison.
    const std::size_t before = Labels().size();
    Type(L"abc");
    // Selecting the "a" and giving it 20 points puts another action between the two spells of
    // typing. The caret then goes back to 3, so that "de" continues "abc".
    box->GetLocalEdit().OSSetSelection(0, 1);
    int size = 20;
    box->Message(32, &size);
    box->GetLocalEdit().OSSetSelection(3, 3);
    Type(L"de");
    const std::vector<std::wstring> all = Labels();
    const std::vector<std::wstring> steps(all.begin() + static_cast<long>(before), all.end());
    // Five key presses and one size change make three steps: "abc", the size, and "de". Without
    // merging there would be six.
    EXPECT_EQ(
        (std::vector<std::wstring>{Key(L"ZUZI_TEXT_ACTION_TYPING"), Key(L"ZUZI_TEXT_ACTION_FONT_FEATURE"),
                                   Key(L"ZUZI_TEXT_ACTION_TYPING")}),
        steps);
    EXPECT_EQ(L"abcde", box->GetLocalEdit().OSGetText());

    // Undo goes back one action at a time: the second typing, then the size,
    // then all of the first typing at once. Undo rebuilds the page.
    auto shown = [&]
    {
        // The box is looked up on the document's current page at each call. After an undo the
        // pointer taken at the start of the test belongs to the page before the rebuild and must
        // not be used.
        for (GUIObject* object : Document().GetCurrentPage()->GetGUIObjectPtrVector())
            if (auto* text = dynamic_cast<GUITextEdit*>(object))
                return text->GetText();
        return std::wstring(L"(none)");
    };
    mBrain.DoAppUndo();
    EXPECT_EQ(L"abc", shown());
    // Takes back the size change, so the letters stay as they are. The next undo removes "abc" in
    // one go.
    mBrain.DoAppUndo();
    EXPECT_EQ(L"abc", shown());
    mBrain.DoAppUndo();
    EXPECT_EQ(L"", shown());
    // The restored box edits again, and its page goes with the edit open:
    // the page window takes the editor with it first.
    for (GUIObject* object : Document().GetCurrentPage()->GetGUIObjectPtrVector())
        if (auto* text = dynamic_cast<GUITextEdit*>(object))
        {
            EXPECT_TRUE(text->ActivateLocalEditInArea(std::wstring()));
        }
}

TEST_F(TextBoxes, OnlyKeysThatChangeTheTextMakeUndoSteps)
{
    GUITextEdit* box = AddBox();
    box->SetText(L"ab");
    ASSERT_TRUE(box->ActivateLocalEditInArea(std::wstring()));
    GXEdit& edit = box->GetLocalEdit();
    // These presses carry a key code and no text, the reverse of Type, so the editor has to act on
    // the key itself.
    const auto press = [](int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(Editor(), &event);
    };
    const std::size_t before = Labels().size();
    // Nothing before the caret, nothing after it: nothing deleted, no step.
    edit.OSSetSelection(0, 0);
    press(Qt::Key_Backspace);
    edit.OSSetSelection(2, 2);
    press(Qt::Key_Delete);
    EXPECT_EQ(L"ab", edit.OSGetText());
    // Both keys were handled but changed nothing. A step recorded for them would give the user an
    // undo with no effect.
    EXPECT_EQ(before, Labels().size());

    // Two characters are one typing step; a deletion is a step of its own
    // and the typing after it another.
    Type(L"xy");
    // The caret was at 2, so typing made "abxy" and this press leaves "abx". The "z" after it
    // gives "abxz".
    press(Qt::Key_Backspace);
    Type(L"z");
    const std::vector<std::wstring> all = Labels();
    EXPECT_EQ((std::vector<std::wstring>{Key(L"ZUZI_TEXT_ACTION_TYPING"), Key(L"ZUZI_TEXT_ACTION_DELETE"),
                                         Key(L"ZUZI_TEXT_ACTION_TYPING")}),
              std::vector<std::wstring>(all.begin() + static_cast<long>(before), all.end()));
    EXPECT_EQ(L"abxz", edit.OSGetText());
}

TEST_F(TextBoxes, AnEmptyEditorReadsAsOneEmptyRunInTheBoxsFont)
{
    GUITextEdit* box = AddBox();
    // The size of 17 is set on the box and not on a run, so finding it in the editor's text shows
    // that the box's font was handed on.
    box->SetFontSpec(Font(17));
    box->SetText(L"");
    ASSERT_TRUE(box->ActivateLocalEditInArea(std::wstring()));
    GStyledText styled;
    box->GetLocalEdit().OSGetStyledText(&styled);
    // An empty text has no character to carry a font, so the font comes back in a run that starts
    // and ends at 0.
    ASSERT_EQ(1u, styled.GetStyleRuns().size());
    EXPECT_EQ(0u, styled.GetStyleRuns()[0].end);
    EXPECT_EQ(17, styled.GetStyleRuns()[0].fontSpec.size);
}

// Runs in the child process of a death test. The parent sees the exit code and not the child's
// failed expectations, so the checks are gathered in one bool.
bool SymbolsTakeTheUnicodeFace(GUITextEdit* box)
{
    // The overrides are in place before the editor is opened, because the setting keeps the value
    // of its first reading for the rest of the process.
    OverriddenStringTables tables("ZUZI_FORCE_DOULOUS_SIL \"yes\"\n"
                                  "ZUZI_WINDOWS_UNICODE_FONTFACE \"Symbol Face\"\n");
    // Listing the made-up face makes it count as installed. The list is handed over by address, so
    // it has to live as long as WUtils may look at it.
    const std::vector<std::wstring> installed{L"Symbol Face", L"DejaVu Sans", GDrawing::OSDefaultFontName()};
    WUtils::SetInstalledFontNamesForTesting(&installed);
    GFontSpec plain;
    plain.name = L"DejaVu Sans";
    box->SetFontSpec(plain);
    box->SetText(L"");
    if (!box->ActivateLocalEditInArea(std::wstring()))
        return false;
    GXEdit& edit = box->GetLocalEdit();
    // "a", a-macron, superscript two, all in the box's face.
    edit.OSSetStyledText(GStyledText(L"a\u0101\u00B2", {GStyleRun(0, 3, plain)}));
    GStyledText styled;
    edit.OSGetStyledText(&styled);
    std::vector<GStyleRun> runs = styled.GetStyleRuns();
    // One run of three characters went in and two must come out: 0 to 1 in the box's face for the
    // "a", and 1 to 3 in the symbol face. The two symbols share a face and so form a single run.
    bool ok = runs.size() == 2 && runs[0].end == 1 && runs[0].fontSpec.name == L"DejaVu Sans" &&
              runs[1].start == 1 && runs[1].end == 3 && runs[1].fontSpec.name == L"Symbol Face";

    // Typing after a closing symbol goes on in the box's face.
    GFontSpec symbol = plain;
    symbol.name = L"Symbol Face";
    edit.OSSetStyledText(GStyledText(L"a\u0101", {GStyleRun(0, 1, plain), GStyleRun(1, 2, symbol)}));
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("b"));
    // Sent directly, since the fixture's Type is a protected member that a free function cannot
    // call.
    QCoreApplication::sendEvent(CWinTarn::GetApp()->GetCurrentInPlaceEdit(), &press);
    edit.OSGetStyledText(&styled);
    runs = styled.GetStyleRuns();
    // The typed "b" must form a third run starting at 2 in the box's face. If it took over the
    // face of the character before it, there would be two runs.
    ok = ok && styled.GetText() == L"a\u0101b" && runs.size() == 3 && runs[2].start == 2 &&
         runs[2].fontSpec.name == L"DejaVu Sans";
    // Withdraws the pointer before the local list is destroyed.
    WUtils::SetInstalledFontNamesForTesting(nullptr);
    return ok;
}

TEST_F(TextBoxes, WithTheUnicodeFontForcedSymbolsComeBackInItsFace)
{
    // The setting is read once a process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In the threadsafe style the child starts the test program afresh, so the setting has not
    // been read there, and the parent's value is left alone for the second half. _Exit ends the
    // child at once, without destructors or exit handlers, while the editor is still open.
    EXPECT_EXIT(std::_Exit(SymbolsTakeTheUnicodeFace(AddBox()) ? 0 : 1), ::testing::ExitedWithCode(0), "");

    // Without it they keep the editor's face.
    GUITextEdit* box = AddBox();
    GFontSpec plain = Font(12);
    box->SetFontSpec(plain);
    box->SetText(L"");
    ASSERT_TRUE(box->ActivateLocalEditInArea(std::wstring()));
    box->GetLocalEdit().OSSetStyledText(GStyledText(L"a\u0101\u00B2", {GStyleRun(0, 3, plain)}));
    GStyledText styled;
    box->GetLocalEdit().OSGetStyledText(&styled);
    // The same three characters as in the child, but without the override they stay in one run
    // from 0 to 3.
    ASSERT_EQ(1u, styled.GetStyleRuns().size());
    EXPECT_EQ(3u, styled.GetStyleRuns()[0].end);
    EXPECT_EQ(L"DejaVu Sans", styled.GetStyleRuns()[0].fontSpec.name);
}

TEST_F(TextBoxes, AnAnnotationsEditorGrowsWithItsTextFromItsCornerAndABoxsKeepsItsSize)
{
    // Type 81 gives the annotation, where AddBox uses 80 for the text box. Both then go through
    // the same steps by way of their base class GUIText.
    auto* note = dynamic_cast<GUITextAnnotation*>(GDocument::CreateGUIObjectOfType(81, mPage));
    ASSERT_NE(nullptr, note);
    ASSERT_TRUE(mPage->InsertObject(note, 0, false));
    note->SetXBounds(GRealRect(1, 1, 2, 1.4));
    note->SetText(L"a");
    GUITextEdit* box = AddBox(GRealRect(4, 1, 6, 3));
    box->SetText(L"a");
    for (GUIText* text : std::initializer_list<GUIText*>{note, box})
    {
        SCOPED_TRACE(text->GetClassName());
        ASSERT_TRUE(text->ActivateLocalEditInArea(std::wstring()));
        Editor()->SetSel(-1, -1);
        const QRect before = Editor()->geometry();
        Type(L" and a good deal more text to show");
        const QRect after = Editor()->geometry();
        // The top left corner must stay put for both kinds. They differ in the size alone.
        EXPECT_EQ(before.topLeft(), after.topLeft());
        if (text == note)
        {
            EXPECT_GT(after.width(), before.width() + 100);
            // As wide as the text needs with its margin, however it is aligned.
            EXPECT_LE(after.width(), std::ceil(Editor()->document()->idealWidth()) + 24);
            // Without wrapping the text stays on one line, so more text has to show as more width.
            EXPECT_EQ(QTextEdit::NoWrap, Editor()->lineWrapMode());
            // What the user sees (in the working folder): the whole line in
            // the grown editor.
            Editor()->grab().save(QStringLiteral("annotation-editor.png"));
        }
        else
            EXPECT_EQ(before.size(), after.size());
        // Closed before the next round, so that Editor() there finds the editor of the next
        // element.
        text->DeactivateLocalEditIfActive(true);
    }
}

TEST_F(TextBoxes, ASaveWhileEditingHoldsTheTextAsShown)
{
    GUITextEdit* box = AddBox();
    box->SetText(L"old");
    ASSERT_TRUE(box->ActivateLocalEditInArea(std::wstring()));
    // With the whole text selected, the insertion replaces "old" instead of adding to it.
    box->GetLocalEdit().OSSetSelection(0, -1);
    box->GetLocalEdit().OSInsertText(L"new <text>");
    // Written with the edit still open, so the section must take its text from the editor. The
    // angle brackets become the character references 60 and 62, since as they stand they would
    // read as a tag.
    const std::wstring written = Written(box);
    EXPECT_NE(std::wstring::npos, written.find(L"new &#60;text&#62;"))
        << GTextUtils::ConvertWideToNarrow(written);
    EXPECT_EQ(L"old", box->GetText()) << "stored only when the edit ends";

    // Escape ends the edit without keeping it.
    box->XHandleKeyCommand(6);
    EXPECT_FALSE(box->IsLocalEditActive());
    // Key command 6 drops the editor's text, where Message 579 would have stored it.
    EXPECT_EQ(L"old", box->GetText());
}

TEST_F(TextBoxes, ABoxWrittenWithAFontAndItsTextReadsBackInThatFont)
{
    GUITextEdit* box = Read(
        L"<PageText>\n<Font>\n<Size>20</Size>\n<Justification>2</Justification>\n</Font>\n"
        L"<TextText>two\nlines &#38; more</TextText>\n<TextMakeAllTextVisible> 0 </TextMakeAllTextVisible>\n"
        L"</PageText>\n");
    // The section has a font but no style run, so the reader has to make one run in that font over
    // the whole text.
    ASSERT_EQ(1u, box->GetStyledText().GetStyleRuns().size());
    const GStyleRun run = box->GetStyledText().GetStyleRuns().front();
    EXPECT_EQ(20, run.fontSpec.size);
    EXPECT_EQ(0u, run.start);
    // The run must be measured on the text as stored. The line feed becomes a carriage return and
    // a line feed, so "two", the break and "lines & more" make 3 + 2 + 12 = 17 characters, one
    // more than the file has.
    EXPECT_EQ(box->GetText().size(), run.end);
    EXPECT_EQ(L"two\r\nlines & more", box->GetText());
    EXPECT_FALSE(box->GetMakeAllTextVisible());

    // Written and read again it is the same, runs and all.
    GUITextEdit* again = Read(Written(box));
    // Compares the text and its runs together. The justification is checked on the box's font by
    // itself, since that is kept apart from the runs.
    EXPECT_EQ(box->GetStyledText(), again->GetStyledText());
    EXPECT_EQ(2, again->GetFontSpec().justification);
}

TEST_F(TextBoxes, ABoxWhoseFontAndRunDisagreeSavesTheSameEachTimeItIsOpened)
{
    const std::wstring font = L"<Font>\n<Size>12</Size>\n<Color>0x1 0x0 0x0| 0xffff 0x0</Color>\n</Font>\n";
    // A run of 30 points against a box font of 12, the disagreement in the third section.
    const std::wstring run = L"<StyleRun>\n<Start>0</Start>\n<End>3</End>\n<Font>\n<Size>30</Size>\n</Font>\n"
                             L"</StyleRun>\n";
    for (const std::wstring& section :
         {L"<PageText>\n" + font + L"</PageText>\n", // no text: the run was the default's
          L"<PageText>\n<TextText>abc</TextText>\n" + font + L"</PageText>\n", // the font read after the text
          L"<PageText>\n" + font + L"<TextText>abc</TextText>\n" + run + L"</PageText>\n"})
    {
        // Each box read gets an ID of its own; the rest must not change.
        auto withoutID = [](std::wstring text)
        { return text.erase(text.find(L"<ID>"), text.find(L"</ID>") + 5 - text.find(L"<ID>")); };
        // The first writing may differ from the section, as it settles which font holds. What it
        // wrote must then come back unchanged when read and written again, or a document would
        // alter each time it is opened and saved.
        const std::wstring first = Written(Read(section));
        EXPECT_EQ(withoutID(first), withoutID(Written(Read(first)))) << section;
    }
}

TEST_F(TextBoxes, OnlyAnAutomaticBoxTakesItsTextByMessageAndKeepsNoEdits)
{
    GUITextEdit* box = AddBox();
    box->SetText(L"mine");
    std::wstring instruction = L"Collect data";
    // Message 515 carries a pointer to the new text. A box the user made ignores it, so "mine"
    // stays.
    box->Message(515, &instruction);
    EXPECT_EQ(L"mine", box->GetText());

    box->SetAutoCreated(true);
    box->Message(515, &instruction);
    EXPECT_EQ(L"Collect data", box->GetText());
    ASSERT_TRUE(box->ActivateLocalEditInArea(std::wstring()));
    box->GetLocalEdit().OSSetSelection(0, -1);
    box->GetLocalEdit().OSInsertText(L"edited");
    // The same message that stores the text of an ordinary box closes this editor and drops
    // "edited".
    box->Message(579, nullptr);
    EXPECT_EQ(L"Collect data", box->GetText());

    // A locked box opens no editor.
    box->SetLocked(true);
    EXPECT_FALSE(box->ActivateLocalEditInArea(std::wstring()));
}

TEST_F(TextBoxes, TheRightButtonMenuOffersCharactersAndSizesWhileTheBoxIsEdited)
{
    GUITextEdit* box = AddBox();
    box->SetText(L"abcdef");
    mPage->SelectObjectsByID({box->GetID()});
    // What the checks need to know of a menu item. The place is the item's dynamic index, or -1 if
    // it has none.
    struct Item
    {
        std::wstring text;
        int command;
        int place;
        bool enabled;
        bool checked;
    };
    // Finds the submenu by the box's menu key and its translated name, and lists its items in
    // order. If the submenu is missing the list is empty, so the size checks of the callers fail
    // too.
    auto items = [&](QMenu* menu, const wchar_t* submenuKey)
    {
        std::vector<Item> listed;
        auto* submenu = dynamic_cast<COwnerDrawMenu*>(
            CWinMainFrame::GetSubMenuByKey(menu, box->GetContextualMenuKey(), Key(submenuKey)));
        EXPECT_NE(nullptr, submenu) << GTextUtils::ConvertWideToNarrow(submenuKey);
        if (!submenu)
            return listed;
        for (int i = 0; i < submenu->GetMenuItemCount(); ++i)
        {
            QAction* action = submenu->GetItemAction(i);
            const QVariant place = action->property(CWinMainFrame::kDynamicIndexProperty);
            listed.push_back({action->text().toStdWString(), action->data().toInt(),
                              place.isValid() ? place.toInt() : -1, submenu->IsEnabled(i), action->isChecked()});
        }
        return listed;
    };
    const std::vector<std::wstring> symbols = CWinMainFrame::InsertCharacterTexts();
    ASSERT_FALSE(symbols.empty());
    const std::vector<int>& sizes = CWinMainFrame::GetStandardFontSizes();

    // A box that is not being edited offers both lists, disabled.
    {
        // The caller owns the menu it is given, hence the unique_ptr.
        const std::unique_ptr<QMenu> menu(box->OS_XGetContextualMenuPtr());
        ASSERT_NE(nullptr, menu);
        const std::vector<Item> characters = items(menu.get(), L"ZUZI_MENU_INSERT_CHARACTER_TEXT");
        ASSERT_EQ(symbols.size(), characters.size()) << "the placeholder item is gone";
        for (std::size_t k = 0; k < characters.size(); ++k)
        {
            EXPECT_EQ(symbols[k], characters[k].text);
            // Each character has a command of its own, counted up from 5919, so the third one has
            // 5921. The font sizes below share one command and are told apart by their place.
            EXPECT_EQ(5919 + static_cast<int>(k), characters[k].command);
            EXPECT_FALSE(characters[k].enabled);
        }
        const std::vector<Item> listed = items(menu.get(), L"ZUZI_MENU_FONTSIZE_TEXT");
        ASSERT_EQ(sizes.size(), listed.size());
        for (const Item& item : listed)
            EXPECT_FALSE(item.enabled);
    }

    // Editing with 20-point text selected: enabled, and 20 is checked.
    ASSERT_TRUE(box->ActivateLocalEditInArea(std::wstring()));
    box->GetLocalEdit().OSSetSelection(0, 3);
    int size = 20;
    box->Message(32, &size);
    const std::unique_ptr<QMenu> menu(box->OS_XGetContextualMenuPtr());
    ASSERT_NE(nullptr, menu);
    for (const Item& item : items(menu.get(), L"ZUZI_MENU_INSERT_CHARACTER_TEXT"))
        EXPECT_TRUE(item.enabled);
    const std::vector<Item> listed = items(menu.get(), L"ZUZI_MENU_FONTSIZE_TEXT");
    ASSERT_EQ(sizes.size(), listed.size());
    for (std::size_t k = 0; k < listed.size(); ++k)
    {
        EXPECT_EQ(std::to_wstring(sizes[k]), listed[k].text);
        // The size is found by its place from the block's first command.
        EXPECT_EQ(5897, listed[k].command);
        EXPECT_EQ(static_cast<int>(k), listed[k].place);
        EXPECT_TRUE(listed[k].enabled);
        // Checked both ways: the entry for 20 has to carry the mark and the other sizes must not.
        EXPECT_EQ(sizes[k] == 20, listed[k].checked) << sizes[k];
    }
    box->DeactivateLocalEditIfActive(true);
}

TEST_F(TextBoxes, TheColourCommandColoursTheSelectionWithTheChosenColourAsOneStep)
{
    GUITextEdit* box = AddBox();
    box->SetText(L"abcdef");
    ASSERT_TRUE(box->ActivateLocalEditInArea(std::wstring()));
    box->GetLocalEdit().OSSetSelection(0, 3);
    const GXColor red = GXColor::GetStandardColor(2);
    // The start value lets the later check show that the chooser was handed the selection's
    // colour, since the double overwrites it when called.
    GXColor offered(1, 2, 3);
    // The double reads this by reference, so one chooser plays both Cancel and OK.
    bool answer = true;
    ScopedDialogDouble chooser(&GDialogs::OSChooseColor,
                               [&](GXColor* color)
                               {
                                   // Keeps the colour it was offered and then writes red even when
                                   // the answer is Cancel. The command must therefore go by the
                                   // answer and not by a changed colour.
                                   offered = *color;
                                   *color = red;
                                   return answer;
                               });
    // Reads the editor's text, as the edit is still open. A run covers its start but not its end,
    // so with the run 0 to 3 coloured, position 3 already belongs to the next.
    auto colourAt = [&](std::uint32_t position)
    {
        GStyledText shown;
        box->GetLocalEdit().OSGetStyledText(&shown);
        for (const GStyleRun& run : shown.GetStyleRuns())
            if (run.start <= position && position < run.end)
                return run.fontSpec.color;
        return GXColor(1, 1, 1);
    };
    // Position 4 lies outside the selection 0 to 3, so its colour can be compared before and after
    // the command.
    const GXColor before = colourAt(4);

    // Cancel changes nothing and records nothing.
    answer = false;
    std::size_t steps = Labels().size();
    box->Message(31, nullptr);
    EXPECT_EQ(1, chooser.Calls());
    EXPECT_EQ(steps, Labels().size());
    EXPECT_EQ(before.red, colourAt(0).red);

    answer = true;
    box->Message(31, nullptr);
    EXPECT_EQ(2, chooser.Calls());
    EXPECT_EQ(before.red, offered.red) << "the chooser starts at the selection's colour";
    ASSERT_EQ(steps + 1, Labels().size());
    EXPECT_EQ(Key(L"ZUZI_TEXT_ACTION_CHANGE_COLOR"), Labels().back());
    const GXColor coloured = colourAt(1);
    EXPECT_EQ(std::make_tuple(red.red, red.green, red.blue),
              std::make_tuple(coloured.red, coloured.green, coloured.blue));
    EXPECT_EQ(before.red, colourAt(4).red) << "only the selection";

    // A locked box does not ask.
    box->SetLocked(true);
    box->Message(31, nullptr);
    // The count stays at 2 although the editor is still open, so the lock is looked at before the
    // chooser is shown.
    EXPECT_EQ(2, chooser.Calls());
    box->SetLocked(false);
    box->DeactivateLocalEditIfActive(true);
}
} // namespace
