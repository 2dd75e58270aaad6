// Static utility functions of the foundation: assertions, the trace and the
// diagnostic log, message boxes, folders and system facts, numeric helpers.
// Each section is filled by the code of its own topic.
#pragma once

#include <exception>
#include <iosfwd>
#include <list>
#include <string>
#include <utility>
#include <vector>

class GFileRef;

class GUtils
{
public:
    // --- Assertions and the application-error report ---
    // Returns the condition; a failure is fatal: the handler records it, collects
    // a debug dump, shows the application-error dialog with a report file and
    // ends the process. A failure while one is being reported on the same thread
    // is shown in a second dialog and returns false; a third ends the process at once.
    static bool Assert(bool condition, const char* sourceFile, const char* function, int line,
                       std::wstring message = std::wstring());
    static bool OSHandleAssert(bool condition, const char* sourceFile, const char* function, int line,
                               std::wstring message);
    static void AssertDialog(const std::wstring& sourceFile, const std::wstring& function, int line,
                             const std::wstring& message, const std::wstring& debugTrace,
                             const std::wstring& stackText);
    // The path of the report file (the template's path when the template cannot be read).
    static std::wstring BuildAssertReport(const std::wstring& sourceFile, const std::wstring& function,
                                          int line, const std::wstring& message,
                                          const std::wstring& stackText, const std::wstring& debugTrace);

    // The process-wide record of the first failure, read by the shell's fault handler.
    struct AssertionRecord
    {
        std::wstring sourceFile;
        std::wstring function;
        int line = -1;
        std::wstring message = L"Caught unhandled exception!";
        std::wstring debugTrace;
    };
    static AssertionRecord GetAssertionRecord();
    // Failures that reached the handler: 0 idle, 1 reporting, 2 reporting a nested failure.
    static unsigned GetAssertFailureCount();
    // When on, a failed assertion throws CAssertException instead of reporting.
    // Only a test harness turns it on.
    static void SetAssertThrows(bool on);
    static bool GetAssertThrows();
    // Exit code of a process ended by a failed assertion.
    static constexpr int kFatalErrorExitCode = 70;

    // --- Trace and diagnostic log ---
    // sourceFile and function may be null (with line -1) for a trace without location.
    static void Trace(const std::wstring& text, const char* sourceFile, const char* function, int line);
    static void WriteToLog(std::wstring text, const char* sourceFile, const char* function, int line);
    static bool IsLogging();
    // The path of the new log file, empty when it could not be opened.
    static std::wstring OpenLogFile();
    static void CloseLogFile();
    static void LogAllocation(const void* address, const char* sourceFile, const char* function, int line);
    // Full path for a new log file, empty when no folder is available for it.
    static std::wstring OSGetLogFilePath();
    // The closed RKIO library's version: major, "." and minor; empty when
    // the library is not open or its version call fails.
    static std::wstring GetRKIOLibraryVersion();
    // Writes " clock: " and the process clock count; returns the count.
    static long TraceClock();
    static void TraceRect(int top, int left, int bottom, int right);
    static void TraceRect(double top, double left, double bottom, double right);
    static void OSDebugOutput(const std::wstring& text);
    // While a stream is set, traces are gathered into it (the assertion
    // handler's debug dump). Setting and clearing it is serialised with the
    // writers, so a stream is never cleared while a trace is written into it.
    static void SetDebugDumpStream(std::wostream* stream);

    // --- Message boxes ---
    static void MessageBoxW(const std::wstring& text);
    static bool YesNo(const std::wstring& text);
    static bool OKCancel(const std::wstring& text);
    // 0 Yes, 1 No, 2 Cancel.
    static int YesNoCancel(const std::wstring& text);
    // 0 first button, 1 second, 2 third. A box closed without a choice
    // (Escape, the window's close, a box that could not be shown) answers
    // closedAnswer when that is 0 or more, else as its last button: for a
    // question whose last button loses something.
    static int CustomButtonsMessageBox(const std::wstring& title, const std::wstring& message,
                                       const std::vector<std::wstring>& buttons, int closedAnswer = -1);

    // --- Folders, system facts and byte conversions ---
    // Folder paths end with the separator.
    static std::wstring OSGetExecutableFolder();
    // The executable folder, the interface language's code and "Support".
    static std::wstring OSGetSupportFolder();
    // Tests point the program at a copy of its support folder (a path that
    // ends with the separator); empty finds the real one again.
    static void OSSetSupportFolder(const std::wstring& folder);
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
    // The system's warning sound (an alarm that begins).
    static void OSWarningBeep();
    static void Sleep(unsigned milliseconds);
    static void OSResetFloatingPoint();
    // The exception's message, at most 255 characters; empty for null.
    static std::wstring OSGetExceptionMessage(const std::exception* exception);
    // The bitmap is the platform's image (a QImage here).
    static bool OSExportBitmapAsJPEG(const void* bitmap, const GFileRef& file);

