/*
 * Runs popup menus, registers the bundled fonts and picks fonts from the installed ones. The font
 * list is built on first use, after the bundled fonts are registered, and then kept for the
 * process; a list fixed by tests takes precedence over it. The Unicode font is looked up in that
 * list by binary search, so both lists have to stay sorted.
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
std::optional<std::vector<std::wstring>> sFontNamesForTesting;
} // namespace

int WUtils::TrackPopupMenu(QMenu* menu, int x, int y, int)
{
    if (!menu)
        return 0;
    // Returns after the menu has closed. No action, or an action without data, counts as
    // dismissed.
    QAction* chosen = menu->exec(QPoint(x, y));
    if (!chosen || !chosen->data().isValid())
        return 0;
    const int commandID = chosen->data().toInt();
    // An entry without this property gives the frame the index -1.
    const QVariant index = chosen->property(CWinMainFrame::kDynamicIndexProperty);
    CWinTarn* app = CWinTarn::GetApp();
    if (CWinMainFrame* frame = app ? app->GetMainFrame() : nullptr)
        frame->OnMenuCommand(commandID, index.isValid() ? index.toInt() : -1);
    return commandID;
}

void WUtils::ShowLastErrorMessage()
{
    // Read first, since a later library call may overwrite errno.
    const int error = errno;
    GUtils::MessageBoxW(GTextUtils::ConvertNarrowToWide(std::strerror(error)));
}

bool WUtils::RegisterBundledFonts()
{
    // Once: a font added twice would be listed twice.
    static const bool registered = []
    {
        const QDir folder(QString::fromStdWString(GUtils::OSGetSupportFolder()) + QStringLiteral("Fonts"));
        bool any = false;
        // Added from memory: the font stays usable whatever becomes of the file.
        for (const QString& name : folder.entryList({QStringLiteral("*.ttf")}, QDir::Files))
        {
            QFile file(folder.filePath(name));
            // The call stands left of ||, so one font already added does not keep the next from
            // being added.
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
        // The first call needs the QGuiApplication: an empty list made without it is kept too.
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return families;
        RegisterBundledFonts();
        for (const QString& family : QFontDatabase::families())
            families.push_back(family.toStdWString());
        std::sort(families.begin(), families.end());
        // unique drops equal neighbours only, so the sort has to come first.
        families.erase(std::unique(families.begin(), families.end()), families.end());
        return families;
    }();
    return names;
}

std::wstring WUtils::GetUnicodeFontFace()
{
    const std::vector<std::wstring>& installed = GetInstalledFontNames();
    const std::wstring first = GTextUtils::GetStringByKey(L"ZUZI_WINDOWS_UNICODE_FONTFACE");
    if (std::binary_search(installed.begin(), installed.end(), first))
        return first;
    // The second name is returned without a look at the installed list.
    return GTextUtils::GetStringByKey(L"ZUZI_WINDOWS_SECONDARY_UNICODE_FONTFACE");
}

void WUtils::SetInstalledFontNamesForTesting(const std::vector<std::wstring>* names)
{
    sFontNamesForTesting.reset();
    if (!names)
        return;
    sFontNamesForTesting = *names;
    std::sort(sFontNamesForTesting->begin(), sFontNamesForTesting->end());
}

QFont WUtils::CreateFontFromSpec(QWidget*, const GFontSpec& spec)
{
    const std::wstring name = spec.GetFontName().empty() ? GDrawing::OSDefaultFontName() : spec.GetFontName();
    QFont font(QString::fromStdWString(name));
    // A size of 0 or less becomes 12 points.
    font.setPointSizeF(spec.size > 0 ? spec.size : 12);
    font.setWeight(spec.styles.bold ? QFont::Bold : QFont::Normal);
    font.setItalic(spec.styles.italic);
    font.setUnderline(spec.styles.underline);
    font.setStrikeOut(spec.styles.strikeout);
    return font;
}
