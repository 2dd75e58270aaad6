// Blood pressure from cuff recordings the tests build: a rise to 180 at
// 5 s, then a linear deflation carrying pulses under an envelope that rises
// and falls, 100 rows a second. Cases go through parsed equations over the
// pressure (column 1) and time (column 2).
#include "BrainFixture.h"
#include "FunctionCases.h"
#include "GMathEngine.h"
#include "GParser.h"
#include "GTextUtils.h"
#include "GTreeNode.h"
#include "GTreeValue.h"
#include "SColumnValues.h"
#include "TraceCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Shape
{
    double end = 60;        // s, the last row's time
    double deflation = 2.5; // per s, from 180 at 5 s
    double pulseHz = 1.2;
    double firstPulse = 8.5;  // s
    double lastPulse = 1e9;   // s, no pulse after it
    double startHeight = 0.5; // envelope at the first pulse
    double peakTime = 25;
    double peakHeight = 3;
    double endTime = 50; // the envelope falls linearly to endHeight here
    double endHeight = 0.5;
    double tallPulse = -1; // s: the pulse nearest this time is tallFactor times its predecessor
    double tallFactor = 1.9;
};

double Envelope(const Shape& s, double t)
{
    if (t <= s.peakTime)
        return s.startHeight +
               (s.peakHeight - s.startHeight) * (t - s.firstPulse) / (s.peakTime - s.firstPulse);
    return s.peakHeight + (s.endHeight - s.peakHeight) * (t - s.peakTime) / (s.endTime - s.peakTime);
}

struct Recording
{
    std::vector<double> P;
    std::vector<double> T;
    std::size_t Row(double t) const { return static_cast<std::size_t>(std::lround(t * 100)); }
    std::vector<SColumnValues> Columns() const { return {{1, P}, {2, T}}; }
};

// Triangular pulses 0.2 s wide at the pulse times, so that each has one
// clearly highest row.
Recording Make(const Shape& s)
{
    std::vector<std::pair<double, double>> pulses;
    for (int k = 0;; ++k)
    {
        const double at = s.firstPulse + k / s.pulseHz;
        if (at > s.lastPulse + 1e-9 || at > s.end)
            break;
        double height = Envelope(s, at);
        if (s.tallPulse >= 0 && std::fabs(at - s.tallPulse) < 0.5 / s.pulseHz)
            height = s.tallFactor * Envelope(s, at - 1 / s.pulseHz);
        pulses.emplace_back(at, height);
    }
    Recording r;
    const long rows = std::lround(s.end * 100) + 1;
    for (long i = 0; i < rows; ++i)
    {
        const double t = i / 100.0;
        double p = t <= 5 ? 36 * t : 180 - s.deflation * (t - 5);
        for (const auto& [at, height] : pulses)
            p += height * std::max(0.0, 1 - std::fabs(t - at) / 0.1);
        r.T.push_back(t);
        r.P.push_back(p);
    }
    return r;
}

class BloodPressure : public BrainFixture
{
protected:
    BloodPressure()
    {
        Brain();
        GMathEngine::SetLastErrorText(L"");
    }
    ~BloodPressure() override { GMathEngine::SetLastErrorText(L""); }

    static GTreeValue Evaluate(const std::wstring& equation, const std::vector<SColumnValues>& columns)
    {
        return EvaluateEquation(equation, columns);
    }

    // The four numbers and two columns of a recording.
    struct Outputs
    {
        double systolic;
        double diastolic;
        double pulse;
        double mean;
        std::vector<double> oscillations;
        std::vector<double> peaks;
        bool scalars = true;
        bool columns = true;
    };
    static Outputs Analyse(const std::vector<SColumnValues>& columns, const std::wstring& p = L"!1.",
                           const std::wstring& t = L"!2.")
    {
        Outputs out;
        const std::wstring args = L"(" + p + L", " + t + L")";
        double* numbers[] = {&out.systolic, &out.diastolic, &out.pulse, &out.mean};
        const wchar_t* names[] = {L"systolic", L"diastolic", L"pulse", L"meanArterialPressure"};
        for (int i = 0; i < 4; ++i)
        {
            const GTreeValue value = Evaluate(names[i] + args, columns);
            out.scalars = out.scalars && value.IsScalar;
            *numbers[i] = value.Scalar;
        }
        const GTreeValue oscillations = Evaluate(L"Oscillations" + args, columns);
        const GTreeValue peaks = Evaluate(L"OscillatoryPeaks" + args, columns);
        out.columns = !oscillations.IsScalar && !peaks.IsScalar;
        out.oscillations = oscillations.Values;
        out.peaks = peaks.Values;
        return out;
    }

