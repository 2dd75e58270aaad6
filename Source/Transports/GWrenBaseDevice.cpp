#include "GWrenBaseDevice.h"

#include "GTimeUtils.h"

#include <cmath>

namespace
{
const int kWrenDeviceType = 48;
// The library's answer while it is absent.
const int kLibraryAbsent = -1;
} // namespace

GWrenBaseDevice::GWrenBaseDevice(GStdObject* owner, const GPortRef* portRef)
    : GDeviceIO(kWrenDeviceType, owner, portRef)
{
}

int GWrenBaseDevice::SendCmd(int, const unsigned char*, int)
{
    return kLibraryAbsent;
}

int GWrenBaseDevice::SendCmdAndGetResponse(int, const unsigned char*, int, unsigned char*, int*, int)
{
    return kLibraryAbsent;
}

int GWrenBaseDevice::GetNextResponse(unsigned char*, int*, int)
{
    return kLibraryAbsent;
}

int GWrenBaseDevice::SetMeasurementPeriod(double, int, int)
{
    return kLibraryAbsent;
}

int GWrenBaseDevice::ClearDeviceIO()
{
    mHasLatest.store(false, std::memory_order_release);
    return OSClearDeviceIO();
}

int GWrenBaseDevice::OSClearDeviceIO()
{
    return kLibraryAbsent;
}

int GWrenBaseDevice::MeasurementsAvailable()
{
    return 0;
}

int GWrenBaseDevice::OSReadRawMeasurements(std::vector<std::int32_t>& readings, int)
{
    readings.clear();
    return 0;
}

int GWrenBaseDevice::ReadRawMeasurements(std::vector<std::int32_t>& readings, int maximum)
{
    readings.clear();
    OSReadRawMeasurements(readings, maximum);
    if (maximum >= 0 && readings.size() > static_cast<size_t>(maximum))
        readings.resize(static_cast<size_t>(maximum));
    if (!readings.empty())
    {
        mLatestRaw.store(readings.back(), std::memory_order_release);
        mLatestArrival.store(GTimeUtils::GetMilliseconds(), std::memory_order_release);
        mHasLatest.store(true, std::memory_order_release);
    }
    return static_cast<int>(readings.size());
}

std::int32_t GWrenBaseDevice::GetLatestRawMeasurement()
{
    std::vector<std::int32_t> readings;
    ReadRawMeasurements(readings, -1);
    return mLatestRaw.load(std::memory_order_acquire);
}

double GWrenBaseDevice::ConvertToVolts(std::int32_t, int, bool)
{
    return NAN;
}
