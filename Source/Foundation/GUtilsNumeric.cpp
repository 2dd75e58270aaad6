/*
 * Supplies number helpers that keep nothing between calls, apart from the tone table that
 * GetAudioGraphFrequency builds on first use. The mean, variance and extreme searches skip
 * non-finite values and answer NaN when too few finite ones remain. Series counting uses
 * CountDecimalPlaces and RoundTripFixed to remove binary rounding before a value is compared with
 * the end. Both line fits run through the FitLine template, which reads a vector of points or two
 * separate vectors in place. The two period tests ask GDocument for the angle unit at call time,
 * so their answer follows the current setting.
 */
#include "GUtils.h"

#include "GDocument.h"
#include "GTextUtils.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

// --- Numeric, statistics and geometry functions ---

namespace
{

constexpr double kLargestMagnitude = 1e99;
// The smallest non-zero magnitude, also the tolerance of series ends.
constexpr double kSmallestMagnitude = 1.1e-99;
constexpr double kAbsoluteTolerance = 1e-8;
constexpr double kRelativeTolerance = 1e-14;
// Caps the length of a counted series and also the size of the tone table.
constexpr int kMaxIncrements = 1000000;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// v written with the given number of decimals and read back, which absorbs
// the error of computing it; false when the text does not read as a number.
bool RoundTripFixed(double v, int decimals, double* result)
{
    // The longest text is a sign, 309 whole digits, a point and the 1100 decimals allowed below:
    // 1411 characters, so it fits.
    char buffer[1500];
    const std::to_chars_result written = std::to_chars(
        buffer, buffer + sizeof buffer, v, std::chars_format::fixed, std::clamp(decimals, 0, 1100));
    if (written.ec != std::errc())
        return false;
    // The characters are plain ASCII, so widening them one by one is enough for the parser.
    std::wstring text(buffer, written.ptr);
    return GTextUtils::ParseNumberText(text, result);
}

} // namespace

bool GUtils::IsBetween(double x1, double v, double x2)
{
    // A bound or value that is NaN or infinite counts as no restriction. GetAudioGraphFrequency
    // therefore has to handle a non-finite value itself after this test has passed.
    if (!std::isfinite(x1) || !std::isfinite(v) || !std::isfinite(x2))
        return true;
    return std::min(x1, x2) <= v && v <= std::max(x1, x2);
}

bool GUtils::IsNearlyEqual(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return false;
    // A relative tolerance fails against an exact 0: 1e-12 and 0 would have to agree within 1e-26.
    // With 0 on one side the fixed 1e-8 applies instead, so those two count as equal.
    const double tolerance = (a == 0 || b == 0) ? kAbsoluteTolerance : kRelativeTolerance * std::max(a, b);
    return std::fabs(a - b) < std::fabs(tolerance);
}

bool GUtils::IsWithinTolerance(double tolerance, double centre, double value)
{
    // Both limits are exclusive, so a tolerance of 0 accepts nothing, not even the centre itself.
    return centre - tolerance < value && value < centre + tolerance;
}

double GUtils::LimitMagnitude(double x)
{
    if (x > kLargestMagnitude)
        return kLargestMagnitude;
    if (x < -kLargestMagnitude)
        return -kLargestMagnitude;
    // Zero stays zero, while -1e-120 becomes -1.1e-99 with its sign kept. NaN fails all three
    // comparisons and is returned as it came.
    if (x != 0 && std::fabs(x) < kSmallestMagnitude)
        return std::copysign(kSmallestMagnitude, x);
    return x;
}

// Multiplies by 10 until the value is whole and counts the steps: 0.125 becomes 1.25, 12.5 and
// 125, which gives 3.
int GUtils::CountDecimalPlaces(double x)
{
    if (!std::isfinite(x))
        return 0;
    double a = std::fabs(x);
    int count = 0;
    // Ends at the latest when a grows past 2^53, where every double is whole.
    while (std::fabs(a - std::floor(a)) > kSmallestMagnitude)
    {
        ++count;
        a *= 10;
    }
    return count;
}

