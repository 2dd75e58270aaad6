#include "GUtils.h"

#include "GTextUtils.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

// --- Assertions and the application-error report ---

bool GUtils::Assert(bool condition, const char* sourceFile, const char* function, int line,
                    std::wstring message)
{
    if (condition)
        return true;
    std::fprintf(stderr, "Assertion failed: %s, %s line %d: %s\n", sourceFile ? sourceFile : "",
                 function ? function : "", line, GTextUtils::ConvertWideToNarrow(message).c_str());
    std::abort();
}

// --- Trace and diagnostic log ---

void GUtils::Trace(const std::wstring&, const char*, const char*, int) {}

void GUtils::WriteToLog(std::wstring, const char*, const char*, int) {}

bool GUtils::IsLogging()
{
    return false;
}

// --- Message boxes ---

void GUtils::MessageBoxW(const std::wstring&) {}

bool GUtils::YesNo(const std::wstring&)
{
    return true;
}

bool GUtils::OKCancel(const std::wstring&)
{
    return true;
}

int GUtils::YesNoCancel(const std::wstring&)
{
    return 0;
}

int GUtils::CustomButtonsMessageBox(const std::wstring&, const std::wstring&,
                                    const std::vector<std::wstring>&)
{
    return 1;
}

// --- Folders, system facts and byte conversions ---

void GUtils::Sleep(unsigned milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
