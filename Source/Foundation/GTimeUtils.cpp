#include "GTimeUtils.h"

#include "GTextUtils.h"

#include <chrono>
#include <ctime>
#include <mutex>

namespace
{
// std::localtime shares one buffer between threads.
std::tm LocalNow()
{
    static std::mutex lock;
    std::time_t now = std::time(nullptr);
    std::lock_guard<std::mutex> guard(lock);
    return *std::localtime(&now);
}

std::wstring Format(const std::tm& fields, const char* format)
{
    char buffer[256];
    size_t n = std::strftime(buffer, sizeof buffer, format, &fields);
    return GTextUtils::ConvertNarrowToWide(std::string(buffer, n));
}
} // namespace

std::wstring GTimeUtils::GetCurrentTimeString()
{
    return Format(LocalNow(), "%H:%M:%S");
}

std::wstring GTimeUtils::GetCurrentDateTimeString()
{
    return Format(LocalNow(), "%x") + L" " + GetCurrentTimeString();
}

std::wstring GTimeUtils::GetBuildDateTimeString()
{
    return GTextUtils::ConvertNarrowToWide(std::string(__DATE__) + " " + __TIME__);
}

std::uint32_t GTimeUtils::GetMilliseconds()
{
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}
