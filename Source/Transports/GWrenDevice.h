// The Wren interface: one analog sensor port, measured as signed 16-bit
// counts. It keeps a 20-byte calibration record (offsets and gains per probe
// kind) that the calibration tools read and write as the head of page 1 of
// the device's sensor memory.
#pragma once

#include "GWrenBaseDevice.h"

#include <cstdint>

class GWrenDevice : public GWrenBaseDevice
{
public:
    static constexpr int kDeviceType = 55;
    static constexpr int kProductID = 3;
    // The ±10 V input.
    static constexpr int kWideRangeProbe = 3;
    static constexpr int kCalibrationRecordSize = 20;
    // The marker byte of a valid record, as a signed byte.
    static constexpr std::int8_t kCalibrationMarker = static_cast<std::int8_t>(0x9C);

    // Kept in the host's byte order; on the device the multi-byte fields are
    // most significant byte first.
    struct CalibrationRecord
    {
        std::uint8_t unused0 = 0;
        std::int8_t marker = 0;
        std::uint8_t unused2[2] = {};
        std::int16_t wideOffset = 0;
        std::int16_t otherOffset = 0;
        float wideGain = 1.0f;
        float otherGain = 1.0f;
        std::uint8_t unused16[4] = {};
    };

    GWrenDevice(int type, GStdObject* owner, const GPortRef* portRef);

    const char* GetClassName() const override { return "GWrenDevice"; }

    int GetVendorID() override { return GDeviceIDs::GetMakerUSBVendorID(); }
    int GetProductID() override { return kProductID; }
    int SendCmdAndGetResponse(int command, const unsigned char* parameters, int count, unsigned char* reply,
                              int* replyLength, int timeoutMs) override;
    // Has the library read the page from the device first.
    int ReadNonVolatileMemory(int page, unsigned char* buffer, int address, int length, int timeoutMs,
                              int flags) override;
    int GetDeviceConstant1() override { return 19; }
    int GetDeviceConstant2() override { return 127; }
    int ReadSensorMemory(unsigned char* buffer, int address, int length, int timeoutMs, int flags) override;
    int WriteSensorMemory(unsigned char* buffer, int address, int length, int timeoutMs, int flags) override;
    double GetPeriodGranularity() override { return 0.001; }
    double GetMinimumPeriod(int) override { return 0.005; }
    double GetMaximumPeriod(int) override { return 65.535; }
    // Volts; with the record's calibration when asked and the record is
    // valid.
    double ConvertRawToValue(std::int32_t raw, int probeType, bool applyCalibration) override;
    // The uncalibrated inverse.
    double ConvertValueToRaw(double volts, int probeType);

    // Resets the device (26) with the parameter byte (1 when none), in
    // rounds of 400 ms; 0 at the first send that succeeds, else -1.
    int SendInitCmdAndGetResponse(const unsigned char* parameters, int count, unsigned char* reply,
                                  int* replyLength, int timeoutMs, int flags);

    // The record stored at the head of page 1; a failed read clears the
    // marker. 0 or -1.
    int ReadCalibrationRecord(CalibrationRecord& record, int timeoutMs);
    // Writes the record over the head of page 1, keeping the rest of the
    // page. 0 or -1.
    int WriteCalibrationRecord(const CalibrationRecord& record, int timeoutMs);

    const CalibrationRecord& GetCalibrationRecord() const { return mCalibration; }
    void SetCalibrationRecord(const CalibrationRecord& record) { mCalibration = record; }

    // The record in the device's byte layout and back.
    static void PackCalibrationRecord(const CalibrationRecord& record, unsigned char* bytes);
    static CalibrationRecord UnpackCalibrationRecord(const unsigned char* bytes);

private:
    CalibrationRecord mCalibration;
};
