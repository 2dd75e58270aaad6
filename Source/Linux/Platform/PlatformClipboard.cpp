#include "PlatformClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QThread>

#include <memory>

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
} // namespace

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
    if (!clipboard || format != kUnicodeText)
        return false;
    const QMimeData* data = CurrentData(clipboard);
    return data && data->hasText();
}

bool PlatformClipboard::SetData(unsigned format, const std::wstring& text)
{
    QClipboard* clipboard = SystemClipboard();
    if (!sState.open || !clipboard || format != kUnicodeText)
        return false;
    if (!sState.pending)
        sState.pending = CopyOfCurrent(clipboard);
    sState.pending->setText(QString::fromStdWString(text.substr(0, text.find(L'\0'))));
    return true;
}

bool PlatformClipboard::GetData(unsigned format, std::wstring* text)
{
    QClipboard* clipboard = SystemClipboard();
    if (!sState.open || !clipboard || format != kUnicodeText || !text)
        return false;
    const QMimeData* data = CurrentData(clipboard);
    if (!data || !data->hasText())
        return false;
    const std::wstring read = data->text().toStdWString();
    *text = read.substr(0, read.find(L'\0'));
    return true;
}