int GUtils::CalculateNumberOfIncrements(double start, double end, double increment)
{
    // The sign of the increment follows the direction from start to end, so a caller may pass
    // either sign.
    if (end > start)
        increment = std::fabs(increment);
    else if (end < start)
        increment = -std::fabs(increment);
    // Tested in floating point before the cast below, because converting a quotient too large for
    // an int is undefined. A zero increment between different ends divides to infinity and also
    // lands here.
    if (std::fabs((start - end) / increment) + 1 >= kMaxIncrements)
        return kMaxIncrements;
    // Equal ends give 0 values. The condition is negated so that NaN, which fails any comparison,
    // ends here too.
    if (!((end - start) * increment > 0))
        return 0;
    const int decimals = std::max(CountDecimalPlaces(start), CountDecimalPlaces(increment));
    // Rounding can leave the quotient just under a whole number: 0.3 / 0.1 truncates to 2. The
    // loop starts from there; index 3 reads back as 0.3 and still belongs, index 4 is 0.4 and
    // stops it, so the result is 4.
    int count = static_cast<int>(std::fabs((end - start) / increment));
    while (count < kMaxIncrements)
    {
        ++count;
        // Computed from the start each time rather than by repeated addition, so rounding errors
        // do not pile up along the series.
        double v = count * increment + start;
        if (!RoundTripFixed(v, decimals, &v))
            return count;
        // The next value still belongs to the series when it reaches the end
        // exactly: 0 to 0.3 by 0.1 is four values.
        const bool more = increment > 0 ? v <= end + kSmallestMagnitude : v >= end - kSmallestMagnitude;
        if (!more)
            break;
    }
    return count;
}

double GUtils::RoundToSignificantFigures(double x, unsigned n)
{
    if (x == 0 || !std::isfinite(x))
        return x;
    // n counts the digits kept after the leading one: 123.456 with n = 3 gives the exponent 3 - 2
    // = 1, p = 10 and the result 123.5. The cast to double comes first because an unsigned n would
    // wrap on a negative difference.
    const double exponent = static_cast<double>(n) - std::floor(std::log10(std::fabs(x)));
    const double p = std::pow(10.0, std::trunc(exponent));
    if (!std::isfinite(p) || p == 0)
        return x; // beyond the double range: nothing to round
    return std::floor(x * p + 0.5) / p;
}

int GUtils::ConvertDoubleToInt(double x)
{
    // Values beyond 64 bits (and NaN) truncate to the 64-bit "indefinite"
    // value, whose low 32 bits are 0.
    if (!(std::fabs(x) < 9223372036854775808.0))
        return 0;
    // Only the low 32 bits survive, so large values wrap instead of saturating: 4294967297 becomes
    // 1 and 3000000000 becomes -1294967296. Fractions are cut towards zero.
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::int64_t>(x)));
}

double GUtils::Log10OrNaN(double x)
{
    return x > 0 ? std::log10(x) : kNaN;
}

int GUtils::CountBitsInByte(unsigned value)
{
    return std::popcount(value & 0xFFu);
}

bool GUtils::SpansHalfPeriod(double span, double coefficientB)
{
    // A zero coefficient has no finite period, and the division below would have no meaning.
    if (coefficientB == 0)
        return true;
    const double turn = GDocument::UseRadians() ? 2 * std::numbers::pi : 360.0;
    // Half a period is turn / (2·|B|), here compared after dividing both sides by the turn. In
    // degrees with B = 1, a span has to exceed 180.
    return 1 / (2 * std::fabs(coefficientB)) < span / turn;
}

bool GUtils::IsFrequencyAboveNyquist(double coefficientB, double dx)
{
    if (dx == 0)
        return true;
    const double turn = GDocument::UseRadians() ? 2 * std::numbers::pi : 360.0;
    // The left side is the highest frequency that samples dx apart can resolve, the right side is
    // the curve's own. In degrees with B = 360 the curve has frequency 1: dx = 0.6 gives 0.83 and
    // true, dx = 0.5 gives exactly 1 and false.
    return 1 / (2 * std::fabs(dx)) < coefficientB / turn;
}

double GUtils::CalculateMean(const std::vector<double>& values)
{
    double sum = 0;
    size_t count = 0;
    for (double v : values)
        if (std::isfinite(v))
        {
            sum += v;
            ++count;
        }
    return count ? sum / static_cast<double>(count) : kNaN;
}

// Sample variance with the divisor count - 1, around a mean the caller supplies: the values 1 and
// 3 with mean 2 give 2. A single finite value gives NaN.
double GUtils::CalculateVariance(double mean, const std::vector<double>& values)
{
    double sum = 0;
    size_t count = 0;
    for (double v : values)
        if (std::isfinite(v))
        {
            sum += (v - mean) * (v - mean);
            ++count;
        }
    return count >= 2 ? sum / static_cast<double>(count - 1) : kNaN;
}

double GUtils::FindMaximum(const std::vector<double>& values, int* index, unsigned first, unsigned last)
{
    double best = kNaN;
    int bestIndex = -1;
    if (!values.empty())
    {
        // last is inclusive and may lie past the end. The subtraction needs the check for an empty
        // vector above, since 0 - 1 would wrap to a huge index.
        const size_t end = std::min<size_t>(last, values.size() - 1);
        // The reported index counts from the beginning of the vector, not from first. The strict
        // comparison keeps the earliest of equal maxima, and a first beyond the end leaves NaN and
        // -1.
        for (size_t i = first; i <= end; ++i)
            if (std::isfinite(values[i]) && (bestIndex < 0 || values[i] > best))
            {
                best = values[i];
                bestIndex = static_cast<int>(i);
            }
    }
    if (index)
        *index = bestIndex;
    return best;
}

