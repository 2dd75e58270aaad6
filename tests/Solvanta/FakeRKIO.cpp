#include "FakeRKIO.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
const int kStartCommand = 24;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

bool IsChildType(int type)
{
    return type == 8 || type == 9 || type == 11;
}
} // namespace

FakeRKIO::FakeRKIO()
{
    PlatformRKIO::Install(this);
}

FakeRKIO::~FakeRKIO()
{
    PlatformRKIO::Install(nullptr);
}

FakeRKIO::Unit& FakeRKIO::AddUnit(int type, const std::string& name, const std::string& parent)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Unit& unit = mUnits.emplace_back();
    unit.type = type;
    unit.name = name;
    unit.parent = parent;
    return unit;
}

FakeRKIO::Unit& FakeRKIO::Named(const std::string& name)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    for (auto unit = mUnits.rbegin(); unit != mUnits.rend(); ++unit)
        if (unit->name == name)
            return *unit;
    return mUnits.at(mUnits.size());
}

FakeRKIO::Unit& FakeRKIO::Of(Handle handle)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    if (Unit* unit = Find(handle))
        return *unit;
    return mUnits.at(mUnits.size());
}

FakeRKIO::Unit* FakeRKIO::Find(Handle handle)
{
    if (handle == 0)
        return nullptr;
    for (Unit& unit : mUnits)
        if (unit.handle == handle)
            return &unit;
    return nullptr;
}

void FakeRKIO::SetReply(const std::string& unit, int command, const Reply& reply)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Named(unit).replies[command] = {reply};
}

void FakeRKIO::QueueReply(const std::string& unit, int command, const Reply& reply)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Named(unit).replies[command].push_back(reply);
}

void FakeRKIO::Waiting(const std::string& unit, int channel, const std::vector<std::int32_t>& values,
                       const std::vector<std::int64_t>& stamps)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    for (std::size_t i = 0; i < values.size(); ++i)
        Named(unit).waiting[channel].push_back({values[i], i < stamps.size() ? stamps[i] : 0});
}

void FakeRKIO::Arriving(const std::string& unit, int channel, const std::vector<std::int32_t>& values)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    for (std::int32_t value : values)
        Named(unit).arriving[channel].push_back({value, 0});
}

void FakeRKIO::Fail(const std::string& function, int status)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    mScripted[function].push_back(status);
}

bool FakeRKIO::Scripted(const std::string& function, int& status)
{
    auto found = mScripted.find(function);
    if (found == mScripted.end() || found->second.empty())
        return false;
    status = found->second.front();
    found->second.pop_front();
    return true;
}

void FakeRKIO::Log(const std::string& name, Handle handle, std::vector<double> arguments, std::string text,
                   std::vector<unsigned char> bytes)
{
    mCalls.push_back({name, handle, std::move(arguments), std::move(text), std::move(bytes),
                      std::this_thread::get_id()});
}

std::vector<FakeRKIO::Call> FakeRKIO::Calls() const
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    return mCalls;
}

std::vector<FakeRKIO::Call> FakeRKIO::Calls(const std::string& name) const
{
    std::vector<Call> calls;
    for (const Call& call : Calls())
        if (call.name == name)
            calls.push_back(call);
    return calls;
}

std::vector<std::string> FakeRKIO::Names() const
{
    std::vector<std::string> names;
    for (const Call& call : Calls())
        names.push_back(call.name);
    return names;
}

int FakeRKIO::Count(const std::string& name) const
{
    return static_cast<int>(Calls(name).size());
}

std::vector<int> FakeRKIO::Commands(Handle handle) const
{
    std::vector<int> commands;
    for (const Call& call : Calls())
        if ((call.name == "SendCmdAndGetResponse" || call.name == "SendCmd") && call.handle == handle)
            commands.push_back(static_cast<int>(call.arguments.at(0)));
    return commands;
}

std::vector<std::vector<unsigned char>> FakeRKIO::Sent(Handle handle, int command) const
{
    std::vector<std::vector<unsigned char>> sent;
    for (const Call& call : Calls())
        if ((call.name == "SendCmdAndGetResponse" || call.name == "SendCmd") && call.handle == handle &&
            static_cast<int>(call.arguments.at(0)) == command)
            sent.push_back(call.bytes);
    return sent;
}

