// The mini gas chromatograph (source type 34): a Jot!-family source whose
// run parameters, commands ("GETRDY", "RUN", "STOP") and state travel
// through the device's sensor record (GMiniGCDevice). Its detector readings
// are collected as the Wren's; every channel reports auto-ID 80 and its
// sensor is not offered for calibration.
#pragma once

#include "ZIVAWrenBaseSource.h"

#include <string>
#include <vector>

class GMiniGCDevice;

class ZIVAMiniGCSource : public ZIVAWrenBaseSource
{
public:
    static constexpr int kSourceType = 34;
    // The connection kind (family index) of the chromatograph's ports.
    static constexpr unsigned kConnectionKind = 4;
    static constexpr int kAutoID = 80;

    explicit ZIVAMiniGCSource(GStdObject* parent);
    ~ZIVAMiniGCSource() override;

    const char* GetClassName() const override { return "ZIVAMiniGCSource"; }

    // Sends the run's temperatures (°C), hold times (minutes, sent as
    // seconds), ramp rate and pressure with "GETRDY"; the device's result
    // (0 or -1).
    virtual int SetGCParameters(double startTemperature, double holdTime, double rampRate, double finalTemperature,
                                double finalHoldTime, double pressure);
    // One narrow command of at most 6 characters ("RUN", "STOP"); the
    // device's result.
    virtual int WriteGCCommand(const std::string& command);
    // The instrument's temperature, pressure and 7 state bytes (not
    // terminated); the device's result, the outputs untouched on failure.
    virtual int ZIVAMiniGCSourceGetGCState(double* temperature, double* pressure, char* state);

    // The element DUDMiniGCSource around the family's tags.
    void WriteToXDUDStream(std::wostream& stream) override;
    bool ProcessTag(GFileIO& reader, int tag) override;
    // A GMiniGCDevice reset with command 26 (10 s); a failing reset is
    // reported as trouble communicating and leaves no device.
    int InitDevice(const GPortRef* portRef) override;
    void DUDCreateCollectHandler() override;
    // The last chromatograph to go takes the mini GC collection mode with it
    // (back to time based).
    void Disconnect() override;
    // The device's minimum period, 0.005 s also without a device.
    double GetMinimumSamplePeriod(double period, const GCollectionRecord* settings, bool flag) override;
    // ZUZI_SYNCHRONIZATION_JOT_LINK (default 0).
    int GetSynchronizationClass() override;
    void SetupSensor(ZIVASensor*) override {}
    // The readings come with the collection: true, the value untouched.
    bool QueryForLiveData(int channel, double* value) override;
    // Auto-ID 80 on every channel.
    bool QueryChannelForID(int channel, int* autoID) override;
    // Never offered in the list of sensors to calibrate.
    bool AllowsSensorCalibration() override { return false; }
    // Events: ZUZI_WREN_EVENTS_PERIOD; at or above the slow period the
    // record's; else the device's legal period nearest the clamped one.
    double GetCollectionPeriod(const GCollectionRecord* record) override;
    // The library's copy of the record (128 bytes only), not read from the
    // device.
    int DUDReadSensorDDSMemory(unsigned char* buffer, int address, int length, int timeoutMs, int flags) override;
    // The 128 bytes replace the library's copy and are written (at least
    // 3000 ms).
    int DUDWriteSensorDDSMemory(const unsigned char* buffer, int address, int length, int timeoutMs,
                                int flags) override;

    // The attached chromatographs that no source holds: their names, or for
    // a menu the text of ZUZI_CONNECT_MINIGC for each (texts emptied first);
    // with kinds, 4 appended for each.
    static void GetUnusedPorts(bool forMenu, std::vector<std::wstring>* texts, std::vector<unsigned>* kinds);

private:
    // The device, asserted to be a chromatograph's.
    GMiniGCDevice* AssertedMiniGCDevice(const char* function) const;
};
