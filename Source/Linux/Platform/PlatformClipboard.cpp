#include "PlatformClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QThread>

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

// The registered format's MIME type, or an empty text.
QString TypeOf(unsigned format)
{
    const std::vector<QString>& types = RegisteredTypes();
    if (format < kFirstRegisteredFormat || format - kFirstRegisteredFormat >= types.size())
        return QString();
    return types[format - kFirstRegisteredFormat];
}

QByteArray UTF16LEWithZero(const std::wstring& text)
{
    const QString units = QString::fromStdWString(text.substr(0, text.find(L'\0')));
    QByteArray bytes;
    bytes.reserve((units.size() + 1) * 2);
    for (QChar unit : units)
    {
        bytes.append(static_cast<char>(unit.unicode() & 0xFF));
        bytes.append(static_cast<char>(unit.unicode() >> 8));
    }
    bytes.append(2, '\0');
    return bytes;
}

// The units up to the first zero unit (or the end; an odd last byte is no
// unit).
std::wstring TextFromUTF16LE(const QByteArray& bytes)
{
    QString units;
    for (qsizetype at = 0; at + 1 < bytes.size(); at += 2)
    {
        const auto unit = static_cast<char16_t>(static_cast<unsigned char>(bytes[at]) |
                                                static_cast<unsigned char>(bytes[at + 1]) << 8);
        if (unit == 0)
            break;
        units.append(QChar(unit));
    }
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
    if (sState.open || !SystemClipboard())
        return false;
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
    return format == kUnicodeText ? data->hasText() : data->hasFormat(type);
}

bool PlatformClipboard::SetData(unsigned format, const std::wstring& text)
{
    QClipboard* clipboard = SystemClipboard();
    const QString type = TypeOf(format);
    if (!sState.open || !clipboard || (format != kUnicodeText && type.isEmpty()))
        return false;
    if (!sState.pending)
        sState.pending = CopyOfCurrent(clipboard);
    if (format == kUnicodeText)
        sState.pending->setText(QString::fromStdWString(text.substr(0, text.find(L'\0'))));
    else
        sState.pending->setData(type, UTF16LEWithZero(text));
    return true;
}

bool PlatformClipboard::GetData(unsigned format, std::wstring* text)
{
    QClipboard* clipboard = SystemClipboard();
    const QString type = TypeOf(format);
    if (!sState.open || !clipboard || (format != kUnicodeText && type.isEmpty()) || !text)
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