    // Nothing found: four NaN numbers and two columns of a single NaN.
    static void ExpectMissing(const Outputs& out, const std::string& what)
    {
        EXPECT_TRUE(out.scalars && out.columns) << what;
        for (double v : {out.systolic, out.diastolic, out.pulse, out.mean})
            EXPECT_TRUE(std::isnan(v)) << what << ": " << v;
        for (const std::vector<double>* column : {&out.oscillations, &out.peaks})
        {
            ASSERT_EQ(1u, column->size()) << what;
            EXPECT_TRUE(std::isnan(column->front())) << what;
        }
    }
};

// The first row t from 1 on whose times T[t-1] .. T[t] hold the time.
std::size_t RowAtTime(const std::vector<double>& T, double time)
{
    for (std::size_t t = 1; t < T.size(); ++t)
        if (std::min(T[t - 1], T[t]) <= time && time <= std::max(T[t - 1], T[t]))
            return t;
    return T.size();
}

// Slope and intercept of the least-squares line.
std::pair<double, double> Line(const std::vector<std::pair<double, double>>& points)
{
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto& [x, y] : points)
    {
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    const double n = static_cast<double>(points.size());
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    return {slope, (sy - slope * sx) / n};
}

// Where the test itself finds the pressures, from the accepted peaks the
// analysis returns: the largest peak, and the times at which least-squares
// lines through the two sides of the envelope reach their fractions.
struct EnvelopeTimes
{
    std::vector<std::size_t> rows; // of the accepted peaks
    std::size_t largest = 0;       // index into rows
    double tmax = kNaN;
    double systolic = kNaN;
    double diastolic = kNaN;
};

EnvelopeTimes FindEnvelopeTimes(const std::vector<double>& peaks, const std::vector<double>& T)
{
    EnvelopeTimes e;
    for (std::size_t i = 0; i < peaks.size(); ++i)
        if (std::isfinite(peaks[i]))
            e.rows.push_back(i);
    if (e.rows.empty())
        return e;
    e.largest = std::max_element(e.rows.begin(), e.rows.end(),
                                 [&](std::size_t a, std::size_t b) { return peaks[a] < peaks[b]; }) -
                e.rows.begin();
    e.tmax = T[e.rows[e.largest]];
    std::vector<std::pair<double, double>> rising;
    std::vector<std::pair<double, double>> falling;
    for (std::size_t k = 0; k < e.rows.size(); ++k)
    {
        if (k <= e.largest)
            rising.emplace_back(T[e.rows[k]], peaks[e.rows[k]]);
        if (k >= e.largest)
            falling.emplace_back(T[e.rows[k]], peaks[e.rows[k]]);
    }
    const auto [riseSlope, riseIntercept] = Line(rising);
    const auto [fallSlope, fallIntercept] = Line(falling);
    const double riseZero = -riseIntercept / riseSlope;
    const double fallZero = -fallIntercept / fallSlope;
    e.systolic = riseZero + (e.tmax - riseZero) * 0.45;
    e.diastolic = e.tmax + (1 - 0.78) * (fallZero - e.tmax);
    return e;
}

