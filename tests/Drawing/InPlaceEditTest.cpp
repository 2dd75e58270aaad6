// The in-place edit over a page element: where its window goes, the edit
// commands, inserting text, the style commands and queries, styled text in
// and out, the keys and mouse events it hands to its owner, and its end.
#include "AssertionTesting.h"
#include "CWinSmartRichEdit.h"
#include "CWinTarn.h"
#include "CWinXPage.h"
#include "GStyledText.h"
#include "GXEdit.h"
#include "ModalDialogs.h"
#include "PageElementFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextCharFormat>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Lists the key commands and the mouse events the edit hands over.
class KeyedElement : public TestElement
{
public:
    using TestElement::TestElement;
    // Recorded without a call to the base, so a command handed over has no further effect on the
    // element and the list is the whole result.
    void XHandleKeyCommand(std::int32_t command) override { mCommands.push_back(command); }
    // The event is copied, so a test can read it after the edit's own event object is gone.
    void XHandleMouseEvent(GXMouseEvent& event) override { mMouse.push_back(event); }
    std::vector<std::int32_t> mCommands;
    std::vector<GXMouseEvent> mMouse;
};

// Puts a recording element with its corner at (2, 3) on the page. The edit itself starts closed,
// so each test decides when to call Open and with what text.
class InPlaceEdit : public PageElementFixture
{
protected:
    InPlaceEdit()
    {
        mElement = new KeyedElement(mPage);
        mElement->SetXBounds(GRealRect(2, 3, 5, 5));
        EXPECT_TRUE(mPage->InsertObject(mElement, 0, false));
        mElement->OS_XInitializeOSUIObject(mPage);
        mFont.size = 12;
    }
    // This body runs before the members and the base fixture are torn down, so a running edit ends
    // while its element and page still exist. Tests that ended the edit themselves, or never
    // opened one, pass through here too.
    ~InPlaceEdit() override { mEdit.OSDestroy(); }

    // The assertion on the edit window returns from this helper, not from the test that called it.
    // It needs a void return type.
    void Open(const std::wstring& text, bool navigationKeysLeave = false)
    {
        // 105 is the control ID the window reports back. The last argument is the transparency,
        // here off.
        mEdit.OSCreate(mElement, 105, mFont, navigationKeysLeave, text, GXColor(0xFFFF, 0xFFFF, 0xFFFF), false);
        ASSERT_TRUE(mEdit.HasEditWindow());
    }
    // Asks the application for the running edit, not mEdit, so a test also sees whether the two
    // agree. It is null once the edit has been destroyed.
    static CWinSmartRichEdit* Control() { return CWinTarn::GetApp()->GetCurrentInPlaceEdit(); }
    std::pair<std::int32_t, std::int32_t> Selection()
    {
        // Both start at -1, a pair no test expects, so a query that wrote nothing could not pass
        // for a selection at 0.
        std::int32_t start = -1;
        std::int32_t end = -1;
        mEdit.OSGetSelection(&start, &end);
        return {start, end};
    }
    // The fields not set here keep the defaults of GFontSpec.
    static GFontSpec Font(int size, bool bold)
    {
        GFontSpec spec;
        spec.size = size;
        spec.styles.bold = bold;
        return spec;
    }

    KeyedElement* mElement = nullptr;
    GXEdit mEdit;
    GFontSpec mFont;
};

