// The off-screen drawing of one page element or page: an image of device
// pixels with a device context drawing into it (its memory device context),
// made when first drawn into and freed while the page is hidden. It needs
// no window: an element cached while the main frame closes still draws.
// Sizes and places are in the device's own pixels, as the page's drawing
// counts them; on a screen of more pixels to each of those (a high-density
// screen, Qt's device pixel ratio) the image holds the screen's pixels, so
// that what is drawn into it is as sharp as the screen shows.
#pragma once

#include "PlatformRect.h"

#include <QImage>

#include <memory>

class CDC;
class CPainterDC;
class QPainter;

class CWinXOffscreenBitmap
{
public:
    CWinXOffscreenBitmap();
    ~CWinXOffscreenBitmap();
    CWinXOffscreenBitmap(const CWinXOffscreenBitmap&) = delete;
    CWinXOffscreenBitmap& operator=(const CWinXOffscreenBitmap&) = delete;

    // The largest image made, in bytes: bounds come from documents and can
    // be anything.
    static constexpr long long kLargestImageBytes = 1LL << 30;
    // What the images of all page elements' bitmaps may take together: a
    // document may hold any number of elements, each keeping its images. An
    // image that would pass it is not made (the element then draws without
    // its bitmaps).
    static constexpr long long kElementBudgetBytes = 512LL << 20;
    // The bytes the images counted in the elements' budget take now.
    static long long GetElementBudgetBytesUsed();

    // What one paint of a page window lets its elements' bitmaps pass over
    // (fill, copy, compose), in areas of the window: objects tiling the
    // window take about one, so this is room for several full-window
    // objects stacked. A page may hold any number of objects, each as large
    // as the window: past the allowance an element draws straight onto the
    // page, and a paint's work on element bitmaps stays within it.
    static constexpr long long kPaintWindowAreas = 8;
    // For its scope, a paint of a window of the pixels: the allowance is
    // kPaintWindowAreas of them and the count of pixels passed starts anew.
    class StPaint
    {
    public:
        explicit StPaint(long long windowPixels);
        ~StPaint();
        StPaint(const StPaint&) = delete;
        StPaint& operator=(const StPaint&) = delete;

    private:
        long long mSavedAllowance;
    };
    // Whether a pass of an element bitmap over the pixels fits in what is
    // left of the paint's allowance; taken from it when it does. Always
    // true outside a paint (printing, copies: sized by their own limits).
    static bool TakeFromPaint(long long pixels);
    // The pixels element bitmaps were filled, copied or composed over in
    // the current paint (or the last one).
    static long long GetPaintPixelsPassed();

    // Whether this bitmap's image counts in the elements' budget (a page
    // element's bitmaps do, the page's own does not). Off at first.
    void SetInElementBudget(bool counted);

    // The image, made (or made anew) at the size; its content is undefined
    // after a change of size.
    QImage& GetImage(int width, int height);
    // Gives back the image's memory (and its device context); the next
    // drawing makes it again.
    void Free();
    bool HasImage() const { return !mImage.isNull(); }
    // The image is of the size, in the device's pixels.
    bool HasImageOfSize(int width, int height) const;
    // The image's size in the device's pixels (empty without one).
    QSize GetSize() const { return mImage.isNull() ? QSize() : mSize; }
    // Screen pixels to each of the device's pixels in the image.
    double GetPixelRatio() const { return mRatio; }
    // The image was made for the device context's pixel ratio.
    bool IsForDeviceOf(CDC* deviceContext) const;
    // The image holds the screen's pixels: GetSize times the ratio of them.
    const QImage& GetImageConst() const { return mImage; }

    // Makes the image anew at the rectangle's pixel size (at the device
    // context's pixel ratio), transparent, with a memory device context on
    // it; when copy and the copy-background flag are both set, the device
    // context's pixels under the rectangle are copied in first. False, leaving no image, when the size is
    // empty, above the largest or refused by the platform.
    bool Initialize(const PlatformRect& deviceRect, CDC* deviceContext, bool copy);
    // Initialize without copying the device's pixels, then the source's
    // image from its top-left corner blended in: as a byte copy when the two
    // images are alike, since blending onto transparent pixels changes none.
    bool InitializeWith(const PlatformRect& deviceRect, CDC* deviceContext, const CWinXOffscreenBitmap& source);
    // A scratch drawing: the image at the size (made anew only when its size
    // differs), the part set to the same part of the start image, and a
    // fresh memory device context on it. False when no image of the size
    // can be made.
    bool BeginScratch(int width, int height, const QRect& part, const QImage& start);
    // The part of the image replaced by the same part of another image.
    void ReplacePart(const QImage& from, const QRect& part);
    // The image becomes a byte copy of the other's (which may be drawn into
    // meanwhile); false when it has none.
    bool CopyImageOf(const CWinXOffscreenBitmap& other);
    // Makes the memory device context when there is an image and none yet;
    // false without an image.
    bool MakeDC(CDC* deviceContext);
    // The memory device context exists and draws into the image.
    bool IsDCReady() const { return mMemoryDC != nullptr; }
    // Null until Initialize or MakeDC made it.
    CDC* GetMemoryDC() const;
    // Copies the image's pixels from (sourceX, sourceY) into the destination
    // rectangle of the device context, blending over what it holds.
    void CopyTo(CDC* deviceContext, const PlatformRect& destination, int sourceX, int sourceY) const;
    // Copies width x height pixels of the device context from (sourceX,
    // sourceY) to the image's top-left corner; nothing without an image or a
    // device context, and nothing outside the image.
    void CopyFrom(int width, int height, CDC* source, int sourceX, int sourceY);
    // Ends the memory device context; the image stays. Harmless when there
    // is none.
    void FreeDC();

    bool GetCopyBackground() const { return mCopyBackground; }
    void SetCopyBackground(bool copy) { mCopyBackground = copy; }

    // The part of its element the image holds (the part its page shows), in
    // device pixels from the element's top-left; kept by the element's
    // platform layer.
    const PlatformRect& GetHeldPart() const { return mHeldPart; }
    void SetHeldPart(const PlatformRect& part) { mHeldPart = part; }

private:
    // The image becomes a new one of the size (content undefined) or none;
    // false, leaving none, when the size is empty or above the largest,
    // when it would pass the budget it counts in, or when it cannot be had. Every change of the image goes through these two, so
    // that the budget's count follows it.
    bool MakeImage(int width, int height, QImage::Format format);
    void SetImage(QImage image);

    QImage mImage;
    // The image's size in the device's pixels, and the screen pixels to each.
    QSize mSize;
    double mRatio = 1.0;
    bool mInElementBudget = false;
    // What this bitmap's image adds to the budget's count.
    long long mCountedBytes = 0;
    std::unique_ptr<QPainter> mPainter;
    std::unique_ptr<CPainterDC> mMemoryDC;
    bool mCopyBackground = false;
    PlatformRect mHeldPart;
};
