/*
 * Turns a requested measurement period into one the device can keep, and spares non-volatile
 * memory writes that would change nothing. The period tick, its limits and the memory transfers
 * come from virtual methods that the device family supplies, while the rounding and the
 * compare-before-write order are fixed here. A family without such memory falls through to the
 * memory methods below, which assert and report failure.
 */
#include "ZIVABufferedMeasurementSource.h"

#include "GUtils.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

const std::wstring kPollingChangeMutexName = L"PollingChangeMutex";

ZIVABufferedMeasurementSource::ZIVABufferedMeasurementSource(int type, GStdObject* parent) : ZIVASource(type, parent)
{
}

ZIVABufferedMeasurementSource::~ZIVABufferedMeasurementSource() = default;

double ZIVABufferedMeasurementSource::GetMinimumSamplePeriod(double, const GCollectionRecord*, bool)
{
    return GetMinimumMeasurementPeriod(1);
}

double ZIVABufferedMeasurementSource::CalculateNearestLegalMeasurementPeriod(double period, int channel)
{
    GUtils::Assert(period >= 0.0, __FILE__, "ZIVABufferedMeasurementSource::CalculateNearestLegalMeasurementPeriod",
                   __LINE__);
    // The tick divides the period, so it must not be zero. With a tick of 0.5, a period of 1.25
    // gives 2.5 + 0.5 = 3 whole ticks, hence 1.5.
    const double tick = GetMeasurementPeriodTick();
    double result = tick * std::floor(period / tick + 0.5);
    // The limits are applied after the rounding and returned as the family gives them, so a limit
    // that is no whole number of ticks comes back unrounded.
    if (GetMinimumMeasurementPeriod(channel) > result)
        result = GetMinimumMeasurementPeriod(channel);
    else if (GetMaximumMeasurementPeriod(channel) < result)
        result = GetMaximumMeasurementPeriod(channel);
    return result;
}

int ZIVABufferedMeasurementSource::ReadNonVolatileMemory(int, unsigned char*, int, int, int, const bool*)
{
    GUtils::Assert(false, __FILE__, "ZIVABufferedMeasurementSource::ReadNonVolatileMemory", __LINE__);
    return -1;
}

int ZIVABufferedMeasurementSource::WriteNonVolatileMemory(int, const unsigned char*, int, int, int, const bool*)
{
    GUtils::Assert(false, __FILE__, "ZIVABufferedMeasurementSource::WriteNonVolatileMemory", __LINE__);
    return -1;
}

// One differing byte rewrites the whole range. The read and the write each get the full timeoutMs,
// so a call may wait for both.
int ZIVABufferedMeasurementSource::WriteNonVolatileMemoryIfChanged(int memoryID, const unsigned char* bytes,
                                                                   int address, int count, int timeoutMs,
                                                                   const bool* abort)
{
    // A negative count gets an empty buffer here but is still passed to the read as it is; the
    // comparison and the write need a positive count.
    std::vector<unsigned char> held(static_cast<size_t>(std::max(count, 0)));
    const int read = ReadNonVolatileMemory(memoryID, held.data(), address, count, timeoutMs, abort);
    if (read == 0 && count > 0 && std::memcmp(held.data(), bytes, static_cast<size_t>(count)) != 0)
        return WriteNonVolatileMemory(memoryID, bytes, address, count, timeoutMs, abort);
    return read;
}
