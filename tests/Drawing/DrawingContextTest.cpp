// The drawing context: the mapping of page inches onto device pixels and
// back, saved states, and the device context that draws on a QPainter.
#include "AssertionTesting.h"
#include "CPainterDC.h"
#include "GXDrawingContext.h"
#include "RecordingDC.h"
#include "WinXPage.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>

#include <limits>

namespace
{
// (0, 0, 10, 7.5) inches onto (0, 0, 720, 540) pixels: 72 pixels per inch.
GXDrawingContext PointsContext()
{
    GXDrawingContext context(true);
    context.SetTransformation(GRealRect(0, 0, 10, 7.5), GRealRect(0, 0, 720, 540));
    return context;
}
} // namespace

TEST(DrawingContext, LogicalPointsTruncateOntoTheDevice)
{
    const GXDrawingContext context = PointsContext();
    EXPECT_EQ(72.0, context.mXScale);
    EXPECT_EQ(72.0, context.mYScale);

    const double far = 1.0e12;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        GRealPoint logical;
        int x, y;
    } cases[] = {
        {{1.5, 2.25}, 108, 162},
        {{0.999, 0}, 71, 0},  // truncated, not rounded
        {{-0.999, -1}, -71, -72}, // towards zero on both sides
        {{10, 7.5}, 720, 540},
        // Far off the device (a graph zoomed deep into its data) the pixels
        // stop at 2^30 instead of wrapping; NaN lands on 0.
        {{far, -far}, 1 << 30, -(1 << 30)},
        {{nan, 1}, 0, 72},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.logical.x << ", " << c.logical.y);
        const GIntPoint device = context.LogicalToDevice(c.logical);
        EXPECT_EQ(c.x, device.x);
        EXPECT_EQ(c.y, device.y);
    }

    // Rectangles corner by corner, the real form as doubles; back without rounding.
    EXPECT_EQ((PlatformRect{108, 162, 71, 540}), context.LogicalToDevice(GRealRect(1.5, 2.25, 0.999, 7.5)));
    EXPECT_EQ(GRealRect(108, 162, 71, 540), context.LogicalToDeviceRealRect(GRealRect(1.5, 2.25, 0.999, 7.5)));
    EXPECT_EQ(GRealPoint(1.5, 2.25), context.DeviceToLogical(GIntPoint{108, 162}));
    EXPECT_EQ(GRealRect(1, 0.5, 0.5, 1), context.DeviceToLogical(PlatformRect{72, 36, 36, 72}));
    EXPECT_EQ(GRealRect(1, 0.5, 0.5, 1), context.DeviceToLogical(72.0, 36.0, 36.0, 72.0));

    EXPECT_EQ(36.0, context.LogicalToDeviceDistance(0.5));
    EXPECT_EQ(36.0, context.LogicalToDeviceDistance(-0.5));
    EXPECT_EQ(0.5, context.DeviceToLogicalDistance(36.9)) << "whole pixels";
}

TEST(DrawingContext, AnOffsetMappingAndUnequalScales)
{
    GXDrawingContext context(true);
    context.SetTransformation(GRealRect(1, 2, 3, 3), GRealRect(100, 50, 300, 250));
    EXPECT_EQ(100.0, context.mXScale);
    EXPECT_EQ(200.0, context.mYScale);
    const GIntPoint device = context.LogicalToDevice(GRealPoint(2, 2.5));
    EXPECT_EQ(200, device.x);
    EXPECT_EQ(150, device.y);
    EXPECT_EQ(GRealPoint(2, 2.5), context.DeviceToLogical(GIntPoint{200, 150}));
    EXPECT_NEAR(0.01, context.DeviceToLogicalDistance(1.0), 1e-12);
    EXPECT_NEAR(0.005, context.DeviceToLogicalDistanceY(1.0), 1e-12);
}

TEST(DrawingContext, SameDeviceSizeComparesTruncatedSizes)
{
    const GXDrawingContext context = PointsContext();
    // Pixels to inches at 72 per inch.
    auto in = [](double pixels) { return pixels / 72.0; };
    const GRealRect rect(in(72.5), in(72), in(180), in(144)); // 108 x 72 pixels
    const struct
    {
        GRealRect other;
        bool same;
    } cases[] = {
        {GRealRect(in(74.5), in(75), in(182), in(147)), true}, // moved by whole pixels
        {GRealRect(in(72.8), in(72), in(180.3), in(144)), true}, // both edges truncate alike
        // Moved by a fraction of a pixel the left edge crosses a pixel and the
        // right edge does not: 107 pixels wide.
        {GRealRect(in(73.1), in(72), in(180.6), in(144)), false},
        {GRealRect(in(72.5), in(72.6), in(180), in(144.1)), true},
        {GRealRect(in(72.5), in(72.6), in(180), in(145.1)), false}, // one pixel higher
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.same, context.SameDeviceSize(rect, c.other)) << c.other.left << " " << c.other.right;

    // Edges far beyond the device are clamped alike and their sizes compared without overflow.
    const GRealRect huge(-1e12, -1e12, 1e12, 1e12);
    EXPECT_TRUE(context.SameDeviceSize(huge, GRealRect(-2e12, -3e12, 2e12, 3e12)));
    EXPECT_FALSE(context.SameDeviceSize(huge, rect));
}

