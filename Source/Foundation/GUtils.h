// Static utility functions of the foundation: assertions, the trace and the
// diagnostic log, message boxes, folders and system facts, numeric helpers.
#pragma once

#include <string>
#include <vector>

class GUtils
{
public:
    // --- Assertions and the application-error report ---
    // Returns the condition; a failure is fatal.
    static bool Assert(bool condition, const char* sourceFile, const char* function, int line,
                       std::wstring message = std::wstring());

    // --- Trace and diagnostic log ---
    static void Trace(const std::wstring& text, const char* sourceFile, const char* function, int line);

    // --- Message boxes ---
    static void MessageBoxW(const std::wstring& text);
};
