#include "PlatformClipboard.h"

#include "GTextUtils.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <cwctype>
#include <memory>
#include <vector>

namespace
{
struct OpenClipboard
{
    const void* owner = nullptr;
    bool open = false;
    // What will replace the clipboard's data on closing; null while nothing changed.
    std::unique_ptr<QMimeData> pending;
};

OpenClipboard sState;

QClipboard* SystemClipboard()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread())
        return nullptr;
    return QGuiApplication::clipboard();
}

// A copy of every format the clipboard holds now.
std::unique_ptr<QMimeData> CopyOfCurrent(QClipboard* clipboard)
{
    auto copy = std::make_unique<QMimeData>();
    if (const QMimeData* current = clipboard->mimeData())
        for (const QString& format : current->formats())
            copy->setData(format, current->data(format));
    return copy;
}

const QMimeData* CurrentData(QClipboard* clipboard)
{
    return sState.pending ? sState.pending.get() : clipboard->mimeData();
}

constexpr unsigned kFirstRegisteredFormat = 0xC000;

// The registered formats' MIME types, by number less the first number.
std::vector<QString>& RegisteredTypes()
{
    static std::vector<QString> types;
    return types;
}

// "application/x-" and the name in lower case, each run of characters other
// than letters, digits and periods as one hyphen.
QString MimeTypeFromName(const std::wstring& name)
{
    std::wstring type;
    for (wchar_t c : name)
    {
        if ((c < 128 && std::iswalnum(static_cast<wint_t>(c))) || c == L'.')
            type += static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
        else if (!type.empty() && type.back() != L'-')
            type += L'-';
    }
    while (!type.empty() && type.back() == L'-')
        type.pop_back();
    return QStringLiteral("application/x-") + QString::fromStdWString(type);
}

const QString kBitmapType = QStringLiteral("image/bmp");
// A BMP file is the packed bitmap behind a 14-byte file header.
constexpr qsizetype kFileHeaderSize = 14;

// The registered format's MIME type (the bitmap's for kDIB), or an empty text.
QString TypeOf(unsigned format)
{
    if (format == PlatformClipboard::kDIB)
        return kBitmapType;
    const std::vector<QString>& types = RegisteredTypes();
    if (format < kFirstRegisteredFormat || format - kFirstRegisteredFormat >= types.size())
        return QString();
    return types[format - kFirstRegisteredFormat];
}

bool IsTextFormat(unsigned format)
{
    return format == PlatformClipboard::kUnicodeText || format >= kFirstRegisteredFormat;
}