TEST(DrawingContext, RestoreGivesEveryFieldBack)
{
    RecordingDC screen;
    RecordingDC bitmap;
    GXDrawingContext context = PointsContext();
    context.mDeviceContext = &screen;
    context.mOriginOffset = GRealPoint(1, 2);
    context.mResolution = 72;
    context.mUpdateRect = GRealRect(1, 1, 2, 2);

    context.Save();
    context.Save();
    context.SetTransformation(GRealRect(0, 0, 1, 1), GRealRect(0, 0, 300, 600));
    context.mDeviceContext = &bitmap;
    context.mDrawBackgrounds = false;
    context.mOriginOffset = GRealPoint(5, 6);
    context.mResolution = 300;
    context.mUpdateRect = GRealRect();
    context.Restore();

    EXPECT_EQ(GRealRect(0, 0, 10, 7.5), context.mLogicalRect);
    EXPECT_EQ(GRealRect(0, 0, 720, 540), context.mDeviceRect);
    EXPECT_EQ(72.0, context.mXScale);
    EXPECT_EQ(72.0, context.mYScale);
    EXPECT_EQ(&screen, context.mDeviceContext);
    EXPECT_TRUE(context.mDrawBackgrounds);
    EXPECT_EQ(GRealPoint(1, 2), context.mOriginOffset);
    EXPECT_EQ(72, context.mResolution);
    EXPECT_EQ(GRealRect(1, 1, 2, 2), context.mUpdateRect);

    // One state is still kept; a second Restore without a Save is an error.
    context.Restore();
    EXPECT_ASSERTION(context.Restore(), "GXDrawingContext::Restore");
}

TEST(DrawingContext, AnEmptyTransformationIsAnInternalError)
{
    const GRealRect good(0, 0, 1, 1);
    for (const GRealRect& empty : {GRealRect(0, 0, 0, 1), GRealRect(0, 0, 1, 0), GRealRect()})
    {
        GXDrawingContext context(true);
        EXPECT_ASSERTION(context.SetTransformation(empty, good), "GXDrawingContext::SetTransformation");
        EXPECT_ASSERTION(context.SetTransformation(good, empty), "GXDrawingContext::SetTransformation");
    }
}

// A page window with no client area (minimised, or collapsed in a splitter)
// is not painted, rather than handing an empty device to the mapping.
TEST(DrawingContext, APageIsNotDrawnOntoAnEmptyWindow)
{
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    GXDrawingContext page(true);
    {
        QPainter painter(&image);
        for (const GIntRect& window : {GIntRect(0, 0, 0, 20), GIntRect(0, 0, 20, 0)})
            WinXPage::DrawPageToDC(&painter, GRealRect(0, 0, 10, 7.5), window, {}, &page, 96, L"footer", true);
        WinXPage::DrawPageToDC(&painter, GRealRect(0, 0, 0, 7.5), GIntRect(0, 0, 20, 20), {}, &page, 96,
                               L"footer", true);
    }
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(qRgb(255, 255, 255), image.pixel(x, y)) << x << "," << y;
}

// Lines and fills land on exact pixels: no anti-aliasing, the right and
// bottom edges of a rectangle outside it.
TEST(PainterDC, DrawsExactPixels)
{
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        CPainterDC dc(&painter);
        EXPECT_EQ(10, dc.GetDeviceCaps(CDC::HORZRES));
        EXPECT_EQ(10, dc.GetDeviceCaps(CDC::VERTRES));
        dc.SetPen(CDC::Pen{PlatformRGB{0, 0, 255}, 1, false});
        dc.SetBrush(CDC::Brush{PlatformRGB{255, 0, 0}, false});
        dc.Rectangle(PlatformRect{1, 1, 5, 4});
        dc.SaveState();
        dc.SetPen(CDC::Pen{PlatformRGB{0, 128, 0}, 0, false});
        dc.Polyline({GIntPoint{0, 8}, GIntPoint{9, 8}});
        dc.RestoreState();
        dc.IntersectClipRect(PlatformRect{7, 0, 9, 5});
        dc.SetPixel(6, 2, PlatformRGB{0, 0, 0});
        dc.SetPixel(7, 2, PlatformRGB{0, 0, 0});
    }
    const QRgb white = qRgb(255, 255, 255), blue = qRgb(0, 0, 255), red = qRgb(255, 0, 0),
               green = qRgb(0, 128, 0), black = qRgb(0, 0, 0);
    const struct
    {
        int x, y;
        QRgb color;
    } cases[] = {
        {1, 1, blue},  {4, 1, blue},  {1, 3, blue},  {4, 3, blue},  {2, 2, red},   {3, 2, red},
        {5, 1, white}, {1, 4, white}, {0, 0, white}, {0, 8, green}, {8, 8, green}, {9, 8, white},
        {5, 7, white},
        {6, 2, white}, {7, 2, black}, // clipped, then inside the clip
    };
    for (const auto& c : cases)
        EXPECT_EQ(QColor(c.color).name().toStdString(), QColor(image.pixel(c.x, c.y)).name().toStdString())
            << c.x << "," << c.y;
}