TEST_F(BloodPressure, PressuresAreReadWhereTheEnvelopeReachesItsFractions)
{
    const Recording r = Make(Shape());
    const Outputs out = Analyse(r.Columns());
    ASSERT_TRUE(out.scalars && out.columns);
    const EnvelopeTimes e = FindEnvelopeTimes(out.peaks, r.T);
    const std::vector<std::size_t>& rows = e.rows;
    ASSERT_GE(rows.size(), 30u);
    EXPECT_NEAR(25, e.tmax, 1);
    EXPECT_EQ(r.P[RowAtTime(r.T, e.systolic)], out.systolic);
    EXPECT_EQ(r.P[RowAtTime(r.T, e.diastolic)], out.diastolic);
    EXPECT_EQ(r.P[RowAtTime(r.T, e.tmax)], out.mean);
    EXPECT_GT(out.systolic, out.mean);
    EXPECT_GT(out.mean, out.diastolic);
    EXPECT_NEAR(72, out.pulse, 4) << "1.2 beats a second";

    // The oscillations start at the start row, 3 s after the maximum at
    // 5 s, and end where the pressure falls below 60 after 40 s.
    const std::size_t start = r.Row(8);
    const std::size_t end = r.Row(53) + 1;
    ASSERT_EQ(end, out.oscillations.size());
    for (std::size_t i = 0; i < start; ++i)
        ASSERT_TRUE(std::isnan(out.oscillations[i])) << i;
    for (std::size_t i = start; i < end; ++i)
        ASSERT_GE(out.oscillations[i], 0) << i;
    EXPECT_EQ(rows.back() + 1, out.peaks.size());
    for (std::size_t row : rows)
        EXPECT_EQ(out.oscillations[row], out.peaks[row]);
}

TEST_F(BloodPressure, ShortOrRisingRecordingsGiveNothing)
{
    Shape forty;
    forty.end = 40;
    ExpectMissing(Analyse(Make(forty).Columns()), "a span of exactly 40");
    Shape longer;
    longer.end = 40.01;
    EXPECT_TRUE(std::isfinite(Analyse(Make(longer).Columns()).mean)) << "a span just over 40";

    // The maximum at the last row: the deflation would start beyond it.
    std::vector<double> rising;
    std::vector<double> times;
    for (int i = 0; i <= 5000; ++i)
    {
        times.push_back(i / 100.0);
        rising.push_back(i / 50.0);
    }
    ExpectMissing(Analyse({{1, rising}, {2, times}}), "the maximum at the end");

    // No pulses: too few peaks.
    Shape still;
    still.peakHeight = 0;
    still.startHeight = 0;
    still.endHeight = 0;
    TraceCapture trace;
    ExpectMissing(Analyse(Make(still).Columns()), "no pulse");
    EXPECT_NE(std::wstring::npos, trace.Text().find(L"Found less than 30 peaks."));

    // A number has no values, and no argument is checked.
    const Recording r = Make(Shape());
    ExpectMissing(Analyse(r.Columns(), L"120", L"!2."), "a number as the pressure");
    ExpectMissing(Analyse(r.Columns(), L"!1.", L"5"), "a number as the time");
    EXPECT_EQ(L"", GMathEngine::GetLastErrorText());
}

TEST_F(BloodPressure, TheDeflationEndsOnlyAfterTheLeastLength)
{
    // Below 60 from 35 s on, and a sudden fall of 5 at 20 s: the segment
    // runs to the first row after 40 s.
    Shape steep;
    steep.deflation = 4;
    steep.endTime = 45;
    Recording r = Make(steep);
    for (std::size_t i = r.Row(20); i < r.P.size(); ++i)
        r.P[i] -= 5;
    {
        TraceCapture trace;
        const Outputs out = Analyse(r.Columns());
        EXPECT_EQ(r.Row(40.01), out.oscillations.size());
        EXPECT_EQ(std::wstring::npos, trace.Text().find(L"cuff removal"));
    }

    // After 40 s a fall of more than 2 over 4 rows ends it at that row.
    Recording removed = Make(Shape());
    for (std::size_t i = removed.Row(45); i < removed.P.size(); ++i)
        removed.P[i] -= 5;
    TraceCapture trace;
    const Outputs out = Analyse(removed.Columns());
    EXPECT_EQ(removed.Row(45), out.oscillations.size());
    EXPECT_NE(std::wstring::npos, trace.Text().find(L"Assume cuff removal at index: 4500"));
}

