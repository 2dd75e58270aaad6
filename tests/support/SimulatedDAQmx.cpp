/*
 * Plays the DAQmx library in memory. A test sets up devices, samples, failures and faults. Each
 * DAQmx call takes the lock, reports itself to Enter, stops if the status it gets back is
 * negative, and otherwise acts on the task table. Enter and Live take no lock themselves and rely
 * on their caller holding it. Cleared tasks stay in the table, so a test can still inspect them
 * afterwards.
 */
#include "SimulatedDAQmx.h"

#include <algorithm>
#include <cstring>

SimulatedDAQmx::SimulatedDAQmx()
{
    Install(this);
}

SimulatedDAQmx::~SimulatedDAQmx()
{
    // Installs null rather than whatever was in place before, so these objects do not nest.
    Install(nullptr);
}

void SimulatedDAQmx::AddDevice(const std::string& name, std::uint32_t product)
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    mDevices.emplace_back(name, product);
}

// There is one count for the whole simulation, not one per task: an analog read by any task uses
// it up.
void SimulatedDAQmx::AddAvailable(std::uint32_t samplesPerChannel)
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    mAvailable += samplesPerChannel;
}

// The key must equal the channel text given to DAQmxCreateAIVoltageChan. The function receives the
// scan's index, counted from 0 over the task's life, and runs while the lock is held.
void SimulatedDAQmx::SetSource(const std::string& physical, std::function<double(std::uint64_t)> source)
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    mSources[physical] = std::move(source);
}

void SimulatedDAQmx::SetIdentification(int channelIndex, const std::vector<std::uint16_t>& samples)
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    mIdentification[channelIndex] = samples;
    // Every block is cut or zero-filled to 131 samples: three leading ones and 128 for the memory
    // bytes that SetSmartMemory places after them.
    mIdentification[channelIndex].resize(131, 0);
}

void SimulatedDAQmx::SetResistorReadings(int channelIndex, std::uint16_t reading, std::uint16_t a, std::uint16_t b,
                                         std::uint16_t noSmartSensor)
{
    SetIdentification(channelIndex, {reading, a, b, noSmartSensor});
}

// Puts one byte in each sample, after three zeros, so memory byte 5 is sample 8. Bytes past the
// 128th are cut off by SetIdentification.
void SimulatedDAQmx::SetSmartMemory(int channelIndex, const std::vector<std::uint8_t>& memory)
{
    std::vector<std::uint16_t> samples(3, 0);
    for (std::uint8_t byte : memory)
        samples.push_back(byte);
    SetIdentification(channelIndex, samples);
}

// Lets the call succeed a number of times first: with after = 2, the first two calls return 0 and
// the third and later ones return the status. A second Fail for the same call replaces the first.
// A positive status does not stop the call: it does its work and returns that status.
void SimulatedDAQmx::Fail(const std::string& call, int status, int after)
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    mStatuses[call] = {status, after};
}

// Makes the call throw from Enter instead of returning a status; this takes precedence over a
// status set by Fail.
void SimulatedDAQmx::Fault(const std::string& call)
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    mFaults.insert(call);
}

std::vector<SimulatedDAQmx::Call> SimulatedDAQmx::Calls(const std::string& name) const
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    std::vector<Call> calls;
    for (const Call& call : mCalls)
        if (name.empty() || call.name == name)
            calls.push_back(call);
    return calls;
}

// Finds cleared tasks too, unlike Live.
const SimulatedDAQmx::Task* SimulatedDAQmx::FindTask(TaskHandle task) const
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    auto found = mTasks.find(task);
    return found == mTasks.end() ? nullptr : &found->second;
}

// In order of creation, cleared tasks included.
std::vector<SimulatedDAQmx::TaskHandle> SimulatedDAQmx::TaskHandles() const
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    return mOrder;
}

int SimulatedDAQmx::Enter(const std::string& name, TaskHandle task, const std::string& text,
                          std::vector<double> arguments)
{
    // Recorded before anything can throw or fail, so Calls also shows the attempts that did not
    // succeed.
    mCalls.push_back({name, task, text, std::move(arguments)});
    if (mAbsent || mFaults.count(name))
        throw LibraryFault("simulated library fault in " + name);
    auto status = mStatuses.find(name);
    if (status == mStatuses.end())
        return 0;
    // Counts down the successes left; once it reaches 0 it stays there and the status is returned
    // from then on.
    if (status->second.second > 0)
    {
        --status->second.second;
        return 0;
    }
    return status->second.first;
}

// Null for a handle never given out and for a cleared task, so clearing a task twice fails the
// second time.
SimulatedDAQmx::Task* SimulatedDAQmx::Live(TaskHandle task)
{
    auto found = mTasks.find(task);
    return found == mTasks.end() || found->second.cleared ? nullptr : &found->second;
}