void FakeRKIO::ClearLog()
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    mCalls.clear();
}

int FakeRKIO::LockDepth(Handle handle) const
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    const auto found = mLocks.find(handle);
    return found == mLocks.end() ? 0 : found->second.depth;
}

// --- The library ---

PlatformRKIO::Handle FakeRKIO::Open()
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log("Open", 0, {});
    return kLibrary;
}

void FakeRKIO::Close(Handle library)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log("Close", library, {});
}

void FakeRKIO::SetTraceLevel(Handle library, int level)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log("SetTraceLevel", library, {static_cast<double>(level)});
}

int FakeRKIO::GetVersion(Handle library, std::uint16_t* major, std::uint16_t* minor)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log("GetVersion", library, {});
    if (library != kLibrary || versionStatus != 0)
        return library != kLibrary ? -1 : versionStatus;
    *major = versionMajor;
    *minor = versionMinor;
    return 0;
}

int FakeRKIO::GetListSignature(Handle library, int deviceType, int flag, void* reserved, std::uint32_t* signature)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log("GetListSignature", library, {static_cast<double>(deviceType), static_cast<double>(flag),
                                      reserved ? 1.0 : 0.0});
    if (signature)
        *signature = 0x5EED0000u + static_cast<std::uint32_t>(deviceType);
    return library == kLibrary ? 0 : -1;
}

PlatformRKIO::Handle FakeRKIO::OpenDeviceList(Handle library, int deviceType, int* count, std::uint32_t signature)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log("OpenDeviceList", library, {static_cast<double>(deviceType), static_cast<double>(signature)});
    *count = 0;
    int status = 0;
    if (library != kLibrary || Scripted("OpenDeviceList", status))
        return 0;
    List list;
    for (const Unit& unit : mUnits)
        if (unit.type == deviceType)
            list.entries.push_back(&unit);
    *count = static_cast<int>(list.entries.size());
    const Handle handle = mNextList++;
    mLists[handle] = list;
    return handle;
}

int FakeRKIO::GetDeviceListEntry(Handle list, int index, char* name, int size, std::uint32_t* status)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log("GetDeviceListEntry", list, {static_cast<double>(index), static_cast<double>(size)});
    const auto found = mLists.find(list);
    if (found == mLists.end() || index < 0 || index >= static_cast<int>(found->second.entries.size()))
        return -1;
    const Unit& unit = *found->second.entries[static_cast<std::size_t>(index)];
    if (unit.entryFails)
        return -1;
    // Bounded like the library's copy: a name as long as the buffer has no
    // terminator.
    const std::size_t copied = std::min(unit.name.size(), static_cast<std::size_t>(size));
    std::memcpy(name, unit.name.data(), copied);
    if (copied < static_cast<std::size_t>(size))
        name[copied] = '\0';
    if (status)
        *status = 0;
    return 0;
}

void FakeRKIO::CloseDeviceList(Handle list)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log("CloseDeviceList", list, {});
    mLists.erase(list);
}

int FakeRKIO::GetParentDevice(const char* name, Handle* parent)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log("GetParentDevice", 0, {}, name ? name : "");
    for (const Unit& unit : mUnits)
        if (name && unit.name == name && !unit.parent.empty())
        {
            *parent = Named(unit.parent).handle;
            return 0;
        }
    return -1;
}

PlatformRKIO::Handle FakeRKIO::OpenDevice(Handle library, const char* name, int child)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log("OpenDevice", library, {static_cast<double>(child)}, name ? name : "");
    int status = 0;
    if (library != kLibrary || !name || Scripted("OpenDevice", status))
        return 0;
    for (Unit& unit : mUnits)
        if (unit.name == name && IsChildType(unit.type) == (child == 1))
        {
            unit.handle = mNextHandle++;
            unit.opener = std::this_thread::get_id();
            return unit.handle;
        }
    return 0;
}

int FakeRKIO::CloseDevice(Handle device)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log("CloseDevice", device, {});
    Unit* unit = Find(device);
    if (!unit)
        return -1;
    unit->handle = 0;
    mLocks.erase(device);
    return unit->closeStatus;
}