    static std::wstring GetNativeFileExtension();
    static std::wstring GetApplicationISBN();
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
    // Text forms: the count and a blank (where written), then every element
    // followed by one blank. IDs are written as unsigned decimals. Readers
    // take the count and then at most that many elements; they stop early at
    // anything that is not one, and an empty text gives an empty result.
    static std::wstring ConvertIntVectorToString(std::vector<int> ids, bool writeCount, bool sort);
    static std::wstring ConvertUnsignedVectorToString(const std::vector<unsigned>& values);
    static std::vector<int> ConvertStringToIntVector(const std::wstring& text);
    static std::vector<unsigned> ConvertStringToUnsignedVector(const std::wstring& text);
    static std::wstring ConvertIntListToString(const std::list<int>& ids);
    static std::list<int> ConvertStringToIntList(const std::wstring& text);
    static std::wstring ConvertSignedIntVectorToString(const std::vector<int>& values);
    static std::vector<int> ConvertStringToSignedIntVector(const std::wstring& text);
    // The count of pairs, then both members of each pair in turn.
    static std::wstring ConvertIntPairVectorToString(const std::vector<std::pair<int, int>>& pairs);
    static std::vector<std::pair<int, int>> ConvertStringToIntPairVector(const std::wstring& text);
    static std::wstring ConvertBoolVectorToString(const std::vector<bool>& values);
    static std::vector<bool> ConvertStringToBoolVector(const std::wstring& text);
    // Each value in the shortest form that reads back exactly; "NAN" for a
    // value that is not finite.
    static std::wstring ConvertDoubleVectorToString(const std::vector<double>& values, bool writeCount);
    // The first token is the count and is not used; "NAN" gives NaN, any
    // other token the number it begins with (NaN when none). Blanks and
    // semicolons between and after the values are passed over.
    static std::vector<double> ConvertStringToDoubleVector(const std::wstring& text);
    // A count-prefixed number list cut at blanks and semicolons: the first
    // piece (the count) is dropped, every other piece converted (NaN where it
    // is not a number). A text without a blank or semicolon gives none.
    static std::vector<double> SplitString(const std::wstring& text);

    static std::vector<int> ConvertIntListToVector(const std::list<int>& ids);
    static std::list<int> ConvertIntVectorToList(const std::vector<int>& ids);
    // Data sets stand for their columns and function models; columns and
    // models stand for themselves; other objects are left out. No repeats.
    static std::vector<int> GetColumnIDsFromObjectIDs(const std::vector<int>* ids);
    // First occurrences kept, in order.
    static std::vector<int> RemoveDuplicateIDs(const std::vector<int>& ids);
    // The IDs of live objects, ascending, without repeats.
    static std::list<int> RemoveInvalidIDs(std::list<int> ids);
    static std::vector<int> RemoveInvalidIDs(const std::vector<int>& ids);
    // The IDs of a that occur in b, each once, in a's order.
    static std::vector<int> IntersectIDs(const std::vector<int>& a, const std::vector<int>& b);
    // True when no two different columns named have the same parent.
    static bool AreColumnsInDifferentDataSets(const std::vector<int>& ids);

