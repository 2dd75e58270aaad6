// Clipboard text through the main frame's active view, text measuring in the
// dialog font, and the message rectangle rules (checked as relations between
// measured widths, not as pixel counts).
#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "GApplicationBrain.h"
#include "GIntRect.h"
#include "GMainWindow.h"
#include "GTextUtils.h"
#include "ModalDialogs.h"
#include "PlatformClipboard.h"
#include "TestBrains.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A brain with its main-window model, which takes the application's frame.
class BrainWithMainWindow : public GApplicationBrain
{
public:
    BrainWithMainWindow() : GApplicationBrain(TopLevelObjects(TopLevelObjects::kMainWindow)) {}
};

// The main frame with its active view, recorded by the application, and the
// brain whose main-window model reaches them.
class ClipboardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mFrame = std::make_unique<CWinMainFrame>();
        mView = new CWinChildView(mFrame.get());
        mFrame->SetActiveView(mView);
        CWinTarn::GetApp()->SetMainFrame(mFrame.get());
        mBrain = std::make_unique<BrainWithMainWindow>();
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        mBrain.reset();
        CWinTarn::GetApp()->SetMainFrame(nullptr);
        mFrame.reset();
        QGuiApplication::clipboard()->clear();
    }

    std::unique_ptr<CWinMainFrame> mFrame;
    CWinChildView* mView = nullptr;
    std::unique_ptr<BrainWithMainWindow> mBrain;
};

// While it lives the user interface is on, and every message box that shows
// is recorded and answered with OK.
class BoxWatcher
{
public:
    BoxWatcher() : mInterface(true)
    {
        mTimer.setInterval(1);
        QObject::connect(&mTimer, &QTimer::timeout, &mTimer,
                         [this]
                         {
                             auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                             if (!box || !box->isVisible())
                                 return;
                             mTexts.push_back(box->text().toStdWString());
                             box->button(QMessageBox::Ok)->click();
                         });
        mTimer.start();
    }
    const std::vector<std::wstring>& Texts() const { return mTexts; }

private:
    ScopedUserInterface mInterface;
    QTimer mTimer;
    std::vector<std::wstring> mTexts;
};

void PutOnClipboard(const QString& text, bool withCustomFormat)
{
    auto* data = new QMimeData;
    if (!text.isNull())
        data->setText(text);
    if (withCustomFormat)
        data->setData(QStringLiteral("application/x-dunmar-test"), QByteArray("custom"));
    QGuiApplication::clipboard()->setMimeData(data);
}

bool HasCustomFormat()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->data(QStringLiteral("application/x-dunmar-test")) == QByteArray("custom");
}

int Width(const std::wstring& text)
{
    return GTextUtils::OSGetTextWidthInDialogFont(text);
}

int WidthOf(const GIntRect& rect)
{
    return std::abs(rect.right - rect.left);
}

int HeightOf(const GIntRect& rect)
{
    return rect.bottom - rect.top;
}

bool IsEmpty(const GIntRect& rect)
{
    return rect.top == 0 && rect.left == 0 && rect.bottom == 0 && rect.right == 0;
}

GIntRect Rect(int left, int top, int right, int bottom)
{
    GIntRect rect;
    rect.left = left;
    rect.top = top;
    rect.right = right;
    rect.bottom = bottom;
    return rect;
}
} // namespace

TEST_F(ClipboardTest, TextRoundTripsThroughTheClipboard)
{
    const std::wstring text = L"Zeit (s)\tWeg (m)\r\n0,5\t1.25 \u00B5 \u4E16 \U0001F600";
    EXPECT_TRUE(GTextUtils::OSCopyTextToClipboard(text, true));
    EXPECT_TRUE(GTextUtils::OSIsTextOnClipboard());
    // Other programs read it as the system's text.
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdWString(), text);
    std::wstring pasted;
    EXPECT_TRUE(GTextUtils::OSGetTextFromClipboard(&pasted));
    EXPECT_EQ(pasted, text);
    EXPECT_EQ(PlatformClipboard::GetOwner(), nullptr) << "the clipboard is closed again";

    // Text put there by another program is read as well; the data ends at a zero.
    PutOnClipboard(QStringLiteral("from elsewhere"), false);
    EXPECT_TRUE(GTextUtils::OSGetTextFromClipboard(&pasted));
    EXPECT_EQ(pasted, L"from elsewhere");
    EXPECT_TRUE(GTextUtils::OSCopyTextToClipboard(std::wstring(L"ab\0cd", 5), true));
    EXPECT_TRUE(GTextUtils::OSGetTextFromClipboard(&pasted));
    EXPECT_EQ(pasted, L"ab");
    // A text that begins with U+FEFF keeps it: here it is a character, not
    // a byte-order mark.
    EXPECT_TRUE(GTextUtils::OSCopyTextToClipboard(L"\uFEFF\u8AFFx", true));
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdWString(), L"\uFEFF\u8AFFx");
    EXPECT_TRUE(GTextUtils::OSGetTextFromClipboard(&pasted));
    EXPECT_EQ(pasted, L"\uFEFF\u8AFFx");
}

