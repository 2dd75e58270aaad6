/*
 * Answers the PlatformJotIO calls from devices held in memory, so that tests can run device code
 * with no hardware. Each Jot call locks the mutex and logs itself before acting, so failed calls
 * show in the log too; most then take a status the test queued, if there is one. Commands from
 * both send calls go through Answer, which changes the device's state and builds the reply bytes.
 * No thread produces readings: Due makes those whose time has come whenever a call needs them, so
 * the clock and the polling drive the flow. Handles are positions in the device list plus one.
 */
#include "SimulatedJotIO.h"

#include "GTimeUtils.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
const int kStart = 24;
const int kStop = 25;
const int kReset = 26;
const int kFirmware = 16;
const int kSetLED = 29;
const int kGetLED = 30;
const int kDeviceID = 32;
const int kSensorID = 40;
const int kAnalogInput = 41;
const int kPeriodCommand = 27;
const int kSetDAC = 31;
const int kReadDAC = 43;
const int kStatus = 48;
const int kLoggedValues = 49;
// A product number, not a command: it is compared with a device's product and changes how Answer
// treats start, reset, status and logged values.
const int kMotionDetector = 4;

// Appends four bytes, least significant first: 258 becomes 2, 1, 0, 0 and -1 becomes four bytes of
// 255.
void PutLittle32(std::vector<unsigned char>& bytes, std::int32_t value)
{
    // Unsigned, so that the shifts below bring in zeros and not copies of the sign bit.
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<unsigned char>(bits >> (8 * i)));
}
} // namespace

SimulatedJotIO::SimulatedJotIO()
{
    PlatformJotIO::Install(this);
}

SimulatedJotIO::~SimulatedJotIO()
{
    // Installs null and not an earlier object, so the lifetimes of two of these objects should not
    // overlap.
    PlatformJotIO::Install(nullptr);
}

// The new device goes to the end of the list, which fixes its handle: the first is 1, the second
// 2. It must be opened before the handle works in Find.
SimulatedJotIO::Device& SimulatedJotIO::AddDevice(int vendor, int product, const std::string& name)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Device& device = mDevices.emplace_back();
    device.vendor = vendor;
    device.product = product;
    device.name = name;
    return device;
}

// Answers null for handle 0, for one past the end of the list and for a device that is not open,
// which is how calls after JotCloseDevice come to fail. The callers hold the mutex.
SimulatedJotIO::Device* SimulatedJotIO::Find(Handle handle)
{
    if (handle == 0 || handle > mDevices.size())
        return nullptr;
    Device& device = mDevices[handle - 1];
    return device.open ? &device : nullptr;
}

// Unlike Find, this reaches a closed device as well, so a test can look at its state after the
// close. A handle past the end throws std::out_of_range.
SimulatedJotIO::Device& SimulatedJotIO::DeviceOf(Handle handle)
{
    return mDevices.at(handle - 1);
}

// Searches from the back, so that of several devices with one name the newest is meant, in keeping
// with JotOpenDevice.
SimulatedJotIO::Device& SimulatedJotIO::Named(const std::string& name)
{
    for (auto device = mDevices.rbegin(); device != mDevices.rend(); ++device)
        if (device->name == name)
            return *device;
    // This index is one past the last device, so an unknown name throws std::out_of_range here.
    return mDevices.at(mDevices.size());
}

// A tick in the future keeps the reading out of sight until the clock reaches it. Add readings in
// tick order: Due counts those whose time has come, while the reads take from the front of the
// queue.
void SimulatedJotIO::Arrive(const std::string& name, std::uint32_t tick, std::int32_t value)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Named(name).queue.emplace_back(tick, value);
}

// Queued statuses are used up one per call, in order. For the calls that return a status, a 0 lets
// one call through: queue 0 and then -1 to make the second call fail. For those that return a
// count or a handle, the value itself is the answer, 0 included.
void SimulatedJotIO::Fail(const std::string& function, int status)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    mScripted[function].push_back(status);
}