TEST_F(InPlaceEdit, TheWindowLiesOverTheRectangleWithRoomForItsBorder)
{
    Open(L"abc");
    ASSERT_NE(nullptr, Control());
    EXPECT_EQ(mPage->OSGetWindow()->GetWindow(), Control()->parentWidget());
    EXPECT_FALSE(Control()->isHidden());
    EXPECT_EQ(105, Control()->GetControlID());
    EXPECT_EQ(mElement, Control()->GetOwner());
    EXPECT_EQ(L"abc", mEdit.OSGetText());

    // The rectangle is in inches from the element's corner at (2, 3), shown at 72 pixels an inch.
    // The left edge is 2.1 * 72 = 151.2, so pixel 151, less 2 for the border: 149. The bottom is
    // 3.4 * 72 = 244.8, so 244 plus 2: 246. The fractions are dropped, not rounded.
    mEdit.OSSetBounds(&mPage->GetDrawingContext(), GRealRect(0.1, 0.1, 1.1, 0.4));
    const QRect placed = Control()->geometry();
    EXPECT_EQ(149, placed.left());
    EXPECT_EQ(221, placed.top());
    // QRect::right() is one less than left plus width, so the sum is used to get the edge just
    // past the window.
    EXPECT_EQ(225, placed.left() + placed.width());
    EXPECT_EQ(246, placed.top() + placed.height());

    // What the user sees: the page with the edit over the element.
    QWidget* window = mPage->OSGetWindow()->GetWindow();
    window->resize(720, 540);
    mEdit.OSSetSelection(1, 2);
    window->grab().save(QString::fromStdString(std::string(::testing::TempDir()) + "in-place-edit.png"));
}

TEST_F(InPlaceEdit, EditCommands)
{
    Open(L"abc");
    mEdit.OSSetSelection(1, 1);
    EXPECT_TRUE(mEdit.OSHandleEditMenuMessage(21)); // clear takes the character after the caret
    EXPECT_EQ(L"ac", mEdit.OSGetText());

    // 24 selects the whole text, here the two characters left. 16 is then declined: it returns
    // false and leaves both the text and this selection alone.
    EXPECT_TRUE(mEdit.OSHandleEditMenuMessage(24));
    EXPECT_EQ((std::pair<std::int32_t, std::int32_t>(0, 2)), Selection());
    EXPECT_FALSE(mEdit.OSHandleEditMenuMessage(16));
    EXPECT_EQ(L"ac", mEdit.OSGetText());
    EXPECT_EQ((std::pair<std::int32_t, std::int32_t>(0, 2)), Selection());

    mEdit.OSSetSelection(0, 1);
    // The cut leaves "a" on the clipboard, and the paste below depends on it: "ac" becomes "c",
    // then "ca" with the caret at the end.
    EXPECT_TRUE(mEdit.OSHandleEditMenuMessage(13)); // cut
    EXPECT_EQ(L"c", mEdit.OSGetText());
    mEdit.OSSetSelection(-1, -1); // the end
    EXPECT_TRUE(mEdit.OSHandleEditMenuMessage(15)); // paste
    EXPECT_EQ(L"ca", mEdit.OSGetText());
    // The result says that the command was recognised, not that the text changed.
    EXPECT_TRUE(mEdit.OSHandleEditMenuMessage(21)); // nothing after the caret: nothing to clear
    EXPECT_EQ(L"ca", mEdit.OSGetText());
}

