// Drawing a movie's frames: generated movies whose frame n is grey level 8n,
// painted into an offscreen picture (the pixel names the frame shown) or
// onto a device that lists what is drawn.
#include "MovieFixture.h"

#include "CPainterDC.h"
#include "GQZTThread.h"
#include "GTextUtils.h"
#include "GUIMoviePlayer.h"
#include "LargestAllocation.h"
#include "ModalDialogs.h"
#include "PlatformMovie.h"
#include "SMoviePlayback.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace
{
class MovieDrawing : public MovieFixture
{
protected:
    // Whether a frame (the movies here are 64 x 48) was drawn; the bar's
    // button pictures are images too.
    static bool Drew(const RecordedDrawing& drawing)
    {
        const auto& calls = drawing.device.mCalls;
        return std::any_of(calls.begin(), calls.end(),
                           [](const std::string& call)
                           { return call.rfind("image ", 0) == 0 && call.find(" 64x48") != std::string::npos; });
    }

    // Frame n of a limited-range movie (mpeg4) as RGB grey.
    static int LimitedGrey(int n)
    {
        return std::clamp(static_cast<int>(std::lround((8 * n - 16) * 255.0 / 219.0)), 0, 255);
    }
};

TEST_F(MovieDrawing, AMovieWithoutPictureGetsNoSurfaceAndDrawsNothingInItsContent)
{
    ASSERT_TRUE(MovieFixtures::WriteSoundOnly(mFolder.Narrow("sound.wav"), 1.0));
    GUIQuickTimeMovie* movie = Insert(mFolder.Wide("sound.wav"));
    ASSERT_NE(nullptr, movie);
    ASSERT_FALSE(movie->hasPicture);
    RecordedDrawing drawing;
    movie->XDrawSelf(&drawing.context);
    EXPECT_EQ(kQTMovieFrameReady, movie->GetState());
    EXPECT_EQ(nullptr, movie->frameSurface);
    EXPECT_FALSE(Drew(drawing));
}

TEST_F(MovieDrawing, TheFirstPaintMakesTheSurfaceShowsFrameZeroAndMakesTheMovieReady)
{
    MovieSpec spec;
    spec.codec = "mjpeg";
    GUIQuickTimeMovie* movie = Insert(Movie("first.avi", spec));
    ASSERT_NE(nullptr, movie);
    ASSERT_EQ(kQTMoviePlayerReady, movie->GetState());
    RecordedDrawing drawing;
    movie->XDrawSelf(&drawing.context);
    EXPECT_EQ(kQTMovieFrameReady, movie->GetState());
    ASSERT_NE(nullptr, movie->frameSurface);
    const auto* surface = static_cast<const QImage*>(movie->frameSurface);
    EXPECT_EQ(QSize(64, 48), surface->size());
    EXPECT_EQ(0, movie->movie->GetDrawnFrame());
    EXPECT_TRUE(Drew(drawing));
    EXPECT_NEAR(0, PaintedGrey(movie), 3);
}

TEST_F(MovieDrawing, StoppedAPaintShowsTheStoredTimesFrameAndBeyondTheEndTheLast)
{
    MovieSpec spec;
    spec.codec = "mjpeg";
    GUIQuickTimeMovie* movie = Insert(Movie("still.avi", spec));
    ASSERT_NE(nullptr, movie);
    for (int frame : {7, 20, 3, 29, 8})
    {
        movie->SetCurrentTimeValue(frame + 0.5);
        EXPECT_NEAR(MovieFixtures::GreyOfFrame(frame), PaintedGrey(movie), 3) << frame;
        EXPECT_EQ(frame, movie->shownTimeValue) << frame;
    }
    // Painting the same frame again decodes nothing.
    const std::int64_t decoded = movie->movie->GetDecodedPictureCount();
    PaintedGrey(movie);
    EXPECT_EQ(decoded, movie->movie->GetDecodedPictureCount());

    movie->SetCurrentTimeValue(500.0);
    EXPECT_NEAR(MovieFixtures::GreyOfFrame(29), PaintedGrey(movie), 3);
}

TEST_F(MovieDrawing, PlayingThePaintShowsTheMediaLayersOwnTime)
{
    MovieSpec spec;
    spec.codec = "mjpeg";
    GUIQuickTimeMovie* movie = Insert(Movie("playing.avi", spec));
    ASSERT_NE(nullptr, movie);
    PaintedGrey(movie);
    movie->SetCurrentTimeValue(5);
    movie->player->Play(0, false);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (movie->movie->GetRate() == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_NE(0, movie->movie->GetRate());
    ASSERT_EQ(kMoviePlayPlaying, movie->playback->playState);
    // The movie's own clock says otherwise: the layer's time is shown.
    movie->SetCurrentTimeValue(20);
    mClock.Advance(200);
    EXPECT_NEAR(MovieFixtures::GreyOfFrame(10), PaintedGrey(movie), 3);
    EXPECT_EQ(10.0, movie->shownTimeValue);
}

TEST_F(MovieDrawing, APlayerHoldingItsMutexOverTenMillisecondsSkipsThisPaint)
{
    GUIQuickTimeMovie* movie = Insert(Movie("held.avi"));
    ASSERT_NE(nullptr, movie);
    {
        RecordedDrawing first;
        movie->XDrawSelf(&first.context);
        ASSERT_TRUE(Drew(first));
    }
    GQZTThread::OSMutex other = GQZTThread::OSCreateMutex(movie->player->GetMutexName());
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    std::thread holder(
        [&]
        {
            GQZTThread::OSLockMutex(other);
            held = true;
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            GQZTThread::OSReleaseMutex(other);
        });
    while (!held)
        std::this_thread::yield();
    RecordedDrawing skipped;
    movie->XDrawSelf(&skipped.context);
    EXPECT_FALSE(Drew(skipped));
    release = true;
    holder.join();
    GQZTThread::OSDestroyMutex(other);
    RecordedDrawing again;
    movie->XDrawSelf(&again.context);
    EXPECT_TRUE(Drew(again));
}

TEST_F(MovieDrawing, AMovieWithBFramesShowsTheRightFrameAfterSeeksBothWays)
{
    MovieSpec spec;
    spec.frames = 32;
    spec.maxBFrames = 2;
    spec.gop = 12;
    spec.container = "mp4";
    GUIQuickTimeMovie* movie = Insert(Movie("bframes.mp4", spec));
    ASSERT_NE(nullptr, movie);
    ASSERT_EQ(12800, movie->timeScale);
    for (int frame : {30, 5, 17, 13, 11, 12, 25, 24, 26, 27, 3})
    {
        movie->SetCurrentTimeValue(512.0 * frame + 100);
        EXPECT_NEAR(LimitedGrey(frame), PaintedGrey(movie), 4) << frame;
    }
}

// A frame whose last 16 columns are bright, the rest dark: every column of
// a width that is no multiple of 8 or 16 reaches the picture, at the
// movie's own size and scaled down.
TEST_F(MovieDrawing, EveryColumnOfAWidthThatIsNoMultipleOfEightIsDrawn)
{
    const struct
    {
        const char* container;
        const char* codec;
        int width;
        int height;
    } cases[] = {{"avi", "mjpeg", 500, 376}, {"mp4", "h264", 500, 376}, {"avi", "mpeg4", 330, 240},
                 {"avi", "mjpeg", 640, 480}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.container << " " << c.codec << " " << c.width << "x" << c.height);
        MovieSpec spec;
        spec.container = c.container;
        spec.codec = c.codec;
        spec.width = c.width;
        spec.height = c.height;
        spec.frames = 3;
        spec.bitRate = 4000000;
        spec.paint = [&c](int, std::uint8_t* luma, int stride)
        {
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x)
                    luma[y * stride + x] = x >= c.width - 16 ? 220 : 30;
        };
        const std::string name = std::string("wide-") + c.codec + "-" + std::to_string(c.width) + "." + c.container;
        std::unique_ptr<PlatformMovie> movie;
        ASSERT_EQ(0, PlatformMovie::Open(Movie(name, spec), &movie));
        for (const double share : {1.0, 0.5})
        {
            SCOPED_TRACE(share);
            const int width = static_cast<int>(c.width * share);
            QImage target(width, static_cast<int>(c.height * share), QImage::Format_RGB888);
            target.fill(Qt::black);
            movie->SetDrawingTarget(&target);
            movie->SetTimeValue(0);
            ASSERT_TRUE(movie->DrawPendingFrame());
            for (const int y : {0, target.height() / 2, target.height() - 1})
            {
                for (int x = width - 4; x < width; ++x)
                    EXPECT_GT(qGray(target.pixel(x, y)), 150) << x << ", " << y;
                EXPECT_LT(qGray(target.pixel(width - 40, y)), 80) << y;
            }
        }
        movie->SetDrawingTarget(nullptr);
    }
}

