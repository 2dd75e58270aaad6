// The USB temperature probe: a thermistor read as signed 16-bit counts, with
// its sensor record on page 1.
#pragma once

#include "GWrenBaseDevice.h"

#include <string>
#include <vector>

class GUSBDirectTempDevice : public GWrenBaseDevice
{
public:
    static constexpr int kDeviceType = 53;
    static constexpr int kProductID = 2;

    GUSBDirectTempDevice(int type, GStdObject* owner, const GPortRef* portRef);

    const char* GetClassName() const override { return "GUSBDirectTempDevice"; }

    int GetVendorID() override { return GDeviceIDs::GetMakerUSBVendorID(); }
    int GetProductID() override { return kProductID; }
    int GetDeviceConstant1() override { return 127; }
    int GetDeviceConstant2() override { return 0; }
    int ReadSensorMemory(unsigned char* buffer, int address, int length, int timeoutMs, int flags) override;
    int WriteSensorMemory(unsigned char* buffer, int address, int length, int timeoutMs, int flags) override;
    double GetPeriodGranularity() override { return kGranule; }
    double GetMinimumPeriod(int) override { return 3906 * kGranule; }
    double GetMaximumPeriod(int) override { return 16777215 * kGranule; }
    // Volts.
    double ConvertRawToValue(std::int32_t raw, int probeType, bool applyCalibration) override;

    // The probes are listed through the base's device list; this one is
    // empty.
    static std::vector<std::wstring> GetAvailableDevices();

private:
    static constexpr double kGranule = 0.000128;
};
