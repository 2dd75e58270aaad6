/*
 * Loads a picture file through the platform's OSLoad and draws it by turning a logical rectangle
 * into device coordinates. The path is kept after loading so that ShowAtLeast can decode the file
 * again at a larger size and take over the new image. Drawing does nothing without an image, so a
 * failed load needs no check before it.
 */
#include "GXBitmap.h"

#include "GFileRef.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "GXDrawingContext.h"

GXBitmap::GXBitmap(const GFileRef& file) : GXBitmap(file, 0, 0) {}

GXBitmap::GXBitmap(const GFileRef& file, std::uint32_t shownWidth, std::uint32_t shownHeight) : mPath(file.GetPath())
{
    OSLoad(mPath, shownWidth, shownHeight);
}

void GXBitmap::ShowAtLeast(std::uint32_t width, std::uint32_t height)
{
    // A decode of 500 by 400 from a 2000 by 1600 picture is replaced when 600 by 300 is asked for,
    // since one side falling short is enough.
    if (!mImage || (width <= mDecodedWidth && height <= mDecodedHeight) ||
        (mDecodedWidth >= mWidth && mDecodedHeight >= mHeight))
        return;
    GXBitmap larger(GFileRef(mPath, 0), width, height);
    // Other dimensions mean the file no longer holds the same picture; the present image and size
    // then stay.
    if (!larger.mImage || larger.mWidth != mWidth || larger.mHeight != mHeight)
        return;
    OSRelease();
    mImage = larger.mImage;
    mDecodedWidth = larger.mDecodedWidth;
    mDecodedHeight = larger.mDecodedHeight;
    mWidth = larger.mWidth;
    mHeight = larger.mHeight;
    // Ownership has passed to this bitmap; otherwise the destructor of larger would release the
    // image now in use here.
    larger.mImage = nullptr;
}

GXBitmap::~GXBitmap()
{
    OSRelease();
}

GXBitmap* GXBitmap::LoadButtonBitmap(const std::wstring& baseName, const std::wstring& extension)
{
    const std::wstring path = GUtils::OSGetSupportFolder() +
                              GTextUtils::GetStringByKey(L"ZUZI_BUTTON_BITMAP_FOLDER_NAME") + baseName +
                              extension;
    return new GXBitmap(GFileRef(path, 0));
}

GXBitmap* GXBitmap::CreateFromSupportFile(const std::wstring& baseName, const std::wstring& extension)
{
    GXBitmap* bitmap = LoadButtonBitmap(baseName, extension);
    // Loading reports failure through a missing image, not a null pointer, so the empty object is
    // deleted here. A bitmap returned belongs to the caller.
    if (!bitmap->HasImage())
    {
        delete bitmap;
        return nullptr;
    }
    return bitmap;
}

GRealPoint GXBitmap::GetLogicalSize(GXDrawingContext* context) const
{
    if (!context || !mImage)
        return GRealPoint();
    // Uses the picture's own pixels, so a new decode does not change the logical size.
    return GRealPoint(context->DeviceToLogicalDistance(mWidth), context->DeviceToLogicalDistance(mHeight));
}

void GXBitmap::XDraw(GXDrawingContext* context, const GRealRect& rect)
{
    if (!context || !context->mDeviceContext || !mImage)
        return;
    const GRealPoint& offset = context->mOriginOffset;
    const GRealRect moved(rect.left + offset.x, rect.top + offset.y, rect.right + offset.x,
                          rect.bottom + offset.y);
    OSDrawStretched(context, context->LogicalToDevice(moved));
}

void GXBitmap::XDrawExactly(GXDrawingContext* context, const GRealRect& rect)
{
    if (!context || !context->mDeviceContext || !mImage)
        return;
    const GRealPoint& offset = context->mOriginOffset;
    const GRealRect& logical = context->mLogicalRect;
    const GRealRect& device = context->mDeviceRect;
    // With logical.left 1, a scale of 50 and device.left 10, an offset edge at 2 lands on (2 - 1)
    // * 50 + 10 = 60.
    OSDrawExactly(context,
                  GRealRect((rect.left + offset.x - logical.left) * context->mXScale + device.left,
                            (rect.top + offset.y - logical.top) * context->mYScale + device.top,
                            (rect.right + offset.x - logical.left) * context->mXScale + device.left,
                            (rect.bottom + offset.y - logical.top) * context->mYScale + device.top));
}