// Past its content limit, counted as a document writes the text (with its
// character escapes), typing, pasting and inserting are refused with a
// message, and the text stays as it was; within it they go in.
TEST_F(InPlaceEdit, WhatWouldPassTheContentLimitIsRefusedAndTheTextStays)
{
    Open(L"abcdefghij");
    // Ten characters are in, so two more fit. A plain "<" would make eleven, and its refusal below
    // shows that the escape is what counts.
    mEdit.OSSetContentLimit(12);
    const auto type = [](const QString& text)
    {
        // The text carried by the event is what gets typed; the key code is left unknown.
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(Control(), &press);
    };
    // The message quotes the limit, so it must change together with the 12 set above.
    const std::wstring refused =
        L"This would make the text longer than the 12 characters a document can keep of it, so it was not "
        L"added. Nothing typed before is lost.";
    // The cases share one edit and must run in this order, as each starts from the text the one
    // before left. The lengths go 10, 10 (13 refused), 11, 11 (13 refused), 12, 12 (13 refused),
    // and last 12 again, since three characters replace three.
    const struct
    {
        const char* what;
        std::function<void()> act;
        std::wstring text; // afterwards
        bool told;
    } cases[] = {
        {"an insertion past the limit", [&] { mEdit.OSInsertText(L"xyz"); }, L"abcdefghij", true},
        {"a character written as an escape", [&] { mEdit.OSInsertText(L"<"); }, L"abcdefghij", true},
        {"an insertion within it", [&] { mEdit.OSInsertText(L"k"); }, L"abcdefghijk", false},
        {"a paste past it",
         [&]
         {
             QGuiApplication::clipboard()->setText(QStringLiteral("xy"));
             mEdit.OSHandleEditMenuMessage(15);
         },
         L"abcdefghijk", true},
        {"typing up to it", [&] { type(QStringLiteral("l")); }, L"abcdefghijkl", false},
        {"typing past it", [&] { type(QStringLiteral("m")); }, L"abcdefghijkl", true},
        {"a selection replaced within it",
         [&]
         {
             // Replaces the caret the loop put at the end. What the selection gives up has to be
             // counted off first, or a full text could not be edited at all.
             mEdit.OSSetSelection(0, 3);
             mEdit.OSInsertText(L"xyz");
         },
         L"xyzdefghijkl", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        mEdit.OSSetSelection(-1, -1);
        // A new log for each case, so that the messages compared are those of this case alone.
        ScopedMessageBoxLog boxes;
        c.act();
        EXPECT_EQ(c.text, mEdit.OSGetText());
        EXPECT_EQ(c.told ? std::vector<std::wstring>{refused} : std::vector<std::wstring>{}, boxes.Texts());
    }
    // The clipboard is shared by the whole process, so the pasted text is not left for later
    // tests.
    QGuiApplication::clipboard()->clear();
}

TEST_F(InPlaceEdit, InsertedTextTakesTheSurroundingStyleAndTheCaretFollowsIt)
{
    Open(L"");
    // 14 bold differs from the plain 12 the edit was opened with, so the inserted letters show
    // which of the two styles they took.
    mEdit.OSSetStyledText(GStyledText(L"abcd", {GStyleRun(0, 4, Font(14, true))}));
    mEdit.OSSetSelection(2, 2);
    mEdit.OSInsertText(L"xyz");
    EXPECT_EQ(L"abxyzcd", mEdit.OSGetText());
    EXPECT_EQ((std::pair<std::int32_t, std::int32_t>(5, 5)), Selection());

    GStyledText styled;
    mEdit.OSGetStyledText(&styled);
    // A single run from 0 to 7 means the three new letters joined the four old ones. Had they come
    // in with the edit's own font, there would be three runs.
    ASSERT_EQ(1u, styled.GetStyleRuns().size());
    const GStyleRun run = styled.GetStyleRuns()[0];
    EXPECT_EQ(0u, run.start);
    EXPECT_EQ(7u, run.end);
    EXPECT_EQ(14, run.fontSpec.size);
    EXPECT_TRUE(run.fontSpec.styles.bold);

    // A selection is replaced; text outside the basic plane counts once.
    mEdit.OSSetSelection(0, 2);
    // Qt stores this character as two UTF-16 units, so a raw document position would put the caret
    // at 2. The edit counts characters, hence 1.
    mEdit.OSInsertText(L"\U0001F600");
    EXPECT_EQ(L"\U0001F600xyzcd", mEdit.OSGetText());
    EXPECT_EQ((std::pair<std::int32_t, std::int32_t>(1, 1)), Selection());
}

TEST_F(InPlaceEdit, StyledTextGoesInAndComesOutRunByRun)
{
    Open(L"");
    GFontSpec red = Font(10, false);
    red.styles.italic = true;
    red.color = GXColor(0xFFFF, 0, 0);
    // A run's end is exclusive and the next run starts there: 0 to 4 is "bold", 4 to 7 is "red".
    mEdit.OSSetStyledText(GStyledText(L"boldred", {GStyleRun(0, 4, Font(14, true)), GStyleRun(4, 7, red)}));

    GStyledText styled;
    mEdit.OSGetStyledText(&styled);
    EXPECT_EQ(L"boldred", styled.GetText());
    const std::vector<GStyleRun> runs = styled.GetStyleRuns();
    ASSERT_EQ(2u, runs.size());
    EXPECT_EQ(0u, runs[0].start);
    EXPECT_EQ(4u, runs[0].end);
    EXPECT_TRUE(runs[0].fontSpec.styles.bold);
    EXPECT_EQ(14, runs[0].fontSpec.size);
    EXPECT_EQ(4u, runs[1].start);
    EXPECT_EQ(7u, runs[1].end);
    EXPECT_FALSE(runs[1].fontSpec.styles.bold);
    EXPECT_TRUE(runs[1].fontSpec.styles.italic);
    EXPECT_EQ(10, runs[1].fontSpec.size);
    // A channel has 16 bits here but passes through 8 in the control, so the high byte is what can
    // be relied on.
    EXPECT_EQ(0xFF00, runs[1].fontSpec.color.red & 0xFF00);
    EXPECT_EQ(0, runs[1].fontSpec.color.green);
}

TEST_F(InPlaceEdit, StyleCommandsApplyToTheSelectionAndTheQueriesReadIt)
{
    Open(L"some text");
    mEdit.OSSetSelection(0, 4);
    const std::int32_t size = 14;
    // What the pointer refers to depends on the command: 32 reads a 32-bit size, 31 a GXColor, and
    // the toggles 28 to 30 are given null.
    mEdit.OSApplyStyle(32, &size);
    EXPECT_EQ(14, mEdit.OSGetSelectionFontSize());
    const GXColor blue(0, 0, 0xFFFF);
    mEdit.OSApplyStyle(31, &blue);
    EXPECT_EQ(0xFF00, mEdit.OSGetSelectionColor().blue & 0xFF00);
    EXPECT_EQ(0, mEdit.OSGetSelectionColor().red);

    const struct
    {
        std::int32_t command;
        bool (GXEdit::*query)();
    } toggles[] = {{28, &GXEdit::OSIsSelectionBold},
                   {29, &GXEdit::OSIsSelectionItalic},
                   {30, &GXEdit::OSIsSelectionUnderlined}};
    // Each style is switched on and off again, so the next one starts from a selection without it.
    for (const auto& toggle : toggles)
    {
        EXPECT_FALSE((mEdit.*toggle.query)()) << toggle.command;
        mEdit.OSApplyStyle(toggle.command, nullptr);
        EXPECT_TRUE((mEdit.*toggle.query)()) << toggle.command;
        mEdit.OSApplyStyle(toggle.command, nullptr);
        EXPECT_FALSE((mEdit.*toggle.query)()) << toggle.command;
    }
    // The rest of the text kept its size.
    mEdit.OSSetSelection(5, 9);
    EXPECT_EQ(12, mEdit.OSGetSelectionFontSize());
}

TEST_F(InPlaceEdit, StyleCommandsOverAMixedSelectionFollowWhatTheSelectionReports)
{
    // A toggle flips the style the selection reports (its first character's)
    // for all of it.
    const struct
    {
        std::int32_t command;
        // The same member pointer sets the style in the input and reads it in the result, which
        // keeps each command tied to its field.
        bool SFontStyle::*style;
    } toggles[] = {{28, &SFontStyle::bold}, {29, &SFontStyle::italic}, {30, &SFontStyle::underline}};
    for (const auto& toggle : toggles)
        for (const bool firstOn : {false, true})
        {
            SCOPED_TRACE(testing::Message() << toggle.command << (firstOn ? " on first" : " off first"));
            GFontSpec on = Font(12, false);
            on.styles.*toggle.style = true;
            const GFontSpec off = Font(12, false);
            Open(L"");
            mEdit.OSSetStyledText(
                GStyledText(L"abcd", {GStyleRun(0, 2, firstOn ? on : off), GStyleRun(2, 4, firstOn ? off : on)}));
            mEdit.OSSetSelection(0, 4);
            mEdit.OSApplyStyle(toggle.command, nullptr);
            GStyledText styled;
            mEdit.OSGetStyledText(&styled);
            // The halves differed in the toggled style alone, so once it is uniform they merge
            // into one run. With "ab" off and "cd" on, the first character is off and all four
            // turn on; the other way round, all turn off.
            ASSERT_EQ(1u, styled.GetStyleRuns().size());
            EXPECT_EQ(4u, styled.GetStyleRuns()[0].end);
            EXPECT_EQ(!firstOn, styled.GetStyleRuns()[0].fontSpec.styles.*toggle.style);
            // Ended here so that the next combination opens a fresh edit.
            mEdit.OSDestroy();
        }

    // The colour and the size go over all of it; the colour reads back only
    // while it is the same throughout.
    Open(L"");
    GFontSpec red = Font(20, false);
    red.color = GXColor(0xFFFF, 0, 0);
    mEdit.OSSetStyledText(GStyledText(L"abcd", {GStyleRun(0, 2, Font(10, true)), GStyleRun(2, 4, red)}));
    mEdit.OSSetSelection(0, 4);
    // The first half has the default colour and the second is red. With no common colour the
    // answer is opaque black marked as a custom colour.
    const GXColor mixed = mEdit.OSGetSelectionColor();
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0xFFFF, GXColor::kCustomColor}),
              (std::vector<int>{mixed.red, mixed.green, mixed.blue, mixed.alpha, mixed.standardIndex}));
    // Both bytes of 0x8080 are equal, so the value survives the trip through 8 bits and can be
    // compared exactly, without a mask.
    const GXColor green(0, 0x8080, 0);
    mEdit.OSApplyStyle(31, &green);
    const std::int32_t size = 16;
    mEdit.OSApplyStyle(32, &size);
    EXPECT_EQ(0x8080, mEdit.OSGetSelectionColor().green);
    EXPECT_EQ(16, mEdit.OSGetSelectionFontSize());
    GStyledText styled;
    mEdit.OSGetStyledText(&styled);
    ASSERT_EQ(2u, styled.GetStyleRuns().size()) << "the bold stays where it was";
    for (const GStyleRun& run : styled.GetStyleRuns())
    {
        EXPECT_EQ(16, run.fontSpec.size);
        EXPECT_EQ(0x8080, run.fontSpec.color.green);
        EXPECT_EQ(0, run.fontSpec.color.red);
    }

    // Any other code changes nothing but gives the edit the focus.
    mPage->OSGetWindow()->GetWindow()->setFocus();
    mEdit.OSApplyStyle(40, &size);
    GStyledText after;
    mEdit.OSGetStyledText(&after);
    EXPECT_EQ(styled, after);
    // The window's focusWidget is asked because it answers even when the window is not the active
    // one.
    EXPECT_EQ(Control(), Control()->window()->focusWidget());
}

