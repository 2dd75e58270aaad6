#include "GProbetrixDevice.h"

#include "GDeviceIDs.h"
#include "GPortKind.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>

namespace
{
// Library constants: volts, the default terminal configuration, the rising
// edge, continuous samples, one channel for all lines, grouping by scan.
const std::int32_t kUnitsVolts = 10348;
const std::int32_t kTerminalDefault = -1;
const std::int32_t kRisingEdge = 10280;
const std::int32_t kContinuousSamples = 10123;
const std::int32_t kOneChannelForAllLines = 1;
const std::uint32_t kGroupByScanNumber = 1;
const std::uint32_t kGroupByChannel = 0;
const double kTimeoutSeconds = 10.0;
const int kChannels = 4;

struct ResistorRow
{
    double resistance;
    int autoID;
};

const ResistorRow kAnalogResistors[] = {{68.0, 17}, {220.0, 9}, {150.0, 8}, {1.5, 15},  {22.0, 16}, {1.0, 13},
                                        {4.7, 12},  {100.0, 18}, {10.0, 10}, {15.0, 10}, {2.2, 1},   {33.0, 2}};
const ResistorRow kDigitalResistors[] = {{15.0, 2}, {22.0, 2}, {10.0, 3}, {33.2, 4}};

std::string Narrow(const std::wstring& text)
{
    return GTextUtils::ConvertWideToNarrow(text);
}

double DividerRatio(double resistance)
{
    const double parallel = resistance * 66.4 / (resistance + 66.4);
    return parallel / (parallel + 33.2);
}

// A temporary task made and cleared within one call.
class ScopedTask
{
public:
    ScopedTask() { mMade = GuardedDAQmx::DAQmxCreateTask("", &mTask) == 0; }
    ~ScopedTask()
    {
        if (mMade)
            GuardedDAQmx::DAQmxClearTask(mTask);
    }
    ScopedTask(const ScopedTask&) = delete;
    ScopedTask& operator=(const ScopedTask&) = delete;
    bool Made() const { return mMade; }
    PlatformDAQmx::TaskHandle Get() const { return mTask; }

private:
    PlatformDAQmx::TaskHandle mTask = 0;
    bool mMade = false;
};
} // namespace

GProbetrixDevice::GProbetrixDevice(GStdObject* owner, const GPortRef* portRef)
    : GDeviceIO(kDeviceType, owner, portRef)
{
    mValuesPerGroup = 4;
}

GProbetrixDevice::~GProbetrixDevice()
{
    if (mOpen)
        Close();
    else if (mAnalogTask || mDigitalTask)
        OSClose();
    OSTerminate();
}

std::string GProbetrixDevice::ChannelName(const std::string& suffix) const
{
    return Narrow(mPortRef.GetLocation()) + suffix;
}

int GProbetrixDevice::OSOpen(const GPortRef* portRef)
{
    if (mAnalogTask || mDigitalTask || !portRef)
        return -1;
    if (!GPortKind::IsOneOf(*portRef, {GPortRef::kUSB}, GetClassName()))
        return -1;
    const std::vector<std::wstring> names = GetAvailableDeviceNames();
    if (std::find(names.begin(), names.end(), portRef->GetLocation()) == names.end())
        return -1;
    mAnalogTaskRunning = false;
    mAnalogChannelCount = 0;
    mAnalogChannels.clear();
    auto analog = std::make_unique<PlatformDAQmx::TaskHandle>(0);
    if (GuardedDAQmx::DAQmxCreateTask("", analog.get()) != 0)
        return -1;
    auto digital = std::make_unique<PlatformDAQmx::TaskHandle>(0);
    if (GuardedDAQmx::DAQmxCreateTask("", digital.get()) != 0)
    {
        // The analog task must not outlive a failed open.
        GuardedDAQmx::DAQmxClearTask(*analog);
        return -1;
    }
    mAnalogTask = std::move(analog);
    mDigitalTask = std::move(digital);
    return 0;
}