TEST_F(ClipboardTest, EmptyingFirstDropsTheOtherFormats)
{
    for (bool emptyFirst : {false, true})
    {
        PutOnClipboard(QStringLiteral("old"), true);
        EXPECT_TRUE(GTextUtils::OSCopyTextToClipboard(L"new", emptyFirst));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("new")) << emptyFirst;
        EXPECT_EQ(HasCustomFormat(), !emptyFirst) << emptyFirst;
    }
}

TEST_F(ClipboardTest, PastingWithoutTextFailsQuietly)
{
    BoxWatcher boxes;
    PutOnClipboard(QString(), true);
    EXPECT_FALSE(GTextUtils::OSIsTextOnClipboard());
    std::wstring pasted = L"unchanged";
    EXPECT_FALSE(GTextUtils::OSGetTextFromClipboard(&pasted));
    EXPECT_EQ(pasted, L"unchanged");
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(GTextUtils::OSGetTextFromClipboard(&pasted));
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(ClipboardTest, AClipboardHeldOpenElsewhereShowsTheError)
{
    PutOnClipboard(QStringLiteral("held"), false);
    const std::wstring error = GTextUtils::GetStringByKey(L"ZUZI_CLIPBOARD_ERROR");
    int other = 0;
    ASSERT_TRUE(PlatformClipboard::Open(&other));
    {
        BoxWatcher boxes;
        // Asking whether text is there needs no opening.
        EXPECT_TRUE(GTextUtils::OSIsTextOnClipboard());
        EXPECT_FALSE(GTextUtils::OSCopyTextToClipboard(L"new", true));
        std::wstring pasted = L"unchanged";
        EXPECT_FALSE(GTextUtils::OSGetTextFromClipboard(&pasted));
        EXPECT_EQ(pasted, L"unchanged");
        EXPECT_EQ(boxes.Texts(), std::vector<std::wstring>({error, error}));
    }
    EXPECT_TRUE(PlatformClipboard::Close());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("held"));
}

TEST_F(ClipboardTest, WithoutAnActiveViewEveryOperationFails)
{
    PutOnClipboard(QStringLiteral("there"), false);
    const std::wstring error = GTextUtils::GetStringByKey(L"ZUZI_CLIPBOARD_ERROR");
    auto expectFailures = [&](const char* what)
    {
        BoxWatcher boxes;
        EXPECT_FALSE(GTextUtils::OSIsTextOnClipboard()) << what;
        EXPECT_FALSE(GTextUtils::OSCopyTextToClipboard(L"new", true)) << what;
        std::wstring pasted;
        EXPECT_FALSE(GTextUtils::OSGetTextFromClipboard(&pasted)) << what;
        EXPECT_EQ(boxes.Texts(), std::vector<std::wstring>({error, error})) << what;
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("there")) << what;
    };
    mBrain.reset();
    expectFailures("no application brain");
    {
        GApplicationBrain brainWithoutMainWindow{TopLevelObjects(TopLevelObjects::kNone)};
        expectFailures("no main-window model");
    }
    CWinTarn::GetApp()->SetMainFrame(nullptr);
    mBrain = std::make_unique<BrainWithMainWindow>();
    expectFailures("no main frame");
    mBrain.reset();
    CWinTarn::GetApp()->SetMainFrame(mFrame.get());
    mBrain = std::make_unique<BrainWithMainWindow>();
    mFrame->SetActiveView(nullptr);
    expectFailures("frame without a view");
    mFrame->SetActiveView(mView);
    delete mView;
    expectFailures("view deleted");
}

TEST_F(ClipboardTest, OtherThreadsDoNotTouchTheClipboard)
{
    PutOnClipboard(QStringLiteral("main"), false);
    bool isText = true;
    bool copied = true;
    bool pasted = true;
    RunOnWorkerWithEvents(
        [&]
        {
            std::wstring text;
            isText = GTextUtils::OSIsTextOnClipboard();
            copied = GTextUtils::OSCopyTextToClipboard(L"worker", true);
            pasted = GTextUtils::OSGetTextFromClipboard(&text);
        });
    EXPECT_FALSE(isText);
    EXPECT_FALSE(copied);
    EXPECT_FALSE(pasted);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("main"));
}

TEST_F(ClipboardTest, TextWidthInTheDialogFont)
{
    EXPECT_EQ(Width(L""), 0);
    const int short_ = Width(L"iiii");
    EXPECT_GT(short_, 0);
    EXPECT_GT(Width(L"iiiiiiii"), short_);
    EXPECT_GT(Width(L"WWWW"), short_);
    // Widths add up, give or take kerning and rounding.
    EXPECT_NEAR(Width(L"Hello world"), Width(L"Hello") + Width(L" world"), 2);
    // Set on one line: a line feed does not start a second line.
    EXPECT_GE(Width(L"Hello\nworld"), Width(L"Helloworld"));
    // Measured on the default screen when there is no view.
    const int withView = Width(L"Hello world");
    mFrame->SetActiveView(nullptr);
    EXPECT_EQ(Width(L"Hello world"), withView);
}

