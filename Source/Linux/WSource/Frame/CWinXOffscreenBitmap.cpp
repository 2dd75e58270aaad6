#include "CWinXOffscreenBitmap.h"

#include "CPainterDC.h"

#include <QPainter>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
// Drawing is the main thread's; the count is atomic all the same, as a
// bitmap may be freed with its element on another thread's watch.
std::atomic<long long> sElementBudgetBytesUsed{0};
// What is left of the paint's allowance (negative outside a paint) and the
// pixels element bitmaps passed over in it: the main thread's only.
long long sPaintAllowanceLeft = -1;
long long sPaintPixelsPassed = 0;

// Screen pixels to each of the device context's pixels: more than one on a
// high-density screen, and in the images drawn for one.
double RatioOf(CDC* deviceContext)
{
    const auto* painterDC = dynamic_cast<CPainterDC*>(deviceContext);
    const QPainter* painter = painterDC ? painterDC->GetPainter() : nullptr;
    const QPaintDevice* device = painter ? painter->device() : nullptr;
    const double ratio = device ? device->devicePixelRatioF() : 1.0;
    return ratio > 1.0 && ratio <= 16.0 ? ratio : 1.0;
}

// Screen pixels of a side of the device's pixels.
long long Physical(long long side, double ratio)
{
    return ratio == 1.0 ? side : static_cast<long long>(std::ceil(static_cast<double>(side) * ratio));
}
} // namespace

CWinXOffscreenBitmap::StPaint::StPaint(long long windowPixels) : mSavedAllowance(sPaintAllowanceLeft)
{
    sPaintAllowanceLeft = kPaintWindowAreas * std::max(windowPixels, 0LL);
    sPaintPixelsPassed = 0;
}

CWinXOffscreenBitmap::StPaint::~StPaint()
{
    sPaintAllowanceLeft = mSavedAllowance;
}

bool CWinXOffscreenBitmap::TakeFromPaint(long long pixels)
{
    if (sPaintAllowanceLeft < 0)
        return true;
    if (pixels > sPaintAllowanceLeft)
        return false;
    sPaintAllowanceLeft -= pixels;
    return true;
}

long long CWinXOffscreenBitmap::GetPaintPixelsPassed()
{
    return sPaintPixelsPassed;
}

CWinXOffscreenBitmap::CWinXOffscreenBitmap() = default;

CWinXOffscreenBitmap::~CWinXOffscreenBitmap()
{
    FreeDC();
    SetImage(QImage());
}

long long CWinXOffscreenBitmap::GetElementBudgetBytesUsed()
{
    return sElementBudgetBytesUsed.load();
}

void CWinXOffscreenBitmap::SetInElementBudget(bool counted)
{
    if (counted == mInElementBudget)
        return;
    // The image, counted or not until now, is counted as the flag says.
    QImage kept = mImage;
    SetImage(QImage());
    mInElementBudget = counted;
    SetImage(std::move(kept));
}

void CWinXOffscreenBitmap::SetImage(QImage image)
{
    mImage = std::move(image);
    if (!mImage.isNull())
        mImage.setDevicePixelRatio(mRatio);
    const long long bytes = mInElementBudget && !mImage.isNull() ? static_cast<long long>(mImage.sizeInBytes()) : 0;
    sElementBudgetBytesUsed += bytes - mCountedBytes;
    mCountedBytes = bytes;
}

bool CWinXOffscreenBitmap::MakeImage(int width, int height, QImage::Format format)
{
    // The old image is given back first: its bytes are the new one's room.
    SetImage(QImage());
    // Sizes come from documents and can be anything. Divided, not
    // multiplied: INT_MAX x INT_MAX x 4 passes 64 bits.
    if (width <= 0 || height <= 0)
        return false;
    const long long pixelsWide = Physical(width, mRatio);
    const long long pixelsHigh = Physical(height, mRatio);
    if (pixelsWide > kLargestImageBytes / 4 / pixelsHigh)
        return false;
    // Within the largest image the product is far inside 64 bits.
    if (mInElementBudget &&
        pixelsWide * pixelsHigh * 4 > kElementBudgetBytes - sElementBudgetBytesUsed.load())
        return false;
    mSize = QSize(width, height);
    SetImage(QImage(static_cast<int>(pixelsWide), static_cast<int>(pixelsHigh), format));
    return !mImage.isNull();
}