TEST_F(MovieDrawing, DeinterlacingBlendsTheLinePairsOfEachFrame)
{
    MovieSpec spec;
    spec.codec = "mjpeg";
    spec.stripes = true;
    GUIQuickTimeMovie* movie = Insert(Movie("stripes.avi", spec));
    ASSERT_NE(nullptr, movie);
    auto rows = [movie](int frame)
    {
        movie->SetCurrentTimeValue(frame);
        RecordedDrawing drawing;
        movie->XDrawSelf(&drawing.context);
        const auto* surface = static_cast<const QImage*>(movie->frameSurface);
        return std::pair{qGray(surface->pixel(32, 20)), qGray(surface->pixel(32, 21))};
    };
    movie->movie->SetPlayHints(0, PlatformMovie::kHintDeinterlace);
    const auto [even, odd] = rows(5);
    EXPECT_GT(std::abs(even - odd), 60);
    movie->movie->SetPlayHints(PlatformMovie::kHintDeinterlace, PlatformMovie::kHintDeinterlace);
    const auto [top, bottom] = rows(6);
    EXPECT_NEAR(top, bottom, 4);
    EXPECT_NEAR(128, top, 12);
}

TEST_F(MovieDrawing, AFileCutShortOrRemovedKeepsDrawingWithoutHanging)
{
    MovieSpec spec;
    spec.frames = 60;
    const std::wstring path = Movie("cut.avi", spec);
    GUIQuickTimeMovie* movie = Insert(path);
    ASSERT_NE(nullptr, movie);
    movie->SetCurrentTimeValue(3);
    EXPECT_NEAR(LimitedGrey(3), PaintedGrey(movie), 4);
    // The frames are indexed; the file then loses its second half.
    const std::filesystem::path file = mFolder.Narrow("cut.avi");
    std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
    for (int frame : {50, 59, 10, 40})
    {
        movie->SetCurrentTimeValue(frame);
        const int grey = PaintedGrey(movie);
        EXPECT_GE(grey, 0) << frame;
    }
    movie->SetCurrentTimeValue(4);
    EXPECT_NEAR(LimitedGrey(4), PaintedGrey(movie), 4);
    std::filesystem::remove(file);
    for (int frame : {45, 6})
    {
        movie->SetCurrentTimeValue(frame);
        PaintedGrey(movie);
    }
    movie->SetCurrentTimeValue(7);
    EXPECT_NEAR(LimitedGrey(7), PaintedGrey(movie), 4);
}

