// GMathEngine: blood pressure from a cuff recording by the oscillometric
// method. The pulse rides on the slowly falling cuff pressure as small
// oscillations; their envelope rises to a largest peak (the mean arterial
// pressure) and falls again, and set fractions of it on either side mark
// the systolic and the diastolic pressure.
#include "GMathEngine.h"

#include "GTextUtils.h"
#include "GUtils.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <mutex>
#include <cstddef>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// A value at the baseline, and the least time difference that counts.
constexpr double kNearZero = 1.1e-99;
constexpr std::size_t kRejected = static_cast<std::size_t>(-1);
constexpr const char* kMethod = "GMathEngine::FindSystolicAndDiastolic";

void Trace(const std::wstring& text, int line)
{
    GUtils::Trace(text, __FILE__, kMethod, line);
}

double Setting(const wchar_t* key, double defaultValue)
{
    return GTextUtils::GetNumberByKey(key, defaultValue);
}

// A setting that counts rows, truncated toward zero and held to what a
// vector can index.
double WholeSetting(const wchar_t* key, double defaultValue)
{
    const double value = std::trunc(Setting(key, defaultValue));
    return std::clamp(value, -1e9, 1e9);
}

// P at the first row t from 1 on whose interval T[t-1] .. T[t] holds the
// time; only rows both columns have are looked at. NaN when none does.
double PressureAtTime(const std::vector<double>& P, const std::vector<double>& T, std::size_t n, double time)
{
    for (std::size_t t = 1; t < n; ++t)
        if (GUtils::IsBetween(T[t - 1], time, T[t]))
            return P[t];
    return kNaN;
}

// The least-squares line through the (time, oscillation) pairs.
void FitSide(const std::vector<GUtils::DoublePoint>& side, double* slope, double* intercept)
{
    GUtils::CalculateLinearFit(side, slope, intercept);
}
} // namespace