double GUtils::FindMinimum(const std::vector<double>& values, int* index)
{
    double best = kNaN;
    int bestIndex = -1;
    for (size_t i = 0; i < values.size(); ++i)
        if (std::isfinite(values[i]) && (bestIndex < 0 || values[i] < best))
        {
            best = values[i];
            bestIndex = static_cast<int>(i);
        }
    if (index)
        *index = bestIndex;
    return best;
}

// Equal neighbours fit either direction, so 1, 1, 2 passes and 1, 2, 1 does not. Vectors with
// fewer than two values pass.
bool GUtils::IsMonotonic(const std::vector<double>& values)
{
    bool rose = false;
    bool fell = false;
    for (size_t i = 1; i < values.size(); ++i)
    {
        if (values[i] > values[i - 1])
        {
            if (fell)
                return false;
            rose = true;
        }
        else if (values[i] < values[i - 1])
        {
            if (rose)
                return false;
            fell = true;
        }
    }
    return true;
}

bool GUtils::IsMonotonicInX(const std::vector<DoublePoint>& points)
{
    std::vector<double> x;
    x.reserve(points.size());
    for (const DoublePoint& point : points)
        x.push_back(point.first);
    return IsMonotonic(x);
}

namespace
{
// The points of two vectors, x and y side by side up to the shorter one,
// read in place.
struct PointsOfVectors
{
    // Held by reference, so this object must not outlive the two vectors.
    const std::vector<double>& x;
    const std::vector<double>& y;
    size_t size() const { return std::min(x.size(), y.size()); }
    GUtils::DoublePoint operator[](size_t i) const { return {x[i], y[i]}; }
};

// The least-squares line of CalculateLinearFit over any indexable points.
template <class Points>
void FitLine(const Points& points, double* slope, double* intercept, double* correlation,
             double* standardDeviation, double* slopeUncertainty, double* interceptUncertainty)
{
    *slope = 0;
    *intercept = 0;
    // The last four outputs may be null; slope and intercept must not be. All are cleared before
    // any test, so an early return leaves zeros and no stale results.
    for (double* out : {correlation, standardDeviation, slopeUncertainty, interceptUncertainty})
        if (out)
            *out = 0;

    const size_t count = points.size();
    if (count < 2)
    {
        GUtils::Trace(L"Not enough points in GUtils::CalculateLinearFit!", __FILE__,
                      "GUtils::CalculateLinearFit", __LINE__);
        return;
    }
    // Two points determine the line exactly, and the variance further down would divide by n - 2 =
    // 0.
    if (count == 2)
    {
        const auto [x0, y0] = points[0];
        const auto [x1, y1] = points[1];
        if (x0 == x1)
        {
            GUtils::Trace(L"Vertical line in GUtils::CalculateLinearFit!", __FILE__,
                          "GUtils::CalculateLinearFit", __LINE__);
            return;
        }
        *slope = (y1 - y0) / (x1 - x0);
        *intercept = y0 - *slope * x0;
        // The sign of the line, as the general formula gives for more points.
        if (correlation)
            *correlation = *slope > 0 ? 1 : *slope < 0 ? -1 : 0;
        return;
    }

    // Sums of deviations from the means, in two passes: n·Σx² − (Σx)² from
    // raw sums cancels away every digit once x stands far from 0 (seconds
    // since 1970 give 1.7e9), and so would the line and its uncertainties.
    const double n = static_cast<double>(count);
    double sx = 0, sy = 0;
    bool allEqualX = true;
    const double firstX = points[0].first;
    for (size_t i = 0; i < count; ++i)
    {
        const auto [x, y] = points[i];
        sx += x;
        sy += y;
        allEqualX = allEqualX && x == firstX;
    }
    double meanX = sx / n;
    double meanY = sy / n;
    // The rounding of the first pass, taken back once.
    double rx = 0, ry = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const auto [x, y] = points[i];
        rx += x - meanX;
        ry += y - meanY;
    }
    meanX += rx / n;
    meanY += ry / n;
    double sxx = 0, sxy = 0, syy = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const auto [x, y] = points[i];
        const double u = x - meanX;
        const double v = y - meanY;
        sxx += u * u;
        sxy += u * v;
        syy += v * v;
    }
    // Equal x are tested as such: their mean need not round back to them.
    if (allEqualX || !(sxx != 0))
    {
        GUtils::Trace(L"Delta is 0 in in GUtils::CalculateLinearFit!", __FILE__, "GUtils::CalculateLinearFit",
                      __LINE__);
        return;
    }
    *slope = sxy / sxx;
    *intercept = meanY - *slope * meanX;

    double residuals = 0;
    // Residuals are taken from the centred values for the same reason as the sums. For (0,0),
    // (1,2), (2,1) the slope is 0.5 and the residuals are -0.5, 1 and -0.5, so their squares sum
    // to 1.5.
    for (size_t i = 0; i < count; ++i)
    {
        const auto [x, y] = points[i];
        const double r = (y - meanY) - *slope * (x - meanX);
        residuals += r * r;
    }
    // Two degrees of freedom went into slope and intercept. At least three points reach this line,
    // so the divisor is 1 or more.
    const double variance = residuals / (n - 2);
    if (standardDeviation)
        *standardDeviation = std::sqrt(variance);
    // A horizontal row of points has syy = 0, which would otherwise divide 0 by 0.
    if (correlation)
        *correlation = sxx * syy == 0 ? 0 : sxy / std::sqrt(sxx * syy);
    if (slopeUncertainty)
        *slopeUncertainty = std::sqrt(variance / sxx);
    if (interceptUncertainty)
        *interceptUncertainty = std::sqrt(variance * (1 / n + meanX * meanX / sxx));
}
} // namespace

