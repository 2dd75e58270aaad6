// A picture of the program's own bitmaps with the colours of its colour
// table: the interface windows draw their device picture with it. The
// table is kept as the picture's palette (empty for pictures of more than
// 256 colours); no display here needs it realised.
#pragma once

#include <QImage>
#include <QRgb>

#include <vector>

class CWinBitmap
{
public:
    CWinBitmap();
    ~CWinBitmap();

    // Reads Bitmaps/<id>.bmp of the support folder (a device-independent
    // bitmap, whose colour table becomes the palette: biClrUsed entries,
    // else 2^biBitCount up to 8 bits, else none), else Bitmaps/<id>.png
    // (its colour table). A missing or unreadable picture leaves the bitmap
    // as it was. The second argument is not used. True when one was read.
    bool LoadDIBResource(int resourceID, int unused = 0);

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    const std::vector<QRgb>& GetPalette() const { return mPalette; }
    const QImage& GetImage() const { return mImage; }
    bool IsEmpty() const { return mImage.isNull(); }

    // The colour count of a DIB header by the rule above.
    static unsigned ColourCount(unsigned clrUsed, unsigned bitCount);

private:
    bool LoadDIB(const QByteArray& bytes);

    int mWidth = 0;
    int mHeight = 0;
    std::vector<QRgb> mPalette;
    QImage mImage;
};