int FakeRKIO::GetCollectingState(Handle device, unsigned char* collecting, int timeoutMs)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log("GetCollectingState", device, {static_cast<double>(timeoutMs)});
    Unit* unit = Find(device);
    if (!unit || unit->collectingFails)
        return -1;
    *collecting = unit->collecting;
    return 0;
}

int FakeRKIO::TakeControl(Handle device, int timeoutMs)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log("TakeControl", device, {static_cast<double>(timeoutMs)});
    Unit* unit = Find(device);
    return unit ? unit->controlStatus : -1;
}

int FakeRKIO::LockDevice(Handle device, int timeoutMs)
{
    std::unique_lock<std::recursive_mutex> lock(mMutex);
    Log("LockDevice", device, {static_cast<double>(timeoutMs)});
    if (!Find(device))
        return -1;
    const std::thread::id me = std::this_thread::get_id();
    const bool free = mLockReleased.wait_for(lock, std::chrono::milliseconds(std::max(0, timeoutMs)), [&] {
        const LockState& state = mLocks[device];
        return state.depth == 0 || state.owner == me;
    });
    if (!free || !Find(device))
        return -1;
    LockState& state = mLocks[device];
    state.owner = me;
    ++state.depth;
    return 0;
}

int FakeRKIO::UnlockDevice(Handle device)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log("UnlockDevice", device, {});
    if (!Find(device))
        return -1;
    LockState& state = mLocks[device];
    if (state.depth == 0 || state.owner != std::this_thread::get_id())
        return -1;
    if (--state.depth == 0)
        state.owner = std::thread::id();
    mLockReleased.notify_all();
    return 0;
}

FakeRKIO::Reply FakeRKIO::Answer(Unit& unit, int command)
{
    auto found = unit.replies.find(command);
    Reply reply;
    if (found != unit.replies.end() && !found->second.empty())
    {
        reply = found->second.front();
        if (found->second.size() > 1)
            found->second.pop_front();
    }
    if (reply.status == 0 && command == kStartCommand)
        for (auto& [channel, values] : unit.arriving)
        {
            auto& queue = unit.waiting[channel];
            queue.insert(queue.end(), values.begin(), values.end());
            values.clear();
        }
    return reply;
}

int FakeRKIO::SendCmdAndGetResponse(Handle device, unsigned char command, const unsigned char* parameters,
                                    int length, unsigned char* response, int* responseLength, int timeoutMs)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log("SendCmdAndGetResponse", device,
        {static_cast<double>(command), static_cast<double>(length),
         responseLength ? static_cast<double>(*responseLength) : -1.0, static_cast<double>(timeoutMs)},
        {}, parameters ? std::vector<unsigned char>(parameters, parameters + length) : std::vector<unsigned char>());
    Unit* unit = Find(device);
    if (!unit)
        return -1;
    int status = 0;
    if (Scripted("SendCmdAndGetResponse", status))
        return status;
    const Reply reply = Answer(*unit, command);
    if (reply.status != 0)
        return reply.status;
    if (response && responseLength)
    {
        const std::size_t copied = std::min(reply.bytes.size(), static_cast<std::size_t>(std::max(0, *responseLength)));
        if (copied > 0)
            std::memcpy(response, reply.bytes.data(), copied);
        *responseLength = reply.length >= 0 ? reply.length : static_cast<int>(copied);
    }
    return 0;
}

int FakeRKIO::SendCmd(Handle device, unsigned char command, const unsigned char* parameters, int length,
                      int timeoutMs)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log("SendCmd", device, {static_cast<double>(command), static_cast<double>(length), static_cast<double>(timeoutMs)},
        {}, parameters ? std::vector<unsigned char>(parameters, parameters + length) : std::vector<unsigned char>());
    Unit* unit = Find(device);
    if (!unit)
        return -1;
    int status = 0;
    if (Scripted("SendCmd", status))
        return status;
    return Answer(*unit, command).status;
}

int FakeRKIO::GetNextResponse(Handle device, unsigned char*, int*, unsigned char*, bool*, int timeoutMs,
                              const bool*)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log("GetNextResponse", device, {static_cast<double>(timeoutMs)});
    if (!Find(device))
        return -1;
    int status = 0;
    return Scripted("GetNextResponse", status) ? status : 0;
}