int GProbetrixDevice::OSClose()
{
    int result = 0;
    if (mAnalogTask && GuardedDAQmx::DAQmxClearTask(*mAnalogTask) != 0)
        result = -1;
    if (mDigitalTask && GuardedDAQmx::DAQmxClearTask(*mDigitalTask) != 0)
        result = -1;
    mAnalogTask.reset();
    mDigitalTask.reset();
    mAnalogChannelCount = 0;
    mAnalogChannels.clear();
    mAnalogTaskRunning = false;
    return result;
}

int GProbetrixDevice::OSRead(unsigned char*, int* length, int)
{
    if (length)
        *length = 0;
    return 0;
}

int GProbetrixDevice::OSWrite(const unsigned char*, int*)
{
    return 0;
}

int GProbetrixDevice::OSCreateChannel(int channelIndex, int sensorType)
{
    if (!mAnalogTask)
        return 0;
    const std::string n = std::to_string(channelIndex);
    switch (sensorType)
    {
    case 2:
    case 3:
    {
        const bool fiveVolt = sensorType == 2;
        const std::string name = ChannelName("/_sensor" + n + (fiveVolt ? "_5V" : "_10V"));
        if (GuardedDAQmx::DAQmxCreateAIVoltageChan(*mAnalogTask, name.c_str(), "", kTerminalDefault,
                                                   fiveVolt ? 0.0 : -10.0, fiveVolt ? 5.0 : 10.0, kUnitsVolts,
                                                   nullptr) != 0)
            return -1;
        ++mAnalogChannelCount;
        mAnalogChannels.push_back(channelIndex);
        return 0;
    }
    case 4:
    case 6:
    case 7:
    case 10:
    case 11:
    case 12:
    {
        const std::string lines = ChannelName("/_port1/line0:3");
        return GuardedDAQmx::DAQmxCreateDOChan(*mDigitalTask, lines.c_str(), "", kOneChannelForAllLines) == 0 ? 0
                                                                                                               : -1;
    }
    default:
        // The type comes from the sensor catalogue, so an unknown one is
        // reported rather than asserted.
        GUtils::Trace(L"Unsupported Probetrix sensor type " + std::to_wstring(sensorType), __FILE__,
                      "GProbetrixDevice::OSCreateChannel", __LINE__);
        return -1;
    }
}

int GProbetrixDevice::GetScanPosition(int channelIndex) const
{
    for (size_t i = 0; i < mAnalogChannels.size(); ++i)
        if (mAnalogChannels[i] == channelIndex)
            return static_cast<int>(i);
    return -1;
}

void GProbetrixDevice::SetSampleClock(double period, std::uint64_t samplesPerChannel)
{
    if (!mAnalogTask)
        return;
    GuardedDAQmx::DAQmxCfgSampClkTiming(*mAnalogTask, "", 1.0 / period, kRisingEdge, kContinuousSamples,
                                        samplesPerChannel);
}

void GProbetrixDevice::StartAnalogTask()
{
    if (!mAnalogTask)
        return;
    GuardedDAQmx::DAQmxStartTask(*mAnalogTask);
    mAnalogTaskRunning = true;
}

void GProbetrixDevice::StopAnalogTask()
{
    if (!mAnalogTask || !mAnalogTaskRunning)
        return;
    GuardedDAQmx::DAQmxStopTask(*mAnalogTask);
    mAnalogTaskRunning = false;
}

unsigned GProbetrixDevice::GetAvailableSamples()
{
    std::uint32_t available = 0;
    if (!mAnalogTask || GuardedDAQmx::DAQmxGetReadAvailSampPerChan(*mAnalogTask, &available) != 0)
        return 0;
    return available;
}

