/*
 * Converts between logical page units and device pixels with one scale and one offset per axis.
 * SetTransformation stores both rectangles and derives the scales, and the conversions in both
 * directions read them, so a new mapping affects only later calls. Coordinates going to the device
 * are truncated and clamped in ToPixel, so converting there and back can lose up to a pixel. Save
 * and Restore stack the mapping together with the other drawing fields, so nested changes must be
 * undone in reverse order.
 */
#include "GXDrawingContext.h"

#include "GDrawing.h"
#include "GUtils.h"

#include <cmath>
#include <cstdint>

GRealRect gWindowPageRect;

namespace
{
// A device coordinate is a 32-bit integer: beyond this it would wrap.
constexpr std::int32_t kFarthestPixel = 1073741824; // 2^30

// Truncated towards zero, held within +-2^30; NaN gives 0.
std::int32_t ToPixel(double value)
{
    return GDrawing::ClampToWhole<std::int32_t>(value, -kFarthestPixel, kFarthestPixel);
}
} // namespace

void GXDrawingContext::SetTransformation(const GRealRect& logical, const GRealRect& device)
{
    // A zero logical size would divide by zero here, and a zero device size would do so later in
    // DeviceToLogical. On failure the previous mapping stays whole.
    if (!GUtils::Assert(logical.Width() != 0.0 && logical.Height() != 0.0 && device.Width() != 0.0 &&
                            device.Height() != 0.0,
                        __FILE__, "GXDrawingContext::SetTransformation", __LINE__))
        return;
    mLogicalRect = logical;
    mDeviceRect = device;
    // A logical width of 8 on a device width of 800 gives 100 pixels per unit.
    mXScale = device.Width() / logical.Width();
    mYScale = device.Height() / logical.Height();
}

GIntPoint GXDrawingContext::LogicalToDevice(const GRealPoint& point) const
{
    // The offset is added before truncation: with logical left 1, scale 100 and device left 10, x
    // = 1.509 gives 60.9, hence pixel 60.
    return GIntPoint{ToPixel((point.x - mLogicalRect.left) * mXScale + mDeviceRect.left),
                     ToPixel((point.y - mLogicalRect.top) * mYScale + mDeviceRect.top)};
}

PlatformRect GXDrawingContext::LogicalToDevice(const GRealRect& rect) const
{
    // Corners are converted separately, so rectangles sharing an edge share its pixel, but equal
    // logical widths may differ by a pixel.
    const GIntPoint topLeft = LogicalToDevice(GRealPoint(rect.left, rect.top));
    const GIntPoint bottomRight = LogicalToDevice(GRealPoint(rect.right, rect.bottom));
    return PlatformRect{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

GRealRect GXDrawingContext::LogicalToDeviceRealRect(const GRealRect& rect) const
{
    const PlatformRect device = LogicalToDevice(rect);
    return GRealRect(device.left, device.top, device.right, device.bottom);
}

double GXDrawingContext::LogicalToDeviceDistance(double d) const
{
    // Two clamped ends can lie 2^31 apart, too far for an int, hence the subtraction in double.
    return std::fabs(static_cast<double>(LogicalToDevice(GRealPoint(d, 0.0)).x) -
                     static_cast<double>(LogicalToDevice(GRealPoint(0.0, 0.0)).x));
}

GRealPoint GXDrawingContext::DeviceToLogical(const GIntPoint& point) const
{
    return GRealPoint((point.x - mDeviceRect.left) / mXScale + mLogicalRect.left,
                      (point.y - mDeviceRect.top) / mYScale + mLogicalRect.top);
}

GRealRect GXDrawingContext::DeviceToLogical(const PlatformRect& rect) const
{
    return DeviceToLogical(rect.left, rect.top, rect.right, rect.bottom);
}

GRealRect GXDrawingContext::DeviceToLogical(double left, double top, double right, double bottom) const
{
    return GRealRect((left - mDeviceRect.left) / mXScale + mLogicalRect.left,
                     (top - mDeviceRect.top) / mYScale + mLogicalRect.top,
                     (right - mDeviceRect.left) / mXScale + mLogicalRect.left,
                     (bottom - mDeviceRect.top) / mYScale + mLogicalRect.top);
}

double GXDrawingContext::DeviceToLogicalDistance(double d) const
{
    // The fraction is dropped first: 2.7 counts as 2 pixels, and anything under 1 gives 0.
    const int whole = ToPixel(d);
    return std::fabs(DeviceToLogical(GIntPoint{whole, 0}).x - DeviceToLogical(GIntPoint{0, 0}).x);
}

// The page's graph paper keeps its lines a pixel apart in each direction,
// and the window's scales differ when the page is stretched to it.
double GXDrawingContext::DeviceToLogicalDistanceY(double d) const
{
    const int whole = ToPixel(d);
    return std::fabs(DeviceToLogical(GIntPoint{0, whole}).y - DeviceToLogical(GIntPoint{0, 0}).y);
}

bool GXDrawingContext::SameDeviceSize(const GRealRect& a, const GRealRect& b) const
{
    const PlatformRect first = LogicalToDevice(a);
    const PlatformRect second = LogicalToDevice(b);
    // Edges far off the page are clamped to a band a whole int wide: a size
    // across it needs 64 bits.
    auto size = [](int from, int to) { return static_cast<std::int64_t>(to) - from; };
    return size(first.left, first.right) == size(second.left, second.right) &&
           size(first.top, first.bottom) == size(second.top, second.bottom);
}

void GXDrawingContext::Save()
{
    // The values must follow the order of SState's fields; swapping the two scales would still
    // compile.
    mSavedStates.push_back(SState{mLogicalRect, mDeviceRect, mXScale, mYScale, mDeviceContext, mDrawBackgrounds,
                                  mOriginOffset, mResolution, mUpdateRect});
}

void GXDrawingContext::Restore()
{
    if (!GUtils::Assert(!mSavedStates.empty(), __FILE__, "GXDrawingContext::Restore", __LINE__))
        return;
    // Copied, because pop_back destroys the stacked element.
    const SState state = mSavedStates.back();
    mSavedStates.pop_back();
    mLogicalRect = state.logicalRect;
    mDeviceRect = state.deviceRect;
    mXScale = state.xScale;
    mYScale = state.yScale;
    mDeviceContext = state.deviceContext;
    mDrawBackgrounds = state.drawBackgrounds;
    mOriginOffset = state.originOffset;
    mResolution = state.resolution;
    mUpdateRect = state.updateRect;
}
