// The video-analysis overlay of movies and pictures on a recording device:
// the turned axes clipped to the content, the scale and photo-distance
// lines, the marks of the time window, the selected mark's ring and the
// vectors of linked animated meters.
#include "VAFixture.h"

#include "GUIAnimatedMeter.h"
#include "GXColor.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "CPainterDC.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace
{
struct DevicePoint
{
    int x;
    int y;
};

// The points of a "polyline (x,y) (x,y)" call.
std::vector<DevicePoint> PointsOf(const std::string& call)
{
    std::vector<DevicePoint> points;
    std::size_t at = call.find('(');
    while (at != std::string::npos)
    {
        DevicePoint p{};
        if (std::sscanf(call.c_str() + at, "(%d,%d)", &p.x, &p.y) == 2)
            points.push_back(p);
        at = call.find('(', at + 1);
    }
    return points;
}

// A coordinate of the recording's 100 pixels per inch, as the context
// converts it.
long Device(double pixels)
{
    return static_cast<long>(std::floor(pixels));
}

int Count(const std::vector<std::string>& calls, const std::string& start)
{
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [&](const std::string& c) { return c.rfind(start, 0) == 0; }));
}

class VAOverlay : public VAFixture
{
protected:
    // The overlay drawn afresh on a recording device at 100 pixels per inch.
    std::vector<std::string> Draw(GUIQuickTime* media, double start = 0.0, double end = 0.0)
    {
        mDrawing.device.mCalls.clear();
        media->DrawVAOverlay(&mDrawing.context, start, end);
        return mDrawing.device.mCalls;
    }
    // The content rectangle in device pixels of the recording.
    GRealRect DeviceContent(const GUIQuickTime* media) const
    {
        const GRealRect c = media->GetContentAreaRect();
        return GRealRect(c.left * 100, c.top * 100, c.right * 100, c.bottom * 100);
    }

    RecordedDrawing mDrawing;
};

TEST_F(VAOverlay, TheAxesReachBeyondTheContentAtEveryAngleAndAreClippedToIt)
{
    GUIQuickTimePicture* picture = AnalysedPicture();
    ASSERT_NE(nullptr, picture);
    picture->SetVAOriginAt(InContent(picture, 0.3, 0.6));
    picture->videoAnalysis.data.showAxis = true;
    for (double angle : {0.0, 0.4, 1.3, std::numbers::pi / 2, -2.5})
    {
        SCOPED_TRACE(angle);
        picture->videoAnalysis.data.rotationAngle = angle;
        const std::vector<std::string> calls = Draw(picture);
        const GRealRect content = DeviceContent(picture);
        const auto clip =
            std::find_if(calls.begin(), calls.end(), [](auto& c) { return c.rfind("clip", 0) == 0; });
        ASSERT_NE(calls.end(), clip);
        const std::vector<DevicePoint> clipCorners = PointsOf(clip->substr(4));
        std::vector<std::vector<DevicePoint>> axes;
        for (const std::string& call : calls)
            if (call.rfind("polyline", 0) == 0)
                axes.push_back(PointsOf(call));
        ASSERT_EQ(2u, axes.size());
        for (const auto& axis : axes)
        {
            ASSERT_EQ(2u, axis.size());
            for (const DevicePoint& end : axis)
                EXPECT_TRUE(end.x < content.left || end.x > content.right || end.y < content.top ||
                            end.y > content.bottom)
                    << end.x << "," << end.y;
        }
        // The handle, and nothing else round.
        EXPECT_EQ(1, Count(calls, "ellipse"));
    }
}