void GMathEngine::FindSystolicAndDiastolic(const std::vector<double>& P, const std::vector<double>& T,
                                           double* systolic, double* diastolic, double* pulse,
                                           double* meanArterialPressure, std::vector<double>* oscillations,
                                           std::vector<double>* oscillatoryPeaks)
{
    for (double* out : {systolic, diastolic, pulse, meanArterialPressure})
        if (out)
            *out = kNaN;

    const std::size_t n = std::min(P.size(), T.size());
    const double minLength = n > 0 ? Setting(L"ZUZI_BP_MIN_EXPERIMENT_LENGTH", 40) : 0;
    if (n == 0 || !(T[n - 1] - T[0] > minLength))
        return;

    // The cuff is fully inflated at the first highest pressure.
    std::size_t imax = n;
    for (std::size_t i = 0; i < n; ++i)
        if (std::isfinite(P[i]) && (imax == n || P[i] > P[imax]))
            imax = i;

    // The deflation is read from a little after the maximum. A recording
    // without any pressure has no maximum (imax is n): it starts at n and
    // ends here, T[imax] unread, so it needs no test of its own.
    const double delay = Setting(L"ZUZI_BP_DELAY_FROM_MAX", 3);
    std::size_t start = imax;
    while (start < n && T[imax] + delay > T[start])
        ++start;
    if (start + 1 >= n)
        return;

    // The segment ends, once the recording is long enough, where the cuff
    // comes off (a sudden fall) or the pressure is too low to show a pulse.
    const double errorDrop = Setting(L"ZUZI_BP_ERROR_DROP", 2);
    const double dropRows = WholeSetting(L"ZUZI_BP_ERROR_DROP_NUM", 4);
    const double lowPressureEnd = Setting(L"ZUZI_BP_LOW_PRESSURE_END", 60);
    std::vector<double> times;
    std::vector<double> signal;
    times.reserve(n - start);
    signal.reserve(n - start);
    for (std::size_t t = start; t < n; ++t)
    {
        const bool late = T[t] - T[0] > minLength;
        // The fall is measured only where the row it is measured from
        // exists: a recording whose first rows already span the minimum
        // length has none before them.
        if (late && dropRows >= 0 && static_cast<double>(t) >= dropRows &&
            P[t - static_cast<std::size_t>(dropRows)] - errorDrop > P[t])
        {
            Trace(L"Assume cuff removal at index: " + std::to_wstring(t), __LINE__);
            break;
        }
        if (late && P[t] < lowPressureEnd)
            break;
        times.push_back(T[t]);
        signal.push_back(P[t]);
    }
    const std::size_t length = signal.size();
    if (length == 0)
        return;

    // Flattening: each block of S rows loses its straight-line trend and is
    // raised so that its lowest point is 0, which leaves the oscillations.
    // A size below 1 would divide by zero and never move the search below.
    const std::size_t S =
        static_cast<std::size_t>(std::max(1.0, WholeSetting(L"ZUZI_BP_SUBSAMPLE_FLATTEN_SIZE", 200)));
    std::size_t blockStart = 0;
    std::vector<double> blockTimes;
    std::vector<double> blockValues;
    for (std::size_t k = 0; k < length; ++k)
    {
        if (k % S != S - 1 && k != length - 1)
            continue;
        blockTimes.assign(times.begin() + static_cast<std::ptrdiff_t>(blockStart),
                          times.begin() + static_cast<std::ptrdiff_t>(k + 1));
        blockValues.assign(signal.begin() + static_cast<std::ptrdiff_t>(blockStart),
                           signal.begin() + static_cast<std::ptrdiff_t>(k + 1));
        double slope = 0;
        double intercept = 0;
        if (blockTimes.size() >= 2)
            GUtils::CalculateLinearFitOfVectors(blockTimes, blockValues, &slope, &intercept);
        std::size_t lowest = blockStart;
        for (std::size_t j = blockStart; j <= k; ++j)
        {
            signal[j] -= slope * times[j] + intercept;
            if (signal[j] < signal[lowest])
                lowest = j;
        }
        const double raise = std::fabs(signal[lowest]);
        for (std::size_t j = blockStart; j <= k; ++j)
            signal[j] += raise;
        blockStart = k + 1;
    }

    // Peaks by windows that end where the signal touches its baseline, so
    // that no oscillation is cut in two. The candidate carries over from one
    // window to the next.
    const double lowThreshold = Setting(L"ZUZI_BP_LOW_THRESHOLD", 0.25);
    const double highThreshold = Setting(L"ZUZI_BP_HIGH_THRESHOLD", 0.75);
    const double noise = Setting(L"ZUZI_BP_NOISE", 0.1);
    std::vector<std::size_t> peaks;
    std::size_t candidate = kRejected;
    std::size_t a = 0;
    std::size_t b = S;
    do
    {
        for (std::size_t k = b; k < length; ++k)
            if (signal[k] < kNearZero)
            {
                b = k;
                break;
            }
        if (length <= b + S)
            b = length - 1;
        if (signal[b] > kNearZero)
            Trace(L"Possible bad subsample in FindSystolicAndDiastolic", __LINE__);
        // A segment of one row leaves the first window empty (b is a, 0):
        // signal[a] exists and both loops below pass over nothing, so it
        // needs no test of its own.
        double largest = signal[a];
        for (std::size_t t = a + 1; t < b; ++t)
            if (signal[t] > largest)
                largest = signal[t];
        const double low = largest * lowThreshold;
        const double high = largest * highThreshold;
        if (high - low > noise)
            for (std::size_t t = a; t < b; ++t)
            {
                if (signal[t] > high && (candidate == kRejected || signal[candidate] < signal[t]))
                    candidate = t;
                if (signal[t] < low && candidate != kRejected)
                {
                    peaks.push_back(candidate);
                    candidate = kRejected;
                }
            }
        a = b;
        b = a + S;
    } while (b < length);

    const double minPeaks = WholeSetting(L"ZUZI_BP_MIN_PEAKS", 30);
    if (static_cast<double>(peaks.size()) < minPeaks)
    {
        Trace(L"Found less than " + GTextUtils::ConvertNumberToString(minPeaks, 3, 0, false) + L" peaks.",
              __LINE__);
        return;
    }

    // A peak far above the last accepted one is an artefact (a movement, a
    // knock on the cuff), not a pulse.
    const double outlier = Setting(L"ZUZI_BP_HIGH_OUTLIER_PEAK_INDEX_THRESHOLD", 1.8);
    if (!peaks.empty())
    {
        double limit = signal[peaks[0]] * outlier;
        for (std::size_t k = 1; k < peaks.size(); ++k)
        {
            if (signal[peaks[k]] > limit)
                peaks[k] = kRejected;
            else
                limit = signal[peaks[k]] * outlier;
        }
    }

    std::size_t largest = kRejected;
    for (std::size_t k = 0; k < peaks.size(); ++k)
        if (peaks[k] != kRejected && (largest == kRejected || signal[peaks[k]] > signal[peaks[largest]]))
            largest = k;
    if (largest == kRejected)
    {
        Trace(L"Could not find a good max peak value", __LINE__);
        return;
    }
    const double tmax = times[peaks[largest]];

    // The largest peak belongs to both sides of the envelope.
    std::vector<GUtils::DoublePoint> rising;
    std::vector<GUtils::DoublePoint> falling;
    for (std::size_t k = 0; k < peaks.size(); ++k)
    {
        if (peaks[k] == kRejected)
            continue;
        const GUtils::DoublePoint point{times[peaks[k]], signal[peaks[k]]};
        if (k <= largest)
            rising.push_back(point);
        if (k >= largest)
            falling.push_back(point);
    }
    if (rising.empty() || falling.empty())
        return;

    if (oscillations)
    {
        oscillations->assign(start, kNaN);
        oscillations->insert(oscillations->end(), signal.begin(), signal.end());
    }
    if (oscillatoryPeaks)
    {
        oscillatoryPeaks->assign(start, kNaN);
        std::size_t position = 0;
        for (std::size_t i : peaks)
        {
            if (i == kRejected)
                continue;
            if (i > position)
                oscillatoryPeaks->insert(oscillatoryPeaks->end(), i - position, kNaN);
            oscillatoryPeaks->push_back(signal[i]);
            position = i + 1;
        }
    }

    if (systolic)
    {
        double slope = 0;
        double intercept = 0;
        FitSide(rising, &slope, &intercept);
        if (!(slope > 0))
            Trace(L"Bad slope in systolic calculation", __LINE__);
        else
        {
            const double x0 = -intercept / slope;
            const double target = x0 + (tmax - x0) * Setting(L"ZUZI_BP_SYSTOLIC_PEAK_FRACTION", 0.45);
            *systolic = PressureAtTime(P, T, n, target);
        }
    }
    if (diastolic)
    {
        double slope = 0;
        double intercept = 0;
        FitSide(falling, &slope, &intercept);
        if (!(slope < 0))
            Trace(L"Bad slope in diastolic calculation", __LINE__);
        else
        {
            const double x0 = -intercept / slope;
            const double target =
                tmax + (1 - Setting(L"ZUZI_BP_DIASTOLIC_PEAK_FRACTION", 0.78)) * (x0 - tmax);
            *diastolic = PressureAtTime(P, T, n, target);
        }
    }
    if (pulse)
    {
        // Every peak from the largest on counts, the rejected ones too: a
        // rejected peak is a beat whose height was disturbed.
        std::size_t lastAccepted = kRejected;
        for (std::size_t k = peaks.size() - 1; k > largest; --k)
            if (peaks[k] != kRejected)
            {
                lastAccepted = k;
                break;
            }
        if (lastAccepted != kRejected)
        {
            const double d = times[peaks[lastAccepted]] - tmax;
            if (d > kNearZero)
                *pulse = static_cast<double>(peaks.size() - largest) / d * 60;
        }
    }
    if (meanArterialPressure)
        *meanArterialPressure = PressureAtTime(P, T, n, tmax);
}

