// An image file drawn stretched into a logical rectangle: the pictures of
// the controllers' buttons and other small images of the page objects, and
// the picture objects' pictures. A file that is missing or unreadable, or
// whose picture is larger than kLargestSide a side or kLargestPixels in
// all, gives a bitmap of 0 x 0 pixels that draws nothing.
//
// The picture is decoded at the size it is shown, as far as that is smaller
// than its own (half, a quarter, ... of it each way), and one decode of a
// file at one size is shared by the bitmaps showing it. Each decode is
// counted against the document's media budget (GMediaBudget) before it is
// made, and refused past it.
#pragma once

#include "GRealPoint.h"
#include "GRealRect.h"

#include <cstdint>
#include <string>

class GFileRef;
class GXDrawingContext;
struct PlatformRect;

class GXBitmap
{
public:
    // The largest picture loaded, as for movies: a file may declare any size,
    // and the decoded picture costs memory by it.
    static constexpr std::uint32_t kLargestSide = 8192;
    static constexpr std::uint64_t kLargestPixels = std::uint64_t{1} << 25;

    // Why a bitmap has no image.
    enum class ERefusal
    {
        kNone,
        // Missing, not a file, or no picture the image readers decode.
        kUnreadable,
        // Larger than the largest picture loaded.
        kTooLarge,
        // Its decoding would pass the document's media budget.
        kOverBudget
    };

    // The file at its own size.
    explicit GXBitmap(const GFileRef& file);
    // The file decoded for a size shown, pixels (0: its own size): no
    // smaller than that each way where the picture is larger.
    GXBitmap(const GFileRef& file, std::uint32_t shownWidth, std::uint32_t shownHeight);
    virtual ~GXBitmap();
    GXBitmap(const GXBitmap&) = delete;
    GXBitmap& operator=(const GXBitmap&) = delete;

    // A new bitmap of the button pictures' folder in the support folder:
    // the base name followed by the extension when one is given.
    static GXBitmap* LoadButtonBitmap(const std::wstring& baseName,
                                      const std::wstring& extension = std::wstring());
    // The same, but null when the file is missing or unreadable.
    static GXBitmap* CreateFromSupportFile(const std::wstring& baseName, const std::wstring& extension);

    // The picture's own pixels; 0 without a usable image.
    std::uint32_t GetWidth() const { return mWidth; }
    std::uint32_t GetHeight() const { return mHeight; }
    bool HasImage() const { return mImage != nullptr; }
    ERefusal GetRefusal() const { return mRefusal; }
    // The pixels of the decode drawn (no more than the picture's own).
    std::uint32_t GetDecodedWidth() const { return mDecodedWidth; }
    std::uint32_t GetDecodedHeight() const { return mDecodedHeight; }
    // Shown larger than it was decoded for (a larger window, a printer):
    // decoded again for that size, as far as the picture's own goes; the
    // decode it has stays when the new one cannot be had (the budget).
    void ShowAtLeast(std::uint32_t width, std::uint32_t height);

    // Width (x) and height (y) in the context's logical units; (0, 0)
    // without an image.
    GRealPoint GetLogicalSize(GXDrawingContext* context) const;

    // The whole image stretched into the rectangle; its aspect ratio is
    // not kept. Nothing without a context, a device or an image.
    void XDraw(GXDrawingContext* context, const GRealRect& rect);
    // The same with the rectangle's edges where the exact scale puts them,
    // not moved to whole pixels (a picture measured on the page).
    void XDrawExactly(GXDrawingContext* context, const GRealRect& rect);

private:
    // Loads the file decoded for the size shown (0: its own size).
    void OSLoad(const std::wstring& path, std::uint32_t shownWidth, std::uint32_t shownHeight);
    void OSRelease();
    void OSDrawStretched(GXDrawingContext* context, const PlatformRect& deviceRect);
    void OSDrawExactly(GXDrawingContext* context, const GRealRect& deviceRect);

    std::uint32_t mWidth = 0;
    std::uint32_t mHeight = 0;
    std::uint32_t mDecodedWidth = 0;
    std::uint32_t mDecodedHeight = 0;
    ERefusal mRefusal = ERefusal::kNone;
    std::wstring mPath;
    // The platform's image (a share of its decode); owned.
    void* mImage = nullptr;
};