TEST_F(InPlaceEdit, DoubleClicksRightPressesAndDragsInTheEditorReachTheElement)
{
    // The page window takes the mouse only once the program has started.
    struct Started
    {
        Started() { CWinTarn::GetApp()->SetInitialised(true); }
        // Done in a destructor so that the flag is reset even when a failed assertion leaves the
        // test early; otherwise it would stay set for the tests that follow.
        ~Started() { CWinTarn::GetApp()->SetInitialised(false); }
    } started;
    // Shown, so that the editor lays its text out where the mouse is.
    QWidget* window = mPage->OSGetWindow()->GetWindow();
    window->resize(720, 540);
    window->show();
    window->window()->show();
    Open(L"some words");
    mEdit.OSSetBounds(&mPage->GetDrawingContext(), GRealRect(0.1, 0.1, 2.1, 0.4));
    // A caret away from 0 with nothing selected: a click that reached the editor would move it or
    // select a word, and the checks for (2, 2) would notice.
    mEdit.OSSetSelection(2, 2);
    QWidget* viewport = Control()->viewport();
    const QPointF at(40, 8);
    // A mouse event carries its local and global positions separately and Qt does not derive one
    // from the other, so both must name the same point.
    const QPointF global = viewport->mapToGlobal(at);
    // The element hears it in its own units: the page window shows 72
    // pixels an inch, and the element's corner is at (2, 3).
    const QPoint onWindow = viewport->mapTo(window, at.toPoint());
    // Sent to the viewport, where a scroll area gets its mouse events. The button is the one that
    // changed and held is the set still down, so a drag has no button but a held left one.
    const auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent event(type, at, global, button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &event);
    };
    // Expects exactly one event and then empties the list for the next step. The failed assertion
    // would leave this lambda, not the test. Buttons are 1 for left, 3 for right and 0 for a move.
    const auto heard = [&](int button, bool down, int clicks)
    {
        ASSERT_EQ(1u, mElement->mMouse.size());
        const GXMouseEvent& event = mElement->mMouse.front();
        EXPECT_EQ(button, event.button);
        EXPECT_EQ(down, event.buttonDown);
        EXPECT_EQ(clicks, event.clickCount);
        // Window pixels become page inches, then the element's corner is taken off: x at pixel 180
        // would be 2.5 on the page and 0.5 in the element.
        EXPECT_NEAR(onWindow.x() / 72.0 - 2.0, event.position.x, 1e-9);
        EXPECT_NEAR(onWindow.y() / 72.0 - 3.0, event.position.y, 1e-9);
        mElement->mMouse.clear();
    };

    // A double click is the element's: the editor selects no word.
    send(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton);
    heard(1, true, 2);
    EXPECT_EQ((std::pair<std::int32_t, std::int32_t>(2, 2)), Selection());
    // So is a right press.
    send(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton);
    heard(3, true, 1);
    EXPECT_EQ((std::pair<std::int32_t, std::int32_t>(2, 2)), Selection());

    // A drag from the start reaches both: the element, and the editor, which
    // selects up to the pointer.
    const QPointF start(Control()->cursorRect(QTextCursor(Control()->document())).center());
    QMouseEvent press(QEvent::MouseButtonPress, start, viewport->mapToGlobal(start), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &press);
    EXPECT_TRUE(mElement->mMouse.empty()) << "a left press is the editor's";
    send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
    // For the move, the button counts as down because the left one is held, and there are no
    // clicks.
    heard(0, true, 0);
    // How many letters the drag covers depends on the font's widths, so the test asks just for
    // some, anchored at 0.
    EXPECT_GT(Selection().second, 0);
    EXPECT_EQ(0, Selection().first);
}

