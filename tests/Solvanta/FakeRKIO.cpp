/*
 * Answers the calls of a device library from scripted data, so that code using PlatformRKIO can be
 * tested without hardware. A test adds units and gives them replies, measurements and failures;
 * the code under test then opens a unit by name and uses the handle it gets, which Find turns back
 * into the unit. Each library call takes mMutex, logs itself before it can fail, and then answers
 * from the unit's fields, so the log also shows refused calls. Commands to a unit with a system
 * are carried out by AnswerSystem on a small file tree and a table of programs held in memory.
 */
#include "FakeRKIO.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// When this command succeeds, Answer moves the arriving measurements to the waiting ones.
const int kStartCommand = 24;
// The result of calls that return a double when the handle is unknown, since they have no status
// to report it with.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// OpenDevice opens these types only when its child argument is 1, and the other types only when it
// is not.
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
    // Clears the installation whichever object is installed, so only one fake should be alive at a
    // time.
    PlatformRKIO::Install(nullptr);
}

// Names need not be unique. Named searches from the back and finds the newest unit of a name,
// while OpenDevice searches from the front and finds the oldest that fits.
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
    // This index is one past the end, so at() throws std::out_of_range. A misspelt name in a test
    // fails at once, where a reference to nothing would fail somewhere later.
    return mUnits.at(mUnits.size());
}

FakeRKIO::Unit& FakeRKIO::Of(Handle handle)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    if (Unit* unit = Find(handle))
        return *unit;
    // Throws in the same way as Named, here for handle 0 and for handles that were closed or
    // replaced.
    return mUnits.at(mUnits.size());
}

// Takes no lock itself, so the caller must hold mMutex and must not use the pointer after
// releasing it.
FakeRKIO::Unit* FakeRKIO::Find(Handle handle)
{
    // CloseDevice sets a unit's handle to 0, so without this test a search for 0 would return the
    // first closed unit.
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
    // Replaces the whole queue with one reply. Answer does not remove the last reply of a queue,
    // so this one holds for every later use of the command. Named locks mMutex a second time,
    // which only a recursive mutex allows.
    Named(unit).replies[command] = {reply};
}

void FakeRKIO::QueueReply(const std::string& unit, int command, const Reply& reply)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    // Replies are used in order and the last one stays: after queuing A and B, the first command
    // gets A and all later ones get B. A reply from SetReply counts as the first in the queue.
    Named(unit).replies[command].push_back(reply);
}

void FakeRKIO::Waiting(const std::string& unit, int channel, const std::vector<std::int32_t>& values,
                       const std::vector<std::int64_t>& stamps)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    // Stamps may be fewer than values and the rest get 0: values 5, 6, 7 with the single stamp 100
    // are stored with 100, 0, 0.
    for (std::size_t i = 0; i < values.size(); ++i)
        Named(unit).waiting[channel].push_back({values[i], i < stamps.size() ? stamps[i] : 0});
}

// These measurements cannot be read yet; they wait for a start command that succeeds. Use Waiting
// for ones that are there from the outset.
void FakeRKIO::Arriving(const std::string& unit, int channel, const std::vector<std::int32_t>& values)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    for (std::int32_t value : values)
        Named(unit).arriving[channel].push_back({value, 0});
}

// Scripted by function and not by unit, so the next call of that function takes the status,
// whichever device it is for. It has an effect only on functions that ask Scripted.
void FakeRKIO::Fail(const std::string& function, int status)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    mScripted[function].push_back(status);
}

// Uses up one status per call and leaves the output unwritten when there is none. A scripted 0
// counts too: SendCmd then succeeds without consuming a queued reply. The caller holds mMutex.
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
    // Callers hold mMutex, so the log keeps the order in which the calls got the lock. The thread
    // id lets a test check where a call was made.
    mCalls.push_back({name, handle, std::move(arguments), std::move(text), std::move(bytes),
                      std::this_thread::get_id()});
}

std::vector<FakeRKIO::Call> FakeRKIO::Calls() const
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    // Returns a copy, so a test can go through it while other threads go on logging. The filters
    // below build on this copy and need no lock of their own.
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
    // Both send functions log the command as their first argument. Commands that failed are
    // included, as logging comes before the lookup of the unit.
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
    // A command sent without parameters adds an empty vector, so the result has one entry for each
    // time it was sent.
    return sent;
}

void FakeRKIO::ClearLog()
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    // Forgets only the calls; units, queued replies, scripted failures and locks stay as they are.
    mCalls.clear();
}

