// The self-drawn static texts (aligned text, shortened paths with the whole
// path as tip) and the application's tooltip window.
#include "AssertionTesting.h"

#include "CPainterDC.h"
#include "CWinSmartStatic.h"
#include "CWinSmartStaticPath.h"
#include "CWinToolTipWnd.h"
#include "GDrawing.h"
#include "WUtils.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QImage>
#include <QPainter>
#include <QToolTip>
#include <QWidget>

#include <cmath>
#include <string>

namespace
{
// The box of the pixels darker than mid grey.
QRect Inked(const QImage& image)
{
    // Uniting with a null QRect gives back the other rectangle, so the box starts at the first
    // dark pixel. With no dark pixel it stays empty, which callers must rule out before they read
    // its edges.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

QImage Render(QWidget& widget, const std::string& name)
{
    // The image has exactly the widget's size, so pixel positions in it are widget coordinates.
    QImage image(widget.size(), QImage::Format_RGB32);
    // Magenta has a qGray of (255 * 11 + 255 * 5) / 32 = 127, just below the limit of 128 in
    // Inked. A pixel the widget leaves unpainted therefore counts as ink and widens the box.
    image.fill(Qt::magenta);
    widget.render(&image);
    // TempDir ends with a path separator, so the name can be appended directly. The result of save
    // is ignored, so a picture that cannot be written fails no test.
    image.save(QString::fromStdString(std::string(::testing::TempDir()) + name + ".png"));
    return image;
}

TEST(SmartStatic, DrawsItsTextAlignedAndVerticallyCentred)
{
    // The ranges are in pixels of a control 200 wide and leave room for different font widths.
    // Only the edge that the alignment fixes is held tightly: left ink starts at 0 to 3, right ink
    // ends at 196 or beyond.
    const struct
    {
        int alignment;
        int minLeft;
        int maxLeft;
        int minRight;
        int maxRight;
    } cases[] = {
        {0, 0, 3, 0, 100},
        {1, 50, 120, 80, 150},
        {2, 100, 200, 196, 200},
        // Any other value is left.
        {5, 0, 3, 0, 100},
    };
    for (const auto& c : cases)
    {
        CWinSmartStatic label;
        label.resize(200, 30);
        label.setText(QStringLiteral("Force (N)"));
        label.SetAlignment(c.alignment);
        const QImage image = Render(label, "static-" + std::to_string(c.alignment));
        const QRect ink = Inked(image);
        ASSERT_FALSE(ink.isEmpty()) << c.alignment;
        EXPECT_GE(ink.left(), c.minLeft) << c.alignment;
        EXPECT_LE(ink.left(), c.maxLeft) << c.alignment;
        EXPECT_GE(ink.right(), c.minRight) << c.alignment;
        EXPECT_LE(ink.right(), c.maxRight) << c.alignment;
        // The 30 rows run from 0 to 29 with their middle at 14.5. The tolerance of 3 allows for
        // glyphs that reach unequally above and below the middle of the line.
        EXPECT_NEAR(15, (ink.top() + ink.bottom()) / 2.0, 3.0) << c.alignment;
        // The whole control is filled with its ground.
        EXPECT_EQ(label.palette().color(label.backgroundRole()).rgb(), image.pixel(0, 0));
        // Together with (0, 0) this is the opposite corner of the 200 x 30 control, so magenta
        // left at either end would show up here.
        EXPECT_EQ(label.palette().color(label.backgroundRole()).rgb(), image.pixel(199, 29));
    }
}

std::wstring LongPath()
{
    // The length is 25 for the start, 30 * 12 + 50 = 410 for the numbered folders and 20 for the
    // name: 455 characters, well over the 300 that the tip test asks for.
    std::wstring path = L"/home/student/Experiments";
    for (int i = 0; i < 30; ++i)
        path += L"/Run number " + std::to_wstring(i);
    return path + L"/Cart on a ramp.tvrk";
}

TEST(SmartStaticPath, ShortensMiddleFoldersToItsWidth)
{
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    CPainterDC dc(&painter);
    CDC::Font font;
    // CompactPath gets the context but no font, so the font selected here must be the same one the
    // width lambda measures with.
    font.family = GDrawing::OSDefaultFontName();
    font.pixelSize = 12;
    dc.SelectFont(font);
    auto width = [&](const std::wstring& text)
    {
        double w = 0.0, h = 0.0;
        dc.MeasureText(font, text, &w, &h);
        return w;
    };
    const std::wstring path = L"/home/student/Experiments/Motion/Cart on a ramp.tvrk";
    // Wide enough: the whole path.
    EXPECT_EQ(path, CWinSmartStaticPath::CompactPath(&dc, path, 1000));
    // Each width is measured from the expected result, so the cases do not depend on the font's
    // metrics. The cast cuts the fraction off and the addition makes up for it: 100.4 becomes 102
    // with 2 added. Folders go from the one next to the name back towards the root, and the name
    // itself is cut last.
    const struct
    {
        int width;
        std::wstring shortened;
    } cases[] = {
        {static_cast<int>(width(L"/home/student/.../Cart on a ramp.tvrk")) + 2,
         L"/home/student/.../Cart on a ramp.tvrk"},
        {static_cast<int>(width(L"/home/.../Cart on a ramp.tvrk")) + 2, L"/home/.../Cart on a ramp.tvrk"},
        {static_cast<int>(width(L"/.../Cart on a ramp.tvrk")) + 2, L"/.../Cart on a ramp.tvrk"},
        // Not even the name fits: as much of it as does.
        {static_cast<int>(width(L".../Cart o...")) + 1, L".../Cart o..."},
        {1, L"..."},
    };
    for (const auto& c : cases)
    {
        const std::wstring shortened = CWinSmartStaticPath::CompactPath(&dc, path, c.width);
        EXPECT_EQ(c.shortened, shortened) << c.width;
    }
    // A name alone keeps its start.
    EXPECT_EQ(L"Cart...", CWinSmartStaticPath::CompactPath(&dc, L"Cart on a ramp.tvrk",
                                                           static_cast<int>(width(L"Cart...")) + 1));
}

TEST(SmartStaticPath, DrawsTheShortPathAndShowsTheWholeOneAsItsTip)
{
    QWidget window;
    window.resize(400, 100);
    // The window owns the label as its child and deletes it when the test ends.
    auto* label = new CWinSmartStaticPath(&window);
    label->setGeometry(10, 10, 260, 20);
    const std::wstring path = LongPath();
    ASSERT_GT(path.size(), 300u);
    label->setText(QString::fromStdWString(path));
    window.show();
    const QImage image = Render(*label, "static-path");
    const QRect ink = Inked(image);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_LT(ink.right(), 260);
    EXPECT_LT(ink.bottom(), 20);

    // Hovering shows the whole path, however long.
    EXPECT_EQ(path, label->GetToolTipText());
    // The point is in the label's own coordinates and must lie within its 260 x 20 pixels. The
    // help event carries it in global coordinates as well.
    const QPoint at(20, 10);
    QHelpEvent help(QEvent::ToolTip, at, label->mapToGlobal(at));
    // sendEvent delivers the event before it returns, so the tip can be checked at once without
    // waiting for a hover delay.
    QApplication::sendEvent(label, &help);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(path, QToolTip::text().toStdWString());
    // QToolTip has one tip for the whole application, so it is put away here and not left showing
    // for the next test.
    QToolTip::hideText();
}

// A reference window on the screen with a tip over it.
class ToolTip : public ::testing::Test
{
protected:
    ToolTip()
    {
        // The size of 300 x 200 is what the edge cases below calculate with.
        mReference.setGeometry(100, 120, 300, 200);
        mReference.show();
        mTip.Create(&mReference);
    }

    // Where the tip shows for a point of the reference window.
    QPoint Shown(int x, int y) const { return mReference.mapToGlobal(QPoint(x, y)) + QPoint(0, 32 - 12); }

    // Members are destroyed in reverse order, so the tip goes before the window it refers to. Keep
    // this order.
    QWidget mReference;
    CWinToolTipWnd mTip;
};

TEST_F(ToolTip, IsAsWideAsItsTextAndTwoSpacesInItsFont)
{
    EXPECT_EQ(&mReference, mTip.GetReferenceWindow());
    EXPECT_FALSE(mTip.isVisible());
    mTip.SetToolTipText(L"Slope: 2.5 m/s", 10, 10);
    EXPECT_TRUE(mTip.isVisible());
    const CDC::Font font = mTip.GetTipFont();
    // The size is 8.9 points: at 96 dots per inch that is 8.9 * 96 / 72 = 11.87 pixels. The
    // tolerance of 1e-9 means the fraction must be kept.
    EXPECT_NEAR(8.9 * mTip.logicalDpiY() / 72.0, font.pixelSize, 1e-9);
    double width = 0.0;
    double height = 0.0;
    CPainterDC::MeasureTextInFont(font, L"Slope: 2.5 m/s  ", &width, &height);
    EXPECT_EQ(static_cast<int>(std::ceil(width)), mTip.GetTipWidth());
    EXPECT_EQ(static_cast<int>(std::ceil(CPainterDC::MeasureFont(font).lineSpacing)), mTip.GetTipHeight());
    EXPECT_EQ(QRect(Shown(10, 10), QSize(mTip.GetTipWidth(), mTip.GetTipHeight())), mTip.geometry());

    // Black frame, pale yellow ground, black text.
    QImage image(mTip.size(), QImage::Format_RGB32);
    mTip.render(&image);
    image.save(QString::fromStdString(std::string(::testing::TempDir()) + "tooltip.png"));
    EXPECT_EQ(qRgb(0, 0, 0), image.pixel(0, 0));
    EXPECT_EQ(qRgb(0, 0, 0), image.pixel(image.width() - 1, image.height() - 1));
    // One pixel in from the corner is already ground, so the frame is a single pixel wide.
    EXPECT_EQ(qRgb(255, 255, 225), image.pixel(1, 1));
    // Two pixels are cut off on each side to leave the frame out. The pale ground is far lighter
    // than mid grey, so only the text can count as ink.
    EXPECT_FALSE(Inked(image.copy(2, 2, image.width() - 4, image.height() - 4)).isEmpty());
}

TEST_F(ToolTip, StaysInsideTheReferenceWindowAtTheRightAndBottom)
{
    // This first call is there to learn the tip's size. The cases use the same text, so w and h
    // hold for them too.
    mTip.SetToolTipText(L"Time: 12.25 s", 0, 0);
    const int w = mTip.GetTipWidth();
    const int h = mTip.GetTipHeight();
    // The expected points are in the reference window's coordinates, before Shown adds its 20
    // pixels downwards. At (295, 30) a tip of width w would pass the right edge at 300, so it
    // moves back to 300 - w.
    const struct
    {
        int x, y;
        QPoint at;
    } cases[] = {
        {20, 30, QPoint(20, 30)},
        {295, 30, QPoint(300 - w, 30)},
        {20, 199, QPoint(20, 200 - h)},
        {299, 199, QPoint(300 - w, 200 - h)},
        // Nothing moves it at the left and top.
        {-15, -5, QPoint(-15, -5)},
    };
    for (const auto& c : cases)
    {
        mTip.SetToolTipText(L"Time: 12.25 s", c.x, c.y);
        EXPECT_EQ(Shown(c.at.x(), c.at.y()), mTip.pos()) << c.x << "," << c.y;
    }
}

TEST_F(ToolTip, AnEmptyTextChangesNothing)
{
    mTip.SetToolTipText(L"Pressure", 10, 10);
    const QRect geometry = mTip.geometry();
    // The new position is ignored along with the empty text, so the geometry stays as recorded.
    mTip.SetToolTipText(std::wstring(), 200, 150);
    EXPECT_TRUE(mTip.isVisible());
    EXPECT_TRUE(mTip.IsHideTimerRunning());
    EXPECT_EQ(L"Pressure", mTip.GetText());
    EXPECT_EQ(geometry, mTip.geometry());
    // Hidden, it stays hidden.
    mTip.HideToolTip();
    mTip.SetToolTipText(std::wstring(), 10, 10);
    EXPECT_FALSE(mTip.isVisible());
    EXPECT_FALSE(mTip.IsHideTimerRunning());
}

TEST_F(ToolTip, HidesThreeSecondsAfterTheLastText)
{
    QElapsedTimer clock;
    clock.start();
    mTip.SetToolTipText(L"First", 10, 10);
    // The timer can only fire while events are processed, so the wait has to run the event loop.
    while (clock.elapsed() < 1500)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(mTip.isVisible());
    // A new text starts the whole period again.
    mTip.SetToolTipText(L"Second", 10, 10);
    QElapsedTimer sinceLast;
    sinceLast.start();
    // Well beyond the 1.5 s the first text had left (timers may fire a
    // little early, and a loaded machine is slow to return).
    EXPECT_GT(mTip.GetHideTimeRemaining(), 2500);
    // The limit of 5000 ms ends the loop if the tip never hides, so the test then fails and does
    // not hang.
    while (mTip.isVisible() && sinceLast.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(mTip.isVisible());
    EXPECT_GE(sinceLast.elapsed(), 2500);
    EXPECT_LT(sinceLast.elapsed(), 4000);
    EXPECT_FALSE(mTip.IsHideTimerRunning());
}

TEST_F(ToolTip, AnyTimerOrHidingEndsTheTip)
{
    mTip.SetToolTipText(L"Volume", 10, 10);
    // The handler is called directly, as if the period had run out, so it must stop the running
    // timer itself as well as hide the tip.
    mTip.OnTimer(CWinToolTipWnd::kHideTimerID);
    EXPECT_FALSE(mTip.isVisible());
    EXPECT_FALSE(mTip.IsHideTimerRunning());
    mTip.SetToolTipText(L"Volume", 10, 10);
    mTip.HideToolTip();
    EXPECT_FALSE(mTip.isVisible());
    EXPECT_FALSE(mTip.IsHideTimerRunning());
}

TEST(ToolTipDeathTest, NeedsAReferenceWindow)
{
    EXPECT_ASSERTION(
        {
            CWinToolTipWnd tip;
            tip.Create(nullptr);
        },
        "CWinToolTipWnd::Create");
    // Create is left out here, so the missing window is first noticed when a text is set.
    EXPECT_ASSERTION(
        {
            CWinToolTipWnd tip;
            tip.SetToolTipText(L"Tip", 1, 1);
        },
        "CWinToolTipWnd::SetToolTipText");
}
} // namespace