void GProbetrixDevice::OSReadAnalogSamples(std::vector<double>* out, int maximum)
{
    if (!mAnalogTask)
        return;
    if (!GUtils::Assert(out != nullptr, __FILE__, "GProbetrixDevice::OSReadAnalogSamples", __LINE__))
        return;
    out->clear();
    // Without an analog channel there are no scans, and no stride to divide by.
    const int channels = mAnalogChannelCount;
    if (channels <= 0)
        return;
    std::uint64_t samples = GetAvailableSamples();
    if (maximum != -1)
    {
        const std::uint64_t limit = maximum < 0 ? 0 : static_cast<std::uint64_t>(maximum / channels);
        if (samples >= limit)
            samples = limit;
    }
    // The library counts in 32-bit values.
    samples = std::min<std::uint64_t>(samples, static_cast<std::uint64_t>(INT32_MAX / channels));
    std::vector<double> buffer(static_cast<size_t>(samples) * static_cast<size_t>(channels), 0.0);
    std::int32_t read = 0;
    if (GuardedDAQmx::DAQmxReadAnalogF64(*mAnalogTask, static_cast<std::int32_t>(samples), kTimeoutSeconds,
                                         kGroupByScanNumber, buffer.data(),
                                         static_cast<std::uint32_t>(buffer.size()), &read, nullptr) != 0)
        read = 0;
    if (read < 0 || static_cast<std::uint64_t>(read) > samples)
        read = 0;
    GUtils::Trace(L"Number of samples available on the probetrix: " + std::to_wstring(read), __FILE__,
                  "GProbetrixDevice::OSReadAnalogSamples", __LINE__);
    GUtils::Trace(L"Timestamp: " + std::to_wstring(GTimeUtils::GetMilliseconds()), __FILE__,
                  "GProbetrixDevice::OSReadAnalogSamples", __LINE__);
    buffer.resize(static_cast<size_t>(read) * static_cast<size_t>(channels));
    *out = std::move(buffer);
}

void GProbetrixDevice::WriteDigitalOutput(int value)
{
    if (!mDigitalTask)
        return;
    const std::uint8_t byte = static_cast<std::uint8_t>(value & 0xFF);
    GuardedDAQmx::DAQmxWriteDigitalU8(*mDigitalTask, 1, 1, kTimeoutSeconds, kGroupByChannel, &byte, nullptr,
                                      nullptr);
}

void GProbetrixDevice::OSAutoIDSensors(std::vector<int>* out)
{
    if (!GUtils::Assert(out != nullptr, __FILE__, "GProbetrixDevice::OSAutoIDSensors", __LINE__))
        return;
    ScopedTask task;
    for (int n = 0; n < kChannels; ++n)
    {
        const std::string name = ChannelName("/_sensor" + std::to_string(n) + "_ID");
        if (GuardedDAQmx::DAQmxCreateAIVoltageChan(task.Get(), name.c_str(), "", kTerminalDefault, 0.0, 5.0,
                                                   kUnitsVolts, nullptr) != 0)
            GUtils::Trace(L"Call to DAQmxCreateAIVoltageChan failed.", __FILE__, "GProbetrixDevice::OSAutoIDSensors",
                          __LINE__);
    }
    std::array<std::uint16_t, kIdentificationSamples * kChannels> buffer{};
    std::int32_t read = 0;
    if (GuardedDAQmx::DAQmxReadBinaryU16(task.Get(), kIdentificationSamples, kTimeoutSeconds, kGroupByScanNumber,
                                         buffer.data(), static_cast<std::uint32_t>(buffer.size()), &read,
                                         nullptr) != 0)
        read = 0;
    if (read != kIdentificationSamples && read != kChannels)
    {
        GUtils::Trace(L"Probetrix AutoID returned the wrong number of samples!", __FILE__,
                      "GProbetrixDevice::OSAutoIDSensors", __LINE__);
        return;
    }
    for (int i = 0; i < kChannels; ++i)
    {
        auto sample = [&](int k) { return buffer[static_cast<size_t>(k * kChannels + i)]; };
        if (sample(3) != 0 && sample(3) != 255)
            out->push_back(sample(4));
        else
            out->push_back(IdentifyResistor(i, sample(0), sample(1), sample(2)));
    }
}