int FakeRKIO::LockDepth(Handle handle) const
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    // Uses find because operator[] would add an entry, which a const method cannot do. A device
    // that has not been locked has depth 0.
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

// Only logs. Open returns the same handle each time and the other calls go on accepting it, so a
// test of the closing order has to look at the log.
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
    // On failure the outputs are not written, and a wrong handle takes precedence over the
    // scripted versionStatus.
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
    // A scripted status is used up only if the library handle is right, and its value does not
    // matter: any of them makes the call return 0, with the count already set to 0.
    if (library != kLibrary || Scripted("OpenDeviceList", status))
        return 0;
    List list;
    // The list is a snapshot that points into mUnits. Units added later do not appear in it, and
    // the listed ones must stay at their addresses until the list is closed.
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
    // Lets one entry fail while its neighbours can still be read; the name buffer is left
    // unwritten.
    if (unit.entryFails)
        return -1;
    // Bounded like the library's copy: a name as long as the buffer has no
    // terminator.
    const std::size_t copied = std::min(unit.name.size(), static_cast<std::size_t>(size));
    std::memcpy(name, unit.name.data(), copied);
    // With a size of 8, a name of 5 characters gets its terminator at index 5.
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
    // A unit without a parent counts as not found. The handle written is the parent's current one,
    // and a parent name that no unit has makes Named throw.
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
            // Numbers are not reused, so a handle from an earlier opening no longer finds the
            // unit. Opening a unit again replaces its handle, which makes the earlier one unknown
            // as well.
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
    // The unit is closed even when closeStatus reports a failure, and any locks on the handle go
    // with it.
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
    // A unique_lock, because the wait has to release the mutex so that the owner can get into
    // UnlockDevice. The wait gives up a single level of the recursive mutex, so the calling thread
    // must not already hold it.
    std::unique_lock<std::recursive_mutex> lock(mMutex);
    Log("LockDevice", device, {static_cast<double>(timeoutMs)});
    if (!Find(device))
        return -1;
    const std::thread::id me = std::this_thread::get_id();
    // The condition is tested before any waiting, so a timeout of 0 or less still takes a free
    // lock. A thread that owns the lock may take it again.
    const bool free = mLockReleased.wait_for(lock, std::chrono::milliseconds(std::max(0, timeoutMs)), [&] {
        const LockState& state = mLocks[device];
        return state.depth == 0 || state.owner == me;
    });
    // The mutex was free during the wait, so another thread may have closed the device; the handle
    // has to be looked up again.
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
    // Only the owning thread can unlock, and not more often than it locked.
    if (state.depth == 0 || state.owner != std::this_thread::get_id())
        return -1;
    // After two locks the first unlock leaves depth 1 and the owner in place. Only the second one
    // frees the device for other threads.
    if (--state.depth == 0)
        state.owner = std::thread::id();
    mLockReleased.notify_all();
    return 0;
}

// The caller holds mMutex. With nothing queued for the command, the answer is a default Reply.
FakeRKIO::Reply FakeRKIO::Answer(Unit& unit, int command)
{
    auto found = unit.replies.find(command);
    Reply reply;
    if (found != unit.replies.end() && !found->second.empty())
    {
        reply = found->second.front();
        // The last reply is kept, which is what makes a single SetReply permanent.
        if (found->second.size() > 1)
            found->second.pop_front();
    }
    // New measurements go behind those still waiting, and the arriving ones are emptied so that a
    // second start does not deliver them again. A start that fails leaves them for the next try.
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
    // A scripted failure comes first and leaves the unit's reply queue and its system untouched.
    if (Scripted("SendCmdAndGetResponse", status))
        return status;
    // A reply set for one of these commands takes precedence over the simulated system, so a test
    // can make a single step fail and leave the others working.
    if (unit->hasSystem && command >= 164 && command <= 178 && !unit->replies.count(command))
        return AnswerSystem(unit->system, command, parameters, length, response, responseLength);
    const Reply reply = Answer(*unit, command);
    // A failing reply without bytes or length leaves the caller's buffer
    // alone; one with them is an error reply the unit sent.
    if (reply.status != 0 && reply.bytes.empty() && reply.length < 0)
        return reply.status;
    if (response && responseLength)
    {
        // responseLength holds the buffer's size on entry and the answer's length on return. A
        // reply of 10 bytes into a buffer of 4 copies 4 and reports 4, unless the reply sets a
        // length of its own, which is then reported whatever was copied.
        const std::size_t copied = std::min(reply.bytes.size(), static_cast<std::size_t>(std::max(0, *responseLength)));
        // An empty vector may have a null data pointer, which must not be passed to memcpy.
        if (copied > 0)
            std::memcpy(response, reply.bytes.data(), copied);
        *responseLength = reply.length >= 0 ? reply.length : static_cast<int>(copied);
    }
    return reply.status;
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
    // Draws on the same reply queues as SendCmdAndGetResponse but uses only the status. A start
    // command sent this way releases the arriving measurements too.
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
    // The outputs are unnamed and stay unwritten, so a result of 0 brings no response data with
    // it.
    return Scripted("GetNextResponse", status) ? status : 0;
}