void GUtils::CalculateLinearFit(const std::vector<DoublePoint>& points, double* slope, double* intercept,
                                double* correlation, double* standardDeviation, double* slopeUncertainty,
                                double* interceptUncertainty)
{
    FitLine(points, slope, intercept, correlation, standardDeviation, slopeUncertainty, interceptUncertainty);
}

void GUtils::CalculateLinearFitOfVectors(const std::vector<double>& x, const std::vector<double>& y,
                                         double* slope, double* intercept, double* correlation,
                                         double* standardDeviation, double* slopeUncertainty,
                                         double* interceptUncertainty)
{
    FitLine(PointsOfVectors{x, y}, slope, intercept, correlation, standardDeviation, slopeUncertainty,
            interceptUncertainty);
}

double GUtils::GetDistanceBetweenPoints(const DoublePoint& a, const DoublePoint& b)
{
    const double dx = b.first - a.first;
    const double dy = b.second - a.second;
    return std::sqrt(dx * dx + dy * dy);
}

double GUtils::GetAngleBetweenPoints(const DoublePoint& from, const DoublePoint& to)
{
    // The direction in radians as seen from the first point, between -π and π. Swapping the
    // arguments turns it by half a turn.
    return std::atan2(to.second - from.second, to.first - from.first);
}

GUtils::DoublePoint GUtils::RotatePoint(const DoublePoint& point, double angle, bool degrees)
{
    if (degrees)
        angle *= std::numbers::pi / 180;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Rotates about the origin; where y points up, a positive angle turns counter-clockwise, so
    // (1, 0) by 90 degrees ends at about (0, 1).
    return {point.first * c - point.second * s, point.first * s + point.second * c};
}

int GUtils::GetAudioGraphFrequency(double value, double bound1, double bound2)
{
    // Read and built once for the run; later changes to the settings do not reach it.
    static const std::vector<double> tones = []
    {
        const double points = GTextUtils::GetNumberByKey(L"ZUZI_AUDIO_GRAPH_NUM_POINTS", 101);
        const double lowest = GTextUtils::GetNumberByKey(L"ZUZI_AUDIO_GRAPH_LOW_FREQ", 220);
        const double notesPerOctave =
            GTextUtils::GetNumberByKey(L"ZUZI_AUDIO_GRAPH_NUM_NOTES_PER_OCTAVE", 50);
        // A damaged setting must not leave the table empty or make it huge.
        const int count = std::clamp(ConvertDoubleToInt(points), 1, kMaxIncrements);
        // Equal ratios between neighbours: 50 notes per octave and 101 points starting at 220 span
        // two octaves, up to about 880.
        const double step = std::pow(2.0, 1 / notesPerOctave);
        std::vector<double> table;
        table.reserve(static_cast<size_t>(count));
        double tone = lowest;
        for (int i = 0; i < count; ++i, tone *= step)
            table.push_back(tone);
        return table;
    }();

    if (bound1 == bound2 || !IsBetween(bound1, value, bound2))
        return -1;
    const int count = static_cast<int>(tones.size());
    const double lower = std::min(bound1, bound2);
    // Swapped bounds give the same tone. With 101 tones, the value 5 between 0 and 10 gives 50.5
    // and so index 50; a NaN or infinite value takes the lowest tone.
    int index =
        std::isfinite(value) ? ConvertDoubleToInt(count * (value - lower) / std::fabs(bound2 - bound1)) : 0;
    // A value on the upper bound computes to count, one past the last tone.
    index = std::clamp(index, 0, count - 1);
    return ConvertDoubleToInt(tones[static_cast<size_t>(index)]);
}
