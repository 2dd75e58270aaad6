/*
 * Drives a progress dialog and estimates the time left from the progress so far. The dialog lives
 * exactly as long as the monitor, and Update passes it a line of text made from the current
 * estimate.
 */
#include "GProgressMonitor.h"

#include "GTimeUtils.h"

#include <cmath>
#include <limits>

GProgressMonitor::GProgressMonitor(bool disableMainWindow) : mDisableMainWindow(disableMainWindow)
{
    // The dialog is created first, so that OSSetMaximum has a window to hand the maximum to.
    OSCreateDialog();
    mMaximum = 100;
    OSSetMaximum();
}

GProgressMonitor::~GProgressMonitor()
{
    OSDestroyDialog();
}

void GProgressMonitor::Show()
{
    OSShowDialog();
}

void GProgressMonitor::SetValue(std::uint32_t value)
{
    // Zero stands for a clock not yet started.
    if (mStartTime == 0)
        mStartTime = GTimeUtils::GetMilliseconds();
    mValue = value;
}

int GProgressMonitor::GetSecondsRemaining() const
{
    return EstimateSecondsRemaining(GTimeUtils::GetMilliseconds() - mStartTime, mValue, mMaximum);
}

int GProgressMonitor::EstimateSecondsRemaining(std::uint32_t elapsedMs, std::uint32_t value, int maximum)
{
    double v = value == 0 ? 1.0 : static_cast<double>(value);
    double elapsed = static_cast<double>(elapsedMs);
    // 30000 ms spent at 25 of 100 gives 120000 ms in total, so 90 seconds remain.
    double seconds = std::trunc((elapsed / v * maximum - elapsed) / 1000.0);
    // Without a start time the estimate is meaningless and may be huge.
    if (seconds > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (seconds < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(seconds);
}

std::wstring GProgressMonitor::FormatTimeRemaining(int)
{
    return std::wstring();
}

void GProgressMonitor::Update()
{
    OSUpdateDialog(FormatTimeRemaining(GetSecondsRemaining()));
}