TEST_F(BloodPressure, PulseCountsEveryPeakFromTheLargestOnOverItsSpan)
{
    // A beat a second from 8.5 s, the largest at 38.5 s, the last at 48.5 s:
    // eleven peaks over 10 s.
    Shape beats;
    beats.pulseHz = 1;
    beats.startHeight = 1;
    beats.peakTime = 38.5;
    beats.endTime = 48.5;
    beats.endHeight = 1.5;
    beats.lastPulse = 48.5;
    beats.end = 49.2;
    const Recording r = Make(beats);
    const Outputs out = Analyse(r.Columns());
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < out.peaks.size(); ++i)
        if (std::isfinite(out.peaks[i]))
            rows.push_back(i);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(r.Row(48.5), rows.back());
    EXPECT_EQ(11,
              std::count_if(rows.begin(), rows.end(), [&](std::size_t row) { return row >= r.Row(38.5); }));
    EXPECT_NEAR(66, out.pulse, 1e-9);
    EXPECT_EQ(r.P[r.Row(38.5)], out.mean);

    // A beat 1.9 times the one before is left out of the peaks and the
    // envelope, but still counts as a beat.
    beats.tallPulse = 44.5;
    const Recording tall = Make(beats);
    const Outputs withTall = Analyse(tall.Columns());
    const std::size_t tallRow = tall.Row(44.5);
    ASSERT_GT(withTall.oscillations.size(), tallRow);
    EXPECT_GT(withTall.oscillations[tallRow], 1.8 * withTall.peaks[tall.Row(43.5)]);
    EXPECT_TRUE(std::isnan(withTall.peaks[tallRow]));
    rows.clear();
    for (std::size_t i = 0; i < withTall.peaks.size(); ++i)
        if (std::isfinite(withTall.peaks[i]))
            rows.push_back(i);
    const double accepted = static_cast<double>(
        std::count_if(rows.begin(), rows.end(), [&](std::size_t row) { return row >= tall.Row(38.5); }));
    EXPECT_NEAR((accepted + 1) / (tall.T[rows.back()] - 38.5) * 60, withTall.pulse, 1e-9);
}

// Recordings that would read outside the columns, divide by zero or loop
// for ever.
TEST_F(BloodPressure, UnsoundRecordingsAndSettingsEndCleanly)
{
    // The first two rows already span the least length: the fall is not
    // measured from rows before the first.
    Shape late;
    late.end = 40;
    Recording lateStart = Make(late);
    lateStart.P.erase(lateStart.P.begin(), lateStart.P.begin() + 500);
    lateStart.T.erase(lateStart.T.begin(), lateStart.T.begin() + 500);
    for (double& t : lateStart.T)
        t += 50;
    lateStart.P.insert(lateStart.P.begin(), 181);
    lateStart.T.insert(lateStart.T.begin(), 0);
    const Outputs lateOut = Analyse(lateStart.Columns());
    EXPECT_EQ(lateStart.P.size(), lateOut.oscillations.size());
    EXPECT_TRUE(std::isfinite(lateOut.mean));

    // Pressures all missing.
    Recording blank = Make(Shape());
    std::fill(blank.P.begin(), blank.P.end(), kNaN);
    ExpectMissing(Analyse(blank.Columns()), "no pressure");

    // A segment of one row: the row after it is below 60.
    ExpectMissing(Analyse({{1, {100, 180, 150, 50}}, {2, {0, 45, 49, 50}}}), "one row");

    // A diastolic time beyond the end of a shorter pressure column.
    Shape slow;
    slow.peakTime = 38;
    slow.endTime = 100;
    slow.end = 100;
    Recording cut = Make(slow);
    cut.P.resize(cut.Row(45) + 1);
    const Outputs cutOut = Analyse(cut.Columns());
    const double diastolicTime = FindEnvelopeTimes(cutOut.peaks, cut.T).diastolic;
    ASSERT_GT(diastolicTime, cut.T[cut.P.size() - 1]);
    ASSERT_LT(diastolicTime, cut.T.back());
    EXPECT_TRUE(std::isfinite(cutOut.systolic));
    EXPECT_TRUE(std::isnan(cutOut.diastolic));

    // A fall measured from rows ahead would read past the end.
    Shape ending;
    ending.end = 50;
    const Recording whole = Make(ending);
    const std::size_t expected = Analyse(whole.Columns()).oscillations.size();
    EXPECT_EQ(whole.P.size(), expected);
    SetSetting("ZUZI_BP_ERROR_DROP_NUM", "-4");
    EXPECT_EQ(expected, Analyse(whole.Columns()).oscillations.size());

    // Blocks of no row: one row each.
    SetSetting("ZUZI_BP_ERROR_DROP_NUM", "4");
    SetSetting("ZUZI_BP_SUBSAMPLE_FLATTEN_SIZE", "0");
    ExpectMissing(Analyse(whole.Columns()), "blocks of 0 rows");
}
} // namespace