int SimulatedDAQmx::DAQmxGetSysDevNames(char* names, std::uint32_t size)
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    const int status = Enter("DAQmxGetSysDevNames", 0, "", {double(size)});
    if (status < 0)
        return status;
    // The override replaces the list as it stands, which lets a test supply text that AddDevice
    // could not produce.
    std::string text = mDeviceNamesOverride;
    if (!mUseNamesOverride)
    {
        text.clear();
        for (const auto& device : mDevices)
            text += (text.empty() ? "" : ", ") + device.first;
    }
    // "Dev1, Dev2" needs 11 bytes with its terminator; a buffer of 8 receives "Dev1, De" with no
    // terminator, and the status still reports success.
    if (size == 0)
        return -200;
    // As the library does with a long list: as much as fits, unterminated
    // when it fills the buffer.
    std::memcpy(names, text.data(), std::min<size_t>(text.size() + 1, size));
    return status;
}

int SimulatedDAQmx::DAQmxGetDevProductNum(const char* device, std::uint32_t* product)
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    const int status = Enter("DAQmxGetDevProductNum", 0, device);
    if (status < 0)
        return status;
    for (const auto& entry : mDevices)
        if (entry.first == device)
        {
            *product = entry.second;
            return status;
        }
    // *product is left untouched for an unknown device.
    return -200220;
}

// Handles count upwards and are not reused after a clear, so a stale handle cannot reach a newer
// task.
int SimulatedDAQmx::DAQmxCreateTask(const char* name, TaskHandle* task)
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    const int status = Enter("DAQmxCreateTask", 0, name);
    if (status < 0)
        return status;
    *task = mNextTask++;
    mTasks[*task].name = name;
    mOrder.push_back(*task);
    return status;
}

int SimulatedDAQmx::DAQmxClearTask(TaskHandle task)
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    const int status = Enter("DAQmxClearTask", task);
    if (status < 0)
        return status;
    Task* live = Live(task);
    if (!live)
        return -200088;
    // Marked rather than erased: FindTask still shows the channels, clock and scans the task had.
    live->cleared = true;
    live->running = false;
    return status;
}

int SimulatedDAQmx::DAQmxStartTask(TaskHandle task)
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    const int status = Enter("DAQmxStartTask", task);
    if (status < 0)
        return status;
    Task* live = Live(task);
    if (!live)
        return -200088;
    // Only a flag for tests to look at; the reads do not check it.
    live->running = true;
    return status;
}

int SimulatedDAQmx::DAQmxStopTask(TaskHandle task)
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    const int status = Enter("DAQmxStopTask", task);
    if (status < 0)
        return status;
    Task* live = Live(task);
    if (!live)
        return -200088;
    live->running = false;
    return status;
}

int SimulatedDAQmx::DAQmxGetReadAvailSampPerChan(TaskHandle task, std::uint32_t* samplesPerChannel)
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    const int status = Enter("DAQmxGetReadAvailSampPerChan", task);
    if (status < 0)
        return status;
    if (!Live(task))
        return -200088;
    *samplesPerChannel = mAvailable;
    return status;
}

// The time-out and fill mode are recorded but have no effect: the read returns at once, and the
// values are laid out scan by scan, one per channel.
int SimulatedDAQmx::DAQmxReadAnalogF64(TaskHandle task, std::int32_t samplesPerChannel, double timeout,
                                       std::uint32_t fillMode, double* values, std::uint32_t size,
                                       std::int32_t* samplesRead, std::uint32_t*)
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    const int status = Enter("DAQmxReadAnalogF64", task, "",
                                 {double(samplesPerChannel), timeout, double(fillMode), double(size)});
    if (status < 0)
        return status;
    Task* live = Live(task);
    if (!live)
        return -200088;
    const size_t channels = live->analog.size();
    // Asks for no more than is there: 100 requested with 30 available reads 30, and with none
    // available the read succeeds with 0.
    std::int32_t read = std::min<std::int32_t>(samplesPerChannel, static_cast<std::int32_t>(mAvailable));
    // The size counts values, not scans: 30 scans of 4 channels need 120. A negative request is
    // refused as well, and a refusal uses up no samples.
    if (channels == 0 || read < 0 || static_cast<size_t>(read) * channels > size)
        return -200229;
    for (std::int32_t scan = 0; scan < read; ++scan)
        for (size_t c = 0; c < channels; ++c)
        {
            // Continues from earlier reads: after a read of 30 scans, the next begins at k = 30.
            const std::uint64_t k = live->scansRead + static_cast<std::uint64_t>(scan);
            auto source = mSources.find(live->analog[c].physical);
            // Without a source the value tells its channel and scan: the second channel at k = 5
            // gives 2005, so swapped channels or lost scans show up in a test.
            values[static_cast<size_t>(scan) * channels + c] =
                source != mSources.end() ? source->second(k) : 1000.0 * double(c + 1) + double(k);
        }
    live->scansRead += static_cast<std::uint64_t>(read);
    mAvailable -= static_cast<std::uint32_t>(read);
    *samplesRead = read;
    return status;
}

