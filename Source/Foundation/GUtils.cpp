#include "GUtils.h"

#include "GTextUtils.h"

#include <cstdio>
#include <cstdlib>

bool GUtils::Assert(bool condition, const char* sourceFile, const char* function, int line,
                    std::wstring message)
{
    if (condition)
        return true;
    std::fprintf(stderr, "Assertion failed: %s, %s line %d: %s\n", sourceFile ? sourceFile : "",
                 function ? function : "", line, GTextUtils::ConvertWideToNarrow(message).c_str());
    std::abort();
}

void GUtils::Trace(const std::wstring&, const char*, const char*, int) {}

void GUtils::MessageBoxW(const std::wstring&) {}
