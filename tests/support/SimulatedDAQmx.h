// The NI-DAQmx library as the tests' Probetrix: installed for its scope, it
// holds devices with names and product numbers, tasks with their AI voltage
// and DO channels and sample clock, a sample source per physical channel,
// the available count the test sets, an identification block per
// identification channel, the digital writes, the version, and fails the
// calls the test names (a negative status, or a fault as an absent library
// raises), logging every call. There is no wire below the library on this
// platform: the simulated device stands at its call boundary.
#pragma once

#include "GDeviceIDs.h"
#include "PlatformDeviceLibraries.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class SimulatedDAQmx : public PlatformDAQmx
{
public:
    struct AIChannel
    {
        std::string physical;
        std::int32_t terminal = 0;
        double minimum = 0.0;
        double maximum = 0.0;
        std::int32_t units = 0;
    };
    struct DOChannel
    {
        std::string lines;
        std::int32_t grouping = 0;
    };
    struct Clock
    {
        std::string source;
        double rate = 0.0;
        std::int32_t edge = 0;
        std::int32_t mode = 0;
        std::uint64_t samplesPerChannel = 0;
    };
    struct Task
    {
        std::string name;
        std::vector<AIChannel> analog;
        std::vector<DOChannel> digital;
        Clock clock;
        bool running = false;
        bool cleared = false;
        // Scans handed out so far.
        std::uint64_t scansRead = 0;
    };
    struct Call
    {
        std::string name;
        TaskHandle task = 0;
        std::string text;
        std::vector<double> arguments;
    };

    // The Probetrix's product number.
    static constexpr std::uint32_t kProbetrix = GDeviceIDs::kProbetrixNIProductNumber;

    SimulatedDAQmx();
    ~SimulatedDAQmx() override;

    void AddDevice(const std::string& name, std::uint32_t product = kProbetrix);
    // The value of the k-th sample of a physical channel; by default
    // 1000 x (index in the task + 1) + k.
    void SetSource(const std::string& physical, std::function<double(std::uint64_t)> source);
    // The identification samples of channel index 0 to 3 (131 values).
    void SetIdentification(int channelIndex, const std::vector<std::uint16_t>& samples);
    // Resistor readings and a memory byte 0 of 0 or 255 (no smart sensor).
    void SetResistorReadings(int channelIndex, std::uint16_t reading, std::uint16_t a, std::uint16_t b,
                             std::uint16_t noSmartSensor = 255);
    // A smart sensor's memory: byte 0 is the marker, byte 1 the auto-ID.
    void SetSmartMemory(int channelIndex, const std::vector<std::uint8_t>& memory);
    // The status of every call of that name after the next `after` ones
    // (negative a failure, positive a warning).
    void Fail(const std::string& call, int status = -200, int after = 0);
    void Fault(const std::string& call);
    // Every call faults, as when the library cannot be loaded.
    void Absent() { mAbsent = true; }
    void RefuseChannel(const std::string& physical) { mRefused.insert(physical); }

    // The calls of a name, or every call.
    std::vector<Call> Calls(const std::string& name = std::string()) const;
    const Task* FindTask(TaskHandle task) const;
    // The tasks made so far, in order.
    std::vector<TaskHandle> TaskHandles() const;

    // Samples per channel that every task reports available; the test sets
    // it while no other thread reads, or adds to it while one may.
    std::uint32_t mAvailable = 0;
    void AddAvailable(std::uint32_t samplesPerChannel);
    std::int32_t mIdentificationSamplesRead = 131;
    std::uint32_t mMajor = 20;
    std::uint32_t mMinor = 1;
    std::vector<std::uint8_t> mDigitalWrites;
    // Answered by the device-name call when set, instead of the devices.
    std::string mDeviceNamesOverride;
    bool mUseNamesOverride = false;

    int DAQmxGetSysDevNames(char* names, std::uint32_t size) override;
    int DAQmxGetDevProductNum(const char* device, std::uint32_t* product) override;
    int DAQmxCreateTask(const char* name, TaskHandle* task) override;
    int DAQmxClearTask(TaskHandle task) override;
    int DAQmxStartTask(TaskHandle task) override;
    int DAQmxStopTask(TaskHandle task) override;
    int DAQmxGetReadAvailSampPerChan(TaskHandle task, std::uint32_t* samplesPerChannel) override;
    int DAQmxReadAnalogF64(TaskHandle task, std::int32_t samplesPerChannel, double timeout, std::uint32_t fillMode,
                           double* values, std::uint32_t size, std::int32_t* samplesRead,
                           std::uint32_t* reserved) override;
    int DAQmxReadBinaryU16(TaskHandle task, std::int32_t samplesPerChannel, double timeout, std::uint32_t fillMode,
                           std::uint16_t* values, std::uint32_t size, std::int32_t* samplesRead,
                           std::uint32_t* reserved) override;
    int DAQmxWriteDigitalU8(TaskHandle task, std::int32_t samplesPerChannel, std::uint32_t autoStart, double timeout,
                            std::uint32_t layout, const std::uint8_t* values, std::int32_t* written,
                            std::uint32_t* reserved) override;
    int DAQmxCfgSampClkTiming(TaskHandle task, const char* source, double rate, std::int32_t activeEdge,
                              std::int32_t sampleMode, std::uint64_t samplesPerChannel) override;
    int DAQmxCreateAIVoltageChan(TaskHandle task, const char* physicalChannel, const char* name,
                                 std::int32_t terminalConfig, double minimum, double maximum, std::int32_t units,
                                 const char* customScale) override;
    int DAQmxCreateDOChan(TaskHandle task, const char* lines, const char* name, std::int32_t grouping) override;
    int DAQmxGetSysNIDAQMajorVersion(std::uint32_t* version) override;
    int DAQmxGetSysNIDAQMinorVersion(std::uint32_t* version) override;

private:
    // Logs the call and answers its scripted failure: a status other than
    // 0 to return, or a raised fault.
    int Enter(const std::string& name, TaskHandle task, const std::string& text = std::string(),
              std::vector<double> arguments = {});
    Task* Live(TaskHandle task);

    mutable std::recursive_mutex mLock;
    std::vector<std::pair<std::string, std::uint32_t>> mDevices;
    std::map<TaskHandle, Task> mTasks;
    std::vector<TaskHandle> mOrder;
    TaskHandle mNextTask = 100;
    std::map<std::string, std::function<double(std::uint64_t)>> mSources;
    std::map<int, std::vector<std::uint16_t>> mIdentification;
    std::map<std::string, std::pair<int, int>> mStatuses;
    std::set<std::string> mFaults;
    std::set<std::string> mRefused;
    bool mAbsent = false;
    std::vector<Call> mCalls;
};