int FakeRKIO::ClearMeasurements(Handle device, int channel)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log("ClearMeasurements", device, {static_cast<double>(channel)});
    Unit* unit = Find(device);
    if (!unit)
        return -1;
    // A refused clear keeps the waiting measurements.
    if (unit->clearStatus != 0)
        return unit->clearStatus;
    // Channel -1 stands for all channels. The steady values and those still arriving are not
    // touched, so a steady channel fills up again at the next count or read.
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
    // A channel with its own entry in ticks uses that; the others share the unit's tick.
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
    // Both kinds of failure return before the store, so the channel keeps the period it had.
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
    // Until a period is stored for the channel there is none to report, and the output stays
    // unwritten.
    if (!unit || !unit->periods.count(channel))
        return -1;
    *period = unit->periods[channel];
    return 0;
}

// Keeps a steady channel from running dry by filling its queue to 10: after a read of 4, the next
// count finds 6 and adds 4. A queue that is already longer is left alone.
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
    // The override changes only the number reported. ReadMeasurements ignores it, so a test can
    // announce more or fewer measurements than can be read.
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
    // An unknown device gives 0 here, the same as an empty queue, and not the -1 that the count
    // gives.
    if (!unit)
        return 0;
    TopUp(*unit, channel);
    std::deque<Measurement>& queue = unit->waiting[channel];
    // Reads at most what is waiting, so values, and timeStamps if given, need room for maximum
    // entries. Asking an empty steady channel for 100 gives 10.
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
    // Looks at the newest value without removing it and without topping up, so a steady channel
    // gives 0 until a count or read has filled its queue.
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
    // A plain scale: 200 counts at 0.01 volts per count are 2 volts. The channel and the probe
    // type are only logged.
    return unit ? raw * unit->voltsPerCount : kNaN;
}

// --- The handheld's system ---