    // The texts of second that occur nowhere in first, in order, repeats kept.
    static std::vector<std::wstring> GetStringsNotInFirst(const std::vector<std::wstring>& first,
                                                          const std::vector<std::wstring>& second);
    // The texts of first that also occur in second, in first's order.
    static std::vector<std::wstring> GetStringsInBoth(const std::vector<std::wstring>& first,
                                                      const std::vector<std::wstring>& second);
    // The texts of first that occur nowhere in second.
    static std::vector<std::wstring> SubtractStringVectors(const std::vector<std::wstring>& first,
                                                           const std::vector<std::wstring>& second);
    // Each text of a, once for every equal text of b.
    static std::vector<std::wstring> GetCommonStrings(const std::vector<std::wstring>& a,
                                                      const std::vector<std::wstring>& b);
    static std::vector<std::wstring> RemoveDuplicateStrings(const std::vector<std::wstring>& texts);
    static void ConvertStringListToVector(const std::list<std::wstring>& texts,
                                          std::vector<std::wstring>& out);
    // A to Z lowered; every other character kept.
    static std::wstring ConvertToLowercase(std::wstring text);
    static std::string ConvertToLowercase(std::string text);
    // Two upper-case hexadecimal digits per byte.
    static std::wstring ConvertBytesToHexString(const unsigned char* bytes, int count);
    // True when the file was read; out is left unchanged otherwise.
    static bool ReadFileIntoString(const std::wstring& path, std::wstring* out);
    // True for characters that need the substitute Unicode font, while the
    // ZUZI_FORCE_DOULOUS_SIL switch (read once) is "yes".
    static bool NeedsUnicodeFont(wchar_t character);
    // True when the string table fixes the statistics precision.
    static bool GetStatisticsPrecisionOverride();
    // The clipboard name of a drag kind (0 text, 2 data objects); empty for others.
    static std::wstring GetDragTypeName(int kind);
    // Date and time, registered owner and two random numbers.
    static std::wstring MakeUniqueIdentifier();
    // A new identity text for a document file: MakeUniqueIdentifier's.
    static std::wstring NewFileIDString();

    // --- Numeric, statistics and geometry functions ---
    // A point (x, y).
    using DoublePoint = std::pair<double, double>;

    // v between x1 and x2 inclusive, in either order; true when any is not finite.
    static bool IsBetween(double x1, double v, double x2);
    // 1e-8 absolute when either is 0, else 1e-14 relative; false for NaN.
    static bool IsNearlyEqual(double a, double b);
    // centre - tolerance < value < centre + tolerance.
    static bool IsWithinTolerance(double tolerance, double centre, double value);
    // Magnitudes clamped to 1e99; non-zero magnitudes below 1.1e-99 raised to
    // 1.1e-99 with the sign kept; NaN unchanged.
    static double LimitMagnitude(double x);
    static int CountDecimalPlaces(double x);
    // Values of the series start, start + increment, ... up to end (at most 1000000).
    static int CalculateNumberOfIncrements(double start, double end, double increment);
    static double RoundToSignificantFigures(double x, unsigned n);
    // Truncation toward zero through 64 bits, low 32 bits kept; 0 for NaN and infinities.
    static int ConvertDoubleToInt(double x);
    static double Log10OrNaN(double x);
    static int CountBitsInByte(unsigned value);
    // True when span covers more than half a period of sin(B x) in the document's angle unit.
    static bool SpansHalfPeriod(double span, double coefficientB);
    // True when sin(B x) sampled every dx lies above the Nyquist frequency
    // 1 / (2 |dx|), B taken in the document's angle unit; always for dx = 0.
    static bool IsFrequencyAboveNyquist(double coefficientB, double dx);
    // Over the finite values; NaN when there are none (fewer than 2 for the variance).
    static double CalculateMean(const std::vector<double>& values);
    static double CalculateVariance(double mean, const std::vector<double>& values);
    // Largest finite value in first..last (last -1: the end); the first of equal maxima;
    // NaN and index -1 when there is none.
    static double FindMaximum(const std::vector<double>& values, int* index = nullptr, unsigned first = 0,
                              unsigned last = static_cast<unsigned>(-1));
    static double FindMinimum(const std::vector<double>& values, int* index = nullptr);
    // False when the values both rise and fall.
    static bool IsMonotonic(const std::vector<double>& values);
    static bool IsMonotonicInX(const std::vector<DoublePoint>& points);
    // Least-squares line; the optional outputs may be null.
    static void CalculateLinearFit(const std::vector<DoublePoint>& points, double* slope, double* intercept,
                                   double* correlation = nullptr, double* standardDeviation = nullptr,
                                   double* slopeUncertainty = nullptr,
                                   double* interceptUncertainty = nullptr);
    static void CalculateLinearFitOfVectors(const std::vector<double>& x, const std::vector<double>& y,
                                            double* slope, double* intercept, double* correlation = nullptr,
                                            double* standardDeviation = nullptr,
                                            double* slopeUncertainty = nullptr,
                                            double* interceptUncertainty = nullptr);
    static double GetDistanceBetweenPoints(const DoublePoint& a, const DoublePoint& b);
    // Direction from -> to in radians.
    static double GetAngleBetweenPoints(const DoublePoint& from, const DoublePoint& to);
    // About the origin; the angle in degrees when the flag is set, else radians.
    static DoublePoint RotatePoint(const DoublePoint& point, double angle, bool degrees);
    // Tone in Hz for audio playback of a graph; -1 outside the bounds.
    static int GetAudioGraphFrequency(double value, double bound1, double bound2);
};
