// The message box with buttons of free text, laid out to its message, and
// the progress window.
#include "ModalDialogs.h"

#include "CWinChildView.h"
#include "CWinCustomMessageDlg.h"
#include "CWinMainFrame.h"
#include "CWinProgressDlg.h"
#include "CWinTarn.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// Compares message box geometry with formulas without entering a modal loop, then runs boxes
// through DoModal to check which index each way out returns; the progress window is updated
// directly. The tests share the one application object reached here, including its main frame
// pointer and its dialog IDs, so a test that replaces the main frame has to put the earlier one
// back.
CWinTarn& App()
{
    return *CWinTarn::GetApp();
}

// Makes OnInitDialog callable from the tests, so that a box can be laid out and measured without
// DoModal blocking. The texts are set in the constructor because the layout depends on them.
class Box : public CWinCustomMessageDlg
{
public:
    Box(const std::wstring& message, const std::vector<std::wstring>& buttons)
    {
        SetTitle(L"Question");
        SetMessage(message);
        SetButtonTexts(buttons);
    }
    using CWinCustomMessageDlg::OnInitDialog;
    // Button IDs run consecutively from kFirstButtonID. An index past the texts given still finds
    // its widget, which is hidden.
    QWidget* Button(int i) const { return GetDlgItem(kFirstButtonID + i); }
    QWidget* Text() const { return GetDlgItem(kMessageID); }
};

constexpr int s = CWinCustomMessageDlg::kSpacing;

// Without a main frame the primary screen is the reference area.
class NoFrame : public ::testing::Test
{
protected:
    // The initialiser saves the current frame before the body clears it. The destructor restores
    // it even when an assertion ends the test early.
    NoFrame() : mPrevious(App().GetMainFrame()) { App().SetMainFrame(nullptr); }
    ~NoFrame() override { App().SetMainFrame(mPrevious); }
    CWinMainFrame* mPrevious;
};

TEST_F(NoFrame, TheVisibleButtonsAreCentredBelowTheText)
{
    const std::wstring message = L"The sensor changed while data was being collected. What should be done?";
    for (int count = 1; count <= 3; ++count)
    {
        const std::vector<std::wstring> all = {L"Keep", L"Replace", L"Cancel"};
        Box box(message, std::vector<std::wstring>(all.begin(), all.begin() + count));
        box.OnInitDialog();
        const int W = box.width();
        const int w = box.Button(0)->width();
        // The row takes count buttons and count + 1 gaps, and x0 is half of what is left over. The
        // clamp keeps a row wider than the box from starting at a negative position.
        const int x0 = std::max(0, (W - w * count - (count + 1) * s) / 2);
        for (int i = 0; i < 3; ++i)
        {
            // Hidden buttons are placed too, continuing the same row, so all three are checked
            // whatever the count.
            EXPECT_EQ(box.Button(i)->x(), x0 + (i + 1) * s + i * w) << count;
            // The box itself has not been shown, so isVisible() would be false for every button;
            // isVisibleTo asks whether the button would appear along with the box.
            EXPECT_EQ(box.Button(i)->isVisibleTo(&box), i < count) << count;
        }
        // The row has as much room on its left as on its right.
        const int left = box.Button(0)->x();
        const int right = W - (box.Button(count - 1)->x() + w);
        // Both sides come to x0 + s, but the integer division in x0 drops half a pixel when the
        // leftover is odd, which makes the right side one pixel wider.
        EXPECT_LE(std::abs(left - right), 1) << count;
        EXPECT_EQ(box.Text()->geometry().topLeft(), QPoint(s, s));
        EXPECT_EQ(box.Button(0)->y(), box.Text()->height() + 2 * s);
        // One spacing above the text, one between text and buttons, and two below the buttons.
        EXPECT_EQ(box.height(), box.Text()->height() + box.Button(0)->height() + 4 * s);
        EXPECT_EQ(W, box.Text()->width() + 2 * s);
    }
}

TEST_F(NoFrame, AShortMessageWithLongButtonsIsAsWideAsTheButtons)
{
    Box box(L"Go?", {L"Continue the collection", L"Stop and keep the data", L"Stop and discard the data"});
    box.OnInitDialog();
    const int w = box.Button(0)->width();
    // Here the buttons set the width: 3w + 4s for the row plus 2s. The leftover is then 2s, so x0
    // is s and the first button starts at 2s.
    EXPECT_EQ(box.width(), 3 * w + 4 * s + 2 * s);
    EXPECT_EQ(box.Button(0)->x(), s + s) << "x0 is one spacing";
}

