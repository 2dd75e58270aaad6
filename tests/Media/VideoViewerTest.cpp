// The live video viewer, offscreen: its place and size, the frame image the
// renderer writes (bottom row first) and the top-down copy it grabs, the
// viewer thread drawing only while previewing (and during a recording only
// when asked to), the picture stretched over a larger control after a new
// frame and after a paint alike, and a live camera preview through the
// capture engine.
#include "CWinVideoViewer.h"
#include "FakeCaptureDevices.h"
#include "OverriddenStringTables.h"
#include "VideoCapture.h"
#include "VideoCaptureSettings.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <chrono>
#include <cstring>
#include <thread>

namespace
{
template <class Condition> bool PumpUntil(Condition condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Writes a frame as the renderer does: blue-green-red bytes, bottom row
// first; the top half one colour, the bottom half another.
void WriteFrame(CWinVideoViewer& viewer, QColor top, QColor bottom)
{
    FrameBitmap* bitmap = viewer.GetFrameBitmap();
    std::lock_guard<std::mutex> lock(*viewer.GetFrameLock());
    for (int row = 0; row < bitmap->height; ++row)
    {
        // Row 0 in memory is the bottom of the picture.
        const QColor colour = row < bitmap->height / 2 ? bottom : top;
        std::uint8_t* p = bitmap->bits + std::size_t(row) * std::size_t(bitmap->stride);
        for (int x = 0; x < bitmap->width; ++x, p += 3)
        {
            p[0] = std::uint8_t(colour.blue());
            p[1] = std::uint8_t(colour.green());
            p[2] = std::uint8_t(colour.red());
        }
    }
}

bool Near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) < 8 && std::abs(a.green() - b.green()) < 8 &&
           std::abs(a.blue() - b.blue()) < 8;
}

class VideoViewerTest : public ::testing::Test
{
protected:
    void SetUp() override { parent.resize(400, 300); }

    // A new frame announced, and handled by the viewer thread.
    static void Announce(CWinVideoViewer& viewer)
    {
        const long wakes = viewer.GetWakeCount();
        const long taken = viewer.GetTakenCount();
        viewer.GetNewFrameEvent()->Set();
        ASSERT_TRUE(PumpUntil([&] { return viewer.GetTakenCount() > taken; }));
        EXPECT_GT(viewer.GetWakeCount(), wakes);
        QCoreApplication::processEvents();
    }

    QWidget parent;
};
} // namespace

TEST_F(VideoViewerTest, TheFrameImageIsOfTheCaptureSizeAndGrabbedTopRowFirst)
{
    CWinVideoViewer viewer(&parent);
    EXPECT_EQ(QStringLiteral("MFCVideoViewerCtrl"), viewer.objectName());
    EXPECT_EQ(nullptr, viewer.GetFrameBitmap()->bits);
    viewer.SetFrameSize(160 | 120 << 16, 320 | 240 << 16);
    EXPECT_EQ(QPoint(10, 10), viewer.pos());
    EXPECT_EQ(QSize(320, 240), viewer.size());
    EXPECT_FALSE(viewer.isHidden());
    EXPECT_EQ(160, viewer.GetFrameWidth());
    EXPECT_EQ(120, viewer.GetFrameHeight());
    const FrameBitmap* bitmap = viewer.GetFrameBitmap();
    ASSERT_NE(nullptr, bitmap->bits);
    EXPECT_EQ(160, bitmap->width);
    EXPECT_EQ(120, bitmap->height);
    EXPECT_EQ(480, bitmap->stride);

    WriteFrame(viewer, Qt::red, Qt::blue);
    QImage grabbed;
    ASSERT_TRUE(viewer.GrabFrame(&grabbed));
    EXPECT_EQ(QSize(160, 120), grabbed.size());
    EXPECT_EQ(24, grabbed.depth());
    EXPECT_EQ(QColor(Qt::red), grabbed.pixelColor(0, 0));
    EXPECT_EQ(QColor(Qt::red), grabbed.pixelColor(159, 59));
    EXPECT_EQ(QColor(Qt::blue), grabbed.pixelColor(0, 60));
    EXPECT_EQ(QColor(Qt::blue), grabbed.pixelColor(159, 119));
    // A copy: later frames leave it as it was.
    WriteFrame(viewer, Qt::green, Qt::green);
    EXPECT_EQ(QColor(Qt::red), grabbed.pixelColor(0, 0));

    // A new size makes a new image; an odd width pads the rows.
    viewer.SetFrameSize(161 | 100 << 16, 200 | 150 << 16);
    EXPECT_EQ(161, viewer.GetFrameBitmap()->width);
    EXPECT_EQ(484, viewer.GetFrameBitmap()->stride);
    EXPECT_EQ(QSize(200, 150), viewer.size());
}