TEST_F(VAOverlay, WithoutMarksOnlyTheAxesTheScaleAndThePhotoDistanceAreDrawn)
{
    GUIQuickTimePicture* picture = AnalysedPicture();
    ASSERT_NE(nullptr, picture);
    SVideoAnalysisData& va = picture->videoAnalysis.data;
    // The first drawing fits the analysis to the content as laid out.
    Draw(picture);
    picture->SetVAOriginAt(InContent(picture, 0.5, 0.5));
    va.showAxis = true;
    va.showScale = true;
    va.lastScaleStartPoint = GRealPoint(0.1, 0.2);
    va.lastScaleEndPoint = GRealPoint(1.1, 0.2);
    va.photoDistancePoints = {InContent(picture, 0.2, 0.8), InContent(picture, 0.6, 0.8)};
    picture->videoAnalysis.AddPointSeries();
    std::vector<std::string> calls = Draw(picture);
    EXPECT_EQ(4, Count(calls, "polyline"));
    EXPECT_EQ(1, Count(calls, "ellipse"));
    // The scale line: 2 pixels wide in the scale colour, from the content's
    // corner.
    const GRealPoint k = picture->GetContentOrigin();
    const std::string scale = "polyline (" + std::to_string(Device((k.x + 0.1) * 100)) + "," +
                              std::to_string(Device((k.y + 0.2) * 100)) + ")";
    const auto line =
        std::find_if(calls.begin(), calls.end(), [&](auto& c) { return c.rfind(scale, 0) == 0; });
    ASSERT_NE(calls.end(), line) << scale;
    EXPECT_EQ("pen rgb(102,204,102) 2", *(line - 2));

    // Two marks: two symbols in the Y column's colour; the selected one
    // gets its ring.
    va.mode = kVAModeAddPoint;
    ClickAt(picture, InContent(picture, 0.2, 0.2));
    ClickAt(picture, InContent(picture, 0.7, 0.3));
    calls = Draw(picture);
    EXPECT_EQ(3, Count(calls, "ellipse"));
    ASSERT_TRUE(picture->videoAnalysis.SetVAMode(kVAModeSelectPoint));
    ClickAt(picture, InContent(picture, 0.7, 0.3));
    ASSERT_TRUE(va.pointSelected);
    calls = Draw(picture);
    EXPECT_EQ(4, Count(calls, "ellipse"));
    const GRealPoint p = PageOfRow(picture, 0, 1);
    const std::string ring = "ellipse (" + std::to_string(Device((p.x - 0.05) * 100)) + ",";
    EXPECT_EQ(1, Count(calls, ring)) << ring;
}

class LinkedMeter : public VAOverlay
{
protected:
    void SetUp() override
    {
        mMovie = AnalysedMovie();
        ASSERT_NE(nullptr, mMovie);
        mMovie->SetVAOriginAt(InContent(mMovie, 0.1, 0.9));
        mMovie->videoAnalysis.data.mode = kVAModeAddPoint;
        for (double fx : {0.2, 0.4, 0.6})
            ClickAt(mMovie, InContent(mMovie, fx, 0.5));
        mMeter = new GUIAnimatedMeter(mPage);
        ASSERT_TRUE(mPage->InsertObject(mMeter, 0, false));
        SGUIAnimatedMeterDlgOptions options = mMeter->GetSGUIAnimatedMeterDlgOptions();
        options.point.fixedX = false;
        options.point.fixedY = false;
        options.point.xColumnID = Series(mMovie).xColumnID;
        options.point.yColumnID = Series(mMovie).yColumnID;
        // A force of 40 across: 40 screen pixels before any scale.
        options.vector1.fixedX = true;
        options.vector1.x = 40.0;
        options.vector1.fixedY = true;
        options.vector1.y = 0.0;
        options.vector1.vectorDefined = true;
        options.vector1.name = L"F";
        mMeter->SetSGUIAnimatedMeterDlgOptions(options);
        ASSERT_EQ(1u, mMeter->GetArrows().size());
        mMovie->AddLinkedID(mMeter->GetID());
    }
    void ShowFootprints(bool on)
    {
        SGUIAnimatedMeterDlgOptions options = mMeter->GetSGUIAnimatedMeterDlgOptions();
        options.footprints = on;
        mMeter->SetSGUIAnimatedMeterDlgOptions(options);
    }
    // Arrows drawn: a head and a shaft each.
    int Arrows() { return Count(Draw(mMovie, 0.0, 1.0), "polygon") / 2; }