TEST_F(NoFrame, LineBreaksGrowTheTextButNeverBeyondTheLimit)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const GIntRect reference = CWinCustomMessageDlg::GetReferenceArea();
    EXPECT_EQ(reference.left, screen.left());
    // The reference area's bottom lies one past the last pixel row, whereas QRect::bottom() is
    // that last row, hence top plus height.
    EXPECT_EQ(reference.bottom, screen.top() + screen.height());

    Box one(L"One line", {L"OK"});
    one.OnInitDialog();
    Box three(L"One line\nTwo lines\nThree lines", {L"OK"});
    three.OnInitDialog();
    EXPECT_GT(three.Text()->height(), one.Text()->height());

    std::wstring many;
    for (int i = 0; i < 400; ++i)
        many += L"Line " + std::to_wstring(i) + L"\n";
    Box tall(many, {L"OK"});
    tall.OnInitDialog();
    // Four hundred lines would need more height than the screen offers, so the text stops at 200
    // pixels less than the reference area's bottom.
    EXPECT_EQ(tall.Text()->height(), reference.bottom - 200);
}

TEST(CustomMessageBox, AMinimisedFrameLaysTheBoxOutAgainstAQuarterOfTheScreen)
{
    CWinMainFrame frame;
    auto* view = new CWinChildView(&frame);
    frame.setCentralWidget(view);
    frame.SetActiveView(view);
    frame.setGeometry(50, 60, 700, 500);
    CWinMainFrame* previous = App().GetMainFrame();
    // The frame is a local object: the application must get its previous pointer back before this
    // test returns, or it would keep one to a destroyed window.
    App().SetMainFrame(&frame);

    frame.show();
    const QPoint viewAt = view->mapToGlobal(QPoint(0, 0));
    GIntRect reference = CWinCustomMessageDlg::GetReferenceArea();
    EXPECT_EQ(reference.left, viewAt.x());
    EXPECT_EQ(reference.top, viewAt.y());
    EXPECT_EQ(reference.right - reference.left, view->width());

    frame.showMinimized();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // The area is worked out at each call, so it has to be fetched again after the window's state
    // changes. Half the available width and half the height, offset by 20, make the quarter: 1920
    // x 1040 available gives right 980 and bottom 540.
    reference = CWinCustomMessageDlg::GetReferenceArea();
    EXPECT_EQ(reference.left, 20);
    EXPECT_EQ(reference.top, 20);
    EXPECT_EQ(reference.right, 20 + available.width() / 2);
    EXPECT_EQ(reference.bottom, 20 + available.height() / 2);
    App().SetMainFrame(previous);
}

// Each way out of the box answers a button it has.
TEST(CustomMessageBox, EveryWayOutAnswersAVisibleButton)
{
    // DoModal answers by itself while the user interface is off, as the next test checks, so the
    // clicks and keys below need it on.
    ScopedUserInterface ui(true);
    struct Case
    {
        const char* name;
        std::vector<std::wstring> buttons;
        // Escape gives the last button's index: 2 of three, 1 of two, 0 of one. Without any
        // buttons, Enter gives 1 and Escape gives 2.
        int action; // 0-2: click that button; 3: Enter; 4: Escape; 5: Enter on the second button
        int expected;
    } cases[] = {
        {"first", {L"A", L"B", L"C"}, 0, 0},
        {"second", {L"A", L"B", L"C"}, 1, 1},
        {"third", {L"A", L"B", L"C"}, 2, 2},
        {"Escape, three buttons", {L"A", L"B", L"C"}, 4, 2},
        {"Escape, two buttons", {L"A", L"B"}, 4, 1},
        {"Escape, one button", {L"A"}, 4, 0},
        {"Enter presses the focused first button", {L"A", L"B"}, 3, 0},
        {"Enter on the focused second button", {L"A", L"B"}, 5, 1},
        {"Enter without buttons", {}, 3, 1},
        {"Escape without buttons", {}, 4, 2},
    };
    for (const Case& c : cases)
    {
        Box box(L"Which one?", c.buttons);
        // Registered before DoModal, which does not return until the box closes. The lambda runs
        // inside that call, so its references to box and c are still valid.
        WhenModalShows(
            [&](QWidget* shown)
            {
                if (c.action < 3)
                    static_cast<QPushButton*>(box.Button(c.action))->click();
                else if (c.action == 5)
                {
                    // Focus starts on the first button, where Enter would answer 0; it has to move
                    // before the key is sent for the answer to be 1.
                    box.Button(1)->setFocus();
                    PressKey(box.Button(1), Qt::Key_Return);
                }
                else
                    PressKey(shown, c.action == 3 ? Qt::Key_Return : Qt::Key_Escape);
            });
        EXPECT_EQ(box.DoModal(), c.expected) << c.name;
    }
}

