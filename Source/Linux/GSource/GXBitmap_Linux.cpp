#include "GXBitmap.h"

#include "CDC.h"
#include "GXDrawingContext.h"

#include <QImage>
#include <QImageReader>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>

namespace
{
QImage* Image(void* handle)
{
    return static_cast<QImage*>(handle);
}

bool Showable(int width, int height)
{
    return width > 0 && height > 0 && static_cast<std::uint32_t>(width) <= GXBitmap::kLargestSide &&
           static_cast<std::uint32_t>(height) <= GXBitmap::kLargestSide &&
           static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) <= GXBitmap::kLargestPixels;
}
} // namespace

void GXBitmap::OSLoad(const std::wstring& path)
{
    if (path.empty())
        return;
    QImageReader reader(QString::fromStdWString(path));
    // The size the file declares is refused before anything is decoded; a
    // format that declares none is checked once decoded.
    const QSize declared = reader.size();
    if (declared.isValid() && !Showable(declared.width(), declared.height()))
        return;
    auto image = std::make_unique<QImage>();
    if (!reader.read(image.get()) || image->isNull() || !Showable(image->width(), image->height()))
        return;
    mWidth = static_cast<std::uint32_t>(image->width());
    mHeight = static_cast<std::uint32_t>(image->height());
    mImage = image.release();
}

void GXBitmap::OSRelease()
{
    delete Image(mImage);
    mImage = nullptr;
    mWidth = 0;
    mHeight = 0;
}

void GXBitmap::OSDrawStretched(GXDrawingContext* context, const PlatformRect& deviceRect)
{
    context->mDeviceContext->DrawImage(deviceRect, *Image(mImage));
}

void GXBitmap::OSDrawExactly(GXDrawingContext* context, const GRealRect& deviceRect)
{
    context->mDeviceContext->DrawImageExactly(deviceRect.left, deviceRect.top, deviceRect.right, deviceRect.bottom,
                                              *Image(mImage));
}
