// The source of the Probetrix interface (type 42) over a GProbetrixDevice:
// one NI-DAQmx channel per connected sensor, identification by resistor or
// smart-sensor memory, live readings and zeroing from short bursts of the
// analog task, the digital output, and the legal sample periods of its
// clock. Channels 1 to 3 are analog, channel 4 the digital one.
#pragma once

#include "ZIVASource.h"

#include <array>
#include <string>
#include <vector>

class GProbetrixDevice;

class ZIVAProbetrixSource : public ZIVASource
{
public:
    static constexpr int kSourceType = 42;
    // The kind code of the listed ports.
    static constexpr unsigned kPortKind = 12;

    explicit ZIVAProbetrixSource(GStdObject* parent);
    ~ZIVAProbetrixSource() override;

    const char* GetClassName() const override { return "ZIVAProbetrixSource"; }

    void WriteToXDUDStream(std::wostream& stream) override;
    // The source's tags, read with its broadcasts suspended.
    bool ProcessTag(GFileIO& reader, int tag) override;
    int Message(int message, void* data) override;
    // -1 without a reference; a reference without a port or display name
    // leaves the source offline (0); otherwise the device is made and
    // opened, and deleted again with the open's result when that fails.
    int InitDevice(const GPortRef* portRef) override;
    // The device has no firmware to ask: version 1.0, shown as "1".
    int DUDTestConnection() override;
    void DUDCreateCollectHandler() override;
    // Zeroes each listed channel's sensor at the mean of a short burst of
    // its channel; nothing when the burst brings no samples.
    void DUDZeroSensors(const std::vector<int>& channels) override;
    // Channels 1 to 4 with the catalogue's names of their auto-IDs; empty
    // when identification failed.
    void AutoIDAllChannels(std::vector<SAutoIDValue>& values, bool flag) override;
    void AutoIDOneChannel(SAutoIDValue& value) override;
    // Kind 0 writes the command's value to the line port, 1 writes 2, 2
    // writes 0.
    void ProcessDeferredCommand(SDeferredCommand* command) override;
    // -1 when the read failed (the buffer is then zeroed).
    int DUDReadSensorDDSMemoryBlock(int channel, unsigned char* buffer, int flag) override;
    // The shortest period the input sensors allow.
    virtual double GetMinimumMeasurementPeriod(const GCollectionRecord* settings);
    // ZUZI_SYNCHRONIZATION_PROBETRIX (default 40).
    int GetSynchronizationClass() override;
    // Reopens the device (which drops its channels) and sets up the
    // controller's sensors of this source again, in its order.
    virtual void ReinitializeInterface();
    // The channel the sensor needs, once it has been accepted.
    void SetupSensor(ZIVASensor* sensor) override;
    // The mean of the sensor's channel in the last burst; the first sensor
    // of the source takes a new burst.
    bool QueryForLiveData(int channel, double* value) override;
    bool IsAnalogChannel(int channel) override { return channel >= 1 && channel <= 3; }
    virtual bool IsSonicChannel(int channel) { return channel == 4; }
    bool IsDigitalChannel(int channel) override { return channel == 4; }
    int GetFirstChannelIndex() override { return 1; }
    int GetLastChannelIndex() override { return 4; }
    int GetDigitalIndexFromChannelIndex(int channel) override { return channel - 4; }
    // Events modes: ZUZI_EVENTS_SAMPLE_PERIOD (0.1 s); otherwise the
    // record's period on the device's clock, never below the minimum.
    double GetCollectionPeriod(const GCollectionRecord* record) override;

    double GetMinimumSamplePeriod(double period, const GCollectionRecord* settings, bool flag) override;
    double CalculateLegalSamplePeriod(const GCollectionRecord* record) override;

    GProbetrixDevice* GetProbetrixDevice() const;
    bool IsChannelSetUp(int channel) const;
    // The installed NI-DAQmx version, "major.minor".
    virtual std::wstring GetNIDAQVersionText() const;

    // The attached Probetrix devices no source holds, or for a menu the
    // connect text for each; kind 12 for each when kinds is given.
    static void GetUnusedPorts(bool asMenuTexts, std::vector<std::wstring>* list, std::vector<unsigned>* kinds);

protected:
    // Every pause of the source goes through here, so tests can shorten it.
    virtual void SleepMs(unsigned milliseconds);

private:
    // Clock, start, wait for enough samples, read them all, stop.
    std::vector<double> ReadBurst(std::uint64_t samplesPerChannel, unsigned enough, bool moreThan);
    // The mean of the sensor's channel among scans; NaN when the channel is
    // not in the task or there are no scans.
    double ChannelMean(const std::vector<double>& scans, int channel) const;
    ZIVASensor* SensorOnChannel(int channel) const;
    std::vector<ZIVASensor*> Sensors() const;

    std::array<bool, 4> mChannelSetUp{};
    std::vector<double> mLiveSamples;
};
