// The page on a screen of two pixels to each of the window's (Qt's device
// pixel ratio, QT_SCALE_FACTOR=2 as the ShellHiDPI entry runs it): the page
// and its objects are drawn at the screen's pixels, so text has edges no
// doubled drawing has; the objects stay where their page units put them.
// Without such a screen the test has nothing to look at and is skipped.
#include "BrainFixture.h"

#include "CWinXPage.h"
#include "GDocument.h"
#include "GPage.h"
#include "GUIText.h"
#include "GXDrawingContext.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <cstdlib>

namespace
{
// Of the aligned 2 x 2 blocks on the edges of the ink in the area (blocks
// not all of the paper's colour, and not lying inside a stroke of one
// colour), the share whose four pixels are not all alike: none for a
// drawing at one pixel doubled, many for text drawn at the screen's pixels.
double ShareOfMixedEdgeBlocks(const QImage& image, const QRect& area, QRgb paper)
{
    // A block's one colour, or nothing when its pixels differ.
    const auto uniform = [&image](int x, int y, QRgb* colour)
    {
        if (x < 0 || y < 0 || x + 1 >= image.width() || y + 1 >= image.height())
            return false;
        *colour = image.pixel(x, y);
        return image.pixel(x + 1, y) == *colour && image.pixel(x, y + 1) == *colour &&
               image.pixel(x + 1, y + 1) == *colour;
    };
    int edges = 0;
    int mixed = 0;
    for (int y = area.top() & ~1; y + 1 <= area.bottom(); y += 2)
        for (int x = area.left() & ~1; x + 1 <= area.right(); x += 2)
        {
            QRgb colour = 0;
            if (!uniform(x, y, &colour))
            {
                ++edges;
                ++mixed;
                continue;
            }
            if (colour == paper)
                continue;
            // A block of ink beside a block of another colour is an edge.
            bool inside = true;
            for (const QPoint step : {QPoint(-2, 0), QPoint(2, 0), QPoint(0, -2), QPoint(0, 2)})
            {
                QRgb next = 0;
                inside = inside && uniform(x + step.x(), y + step.y(), &next) && next == colour;
            }
            if (!inside)
                ++edges;
        }
    return edges == 0 ? 0.0 : static_cast<double>(mixed) / edges;
}

// The bounding box of the pixels unlike the page's colour within the area.
QRect InkIn(const QImage& image, const QRect& area, QRgb page)
{
    QRect ink;
    for (int y = std::max(area.top(), 0); y <= area.bottom() && y < image.height(); ++y)
        for (int x = std::max(area.left(), 0); x <= area.right() && x < image.width(); ++x)
            if (image.pixel(x, y) != page)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

using PageHiDPI = BrainFixture;

TEST_F(PageHiDPI, TextIsDrawnAtTheScreensPixelsWhereItsPageUnitsPutIt)
{
    mFrame->show();
    QCoreApplication::processEvents();
    const double ratio = mFrame->devicePixelRatioF();
    if (ratio < 2.0)
        GTEST_SKIP()
            << "a screen of one pixel to each of the window's; ShellHiDPI runs this at QT_SCALE_FACTOR=2";

    GApplicationBrain& brain = Brain();
    GPage* page = brain.GetCurrentPage();
    ASSERT_NE(nullptr, page);
    ASSERT_NE(nullptr, page->OSGetWindow());
    auto* text = dynamic_cast<GUIText*>(brain.GetDocument()->CreateGUIObjectOfType(80, page));
    ASSERT_NE(nullptr, text);
    const GRealRect bounds(1, 1, 5, 2);
    text->SetXBounds(bounds);
    ASSERT_TRUE(page->InsertObject(text, 0, false));
    text->SetText(L"Distance (m) 0.228 -0.766");
    page->OS_XInvalidateAll();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();

    QWidget* window = page->OSGetWindow()->GetWindow();
    const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(qRound(window->width() * ratio), shot.width()) << "the screen's pixels";
    if (const char* bin = std::getenv("DUNMAR_BIN_DIR"))
        shot.save(QDir(QString::fromLocal8Bit(bin)).filePath(QStringLiteral("../page-hidpi.png")));

    // Where the page's mapping puts the text box, in the window's pixels,
    // and so in the screen's: twice as far, twice as large.
    const auto placed = page->GetDrawingContext().LogicalToDevice(bounds);
    const QRect area(qRound(placed.left * ratio), qRound(placed.top * ratio),
                     qRound((placed.right - placed.left) * ratio),
                     qRound((placed.bottom - placed.top) * ratio));
    // The box (white on the page's colour) lies where its page units put
    // it; the text is the ink in it.
    const QRgb pageColour = shot.pixel(shot.width() - 3, shot.height() - 3);
    const QRect box = InkIn(shot, area.adjusted(-40, -40, 40, 40), pageColour);
    // Its background keeps the same band of the page inside its bounds on
    // every side, of a few of the window's pixels.
    const int inset = box.left() - area.left();
    EXPECT_GE(inset, 0);
    EXPECT_LE(inset, qRound(8 * ratio));
    EXPECT_LE(std::abs(box.top() - area.top() - inset), 1);
    EXPECT_LE(std::abs(area.right() - box.right() - inset), 1);
    EXPECT_LE(std::abs(area.bottom() - box.bottom() - inset), 1);
    const QRgb paper = shot.pixel(area.right() - 4, area.bottom() - 4);
    const QRect ink = InkIn(shot, area.adjusted(3, 3, -3, -3), paper);
    ASSERT_FALSE(ink.isEmpty()) << "the text is drawn inside its box";

    // The same drawn at one pixel and doubled: every block of four alike.
    const QImage doubled = shot.scaled(shot.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                               .scaled(shot.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    EXPECT_EQ(0.0, ShareOfMixedEdgeBlocks(doubled, ink, paper));
    const double sharp = ShareOfMixedEdgeBlocks(shot, ink, paper);
    EXPECT_GT(sharp, 0.2) << "the text's edges lie between the screen's pixels";
}
} // namespace
