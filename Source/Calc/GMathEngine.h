// The numerical kernels of the expression engine: static routines that the
// functions of the equation language and the generated columns share.
#pragma once

#include "GTreeValue.h"

#include <string>
#include <utility>
#include <vector>

class GFourierWorkspace;

class GMathEngine
{
public:
    // --- Angle mode and element-wise application ---
    // The angle functions of the equation language read the document's angle
    // unit at every call, so a switch of units applies to the next value.
    static constexpr double kPi = 3.141592653589793;
    static constexpr double kHalfTurnDegrees = 180.0;
    // f(x) with x taken in the document's angle unit (converted from degrees
    // as x * pi / 180 unless the document uses radians): sin, cos, tan and
    // the hyperbolic functions. NaN for a NaN or infinite x.
    static double CallWithAngleArgument(double x, double (*f)(double));
    // f(x) converted to the document's angle unit (r * 180 / pi unless the
    // document uses radians): asin, acos, atan. NaN for a NaN or infinite x;
    // outside f's domain, the NaN f gives.
    static double CallWithAngleResult(double x, double (*f)(double));
    // f of a scalar as a scalar, or of every element of a column as a column
    // of the same length; ColumnID 0.
    static GTreeValue ApplyElementwise(const GTreeValue& value, double (*f)(double));
    // The same, the column's own storage holding the result.
    static GTreeValue ApplyElementwise(GTreeValue&& value, double (*f)(double));

    // --- Expression functions over columns ---
    // Each takes scalar or column values and returns a new value; an argument
    // of the wrong kind sets the library's error text and gives the scalar
    // NaN. dataSets, analysis and ElectrophoresisInterpolate take the IDs of
    // the columns their reference arguments name. Until a function is built
    // it gives the scalar NaN; TTest always gives the scalar 0.
    static GTreeValue tv_power(const GTreeValue& a, const GTreeValue& b);
    static GTreeValue tv_exp(const GTreeValue& a);
    static GTreeValue tv_ln(const GTreeValue& a);
    static GTreeValue tv_log(const GTreeValue& a);
    static GTreeValue tv_atan2(const GTreeValue& a, const GTreeValue& b);
    static GTreeValue tv_sqrt(const GTreeValue& a);
    static GTreeValue tv_abs(const GTreeValue& a);
    static GTreeValue tv_ceil(const GTreeValue& a);
    static GTreeValue tv_collapse(const GTreeValue& a);
    static GTreeValue tv_collapseIndirect(const GTreeValue& a, const GTreeValue& b);
    static GTreeValue tv_systolic(const GTreeValue& a, const GTreeValue& b);
    static GTreeValue tv_diastolic(const GTreeValue& a, const GTreeValue& b);
    static GTreeValue tv_pulse(const GTreeValue& a, const GTreeValue& b);
    static GTreeValue tv_meanArterialPressure(const GTreeValue& a, const GTreeValue& b);
    static GTreeValue tv_Oscillations(const GTreeValue& a, const GTreeValue& b);
    static GTreeValue tv_OscillatoryPeaks(const GTreeValue& a, const GTreeValue& b);
    static GTreeValue tv_floor(const GTreeValue& a);
    static GTreeValue tv_round(const GTreeValue& a);
    static GTreeValue tv_sum(const GTreeValue& a);
    static GTreeValue tv_mean(const GTreeValue& a);
    static GTreeValue tv_median(const GTreeValue& a);
    static GTreeValue tv_stddev(const GTreeValue& a);
    static GTreeValue tv_modulo(const GTreeValue& a, const GTreeValue& b);
    static GTreeValue tv_min2(const GTreeValue& a, const GTreeValue& b);
    static GTreeValue tv_max2(const GTreeValue& a, const GTreeValue& b);
    static GTreeValue tv_min(const GTreeValue& a);
    static GTreeValue tv_max(const GTreeValue& a);
    static GTreeValue tv_dataSets(int columnID);
    static GTreeValue tv_analysis(int columnID, const GTreeValue& b, const GTreeValue& c);
    static GTreeValue tv_smoothAve(const GTreeValue& a);
    static GTreeValue tv_smoothSG(const GTreeValue& a, const GTreeValue& b);
    static GTreeValue tv_derivative(const GTreeValue& a, const GTreeValue& b);
    static GTreeValue tv_derivativeSG(const GTreeValue& a, const GTreeValue& b);
    static GTreeValue tv_secondDerivative(const GTreeValue& a, const GTreeValue& b);
    static GTreeValue tv_secondDerivativeSG(const GTreeValue& a, const GTreeValue& b);
    static GTreeValue tv_derivativeTimeShift(const GTreeValue& a, const GTreeValue& b);
    static GTreeValue tv_secondDerivativeTimeShift(const GTreeValue& a, const GTreeValue& b);
    static GTreeValue tv_integral(const GTreeValue& a, const GTreeValue& b);
    static GTreeValue tv_delta(const GTreeValue& a);
    static GTreeValue tv_rate(const GTreeValue& a, const GTreeValue& b, const GTreeValue& c,
                              const GTreeValue& d, const GTreeValue& e, const GTreeValue& f,
                              const GTreeValue& g);
    static GTreeValue tv_beatsPerMinute(const GTreeValue& a, const GTreeValue& b, const GTreeValue& c,
                                        const GTreeValue& d, const GTreeValue& e, const GTreeValue& f,
                                        const GTreeValue& g);
    static GTreeValue tv_numRows(const GTreeValue& a);
    static GTreeValue tv_step(const GTreeValue& a, const GTreeValue& b, const GTreeValue& c,
                              const GTreeValue& d, const GTreeValue& e);
    static GTreeValue tv_stepColumnBased(const GTreeValue& a, const GTreeValue& b, const GTreeValue& c,
                                         const GTreeValue& d, const GTreeValue& e);
    static GTreeValue tv_randInt(const GTreeValue& a, const GTreeValue& b, const GTreeValue& c);
    static GTreeValue tv_randReal(const GTreeValue& a, const GTreeValue& b, const GTreeValue& c);
    static GTreeValue tv_subset(const GTreeValue& a, const GTreeValue& b, const GTreeValue& c);
    static GTreeValue tv_constant(const GTreeValue& a, const GTreeValue& b);
    static GTreeValue tv_BlockedToBlocked(const GTreeValue& a, const GTreeValue& b, const GTreeValue& c);
    static GTreeValue tv_BlockedToUnblocked(const GTreeValue& a, const GTreeValue& b, const GTreeValue& c);
    static GTreeValue tv_UnblockedToBlocked(const GTreeValue& a, const GTreeValue& b, const GTreeValue& c);
    static GTreeValue tv_UnblockedToUnblocked(const GTreeValue& a, const GTreeValue& b, const GTreeValue& c);
    static GTreeValue tv_BlockedMidTimes(const GTreeValue& a, const GTreeValue& b, const GTreeValue& c);
    static GTreeValue tv_BlockedToUnblockedMidTimes(const GTreeValue& a, const GTreeValue& b,
                                                    const GTreeValue& c);
    static GTreeValue tv_UnblockedToBlockedMidTimes(const GTreeValue& a, const GTreeValue& b,
                                                    const GTreeValue& c);
    static GTreeValue tv_UnblockedMidTimes(const GTreeValue& a, const GTreeValue& b, const GTreeValue& c);
    static GTreeValue tv_PendulumPeriod(const GTreeValue& a, const GTreeValue& b);
    static GTreeValue tv_CountEventsOverTimeX(const GTreeValue& a, const GTreeValue& b, const GTreeValue& c);
    static GTreeValue tv_CountEventsOverTimeY(const GTreeValue& a, const GTreeValue& b, const GTreeValue& c);
    static GTreeValue tv_interpolate(const GTreeValue& a);
    static GTreeValue tv_integer(const GTreeValue& a);
    static GTreeValue tv_AND(const GTreeValue& a, const GTreeValue& b);
    static GTreeValue tv_OR(const GTreeValue& a, const GTreeValue& b);
    static GTreeValue tv_NOT(const GTreeValue& a);
    static GTreeValue tv_XOR(const GTreeValue& a, const GTreeValue& b);
    static GTreeValue tv_Value(const GTreeValue& a, const GTreeValue& b);
    static GTreeValue tv_GreatCircleDistance(const GTreeValue& a, const GTreeValue& b);
    static GTreeValue tv_StraightLineDistance(const GTreeValue& a, const GTreeValue& b, const GTreeValue& c);
    static GTreeValue tv_TTest(const GTreeValue& a, const GTreeValue& b, const GTreeValue& c,
                               const GTreeValue& d);
    static GTreeValue tv_ElectrophoresisInterpolate(int firstColumnID, int secondColumnID,
                                                    const GTreeValue& c);
    static GTreeValue tv_period(const GTreeValue& a, const GTreeValue& b, const GTreeValue& c,
                                const GTreeValue& d, const GTreeValue& e);
    static GTreeValue tv_amplitude(const GTreeValue& a, const GTreeValue& b, const GTreeValue& c,
                                   const GTreeValue& d, const GTreeValue& e);
    // --- End of the expression functions ---