// Changes page 1 of the stored memory, not the held record, so code under test sees the new values
// only after the next JotReadSensorMemory of that page.
void SimulatedJotIO::ReportChromatograph(Device& device, const std::string& state, float temperature,
                                         const std::string& pressure)
{
    std::array<unsigned char, 128>& record = device.pages[1];
    // Cleared first so that a short text leaves no tail of a longer one: a state of five
    // characters is followed by two zero bytes. Longer states are cut at seven.
    std::fill(record.begin() + 101, record.begin() + 108, 0);
    std::copy_n(state.begin(), std::min<std::size_t>(state.size(), 7), record.begin() + 101);
    // The float's bit pattern goes to bytes 78 to 81, lowest byte first: 1.0 is 0x3F800000 and is
    // stored as 0, 0, 0x80, 0x3F.
    std::uint32_t bits = 0;
    std::memcpy(&bits, &temperature, sizeof bits);
    for (int i = 0; i < 4; ++i)
        record[static_cast<std::size_t>(78 + i)] = static_cast<unsigned char>(bits >> (8 * i));
    std::fill(record.begin() + 120, record.begin() + 124, 0);
    std::copy_n(pressure.begin(), std::min<std::size_t>(pressure.size(), 4), record.begin() + 120);
}

// The reverse of the temperature step in ReportChromatograph. The offset is not checked and must
// lie between 0 and 124 to leave room for four bytes.
float SimulatedJotIO::RecordFloat(const std::array<unsigned char, 128>& record, int offset)
{
    std::uint32_t bits = 0;
    // Starts at the highest byte, since each turn shifts the bytes already taken up by eight bits.
    for (int i = 3; i >= 0; --i)
        bits = (bits << 8) | record[static_cast<std::size_t>(offset + i)];
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Like Fail, but tied to a command byte, so that one command can fail while others pass. Both send
// calls look here before they look at the statuses queued under their own name.
void SimulatedJotIO::FailCommand(int command, int status)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    mScriptedCommands[command].push_back(status);
}

// Returns a copy, so the caller can go through it while other threads go on logging.
std::vector<SimulatedJotIO::Call> SimulatedJotIO::Calls() const
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    return mCalls;
}

std::vector<SimulatedJotIO::Call> SimulatedJotIO::Calls(const std::string& name) const
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    std::vector<Call> calls;
    for (const Call& call : mCalls)
        if (call.name == name)
            calls.push_back(call);
    return calls;
}

// Lists the command bytes in the order sent, including those that were made to fail, as the log
// entry is written before the status is looked up.
std::vector<int> SimulatedJotIO::Commands() const
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    std::vector<int> commands;
    // Both send calls log the command as their first argument, which the at(0) below relies on.
    for (const Call& call : mCalls)
        if (call.name == "JotSendCmd" || call.name == "JotSendCmdAndGetResponse")
            commands.push_back(static_cast<int>(call.arguments.at(0)));
    return commands;
}

int SimulatedJotIO::Count(const std::string& name) const
{
    return static_cast<int>(Calls(name).size());
}

// Empties the log alone; devices, queued statuses and pending replies stay as they are.
void SimulatedJotIO::ClearLog()
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    mCalls.clear();
}

// The caller must hold the mutex. The thread's id is kept so that a test can tell which thread
// made the call.
void SimulatedJotIO::Log(const std::string& name, Handle handle, std::vector<double> arguments, std::string text,
                         std::vector<unsigned char> bytes)
{
    mCalls.push_back(Call{name, handle, std::move(arguments), std::move(text), std::move(bytes),
                          std::this_thread::get_id()});
}

// Leaves the status untouched when nothing is queued, so a caller can set its normal answer first
// and have it replaced only by a scripted one, as JotGetVersion and JotCountDevices do.
bool SimulatedJotIO::Scripted(const std::string& function, int& status)
{
    auto found = mScripted.find(function);
    if (found == mScripted.end() || found->second.empty())
        return false;
    status = found->second.front();
    found->second.pop_front();
    return true;
}

