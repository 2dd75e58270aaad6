// GMathEngine: the functions over event rows: the photogate intervals and
// the histogram of events over time.
#include "GMathEngine.h"

#include "GTextUtils.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kBlocked = 1;
constexpr double kUnblocked = 0;
// The least width that counts as positive.
constexpr double kNearZero = 1.1e-99;
// As for a histogram: more bins than anyone can read, and a guard against
// a width that makes billions of them.
constexpr double kMaximumBins = 100000;

GTreeValue Number(double value)
{
    return GTreeValue::MakeScalar(value);
}

GTreeValue Column(std::vector<double> values)
{
    return GTreeValue::MakeColumn(std::move(values));
}

unsigned NameIndex(const wchar_t* key)
{
    return GTextUtils::GetStringIndexByKey(key);
}

// The interval functions of two gates: time, gate A, gate B.
GTreeValue Intervals(double startState, double endState, bool difference, const GTreeValue& time,
                     const GTreeValue& gateA, const GTreeValue& gateB, const wchar_t* nameKey)
{
    return GMathEngine::PhotogateTimes(startState, endState, difference, 0, time, gateA, gateB,
                                       NameIndex(nameKey));
}

// The event histogram: its checks, then the smallest and largest time of
// the event rows (both finite, the event exactly 1) below the shorter
// length. False, with the result set, when there is nothing to count.
struct SEvents
{
    double width = 0;
    double first = 0;
    double last = 0;
    std::size_t bins = 0;
};

bool FindEvents(const GTreeValue& time, const GTreeValue& events, const GTreeValue& width,
                const wchar_t* function, SEvents& found, GTreeValue& result)
{
    result = Number(kNaN);
    if (!GMathEngine::CheckColumn(time, 1, function) || !GMathEngine::CheckColumn(events, 2, function) ||
        !GMathEngine::CheckNumber(width, 3, function))
        return false;
    if (!(width.Scalar >= kNearZero))
    {
        GMathEngine::ReportArgumentError(L"ZUZI_ARGUMENT_SHOULD_BE_POSITIVE", 3, function);
        return false;
    }
    result = Column({});
    const std::size_t rows = std::min(time.Values.size(), events.Values.size());
    bool any = false;
    for (std::size_t i = 0; i < rows; ++i)
    {
        const double t = time.Values[i];
        if (!std::isfinite(t) || events.Values[i] != 1)
            continue;
        found.first = any ? std::min(found.first, t) : t;
        found.last = any ? std::max(found.last, t) : t;
        any = true;
    }
    if (!any)
        return false;
    // Counted before any is made: a tiny width would make billions.
    const double bins = std::floor((found.last - found.first) / width.Scalar) + 1;
    if (!(bins < kMaximumBins))
        return false;
    found.width = width.Scalar;
    found.bins = static_cast<std::size_t>(bins);
    return true;
}
} // namespace

GTreeValue GMathEngine::PhotogateTimes(double startState, double endState, bool difference, int passOver,
                                       const GTreeValue& time, const GTreeValue& gateA,
                                       const GTreeValue& gateB, unsigned nameIndex)
{
    const GTreeValue* const columns[] = {&time, &gateA, &gateB};
    for (int argument = 1; argument <= 3; ++argument)
        if (columns[argument - 1]->IsScalar)
        {
            ReportArgumentError(L"ZUZI_ARGUMENT_SHOULD_BE_COLUMN", argument, nameIndex);
            return Number(kNaN);
        }
    const std::vector<double>& t = time.Values;
    const std::vector<double>& a = gateA.Values;
    const std::vector<double>& b = gateB.Values;
    std::vector<double> values;
    if (t.empty() || a.empty() || b.empty())
        return Column(std::move(values));
    values.reserve(t.size() + 1);

    // The row that closes an interval is examined again as a possible
    // start. Only the first start appends a NaN of its own, and a closing
    // row that opens nothing appends one for the later row that does: every
    // value lands at its closing row.
    std::size_t i = 0;
    bool waitingForStart = true;
    bool firstStart = true;
    int passesLeft = passOver;
    double startTime = 0;
    for (;;)
    {
        if (waitingForStart)
        {
            if (i >= t.size() || i >= a.size())
                break;
            if (a[i] == startState)
            {
                startTime = t[i];
                waitingForStart = false;
                if (firstStart)
                {
                    values.push_back(kNaN);
                    firstStart = false;
                }
            }
            else
                values.push_back(kNaN);
            ++i;
        }
        else
        {
            if (i >= t.size() || i >= b.size())
                break;
            if (b[i] == endState && passesLeft > 0)
            {
                values.push_back(kNaN);
                --passesLeft;
                ++i;
            }
            else if (b[i] == endState)
            {
                values.push_back(difference ? t[i] - startTime : (t[i] + startTime) / 2);
                waitingForStart = true;
                passesLeft = passOver;
            }
            else
            {
                values.push_back(kNaN);
                ++i;
            }
        }
    }
    return Column(std::move(values));
}

