#include "CWinBitmap.h"

#include "GUtils.h"

#include <QByteArray>
#include <QFile>

#include <cstdint>

namespace
{
constexpr qsizetype kFileHeaderSize = 14;
// The smallest header of a DIB with a colour table of four-byte entries.
constexpr std::uint32_t kInfoHeaderSize = 40;

std::uint32_t Read32(const QByteArray& bytes, qsizetype at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

std::uint16_t Read16(const QByteArray& bytes, qsizetype at)
{
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                      (static_cast<std::uint8_t>(bytes[at + 1]) << 8));
}

QByteArray ReadFile(const std::wstring& path)
{
    QFile file(QString::fromStdWString(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
} // namespace

CWinBitmap::CWinBitmap() = default;

CWinBitmap::~CWinBitmap() = default;

unsigned CWinBitmap::ColourCount(unsigned clrUsed, unsigned bitCount)
{
    if (clrUsed != 0)
        return clrUsed;
    if (bitCount <= 8)
        return 1u << bitCount;
    return 0;
}

bool CWinBitmap::LoadDIBResource(int resourceID, int)
{
    const std::wstring base = GUtils::OSGetSupportFolder() + L"Bitmaps/" + std::to_wstring(resourceID);
    if (const QByteArray dib = ReadFile(base + L".bmp"); !dib.isEmpty() && LoadDIB(dib))
        return true;
    QImage image;
    if (!image.load(QString::fromStdWString(base + L".png")))
        return false;
    mImage = image;
    mWidth = image.width();
    mHeight = image.height();
    const QList<QRgb> table = image.colorTable();
    mPalette.assign(table.begin(), table.end());
    return true;
}

// The header and colour table are read here, so that the palette is the
// file's own table whatever form the decoder turns the pixels into. A file
// too short for what its header claims is no picture.
bool CWinBitmap::LoadDIB(const QByteArray& bytes)
{
    if (bytes.size() < kFileHeaderSize + static_cast<qsizetype>(kInfoHeaderSize) || bytes[0] != 'B' ||
        bytes[1] != 'M')
        return false;
    const qsizetype header = kFileHeaderSize;
    const std::uint32_t headerSize = Read32(bytes, header);
    if (headerSize < kInfoHeaderSize || headerSize > static_cast<std::uint32_t>(bytes.size()))
        return false;
    const auto width = static_cast<std::int32_t>(Read32(bytes, header + 4));
    const auto height = static_cast<std::int32_t>(Read32(bytes, header + 8));
    const unsigned bitCount = Read16(bytes, header + 14);
    const unsigned clrUsed = Read32(bytes, header + 32);
    const unsigned colours = ColourCount(clrUsed, bitCount);
    const long long tableStart = header + static_cast<long long>(headerSize);
    if (colours > 65536 || tableStart + 4LL * colours > bytes.size())
        return false;
    QImage image;
    if (!image.loadFromData(bytes, "BMP"))
        return false;
    std::vector<QRgb> palette;
    palette.reserve(colours);
    for (unsigned i = 0; i < colours; ++i)
    {
        const qsizetype at = static_cast<qsizetype>(tableStart + 4LL * i);
        palette.push_back(qRgb(static_cast<std::uint8_t>(bytes[at + 2]),
                               static_cast<std::uint8_t>(bytes[at + 1]),
                               static_cast<std::uint8_t>(bytes[at])));
    }
    mImage = image;
    mWidth = width;
    mHeight = height;
    mPalette = std::move(palette);
    return true;
}
