/*
 * Caches one image and reallocates it only when the requested size differs.
 */
#include "CWinXOffscreenBitmap.h"

QImage& CWinXOffscreenBitmap::GetImage(int width, int height)
{
    if (mImage.isNull() || mImage.width() != width || mImage.height() != height)
        mImage = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    return mImage;
}