TEST(RichEditFormats, FontsAndTheControlsFormatsConvertBothWays)
{
    CWinSmartRichEdit control;
    QTextCharFormat format;
    QTextBlockFormat paragraph;
    const struct
    {
        int justification;
        Qt::Alignment alignment;
    } justifications[] = {{0, Qt::AlignLeft}, {1, Qt::AlignHCenter}, {2, Qt::AlignRight}};
    for (const auto& c : justifications)
    {
        SCOPED_TRACE(c.justification);
        GFontSpec spec;
        spec.size = 13;
        spec.justification = c.justification;
        spec.styles.bold = true;
        spec.styles.underline = true;
        // Set so that its absence from both the format and the font read back shows it is dropped
        // on the way in.
        spec.styles.strikeout = true;
        // Each channel keeps its high byte on the way in and has it doubled on the way back:
        // 0x1234 goes in as 0x12 and returns as 0x1212.
        spec.color = GXColor(0x1234, 0xABCD, 0xFFFF);
        control.GetCharFormatFromFontSpec(spec, &format, &paragraph);
        // A twip is a twentieth of a point, so 13 points are 260. Rounding keeps floating-point
        // noise out of the comparison.
        EXPECT_EQ(260, std::lround(format.fontPointSize() * 20)) << "twips";
        // The alignment also holds vertical flags, which the mask removes.
        EXPECT_EQ(c.alignment, paragraph.alignment() & Qt::AlignHorizontal_Mask);
        EXPECT_EQ(QColor(0x12, 0xAB, 0xFF), format.foreground().color()) << "the high bytes";
        EXPECT_FALSE(format.fontStrikeOut()) << "only bold, italic and underline travel";

        const GFontSpec back = control.GetFontSpecFromCharFormat(format, paragraph);
        EXPECT_EQ(13, back.size);
        EXPECT_EQ(c.justification, back.justification);
        EXPECT_TRUE(back.styles.bold);
        EXPECT_FALSE(back.styles.italic);
        EXPECT_TRUE(back.styles.underline);
        EXPECT_FALSE(back.styles.strikeout);
        EXPECT_EQ((std::vector<int>{0x1212, 0xABAB, 0xFFFF}),
                  (std::vector<int>{back.color.red, back.color.green, back.color.blue}));
    }
    // 275 twips are 13 3/4 points: whole points, truncated.
    format.setFontPointSize(275 / 20.0);
    EXPECT_EQ(13, control.GetFontSpecFromCharFormat(format, paragraph).size);

    EXPECT_ASSERTION(control.GetCharFormatFromFontSpec(GFontSpec(), nullptr, &paragraph),
                     "WinSmartRichEdit::GetCharFormatFromFontSpec");
    EXPECT_ASSERTION(control.GetStyledText(nullptr), "WinSmartRichEdit::GetStyledText");
}