bool SimulatedJotIO::ScriptedCommand(int command, int& status)
{
    auto found = mScriptedCommands.find(command);
    if (found == mScriptedCommands.end() || found->second.empty())
        return false;
    status = found->second.front();
    found->second.pop_front();
    return true;
}

// Brings the queue up to the present and returns how many readings can be taken now. With the next
// reading due at 1000, a period of 50 ms and the clock at 1120, it adds readings for 1000, 1050
// and 1100 and leaves 1150 as the next.
int SimulatedJotIO::Due(Device& device)
{
    const std::uint32_t now = GTimeUtils::GetMilliseconds();
    // At least 1 ms, because a period rounded to 0 would keep the loop below from ever moving
    // forward.
    const auto periodMs = static_cast<std::uint32_t>(std::max(1.0, std::round(device.period * 1000.0)));
    // The signed difference stays right when the 32-bit clock wraps: at 5, a reading due at
    // 0xFFFFFFFB is 10 ms old and counts as due. A negative burstLeft means no limit, and 0 a
    // finished burst.
    while (device.running && device.generator && device.burstLeft != 0 &&
           static_cast<std::int32_t>(now - device.nextDue) >= 0)
    {
        if (device.burstLeft > 0)
            --device.burstLeft;
        // Stamped with the time it was due, not the time of the poll, so late polling does not
        // bunch the readings.
        device.queue.emplace_back(device.nextDue, device.generator(device.generated++));
        device.nextDue += periodMs;
    }
    // The queue's size would be too large here, since Arrive may have added readings with later
    // ticks.
    return static_cast<int>(std::count_if(device.queue.begin(), device.queue.end(), [now](const auto& reading)
                                          { return static_cast<std::int32_t>(now - reading.first) >= 0; }));
}

// Plays the trigger of an armed run: the values become the device's logged data and the arming is
// used up, so a second call returns false until the device is armed again.
bool SimulatedJotIO::LogArmedRun(const std::string& name, const std::vector<std::int32_t>& values,
                                 unsigned char signature)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Device& device = Named(name);
    if (device.armed <= 0)
        return false;
    // No more than the number asked for when arming: armed for 100, a run of 150 values keeps the
    // first 100.
    const std::size_t taken = std::min(values.size(), static_cast<std::size_t>(device.armed));
    device.logged.assign(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(taken));
    device.signature = signature;
    device.armed = 0;
    return true;
}