int FakeRKIO::ClearMeasurements(Handle device, int channel)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log("ClearMeasurements", device, {static_cast<double>(channel)});
    Unit* unit = Find(device);
    if (!unit)
        return -1;
    if (unit->clearStatus != 0)
        return unit->clearStatus;
    if (channel == -1)
        unit->waiting.clear();
    else
        unit->waiting.erase(channel);
    return 0;
}

double FakeRKIO::GetTick(Handle device, int channel)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log("GetTick", device, {static_cast<double>(channel)});
    Unit* unit = Find(device);
    if (!unit)
        return kNaN;
    const auto found = unit->ticks.find(channel);
    return found == unit->ticks.end() ? unit->tick : found->second;
}

double FakeRKIO::GetMinimumPeriod(Handle device, int channel)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log("GetMinimumPeriod", device, {static_cast<double>(channel)});
    Unit* unit = Find(device);
    return unit ? unit->minimumPeriod : kNaN;
}

double FakeRKIO::GetMaximumPeriod(Handle device, int channel)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log("GetMaximumPeriod", device, {static_cast<double>(channel)});
    Unit* unit = Find(device);
    return unit ? unit->maximumPeriod : kNaN;
}

int FakeRKIO::SetPeriod(Handle device, int channel, double period, int timeoutMs)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log("SetPeriod", device, {static_cast<double>(channel), period, static_cast<double>(timeoutMs)});
    Unit* unit = Find(device);
    if (!unit)
        return -1;
    int status = 0;
    if (Scripted("SetPeriod", status))
        return status;
    if (unit->periodStatus != 0)
        return unit->periodStatus;
    unit->periods[channel] = period;
    return 0;
}

int FakeRKIO::GetPeriod(Handle device, int channel, double* period, int timeoutMs)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log("GetPeriod", device, {static_cast<double>(channel), static_cast<double>(timeoutMs)});
    Unit* unit = Find(device);
    if (!unit || !unit->periods.count(channel))
        return -1;
    *period = unit->periods[channel];
    return 0;
}

void FakeRKIO::TopUp(Unit& unit, int channel)
{
    const auto found = unit.steady.find(channel);
    if (found == unit.steady.end())
        return;
    std::deque<Measurement>& queue = unit.waiting[channel];
    while (queue.size() < 10)
        queue.push_back({found->second, 0});
}

int FakeRKIO::GetMeasurementCount(Handle device, int channel)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log("GetMeasurementCount", device, {static_cast<double>(channel)});
    Unit* unit = Find(device);
    if (!unit)
        return -1;
    int status = 0;
    if (Scripted("GetMeasurementCount", status))
        return status;
    if (const auto found = unit->countOverride.find(channel); found != unit->countOverride.end())
        return found->second;
    TopUp(*unit, channel);
    return static_cast<int>(unit->waiting[channel].size());
}

int FakeRKIO::ReadMeasurements(Handle device, int channel, std::int32_t* values, std::int64_t* timeStamps,
                               int maximum)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log("ReadMeasurements", device,
        {static_cast<double>(channel), static_cast<double>(maximum), timeStamps ? 1.0 : 0.0});
    Unit* unit = Find(device);
    if (!unit)
        return 0;
    TopUp(*unit, channel);
    std::deque<Measurement>& queue = unit->waiting[channel];
    const int n = std::min(maximum, static_cast<int>(queue.size()));
    for (int i = 0; i < n; ++i)
    {
        values[i] = queue.front().value;
        if (timeStamps)
            timeStamps[i] = queue.front().stamp;
        queue.pop_front();
    }
    return n;
}

std::int32_t FakeRKIO::GetLatestValue(Handle device, int channel)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log("GetLatestValue", device, {static_cast<double>(channel)});
    Unit* unit = Find(device);
    if (!unit || unit->waiting[channel].empty())
        return 0;
    return unit->waiting[channel].back().value;
}

double FakeRKIO::ConvertToVolts(Handle device, int channel, std::int32_t raw, int probeType)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log("ConvertToVolts", device, {static_cast<double>(channel), static_cast<double>(raw),
                                   static_cast<double>(probeType)});
    Unit* unit = Find(device);
    return unit ? raw * unit->voltsPerCount : kNaN;
}
