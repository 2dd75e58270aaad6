#include "GDUDHGPSSource.h"

#include "ZIVACollectHandlerHGPS.h"

#include <cmath>

namespace
{
const int kHGPSSourceType = 45;
const double kNoSignal = 99999.0;

double Degrees(double degrees, double minutes, bool negative)
{
    const double value = degrees + minutes / 60.0;
    return negative ? -value : value;
}
} // namespace

GDUDHGPSSource::GDUDHGPSSource(GStdObject* parent) : GDUDGPSSource(kHGPSSourceType, parent) {}

GDUDHGPSSource::~GDUDHGPSSource()
{
    // The handler's worker reads this source's location.
    ShutDownActivity();
}

bool GDUDHGPSSource::RefreshLocation()
{
    PlatformHGPS::Reading reading;
    if (!PlatformHGPS::Get().ReadLocation(reading))
    {
        HandleTroubleCommunicating();
        return false;
    }
    mReading = reading;
    mLatitude = Degrees(reading.latitudeDegrees, reading.latitudeMinutes, reading.south);
    mLongitude = Degrees(reading.longitudeDegrees, reading.longitudeMinutes, reading.west);
    if (reading.fix)
    {
        mAltitude = reading.altitude;
        mSpeed = reading.speedKmh / 3.6;
        mDirection = reading.direction;
        mSignal0 = reading.signal0;
        mSignal1 = reading.signal1;
    }
    else
    {
        mAltitude = NAN;
        mSpeed = NAN;
        mDirection = NAN;
        mSignal0 = kNoSignal;
        mSignal1 = kNoSignal;
    }
    return true;
}

void GDUDHGPSSource::ResetLocation()
{
    mReading = PlatformHGPS::Reading();
    mSignal0 = kNoSignal;
    mSignal1 = kNoSignal;
}

void GDUDHGPSSource::DUDCreateCollectHandler()
{
    DUDDeleteCollectHandlers();
    DUDAddCollectHandler(new ZIVACollectHandlerHGPS(this));
}

std::vector<std::wstring>& GDUDHGPSSource::GetAvailableDevices(std::vector<std::wstring>& list)
{
    list.clear();
    return list;
}

void GDUDHGPSSource::PollForNewDevices() {}
