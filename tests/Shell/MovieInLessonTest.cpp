// A movie in a lesson's window: Insert > Movie of a 640 x 480 movie the test
// writes, then File > Save As and File > Open, in the program's main window
// at one size and then at another. The movie object keeps the frame's
// proportions and its size on the page it was saved on, and scales as the
// page does on another.
#include "BrainFixture.h"

#include "CWinChildView.h"
#include "CWinFileDialogs.h"
#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "GDocument.h"
#include "GDynamicMenus.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUIQuickTimeMovie.h"
#include "GXDrawingContext.h"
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
#include <QThread>

#include <algorithm>
#include <cmath>
#include <filesystem>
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

void ExpectNear(const GRealRect& expected, const GRealRect& actual, double tolerance, const char* what)
{
    EXPECT_NEAR(expected.left, actual.left, tolerance) << what;
    EXPECT_NEAR(expected.top, actual.top, tolerance) << what;
    EXPECT_NEAR(expected.right, actual.right, tolerance) << what;
    EXPECT_NEAR(expected.bottom, actual.bottom, tolerance) << what;
}
} // namespace

// The box of the long dark runs of the view's rows as it shows now: the
// drawn movie frame (the projectile's first frame is black but for its
// white spots; a text's strokes are short).
QRect DrawnFrame(QWidget& view)
{
    const QImage image = view.grab().toImage();
    int left = image.width();
    int top = image.height();
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y)
    {
        int run = 0;
        for (int x = 0; x < image.width(); ++x)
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
// rectangle on the view's scale.
void ExpectDrawnAsMeasured(QWidget& view, const SMovieOnPage& seen, double aspect)
{
    const QRect drawn = DrawnFrame(view);
    ASSERT_FALSE(drawn.isEmpty());
    const double perInch = view.width() / seen.page.Width();
    EXPECT_NEAR(seen.frame.Width() * perInch, drawn.width(), 2.0);
    EXPECT_NEAR(aspect, static_cast<double>(drawn.width()) / drawn.height(), 0.01);
}

// The screen pixels of an inch of the current page as the window shows it.
double PixelsPerInch(const SMovieOnPage& seen, const QWidget& view)
{
    return view.width() / seen.page.Width();
}

// Inserted, the movie object is the frame at its natural size (640 x 480
// pixels at the screen's resolution, no larger than the page) with its
// control strips (a few screen pixels) around it, inside the page. Opened
// in the window, the page takes the window's shape, keeping its width, and
// the movie scales as that page does (by the smaller of its two scales);
// saved and opened again, twice, nothing moves. Opened in a window of
// another shape, the movie scales with the page again, keeping the frame's
// proportions, and saved and opened there, nothing moves.
TEST_F(MovieInLesson, AnOpenedMovieKeepsItsSizeAndProportionsAndScalesWithItsPage)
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
    const double pixel = 1.0 / PixelsPerInch(inserted, *mView);
    for (const double margin : {margins.left, margins.top, margins.right, margins.bottom})
        EXPECT_LT(margin, 40 * pixel) << "a strip of screen pixels";
    EXPECT_NEAR(640.0 / 96.0, inserted.frame.Width(), 0.02) << "the natural size";
    EXPECT_NEAR(aspect, inserted.frame.Width() / inserted.frame.Height(), 0.005);
    EXPECT_TRUE(inserted.bounds.IsInside(inserted.page));
    EXPECT_TRUE(inserted.frame.IsInside(inserted.bounds));
    ExpectDrawnAsMeasured(*mView, inserted, aspect);
    EXPECT_TRUE(mFrame->grab().save(ShotPath(QStringLiteral("movie-inserted.png"))));

    const std::wstring document = (folder / "movie lesson.tvrk").wstring();
    ASSERT_TRUE(Command(L"FSas", document));
    ASSERT_TRUE(std::filesystem::exists(folder / "movie lesson.tvrk"));

    // Opened, saved and opened again in the same window.
    SMovieOnPage first;
    for (int open = 0; open < 3; ++open)
    {
        SCOPED_TRACE(open);
        gWindowPageRect = started;
        ASSERT_TRUE(Command(L"FOpN", document));
        movie = ShownMovie();
        ASSERT_NE(nullptr, movie);
        const SMovieOnPage opened = Measure(*movie);
        if (open == 0)
        {
            first = opened;
            EXPECT_NEAR(inserted.page.Width(), opened.page.Width(), 1e-6);
            const double scale = std::min(1.0, opened.page.Height() / inserted.page.Height());
            EXPECT_NEAR(inserted.frame.Width() * scale, opened.frame.Width(), 0.02 * inserted.frame.Width());
            EXPECT_NEAR(aspect, opened.frame.Width() / opened.frame.Height(), 0.005);
            EXPECT_TRUE(opened.bounds.IsInside(opened.page));
            ExpectDrawnAsMeasured(*mView, opened, aspect);
            EXPECT_TRUE(mFrame->grab().save(ShotPath(QStringLiteral("movie-reopened.png"))));
        }
        else
        {
            ExpectNear(first.page, opened.page, 1e-6, "page");
            ExpectNear(first.bounds, opened.bounds, 0.005, "bounds");
            ExpectNear(first.frame, opened.frame, 0.005, "frame");
        }
        GetAppBrain()->GetDocument()->SetModified(true);
        ASSERT_TRUE(Command(L"FSav", std::wstring()));
    }

    // A window of another shape.
    Resize(1000, 850);
    SMovieOnPage other;
    for (int open = 0; open < 2; ++open)
    {
        SCOPED_TRACE(open);
        gWindowPageRect = started;
        ASSERT_TRUE(Command(L"FOpN", document));
        movie = ShownMovie();
        ASSERT_NE(nullptr, movie);
        const SMovieOnPage opened = Measure(*movie);
        if (open == 0)
        {
            other = opened;
            EXPECT_NEAR(first.page.Width(), opened.page.Width(), 1e-6);
            EXPECT_GT(std::fabs(opened.page.Height() - first.page.Height()), 0.1) << "a page of another shape";
            const double scale = std::min(1.0, opened.page.Height() / first.page.Height());
            // The strips keep their screen pixels, so the frame's room
            // changes a little more or less than the page.
            EXPECT_NEAR(first.frame.Width() * scale, opened.frame.Width(), 0.02 * first.frame.Width());
            EXPECT_NEAR(aspect, opened.frame.Width() / opened.frame.Height(), 0.005);
            EXPECT_TRUE(opened.bounds.IsInside(opened.page));
            ExpectDrawnAsMeasured(*mView, opened, aspect);
            EXPECT_TRUE(mFrame->grab().save(ShotPath(QStringLiteral("movie-reopened-other-window.png"))));
        }
        else
        {
            ExpectNear(other.bounds, opened.bounds, 0.005, "bounds");
            ExpectNear(other.frame, opened.frame, 0.005, "frame");
        }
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
        const double pixel = 1.0 / PixelsPerInch(seen, *mView);
        for (const double margin : {margins.left, margins.top, margins.right, margins.bottom})
            EXPECT_LT(margin, 40 * pixel) << "a strip of screen pixels";
        EXPECT_NEAR(320.0 / 96.0, seen.frame.Width(), 0.05);
        EXPECT_NEAR(240.0 / 96.0, seen.frame.Height(), 0.05);
        EXPECT_TRUE(seen.bounds.IsInside(seen.page));
    }
}