TEST_F(ClipboardTest, MessageRectangleRules)
{
    const GIntRect limit = Rect(0, 0, 2000, 2000);
    const int lineHeight = 13;

    // An empty message has no rectangle.
    EXPECT_TRUE(IsEmpty(GTextUtils::CalculateMessageTextRect(L"", limit, lineHeight, 50)));

    // A short one-line message keeps its single line: its own width plus the
    // margin, over the line, the extra line and the closing line.
    {
        const std::wstring text = L"Done.";
        ASSERT_LE(Width(text), 3 * 2 * lineHeight);
        const GIntRect rect = GTextUtils::CalculateMessageTextRect(text, limit, lineHeight, 50);
        EXPECT_EQ(rect.left, 0);
        EXPECT_EQ(rect.top, 0);
        EXPECT_EQ(WidthOf(rect), Width(text) + 25);
        EXPECT_EQ(HeightOf(rect), 3 * lineHeight);
    }

    // A long one-line message is narrowed character by character: its width
    // is that of a beginning of the text, and it stops at most three times as
    // wide as high (without the closing line).
    {
        std::wstring text;
        for (int i = 0; i < 12; ++i)
            text += L"The sensor was not found on any channel. ";
        const GIntRect rect = GTextUtils::CalculateMessageTextRect(text, limit, lineHeight, 50);
        ASSERT_FALSE(IsEmpty(rect));
        EXPECT_LT(WidthOf(rect), Width(text) + 25);
        EXPECT_GT(HeightOf(rect), 3 * lineHeight);
        EXPECT_LE(WidthOf(rect) - 25, 3 * (HeightOf(rect) - lineHeight));
        bool isPrefixWidth = false;
        for (size_t n = 1; n <= text.size() && !isPrefixWidth; ++n)
            isPrefixWidth = Width(text.substr(0, n)) + 25 == WidthOf(rect);
        EXPECT_TRUE(isPrefixWidth);

        // A minimum width larger than the message stops the narrowing after
        // its first step: the text without its last character.
        const GIntRect wideLimit = Rect(0, 0, 100000, 100000);
        ASSERT_LT(Width(text), wideLimit.right);
        const GIntRect wide = GTextUtils::CalculateMessageTextRect(text, wideLimit, lineHeight, 5000);
        EXPECT_EQ(WidthOf(wide), Width(text.substr(0, text.size() - 1)) + 25);
    }

    // Lines separated by line feeds: the longest line's length is the first
    // line length, measured from the start of the text.
    {
        const std::wstring text = L"ab\nthe longest line here\nxy\n";
        const size_t longest = std::wstring(L"the longest line here").size();
        const int tall = 60;
        const GIntRect rect = GTextUtils::CalculateMessageTextRect(text, limit, tall, 50);
        EXPECT_EQ(WidthOf(rect), Width(text.substr(0, longest)) + 25);
        // Lines: whole length / longest, plus line feeds - 1, plus the closing line.
        EXPECT_EQ(HeightOf(rect), tall * (static_cast<int>(text.size() / longest) + 2 + 1));
    }

    // Clipped to the limit.
    {
        const GIntRect small = Rect(20, 10, 60, 30);
        const GIntRect rect = GTextUtils::CalculateMessageTextRect(L"A message that is wider than the limit",
                                                                   small, lineHeight, 10);
        EXPECT_GE(rect.left, small.left);
        EXPECT_GE(rect.top, small.top);
        EXPECT_LE(rect.right, small.right);
        EXPECT_LE(rect.bottom, small.bottom);
    }
}

TEST_F(ClipboardTest, MessageLayoutNeverDividesByZero)
{
    // Texts without width, limits without width, lines without height: the
    // layout ends (the sanitizers stop at any division by zero).
    const std::wstring zeroWidth = L"\u200B\u200B\u200B";
    const std::wstring texts[] = {zeroWidth, L"\n\n\n", L"x", L"Some longer message text\n", L"\nx"};
    const GIntRect limits[] = {Rect(0, 0, 0, 0), Rect(0, 0, 1000, 1000), Rect(50, 50, 10, 10)};
    for (const std::wstring& text : texts)
        for (const GIntRect& limit : limits)
            for (int lineHeight : {0, 13, -5})
                for (int minWidth : {0, 50})
                {
                    const GIntRect rect =
                        GTextUtils::CalculateMessageTextRect(text, limit, lineHeight, minWidth);
                    if (Width(text) == 0)
                    {
                        EXPECT_TRUE(IsEmpty(rect));
                    }
                }
}