    GUIQuickTimeMovie* mMovie = nullptr;
    GUIAnimatedMeter* mMeter = nullptr;
};

TEST_F(LinkedMeter, FootprintsDrawAtTheirIntervalAndWithoutThemOnlyTheLastMarkHasTheVector)
{
    ShowFootprints(true);
    mMeter->SetFootprintInterval(0);
    EXPECT_EQ(3, Arrows());
    EXPECT_EQ(1, mMeter->GetFootprintInterval());
    mMeter->SetFootprintInterval(2);
    EXPECT_EQ(2, Arrows());
    ShowFootprints(false);
    EXPECT_EQ(1, Arrows());
    // The vector runs 40 pixels to the right of the last mark.
    const std::vector<std::string> calls = Draw(mMovie, 0.0, 1.0);
    const GRealPoint last = PageOfRow(mMovie, 0, 2);
    const auto head =
        std::find_if(calls.begin(), calls.end(), [](auto& c) { return c.rfind("polygon", 0) == 0; });
    ASSERT_NE(calls.end(), head);
    const std::vector<DevicePoint> tip = PointsOf(*head);
    ASSERT_EQ(3u, tip.size());
    EXPECT_NEAR((last.x + 40.0 / 72) * 100, tip[1].x, 1.0);
    EXPECT_NEAR(last.y * 100, tip[1].y, 1.0);
}

TEST_F(LinkedMeter, AMeterOfAnotherSeriesOrAMovieWithoutItsColumnDrawsNoVectors)
{
    EXPECT_EQ(1, Arrows());
    SGUIAnimatedMeterDlgOptions options = mMeter->GetSGUIAnimatedMeterDlgOptions();
    options.point.yColumnID = Series(mMovie).baseColumnID;
    mMeter->SetSGUIAnimatedMeterDlgOptions(options);
    EXPECT_EQ(0, Arrows());
    options.point.yColumnID = Series(mMovie).yColumnID;
    mMeter->SetSGUIAnimatedMeterDlgOptions(options);
    EXPECT_EQ(1, Arrows());
    mMovie->HideVAControls();
    EXPECT_EQ(0, Arrows());
}

TEST_F(LinkedMeter, TheMovieDrawsItsOverlayOverItsFrame)
{
    mMovie->videoAnalysis.data.showAxis = true;
    SGUIAnimatedMeterDlgOptions options = mMeter->GetSGUIAnimatedMeterDlgOptions();
    options.showComponents = true;
    options.showNames = true;
    mMeter->SetSGUIAnimatedMeterDlgOptions(options);
    const GRealRect bounds = mMovie->GetXBounds();
    QImage image(static_cast<int>(bounds.Width() * 72), static_cast<int>(bounds.Height() * 72),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    CPainterDC device(&painter);
    GXDrawingContext context(true);
    context.SetTransformation(GRealRect(0.0, 0.0, bounds.Width(), bounds.Height()),
                              GRealRect(0.0, 0.0, image.width(), image.height()));
    context.mDeviceContext = &device;
    mMovie->ResizeElementAreas(&context);
    mMovie->XDrawSelf(&context);
    mMovie->XDrawAfterCachedBitmap(&context);
    context.mDeviceContext = nullptr;
    painter.end();
    // For a person to look at: the marks, the axes and the vector.
    image.save("movie-analysis-overlay.png");
    // The first mark's symbol in the Y column's colour (the last one's is
    // under its vector).
    const GRealPoint last = PageOfRow(mMovie, 0, 0);
    const GXColor y = Column(Series(mMovie).yColumnID)->GetColor();
    const QColor drawn = image.pixelColor(static_cast<int>(last.x * 72), static_cast<int>(last.y * 72));
    EXPECT_EQ(y.red >> 8, drawn.red());
    EXPECT_EQ(y.green >> 8, drawn.green());
    EXPECT_EQ(y.blue >> 8, drawn.blue());
}
} // namespace