bool CWinXOffscreenBitmap::HasImageOfSize(int width, int height) const
{
    return !mImage.isNull() && mSize == QSize(width, height) &&
           mImage.format() == QImage::Format_ARGB32_Premultiplied;
}

bool CWinXOffscreenBitmap::IsForDeviceOf(CDC* deviceContext) const
{
    return RatioOf(deviceContext) == mRatio;
}

QImage& CWinXOffscreenBitmap::GetImage(int width, int height)
{
    if (mImage.isNull() || mSize != QSize(width, height))
    {
        FreeDC();
        MakeImage(width, height, QImage::Format_ARGB32_Premultiplied);
    }
    return mImage;
}

void CWinXOffscreenBitmap::Free()
{
    FreeDC();
    SetImage(QImage());
}

bool CWinXOffscreenBitmap::Initialize(const PlatformRect& deviceRect, CDC* deviceContext, bool copy)
{
    FreeDC();
    // In 64 bits: the device rectangle of an enormous element spans the
    // whole int32 range. An image's sides are ints; MakeImage refuses an
    // image past the largest, as it does for every image made.
    const std::int64_t width = std::int64_t{deviceRect.right} - deviceRect.left;
    const std::int64_t height = std::int64_t{deviceRect.bottom} - deviceRect.top;
    if (width <= 0 || height <= 0 || width > INT_MAX || height > INT_MAX)
    {
        Free();
        return false;
    }
    // A page repainted at every tick of a collection keeps its image: a new
    // one of megabytes each time cost more in fresh pages than the drawing.
    const double ratio = RatioOf(deviceContext);
    if (!HasImageOfSize(static_cast<int>(width), static_cast<int>(height)) || ratio != mRatio)
    {
        mRatio = ratio;
        MakeImage(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32_Premultiplied);
    }
    if (mImage.isNull())
        return false;
    if (mInElementBudget)
        sPaintPixelsPassed += width * height;
    mImage.fill(Qt::transparent);
    if (copy && mCopyBackground && deviceContext)
        deviceContext->CopyPixels(deviceRect, mImage);
    return MakeDC(deviceContext);
}

bool CWinXOffscreenBitmap::InitializeWith(const PlatformRect& deviceRect, CDC* deviceContext,
                                          const CWinXOffscreenBitmap& source)
{
    const std::int64_t width = std::int64_t{deviceRect.right} - deviceRect.left;
    const std::int64_t height = std::int64_t{deviceRect.bottom} - deviceRect.top;
    const QImage& from = source.mImage;
    const QSize size(static_cast<int>(std::clamp<std::int64_t>(width, 0, INT_MAX)),
                     static_cast<int>(std::clamp<std::int64_t>(height, 0, INT_MAX)));
    const bool alike = source.HasImageOfSize(size.width(), size.height()) &&
                       HasImageOfSize(size.width(), size.height()) && source.mRatio == mRatio &&
                       RatioOf(deviceContext) == mRatio && mImage.size() == from.size() &&
                       mImage.bytesPerLine() == from.bytesPerLine();
    if (!alike)
    {
        if (!Initialize(deviceRect, deviceContext, false))
            return false;
        source.CopyTo(mMemoryDC.get(), PlatformRect{0, 0, deviceRect.right - deviceRect.left,
                                                    deviceRect.bottom - deviceRect.top},
                      0, 0);
        return true;
    }
    FreeDC();
    if (mInElementBudget)
        sPaintPixelsPassed += width * height;
    // The source may have a painter of its own on it: its bytes are read
    // without detaching it.
    std::memcpy(mImage.bits(), from.constBits(), static_cast<std::size_t>(from.sizeInBytes()));
    return MakeDC(deviceContext);
}

bool CWinXOffscreenBitmap::BeginScratch(int width, int height, const QRect& part, const QImage& start)
{
    FreeDC();
    // MakeImage refuses a size that is empty or past the largest. The
    // scratch holds the screen pixels its start image holds.
    const double ratio = start.isNull() ? mRatio : start.devicePixelRatio();
    if (!HasImageOfSize(width, height) || ratio != mRatio)
    {
        mRatio = ratio;
        MakeImage(width, height, QImage::Format_ARGB32_Premultiplied);
    }
    if (mImage.isNull() || !MakeDC(nullptr))
        return false;
    if (mInElementBudget)
        sPaintPixelsPassed += static_cast<long long>(part.width()) * part.height();
    ReplacePart(start, part);
    return true;
}

