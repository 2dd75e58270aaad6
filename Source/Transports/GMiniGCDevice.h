// The device of the mini gas chromatograph, a Jot!-family device that also
// takes text commands through its sensor record.
#pragma once

#include "GWrenBaseDevice.h"

#include <string>

class GMiniGCDevice : public GWrenBaseDevice
{
public:
    static constexpr int kProductID = 7;

    GMiniGCDevice(GStdObject* owner, const GPortRef* portRef);

    const char* GetClassName() const override { return "GMiniGCDevice"; }

    // Writes the text as a 7-character command into the chromatograph's
    // 128-byte sensor record; 0 on success. The collect handler sends "RUN"
    // and "STOP".
    virtual int WriteGCCommand(const std::string& command);

    // The chromatograph's own values come with its device.
    int GetVendorID() override { return GDeviceIDs::kMakerUSBVendorID; }
    int GetProductID() override { return kProductID; }
    int GetDeviceConstant1() override { return 0; }
    int GetDeviceConstant2() override { return 0; }
    int ReadSensorMemory(unsigned char*, int, int, int, int) override { return -1; }
    int WriteSensorMemory(unsigned char*, int, int, int, int) override { return -1; }
    double GetPeriodGranularity() override { return 0.001; }
    double GetMinimumPeriod(int) override { return 0.005; }
    double GetMaximumPeriod(int) override { return 65.535; }
    double ConvertRawToValue(std::int32_t raw, int probeType, bool applyCalibration) override;
};