// Works in three steps: what is special to the motion detector, then the command's effect on the
// device, then the reply. The callers hold the mutex and have already dealt with scripted
// failures, so a command that was made to fail changes nothing.
std::vector<unsigned char> SimulatedJotIO::Answer(Device& device, int command, const unsigned char* parameters,
                                                  int count)
{
    if (device.product == kMotionDetector)
    {
        // Only the extra work of this product; the common reset in the switch below still stops
        // the device and empties its queue.
        if (command == kReset && parameters && count >= 2)
        {
            device.mode = parameters[0];
            if (parameters[1] == 1)
            {
                device.logged.clear();
                device.storedCount = 0;
                device.armed = 0;
            }
        }
        // No limit by default; a start with three or more parameter bytes replaces this with a
        // count or arms the device.
        if (command == kStart)
            device.burstLeft = -1;
        if (command == kStart && parameters && count >= 3)
        {
            // The count has its low byte first: 44 and 1 give 44 + 256 = 300.
            const int wanted = parameters[1] | (parameters[2] << 8);
            if (parameters[0] == 1)
            {
                device.armed = wanted;
                // Leaves before the switch, so an armed device is not running and makes no
                // readings; its data comes from LogArmedRun.
                return {};
            }
            device.burstLeft = wanted;
        }
    }
    switch (command)
    {
    case kStart:
        device.running = true;
        // The first reading falls one period after the start, not at the start itself.
        device.nextDue = GTimeUtils::GetMilliseconds() +
                         static_cast<std::uint32_t>(std::max(1.0, std::round(device.period * 1000.0)));
        break;
    case kStop:
        // Must come before running is cleared: Due makes nothing for a stopped device, so readings
        // due since the last poll would be lost.
        Due(device);
        device.running = false;
        break;
    case kReset:
        device.running = false;
        device.queue.clear();
        break;
    case kSetLED:
        if (parameters && count > 0)
            device.led = parameters[0];
        if (parameters && count > 1)
            device.ledBrightness = parameters[1];
        break;
    case kAnalogInput:
        if (parameters && count > 0)
            device.analogInput = parameters[0];
        break;
    // The bytes 50, 0, 0, 0 set 0.05 s. A reading already scheduled keeps its time, and the new
    // period counts from there on.
    case kPeriodCommand:
        // Milliseconds, least significant byte first.
        if (parameters && count >= 4)
            device.period = (parameters[0] | parameters[1] << 8 | parameters[2] << 16 | parameters[3] << 24) / 1000.0;
        break;
    case kSetDAC:
        // The byte is taken as signed, so 255 is stored as -1; kReadDAC turns it back into the
        // same byte.
        if (parameters && count > 0)
            device.dac = static_cast<signed char>(parameters[0]);
        break;
    default:
        break;
    }
    // A reply set by the test takes the place of the built-in one, but the command's effect above
    // has already happened.
    auto set = device.replies.find(command);
    if (set != device.replies.end())
        return set->second;
    switch (command)
    {
    case kFirmware:
        return device.firmware;
    case kReadDAC:
        return {static_cast<unsigned char>(static_cast<signed char>(device.dac))};
    case kGetLED:
        return {static_cast<unsigned char>(device.led), static_cast<unsigned char>(device.ledBrightness)};
    case kDeviceID:
        return device.deviceID;
    case kSensorID:
    {
        std::vector<unsigned char> reply;
        PutLittle32(reply, device.sensorID);
        return reply;
    }
    case kLoggedValues:
    {
        // The number of values wanted is in the third and fourth bytes, low byte first. With fewer
        // than four bytes it is 0, and the reply is just its leading byte.
        const int wanted = parameters && count >= 4 ? parameters[2] | (parameters[3] << 8) : 0;
        if (device.product == kMotionDetector)
        {
            // Queues the readings due by now, so that a running device can hand them out in this
            // reply.
            Due(device);
            std::vector<unsigned char> reply{device.signature};
            // Logged values go first, then queued readings, four bytes each after the signature:
            // two values make 9 bytes. When both run out the reply is simply shorter. Values sent
            // are removed, so the next request carries on from there.
            for (int k = 0; k < wanted; ++k)
            {
                if (!device.logged.empty())
                {
                    PutLittle32(reply, device.logged.front());
                    device.logged.pop_front();
                }
                else if (!device.queue.empty())
                {
                    PutLittle32(reply, device.queue.front().second);
                    device.queue.pop_front();
                }
            }
            return reply;
        }
        // Other products lead with a zero byte and send logged values only, never queued readings.
        std::vector<unsigned char> reply{0};
        for (int k = 0; k < wanted && !device.logged.empty(); ++k)
        {
            PutLittle32(reply, device.logged.front());
            device.logged.pop_front();
        }
        return reply;
    }
    default:
        break;
    }
    if (command == kStatus)
    {
        // Due also makes any readings that are late, so the count is current at the moment of the
        // status. It is sent low byte first in the third and fourth bytes: 300 goes out as 44 and
        // 1.
        const int stored = device.storedCount + static_cast<int>(device.logged.size()) + Due(device);
        const unsigned char flags =
            static_cast<unsigned char>((device.running ? 1 : 0) | (device.product == kMotionDetector ? device.flags : 0));
        return {flags, 0, static_cast<unsigned char>(stored & 0xFF), static_cast<unsigned char>((stored >> 8) & 0xFF),
                device.product == kMotionDetector ? device.signature : static_cast<unsigned char>(0), 0};
    }
    // Commands with no data, such as start and stop, get an empty reply, which still counts as a
    // reply for JotGetNextResponse.
    return {};
}