// Without user interface: the second button (where callers put the choice
// that changes nothing), never a button the box does not have.
TEST(CustomMessageBox, WithoutUserInterfaceItAnswersAButtonItHasAndPausesNothing)
{
    // A precondition: with the interface on, DoModal below would wait for input that no one gives.
    ASSERT_FALSE(App().IsUIEnabled());
    const struct
    {
        std::vector<std::wstring> buttons;
        int expected;
    } cases[] = {{{L"A", L"B", L"C"}, 1}, {{L"A", L"B"}, 1}, {{L"A"}, 0}, {{L"A", L"", L"C"}, 0}, {{}, 1}};
    for (const auto& c : cases)
    {
        Box box(L"Which one?", c.buttons);
        EXPECT_FALSE(box.AreLiveReadoutsPaused());
        // The box's ID is on top as soon as the box is constructed, before DoModal is called.
        EXPECT_EQ(App().GetTopDialogID(), CWinCustomMessageDlg::kTemplateID);
        EXPECT_EQ(box.DoModal(), c.expected) << c.buttons.size();
    }
}

TEST(CustomMessageBox, RendersItsMessageAndButtons)
{
    CWinMainFrame* previous = App().GetMainFrame();
    App().SetMainFrame(nullptr);
    Box box(L"A file of that name exists already.\nReplace it, keep both, or choose another name?",
            {L"Replace", L"Keep both", L"Choose a name"});
    box.OnInitDialog();
    const QImage image = box.grab().toImage();
    // Restored right after the picture is taken, ahead of the checks.
    App().SetMainFrame(previous);
    // The grabbed image is in device pixels, the box's width in logical ones; at a ratio of 2 the
    // image is twice as wide.
    EXPECT_EQ(image.width(), box.width() * image.devicePixelRatio());
    // The picture is written only when the environment variable names a folder.
    if (const char* folder = std::getenv("DUNMAR_RENDER_FOLDER"))
        image.save(QString::fromLocal8Bit(folder) + QStringLiteral("/custom-message.png"));
}

TEST(ProgressWindow, TheBarShowsTruncatedPercentAndTheTimeLineStaysEmpty)
{
    // Taken before the window exists; the inner block destroys the window, and the count must then
    // be back at this depth.
    const int depth = App().GetDialogIDCount();
    {
        CWinProgressDlg window;
        EXPECT_EQ(App().GetTopDialogID(), CWinProgressDlg::kTemplateID);
        EXPECT_FALSE(window.isModal());
        struct Case
        {
            // The position is 100 * value / maximum without rounding up: 1 of 3 gives 33. A
            // maximum of 0 gives 0 instead of a division by zero. One window serves all cases, so
            // the bar must also be able to move back, as from 100 to 50.
            int maximum;
            std::uint32_t value;
            int position;
        } cases[] = {
            {200, 200, 100}, {200, 100, 50}, {3, 1, 33}, {4000000, 3000000, 75}, {0, 10, 0}, {100, 0, 0},
        };
        for (const Case& c : cases)
        {
            window.SetMaximum(c.maximum);
            window.Update(L"Opening", L"Run 1", c.value, 125);
            EXPECT_EQ(window.GetBarPosition(), c.position) << c.value << " of " << c.maximum;
            // Holds although each update passes 125 as its last argument.
            EXPECT_TRUE(window.GetTimeRemainingText().isEmpty());
        }
        EXPECT_EQ(window.GetHeadingText(), QStringLiteral("Opening"));
        EXPECT_EQ(window.GetDetailText(), QStringLiteral("Run 1"));
    }
    EXPECT_EQ(App().GetDialogIDCount(), depth);
}
} // namespace