TEST(RichEditRuns, EachStretchOfOneFontIsOneRunAndAnEmptyControlOneEmptyRun)
{
    // A dialog's field: the runs start from the default font.
    CWinSmartRichEdit control;
    GStyledText styled;
    control.GetStyledText(&styled);
    ASSERT_EQ(1u, styled.GetStyleRuns().size());
    EXPECT_EQ(0u, styled.GetStyleRuns()[0].start);
    EXPECT_EQ(0u, styled.GetStyleRuns()[0].end);
    EXPECT_TRUE(styled.GetStyleRuns()[0].fontSpec == GFontSpec());

    GFontSpec plain;
    GFontSpec bold;
    bold.styles.bold = true;
    const struct
    {
        GStyledText in;
        // The expected runs as start and exclusive end. In "a\nb" the break is character 1, so the
        // bold run 0 to 2 includes it. With one font throughout, the break does not split the run:
        // 0 to 3.
        std::vector<std::pair<std::uint32_t, std::uint32_t>> runs;
    } cases[] = {
        {GStyledText(L"ab", {GStyleRun(0, 1, plain), GStyleRun(1, 2, bold)}), {{0, 1}, {1, 2}}},
        {GStyledText(L"ab", {GStyleRun(0, 2, plain)}), {{0, 2}}},
        // A line break goes with the text before it.
        {GStyledText(L"a\nb", {GStyleRun(0, 2, bold), GStyleRun(2, 3, plain)}), {{0, 2}, {2, 3}}},
        {GStyledText(L"a\nb", {GStyleRun(0, 3, plain)}), {{0, 3}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.runs));
        // The same control takes all the cases, so each also checks that the former text and runs
        // are replaced.
        control.SetStyledText(c.in);
        control.GetStyledText(&styled);
        EXPECT_EQ(c.in.GetText(), styled.GetText());
        std::vector<std::pair<std::uint32_t, std::uint32_t>> runs;
        for (const GStyleRun& run : styled.GetStyleRuns())
            runs.emplace_back(run.start, run.end);
        EXPECT_EQ(c.runs, runs);
        EXPECT_EQ(c.in.GetStyleRuns()[0].fontSpec.styles.bold, styled.GetStyleRuns()[0].fontSpec.styles.bold);
    }
}