namespace
{
// The most bytes that one reply carries from a listing or a file, and the fixed size of the data
// part in a write.
const std::size_t kPage = 4096;
const std::size_t kField = 256;

// The text ends at the first zero byte or at the end of the field, so a field filled to its last
// byte needs no terminator.
std::string Field(const unsigned char* bytes, std::size_t size)
{
    std::size_t n = 0;
    while (n < size && bytes[n] != 0)
        ++n;
    return std::string(reinterpret_cast<const char*>(bytes), n);
}

std::uint32_t Little(const unsigned char* bytes)
{
    // Each byte is widened before the shift, because a byte of 128 or more shifted by 24 would
    // overflow an int. The bytes 0, 16, 0, 0 give 4096.
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

void PutLittle(unsigned char* bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

// Gives "/a" for "/a/b", and "/" for "/a" and for a name without a slash. The root is its own
// parent, which is why listings have to leave it out.
std::string ParentOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
} // namespace

std::string FakeRKIO::Normal(const std::string& path)
{
    std::string normal = path;
    // Turns "/a//" into "/a" but keeps the single slash of the root. Entries are stored and looked
    // up in this form, so their paths can be compared as plain strings.
    while (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    return normal;
}

void FakeRKIO::Handheld::AddFolder(const std::string& path)
{
    // Attribute bit 4 marks a folder and bit 2 a file; listing and opening for reading test these
    // bits.
    AddEntry(path, 4);
}

void FakeRKIO::Handheld::AddFile(const std::string& path, const std::string& content)
{
    AddEntry(path, 2);
    // Relies on AddEntry appending at the end, so that back() is the new file.
    entries.back().content = content;
}

void FakeRKIO::Handheld::AddEntry(const std::string& path, unsigned char attributes)
{
    // Does not look for an entry with the same path; Find would return the earlier of the two.
    entries.push_back({Normal(path), attributes, std::string()});
}

const FakeRKIO::Handheld::Entry* FakeRKIO::Handheld::Find(const std::string& path) const
{
    const std::string normal = Normal(path);
    for (const Entry& entry : entries)
        if (entry.path == normal)
            return &entry;
    return nullptr;
}

bool FakeRKIO::Handheld::Exists(const std::string& path) const
{
    // The root counts as existing although it needs no entry of its own.
    return Normal(path) == "/" || Find(path) != nullptr;
}

std::vector<std::string> FakeRKIO::Handheld::Children(const std::string& folder) const
{
    std::vector<std::string> names;
    const std::string normal = Normal(folder);
    for (const Entry& entry : entries)
        if (entry.path != "/" && ParentOf(entry.path) == normal)
            names.push_back(NameOf(entry.path));
    return names;
}

void FakeRKIO::Handheld::SetProgram(const std::string& program, const std::string& arguments, Program answer)
{
    // Program and arguments must both match exactly at the start. Runs point at the stored answer,
    // so setting the same pair again also changes runs already started.
    programs[{program, arguments}] = std::move(answer);
}

int FakeRKIO::AnswerSystem(Handheld& system, unsigned char command, const unsigned char* parameters, int length,
                           unsigned char* response, int* responseLength)
{
    // Cuts the bytes to the size the caller gives in responseLength and then writes back how many
    // were copied. Without a buffer or a length the command fails.
    const auto reply = [&](const std::vector<unsigned char>& bytes)
    {
        if (!response || !responseLength)
            return -1;
        const std::size_t copied = std::min(bytes.size(), static_cast<std::size_t>(std::max(0, *responseLength)));
        std::memcpy(response, bytes.data(), copied);
        *responseLength = static_cast<int>(copied);
        return 0;
    };
    // Guards each read of the parameters, so a null pointer or a block that is too short makes the
    // command fail before anything is changed.
    const auto needs = [&](int size) { return parameters && length >= size; };
    switch (command)
    {
    case 164: // a page of a folder's listing
    {
        // The path field of 256 bytes and the 4 bytes of the offset.
        if (!needs(260))
            return -1;
        const std::string folder = Normal(Field(parameters, kField));
        if (folder != "/" && (!system.Find(folder) || !(system.Find(folder)->attributes & 4)))
            return -1;
        std::string listing;
        // An entry is its attribute byte, its name and a zero, so a folder "bin" takes 5 bytes.
        // Only direct children are listed.
        for (const Handheld::Entry& entry : system.entries)
            if (entry.path != "/" && ParentOf(entry.path) == folder)
                listing += static_cast<char>(entry.attributes) + NameOf(entry.path) + std::string(1, '\0');
        const std::size_t offset = Little(parameters + kField);
        const std::size_t begin = std::min(offset, listing.size());
        const std::size_t end = std::min(offset + kPage, listing.size());
        std::vector<unsigned char> bytes(4);
        // The first 4 bytes say how much is left after this page. A listing of 5000 bytes gives
        // 4096 with 904 left, then, at offset 4096, 904 with 0 left. Pages are cut by bytes, so an
        // entry may run on into the next one.
        PutLittle(bytes.data(), static_cast<std::uint32_t>(listing.size() - end));
        bytes.insert(bytes.end(), listing.begin() + static_cast<std::ptrdiff_t>(begin),
                     listing.begin() + static_cast<std::ptrdiff_t>(end));
        return reply(bytes);
    }
    case 165: // open
    {
        if (!needs(258))
            return -1;
        const std::string path = Normal(Field(parameters, kField));
        const int mode = parameters[kField];
        if (mode == 1)
        {
            const Handheld::Entry* file = system.Find(path);
            if (!file || !(file->attributes & 2))
                return -1;
        }
        else if (mode == 2)
        {
            // Opening for writing needs the parent folder, then empties an existing file or adds a
            // new one.
            if (!system.Exists(ParentOf(path)))
                return -1;
            if (const Handheld::Entry* file = system.Find(path))
                const_cast<Handheld::Entry*>(file)->content.clear();
            else
                system.AddFile(path);
        }
        else
            return -1;
        // There is one open file at a time: a successful open takes the place of the one before,
        // and a failed one leaves it open.
        system.openPath = path;
        system.openMode = mode;
        system.readAt = 0;
        return 0;
    }
    case 166: // read a chunk
    {
        // The file is looked up by its path for each chunk, so reading fails once it has been
        // deleted.
        const Handheld::Entry* file = system.Find(system.openPath);
        if (system.openMode != 1 || !file)
            return -1;
        // A file of 5000 bytes gives chunks of 4096, 904 and then 0. The end shows as a count of 0
        // with a successful status.
        const std::size_t count = std::min(kPage, file->content.size() - system.readAt);
        std::vector<unsigned char> bytes(4);
        PutLittle(bytes.data(), static_cast<std::uint32_t>(count));
        bytes.insert(bytes.end(), file->content.begin() + static_cast<std::ptrdiff_t>(system.readAt),
                     file->content.begin() + static_cast<std::ptrdiff_t>(system.readAt + count));
        system.readAt += count;
        return reply(bytes);
    }
    case 167: // write a chunk
    {
        const Handheld::Entry* file = system.Find(system.openPath);
        // The block must be the full 4100 bytes even for a short chunk; the count in its first 4
        // bytes says how many of them are content.
        if (system.openMode != 2 || !file || !needs(4 + static_cast<int>(kPage)))
            return -1;
        const std::uint32_t count = Little(parameters);
        if (count > kPage)
            return -1;
        const_cast<Handheld::Entry*>(file)->content.append(reinterpret_cast<const char*>(parameters + 4), count);
        return 0;
    }
    case 168: // close
        if (system.openMode == 0)
            return -1;
        system.openMode = 0;
        system.openPath.clear();
        return 0;
    case 169: // delete
    {
        if (!needs(257))
            return -1;
        // The path starts after one leading byte, which is not looked at here.
        const std::string path = Normal(Field(parameters + 1, kField));
        if (!system.Find(path))
            return -1;
        // With the slash at the end, deleting "/a" also removes "/a/b" but spares "/ab".
        const std::string below = path + "/";
        std::erase_if(system.entries, [&](const Handheld::Entry& entry)
                      { return entry.path == path || entry.path.compare(0, below.size(), below) == 0; });
        return 0;
    }
    case 170: // create a folder
    {
        // One leading byte and two fields of 256, for the parent and the new name.
        if (!needs(513))
            return -1;
        std::string parent = Field(parameters + 1, kField);
        const std::string name = Field(parameters + 1 + kField, kField);
        if (!system.Exists(parent) || name.empty())
            return -1;
        // A parent given as "/a" or as "/a/" leads to the same path.
        if (parent.empty() || parent.back() != '/')
            parent += '/';
        const std::string path = Normal(parent + name);
        if (system.Find(path))
            return -1;
        system.AddFolder(path);
        return 0;
    }
    case 176: // the clock
        // The bytes are kept as they came, for the test to compare; the clock itself is not
        // simulated.
        system.clocks.emplace_back(parameters, parameters + std::max(0, length));
        return 0;
    case 177: // start a program
    {
        if (!needs(512))
            return -1;
        const std::pair<std::string, std::string> key{Field(parameters, kField), Field(parameters + kField, kField)};
        // Recorded before the lookup, so attempts to start an unknown program can be seen as well.
        system.starts.push_back(key);
        const auto found = system.programs.find(key);
        if (found == system.programs.end())
            return -1;
        const int run = system.nextRun++;
        system.runs[run] = {&found->second, 0};
        // The run number travels in one byte and comes back as the first parameter of the poll.
        return reply({static_cast<unsigned char>(run)});
    }
    case 178: // poll a program
    {
        if (!needs(1))
            return -1;
        const auto found = system.runs.find(parameters[0]);
        if (found == system.runs.end())
            return -1;
        Handheld::Run& run = found->second;
        const Handheld::Program& program = *run.program;
        // The number of polls until the program has ended. Two chunks of output and one running
        // round make 3: the first two polls bring a chunk each and report running, the third is
        // empty and reports the end. Without output there is still one poll.
        const int total = static_cast<int>(std::max<std::size_t>(program.output.size(), 1)) + program.runningRounds;
        const int poll = run.polls++;
        const std::string chunk =
            poll < static_cast<int>(program.output.size()) ? program.output[static_cast<std::size_t>(poll)] : "";
        std::vector<unsigned char> bytes(6);
        // The answer is the exit code, the running flag, the 4-byte length of the text and then
        // the text. The exit code is filled in from the first poll, so it is final only when the
        // flag is 0.
        bytes[0] = static_cast<unsigned char>(program.exitCode);
        bytes[1] = poll < total - 1 ? 1 : 0;
        PutLittle(bytes.data() + 2, static_cast<std::uint32_t>(chunk.size()));
        bytes.insert(bytes.end(), chunk.begin(), chunk.end());
        return reply(bytes);
    }
    // Commands 171 to 175 are sent here too, as they lie within the range that
    // SendCmdAndGetResponse passes on, and they fail.
    default:
        return -1;
    }
}