    // An evenly stepped sequence: (ceil(first) - 1) empty rows (NaN), then
    // value k = start + k * increment for k from 0 to trunc(count) - 1, each
    // followed by ceil(gap) empty rows. Every value is rounded to as many
    // decimal places as the more precise of start and increment has, so that
    // no binary error builds up (0.3, not 0.30000000000000004). A value that
    // cannot be written and read back as a number (an overflow) ends the
    // sequence.
    static std::vector<double> step(double start, double increment, double count, double first, double gap);
    // The amplitude spectrum of (x, y) samples (GNumericalMethods::FFT with
    // the flags: 1 removes the trend, 2 windows): (frequencies, amplitudes),
    // both empty unless x and y hold at least two values each. A workspace
    // keeps the working memory for the next spectrum.
    static std::pair<std::vector<double>, std::vector<double>> fft(const std::vector<double>& x,
                                                                   const std::vector<double>& y,
                                                                   unsigned flags,
                                                                   GFourierWorkspace* workspace = nullptr);
    // Counts the finite values in bins of width |binWidth| with an edge at
    // binStart: (bin centres, counts). Bins run from the edge at or below the
    // smallest value; a value on an edge, or within a billionth of a bin below
    // it, counts in the bin above, and the greatest value on an edge gets a bin
    // of its own. Both empty for a width that is zero, NaN or infinite, a
    // start that is NaN or infinite, without a finite value, or when 100,000
    // bins or more would be needed.
    static std::pair<std::vector<double>, std::vector<double>> histogram(double binWidth, double binStart,
                                                                         const std::vector<double>& values);

    // --- Equation forms ---
    // The form the parser reads, from the user's: localized function and
    // constant names become English ones. The decimal mark and quoted column
    // names are not handled yet.
    static std::wstring ConvertEquationToInternalForm(const std::wstring& equation);
    // The reverse: English function and constant names become the user's.
    static std::wstring ConvertEquationToLocalizedForm(const std::wstring& equation);
    // Rewrites the equation in place into a form the parser accepts; mode 1
    // (or true) for a model equation in the named variable. Until column
    // names and function names are rewritten here, the text stays as it is.
    // The return value is not used.
    static bool FixupEquationString(std::wstring& equation, int mode, const std::wstring& variableName);
};