// A file may declare any picture size (a 3 KB MOV whose pictures say they
// are 16000 pixels square). One past the largest decoded, 8,192 pixels a
// side or 2^25 pixels in all, is refused on insertion as a movie that cannot
// be shown, before a picture of its size is made; 8K video is taken.
TEST_F(MovieDrawing, AMovieDeclaringAPicturePastTheLargestIsRefused)
{
    const std::wstring cannotBeShown = GTextUtils::GetStringByKey(L"ZUZI_QT_TOOLARGE");
    const struct
    {
        int width, height;
        bool taken;
    } cases[] = {{16000, 16000, false}, {8193, 48, false}, {64, 8193, false}, {8192, 8192, false},
                 {8192, 4096, true},    {7680, 4320, true}, {4096, 8192, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        MovieSpec spec;
        spec.container = "mov";
        spec.codec = "mjpeg";
        spec.frames = 3;
        spec.declaredWidth = spec.frameHeaderWidth = c.width;
        spec.declaredHeight = spec.frameHeaderHeight = c.height;
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) + ".mov";
        const std::wstring path = Movie(name, spec);
        ASSERT_LT(std::filesystem::file_size(mFolder.Narrow(name)), 8192u);
        std::unique_ptr<PlatformMovie> opened;
        const int status = PlatformMovie::Open(path, &opened);
        EXPECT_EQ(c.taken ? 0 : PlatformMovie::kPictureTooLarge, status);
        if (c.taken)
        {
            ASSERT_NE(nullptr, opened);
            int width = 0;
            int height = 0;
            opened->GetBox(&width, &height);
            EXPECT_EQ(c.width, width) << "the declared size is the movie's";
            EXPECT_EQ(c.height, height);
        }
        ScopedMessageBoxLog boxes;
        int answer = 0;
        GUIQuickTimeMovie* movie = Insert(path, &answer);
        EXPECT_EQ(c.taken, movie != nullptr);
        EXPECT_EQ(c.taken ? std::vector<std::wstring>() : std::vector<std::wstring>{cannotBeShown}, boxes.Texts());
    }
}