void PutLE(QByteArray& bytes, qsizetype at, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t GetLE(const QByteArray& bytes, qsizetype at, int size)
{
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

// The BMP file of a packed bitmap: file size and the offset of the rows
// (past a 40-byte header without a colour table).
QByteArray BitmapFileOf(const std::string& dib)
{
    QByteArray file(kFileHeaderSize, '\0');
    file[0] = 'B';
    file[1] = 'M';
    PutLE(file, 2, static_cast<std::uint32_t>(kFileHeaderSize + static_cast<qsizetype>(dib.size())), 4);
    std::uint32_t offset = kFileHeaderSize;
    if (dib.size() >= 4)
        offset += GetLE(QByteArray::fromRawData(dib.data(), 4), 0, 4);
    PutLE(file, 10, offset, 4);
    file.append(dib.data(), static_cast<qsizetype>(dib.size()));
    return file;
}

// The text up to its first zero, as Qt holds it. Converted here: Qt's
// conversion of wide text takes a leading U+FEFF for a byte-order mark and
// drops it, and a text that begins with one would lose it.
QString UnitsBeforeZero(const std::wstring& text)
{
    const std::size_t end = std::min(text.find(L'\0'), text.size());
    const std::u16string units =
        GTextUtils::ConvertWideToUTF16(end == text.size() ? text : text.substr(0, end));
    return QString(reinterpret_cast<const QChar*>(units.data()), static_cast<qsizetype>(units.size()));
}

// Whole arrays are converted at once: a copied graph's text runs to
// hundreds of megabytes.
QByteArray UTF16LEWithZero(const std::wstring& text)
{
    const QString units = UnitsBeforeZero(text);
    QByteArray bytes((units.size() + 1) * 2, '\0');
    qToLittleEndian<quint16>(units.utf16(), units.size(), bytes.data());
    return bytes;
}

// The units up to the first zero unit (or the end; an odd last byte is no
// unit).
std::wstring TextFromUTF16LE(const QByteArray& bytes)
{
    QString units(bytes.size() / 2, Qt::Uninitialized);
    qFromLittleEndian<quint16>(bytes.constData(), units.size(), units.data());
    const qsizetype zero = units.indexOf(QChar(u'\0'));
    if (zero >= 0)
        units.truncate(zero);
    return units.toStdWString();
}
} // namespace

unsigned PlatformClipboard::RegisterFormat(const std::wstring& name)
{
    std::vector<QString>& types = RegisteredTypes();
    const QString type = MimeTypeFromName(name);
    for (std::size_t i = 0; i < types.size(); ++i)
        if (types[i] == type)
            return kFirstRegisteredFormat + static_cast<unsigned>(i);
    types.push_back(type);
    return kFirstRegisteredFormat + static_cast<unsigned>(types.size() - 1);
}

std::wstring PlatformClipboard::GetFormatMimeType(unsigned format)
{
    return TypeOf(format).toStdWString();
}

bool PlatformClipboard::Open(const void* owner)
{
    if (!SystemClipboard())
        return false;
    // The window that holds it open may open it again: what it set so far
    // stays pending.
    if (sState.open)
        return owner != nullptr && owner == sState.owner;
    sState.open = true;
    sState.owner = owner;
    sState.pending.reset();
    return true;
}

bool PlatformClipboard::Close()
{
    QClipboard* clipboard = SystemClipboard();
    if (!sState.open || !clipboard)
        return false;
    if (sState.pending)
        clipboard->setMimeData(sState.pending.release());
    sState.open = false;
    sState.owner = nullptr;
    return true;
}

const void* PlatformClipboard::GetOwner()
{
    return sState.open ? sState.owner : nullptr;
}

bool PlatformClipboard::Empty()
{
    if (!sState.open || !SystemClipboard())
        return false;
    sState.pending = std::make_unique<QMimeData>();
    return true;
}

bool PlatformClipboard::IsFormatAvailable(unsigned format)
{
    QClipboard* clipboard = SystemClipboard();
    const QString type = TypeOf(format);
    if (!clipboard || (format != kUnicodeText && type.isEmpty()))
        return false;
    const QMimeData* data = CurrentData(clipboard);
    if (!data)
        return false;
    // Another program's picture counts as a bitmap too.
    if (format == kDIB)
        return data->hasFormat(type) || data->hasImage();
    return format == kUnicodeText ? data->hasText() : data->hasFormat(type);
}

bool PlatformClipboard::SetData(unsigned format, const std::wstring& text)
{
    QClipboard* clipboard = SystemClipboard();
    const QString type = TypeOf(format);
    if (!sState.open || !clipboard || !IsTextFormat(format) || (format != kUnicodeText && type.isEmpty()))
        return false;
    if (!sState.pending)
        sState.pending = CopyOfCurrent(clipboard);
    if (format == kUnicodeText)
        sState.pending->setText(UnitsBeforeZero(text));
    else
        sState.pending->setData(type, UTF16LEWithZero(text));
    return true;
}

bool PlatformClipboard::GetData(unsigned format, std::wstring* text)
{
    QClipboard* clipboard = SystemClipboard();
    const QString type = TypeOf(format);
    if (!sState.open || !clipboard || !IsTextFormat(format) || (format != kUnicodeText && type.isEmpty()) ||
        !text)
        return false;
    const QMimeData* data = CurrentData(clipboard);
    if (format != kUnicodeText)
    {
        if (!data || !data->hasFormat(type))
            return false;
        *text = TextFromUTF16LE(data->data(type));
        return true;
    }
    if (!data || !data->hasText())
        return false;
    const std::wstring read = data->text().toStdWString();
    *text = read.substr(0, read.find(L'\0'));
    return true;
}

bool PlatformClipboard::SetBytes(unsigned format, const std::string& bytes)
{
    QClipboard* clipboard = SystemClipboard();
    const QString type = TypeOf(format);
    if (!sState.open || !clipboard || type.isEmpty())
        return false;
    if (!sState.pending)
        sState.pending = CopyOfCurrent(clipboard);
    if (format != kDIB)
    {
        sState.pending->setData(type, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
        return true;
    }
    const QByteArray file = BitmapFileOf(bytes);
    sState.pending->setData(type, file);
    // Programs that ask for a picture in another form get it converted.
    const QImage image = QImage::fromData(file, "BMP");
    if (!image.isNull())
        sState.pending->setImageData(image);
    return true;
}

bool PlatformClipboard::GetBytes(unsigned format, std::string* bytes)
{
    QClipboard* clipboard = SystemClipboard();
    const QString type = TypeOf(format);
    if (!sState.open || !clipboard || type.isEmpty() || !bytes)
        return false;
    const QMimeData* data = CurrentData(clipboard);
    if (!data || !data->hasFormat(type))
        return false;
    const QByteArray read = data->data(type);
    qsizetype from = 0;
    if (format == kDIB)
    {
        if (read.size() < kFileHeaderSize || read[0] != 'B' || read[1] != 'M')
            return false;
        from = kFileHeaderSize;
    }
    bytes->assign(read.constData() + from, static_cast<std::size_t>(read.size() - from));
    return true;
}

bool PlatformClipboard::SetByteArray(unsigned format, const QByteArray& bytes)
{
    QClipboard* clipboard = SystemClipboard();
    const QString type = TypeOf(format);
    if (!sState.open || !clipboard || type.isEmpty() || format == kDIB)
        return false;
    if (!sState.pending)
        sState.pending = CopyOfCurrent(clipboard);
    sState.pending->setData(type, bytes);
    return true;
}

bool PlatformClipboard::GetByteArray(unsigned format, QByteArray* bytes)
{
    QClipboard* clipboard = SystemClipboard();
    const QString type = TypeOf(format);
    if (!sState.open || !clipboard || type.isEmpty() || format == kDIB || !bytes)
        return false;
    const QMimeData* data = CurrentData(clipboard);
    if (!data || !data->hasFormat(type))
        return false;
    *bytes = data->data(type);
    return true;
}

std::string PlatformClipboard::PackDIB24(const QImage& image)
{
    if (image.isNull())
        return std::string();
    const QImage rows = image.convertToFormat(QImage::Format_BGR888);
    if (rows.isNull())
        return std::string();
    const std::int64_t width = rows.width();
    const std::int64_t height = rows.height();
    const std::int64_t rowBytes = ((width * 24 + 31) & ~std::int64_t{31}) / 8;
    const std::int64_t imageSize = rowBytes * height;
    std::string dib(static_cast<std::size_t>(40 + imageSize), '\0');
    auto put = [&dib](std::size_t at, std::uint32_t value, int size)
    {
        for (int i = 0; i < size; ++i)
            dib[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put(0, 40, 4);
    put(4, static_cast<std::uint32_t>(width), 4);
    put(8, static_cast<std::uint32_t>(height), 4);
    put(12, 1, 2);
    put(14, 24, 2);
    put(16, 0, 4); // no compression
    put(20, static_cast<std::uint32_t>(imageSize), 4);
    for (std::int64_t y = 0; y < height; ++y)
    {
        // The last row of the image is the first stored.
        const uchar* line = rows.constScanLine(static_cast<int>(height - 1 - y));
        std::copy(line, line + width * 3, dib.begin() + static_cast<std::ptrdiff_t>(40 + y * rowBytes));
    }
    return dib;
}
