// An image file drawn stretched into a logical rectangle: the pictures of
// the controllers' buttons and other small images of the page objects. A
// file that is missing or unreadable, or whose picture is larger than
// kLargestSide a side or kLargestPixels in all, gives a bitmap of 0 x 0
// pixels that draws nothing.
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

    explicit GXBitmap(const GFileRef& file);
    virtual ~GXBitmap();
    GXBitmap(const GXBitmap&) = delete;
    GXBitmap& operator=(const GXBitmap&) = delete;

    // A new bitmap of the button pictures' folder in the support folder:
    // the base name followed by the extension when one is given.
    static GXBitmap* LoadButtonBitmap(const std::wstring& baseName,
                                      const std::wstring& extension = std::wstring());
    // The same, but null when the file is missing or unreadable.
    static GXBitmap* CreateFromSupportFile(const std::wstring& baseName, const std::wstring& extension);

    // Pixels; 0 without a usable image.
    std::uint32_t GetWidth() const { return mWidth; }
    std::uint32_t GetHeight() const { return mHeight; }
    bool HasImage() const { return mImage != nullptr; }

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
    void OSLoad(const std::wstring& path);
    void OSRelease();
    void OSDrawStretched(GXDrawingContext* context, const PlatformRect& deviceRect);
    void OSDrawExactly(GXDrawingContext* context, const GRealRect& deviceRect);

    std::uint32_t mWidth = 0;
    std::uint32_t mHeight = 0;
    // The platform's image; owned.
    void* mImage = nullptr;
};