TEST_F(VideoViewerTest, FramesAreDrawnStretchedOnlyWhilePreviewing)
{
    CWinVideoViewer viewer(&parent);
    EXPECT_TRUE(viewer.DrawsDuringCapture());
    viewer.SetFrameSize(160 | 120 << 16, 320 | 240 << 16);
    const QColor background = viewer.palette().color(QPalette::Button);
    WriteFrame(viewer, Qt::red, Qt::blue);

    // Not previewing: the thread wakes, nothing is drawn.
    Announce(viewer);
    EXPECT_EQ(0, viewer.GetDrawnCount());
    QImage shown = viewer.grab().toImage();
    EXPECT_TRUE(Near(background, shown.pixelColor(160, 120)));

    // Previewing: the whole frame over the whole control, after the new
    // frame and after a paint alike.
    viewer.m_previewing = true;
    Announce(viewer);
    ASSERT_TRUE(PumpUntil([&] { return viewer.GetDrawnCount() == 1; }));
    for (int pass = 0; pass < 2; ++pass)
    {
        shown = viewer.grab().toImage();
        if (const char* png = std::getenv("DUNMAR_KEEP_PNG"); png && pass == 1)
            parent.grab().save(QString::fromUtf8(png));
        EXPECT_TRUE(Near(Qt::red, shown.pixelColor(5, 5))) << pass;
        EXPECT_TRUE(Near(Qt::red, shown.pixelColor(314, 110))) << pass;
        EXPECT_TRUE(Near(Qt::blue, shown.pixelColor(5, 130))) << pass;
        EXPECT_TRUE(Near(Qt::blue, shown.pixelColor(314, 234))) << pass;
        viewer.repaint();
    }

    // A frame not yet announced is not drawn by a paint either.
    WriteFrame(viewer, Qt::green, Qt::green);
    viewer.repaint();
    EXPECT_TRUE(Near(Qt::red, viewer.grab().toImage().pixelColor(160, 60)));
    // During a recording the picture keeps moving (the shipped setting).
    viewer.m_capturing = true;
    Announce(viewer);
    ASSERT_TRUE(PumpUntil([&] { return viewer.GetDrawnCount() == 2; }));
    EXPECT_TRUE(Near(Qt::green, viewer.grab().toImage().pixelColor(160, 60)));
}

TEST_F(VideoViewerTest, WithoutDrawingDuringCaptureThePictureStandsStill)
{
    OverriddenStringTables tables("ZUZI_VIDEOCAPTURE_STREAMING_DURING_CAPTURE \"0\"\n");
    CWinVideoViewer viewer(&parent);
    EXPECT_FALSE(viewer.DrawsDuringCapture());
    viewer.SetFrameSize(160 | 120 << 16, 160 | 120 << 16);
    viewer.m_previewing = true;
    WriteFrame(viewer, Qt::red, Qt::red);
    Announce(viewer);
    ASSERT_TRUE(PumpUntil([&] { return viewer.GetDrawnCount() == 1; }));

    viewer.m_capturing = true;
    WriteFrame(viewer, Qt::green, Qt::green);
    Announce(viewer);
    viewer.repaint();
    EXPECT_EQ(1, viewer.GetDrawnCount());
    EXPECT_TRUE(Near(Qt::red, viewer.grab().toImage().pixelColor(80, 60)));

    // Once the recording has ended the picture moves again.
    viewer.m_capturing = false;
    Announce(viewer);
    ASSERT_TRUE(PumpUntil([&] { return viewer.GetDrawnCount() == 2; }));
    EXPECT_TRUE(Near(Qt::green, viewer.grab().toImage().pixelColor(80, 60)));
}

TEST_F(VideoViewerTest, TheCameraPreviewReachesTheViewerThroughTheEngine)
{
    auto camera = std::make_shared<FakeCamera>(
        L"Cam", std::vector<CameraFormat>{{MEDIASUBTYPE_RGB24, 320, 240, 333333}});
    ScopedCaptureDevices devices({camera});
    PlatformFilterGraph::InstallDebugOutput([](const char*) {});
    VideoCaptureSettings settings(false);
    settings.SetVideoCompressor(L"");
    CWinVideoViewer viewer(&parent);
    viewer.SetFrameSize(320 | 240 << 16, 320 | 240 << 16);
    VideoCapture engine;
    ASSERT_EQ(S_OK, engine.Open(&parent, &settings, viewer.GetFrameBitmap(), viewer.GetFrameLock(),
                                viewer.GetNewFrameEvent()));
    ASSERT_EQ(S_OK, engine.StartPreview());
    viewer.m_previewing = true;
    camera->Allow(1);
    ASSERT_TRUE(PumpUntil([&] { return viewer.GetDrawnCount() >= 1; }));
    QCoreApplication::processEvents();
    const int level = FakeCamera::Level(0);
    EXPECT_TRUE(Near(QColor(level, level, level), viewer.grab().toImage().pixelColor(100, 100)));
    EXPECT_EQ(S_OK, engine.Close());
    PlatformFilterGraph::InstallDebugOutput(nullptr);
}