GTreeValue GMathEngine::tv_BlockedToBlocked(const GTreeValue& a, const GTreeValue& b, const GTreeValue& c)
{
    return Intervals(kBlocked, kBlocked, true, a, b, c, L"ZUZI_BlockedToBlocked");
}

GTreeValue GMathEngine::tv_BlockedToUnblocked(const GTreeValue& a, const GTreeValue& b, const GTreeValue& c)
{
    return Intervals(kBlocked, kUnblocked, true, a, b, c, L"ZUZI_BlockedToUnblocked");
}

GTreeValue GMathEngine::tv_UnblockedToBlocked(const GTreeValue& a, const GTreeValue& b, const GTreeValue& c)
{
    return Intervals(kUnblocked, kBlocked, true, a, b, c, L"ZUZI_UnblockedToBlocked");
}

GTreeValue GMathEngine::tv_UnblockedToUnblocked(const GTreeValue& a, const GTreeValue& b, const GTreeValue& c)
{
    return Intervals(kUnblocked, kUnblocked, true, a, b, c, L"ZUZI_UnblockedToUnblocked");
}

GTreeValue GMathEngine::tv_BlockedMidTimes(const GTreeValue& a, const GTreeValue& b, const GTreeValue& c)
{
    return Intervals(kBlocked, kBlocked, false, a, b, c, L"ZUZI_BlockedMidTimes");
}

GTreeValue GMathEngine::tv_BlockedToUnblockedMidTimes(const GTreeValue& a, const GTreeValue& b,
                                                      const GTreeValue& c)
{
    return Intervals(kBlocked, kUnblocked, false, a, b, c, L"ZUZI_BlockedToUnblockedMidTimes");
}

GTreeValue GMathEngine::tv_UnblockedToBlockedMidTimes(const GTreeValue& a, const GTreeValue& b,
                                                      const GTreeValue& c)
{
    return Intervals(kUnblocked, kBlocked, false, a, b, c, L"ZUZI_UnblockedToBlockedMidTimes");
}

GTreeValue GMathEngine::tv_UnblockedMidTimes(const GTreeValue& a, const GTreeValue& b, const GTreeValue& c)
{
    return Intervals(kUnblocked, kUnblocked, false, a, b, c, L"ZUZI_UnblockedMidTimes");
}

GTreeValue GMathEngine::tv_PendulumPeriod(const GTreeValue& a, const GTreeValue& b)
{
    // The pendulum crosses the gate twice a period: the blocking after a
    // start is passed over, and the next one closes the period.
    return PhotogateTimes(kBlocked, kBlocked, true, 1, a, b, b, NameIndex(L"ZUZI_PendulumPeriod"));
}

GTreeValue GMathEngine::tv_CountEventsOverTimeX(const GTreeValue& a, const GTreeValue& b, const GTreeValue& c)
{
    SEvents events;
    GTreeValue result;
    if (!FindEvents(a, b, c, L"CountEventsOverTimeX", events, result))
        return result;
    std::vector<double> starts;
    starts.reserve(events.bins + 1);
    for (double x = events.first; x <= events.last;)
    {
        starts.push_back(x);
        const double next = x + events.width;
        // Beyond the precision of x the width adds nothing.
        if (!(next > x))
            break;
        x = next;
    }
    return Column(std::move(starts));
}

GTreeValue GMathEngine::tv_CountEventsOverTimeY(const GTreeValue& a, const GTreeValue& b, const GTreeValue& c)
{
    SEvents events;
    GTreeValue result;
    if (!FindEvents(a, b, c, L"CountEventsOverTimeY", events, result))
        return result;
    // Bins are measured from the earliest event, as the start times are,
    // so that times out of order give no bin before the first.
    std::vector<double> counts(events.bins, 0);
    const std::size_t rows = std::min(a.Values.size(), b.Values.size());
    for (std::size_t i = 0; i < rows; ++i)
    {
        const double t = a.Values[i];
        if (!std::isfinite(t) || b.Values[i] != 1)
            continue;
        const std::size_t bin = static_cast<std::size_t>(std::trunc((t - events.first) / events.width));
        if (bin >= counts.size())
            counts.resize(bin + 1, 0);
        counts[bin] += 1;
    }
    return Column(std::move(counts));
}
