// The trace and the diagnostic log. Lines written from several threads are
// serialised by one lock, which also covers opening and closing the log and
// setting the debug-dump stream, so no stream is closed while a thread writes
// into it.
#include "GUtils.h"

#include "CAssertException.h"
#include "GApplicationBrain.h"
#include "GFileRef.h"
#include "GQZTStream.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "PlatformDeviceLibraries.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <locale>
#include <mutex>
#include <sstream>

namespace
{
// Never destroyed: a trace may run while the process ends.
std::recursive_mutex& LogLock()
{
    static auto* lock = new std::recursive_mutex;
    return *lock;
}

GQZTStream* sLogStream = nullptr;    // guarded by LogLock
std::wostream* sDebugDump = nullptr; // guarded by LogLock
std::atomic<bool> sLogging{false};   // sLogStream != nullptr, readable without the lock
std::atomic<bool> sDumping{false};   // sDebugDump != nullptr, readable without the lock

std::wstring Wide(const char* text)
{
    return text ? GTextUtils::ConvertNarrowToWide(text) : std::wstring();
}

// The Solvanta library keeps a trace of its own: detailed while our log is
// open, only its worst troubles otherwise.
const int kRKIOTraceWhileLogging = 10;
const int kRKIOTraceOtherwise = 100;

void SetRKIOTraceLevel(int level)
{
    if (const std::uint32_t library = GApplicationBrain::GetRKIOHandle())
        PlatformRKIO::Get().SetTraceLevel(library, level);
}

void CloseLogStream()
{
    std::lock_guard<std::recursive_mutex> lock(LogLock());
    GQZTStream* stream = sLogStream;
    sLogStream = nullptr;
    sLogging.store(false);
    if (stream == nullptr)
        return;
    stream->flush();
    stream->GetStreambuf()->Close();
    delete stream;
}
} // namespace

void GUtils::Trace(const std::wstring& text, const char* sourceFile, const char* function, int line)
{
    std::wstring composed;
    if (sourceFile != nullptr && function != nullptr && line > 0)
        composed =
            Wide(sourceFile) + L" " + Wide(function) + L"(" + std::to_wstring(line) + L") : " + text + L"\n";
    else
        composed = text;
    bool dumped = false;
    if (sDumping.load())
    {
        std::lock_guard<std::recursive_mutex> lock(LogLock());
        if (sDebugDump != nullptr)
        {
            *sDebugDump << composed;
            dumped = true;
        }
    }
    if (!dumped)
        OSDebugOutput(composed);
    // The log shows every trace at the trace function's own location.
    if (sLogging.load())
        WriteToLog(text, "GUtils.cpp", "GUtils::Trace", 687);
}

void GUtils::SetDebugDumpStream(std::wostream* stream)
{
    std::lock_guard<std::recursive_mutex> lock(LogLock());
    sDebugDump = stream;
    sDumping.store(stream != nullptr);
}

bool GUtils::IsLogging()
{
    return sLogging.load();
}

void GUtils::WriteToLog(std::wstring text, const char* sourceFile, const char* function, int line)
{
    if (!sLogging.load())
        return;
    // Composed before taking the lock: nothing that could fail runs under it.
    std::wstring entry = GTimeUtils::GetCurrentTimeString() + L" " +
                         GTextUtils::GetFileNameWithoutExtension(Wide(sourceFile)) + L" " + Wide(function) +
                         L":" + std::to_wstring(line) + L" " + text + L"\n";
    std::lock_guard<std::recursive_mutex> lock(LogLock());
    if (sLogStream == nullptr)
        return;
    *sLogStream << entry;
    sLogStream->flush();
}

void GUtils::LogAllocation(const void* address, const char* sourceFile, const char* function, int line)
{
    std::wostringstream text;
    text.imbue(std::locale::classic());
    text << L"Allocated memory at: " << std::uppercase << std::hex;
    text.width(static_cast<std::streamsize>(2 * sizeof(void*)));
    text.fill(L'0');
    text << reinterpret_cast<std::uintptr_t>(address);
    WriteToLog(text.str(), sourceFile, function, line);
}

std::wstring GUtils::OpenLogFile()
{
    CloseLogStream();
    SetRKIOTraceLevel(kRKIOTraceWhileLogging);
    try
    {
        const std::wstring path = OSGetLogFilePath();
        // Without a folder for it the log stays off rather than counting as on
        // while writing nowhere.
        if (path.empty())
            return std::wstring();
        auto* stream = new GQZTStream;
        stream->GetStreambuf()->SetCompress(false);
        if (!stream->GetStreambuf()->Open(path, gzstreambuf::kOut))
        {
            const int error = errno;
            delete stream;
            MessageBoxW(GTextUtils::ConvertNarrowToWide(std::strerror(error)) + L": " + path);
            return std::wstring();
        }
        std::lock_guard<std::recursive_mutex> lock(LogLock());
        sLogStream = stream;
        sLogging.store(true);
        return path;
    }
    catch (const CAssertException&)
    {
        throw;
    }
    catch (...)
    {
        MessageBoxW(L"A generic exception occurred opening log file");
        return std::wstring();
    }
}

void GUtils::CloseLogFile()
{
    CloseLogStream();
    SetRKIOTraceLevel(kRKIOTraceOtherwise);
}

long GUtils::TraceClock()
{
    const long count = static_cast<long>(std::clock());
    Trace(L" clock: " + std::to_wstring(count) + L"\n", nullptr, nullptr, -1);
    return count;
}

namespace
{
template <typename T> void TraceRectOf(T top, T left, T bottom, T right)
{
    std::wostringstream text;
    text.imbue(std::locale::classic());
    text << L"{T: " << top << L" L: " << left << L" B: " << bottom << L" R: " << right << L"}{H: "
         << bottom - top << L" W: " << right - left << L"}\n";
    GUtils::Trace(text.str(), nullptr, nullptr, -1);
}
} // namespace

void GUtils::TraceRect(int top, int left, int bottom, int right)
{
    // Widened so that the differences of extreme values cannot overflow.
    TraceRectOf<long long>(top, left, bottom, right);
}

void GUtils::TraceRect(double top, double left, double bottom, double right)
{
    TraceRectOf(top, left, bottom, right);
}

std::wstring GUtils::GetRKIOLibraryVersion()
{
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
    const std::uint32_t library = GApplicationBrain::GetRKIOHandle();
    if (library == 0 || PlatformRKIO::Get().GetVersion(library, &major, &minor) != 0)
        return std::wstring();
    return std::to_wstring(major) + L"." + std::to_wstring(minor);
}