namespace
{
using Values = std::vector<double>;

// Every output of one analysis, and what it was computed from: the six
// functions of a document usually read the same two columns, so the
// analysis runs once for all of them until a column or a setting changes.
struct SAnalysis
{
    Values P;
    Values T;
    std::vector<double> settings;
    double systolic = kNaN;
    double diastolic = kNaN;
    double pulse = kNaN;
    double meanArterialPressure = kNaN;
    Values oscillations;
    Values oscillatoryPeaks;
};

std::vector<double> AnalysisSettings()
{
    static const wchar_t* const kKeys[] = {
        L"ZUZI_BP_MIN_EXPERIMENT_LENGTH", L"ZUZI_BP_DELAY_FROM_MAX", L"ZUZI_BP_ERROR_DROP",
        L"ZUZI_BP_ERROR_DROP_NUM", L"ZUZI_BP_LOW_PRESSURE_END", L"ZUZI_BP_SUBSAMPLE_FLATTEN_SIZE",
        L"ZUZI_BP_LOW_THRESHOLD", L"ZUZI_BP_HIGH_THRESHOLD", L"ZUZI_BP_NOISE", L"ZUZI_BP_MIN_PEAKS",
        L"ZUZI_BP_HIGH_OUTLIER_PEAK_INDEX_THRESHOLD", L"ZUZI_BP_SYSTOLIC_PEAK_FRACTION",
        L"ZUZI_BP_DIASTOLIC_PEAK_FRACTION"};
    std::vector<double> values;
    values.reserve(std::size(kKeys));
    for (const wchar_t* key : kKeys)
        values.push_back(Setting(key, kNaN));
    return values;
}

// Bit for bit, so that NaN rows compare equal to themselves.
bool SameBits(const Values& a, const Values& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

// Runs the analysis unless the last one was of the same columns under the
// same settings, and hands its outputs to read under the lock.
// The last analysis, shared by the functions of every document until the
// document closes.
std::mutex sLock;
SAnalysis sLast;
bool sValid = false;

template <class Read> auto WithAnalysis(const Values& P, const Values& T, Read read)
{
    std::vector<double> settings = AnalysisSettings();
    const std::lock_guard<std::mutex> guard(sLock);
    if (!sValid || !SameBits(sLast.P, P) || !SameBits(sLast.T, T) || !SameBits(sLast.settings, settings))
    {
        sValid = false;
        SAnalysis& a = sLast;
        a.P = P;
        a.T = T;
        a.settings = std::move(settings);
        a.oscillations.clear();
        a.oscillatoryPeaks.clear();
        GMathEngine::FindSystolicAndDiastolic(P, T, &a.systolic, &a.diastolic, &a.pulse, &a.meanArterialPressure,
                                              &a.oscillations, &a.oscillatoryPeaks);
        sValid = true;
    }
    return read(static_cast<const SAnalysis&>(sLast));
}

// A number output: NaN unless the analysis found it.
template <class Pick> GTreeValue NumberOutput(const GTreeValue& p, const GTreeValue& t, Pick pick)
{
    return GTreeValue::MakeScalar(WithAnalysis(p.Values, t.Values, pick));
}

// A column output: a single NaN when the analysis left it empty.
template <class Pick> GTreeValue ColumnOutput(const GTreeValue& p, const GTreeValue& t, Pick pick)
{
    std::vector<double> values = WithAnalysis(p.Values, t.Values, [&](const SAnalysis& a) { return pick(a); });
    if (values.empty())
        values.push_back(kNaN);
    return GTreeValue::MakeColumn(std::move(values));
}
} // namespace

void GMathEngine::ReleaseSharedAnalyses()
{
    const std::lock_guard<std::mutex> guard(sLock);
    sValid = false;
    // Assigned a fresh analysis, the vectors give their blocks back.
    sLast = SAnalysis();
}

GTreeValue GMathEngine::tv_systolic(const GTreeValue& a, const GTreeValue& b)
{
    return NumberOutput(a, b, [](const SAnalysis& r) { return r.systolic; });
}

GTreeValue GMathEngine::tv_diastolic(const GTreeValue& a, const GTreeValue& b)
{
    return NumberOutput(a, b, [](const SAnalysis& r) { return r.diastolic; });
}

GTreeValue GMathEngine::tv_pulse(const GTreeValue& a, const GTreeValue& b)
{
    return NumberOutput(a, b, [](const SAnalysis& r) { return r.pulse; });
}

GTreeValue GMathEngine::tv_meanArterialPressure(const GTreeValue& a, const GTreeValue& b)
{
    return NumberOutput(a, b, [](const SAnalysis& r) { return r.meanArterialPressure; });
}

GTreeValue GMathEngine::tv_Oscillations(const GTreeValue& a, const GTreeValue& b)
{
    return ColumnOutput(a, b, [](const SAnalysis& r) { return r.oscillations; });
}

GTreeValue GMathEngine::tv_OscillatoryPeaks(const GTreeValue& a, const GTreeValue& b)
{
    return ColumnOutput(a, b, [](const SAnalysis& r) { return r.oscillatoryPeaks; });
}
