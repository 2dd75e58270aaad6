// The source of the maker's GPS sensor (type 45), read through its SDK
// (PlatformHGPS). The SDK's reading gives degrees and minutes with
// hemisphere flags, altitude, speed in km/h, direction and whether the
// sensor has a position fix.
#pragma once

#include "GDUDGPSSource.h"
#include "PlatformDeviceLibraries.h"

#include <string>
#include <vector>

class GDUDHGPSSource : public GDUDGPSSource
{
public:
    explicit GDUDHGPSSource(GStdObject* parent);
    ~GDUDHGPSSource() override;

    const char* GetClassName() const override { return "GDUDHGPSSource"; }

    // False, after reporting trouble communicating, when the sensor gives
    // no reading. Without a fix altitude, speed and direction are missing
    // and the signal values 99999.
    bool RefreshLocation() override;
    // Clears the reading and sets the signal values to 99999.
    void ResetLocation() override;
    void DUDCreateCollectHandler() override;

    double GetSignalValue(int index) const { return index == 0 ? mSignal0 : mSignal1; }

private:
    PlatformHGPS::Reading mReading;
    double mSignal0 = 99999.0;
    double mSignal1 = 99999.0;

public:
    // The HGPS sensors attached, through the closed HGPS library: none
    // while the library is absent. Written to the list and returned.
    static std::vector<std::wstring>& GetAvailableDevices(std::vector<std::wstring>& list);
    // Compares the sensors attached with those it knew and posts the
    // plugged-in and unplugged messages itself; called at the end of every
    // device poll. With the library absent there is nothing to compare yet.
    static void PollForNewDevices();
};
