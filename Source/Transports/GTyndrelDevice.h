// The Tyndrel ultrasonic motion detector: its raw measurements are echo
// times in microseconds. It has no sensor memory.
#pragma once

#include "GWrenBaseDevice.h"

class GTyndrelDevice : public GWrenBaseDevice
{
public:
    static constexpr int kDeviceType = 57;
    static constexpr int kProductID = 4;

    GTyndrelDevice(int type, GStdObject* owner, const GPortRef* portRef);

    const char* GetClassName() const override { return "GTyndrelDevice"; }

    int GetVendorID() override { return GDeviceIDs::GetMakerUSBVendorID(); }
    int GetProductID() override { return kProductID; }
    // Takes the device lock itself first: only the owning thread may ask.
    int SendCmdAndGetResponse(int command, const unsigned char* parameters, int count, unsigned char* reply,
                              int* replyLength, int timeoutMs) override;
    int GetDeviceConstant1() override { return 0; }
    int GetDeviceConstant2() override { return 0; }
    int ReadSensorMemory(unsigned char*, int, int, int, int) override { return -1; }
    int WriteSensorMemory(unsigned char*, int, int, int, int) override { return -1; }
    double GetPeriodGranularity() override { return 0.001; }
    double GetMinimumPeriod(int) override { return 0.04; }
    double GetMaximumPeriod(int) override { return 65.535; }
    // As the base, but the time of the last read is left as it was.
    std::vector<std::int32_t> ReadRawMeasurements(int maximum) override;
    // Seconds: raw microseconds plus the process's adjustment.
    double ConvertRawToValue(std::int32_t raw, int probeType, bool applyCalibration) override;
    // Measurements fetched by command rather than read from the queue
    // still mark when measurements were last read.
    void SetLastMeasurementTime(std::uint32_t tick) { mLastMeasurementTime.store(tick, std::memory_order_release); }
};
