#include "GUtils.h"

#include "GApplicationBrain.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

std::wstring GUtils::OSGetLogFilePath()
{
    // The user's desktop folder (XDG); the home folder when there is none.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return std::wstring();

    std::wstring name =
        GApplicationBrain::GetApplicationName() + L" Log (" + GTimeUtils::GetCurrentDateTimeString() + L")";
    name = GTextUtils::ReplaceAll(name, GTextUtils::GetStringByKey(L"ZUZI_SEPARATOR"), L" ");
    name = GTextUtils::ReplaceAll(name, L" ", L"_");
    name = GTextUtils::ReplaceAll(name, L"/", L"_");
    name = GTextUtils::ReplaceAll(name, L":", L"-");

    // Two logs opened within the same second get distinct files; the earlier
    // one is never overwritten.
    const std::wstring base = folder.toStdWString() + L"/" + name;
    std::wstring path = base + L".txt";
    for (int n = 2; QFileInfo::exists(QString::fromStdWString(path)); ++n)
        path = base + L"_" + std::to_wstring(n) + L".txt";
    return path;
}

// This platform has no debug-output channel of its own.
void GUtils::OSDebugOutput(const std::wstring&) {}
