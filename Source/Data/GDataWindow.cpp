/*
 * Slides a window along a sampled signal and measures the oscillation inside it. Every change of
 * start or width ends in ComputeWindow, which refreshes the last index and the extremes;
 * FindExtrema takes its thresholds from those, and GetPeriod works on what FindExtrema collects. A
 * walk asks IsAtEnd before each Next.
 */
#include "GDataWindow.h"

#include "GUtils.h"
#include "SExtremaScan.h"

#include <cmath>
#include <limits>

GDataWindow::GDataWindow(const std::vector<double>& values, const std::vector<double>& positions)
    : mPositions(positions), mValues(values)
{
    GUtils::Assert(values.size() == positions.size() && !values.empty(), __FILE__, "GDataWindow::GDataWindow",
                   __LINE__);
    if (!positions.empty())
        mWidth = 0.1 * (positions.back() - positions.front());
    ComputeWindow();
}

void GDataWindow::SetWidth(double width)
{
    mWidth = width;
    ComputeWindow();
}

void GDataWindow::Restart()
{
    mStartIndex = 0;
    ComputeWindow();
}

bool GDataWindow::IsAtEnd() const
{
    const std::size_t count = mPositions.size();
    if (count == 0 || mStartIndex + std::size_t{1} >= count)
        return true;
    // A width of zero or less, or a NaN, never reaches past the last X: the
    // last sample, and a window without an end, end the walk instead.
    const double end = mPositions[mStartIndex] + mWidth;
    // Reaching the last X exactly is not yet the end: with X 0, 1, 2, 3 and width 1, start 2 gives
    // 3 and the walk still moves on to start 3.
    return std::isnan(end) || end > mPositions.back();
}

void GDataWindow::Next()
{
    ++mStartIndex;
    if (!GUtils::Assert(mStartIndex < mPositions.size(), __FILE__, "GDataWindow::Next", __LINE__))
        return;
    ComputeWindow();
}

void GDataWindow::ComputeWindow()
{
    const std::size_t count = mPositions.size();
    // The seeds lie outside ordinary data, so the first number replaces both. A NaN fails both
    // comparisons below and is passed over.
    mMaximum = -1e99;
    mMinimum = 1e99;
    if (count == 0 || mStartIndex >= count)
        return;
    mLastIndex = static_cast<std::uint32_t>(count - 1);
    const double end = mPositions[mStartIndex] + mWidth;
    for (std::size_t i = mStartIndex; i < count; ++i)
    {
        // The start sample is always inside, also with a negative width.
        if (i > mStartIndex && end < mPositions[i])
        {
            // A sample exactly at the end belongs to the window: X 0, 1, 2, 3 with width 2 from
            // start 0 gives last index 2.
            mLastIndex = static_cast<std::uint32_t>(i - 1);
            break;
        }
        const double y = mValues[i];
        if (y > mMaximum)
            mMaximum = y;
        if (y < mMinimum)
            mMinimum = y;
    }
}

void GDataWindow::FindExtrema(std::vector<std::uint32_t>& valleys, std::vector<std::uint32_t>& peaks,
                              double valleyFraction, double peakFraction) const
{
    if (mStartIndex >= mValues.size())
        return;
    SExtremaScan scan;
    // The absolute value keeps this threshold below the maximum whatever its sign: with fraction
    // 0.2, a maximum of 10 gives 8 and one of -10 gives -12. The low threshold mirrors this above
    // the minimum.
    scan.high = mMaximum - std::fabs(peakFraction * mMaximum);
    scan.low = mMinimum + std::fabs(valleyFraction * mMinimum);
    for (std::uint32_t i = mStartIndex; i <= mLastIndex; ++i)
        scan.Step(mValues, i,
                  [&](bool isPeak, std::size_t extreme)
                  { (isPeak ? peaks : valleys).push_back(static_cast<std::uint32_t>(extreme)); });
}

double GDataWindow::GetPeriod(double valleyFraction, double peakFraction) const
{
    std::vector<std::uint32_t> valleys;
    std::vector<std::uint32_t> peaks;
    FindExtrema(valleys, peaks, valleyFraction, peakFraction);
    const std::vector<std::uint32_t>& extrema = peaks.size() > valleys.size() ? peaks : valleys;
    if (extrema.size() < 2)
        return std::numeric_limits<double>::quiet_NaN();
    double sum = 0.0;
    // Peaks at X 1, 3 and 6 have spacings 2 and 3, so the period is 5 / 2 = 2.5.
    for (std::size_t k = 1; k < extrema.size(); ++k)
        sum += mPositions[extrema[k]] - mPositions[extrema[k - 1]];
    return sum / static_cast<double>(extrema.size() - 1);
}
