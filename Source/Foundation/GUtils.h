// Static utility functions of the foundation: assertions, the trace and the
// diagnostic log, message boxes, folders and system facts, numeric helpers.
// Each section is filled by the code of its own topic.
#pragma once

#include <exception>
#include <string>
#include <vector>

class GFileRef;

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
    // The executable folder, the interface language's code and "Support".
    static std::wstring OSGetSupportFolder();
    // The user's own folder for the program's temporary files, readable by no
    // one else; created when missing, the same folder on every call. Empty
    // only when no such folder can be had.
    static std::wstring OSGetApplicationTemporaryFolder();
    // Empty when the store names none.
    static std::wstring OSGetCommonFilesFolder();
    static void OSSetCurrentDirectory(const GFileRef& folder);
    static std::wstring OSGetRegisteredOwner();
    static std::wstring OSGetWindowsVersionName();
    static bool OSIsXPOrLater();
    static bool OSIsXPSP2OrLater();
    static bool OSIsWindows9x();
    // Empty when the driver kit is not installed.
    static std::wstring OSGetUSBDriverKitVersion();
    // The interface language, for example "en-US".
    static std::wstring OSGetLangIsoCode();
    static bool OSIsQuickTimeAvailable();
    // Blocks for the duration; frequency -1 waits in silence.
    static void OSPlayTone(int frequency, int milliseconds);
    static void OSBeep();
    static void Sleep(unsigned milliseconds);
    static void OSResetFloatingPoint();
    // The exception's message, at most 255 characters; empty for null.
    static std::wstring OSGetExceptionMessage(const std::exception* exception);
    // The bitmap is the platform's image (a QImage here).
    static bool OSExportBitmapAsJPEG(const void* bitmap, const GFileRef& file);

    static std::wstring GetNativeFileExtension();
    static std::wstring GetApplicationISBN();
    // Empty when the maker's library cannot tell.
    static std::wstring GetRKIOLibraryVersion();
    static std::wstring GetJotIOLibraryVersion();

    // Bytes in memory order; false, writing nothing, when an output is missing.
    static bool OSConvertShortToBytes(short value, unsigned char* low, unsigned char* high);
    static bool OSConvertBytesToShort(unsigned char low, unsigned char high, short* value);
    static bool OSConvertIntToBytes(int value, unsigned char* byte0, unsigned char* byte1,
                                    unsigned char* byte2, unsigned char* byte3);
    static bool OSConvertBytesToInt(unsigned char byte0, unsigned char byte1, unsigned char byte2,
                                    unsigned char byte3, int* value);
    static bool OSConvertFloatToBytes(float value, unsigned char* byte0, unsigned char* byte1,
                                      unsigned char* byte2, unsigned char* byte3);
    static bool OSConvertBytesToFloat(unsigned char byte0, unsigned char byte1, unsigned char byte2,
                                      unsigned char byte3, float* value);
    static int OSConvertLittleEndianToNative(int value);
    static short OSConvertLittleEndianShortToNative(short value);
    static float OSConvertLittleEndianFloatToNative(float value);
    static double OSConvertLittleEndianDoubleToNative(double value);
    static int OSConvertBigEndianToNative(int value);
    // The sum of the bytes, wrapping at 65536.
    static unsigned short CalculateByteSum(const unsigned char* bytes, unsigned short count);

    // --- Vectors, ID lists and small texts ---

    // --- Numeric, statistics and geometry functions ---
};