void SimulatedJotIO::JotInit()
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log("JotInit", 0, {});
}

int SimulatedJotIO::JotGetVersion(int* major, int* minor)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log("JotGetVersion", 0, {});
    // Stays the answer unless a scripted status replaces it. The version numbers are written only
    // when the final status is 0.
    int status = versionStatus;
    Scripted("JotGetVersion", status);
    if (status == 0)
    {
        *major = versionMajor;
        *minor = versionMinor;
    }
    return status;
}

int SimulatedJotIO::JotCountDevices(int vendor, int product)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log("JotCountDevices", 0, {static_cast<double>(vendor), static_cast<double>(product)});
    int count = static_cast<int>(std::count_if(mDevices.begin(), mDevices.end(), [&](const Device& device)
                                               { return device.vendor == vendor && device.product == product; }));
    // The scripted value replaces the count itself, so a test can report devices that are not in
    // the list.
    Scripted("JotCountDevices", count);
    return count;
}

int SimulatedJotIO::JotGetDeviceName(char* buffer, int size, int vendor, int product, int index)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log("JotGetDeviceName", 0,
        {static_cast<double>(size), static_cast<double>(vendor), static_cast<double>(product),
         static_cast<double>(index)});
    int status = 0;
    if (Scripted("JotGetDeviceName", status) && status != 0)
        return status;
    // Counts only devices that match vendor and product, as the increment is reached only after
    // both comparisons hold. With products A, B, A in the list, index 1 for A names the third
    // device.
    int seen = 0;
    for (const Device& device : mDevices)
        if (device.vendor == vendor && device.product == product && seen++ == index)
        {
            if (device.nameFails)
                return -1;
            std::strncpy(buffer, device.name.c_str(), static_cast<std::size_t>(size));
            return 0;
        }
    return -1;
}

PlatformJotIO::Handle SimulatedJotIO::JotOpenDevice(const char* name, int vendor, int product, int flags)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log("JotOpenDevice", 0, {static_cast<double>(vendor), static_cast<double>(product), static_cast<double>(flags)},
        name ? name : "");
    int status = 0;
    // A scripted value is returned as the handle, and no device is marked open. A 0 counts here
    // too, and plays an open that fails.
    if (Scripted("JotOpenDevice", status))
        return static_cast<Handle>(status);
    // The newest of the name that is not open: tests add a device for each
    // transport they make.
    for (std::size_t i = mDevices.size(); i-- > 0;)
        if (name && !mDevices[i].open && mDevices[i].name == name && mDevices[i].vendor == vendor &&
            mDevices[i].product == product)
        {
            // This makes the handle valid for Find, and makes the next open of the same name pass
            // over this device to an older one.
            mDevices[i].open = true;
            return i + 1;
        }
    return 0;
}

void SimulatedJotIO::JotAfterOpen(Handle device)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log("JotAfterOpen", device, {});
}

// A handle that is unknown or already closed is logged and otherwise ignored. The device keeps its
// queue and settings, so opening it again finds them as they were.
void SimulatedJotIO::JotCloseDevice(Handle handle)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log("JotCloseDevice", handle, {});
    if (Device* device = Find(handle))
        device->open = false;
}

int SimulatedJotIO::JotClearIO(Handle handle)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log("JotClearIO", handle, {});
    int status = 0;
    if (Scripted("JotClearIO", status) && status != 0)
        return status;
    Device* device = Find(handle);
    if (!device)
        return -1;
    // Makes the late readings first so that they are thrown away below; otherwise they would turn
    // up at the next poll as if they had come after the clear. Readings with a later tick stay
    // queued.
    Due(*device);
    const std::uint32_t now = GTimeUtils::GetMilliseconds();
    while (!device->queue.empty() && static_cast<std::int32_t>(now - device->queue.front().first) >= 0)
        device->queue.pop_front();
    device->hasPending = false;
    return 0;
}