// Frames are decoded into a surface no larger than the content area shows
// of the movie (keeping its shape, never larger than the movie's own
// picture), which follows the area as the object is resized; what the page
// shows is the frame all the same (a declared 8K picture's frames hold no
// whole picture: only its surface is looked at).
TEST_F(MovieDrawing, TheSurfaceIsNoLargerThanTheMovieShowsAndFollowsItsSize)
{
    // The page as its window shows it, at 72 pixels an inch.
    mPage->GetDrawingContext().SetTransformation(GRealRect(0, 0, 10, 7.5), GRealRect(0, 0, 720, 540));
    const struct
    {
        const char* name;
        int width, height;
        int declaredWidth, declaredHeight;
    } movies[] = {{"a large picture", 640, 480, 0, 0}, {"a declared 8K picture", 64, 48, 7680, 4320}};
    for (const auto& m : movies)
    {
        SCOPED_TRACE(m.name);
        MovieSpec spec;
        spec.codec = "mjpeg";
        spec.width = m.width;
        spec.height = m.height;
        spec.frames = 12;
        spec.declaredWidth = spec.frameHeaderWidth = m.declaredWidth;
        spec.declaredHeight = spec.frameHeaderHeight = m.declaredHeight;
        GUIQuickTimeMovie* movie = Insert(Movie(std::string(m.name) + ".avi", spec));
        ASSERT_NE(nullptr, movie);
        const int pictureWidth = m.declaredWidth ? m.declaredWidth : m.width;
        const int pictureHeight = m.declaredHeight ? m.declaredHeight : m.height;
        for (const GRealRect bounds : {GRealRect(1.0, 1.0, 3.0, 2.0), GRealRect(0.5, 0.5, 9.0, 7.0),
                                       GRealRect(1.0, 1.0, 1.8, 3.0)})
        {
            SCOPED_TRACE(testing::Message() << bounds.Width() << " by " << bounds.Height() << " in");
            movie->SetXBounds(bounds);
            movie->ResizeElementAreas(&mPage->GetDrawingContext());
            movie->SetCurrentTimeValue(9);
            const int grey = PaintedGrey(movie);
            if (m.declaredWidth == 0)
            {
                EXPECT_NEAR(MovieFixtures::GreyOfFrame(9), grey, 4);
            }
            // The content area on the page's device, at its 72 pixels an inch.
            const PlatformRect shown =
                mPage->GetDrawingContext().LogicalToDevice(movie->GetElementAreaRect(L"GXE_PictureContent"));
            const double w = shown.right - shown.left;
            const double h = shown.bottom - shown.top;
            const double scale = std::min(1.0, std::max(w / pictureWidth, h / pictureHeight));
            const auto* surface = static_cast<const QImage*>(movie->frameSurface);
            ASSERT_NE(nullptr, surface);
            EXPECT_EQ(QSize(static_cast<int>(std::ceil(pictureWidth * scale)),
                            static_cast<int>(std::ceil(pictureHeight * scale))),
                      surface->size());
            EXPECT_LE(surface->width(), pictureWidth);
            EXPECT_LE(std::min(surface->width() - w, surface->height() - h), 1.0)
                << "no larger than the content area in one direction at least";
        }
    }
}

// Frames whose own headers declare a picture past the largest (the file
// saying 640 by 480) are not decoded: the decoder makes no picture of their
// size, neither while the movie's streams are read nor while it draws, and
// the movie draws without them. The frames are large enough (noise, at a
// high rate) for the decoder to take their declared size as plausible.
TEST_F(MovieDrawing, FramesDeclaringAPicturePastTheLargestAreNotDecoded)
{
    MovieSpec spec;
    spec.codec = "mjpeg";
    spec.frames = 3;
    spec.width = 640;
    spec.height = 480;
    spec.bitRate = 200000000;
    spec.paint = [](int n, std::uint8_t* luma, int stride)
    {
        std::uint32_t state = 12345u + static_cast<std::uint32_t>(n);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
            {
                state = state * 1664525u + 1013904223u;
                luma[y * stride + x] = static_cast<std::uint8_t>(state >> 24);
            }
    };
    // 33,587,200 pixels: just past the largest picture.
    spec.frameHeaderWidth = 8192;
    spec.frameHeaderHeight = 4100;
    const std::wstring path = Movie("lying-frames.avi", spec);
    ASSERT_GT(std::filesystem::file_size(GTextUtils::ConvertWideToNarrow(path)), 3u * 140000u)
        << "frames too small for the decoder to believe their size";
    // One plane of the declared size takes 33,587,200 bytes; the frames'
    // real pictures a tenth of that all together.
    const long long plane = 8192LL * 4100;
    const LargestAllocation largest;
    GUIQuickTimeMovie* movie = Insert(path);
    if (largest.Bytes() >= 0)
    {
        EXPECT_LT(largest.Bytes(), plane / 4) << "a picture of the declared size was made while opening";
    }
    ASSERT_NE(nullptr, movie);
    for (int frame : {0, 1, 2})
    {
        movie->SetCurrentTimeValue(frame);
        RecordedDrawing drawing;
        movie->XDrawSelf(&drawing.context);
    }
    EXPECT_EQ(kQTMovieFrameReady, movie->GetState());
    EXPECT_EQ(0, movie->movie->GetDecodedPictureCount());
    if (largest.Bytes() >= 0)
    {
        EXPECT_LT(largest.Bytes(), plane / 4) << "a picture of the declared size was made while drawing";
    }
}
} // namespace
