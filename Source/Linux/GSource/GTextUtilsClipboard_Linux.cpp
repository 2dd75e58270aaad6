#include "GTextUtils.h"

#include "CWinChildView.h"
#include "PlatformClipboard.h"
#include "PlatformMainView.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QRect>

// --- Clipboard text, text measuring and message layout ---

bool GTextUtils::OSIsTextOnClipboard()
{
    return PlatformMainView::Get() && PlatformClipboard::IsFormatAvailable(PlatformClipboard::kUnicodeText);
}

bool GTextUtils::OSCopyTextToClipboard(const std::wstring& text, bool emptyFirst)
{
    CWinChildView* owner = PlatformMainView::OpenClipboard();
    if (!owner)
        return false;
    if (emptyFirst)
        PlatformClipboard::Empty();
    owner->SetClipboardText(text, PlatformClipboard::kUnicodeText);
    return true;
}

bool GTextUtils::OSGetTextFromClipboard(std::wstring* text)
{
    if (!PlatformMainView::OpenClipboard())
        return false;
    std::wstring read;
    const bool present = PlatformClipboard::GetData(PlatformClipboard::kUnicodeText, &read);
    PlatformClipboard::Close();
    if (present && text)
        *text = read;
    return present && text;
}

int GTextUtils::OSGetTextWidthInDialogFont(std::wstring text)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return -1;
    // The dialog font: 8 points of the dialog face, or of the default face
    // where that is not installed.
    QFont font = QGuiApplication::font();
    const QString dialogFace = QStringLiteral("MS Shell Dlg");
    if (QFontDatabase::hasFamily(dialogFace))
        font.setFamily(dialogFace);
    font.setPointSizeF(8.0);
    // Measured for the view's screen when there is a view; the default
    // screen otherwise.
    CWinChildView* view = PlatformMainView::Get();
    const QFontMetrics metrics = view ? QFontMetrics(font, view) : QFontMetrics(font);
    const QRect needed =
        metrics.boundingRect(QRect(0, 0, 1000, 1000), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                             QString::fromStdWString(text));
    return needed.width();
}

void GTextUtils::OSConvertDeviceText(std::wstring&) {}