int SimulatedJotIO::JotSendCmd(Handle handle, unsigned char command, const unsigned char* parameters, int count)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    // With null parameters the range is empty, whatever the count says.
    Log("JotSendCmd", handle, {static_cast<double>(command), static_cast<double>(count)}, {},
        std::vector<unsigned char>(parameters, parameters + (parameters ? count : 0)));
    int status = 0;
    // A status queued for the command is taken first, and then the one for the function stays
    // queued for a later call. A scripted 0 carries on as normal.
    if ((ScriptedCommand(command, status) || Scripted("JotSendCmd", status)) && status != 0)
        return status;
    Device* device = Find(handle);
    if (!device)
        return -1;
    // The command takes effect now, not when the reply is fetched. There is room for one reply, so
    // a second send before JotGetNextResponse replaces the first.
    device->pending = Answer(*device, command, parameters, count);
    device->hasPending = true;
    return 0;
}

// Hands out the reply left by JotSendCmd once; asking again, or after JotClearIO, returns -1. It
// never waits: the timeout is only logged.
int SimulatedJotIO::JotGetNextResponse(Handle handle, unsigned char* reply, int* replyLength, int* value,
                                       bool* lastReply, int timeoutMs)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log("JotGetNextResponse", handle, {static_cast<double>(timeoutMs)});
    int status = 0;
    if (Scripted("JotGetNextResponse", status) && status != 0)
        return status;
    Device* device = Find(handle);
    if (!device || !device->hasPending)
        return -1;
    device->hasPending = false;
    // The full length is reported even if the buffer is smaller: a reply of 6 bytes into room for
    // 4 copies 4 and reports 6. On entry replyLength must hold the room in the buffer.
    const int length = static_cast<int>(device->pending.size());
    // An empty reply has no bytes to copy (and no buffer to copy them from).
    if (reply && replyLength && length > 0)
        std::memcpy(reply, device->pending.data(),
                    static_cast<std::size_t>(std::min(length, std::max(0, *replyLength))));
    if (replyLength)
        *replyLength = length;
    if (value)
        *value = length > 0 ? device->pending[0] : 0;
    // A command has a single reply here, so it is always the last.
    if (lastReply)
        *lastReply = true;
    return 0;
}

int SimulatedJotIO::JotSendCmdAndGetResponse(Handle handle, unsigned char command, const unsigned char* parameters,
                                             int count, unsigned char* reply, int* replyLength, int timeoutMs)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log("JotSendCmdAndGetResponse", handle,
        {static_cast<double>(command), static_cast<double>(count), static_cast<double>(timeoutMs)}, {},
        std::vector<unsigned char>(parameters, parameters + (parameters ? count : 0)));
    int status = 0;
    if ((ScriptedCommand(command, status) || Scripted("JotSendCmdAndGetResponse", status)) && status != 0)
        return status;
    Device* device = Find(handle);
    if (!device)
        return -1;
    // Goes straight to the caller's buffer and leaves a reply still pending from JotSendCmd in
    // place.
    const std::vector<unsigned char> answer = Answer(*device, command, parameters, count);
    const int length = static_cast<int>(answer.size());
    if (reply && replyLength && length > 0)
        std::memcpy(reply, answer.data(), static_cast<std::size_t>(std::min(length, std::max(0, *replyLength))));
    if (replyLength)
        *replyLength = length;
    return 0;
}

int SimulatedJotIO::JotMeasurementCount(Handle handle)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log("JotMeasurementCount", handle, {});
    int count = 0;
    // Returned as it is, without making or counting any readings, so the count can differ from
    // what a read then delivers.
    if (Scripted("JotMeasurementCount", count))
        return count;
    Device* device = Find(handle);
    return device ? Due(*device) : 0;
}

