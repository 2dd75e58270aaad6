/*
 * Provides the window layer's fonts, key codes and system error text. Font names come from one
 * sorted list, built at first use after the bundled fonts are registered; the substitute Unicode
 * face is found in it by binary search, so its order matters. Keys translate in two steps that can
 * be chained: Qt key to virtual key, then virtual key to portable code.
 */
#include "WUtils.h"

#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "GDrawing.h"
#include "GFontSpec.h"
#include "GTextUtils.h"
#include "GUtils.h"

#include <QAction>
#include <QDir>
#include <QFont>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMenu>
#include <QWidget>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

namespace
{
// Unset means the system's list is used; a set but empty list stands for no installed fonts.
std::optional<std::vector<std::wstring>> sFontNamesForTesting;
} // namespace

void WUtils::ShowLastErrorMessage()
{
    // Copied first, because the conversion and the message box may change errno. Callers must
    // likewise call this right after the failure.
    const int error = errno;
    GUtils::MessageBoxW(GTextUtils::ConvertNarrowToWide(std::strerror(error)));
}

bool WUtils::RegisterBundledFonts()
{
    // Once: a font added twice would be listed twice.
    static const bool registered = []
    {
        // The name is appended without a separator, so the support folder's path has to end in
        // one.
        const QDir folder(QString::fromStdWString(GUtils::OSGetSupportFolder()) + QStringLiteral("Fonts"));
        QStringList names = folder.entryList({QStringLiteral("*.ttf")}, QDir::Files);
        // The phonetic font of the string tables, when it is there.
        const QString phonetic =
            QString::fromStdWString(GTextUtils::GetStringByKey(L"ZUZI_WINDOWS_DOULOS_FONTFILE"));
        // The pattern above may already have listed this file; only one it missed, such as a font
        // with another extension, is appended.
        if (!phonetic.isEmpty() && !names.contains(phonetic) && folder.exists(phonetic))
            names.append(phonetic);
        bool any = false;
        // Added from memory: the font stays usable whatever becomes of the file.
        for (const QString& name : names)
        {
            QFile file(folder.filePath(name));
            // The load stands left of the "or" so that it runs for each file; the other way round,
            // the first success would skip the rest. A negative id means the font was refused.
            if (file.open(QIODevice::ReadOnly))
                any = QFontDatabase::addApplicationFontFromData(file.readAll()) >= 0 || any;
        }
        return any;
    }();
    return registered;
}

const std::vector<std::wstring>& WUtils::GetInstalledFontNames()
{
    if (sFontNamesForTesting)
        return *sFontNamesForTesting;
    static const std::vector<std::wstring> names = []
    {
        std::vector<std::wstring> families;
        // The font database needs a GUI application. The empty answer is kept for the whole
        // process, so the first call must come after the application object exists.
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return families;
        RegisterBundledFonts();
        // Scalable families only; sorted by code units.
        for (const QString& family : QFontDatabase::families())
            EnumTrueTypeFamilyProc(family, &families);
        std::sort(families.begin(), families.end());
        // Removes neighbouring duplicates only, hence the sort before it.
        families.erase(std::unique(families.begin(), families.end()), families.end());
        return families;
    }();
    return names;
}

std::wstring WUtils::GetUnicodeFontFace()
{
    const std::vector<std::wstring>& installed = GetInstalledFontNames();
    const std::wstring first = GTextUtils::GetStringByKey(L"ZUZI_WINDOWS_UNICODE_FONTFACE");
    // Relies on the list being sorted by the same plain string comparison.
    if (std::binary_search(installed.begin(), installed.end(), first))
        return first;
    // A face that is not installed would only be replaced when drawn.
    const std::wstring second = GTextUtils::GetStringByKey(L"ZUZI_WINDOWS_SECONDARY_UNICODE_FONTFACE");
    if (std::binary_search(installed.begin(), installed.end(), second))
        return second;
    return std::wstring();
}

void WUtils::SetInstalledFontNamesForTesting(const std::vector<std::wstring>* names)
{
    sFontNamesForTesting.reset();
    if (!names)
        return;
    sFontNamesForTesting = *names;
    // GetUnicodeFontFace searches this list too, so it needs the same order; duplicates stay.
    std::sort(sFontNamesForTesting->begin(), sFontNamesForTesting->end());
}

// The widget is not used: the size is set in points, without regard to the device.
QFont WUtils::CreateFontFromSpec(QWidget*, const GFontSpec& spec)
{
    const std::wstring name = spec.GetFontName().empty() ? GDrawing::OSDefaultFontName() : spec.GetFontName();
    QFont font(QString::fromStdWString(name));
    // Qt accepts only positive point sizes, so zero or less becomes 12.
    font.setPointSizeF(spec.size > 0 ? spec.size : 12);
    font.setWeight(spec.styles.bold ? QFont::Bold : QFont::Normal);
    font.setItalic(spec.styles.italic);
    font.setUnderline(spec.styles.underline);
    font.setStrikeOut(spec.styles.strikeout);
    return font;
}

int WUtils::TranslateVirtualKey(unsigned virtualKey)
{
    // Higher bits are dropped: 0x10D counts as 0x0D and gives 7.
    switch (virtualKey & 0xFFu)
    {
    case 0x08: // Backspace
        return 5;
    case 0x09: // Tab
        return 8;
    case 0x0D: // Return
        return 7;
    case 0x1B: // Escape
        return 6;
    case 0x20: // Space
        return 13;
    case 0x21: // Page Up
        return 9;
    case 0x22: // Page Down
        return 10;
    case 0x25: // Left
        return 1;
    case 0x26: // Up
        return 3;
    case 0x27: // Right
        return 2;
    case 0x28: // Down
        return 4;
    default:
        return 0;
    }
}

int WUtils::TranslateCharacter(char32_t character)
{
    // Compared whole before the narrowing call below: U+0125 would otherwise be cut to 0x25 and
    // come out as Left, 1.
    switch (character)
    {
    case 0x08:
    case 0x09:
    case 0x0D:
    case 0x1B:
    case 0x20:
        return TranslateVirtualKey(static_cast<unsigned>(character));
    default:
        return 0;
    }
}

// The result suits TranslateVirtualKey: Qt::Key_Left gives 0x25, which that turns into 1.
unsigned WUtils::VirtualKeyFromQtKey(int qtKey)
{
    switch (qtKey)
    {
    case Qt::Key_Backspace:
        return 0x08;
    case Qt::Key_Tab:
        return 0x09;
    case Qt::Key_Return:
    // The keypad's Enter counts as Return.
    case Qt::Key_Enter:
        return 0x0D;
    case Qt::Key_Escape:
        return 0x1B;
    case Qt::Key_Space:
        return 0x20;
    case Qt::Key_PageUp:
        return 0x21;
    case Qt::Key_PageDown:
        return 0x22;
    case Qt::Key_Left:
        return 0x25;
    case Qt::Key_Up:
        return 0x26;
    case Qt::Key_Right:
        return 0x27;
    case Qt::Key_Down:
        return 0x28;
    case Qt::Key_Delete:
        // Delete has a virtual key but no portable code, so TranslateVirtualKey answers 0 for it.
        return 0x2E;
    default:
        return 0;
    }
}