TEST_F(InPlaceEdit, WithoutAnEditWindowTheQueriesGiveTheirDefaults)
{
    EXPECT_FALSE(mEdit.HasEditWindow());
    // mFont reaches the edit through Open, which this test never calls, so this 12 is the edit's
    // own default.
    EXPECT_EQ(12, mEdit.OSGetSelectionFontSize());
    const GXColor color = mEdit.OSGetSelectionColor();
    EXPECT_EQ(0, color.red);
    EXPECT_EQ(0, color.green);
    EXPECT_EQ(0, color.blue);
    EXPECT_EQ(0xFFFF, color.alpha);
    EXPECT_FALSE(mEdit.OSIsSelectionBold());
    EXPECT_FALSE(mEdit.OSIsSelectionItalic());
    EXPECT_FALSE(mEdit.OSIsSelectionUnderlined());
    EXPECT_FALSE(mEdit.OSKeepsTypingUndo());
    // These three have no result to compare; the test is that they return when there is no window
    // to act on.
    mEdit.OSInsertText(L"x");
    mEdit.OSSetStyledText(GStyledText(L"x"));
    mEdit.OSApplyStyle(28, nullptr);
}

TEST_F(InPlaceEdit, DestroyingEndsTheEditEverywhere)
{
    Open(L"abc");
    // A QPointer becomes null when its widget is deleted, so the test can ask whether the control
    // is gone without touching freed memory.
    QPointer<CWinSmartRichEdit> control = Control();
    ASSERT_FALSE(control.isNull());
    mEdit.OSDestroy();
    EXPECT_EQ(nullptr, mEdit.platformEdit);
    EXPECT_EQ(nullptr, CWinTarn::GetApp()->GetCurrentInPlaceEdit());
    // No event loop has run since OSDestroy, so the control was deleted at once and not left for
    // later.
    EXPECT_TRUE(control.isNull());

    // The edit can be used again, and its destructor ends a running one.
    {
        GXEdit second;
        second.OSCreate(mElement, 106, mFont, false, L"x", GXColor(), true);
        // The pointer now follows the second control, so that the check after the block shows that
        // the destructor deleted it.
        control = Control();
        EXPECT_TRUE(control->IsTransparent());
    }
    EXPECT_TRUE(control.isNull());
    EXPECT_EQ(nullptr, CWinTarn::GetApp()->GetCurrentInPlaceEdit());
}

