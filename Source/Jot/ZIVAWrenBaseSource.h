// The common source of the Jot! family (Wren 33, mini gas chromatograph 34,
// USB temperature probe 35, Tyndrel 36) over a GWrenBaseDevice: the
// connection test with the firmware version, the LED, identifying the
// device by flashing it, the device ID, the auto-ID of the one sensor
// channel (channel 1), zeroing, the 128-byte sensor memory as one block, the
// default collect handler and the skeleton of device opening that each
// family fills in with its own device and opening commands.
#pragma once

#include "ZIVASource.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class GWrenBaseDevice;

class ZIVAWrenBaseSource : public ZIVASource
{
public:
    // The family's command ids.
    static constexpr int WREN_CMD_ID_GET_STATUS = 16;
    static constexpr int WREN_CMD_ID_START_MEASUREMENTS = 24;
    static constexpr int WREN_CMD_ID_STOP_MEASUREMENTS = 25;
    static constexpr int WREN_CMD_ID_INIT = 26;
    static constexpr int WREN_CMD_ID_SET_LED_STATE = 29;
    static constexpr int WREN_CMD_ID_GET_LED_STATE = 30;
    static constexpr int WREN_CMD_ID_GET_DEVICE_ID = 32;
    static constexpr int WREN_CMD_ID_GET_SENSOR_ID = 40;
    static constexpr int WREN_CMD_ID_SET_ANALOG_INPUT_CHANNEL = 41;
    static constexpr int WREN_CMD_ID_GET_MEASUREMENT_STATUS = 48;
    static constexpr int WREN_CMD_ID_GET_MEASUREMENTS = 49;

    // The LED settings: 2 marks a device ready, 3 a device left behind.
    static constexpr int kLEDReady = 2;
    static constexpr int kLEDLeft = 3;

    ZIVAWrenBaseSource(int type, GStdObject* parent);
    // Leaves an open device's LED at setting 3.
    ~ZIVAWrenBaseSource() override;

    const char* GetClassName() const override { return "ZIVAWrenBaseSource"; }

    // --- Overrides of ZIVASource ---
    void WriteToXDUDStream(std::wostream& stream) override;
    // The source's tags, read with its broadcasts suspended.
    bool ProcessTag(GFileIO& reader, int tag) override;
    // Command 16: -1 without an open device, else the command's result (a
    // reply of fewer than 5 bytes counts as a failure); on success the
    // firmware version from the reply's BCD digits.
    int DUDTestConnection() override;
    // Stops everything, then makes the family's handler.
    void DUDCreateCollectHandler() override;
    // With live readouts paused, zeroes the sensor of channel 1 at one
    // calibrated live reading (the channel given is not used); nothing
    // without an open device.
    void DUDZeroSensor(int channel) override;
    // Always exactly one entry: channel 1.
    void AutoIDAllChannels(std::vector<SAutoIDValue>& values, bool flag) override;
    // The catalogue's ID name of the channel's auto-ID, or empty.
    void AutoIDOneChannel(SAutoIDValue& value) override;
    // The family takes no text commands: traced, 0.
    int DUDCommandToInterface(const std::string& command, int delayMs) override;
    // The 128 bytes from address 0; a negative time-out is 5000 ms.
    int DUDReadSensorDDSMemoryBlock(int channel, unsigned char* buffer, int timeoutMs) override;
    // The 128 bytes at address 0; a negative time-out is 15000 ms.
    int DUDWriteSensorDDSMemoryBlock(int channel, const unsigned char* image, GProgressMonitor* progress,
                                     int timeoutMs) override;
    // Flashes the LED for about 2 s (not while collecting, not without an
    // open device).
    void Identify() override;
    // The six bytes of command 32 in hexadecimal; BAD0DEAD0FAB when the
    // device cannot be asked.
    std::wstring GetDeviceID() override;
    // The family's legal period is its collection period.
    double CalculateLegalSamplePeriod(const GCollectionRecord* record) override;
    // Each family answers these two itself; the base's stand for a family
    // that has not yet.
    double GetMinimumSamplePeriod(double period, const GCollectionRecord* settings, bool flag) override;
    int GetSynchronizationClass() override { return 0; }

    // --- The sensor memory of each family ---
    virtual int DUDReadSensorDDSMemory(unsigned char* buffer, int address, int length, int timeoutMs,
                                       int flags) = 0;
    virtual int DUDWriteSensorDDSMemory(const unsigned char* buffer, int address, int length, int timeoutMs,
                                        int flags) = 0;

    // --- Plain operations ---
    // The device must be open. The setting (0 to 3) the LED's colour byte
    // stands for; 0 when the command fails or the byte is none of them.
    int GetLEDSetting();
    // The device must be open. Command 29 with the setting's colour and
    // brightness (outside 0 to 3: colour 0, brightness 16); its result.
    int SetLEDSetting(int setting);
    // Stops the measurements (command 25) and discards the queued input;
    // true also when the source has no device of the family.
    bool StopMeasurementsAndClear();

    // The source's device when it is of the family, else null.
    GWrenBaseDevice* GetWrenDevice() const;
    // The device exists and is open (whatever the port).
    bool IsWrenDeviceOpen() const;

    // The attached devices' names that no source holds, or for a menu the
    // menu key's text for each, with the kind for each when kinds is given.
    static void ListUnusedPorts(const std::vector<std::wstring>& devices, const wchar_t* menuKey, unsigned kind,
                                bool forMenu, std::vector<std::wstring>* texts, std::vector<unsigned>* kinds);
    // The text of ZUZI_WREN_EVENTS_PERIOD as a number; 0.1 s when it is
    // none.
    static double GetEventsPeriod();

protected:
    using DeviceMaker = std::function<GWrenBaseDevice*(const GPortRef* portRef)>;
    using OpeningCommands = std::function<int(GWrenBaseDevice& device)>;

    // Device opening as every family does it: -1 without a port reference;
    // the reference is copied and the old device deleted; a reference
    // without a port or name leaves the source without a device (0);
    // otherwise the family's device is made and opened, its opening
    // commands sent and, when they succeed, the LED set to 2. A device that
    // did not open or whose commands failed is deleted; the result.
    int InitJotDevice(const GPortRef* portRef, const DeviceMaker& make, const OpeningCommands& open);
    // The family's element (the tag) around the source's elements; nothing
    // while writing is off.
    void WriteFamilyElement(std::wostream& stream, int tag);
    // The auto-ID of the family's built-in sensor, from the catalogue: true
    // when its name is there (the base auto-ID), else 0 and false.
    bool QueryChannelForIDFromCatalogue(int channel, int* autoID);
    // Command 16 into the five bytes, which are cleared first; a short
    // reply is a failure (-1).
    int GetStatus(GWrenBaseDevice& device, unsigned char (&status)[5]);
    // The device, asserted to be of the family.
    GWrenBaseDevice* AssertedWrenDevice(const char* function) const;
    // A live readout of raw readings: their mean, truncated toward zero, in
    // the sensor type's calibrated units. The readings must not be empty.
    static double LiveValueOf(GWrenBaseDevice& device, const std::vector<std::int32_t>& readings,
                              int sensorType);
    // Every pause of the source goes through here, so tests can count or
    // shorten them.
    virtual void SleepMs(unsigned milliseconds);
};