int GProbetrixDevice::IdentifyResistor(int channelIndex, double reading, double referenceA, double referenceB)
{
    const double ratioA = DividerRatio(2.466);
    const double ratioB = DividerRatio(158.015);
    const double offset = (ratioB * referenceA - ratioA * referenceB) / (ratioB - ratioA);
    const double gain = (referenceB - offset) / ratioB;
    // Reference readings that coincide (no sensor, nothing read) say nothing.
    if (!(std::fabs(gain) > 0.0) || !std::isfinite(gain))
        return 0;
    auto resistance = [&](double t1, double t2)
    {
        const double h = (reading - offset) / (gain * t1);
        return 2204.48 * t2 * h / (66.4 - h * (33.2 * t2 + 66.4));
    };
    const double low = resistance(0.997, 1.00175);
    const double high = resistance(1.004, 0.99825);
    auto near = [](double x, double r) { return 0.894 * r <= x && x <= 1.106 * r; };
    int autoID = 0;
    auto scan = [&](const auto& table)
    {
        for (const ResistorRow& row : table)
            if (near(row.resistance, high) || near(row.resistance, low))
                autoID = row.autoID;
    };
    if (channelIndex < 3)
        scan(kAnalogResistors);
    else
        scan(kDigitalResistors);
    return autoID;
}

int GProbetrixDevice::ReadSmartSensorMemory(int channelIndex, unsigned char* buffer)
{
    if (!buffer)
        return -1;
    // A failed read must not hand stale bytes on as a sensor's memory.
    std::memset(buffer, 0, kMemorySize);
    ScopedTask task;
    const std::string name = ChannelName("/_sensor" + std::to_string(channelIndex) + "_ID");
    if (GuardedDAQmx::DAQmxCreateAIVoltageChan(task.Get(), name.c_str(), "", kTerminalDefault, 0.0, 5.0, kUnitsVolts,
                                               nullptr) != 0)
        return -1;
    std::array<std::uint16_t, kIdentificationSamples> samples{};
    std::int32_t read = 0;
    if (GuardedDAQmx::DAQmxReadBinaryU16(task.Get(), kIdentificationSamples, kTimeoutSeconds, kGroupByScanNumber,
                                         samples.data(), static_cast<std::uint32_t>(samples.size()), &read,
                                         nullptr) != 0 ||
        read < kIdentificationSamples)
        return -1;
    for (int i = 0; i < kMemorySize; ++i)
        buffer[i] = static_cast<unsigned char>(samples[static_cast<size_t>(i + 3)] & 0xFF);
    return 0;
}

std::wstring GProbetrixDevice::GetNIDAQVersionText()
{
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    GuardedDAQmx::DAQmxGetSysNIDAQMajorVersion(&major);
    GuardedDAQmx::DAQmxGetSysNIDAQMinorVersion(&minor);
    return GTextUtils::ConvertNumberToString(major, 3, 0, false) + L"." +
           GTextUtils::ConvertNumberToString(minor, 3, 0, false);
}

std::vector<std::wstring> GProbetrixDevice::GetAvailableDeviceNames()
{
    std::vector<std::wstring> found;
    std::array<char, 2048> names{};
    if (GuardedDAQmx::DAQmxGetSysDevNames(names.data(), static_cast<std::uint32_t>(names.size())) != 0)
        return found;
    // Never past the buffer, whatever the library left in it.
    names.back() = '\0';
    const std::string text(names.data());
    size_t start = 0;
    while (start <= text.size())
    {
        size_t end = text.find(',', start);
        if (end == std::string::npos)
            end = text.size();
        std::string name = text.substr(start, end - start);
        const size_t first = name.find_first_not_of(" \t");
        const size_t last = name.find_last_not_of(" \t");
        name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
        if (!name.empty())
        {
            std::uint32_t product = 0;
            if (GuardedDAQmx::DAQmxGetDevProductNum(name.c_str(), &product) == 0 &&
                product == static_cast<std::uint32_t>(GDeviceIDs::kProbetrixNIProductNumber))
                found.push_back(GTextUtils::ConvertNarrowToWide(name));
        }
        start = end + 1;
    }
    return found;
}

double Probetrix::GetAllowableDeltaT(double period)
{
    const double fastest = 1.0 / 48000.0;
    if (std::isnan(period) || std::isinf(period) || period < fastest)
        period = fastest;
    const double result = std::floor(period * 24000000.0 + 0.5) / 24000000.0;
    GUtils::Assert(1.0 / result <= 48000.0 * (1.0 + 1e-12), __FILE__, "Probetrix::GetAllowableDeltaT", __LINE__);
    return result;
}

bool Probetrix::IsDigitalChannel(int channel)
{
    return channel == 4;
}
