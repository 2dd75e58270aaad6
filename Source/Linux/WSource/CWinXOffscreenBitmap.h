// The off-screen drawing of one page element or page: an image the size of
// what it caches, made when first drawn into and freed while the page is
// hidden.
#pragma once

#include <QImage>

class CWinXOffscreenBitmap
{
public:
    // The image, made (or made anew) at the size; its content is undefined
    // after a change of size.
    QImage& GetImage(int width, int height);
    // Gives back the image's memory; the next GetImage makes it again.
    void Free() { mImage = QImage(); }
    bool HasImage() const { return !mImage.isNull(); }

private:
    QImage mImage;
};
