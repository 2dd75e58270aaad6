// The transport of an HGPS sensor: the sensor is reached only through its
// maker's SDK (PlatformHGPS), which hands over whole readings, so there is no
// byte stream. The port's display name is the SDK's device name. Every call
// on the open device happens under the device lock, so the live readouts on
// the main thread and a collection's worker never share the handle.
#pragma once

#include "GDeviceIO.h"
#include "PlatformDeviceLibraries.h"

#include <string>

class GHGPSDeviceIO : public GDeviceIO
{
public:
    static constexpr int kDeviceType = 63;

    GHGPSDeviceIO(int type, GStdObject* owner, const GPortRef* portRef);
    ~GHGPSDeviceIO() override;

    const char* GetClassName() const override { return "GHGPSDeviceIO"; }

    // One reading into the record (PlatformHGPS::kReadingSize bytes): 0, or
    // -1 after tracing the SDK's error code. A device that is not open (a
    // sensor unplugged between two readings) is traced and answers -1.
    int GetReading(unsigned char* record);
    // The device's information text: 0, or -1 when the SDK gives none or
    // the device is not open.
    int GetInfoString(std::wstring* text);

protected:
    int OSOpen(const GPortRef* portRef) override;
    int OSClose() override;
    int OSClearIO() override;

    PlatformHGPS::Handle mHandle = 0;

private:
    // Takes the device lock of an open device; traces and answers false
    // otherwise.
    bool LockOpenDevice(const char* function);
};