void CWinXOffscreenBitmap::ReplacePart(const QImage& from, const QRect& part)
{
    // The part in the device's pixels; each image's own screen pixels of it.
    const QRect inside =
        part & QRect(QPoint(), mSize) & QRect(QPoint(), from.deviceIndependentSize().toSize());
    if (inside.isEmpty() || mImage.isNull())
        return;
    const double ratio = from.devicePixelRatio();
    const QRectF source(inside.left() * ratio, inside.top() * ratio, inside.width() * ratio,
                        inside.height() * ratio);
    if (!mPainter)
    {
        QPainter painter(&mImage);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QRectF(inside), from, source);
        return;
    }
    mPainter->save();
    mPainter->resetTransform();
    mPainter->setClipping(false);
    mPainter->setCompositionMode(QPainter::CompositionMode_Source);
    mPainter->drawImage(QRectF(inside), from, source);
    mPainter->restore();
}

bool CWinXOffscreenBitmap::CopyImageOf(const CWinXOffscreenBitmap& other)
{
    const QImage& from = other.mImage;
    if (from.isNull())
        return false;
    if (!HasImageOfSize(other.mSize.width(), other.mSize.height()) || mRatio != other.mRatio ||
        mImage.size() != from.size() || mImage.bytesPerLine() != from.bytesPerLine() ||
        from.format() != QImage::Format_ARGB32_Premultiplied)
    {
        FreeDC();
        mRatio = other.mRatio;
        if (!MakeImage(other.mSize.width(), other.mSize.height(), from.format()) ||
            mImage.size() != from.size() || mImage.bytesPerLine() != from.bytesPerLine())
            return false;
    }
    if (mInElementBudget)
        sPaintPixelsPassed += static_cast<long long>(mSize.width()) * mSize.height();
    // Read without detaching: the other may have a painter on its image.
    std::memcpy(mImage.bits(), from.constBits(), static_cast<std::size_t>(from.sizeInBytes()));
    return true;
}

bool CWinXOffscreenBitmap::MakeDC(CDC*)
{
    if (mImage.isNull())
        return false;
    if (!mMemoryDC)
    {
        mPainter = std::make_unique<QPainter>(&mImage);
        mMemoryDC = std::make_unique<CPainterDC>(mPainter.get());
    }
    return true;
}

CDC* CWinXOffscreenBitmap::GetMemoryDC() const
{
    return mMemoryDC.get();
}

void CWinXOffscreenBitmap::CopyTo(CDC* deviceContext, const PlatformRect& destination, int sourceX, int sourceY) const
{
    if (!deviceContext || mImage.isNull())
        return;
    const int width = destination.right - destination.left;
    const int height = destination.bottom - destination.top;
    if (width <= 0 || height <= 0)
        return;
    deviceContext->DrawImagePart(destination, mImage, sourceX, sourceY);
}

void CWinXOffscreenBitmap::CopyFrom(int width, int height, CDC* source, int sourceX, int sourceY)
{
    if (!source || mImage.isNull())
        return;
    width = std::min(width, mSize.width());
    height = std::min(height, mSize.height());
    if (width <= 0 || height <= 0)
        return;
    // The device's pixels land in a part the size of the copy, which then
    // goes into the image over what it holds.
    QImage part(static_cast<int>(Physical(width, mRatio)), static_cast<int>(Physical(height, mRatio)),
                QImage::Format_ARGB32_Premultiplied);
    part.setDevicePixelRatio(mRatio);
    part.fill(Qt::transparent);
    source->CopyPixels(PlatformRect{sourceX, sourceY, sourceX + width, sourceY + height}, part);
    if (mPainter)
    {
        mPainter->save();
        mPainter->resetTransform();
        mPainter->setClipping(false);
        mPainter->setCompositionMode(QPainter::CompositionMode_Source);
        mPainter->drawImage(0, 0, part);
        mPainter->restore();
        return;
    }
    QPainter painter(&mImage);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, part);
}

void CWinXOffscreenBitmap::FreeDC()
{
    mMemoryDC.reset();
    if (mPainter)
        mPainter->end();
    mPainter.reset();
}