int SimulatedJotIO::JotReadRawMeasurements(Handle handle, std::int32_t* values, int maximum)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log("JotReadRawMeasurements", handle, {static_cast<double>(maximum)});
    Device* device = Find(handle);
    int scripted = 0;
    if (Scripted("JotReadRawMeasurements", scripted))
    {
        // A library that claims a count it did not store.
        return scripted;
    }
    if (!device)
        return 0;
    const int due = Due(*device);
    // Readings beyond the maximum stay queued for the next call: with 5 due and room for 3, 2 are
    // left.
    const int count = std::min(due, maximum);
    for (int i = 0; i < count; ++i)
    {
        values[i] = device->queue.front().second;
        device->queue.pop_front();
    }
    // A negative maximum skips the loop and is answered with 0.
    return std::max(count, 0);
}

int SimulatedJotIO::JotSetMeasurementPeriod(Handle handle, double seconds, int timeoutMs)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log("JotSetMeasurementPeriod", handle, {seconds, static_cast<double>(timeoutMs)});
    int status = 0;
    if (Scripted("JotSetMeasurementPeriod", status) && status != 0)
        return status;
    Device* device = Find(handle);
    if (!device)
        return -1;
    device->period = seconds;
    return 0;
}

// Answers the default period for a handle that is not open, and takes no scripted value.
double SimulatedJotIO::JotGetMeasurementPeriod(Handle handle, int timeoutMs)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log("JotGetMeasurementPeriod", handle, {static_cast<double>(timeoutMs)});
    Device* device = Find(handle);
    return device ? device->period : kDefaultPeriod;
}

int SimulatedJotIO::JotReadSensorMemory(Handle handle, int page, int timeoutMs)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log("JotReadSensorMemory", handle, {static_cast<double>(page), static_cast<double>(timeoutMs)});
    int status = 0;
    if (Scripted("JotReadSensorMemory", status) && status != 0)
        return status;
    Device* device = Find(handle);
    if (!device || page < 0 || page > 1)
        return -1;
    // Copies the page into the held record, which the get and set calls work on. The page itself
    // does not change until JotWriteSensorMemory.
    device->held = device->pages[static_cast<std::size_t>(page)];
    device->heldPage = page;
    return 0;
}

int SimulatedJotIO::JotGetSensorRecord(Handle handle, unsigned char* record)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log("JotGetSensorRecord", handle, {});
    int status = 0;
    if (Scripted("JotGetSensorRecord", status) && status != 0)
        return status;
    Device* device = Find(handle);
    if (!device)
        return -1;
    // The caller's buffer must have room for all 128 bytes, as no size is passed.
    std::memcpy(record, device->held.data(), device->held.size());
    return 0;
}

int SimulatedJotIO::JotSetSensorRecord(Handle handle, const unsigned char* record)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    // The record is read here, before any check, so it must point to 128 bytes even in a call that
    // is scripted to fail.
    Log("JotSetSensorRecord", handle, {}, {}, std::vector<unsigned char>(record, record + 128));
    int status = 0;
    if (Scripted("JotSetSensorRecord", status) && status != 0)
        return status;
    Device* device = Find(handle);
    if (!device)
        return -1;
    std::memcpy(device->held.data(), record, device->held.size());
    return 0;
}

// Last step of read, set and write: after reading page 1 and setting a record, this changes page 1
// and leaves page 0 alone. Reading a page between the set and the write replaces the held record,
// and the change is lost.
int SimulatedJotIO::JotWriteSensorMemory(Handle handle, int timeoutMs)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log("JotWriteSensorMemory", handle, {static_cast<double>(timeoutMs)});
    int status = 0;
    if (Scripted("JotWriteSensorMemory", status) && status != 0)
        return status;
    Device* device = Find(handle);
    if (!device)
        return -1;
    // The library writes the held record back to the page it was read from.
    device->pages[static_cast<std::size_t>(device->heldPage)] = device->held;
    return 0;
}
