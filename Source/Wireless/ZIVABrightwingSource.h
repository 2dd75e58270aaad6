// The Brightwing wireless sensor: a blob source of eight channels that
// measures at whole milliseconds between 1 ms and 65.535 s. Its
// identification, conversions, connection sequence and known-device list
// come with the wireless family; this holds what collecting needs.
#pragma once

#include "GPortRef.h"
#include "ZIVABlobSource.h"

#include <string>
#include <vector>

class ZIVABrightwingSource : public ZIVABlobSource
{
public:
    // Sensor commands of its own.
    enum : unsigned char
    {
        kStatus = 16,
        kSetupRun = 46,
        kSetSensorMask = 44,
        kClearOverflow = 52
    };
    static constexpr int kChannelCount = 8;

    explicit ZIVABrightwingSource(GStdObject* parent);
    ~ZIVABrightwingSource() override;

    const char* GetClassName() const override { return "ZIVABrightwingSource"; }

    // The wireless link is made by the family's transport; with one given,
    // the blob rings are prepared for it.
    int InitDevice(const GPortRef* portRef) override;

    double GetMeasurementPeriodTick() override { return 0.001; }
    double GetMinimumMeasurementPeriod(int channel) override
    {
        (void)channel;
        return 0.001;
    }
    double GetMaximumMeasurementPeriod(int channel) override
    {
        (void)channel;
        return 65.535;
    }
    // The device's own memory (-1) or one of the seven sensor memories.
    int GetMaxNonVolatileMemAddr(int memoryID) override;
    // The raw sample until the family's conversion comes.
    double ConvertToVoltage(int raw, int channel, int probeType, int flag) override;
    // Command 44 with the mask of the channels that have an active sensor.
    int SetSensorMask() override;

    // Bit n set for every channel n with an input sensor.
    int ComputeChannelMaskFromActiveSensors();
    // Stops the measurements (reply within 2500 ms) and empties every
    // channel buffer; true when both succeed.
    bool PrepareMeasurements();

    // --- ZIVASource ---
    void DUDCreateCollectHandler() override;
    int GetSynchronizationClass() override { return 0; }
    // The nearest period the device can measure at.
    double CalculateLegalSamplePeriod(const GCollectionRecord* record) override;
    int GetFirstChannelIndex() override { return 0; }
    int GetLastChannelIndex() override { return kChannelCount - 1; }
    // The sensors' calibrations travel with the column descriptions of a logging run.
    bool IncludesRemoteCalibrations() override { return true; }

public:
    // --- The known wireless devices (paired or found by a scan) ---
    // A copy of the list.
    static std::vector<GPortRef> GetKnownDevices();
    // Replaces the list (the Bluetooth layer's scan, and tests).
    static void SetKnownDevices(const std::vector<GPortRef>& devices);
    // True and the port when the list holds the Location (the DisplayName).
    static bool FindKnownDevice(const std::wstring& location, GPortRef* port);
    static bool FindKnownDeviceByName(const std::wstring& displayName, GPortRef* port);
    // Scans for Bluetooth devices and refreshes the list; the scan comes
    // with the Bluetooth layer: nothing is found so far.
    static void ScanForDevices(void* parentWindow);
    // The scan dialog of the manual-connect entry: true with the devices
    // the user picked. Cancelled until the dialog exists.
    static bool ChooseDevicesToConnect(std::vector<GPortRef>* picked);
    // The paired wireless sensors no source uses (family index 11) with the
    // manual-connect entry, and the runs stored in the sensors. Nothing is
    // paired until the Bluetooth layer lists them.
    static void GetRemoteRetrievalNames(std::vector<std::wstring>* names, std::vector<unsigned>* familyIndices,
                                        std::vector<std::wstring>* remoteNames, std::vector<int>* remoteSourceIDs,
                                        bool includePorts);
};
