// A movie in a lesson's window: Insert > Movie of a 640 x 480 movie the test
// writes, then File > Save As and File > Open, in the program's main window
// at one size and then at another. The document keeps its page and its
// objects as saved, whatever the window: the window shows the page scaled
// to fit it.
#include "BrainFixture.h"

#include "CWinChildView.h"
#include "CWinFileDialogs.h"
#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "CWinXPage.h"
#include "GColumn.h"
#include "GDocument.h"
#include "GDynamicMenus.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUIQuickTimeMovie.h"
#include "GXDrawingContext.h"
#include "GXControl.h"
#include "GXMovieController.h"
#include "GXVAController.h"
#include "ModalDialogs.h"
#include "MovieFixtures.h"
#include "ScopedDeviceListing.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QColor>
#include <QImage>
#include <QMouseEvent>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace
{
int CommandOf(const wchar_t* code)
{
    return GDynamicMenus::OSGetCommandIDFromMenuCode(code);
}

// What the page shows of the movie: its bounds and the rectangle its frame
// is drawn in, on the page (inches), and the page's own rectangle.
struct SMovieOnPage
{
    GRealRect bounds;
    GRealRect frame;
    GRealRect page;
};

class MovieInLesson : public BrainFixture
{
protected:
    MovieInLesson() { CWinChildView::ResetFirstDraw(true); }
    ~MovieInLesson() override
    {
        CWinFileDialogs::SetAnswerer({});
        CWinTarn::GetApp()->SetInitialised(false);
        mFrame->hide();
        CWinTarn::GetApp()->DeleteTheApplicationBrain();
        CWinChildView::ResetFirstDraw(true);
        GMessenger::ClearPendingMessages();
    }

    // The program's window at the size given, started as the program starts.
    GApplicationBrain* Start(int width, int height)
    {
        if (mFrame->OnCreate() != 0)
            return nullptr;
        mView->OnInitialUpdate();
        CWinChildView::KillTimer(CWinChildView::kHeartbeatTimerID);
        // Started, its page windows take the mouse.
        CWinTarn::GetApp()->SetInitialised(true);
        mFrame->resize(width, height);
        mFrame->show();
        QElapsedTimer waited;
        waited.start();
        while (!GetAppBrain() && waited.elapsed() < 20000)
        {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
        return GetAppBrain();
    }
    // The heartbeat delivers the posted messages; the page repaints.
    void Settle()
    {
        for (int i = 0; i < 6; ++i)
        {
            CWinChildView::OnTimer(CWinChildView::kHeartbeatTimerID);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }
    template <typename Condition>
    bool SettleUntil(Condition condition, int seconds = 30)
    {
        QElapsedTimer clock;
        clock.start();
        while (!condition())
        {
            if (clock.elapsed() > seconds * 1000)
                return false;
            Settle();
        }
        return true;
    }
    void Resize(int width, int height)
    {
        mFrame->resize(width, height);
        SettleUntil([&] { return mView->width() > 0 && mFrame->width() == width && mFrame->height() == height; });
        Settle();
    }
    static QString ShotPath(const QString& name)
    {
        const QString bin = QString::fromLocal8Bit(qgetenv("DUNMAR_BIN_DIR"));
        return bin.isEmpty() ? QDir(QDir::tempPath()).filePath(name) : QDir(bin).filePath(QStringLiteral("../") + name);
    }

    // The current page's movie, once it has its picture and is laid out.
    GUIQuickTimeMovie* ShownMovie()
    {
        GApplicationBrain* brain = GetAppBrain();
        GPage* page = brain ? brain->GetCurrentPage() : nullptr;
        GUIQuickTimeMovie* movie = nullptr;
        const bool shown = SettleUntil(
            [&]
            {
                page = brain->GetCurrentPage();
                const std::vector<int> ids = page ? page->GetObjectIDsByTypeVector({74}) : std::vector<int>();
                movie = ids.size() == 1 ? dynamic_cast<GUIQuickTimeMovie*>(GStdObject::GetObjectPtrFromID(ids[0]))
                                        : nullptr;
                return movie && movie->GetFrameAspect() > 0.0 && !movie->GetFrameRect().IsEmpty();
            });
        return shown ? movie : nullptr;
    }
    SMovieOnPage Measure(GUIQuickTime& movie)
    {
        SMovieOnPage seen;
        seen.bounds = movie.GetXBounds();
        seen.bounds.Normalize();
        seen.frame = movie.LocalToPage(movie.GetFrameRect());
        seen.frame.Normalize();
        seen.page = GetAppBrain()->GetCurrentPage()->GetXBounds();
        return seen;
    }
    // The bounds of the current page's one object of the type (graph 70,
    // table 73); empty when there is not exactly one.
    GRealRect BoundsOfType(int type)
    {
        GPage* page = GetAppBrain()->GetCurrentPage();
        const std::vector<int> ids = page->GetObjectIDsByTypeVector({type});
        auto* object = ids.size() == 1 ? dynamic_cast<GUIObject*>(GStdObject::GetObjectPtrFromID(ids[0])) : nullptr;
        GRealRect bounds = object ? object->GetXBounds() : GRealRect();
        bounds.Normalize();
        return bounds;
    }

    // The current page's window.
    QWidget* PageWindow()
    {
        GPage* page = GetAppBrain()->GetCurrentPage();
        return page && page->OSGetWindow() ? page->OSGetWindow()->GetWindow() : nullptr;
    }
    // The page point at the window's pixel, and the pixel under a page point.
    GRealPoint PageAt(const QPointF& pixel)
    {
        const GRealRect page = GetAppBrain()->GetCurrentPage()->GetXBounds();
        QWidget* window = PageWindow();
        return GRealPoint(page.left + pixel.x() * page.Width() / window->width(),
                          page.top + pixel.y() * page.Height() / window->height());
    }
    QPointF PixelAt(const GRealPoint& point)
    {
        const GRealRect page = GetAppBrain()->GetCurrentPage()->GetXBounds();
        QWidget* window = PageWindow();
        return QPointF((point.x - page.left) * window->width() / page.Width(),
                       (point.y - page.top) * window->height() / page.Height());
    }
    // Where the view shows the page rectangle, in its pixels.
    QRect OnView(const GRealRect& rect)
    {
        const QPointF at = PageWindow()->geometry().topLeft();
        return QRectF(PixelAt(GRealPoint(rect.left, rect.top)) + at, PixelAt(GRealPoint(rect.right, rect.bottom)) + at)
            .toAlignedRect();
    }
    // A click of the mouse on the page window at the pixel.
    void ClickAt(const QPointF& pixel)
    {
        QWidget* window = PageWindow();
        const QPointF at(std::round(pixel.x()), std::round(pixel.y()));
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        {
            QMouseEvent event(type, at, window->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(window, &event);
        }
        Settle();
    }
    // A button of the movie's control set, clicked where the window shows
    // it: at its middle, or left of the middle where the selected movie's
    // resize handle covers that.
    // A set shown by the click before is laid out when the window next
    // draws the object: the click waits for the window to show it, as a
    // user does.
    void ClickControl(GUIQuickTime& movie, GXController* set, std::int32_t id)
    {
        ASSERT_NE(nullptr, set);
        GRealRect bounds;
        GRealPoint at;
        ASSERT_TRUE(SettleUntil(
            [&]
            {
                set->PositionControls();
                bounds = set->GetControl(id)->GetBounds();
                at = GRealPoint((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
                const std::wstring area = movie.FindAreaAt(at);
                return !bounds.IsEmpty() && (area.rfind(L"Picture", 0) == 0 || area.rfind(L"GXE_Resize", 0) == 0);
            },
            10))
            << "the control is shown in its strip";
        for (const double fx : {0.3, 0.15})
            if (movie.FindAreaAt(at).rfind(L"GXE_Resize", 0) == 0)
                at.x = bounds.left + fx * bounds.Width();
        ClickAt(PixelAt(movie.LocalToPage(at)));
    }

    bool Command(const wchar_t* code, const std::wstring& answer)
    {
        mAnswer = answer;
        const bool done = mFrame->OnCommand(CommandOf(code));
        Settle();
        return done;
    }

    // No port or device of the machine is listed.
    ScopedDeviceListing mListing;
    std::wstring mAnswer;
    bool mAnswering = [this]
    {
        CWinFileDialogs::SetAnswerer(
            [this](const CWinFileDialogs::Request&, std::wstring* chosen)
            {
                if (mAnswer.empty())
                    return false;
                *chosen = mAnswer;
                return true;
            });
        return true;
    }();
};

// The window's pixels of an inch of the current page as it shows it.
double PixelsPerInch(const SMovieOnPage& seen, const QWidget& window)
{
    return window.width() / seen.page.Width();
}
} // namespace

// The box of the long dark runs of the view's rows within the movie's
// bounds as it shows now: the drawn movie frame (the projectile's first
// frame is black but for its white spots; a text's strokes are short).
QRect DrawnFrame(QWidget& view, const QRect& within)
{
    const QImage image = view.grab().toImage();
    const QRect area = within & image.rect();
    int left = image.width();
    int top = image.height();
    int right = -1;
    int bottom = -1;
    for (int y = area.top(); y <= area.bottom(); ++y)
    {
        int run = 0;
        for (int x = area.left(); x <= area.right(); ++x)
        {
            const QColor c = image.pixelColor(x, y);
            run = c.red() < 40 && c.green() < 40 && c.blue() < 40 ? run + 1 : 0;
            if (run >= 60)
            {
                left = std::min(left, x - run + 1);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The drawn frame has the movie's proportions and the size of the frame
// rectangle at the window's pixels per inch of the page; its drawn width.
int ExpectDrawnAsMeasured(QWidget& view, const SMovieOnPage& seen, double aspect, const QRect& within,
                          double perInch)
{
    const QRect drawn = DrawnFrame(view, within);
    EXPECT_FALSE(drawn.isEmpty());
    if (drawn.isEmpty())
        return 0;
    EXPECT_NEAR(seen.frame.Width() * perInch, drawn.width(), 2.0);
    EXPECT_NEAR(aspect, static_cast<double>(drawn.width()) / drawn.height(), 0.01);
    return drawn.width();
}

// Inserted, the movie object is the frame at its natural size (640 x 480
// pixels at the screen's resolution, no larger than the page) with its
// control strips (a few screen pixels) around it, inside the page; a graph
// and a table are put beside it, and the document is saved. Opened in a
// smaller window (1150 x 820) and then in that window maximised (1600 x
// 1000), the page and every object keep the size and place they were saved
// with, to the last digit: the window shows the whole page, scaled to fit it
// and centred, so the drawn movie grows with the window. Saved in either
// and opened again, nothing has moved.
TEST_F(MovieInLesson, AWindowsSizeChangesHowThePageIsShownNeverWhatTheDocumentStores)
{
    ASSERT_NE(nullptr, Start(1300, 850));
    Settle();
    // The shape new pages take in a program just started (the screen's),
    // which each open below starts from, as after a new start of the program.
    const GRealRect started = gWindowPageRect;
    const std::filesystem::path folder = std::filesystem::path(TemporaryFolder()) / "movie lesson";
    std::filesystem::create_directories(folder);
    const std::string moviePath = (folder / "projectile.mp4").string();
    ASSERT_TRUE(MovieFixtures::WriteMovie(moviePath, MovieFixtures::Projectile::Spec()));
    const double aspect = static_cast<double>(MovieFixtures::Projectile::kWidth) / MovieFixtures::Projectile::kHeight;

    ASSERT_TRUE(Command(L"Moov", GTextUtils::ConvertNarrowToWide(moviePath)));
    GUIQuickTimeMovie* movie = ShownMovie();
    ASSERT_NE(nullptr, movie);
    const SMovieOnPage inserted = Measure(*movie);
    const GRealRect margins = movie->GetControlMargins();
    const double pixel = 1.0 / PixelsPerInch(inserted, *PageWindow());
    for (const double margin : {margins.left, margins.top, margins.right, margins.bottom})
        EXPECT_LT(margin, 40 * pixel) << "a strip of screen pixels";
    EXPECT_NEAR(640.0 / 96.0, inserted.frame.Width(), 0.02) << "the natural size";
    EXPECT_NEAR(aspect, inserted.frame.Width() / inserted.frame.Height(), 0.005);
    EXPECT_TRUE(inserted.bounds.IsInside(inserted.page));
    EXPECT_TRUE(inserted.frame.IsInside(inserted.bounds));
    ExpectDrawnAsMeasured(*mView, inserted, aspect, OnView(inserted.bounds), PixelsPerInch(inserted, *PageWindow()));
    EXPECT_TRUE(mFrame->grab().save(ShotPath(QStringLiteral("movie-inserted.png"))));
    // A graph and a table on the page with it.
    ASSERT_TRUE(Command(L"Graf", std::wstring()));
    ASSERT_TRUE(Command(L"Tabl", std::wstring()));
    // Where the page has no room beside the movie they cover part of it: a
    // click on the movie's top strip brings it to the front.
    const GRealRect strip = movie->GetElementAreaRect(L"PictureTopControl");
    const GRealPoint onStrip(strip.left + 0.75 * strip.Width(), (strip.top + strip.bottom) / 2);
    ClickAt(PixelAt(movie->LocalToPage(onStrip)));
    ASSERT_EQ(movie, GetAppBrain()->GetCurrentPage()->GetTopObjectAtPoint(
                         movie->LocalToPage(GRealPoint(strip.left + 0.1 * strip.Width(), strip.bottom + 0.1))));
    constexpr int kTypes[] = {74, 70, 73};
    std::map<int, GRealRect> saved;
    for (const int type : kTypes)
    {
        saved[type] = BoundsOfType(type);
        ASSERT_FALSE(saved[type].IsEmpty()) << type;
    }
    const GRealRect savedPage = inserted.page;
    auto expectAsSaved = [&](const char* what)
    {
        SCOPED_TRACE(what);
        EXPECT_EQ(savedPage, GetAppBrain()->GetCurrentPage()->GetXBounds());
        for (const int type : kTypes)
            EXPECT_EQ(saved[type], BoundsOfType(type)) << type;
    };
    // The window shows the whole page at one scale, as large as it fits,
    // centred; the drawn movie's width at that scale.
    auto expectShownWhole = [&]() -> int
    {
        QWidget* window = PageWindow();
        const double perInch = std::min(mView->width() / savedPage.Width(), mView->height() / savedPage.Height());
        EXPECT_NEAR(savedPage.Width() * perInch, window->width(), 1.0);
        EXPECT_NEAR(savedPage.Height() * perInch, window->height(), 1.0);
        EXPECT_NEAR(mView->width() / 2.0, window->x() + window->width() / 2.0, 1.0);
        EXPECT_NEAR(mView->height() / 2.0, window->y() + window->height() / 2.0, 1.0);
        const SMovieOnPage seen = Measure(*movie);
        return ExpectDrawnAsMeasured(*mView, seen, aspect, OnView(seen.bounds), window->width() / savedPage.Width());
    };

    const std::wstring document = (folder / "movie lesson.tvrk").wstring();
    ASSERT_TRUE(Command(L"FSas", document));
    ASSERT_TRUE(std::filesystem::exists(folder / "movie lesson.tvrk"));

    // Opened in a smaller window, then the window maximised: the page is
    // shown larger, and nothing of the document changes.
    Resize(1150, 820);
    gWindowPageRect = started;
    ASSERT_TRUE(Command(L"FOpN", document));
    movie = ShownMovie();
    ASSERT_NE(nullptr, movie);
    expectAsSaved("opened in the smaller window");
    const int small = expectShownWhole();
    EXPECT_TRUE(mFrame->grab().save(ShotPath(QStringLiteral("movie-reopened-small-window.png"))));
    Resize(1600, 1000);
    expectAsSaved("the window maximised");
    const int large = expectShownWhole();
    EXPECT_GT(large, small * 1.2) << "the drawn movie grows with the window";
    EXPECT_TRUE(mFrame->grab().save(ShotPath(QStringLiteral("movie-reopened-maximised.png"))));
    GetAppBrain()->GetDocument()->SetModified(true);
    ASSERT_TRUE(Command(L"FSav", std::wstring()));

    // Saved there and opened again, in either window.
    for (const auto& [width, height] : {std::pair{1600, 1000}, std::pair{1150, 820}})
    {
        SCOPED_TRACE(width);
        Resize(width, height);
        gWindowPageRect = started;
        ASSERT_TRUE(Command(L"FOpN", document));
        movie = ShownMovie();
        ASSERT_NE(nullptr, movie);
        expectAsSaved("opened again");
        expectShownWhole();
        GetAppBrain()->GetDocument()->SetModified(true);
        ASSERT_TRUE(Command(L"FSav", std::wstring()));
    }
}

// Page > Add Page and, before the new page was ever drawn, Insert > Movie
// (a 320 x 240 movie) or Insert > Picture (a 320 x 240 picture): the
// object's control strips are a few screen pixels, not inches, its content
// has the natural size in screen pixels, and it lies on the page.
TEST_F(MovieInLesson, AMediaObjectInsertedOnAPageNotDrawnYetHasStripsOfScreenPixels)
{
    ASSERT_NE(nullptr, Start(1300, 850));
    Settle();
    const std::filesystem::path folder = std::filesystem::path(TemporaryFolder()) / "media";
    std::filesystem::create_directories(folder);
    const std::string moviePath = (folder / "grey.avi").string();
    MovieSpec spec;
    spec.width = 320;
    spec.height = 240;
    spec.frames = 5;
    ASSERT_TRUE(MovieFixtures::WriteMovie(moviePath, spec));
    const std::string picturePath = (folder / "grey.png").string();
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(QColor(90, 90, 90));
    ASSERT_TRUE(picture.save(QString::fromStdString(picturePath)));

    const struct
    {
        const wchar_t* command;
        int type;
        std::string path;
    } cases[] = {{L"Moov", 74, moviePath}, {L"Pict", 75, picturePath}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        ASSERT_TRUE(mFrame->OnCommand(CommandOf(L"NwPg")));
        mAnswer = GTextUtils::ConvertNarrowToWide(c.path);
        ASSERT_TRUE(mFrame->OnCommand(CommandOf(c.command)));
        GUIQuickTime* media = nullptr;
        ASSERT_TRUE(SettleUntil(
            [&]
            {
                GPage* page = GetAppBrain()->GetCurrentPage();
                const std::vector<int> ids = page->GetObjectIDsByTypeVector({c.type});
                media = ids.size() == 1 ? dynamic_cast<GUIQuickTime*>(GStdObject::GetObjectPtrFromID(ids[0]))
                                        : nullptr;
                return media && media->GetFrameAspect() > 0.0 && !media->GetFrameRect().IsEmpty();
            }));
        const SMovieOnPage seen = Measure(*media);
        const GRealRect margins = media->GetControlMargins();
        const double pixel = 1.0 / PixelsPerInch(seen, *PageWindow());
        for (const double margin : {margins.left, margins.top, margins.right, margins.bottom})
            EXPECT_LT(margin, 40 * pixel) << "a strip of screen pixels";
        EXPECT_NEAR(320.0 / 96.0, seen.frame.Width(), 0.05);
        EXPECT_NEAR(240.0 / 96.0, seen.frame.Height(), 0.05);
        EXPECT_TRUE(seen.bounds.IsInside(seen.page));
    }
}

namespace
{
// The middle of the ball in the window's picture of the frame `frame`:
// the bright grey pixels (the analysis draws in colour) within 25 movie
// pixels of `near`, weighted by their brightness; (-1, -1) when there are
// none.
QPointF BallIn(const QImage& image, const QRectF& frame, const QPointF& near)
{
    using namespace MovieFixtures::Projectile;
    const double perPixel = frame.width() / kWidth;
    const QRectF around(frame.left() + (near.x() - 25.0) * perPixel, frame.top() + (near.y() - 25.0) * perPixel,
                        50.0 * perPixel, 50.0 * perPixel);
    const QRect area = around.toAlignedRect() & image.rect();
    double sum = 0.0;
    double sx = 0.0;
    double sy = 0.0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
        {
            const QColor c = image.pixelColor(x, y);
            const int spread = std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
            const double weight = std::max(0, qGray(c.rgb()) - 110);
            if (spread > 24 || weight <= 0.0)
                continue;
            sum += weight;
            sx += weight * (x + 0.5);
            sy += weight * (y + 0.5);
        }
    return sum > 0.0 ? QPointF(sx / sum, sy / sum) : QPointF(-1.0, -1.0);
}
} // namespace

// Five frames of the projectile marked with the mouse on the page window,
// then File > Save As and File > Open: each mark is where the movie has the
// ball, before and after, to two movie pixels (the window shows the frame
// at about six tenths of its size, and a click lands on a whole screen
// pixel), opened it is where it was saved, and the reopened window shows
// the marks.
TEST_F(MovieInLesson, AMovieMarkedInTheWindowOpensWithItsMarksOnTheBall)
{
    using namespace MovieFixtures::Projectile;
    ASSERT_NE(nullptr, Start(1300, 850));
    Settle();
    const std::filesystem::path folder = std::filesystem::path(TemporaryFolder()) / "marked lesson";
    std::filesystem::create_directories(folder);
    const std::string moviePath = (folder / "projectile.mp4").string();
    ASSERT_TRUE(MovieFixtures::WriteMovie(moviePath, Spec()));
    ASSERT_TRUE(Command(L"Moov", GTextUtils::ConvertNarrowToWide(moviePath)));
    GUIQuickTimeMovie* movie = ShownMovie();
    ASSERT_NE(nullptr, movie);
    ClickControl(*movie, movie->movieController, GXMovieController::kAnalysisID);
    ASSERT_NE(nullptr, movie->vaController);
    ClickControl(*movie, movie->vaController, GXVAController::kAddPointID);
    ASSERT_EQ(kVAModeAddPoint, movie->videoAnalysis.data.mode);

    constexpr int kMarks = 5;
    // Each mark's place in the movie's pixels.
    auto marksInTheMovie = [](GUIQuickTimeMovie& shown)
    {
        std::vector<QPointF> marks;
        const GVideoAnalysis& va = shown.videoAnalysis;
        if (va.data.pointSeries.empty())
            return marks;
        const SVAPointSeries& series = va.data.pointSeries.front();
        auto* x = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(series.xColumnID));
        auto* y = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(series.yColumnID));
        const GRealRect frame = shown.GetFrameRect();
        for (std::uint32_t row = 0; x && y && row < x->GetNumCells(); ++row)
        {
            double vx = 0.0;
            double vy = 0.0;
            if (!x->GetValue(row, vx, true) || !y->GetValue(row, vy, true))
                continue;
            const GRealPoint local = va.ConvertVAPointMovieToPage(va.data.origin, va.data.pixelDistance,
                                                                 va.data.actualDistance, va.data.rotationAngle,
                                                                 GRealPoint(vx, vy));
            marks.emplace_back((local.x - frame.left) * kWidth / frame.Width(),
                               (local.y - frame.top) * kHeight / frame.Height());
        }
        return marks;
    };
    auto expectOnTheBall = [](const std::vector<QPointF>& marks)
    {
        ASSERT_EQ(static_cast<std::size_t>(kMarks), marks.size());
        for (int n = 0; n < kMarks; ++n)
        {
            const double t = TimeOfFrame(n);
            EXPECT_NEAR(kBallX0 + kPixelsPerMetre * X(t), marks[n].x(), 2.0) << n;
            EXPECT_NEAR(kBallY0 - kPixelsPerMetre * Y(t), marks[n].y(), 2.0) << n;
        }
    };
    for (int n = 0; n < kMarks; ++n)
    {
        ASSERT_EQ(n, movie->GetCurrentFrameIndex());
        // Where the window draws the frame, in its pixels.
        const GRealRect frame = movie->LocalToPage(movie->GetFrameRect());
        const QRectF drawn(PixelAt(GRealPoint(frame.left, frame.top)), PixelAt(GRealPoint(frame.right, frame.bottom)));
        const double t = TimeOfFrame(n);
        const QPointF ball = BallIn(PageWindow()->grab().toImage(), drawn,
                                    QPointF(kBallX0 + kPixelsPerMetre * X(t), kBallY0 - kPixelsPerMetre * Y(t)));
        ASSERT_GE(ball.x(), 0.0) << n;
        ClickAt(ball);
    }
    const std::vector<QPointF> marked = marksInTheMovie(*movie);
    expectOnTheBall(marked);

    const std::wstring document = (folder / "marked lesson.tvrk").wstring();
    ASSERT_TRUE(Command(L"FSas", document));
    ASSERT_TRUE(Command(L"FOpN", document));
    movie = ShownMovie();
    ASSERT_NE(nullptr, movie);
    const std::vector<QPointF> reopened = marksInTheMovie(*movie);
    expectOnTheBall(reopened);
    for (std::size_t i = 0; i < reopened.size() && i < marked.size(); ++i)
    {
        EXPECT_NEAR(marked[i].x(), reopened[i].x(), 0.05) << i;
        EXPECT_NEAR(marked[i].y(), reopened[i].y(), 0.05) << i;
    }
    // As saved: on the frame after the last marked, the marks over it.
    EXPECT_TRUE(mFrame->grab().save(ShotPath(QStringLiteral("movie-marked-reopened.png"))));
}
