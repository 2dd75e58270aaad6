#include "GXBitmap.h"

#include "CDC.h"
#include "GXDrawingContext.h"

#include <QImage>
#include <QString>

namespace
{
QImage* Image(void* handle)
{
    return static_cast<QImage*>(handle);
}
} // namespace

void GXBitmap::OSLoad(const std::wstring& path)
{
    auto* image = new QImage;
    if (path.empty() || !image->load(QString::fromStdWString(path)) || image->isNull())
    {
        delete image;
        return;
    }
    mImage = image;
    mWidth = static_cast<std::uint32_t>(image->width());
    mHeight = static_cast<std::uint32_t>(image->height());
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
