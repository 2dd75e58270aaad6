// The Probetrix interface: three analog sensor channels and a fourth wired
// to a digital line port, all reached through NI-DAQmx tasks (the guarded
// calls of PlatformDAQmx) rather than a byte stream. The port reference's
// location is the NI-DAQmx device name.
#pragma once

#include "GDeviceIO.h"
#include "PlatformDeviceLibraries.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GProbetrixDevice : public GDeviceIO
{
public:
    static constexpr int kDeviceType = 54;
    // Samples per channel of an identification read: three resistor
    // readings, then the 128 bytes of a smart sensor's memory.
    static constexpr int kIdentificationSamples = 131;
    static constexpr int kMemorySize = 128;

    GProbetrixDevice(GStdObject* owner, const GPortRef* portRef);
    ~GProbetrixDevice() override;

    const char* GetClassName() const override { return "GProbetrixDevice"; }

    // Adds the channel a sensor of the type needs on channel index 0 to 3:
    // an analog input for types 2 (5 V) and 3 (10 V), the digital line port
    // for the digital types. 0 when done or when there is no analog task;
    // -1 when the library refused it or the type is not supported.
    virtual int OSCreateChannel(int channelIndex, int sensorType);
    // Sample clock of the analog task: 1 / period, rising edge, continuous.
    void SetSampleClock(double period, std::uint64_t samplesPerChannel);
    void StartAnalogTask();
    void StopAnalogTask();
    bool IsAnalogTaskRunning() const { return mAnalogTaskRunning; }
    // Samples per channel acquired and not yet read; 0 when unknown.
    unsigned GetAvailableSamples();
    // The available scans, interleaved channel by channel in task order, at
    // most maximum values (-1: no limit). Nothing without analog channels.
    virtual void OSReadAnalogSamples(std::vector<double>* out, int maximum);
    // The value's low 8 bits to the line port.
    void WriteDigitalOutput(int value);
    // The four channels' auto-ID numbers; empty when the identification
    // read failed.
    virtual void OSAutoIDSensors(std::vector<int>* out);
    // The smart-sensor memory of channel index 0 to 3 into 128 bytes. The
    // buffer is zeroed first; -1 when the read failed or came short.
    virtual int ReadSmartSensorMemory(int channelIndex, unsigned char* buffer);
    // "major.minor" of the installed NI-DAQmx.
    std::wstring GetNIDAQVersionText();
    // The NI-DAQmx devices that are Probetrix interfaces, in the library's
    // order; empty when the library is missing.
    static std::vector<std::wstring> GetAvailableDeviceNames();

    // The number of channels in the analog task: the stride of its scans.
    int GetAnalogChannelCount() const { return mAnalogChannelCount; }
    // Where channel index 0 to 3 stands within each scan; -1 when it is not
    // in the analog task.
    int GetScanPosition(int channelIndex) const;
    // The auto-ID number of a sensor's resistor from its raw reading and the
    // two reference readings; channel index 3 uses the digital channel's
    // table.
    static int IdentifyResistor(int channelIndex, double reading, double referenceA, double referenceB);

protected:
    int OSOpen(const GPortRef* portRef) override;
    int OSClose() override;
    int OSBytesAvailable() override { return 0; }
    int OSRead(unsigned char* buffer, int* length, int maximum) override;
    int OSWrite(const unsigned char* bytes, int* length) override;
    int OSClearIO() override { return 0; }

    std::unique_ptr<PlatformDAQmx::TaskHandle> mAnalogTask;
    std::unique_ptr<PlatformDAQmx::TaskHandle> mDigitalTask;
    int mAnalogChannelCount = 0;
    bool mAnalogTaskRunning = false;
    // The channel index of each analog channel, in task order.
    std::vector<int> mAnalogChannels;

private:
    bool IsDeviceOpen() const { return mAnalogTask != nullptr; }
    std::string ChannelName(const std::string& suffix) const;
};

namespace Probetrix
{
// The nearest period the device's clock makes: at least 1/48000 s, in
// ticks of 1/24,000,000 s.
double GetAllowableDeltaT(double period);
// Channel 4 is the digital one.
bool IsDigitalChannel(int channel);
} // namespace Probetrix
