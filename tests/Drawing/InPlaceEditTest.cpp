// The in-place edit over a page element: where its window goes, the edit
// commands, inserting text, the style commands and queries, styled text in
// and out, the keys it hands to its owner, and its end.
#include "CWinSmartRichEdit.h"
#include "CWinTarn.h"
#include "CWinXPage.h"
#include "GStyledText.h"
#include "GXEdit.h"
#include "PageElementFixture.h"

#include <QKeyEvent>
#include <QPointer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Lists the key commands the edit hands over.
class KeyedElement : public TestElement
{
public:
    using TestElement::TestElement;
    void XHandleKeyCommand(std::int32_t command) override { mCommands.push_back(command); }
    std::vector<std::int32_t> mCommands;
};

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
    ~InPlaceEdit() override { mEdit.OSDestroy(); }

    void Open(const std::wstring& text, bool navigationKeysLeave = false)
    {
        mEdit.OSCreate(mElement, 105, mFont, navigationKeysLeave, text, GXColor(0xFFFF, 0xFFFF, 0xFFFF), false);
        ASSERT_TRUE(mEdit.HasEditWindow());
    }
    static CWinSmartRichEdit* Control() { return CWinTarn::GetApp()->GetCurrentInPlaceEdit(); }
    std::pair<std::int32_t, std::int32_t> Selection()
    {
        std::int32_t start = -1;
        std::int32_t end = -1;
        mEdit.OSGetSelection(&start, &end);
        return {start, end};
    }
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

    mEdit.OSSetBounds(&mPage->GetDrawingContext(), GRealRect(0.1, 0.1, 1.1, 0.4));
    const QRect placed = Control()->geometry();
    EXPECT_EQ(149, placed.left());
    EXPECT_EQ(221, placed.top());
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

    EXPECT_TRUE(mEdit.OSHandleEditMenuMessage(24));
    EXPECT_EQ((std::pair<std::int32_t, std::int32_t>(0, 2)), Selection());
    EXPECT_FALSE(mEdit.OSHandleEditMenuMessage(16));
    EXPECT_EQ(L"ac", mEdit.OSGetText());
    EXPECT_EQ((std::pair<std::int32_t, std::int32_t>(0, 2)), Selection());

    mEdit.OSSetSelection(0, 1);
    EXPECT_TRUE(mEdit.OSHandleEditMenuMessage(13)); // cut
    EXPECT_EQ(L"c", mEdit.OSGetText());
    mEdit.OSSetSelection(-1, -1); // the end
    EXPECT_TRUE(mEdit.OSHandleEditMenuMessage(15)); // paste
    EXPECT_EQ(L"ca", mEdit.OSGetText());
    EXPECT_TRUE(mEdit.OSHandleEditMenuMessage(21)); // nothing after the caret: nothing to clear
    EXPECT_EQ(L"ca", mEdit.OSGetText());
}

TEST_F(InPlaceEdit, InsertedTextTakesTheSurroundingStyleAndTheCaretFollowsIt)
{
    Open(L"");
    mEdit.OSSetStyledText(GStyledText(L"abcd", {GStyleRun(0, 4, Font(14, true))}));
    mEdit.OSSetSelection(2, 2);
    mEdit.OSInsertText(L"xyz");
    EXPECT_EQ(L"abxyzcd", mEdit.OSGetText());
    EXPECT_EQ((std::pair<std::int32_t, std::int32_t>(5, 5)), Selection());

    GStyledText styled;
    mEdit.OSGetStyledText(&styled);
    ASSERT_EQ(1u, styled.GetStyleRuns().size());
    const GStyleRun run = styled.GetStyleRuns()[0];
    EXPECT_EQ(0u, run.start);
    EXPECT_EQ(7u, run.end);
    EXPECT_EQ(14, run.fontSpec.size);
    EXPECT_TRUE(run.fontSpec.styles.bold);

    // A selection is replaced; text outside the basic plane counts once.
    mEdit.OSSetSelection(0, 2);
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
    EXPECT_EQ(0xFF00, runs[1].fontSpec.color.red & 0xFF00);
    EXPECT_EQ(0, runs[1].fontSpec.color.green);
}

TEST_F(InPlaceEdit, StyleCommandsApplyToTheSelectionAndTheQueriesReadIt)
{
    Open(L"some text");
    mEdit.OSSetSelection(0, 4);
    const std::int32_t size = 14;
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

TEST_F(InPlaceEdit, WithoutAnEditWindowTheQueriesGiveTheirDefaults)
{
    EXPECT_FALSE(mEdit.HasEditWindow());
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
    mEdit.OSInsertText(L"x");
    mEdit.OSSetStyledText(GStyledText(L"x"));
    mEdit.OSApplyStyle(28, nullptr);
}

TEST_F(InPlaceEdit, DestroyingEndsTheEditEverywhere)
{
    Open(L"abc");
    QPointer<CWinSmartRichEdit> control = Control();
    ASSERT_FALSE(control.isNull());
    mEdit.OSDestroy();
    EXPECT_EQ(nullptr, mEdit.platformEdit);
    EXPECT_EQ(nullptr, CWinTarn::GetApp()->GetCurrentInPlaceEdit());
    EXPECT_TRUE(control.isNull());

    // The edit can be used again, and its destructor ends a running one.
    {
        GXEdit second;
        second.OSCreate(mElement, 106, mFont, false, L"x", GXColor(), true);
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
        EXPECT_EQ(c.handed ? std::vector<std::int32_t>{c.handed} : std::vector<std::int32_t>{},
                  mElement->mCommands);
        mEdit.OSDestroy();
    }
}
} // namespace
