// The source of the Wren (type 33), the Jot! family's small USB interface
// with one analog channel for an auto-ID sensor, with or without smart
// memory: how the device is opened, how the sensor is identified and set to
// its input, one averaged live reading, the period a collection really gets
// and the sensor memory on page 0. Collections run in ZIVACollectHandlerWren.
#pragma once

#include "ZIVAWrenBaseSource.h"

#include <string>
#include <vector>

class ZIVAWrenSource : public ZIVAWrenBaseSource
{
public:
    static constexpr int kSourceType = 33;
    // The connection kind (family index) of the Wren's ports.
    static constexpr unsigned kConnectionKind = 3;

    explicit ZIVAWrenSource(GStdObject* parent);
    ~ZIVAWrenSource() override;

    const char* GetClassName() const override { return "ZIVAWrenSource"; }

    // The element DUDWrenSource around the base's tags.
    void WriteToXDUDStream(std::wostream& stream) override;
    bool ProcessTag(GFileIO& reader, int tag) override;
    // A GWrenDevice reset with command 26 (10 s); a failing reset is
    // reported as trouble communicating.
    int InitDevice(const GPortRef* portRef) override;
    void DUDCreateCollectHandler() override;
    // The device's minimum period, 0.005 s also without a device.
    double GetMinimumSamplePeriod(double period, const GCollectionRecord* settings, bool flag) override;
    // ZUZI_SYNCHRONIZATION_JOT_LINK (default 0).
    int GetSynchronizationClass() override;
    // With an open device, command 41: input 1 for a 10 V sensor (probe
    // type 3), else 2. A failure is trouble communicating.
    void SetupSensor(ZIVASensor* sensor) override;
    // The mean of a short burst of readings, converted; NaN when the burst
    // fell short or a command failed (which is trouble communicating).
    // Always true.
    bool QueryForLiveData(int channel, double* value) override;
    // Command 40: the sensor's auto-ID. A negative one is 0 and false; a
    // failing or short reply is false, leaves autoID and is trouble
    // communicating.
    bool QueryChannelForID(int channel, int* autoID) override;
    // Events: ZUZI_WREN_EVENTS_PERIOD; at or above the slow period the
    // record's; else the device's legal period nearest the clamped one.
    double GetCollectionPeriod(const GCollectionRecord* record) override;
    int DUDReadSensorDDSMemory(unsigned char* buffer, int address, int length, int timeoutMs, int flags) override;
    int DUDWriteSensorDDSMemory(const unsigned char* buffer, int address, int length, int timeoutMs,
                                int flags) override;

    // The attached Wrens that no source holds: their names, or for a menu
    // the text of ZUZI_CONNECT_WREN for each; with kinds, 3 for each.
    static void GetUnusedPorts(bool forMenu, std::vector<std::wstring>* texts, std::vector<unsigned>* kinds);
};
