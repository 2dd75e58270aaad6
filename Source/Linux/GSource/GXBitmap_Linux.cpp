#include "GXBitmap.h"

#include "CDC.h"
#include "GCodecvtUTF8.h"
#include "GMediaBudget.h"
#include "GXDrawingContext.h"

#include <QImage>
#include <QImageIOHandler>
#include <QImageReader>
#include <QSize>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <tuple>

namespace
{
// One decode of a file at one size, shared by the bitmaps that show it, and
// its part of the media budget.
struct SharedImage
{
    QImage image;
    GMediaBudget::Reservation budget;
};

using ImageShare = std::shared_ptr<const SharedImage>;

ImageShare& Share(void* handle)
{
    return *static_cast<ImageShare*>(handle);
}

// A decode: the file (where it is on disk, its size and time of change, so
// that a file written anew is decoded anew) and how many halvings each way.
struct DecodeKey
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t changed = 0;
    int halvings = 0;

    bool operator<(const DecodeKey& other) const
    {
        return std::tie(device, inode, size, changed, halvings) <
               std::tie(other.device, other.inode, other.size, other.changed, other.halvings);
    }
};

std::mutex gDecodesLock;
std::map<DecodeKey, std::weak_ptr<const SharedImage>>& Decodes()
{
    static std::map<DecodeKey, std::weak_ptr<const SharedImage>> decodes;
    return decodes;
}

bool Showable(int width, int height)
{
    return width > 0 && height > 0 && static_cast<std::uint32_t>(width) <= GXBitmap::kLargestSide &&
           static_cast<std::uint32_t>(height) <= GXBitmap::kLargestSide &&
           static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) <= GXBitmap::kLargestPixels;
}

// The most halvings that leave the picture no smaller than the size shown
// each way (0 for its own size); a decode of at least one pixel.
int HalvingsFor(int width, int height, std::uint32_t shownWidth, std::uint32_t shownHeight)
{
    if (shownWidth == 0 || shownHeight == 0)
        return 0;
    int halvings = 0;
    while (halvings < 16 && (static_cast<std::uint32_t>(width) >> (halvings + 1)) >= shownWidth &&
           (static_cast<std::uint32_t>(height) >> (halvings + 1)) >= shownHeight)
        ++halvings;
    return halvings;
}

// A full decode of a picture costs up to 8 bytes a pixel (16-bit channels)
// while it is read and before it is made smaller.
constexpr std::uint64_t kReadingBytesPerPixel = 8;
} // namespace

void GXBitmap::OSLoad(const std::wstring& path, std::uint32_t shownWidth, std::uint32_t shownHeight)
{
    mRefusal = ERefusal::kUnreadable;
    if (path.empty())
        return;
    struct stat st;
    if (::stat(GCodecvtUTF8::WideToUTF8(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    QImageReader reader(QString::fromStdWString(path));
    // The size the file declares is refused before anything is decoded; a
    // format that declares none is checked once decoded.
    const QSize declared = reader.size();
    if (declared.isValid() && !Showable(declared.width(), declared.height()))
    {
        mRefusal = ERefusal::kTooLarge;
        return;
    }
    const int halvings = declared.isValid() ? HalvingsFor(declared.width(), declared.height(), shownWidth, shownHeight) : 0;
    const DecodeKey key{st.st_dev, st.st_ino, st.st_size,
                        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, halvings};

    std::lock_guard<std::mutex> lock(gDecodesLock);
    auto& decodes = Decodes();
    std::erase_if(decodes, [](const auto& entry) { return entry.second.expired(); });
    ImageShare shared;
    if (const auto found = decodes.find(key); found != decodes.end())
        shared = found->second.lock();
    if (!shared)
    {
        auto made = std::make_shared<SharedImage>();
        // What the decode keeps, and what reading it takes on the way: the
        // budget is asked for both before anything is allocated.
        std::uint64_t reading = 0;
        if (declared.isValid())
        {
            const std::uint64_t width = static_cast<std::uint64_t>(declared.width()) >> halvings;
            const std::uint64_t height = static_cast<std::uint64_t>(declared.height()) >> halvings;
            made->budget = GMediaBudget::Reserve(std::max<std::uint64_t>(width, 1) * std::max<std::uint64_t>(height, 1) *
                                                 GMediaBudget::kPictureBytesPerPixel);
            // A reader that makes the picture smaller as it reads it needs
            // little more; one that cannot reads it whole first (scaled
            // after), and a whole picture may be read at 8 bytes a pixel
            // before it is kept at 4.
            const std::uint64_t whole =
                static_cast<std::uint64_t>(declared.width()) * static_cast<std::uint64_t>(declared.height());
            if (halvings == 0)
                reading = whole * (kReadingBytesPerPixel - GMediaBudget::kPictureBytesPerPixel);
            else if (!reader.supportsOption(QImageIOHandler::ScaledSize))
                reading = whole * kReadingBytesPerPixel;
        }
        GMediaBudget::Reservation read = GMediaBudget::Reserve(reading);
        if (!made->budget.IsGranted() || !read.IsGranted())
        {
            mRefusal = ERefusal::kOverBudget;
            return;
        }
        if (halvings > 0)
            reader.setScaledSize(QSize(std::max(1, declared.width() >> halvings), std::max(1, declared.height() >> halvings)));
        QImage image;
        if (!reader.read(&image) || image.isNull())
            return;
        if (!Showable(image.width(), image.height()))
        {
            mRefusal = ERefusal::kTooLarge;
            return;
        }
        // Kept at 4 bytes a pixel at most, as it was counted.
        if (image.depth() > 32)
            image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                  : QImage::Format_RGB32);
        // A format that declared no size is counted once decoded.
        if (!declared.isValid())
        {
            made->budget = GMediaBudget::Reserve(static_cast<std::uint64_t>(image.sizeInBytes()));
            if (!made->budget.IsGranted())
            {
                mRefusal = ERefusal::kOverBudget;
                return;
            }
        }
        made->image = std::move(image);
        shared = made;
        decodes[key] = shared;
    }
    mWidth = static_cast<std::uint32_t>(declared.isValid() ? declared.width() : shared->image.width());
    mHeight = static_cast<std::uint32_t>(declared.isValid() ? declared.height() : shared->image.height());
    mDecodedWidth = static_cast<std::uint32_t>(shared->image.width());
    mDecodedHeight = static_cast<std::uint32_t>(shared->image.height());
    mImage = new ImageShare(std::move(shared));
    mRefusal = ERefusal::kNone;
}

void GXBitmap::OSRelease()
{
    delete static_cast<ImageShare*>(mImage);
    mImage = nullptr;
    mWidth = 0;
    mHeight = 0;
    mDecodedWidth = 0;
    mDecodedHeight = 0;
}

void GXBitmap::OSDrawStretched(GXDrawingContext* context, const PlatformRect& deviceRect)
{
    context->mDeviceContext->DrawImage(deviceRect, Share(mImage)->image);
}

void GXBitmap::OSDrawExactly(GXDrawingContext* context, const GRealRect& deviceRect)
{
    context->mDeviceContext->DrawImageExactly(deviceRect.left, deviceRect.top, deviceRect.right, deviceRect.bottom,
                                              Share(mImage)->image);
}