// Serves the identification blocks. It neither uses up mAvailable nor advances scansRead, so a
// repeated read returns the same samples from the start.
int SimulatedDAQmx::DAQmxReadBinaryU16(TaskHandle task, std::int32_t samplesPerChannel, double timeout,
                                       std::uint32_t fillMode, std::uint16_t* values, std::uint32_t size,
                                       std::int32_t* samplesRead, std::uint32_t*)
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    const int status = Enter("DAQmxReadBinaryU16", task, "",
                                 {double(samplesPerChannel), timeout, double(fillMode), double(size)});
    if (status < 0)
        return status;
    Task* live = Live(task);
    if (!live)
        return -200088;
    const size_t channels = live->analog.size();
    // mIdentificationSamplesRead caps the result, which lets a test provoke a short read.
    const std::int32_t read = std::min(samplesPerChannel, mIdentificationSamplesRead);
    if (read < 0 || static_cast<size_t>(read) * channels > size)
        return -200229;
    for (size_t c = 0; c < channels; ++c)
    {
        // The channel index is the digit before "_ID".
        const std::string& physical = live->analog[c].physical;
        const size_t at = physical.rfind("_ID");
        // Takes a single digit: a name ending in "3_ID" gives 3, but "12_ID" gives 2. A name
        // without "_ID" gives -1, and a channel with no block under its index reads zeros.
        const int index = at != std::string::npos && at > 0 ? physical[at - 1] - '0' : -1;
        auto block = mIdentification.find(index);
        for (std::int32_t k = 0; k < read; ++k)
            values[static_cast<size_t>(k) * channels + c] =
                block != mIdentification.end() && static_cast<size_t>(k) < block->second.size()
                    ? block->second[static_cast<size_t>(k)]
                    : 0;
    }
    *samplesRead = read;
    return status;
}

int SimulatedDAQmx::DAQmxWriteDigitalU8(TaskHandle task, std::int32_t samplesPerChannel, std::uint32_t autoStart,
                                        double timeout, std::uint32_t layout, const std::uint8_t* values,
                                        std::int32_t* written, std::uint32_t*)
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    const int status = Enter("DAQmxWriteDigitalU8", task, "",
                                 {double(samplesPerChannel), double(autoStart), timeout, double(layout)});
    if (status < 0)
        return status;
    if (!Live(task))
        return -200088;
    // Keeps the first value alone and reports one sample written, whatever count was asked for;
    // the count itself is in the recorded call.
    mDigitalWrites.push_back(values[0]);
    if (written)
        *written = 1;
    return status;
}

int SimulatedDAQmx::DAQmxCfgSampClkTiming(TaskHandle task, const char* source, double rate, std::int32_t activeEdge,
                                          std::int32_t sampleMode, std::uint64_t samplesPerChannel)
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    const int status = Enter("DAQmxCfgSampClkTiming", task, source,
                                 {rate, double(activeEdge), double(sampleMode), double(samplesPerChannel)});
    if (status < 0)
        return status;
    Task* live = Live(task);
    if (!live)
        return -200088;
    // Replaces any earlier timing. The rate does not pace the reads: samples become available
    // through AddAvailable.
    live->clock = {source, rate, activeEdge, sampleMode, samplesPerChannel};
    return status;
}

int SimulatedDAQmx::DAQmxCreateAIVoltageChan(TaskHandle task, const char* physicalChannel, const char* name,
                                             std::int32_t terminalConfig, double minimum, double maximum,
                                             std::int32_t units, const char* customScale)
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    // The last two arguments are flags, 1 or 0: whether a custom scale was passed, and whether the
    // channel got a non-empty name.
    const int status = Enter("DAQmxCreateAIVoltageChan", task, physicalChannel,
                                 {double(terminalConfig), minimum, maximum, double(units),
                                  customScale ? 1.0 : 0.0, name && *name ? 1.0 : 0.0});
    if (status < 0)
        return status;
    Task* live = Live(task);
    // A dead task and a refused channel give the same status here, unlike the calls that answer
    // -200088 for a dead task.
    if (!live || mRefused.count(physicalChannel))
        return -200170;
    // The order of creation is the order of the values within a scan. The text is kept whole, so a
    // list or range of channels would count as one.
    live->analog.push_back({physicalChannel, terminalConfig, minimum, maximum, units});
    return status;
}

int SimulatedDAQmx::DAQmxCreateDOChan(TaskHandle task, const char* lines, const char* name, std::int32_t grouping)
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    const int status = Enter("DAQmxCreateDOChan", task, lines, {double(grouping), name && *name ? 1.0 : 0.0});
    if (status < 0)
        return status;
    Task* live = Live(task);
    if (!live || mRefused.count(lines))
        return -200170;
    // The lines stay one entry as passed, not split into single lines.
    live->digital.push_back({lines, grouping});
    return status;
}

int SimulatedDAQmx::DAQmxGetSysNIDAQMajorVersion(std::uint32_t* version)
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    const int status = Enter("DAQmxGetSysNIDAQMajorVersion", 0);
    if (status < 0)
        return status;
    *version = mMajor;
    return status;
}

int SimulatedDAQmx::DAQmxGetSysNIDAQMinorVersion(std::uint32_t* version)
{
    std::lock_guard<std::recursive_mutex> hold(mLock);
    const int status = Enter("DAQmxGetSysNIDAQMinorVersion", 0);
    if (status < 0)
        return status;
    *version = mMinor;
    return status;
}
