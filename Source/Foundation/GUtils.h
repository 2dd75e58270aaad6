// Static utility functions of the foundation: assertions, the trace and the
// diagnostic log, message boxes, folders and system facts, numeric helpers.
// Each section is filled by the code of its own topic.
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
    // sourceFile and function may be null (with line -1) for a trace without location.
    static void Trace(const std::wstring& text, const char* sourceFile, const char* function, int line);
    static void WriteToLog(std::wstring text, const char* sourceFile, const char* function, int line);
    static bool IsLogging();

    // --- Message boxes ---
    static void MessageBoxW(const std::wstring& text);
    static bool YesNo(const std::wstring& text);
    static bool OKCancel(const std::wstring& text);
    // 0 Yes, 1 No, 2 Cancel.
    static int YesNoCancel(const std::wstring& text);
    // 0 first button, 1 second, 2 third.
    static int CustomButtonsMessageBox(const std::wstring& title, const std::wstring& message,
                                       const std::vector<std::wstring>& buttons);

    // --- Folders, system facts and byte conversions ---
    // Folder paths end with the separator.
    static std::wstring OSGetExecutableFolder();
    static std::wstring OSGetSupportFolder();
    static std::wstring OSGetApplicationTemporaryFolder();
    static void Sleep(unsigned milliseconds);

    // --- Vectors, ID lists and small texts ---

    // --- Numeric, statistics and geometry functions ---
};
