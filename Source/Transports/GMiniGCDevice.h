// The device of the mini gas chromatograph, a Jot!-family device (product 7)
// that is set up and commanded through its 128-byte sensor record: the
// application reads the record, changes the mailbox bytes of the three
// calibration pages (70-126) and writes the whole record back; the
// instrument reports its temperature, pressure and state in the same record.
#pragma once

#include "GWrenBaseDevice.h"

#include <functional>
#include <string>

class GMiniGCDevice : public GWrenBaseDevice
{
public:
    static constexpr int kDeviceType = 56;
    static constexpr int kProductID = 7;
    // The ±10 V input.
    static constexpr int kWideRangeProbe = 3;
    // The mailbox: little-endian floats and narrow texts.
    static constexpr int kTemperatureOffset = 78;
    static constexpr int kStartTemperatureOffset = 89;
    static constexpr int kHoldTimeOffset = 93;
    static constexpr int kRampRateOffset = 97;
    static constexpr int kCommandOffset = 101;
    static constexpr int kCommandSize = 7;
    static constexpr int kFinalTemperatureOffset = 108;
    static constexpr int kFinalHoldTimeOffset = 112;
    static constexpr int kPressureSettingOffset = 116;
    static constexpr int kPressureOffset = 120;
    static constexpr int kPressureSize = 4;
    // The state codes of the texts the instrument reports.
    enum EState : int
    {
        kStateStop = 0,
        kStateNotReady = 1,
        kStateReady = 2,
        kStateRun = 3,
        kStateOther = 4
    };

    GMiniGCDevice(int type, GStdObject* owner, const GPortRef* portRef);

    const char* GetClassName() const override { return "GMiniGCDevice"; }

    // Writes the six run parameters (times in seconds) and "GETRDY"; 0, or
    // -1 as soon as a library call fails.
    virtual int SetGCParameters(double startTemperature, double holdTimeSeconds, double rampRate,
                                double finalTemperature, double finalHoldTimeSeconds, double pressure);
    // Writes the command (at most its first 6 characters, zero-filled);
    // 0 or -1. The collect handler sends "RUN" and "STOP".
    virtual int WriteGCCommand(const std::string& command);
    // Reads the record: the temperature (°C), the pressure (kPa; 0 when its
    // characters hold no number) and the 7 state bytes as they stand (not
    // terminated). 0, or -1 with the outputs untouched.
    virtual int GetGCState(double* temperature, double* pressure, char* state);

    // The code of a state text, compared on at most 7 characters.
    static int StateCodeOf(const char* state);

    int GetVendorID() override { return GDeviceIDs::GetMakerUSBVendorID(); }
    int GetProductID() override { return kProductID; }
    // The command id goes to the library as its low 8 bits.
    int SendCmdAndGetResponse(int command, const unsigned char* parameters, int count, unsigned char* reply,
                              int* replyLength, int timeoutMs) override;
    int GetDeviceConstant1() override { return 19; }
    int GetDeviceConstant2() override { return 127; }
    // The library's copy of the record, at address 0.
    int ReadSensorMemory(unsigned char* buffer, int address, int length, int timeoutMs, int flags) override;
    int WriteSensorMemory(unsigned char* buffer, int address, int length, int timeoutMs, int flags) override;
    double GetPeriodGranularity() override { return 0.001; }
    double GetMinimumPeriod(int) override { return 0.005; }
    double GetMaximumPeriod(int) override { return 65.535; }
    // Volts. The chromatograph never loads a calibration record, so the
    // calibrate flag changes nothing.
    double ConvertRawToValue(std::int32_t raw, int probeType, bool applyCalibration) override;

private:
    // The record exchange of the three mailbox operations: the record is
    // read from the instrument into the library and copied out; with an
    // edit it is changed, given back and written to the instrument. 0, or
    // -1 at the first library call that fails (the later steps are skipped).
    int ExchangeRecord(unsigned char* record, const std::function<void(unsigned char*)>& edit);
};
