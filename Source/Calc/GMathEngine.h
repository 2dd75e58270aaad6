// The numerical kernels of the expression engine: static routines that the
// functions of the equation language and the generated columns share.
#pragma once

#include "GTreeValue.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class GFourierWorkspace;
class GRealPoint;
class GTreeNode;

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
    // f(a, b) over the shapes of a function of two numbers: two numbers give
    // a number; a number with a column applies to each row of the column;
    // two columns go as far as the shorter. ColumnID 0.
    static GTreeValue ApplyPairwise(const GTreeValue& a, const GTreeValue& b, double (*f)(double, double));

    // --- The library's conventions ---
    // The message of the last argument check that failed in this thread's
    // current evaluation; every report replaces it, nothing in the library
    // clears it.
    static std::wstring GetLastErrorText();
    static void SetLastErrorText(const std::wstring& text) { sLastErrorText = text; }
    // One evaluation's own error text: empty at the start of the scope, the
    // evaluation's reports in Text(), and the text of the evaluation around
    // it back at the end. An evaluation started inside another (a column
    // computed while messages are delivered) then cannot replace the outer
    // one's message.
    class StErrorScope
    {
    public:
        StErrorScope() : mOuter(std::move(sLastErrorText)) { sLastErrorText.clear(); }
        ~StErrorScope() { sLastErrorText = std::move(mOuter); }
        StErrorScope(const StErrorScope&) = delete;
        StErrorScope& operator=(const StErrorScope&) = delete;
        const std::wstring& Text() const { return sLastErrorText; }

    private:
        std::wstring mOuter;
    };
    // Composes the message of the kind (a string-table key) for argument 1
    // to 7 of the named function (its name key without "ZUZI_") and makes it
    // the last error text.
    static void ReportArgumentError(const std::wstring& kindKey, int argument, const std::wstring& function);
    // The same for the function whose name key stands at the string-table
    // index.
    static void ReportArgumentError(const std::wstring& kindKey, int argument, unsigned nameIndex);
    // The argument checks: each reports the failing argument as above and
    // answers false. A column where a number is needed, a number where a
    // column is, an integer, a number above 0, a whole count above 0, a
    // number other than 0, a number of 0 or more, and an ID that names a
    // column.
    static bool CheckColumn(const GTreeValue& value, int argument, const std::wstring& function);
    static bool CheckNumber(const GTreeValue& value, int argument, const std::wstring& function);
    static bool CheckInteger(const GTreeValue& value, int argument, const std::wstring& function);
    static bool CheckPositive(const GTreeValue& value, int argument, const std::wstring& function);
    static bool CheckPositiveInteger(const GTreeValue& value, int argument, const std::wstring& function);
    static bool CheckNonZero(const GTreeValue& value, int argument, const std::wstring& function);
    static bool CheckNonNegative(const GTreeValue& value, int argument, const std::wstring& function);
    static bool CheckColumnReference(int columnID, int argument, const std::wstring& function);
    // The document's window sizes, read at every call (7 without a document).
    static int GetNumSmoothingPoints();
    static int GetNumDerivativePoints();
    // The rows below the shorter length where both values are finite, into
    // keptA and keptB (appended), and for each kept row the number of rows
    // dropped just before it into gaps. All three must be given.
    static void StripOutNANs(const std::vector<double>& a, const std::vector<double>& b,
                             std::vector<double>* keptA, std::vector<double>* keptB,
                             std::vector<std::uint32_t>* gaps);
    // The qualified names of the columns the equation of the edited columns
    // may name: every column of the data world, less those that are an
    // edited column or are computed from one. Without edited columns, the
    // columns of the data world when a data set is given; otherwise none.
    static std::vector<std::wstring> GetColumnNames(const std::vector<int>& editedColumnIDs,
                                                    const std::vector<int>& dataSetIDs);
    static std::vector<std::wstring> FilterReferableColumnNames(const std::vector<int>& editedColumnIDs,
                                                                const std::vector<std::wstring>& candidates);
    // a - b * floor(a / b), which takes the sign of b; NaN for a b of 0 or a
    // value that is not finite.
    static double FlooredModulo(double a, double b);
    // The next number of the process-wide pseudo-random generator (the C
    // library's rand, which the brain seeds once), from 0 to 32767: every
    // user of it divides by 32767 or takes it modulo a range, and glibc's
    // own range runs to 2^31 - 1.
    static int Rand();

    // --- The functions of the equation language ---
    // A function's routine over the values of its arguments, which it may
    // take over; the node gives the columns that reference arguments name.
    using Routine = GTreeValue (*)(const GTreeNode& node, GTreeValue* arguments);
    struct SFunction
    {
        int type;
        // The name's key in the user's language (null for a function known
        // by its English name only) and the key of the English name.
        const wchar_t* nameKey;
        const wchar_t* englishKey;
        int arity;
        Routine routine;
    };
    static constexpr int kFunctionTypeCount = 96;
    // Every function, in the order of the node types.
    static const std::vector<SFunction>& GetFunctions();
    // The function of a node type; null for operators, leaves and codes
    // that are no node type.
    static const SFunction* FindFunction(int type);

    // --- Expression functions over columns ---
    // Each takes scalar or column values and returns a new value; an argument
    // of the wrong kind sets the library's error text and gives the scalar
    // NaN (the scalar 0 for the logic functions, the row shift, the
    // distances, analysis, dataSets and ElectrophoresisInterpolate).
    // dataSets, analysis and ElectrophoresisInterpolate take the IDs of the
    // columns their reference arguments name. TTest always gives the scalar
    // 0. The random columns draw from Rand.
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

    // --- Peaks, rates and the oscillometric analysis ---
    // Peaks per unit of x among y[first..last]: with the swing of that range
    // (largest minus smallest y), the larger level (percent of the swing
    // above the smallest y) is the threshold a peak rises above and the
    // smaller one the level y must fall to before the next peak counts. Each
    // excursion gives one peak, at its first highest point. The rate is
    // (peaks - 1) over the x distance of the first and last peak; 0 with
    // fewer than two peaks, and 0 leaving the outputs alone when the swing
    // is not above the minimum. last is held to the end of the shorter of y
    // and x.
    static double PeakRateInRange(const std::vector<double>& y, const std::vector<double>& x, double level1,
                                  double level2, double minimumSwing, unsigned first, unsigned last,
                                  std::vector<unsigned>* peaks = nullptr, double* swing = nullptr);
    // The intervals of photogate events: from each row where gate A holds
    // the start state (1 blocked, 0 unblocked; exactly) to the next row
    // where gate B holds the end state, after passing over passOver such
    // rows: the time difference, or the midpoint when difference is clear.
    // Each value stands at the row that closes its interval, which may also
    // open the next one; the other rows hold NaN, and one NaN may follow the
    // last row. A number for any column reports it under the name key at
    // nameIndex and gives the NaN number.
    static GTreeValue PhotogateTimes(double startState, double endState, bool difference, int passOver,
                                     const GTreeValue& time, const GTreeValue& gateA, const GTreeValue& gateB,
                                     unsigned nameIndex);
    // Cuff pressure P against time T by the oscillometric method: the
    // deflation after the pressure maximum is detrended into an oscillation
    // signal, whose peak envelope gives the pressures (P at the rows of the
    // envelope's fractions and of its largest peak) and the pulse rate. Null
    // outputs are not computed; a number output is NaN unless found, a
    // column output is written only when the analysis gets as far as the
    // envelope.
    static void FindSystolicAndDiastolic(const std::vector<double>& P, const std::vector<double>& T,
                                         double* systolic, double* diastolic, double* pulse,
                                         double* meanArterialPressure, std::vector<double>* oscillations,
                                         std::vector<double>* oscillatoryPeaks);
    // Gives back the memory of the blood-pressure analysis the column
    // functions share (copies of its last columns and its outputs): for a
    // document that closes, whose columns no function reads again.
    static void ReleaseSharedAnalyses();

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
    // Savitzky-Golay smoothing (derivative 0) or the first or second
    // derivative of y with respect to x, one value per row: the rows where x
    // or y is not finite are left out of the fit and hold NaN, and the rows
    // after the last usable one get no entry. The window (made odd, at most
    // the number of usable points, and above the order) slides along the
    // points and is held against both ends. A window on the even grid of the
    // first two usable x values takes the convolution weights of that
    // spacing; any other is fitted by least squares on its own x. Empty when
    // there are not more usable points than the order, for a window of 1 or
    // less, or for an order above 6 or below the derivative.
    static std::vector<double> SavitzkyGolayFilter(const std::vector<double>& x, const std::vector<double>& y,
                                                   unsigned window, unsigned order, int derivative);

    // --- Equation forms ---
    // The form the parser reads and documents store, from the user's:
    // localized function and constant names become English ones, and the
    // decimal mark (a comma while the document saves under one) becomes "."
    // where a digit follows it. Quoted column names pass unchanged.
    static std::wstring ConvertEquationToInternalForm(const std::wstring& equation);
    // The reverse: English function and constant names become the user's,
    // and every "." the user's decimal mark.
    static std::wstring ConvertEquationToLocalizedForm(const std::wstring& equation);
    // Rewrites a model equation in the named variable in place for the
    // parser: "..." removed, implicit multiplications (2x, A(x+1)) written
    // out and, unless the comma is the decimal mark, one space after each
    // argument separator. The mode (1 for a model equation) and the return
    // value are not used.
    static bool FixupEquationString(std::wstring& equation, int mode, const std::wstring& variableName);

    // --- Equation text: hiding names, checks ---
    // Each quoted name of a column of the data world (plain, or qualified by
    // its data set) is replaced in the text by MakeColumnReference of its
    // position in the list, or deleted when makeReferences is clear or there
    // is no list. The list is cleared first and gets every key the text
    // holds, quotes included, in the order they first come.
    static std::wstring ReplaceColumnNames(std::wstring text, std::vector<std::wstring>* names,
                                           bool makeReferences);
    static std::wstring RestoreColumnNames(std::wstring text, const std::vector<std::wstring>& names);
    // A quote, ";", the index and a quote: the closing quote keeps the token
    // of 1 from matching inside that of 10.
    static std::wstring MakeColumnReference(unsigned index);
    // The user's function names, each followed by "(", longest first.
    static std::vector<std::wstring> GetFunctionNameList();
    // A quote, "?", the index and a quote.
    static std::wstring MakeFunctionPlaceholder(unsigned index);
    // Each function name with its parenthesis becomes its placeholder, and back.
    static std::wstring HideFunctionNames(std::wstring text);
    static std::wstring RestoreFunctionNames(std::wstring text);
    // The checks give a message for the user, empty when the equation passes.
    static std::wstring CheckUnmatchedQuote(const std::wstring& equation);
    // Parentheses inside quotes are not counted.
    static std::wstring CheckMismatchedParen(const std::wstring& equation);
    // Names the first quoted name that is no column's.
    static std::wstring CheckColumnReferences(const std::wstring& equation);
    static std::wstring CheckCalcColumnEquation(const std::wstring& equation);
    // Parses the model: too many coefficients, then a function without a
    // derivative, then a missing variable.
    static std::wstring CheckModelEquation(const std::wstring& equation, const std::wstring& variableName);
    // ^ * / + - ( and the comma.
    static bool IsOperatorChar(wchar_t c);
    // ASCII letters and digits only, whatever the locale.
    static bool IsAlphaNumericChar(wchar_t c);

    // --- Symbolic partial derivatives of model trees ---
    // For each leaf (a coefficient), appends a new tree of the derivative of
    // its tree's root with respect to it: the chain rule from the leaf up,
    // summed over every occurrence of the leaf's coefficient. The trees
    // share no node with the model, and the caller deletes them. Built for
    // the angle mode of the moment: rebuild them when it changes.
    static void BuildPartialDerivativeTrees(std::vector<GTreeNode*> leaves, std::vector<GTreeNode*>& trees);
    // The running factor after crossing the parent of child, the node the
    // path comes from. Takes factor over; the result is a new tree.
    static GTreeNode* ApplyChainRule(GTreeNode* factor, GTreeNode* child);

    // --- Slopes ---
    // The slope at points[row]: the mean of the central differences over 1
    // to (window - 1) / 2 neighbours on each side (pairs clamped at the ends
    // of the points), the nearest pair weighted most. Where x is not evenly
    // spaced around the row, each pair gives instead the slope at the row of
    // the parabola through the pair and the row, exact for a quadratic. NaN
    // for a window below 3 points or a pair of equal x values.
    // A row outside the points gives NaN.
    static double WeightedDerivativeAt(const std::vector<GRealPoint>& points, int row, int window);
    // The same over the points (x[k], y[k]) below the shorter length.
    static double WeightedColumnDerivativeAt(const std::vector<double>& x, const std::vector<double>& y, int row,
                                             int window);
    // The slope at every one of n finite points into out[0 .. n - 1], as
    // WeightedColumnDerivativeAt gives it; onGrid says that x lies on the
    // even grid of its first spacing (see FiniteOnGrid).
    static void WeightedColumnDerivatives(const double* x, const double* y, int n, int window, bool onGrid,
                                          double* out);
    // Points whose x lie within this share of their span of an even grid
    // count as evenly spaced (sample times i dt, rounded as doubles are, stay
    // within it for millions of rows): the slopes and the Savitzky-Golay
    // weights of even spacing hold there.
    static constexpr double kEvenSpacing = 1e-9;
    // Whether the first rows of x and y are all finite, in one pass; onGrid
    // tells whether, besides, every spacing of x is within a quarter of
    // kEvenSpacing of its first, so that every window of x is evenly spaced
    // at that step.
    static bool FiniteOnGrid(const double* x, const double* y, std::size_t rows, bool* onGrid);

    // The error text for a user's model equation in the variable; empty when
    // it is a valid model equation (the checks of CheckModelEquation).
    static std::wstring ValidateUserFunction(const std::wstring& equation, const std::wstring& variable)
    {
        return CheckModelEquation(equation, variable);
    }

private:
    static thread_local std::wstring sLastErrorText;
};