TEST_F(InPlaceEdit, EscapeAndWithTheFlagTheKeysThatLeaveTheTextGoToTheOwner)
{
    const struct
    {
        bool navigationKeysLeave;
        int key;
        // In "abc", Left leaves the text from 0 and Right from 3; from 1 both just move the caret.
        // Up and Down leave from the single line.
        std::int32_t caret;
        std::int32_t handed; // 0: the edit keeps the key
    } cases[] = {
        {false, Qt::Key_Escape, 1, 6}, {false, Qt::Key_Tab, 1, 0},   {false, Qt::Key_Left, 0, 0},
        {true, Qt::Key_Escape, 1, 6},  {true, Qt::Key_Tab, 1, 8},    {true, Qt::Key_Up, 1, 3},
        {true, Qt::Key_Down, 1, 4},    {true, Qt::Key_Left, 0, 1},   {true, Qt::Key_Left, 1, 0},
        {true, Qt::Key_Right, 3, 2},   {true, Qt::Key_Right, 1, 0},  {true, Qt::Key_Return, 1, 7},
        {false, Qt::Key_Return, 1, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.key);
        Open(L"abc", c.navigationKeysLeave);
        mEdit.OSSetSelection(c.caret, c.caret);
        mElement->mCommands.clear();
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
        QCoreApplication::sendEvent(Control(), &press);
        // The whole list is compared, so a key handed over twice would fail as well as one not
        // handed over.
        EXPECT_EQ(c.handed ? std::vector<std::int32_t>{c.handed} : std::vector<std::int32_t>{},
                  mElement->mCommands);
        mEdit.OSDestroy();
    }
}
} // namespace
