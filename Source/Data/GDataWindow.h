// A window of fixed width sliding along a sampled signal (positions X,
// ascending, and values Y): the samples it holds, their extremes, and the
// peaks, valleys and period of an oscillation inside it. It does not own the
// two vectors, which must outlive it and stay unchanged while it is used.
#pragma once

#include <cstdint>
#include <vector>

class GDataWindow
{
public:
    // Both vectors hold the same number of values, at least one. The width
    // starts at a tenth of the span of X, the window at the first sample.
    GDataWindow(const std::vector<double>& values, const std::vector<double>& positions);

    double GetWidth() const { return mWidth; }
    // Recomputes the window at the current start.
    void SetWidth(double width);
    // Back to the first sample. Reset is the same.
    void Restart();
    void Reset() { Restart(); }
    // The window reaches past the last sample (or cannot move on).
    bool IsAtEnd() const;
    // One sample on; the start must stay inside the vectors.
    void Next();

    std::uint32_t GetStartIndex() const { return mStartIndex; }
    std::uint32_t GetLastIndex() const { return mLastIndex; }
    // -1e99 and 1e99 while every value in the window is NaN.
    double GetMaximum() const { return mMaximum; }
    double GetMinimum() const { return mMinimum; }

    // Mean X spacing of successive peaks (or valleys, when there are no more
    // peaks than valleys) found with the fractions; NaN with fewer than two.
    double GetPeriod(double valleyFraction, double peakFraction) const;
    // Appends the indexes of the valleys and the peaks in the window: the
    // lowest (highest) sample of each stretch below (above) the threshold
    // that the fraction sets off the minimum (maximum), unless it is the
    // stretch's first sample; a stretch still open at the window's end counts
    // nothing.
    void FindExtrema(std::vector<std::uint32_t>& valleys, std::vector<std::uint32_t>& peaks,
                     double valleyFraction, double peakFraction) const;

private:
    void ComputeWindow();

    const std::vector<double>& mPositions;
    const std::vector<double>& mValues;
    double mWidth = 0.0;
    double mMaximum = -1e99;
    double mMinimum = 1e99;
    std::uint32_t mStartIndex = 0;
    std::uint32_t mLastIndex = 0;
};
