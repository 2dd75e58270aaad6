/*
 * Builds the folder paths the program works from, ending in a slash so that a file name can be
 * appended directly; the support folder is derived from the executable's, and the Windows queries
 * get fixed answers.
 */
#include "GUtils.h"

#include "GTextUtils.h"

#include <QCoreApplication>
#include <QDir>

#include <climits>
#include <cstdlib>
#include <unistd.h>

std::wstring GUtils::OSGetExecutableFolder()
{
    static const std::wstring folder = []
    {
        char buffer[PATH_MAX + 1];
        // readlink writes no terminating zero, so the string below is built from the returned
        // length.
        ssize_t n = ::readlink("/proc/self/exe", buffer, PATH_MAX);
        std::string path = n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
        // Keeps the slash: /opt/app/tarn gives /opt/app/. Without a slash, npos + 1 wraps to 0 and
        // the folder is empty.
        path = path.substr(0, path.rfind('/') + 1);
        return GTextUtils::ConvertNarrowToWide(path);
    }();
    return folder;
}

std::wstring GUtils::OSGetSupportFolder()
{
    return OSGetExecutableFolder() + L"en-US/Support/";
}

std::wstring GUtils::OSGetApplicationTemporaryFolder()
{
    return GTextUtils::ConvertNarrowToWide(QDir::tempPath().toStdString() + "/");
}

// Facts of Windows and its USB driver kit, absent on this platform.
std::wstring GUtils::OSGetWindowsVersionName()
{
    return L"Windows";
}

std::wstring GUtils::OSGetUSBDriverKitVersion()
{
    return std::wstring();
}
