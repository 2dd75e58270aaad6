#include "GProbetrixDevice.h"

#include "GUtils.h"
#include "PlatformDeviceLibraries.h"

#include <algorithm>

namespace
{
const int kProbetrixDeviceType = 49;
}

GProbetrixDevice::GProbetrixDevice(GStdObject* owner, const GPortRef* portRef)
    : GDeviceIO(kProbetrixDeviceType, owner, portRef)
{
}

void GProbetrixDevice::ConfigureSampleClock(double period, std::uint64_t samplesPerChannel)
{
    if (mTask == 0 || !(period > 0.0))
        return;
    if (PlatformDAQmx::Get().ConfigureSampleClock(mTask, 1.0 / period, samplesPerChannel) != 0)
        GUtils::Trace(L"The Probetrix sample clock could not be set", __FILE__, "GProbetrixDevice::ConfigureSampleClock",
                      __LINE__);
}

void GProbetrixDevice::StartTask()
{
    if (mTask == 0 || mTaskStarted)
        return;
    mPartialScan.clear();
    mTaskStarted = PlatformDAQmx::Get().StartTask(mTask) == 0;
}

void GProbetrixDevice::StopTask()
{
    if (mTask == 0 || !mTaskStarted)
        return;
    PlatformDAQmx::Get().StopTask(mTask);
    mTaskStarted = false;
}

int GProbetrixDevice::OSReadAnalogSamples(std::vector<double>& values, int maximum)
{
    values.clear();
    if (mTask == 0 || mTaskChannels <= 0 || maximum <= 0)
        return 0;
    PlatformDAQmx& library = PlatformDAQmx::Get();
    std::uint32_t available = 0;
    if (library.GetAvailableValues(mTask, &available) != 0)
        return 0;
    // Whole scans only: the rest of a scan still arriving, or one that would
    // not fit, stays in the task for the next read.
    const auto channels = static_cast<std::uint32_t>(mTaskChannels);
    const auto carried = static_cast<std::uint32_t>(mPartialScan.size());
    const std::uint64_t total = std::min<std::uint64_t>(std::uint64_t{available} + carried,
                                                        static_cast<std::uint64_t>(maximum));
    const auto wanted = static_cast<std::uint32_t>(total / channels * channels);
    if (wanted <= carried)
        return 0;
    values = mPartialScan;
    values.resize(wanted);
    std::uint32_t read = 0;
    if (library.ReadAnalog(mTask, values.data() + carried, wanted - carried, &read) != 0 || read > wanted - carried)
        read = 0;
    values.resize(carried + read);
    // A read that came short of its scans keeps its last part for the next.
    const size_t whole = values.size() / channels * channels;
    mPartialScan.assign(values.begin() + static_cast<std::ptrdiff_t>(whole), values.end());
    values.resize(whole);
    return static_cast<int>(values.size());
}
