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
