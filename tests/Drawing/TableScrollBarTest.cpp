// A data table on a page scrolled with its own scroll bars, as a person does
// it: real mouse events on the page's window press, hold and drag the bars
// the table drew there. The screenshot (table-scroll-bars.png in the build
// folder) is for a person to look at.
#include "CWinChildView.h"
#include "CWinSmartScrollBar.h"
#include "CWinTarn.h"
#include "CWinXPage.h"
#include "TableFixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace
{
class TableScrollBarScreen : public TableFixture
{
protected:
    TableScrollBarScreen()
    {
        CWinTarn::GetApp()->SetInitialised(true);
        mWindow = mPage->OSGetWindow();
        if (!mWindow)
            return;
        // As the document's factory makes it: with its bitmaps.
        mTable->OS_XInitializeOSUIObject(mPage);
        mWindow->GetWindow()->setGeometry(0, 0, 720, 540);
        mWindow->Show();
        // More rows and columns than the table shows.
        AddRun(L"Run 1", {L"A", L"B", L"C", L"D", L"E", L"F", L"G", L"H"}, 200);
        Paint();
    }
    ~TableScrollBarScreen() override { CWinTarn::GetApp()->SetInitialised(false); }

    // The page window painted as the screen shows it.
    QImage Paint() { return mWindow->GetWindow()->grab().toImage(); }

    CWinSmartScrollBar* Bar(bool vertical) const
    {
        return (vertical ? mTable->GetVerticalScrollBar() : mTable->GetHorizontalScrollBar())
            .GetPlatformBar();
    }
    // The window pixel of a point local to the table (72 pixels an inch).
    QPoint Pixel(const GRealPoint& local) const
    {
        const GRealPoint page = mTable->LocalToPage(local);
        return QPoint(qRound(page.x * 72.0), qRound(page.y * 72.0));
    }
    static GRealPoint Middle(const GRealRect& rect) { return rect.Center(); }

    void Send(QEvent::Type type, const QPoint& at, Qt::MouseButtons held)
    {
        if (!mWindow || !mWindow->GetWindow())
            return;
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), mWindow->GetWindow()->mapToGlobal(QPointF(at)), button, held,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(mWindow->GetWindow(), &event);
    }
    void Press(const QPoint& at) { Send(QEvent::MouseButtonPress, at, Qt::LeftButton); }
    void Drag(const QPoint& at) { Send(QEvent::MouseMove, at, Qt::LeftButton); }
    void Release(const QPoint& at) { Send(QEvent::MouseButtonRelease, at, Qt::NoButton); }

    // Runs the event loop until the condition holds or the time is up.
    static bool WaitFor(const std::function<bool()>& condition, int milliseconds = 20000)
    {
        QDeadlineTimer deadline(milliseconds);
        while (!condition() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return condition();
    }

    CWinXPage* mWindow = nullptr;
};

TEST_F(TableScrollBarScreen, TheArrowsAndTheThumbScrollTheRowsAndColumns)
{
    ASSERT_NE(nullptr, mWindow);
    CWinSmartScrollBar* rows = Bar(true);
    CWinSmartScrollBar* columns = Bar(false);
    ASSERT_NE(nullptr, rows);
    ASSERT_NE(nullptr, columns);
    ASSERT_TRUE(rows->IsEnabled());
    ASSERT_TRUE(columns->IsEnabled());
    EXPECT_FALSE(rows->IsHorizontal());
    EXPECT_EQ(100, rows->GetID());
    EXPECT_EQ(101, columns->GetID());

    // A click on the down arrow: one row.
    const QPoint down = Pixel(Middle(rows->GetSecondArrowRect()));
    Press(down);
    Release(down);
    EXPECT_EQ(1, mTable->GetStartIndex());
    EXPECT_EQ(nullptr, CWinChildView::sScrollRepeatTarget);

    // Held, the arrow goes on by the view's own timer.
    Press(down);
    EXPECT_EQ(rows, CWinChildView::sScrollRepeatTarget);
    EXPECT_TRUE(WaitFor([this] { return mTable->GetStartIndex() >= 4; }));
    Release(down);
    EXPECT_EQ(nullptr, CWinChildView::sScrollRepeatTarget);
    const int held = mTable->GetStartIndex();
    CWinChildView::OnTimer(CWinChildView::kScrollRepeatTimerID);
    EXPECT_EQ(held, mTable->GetStartIndex()) << "released, a tick does nothing";

    // The up arrow and the track above the thumb go back.
    Paint();
    Press(Pixel(Middle(rows->GetFirstArrowRect())));
    Release(Pixel(Middle(rows->GetFirstArrowRect())));
    EXPECT_EQ(held - 1, mTable->GetStartIndex());

    // The thumb dragged to the bottom of its track shows the last rows;
    // dragged back above the top, the first.
    Paint();
    const GRealRect thumb = rows->GetThumbRect();
    const QPoint grab = Pixel(Middle(thumb));
    Press(grab);
    EXPECT_EQ(CWinSmartScrollBar::kThumb, rows->GetActivePart());
    Drag(grab + QPoint(0, 400));
    Release(grab + QPoint(0, 400));
    EXPECT_EQ(static_cast<int>(rows->GetMaximum() - rows->GetPageSize() + 1), mTable->GetStartIndex());
    EXPECT_LT(150, mTable->GetStartIndex());
    Paint();
    const QPoint bottom = Pixel(Middle(rows->GetThumbRect()));
    Press(bottom);
    Drag(bottom - QPoint(0, 600));
    Release(bottom - QPoint(0, 600));
    EXPECT_EQ(0, mTable->GetStartIndex());

    // The right arrow shows the next column.
    const QPoint right = Pixel(Middle(columns->GetSecondArrowRect()));
    Press(right);
    Release(right);
    EXPECT_EQ(1, mTable->GetFirstVisibleColumn());

    // Somewhere in the middle for the picture.
    Paint();
    const QPoint middle = Pixel(Middle(rows->GetThumbRect()));
    Press(middle);
    Drag(middle + QPoint(0, 60));
    Release(middle + QPoint(0, 60));
    EXPECT_LT(0, mTable->GetStartIndex());
    const QImage shot = Paint();
    const QString bin = QString::fromLocal8Bit(qgetenv("DUNMAR_BIN_DIR"));
    shot.save(bin.isEmpty() ? QDir(QDir::tempPath()).filePath(QStringLiteral("table-scroll-bars.png"))
                            : QDir(bin).filePath(QStringLiteral("../table-scroll-bars.png")));

    // The bars as drawn: grey arrow pieces with black triangles.
    for (const CWinSmartScrollBar* bar : {rows, columns})
        for (const GRealRect& piece : {bar->GetFirstArrowRect(), bar->GetSecondArrowRect()})
        {
            // Inside the bevel, whose outer shadow is black too.
            const QRect pixels =
                QRect(Pixel(GRealPoint(piece.left, piece.top)), Pixel(GRealPoint(piece.right, piece.bottom)))
                    .adjusted(2, 2, -2, -2);
            int black = 0, gray = 0;
            for (int y = pixels.top(); y < pixels.bottom(); ++y)
                for (int x = pixels.left(); x < pixels.right(); ++x)
                {
                    black += shot.pixel(x, y) == qRgb(0, 0, 0);
                    gray += shot.pixel(x, y) == qRgb(192, 192, 192);
                }
            EXPECT_LT(0, black);
            EXPECT_LT(0, gray);
        }
}
} // namespace
