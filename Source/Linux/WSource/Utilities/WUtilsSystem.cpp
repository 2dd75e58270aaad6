// The system helpers of WUtils: the view's points on the screen, settings
// strings, version information, times, device paths and UTF-8 text.
#include "WUtils.h"

#include "CWinChildView.h"
#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "GApplicationBrain.h"
#include "GCodecvtUTF8.h"
#include "GPreferences.h"

#include <QCoreApplication>
#include <QPoint>

#include <cmath>
#include <limits>

namespace
{
// 1 January 1970 in 100-nanosecond units since 1 January 1601.
constexpr std::int64_t kUnixEpochInFileTime = 116'444'736'000'000'000LL;
constexpr std::int64_t kUnitsPerSecond = 10'000'000LL;
// The largest double below 2^63.
constexpr double kLargestTimeT = 9'223'372'036'854'774'784.0;
const std::wstring kDevicePrefix = L"\\\\.\\";
} // namespace

QPoint WUtils::ViewPointToScreen(int x, int y)
{
    CWinTarn* app = CWinTarn::GetApp();
    CWinMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    CWinChildView* view = frame ? frame->GetActiveView() : nullptr;
    // The view draws without a viewport origin of its own: its client
    // coordinates are its drawing coordinates.
    return view ? view->mapToGlobal(QPoint(x, y)) : QPoint(x, y);
}

long WUtils::RegSetStringValue(Registry::Hive hive, const std::wstring& keyPath, const std::wstring& valueName,
                               const std::wstring& text)
{
    // The whole text, however long: the store keeps texts of any length.
    return Registry::WriteString(hive, keyPath, valueName, text) ? 0 : 1;
}

std::wstring WUtils::GetVersionInfoString(const std::wstring& filePath, const std::wstring& key)
{
    // Only the program carries version information: its own build's.
    if (filePath != QCoreApplication::applicationFilePath().toStdWString())
        return std::wstring();
    if (key == L"ProductVersion" || key == L"FileVersion")
        return GPreferences::OSGetProductVersion();
    if (key == L"ProductName")
        return GApplicationBrain::GetApplicationName();
    return std::wstring();
}

FILETIME WUtils::TimeTToFileTime(std::int64_t seconds)
{
    // Wraps beyond the file time's range (after the year 30828), as the
    // platform's 64-bit arithmetic does.
    const std::uint64_t units = static_cast<std::uint64_t>(seconds) * static_cast<std::uint64_t>(kUnitsPerSecond) +
                                static_cast<std::uint64_t>(kUnixEpochInFileTime);
    return UInt64ToFileTime(units);
}

std::int64_t WUtils::FileTimeToTimeT(const FILETIME& fileTime)
{
    const auto units = static_cast<std::int64_t>(FileTimeToUInt64(fileTime));
    return (units - kUnixEpochInFileTime) / kUnitsPerSecond;
}

SYSTEMTIME WUtils::TimeTToSystemTime(std::int64_t seconds)
{
    SYSTEMTIME systemTime;
    const FILETIME fileTime = TimeTToFileTime(seconds);
    FileTimeToSystemTime(&fileTime, &systemTime);
    return systemTime;
}

std::int64_t WUtils::SystemTimeToTimeT(const SYSTEMTIME& systemTime)
{
    FILETIME fileTime;
    SystemTimeToFileTime(&systemTime, &fileTime);
    return FileTimeToTimeT(fileTime);
}

bool WUtils::DoubleToTimeTChecked(double seconds, std::int64_t* result)
{
    // Written as "inside", so NaN fails too.
    if (!(seconds >= -kLargestTimeT && seconds <= kLargestTimeT))
        return false;
    if (result)
        *result = static_cast<std::int64_t>(seconds);
    return true;
}

std::int64_t WUtils::DoubleToTimeT(double seconds)
{
    std::int64_t result = 0;
    if (DoubleToTimeTChecked(seconds, &result))
        return result;
    if (std::isnan(seconds))
        return 0;
    return static_cast<std::int64_t>(seconds > 0 ? kLargestTimeT : -kLargestTimeT);
}

std::wstring WUtils::EnsureDevicePathPrefix(const std::wstring& path)
{
    return path.find(kDevicePrefix) == std::wstring::npos ? kDevicePrefix + path : path;
}

std::wstring WUtils::RemoveDevicePathPrefix(const std::wstring& path)
{
    const size_t at = path.find(kDevicePrefix);
    if (at == std::wstring::npos)
        return path;
    return path.substr(0, at) + path.substr(at + kDevicePrefix.size());
}

std::wstring WUtils::UTF8ToWide(const std::string& text)
{
    return GCodecvtUTF8::UTF8ToWide(text);
}
