// The RKIO library as the tests' Solvanta units: installed for its scope,
// it holds units by device type with their names and parents (main units
// 5 and 12, child services 8, 9 and 11), opens them with handles of their
// own, keeps re-entrant per-handle locks that log who took them and the
// thread that opened each handle, answers commands with the replies set per
// command id (bytes, reported length, failing status), keeps per-channel
// queues of 32-bit values with 64-bit time stamps (values that arrive with
// the start command, and values waiting at once), ticks and periods, a
// collecting byte and a refusal of control, and logs every call with its
// arguments and calling thread. The library has no wire beneath it on this
// platform, so the tests stand at its call boundary.
#pragma once

#include "PlatformDeviceLibraries.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class FakeRKIO : public PlatformRKIO
{
public:
    static constexpr Handle kLibrary = 0x5150;

    struct Call
    {
        std::string name;
        // The handle the call names (the list handle for list calls, 0 for
        // calls by name).
        Handle handle = 0;
        // Numeric arguments in order; the command byte first for commands.
        std::vector<double> arguments;
        // The name argument, and the parameter bytes of a command.
        std::string text;
        std::vector<unsigned char> bytes;
        std::thread::id thread;
    };

    struct Reply
    {
        // With a failing status: the unit's error reply (none when empty
        // and no length is set).
        std::vector<unsigned char> bytes;
        int status = 0;
        // The reply length reported; -1: the bytes' count.
        int length = -1;
    };

    struct Measurement
    {
        std::int32_t value = 0;
        std::int64_t stamp = 0;
    };

    // A handheld's system behind its FTL child: a file tree in the unit's
    // order (listings in 4,096-byte pages), a program runner answering by
    // program and argument text, and the clock blocks it received.
    struct Handheld
    {
        struct Entry
        {
            // Without a trailing slash; "/" is the root.
            std::string path;
            unsigned char attributes = 0;
            std::string content;
        };
        struct Program
        {
            int exitCode = 0;
            // One chunk a poll, in order.
            std::vector<std::string> output;
            // Polls that still answer "running" after the output is out.
            int runningRounds = 0;
        };
        struct Run
        {
            const Program* program = nullptr;
            int polls = 0;
        };

        void AddFolder(const std::string& path);
        void AddFile(const std::string& path, const std::string& content = std::string());
        // Any attributes (also "." and "..").
        void AddEntry(const std::string& path, unsigned char attributes);
        bool Exists(const std::string& path) const;
        const Entry* Find(const std::string& path) const;
        // Names of the entries directly in the folder, in order.
        std::vector<std::string> Children(const std::string& folder) const;
        void SetProgram(const std::string& program, const std::string& arguments, Program answer);

        std::vector<Entry> entries;
        std::map<std::pair<std::string, std::string>, Program> programs;
        // (program, argument text) of every start asked for, found or not.
        std::vector<std::pair<std::string, std::string>> starts;
        std::vector<std::vector<unsigned char>> clocks;
        std::string openPath;
        int openMode = 0;
        std::size_t readAt = 0;
        std::map<int, Run> runs;
        int nextRun = 1;
    };

    static std::string Normal(const std::string& path);

    struct Unit
    {
        int type = 0;
        std::string name;
        // The name of the unit a child service belongs to.
        std::string parent;
        // Ordinal 11 fails for this entry.
        bool entryFails = false;
        Handle handle = 0;
        std::thread::id opener;
        unsigned char collecting = 0;
        // Ordinal 103 fails and leaves the byte alone.
        bool collectingFails = false;
        int controlStatus = 0;
        int closeStatus = 0;
        // Replies by command id, used in turn; the last one stays.
        std::map<int, std::deque<Reply>> replies;
        // Per channel: waiting at once, and arriving with the start command.
        std::map<int, std::deque<Measurement>> waiting;
        std::map<int, std::deque<Measurement>> arriving;
        // A count that ordinal 29 answers in place of the queue's.
        std::map<int, int> countOverride;
        // Channels that never run dry while the unit measures: at least ten
        // of the value wait whenever they are counted or read.
        std::map<int, std::int32_t> steady;
        std::map<int, double> ticks;
        double tick = 0.00001;
        double minimumPeriod = 0.00001;
        double maximumPeriod = 10000.0;
        std::map<int, double> periods;
        int periodStatus = 0;
        int clearStatus = 0;
        double voltsPerCount = 0.001;
        // An FTL child with a system behind it answers commands 164 to 178
        // that have no replies set.
        bool hasSystem = false;
        Handheld system;
    };

    FakeRKIO();
    ~FakeRKIO() override;
    FakeRKIO(const FakeRKIO&) = delete;
    FakeRKIO& operator=(const FakeRKIO&) = delete;

    Unit& AddUnit(int type, const std::string& name, const std::string& parent = std::string());
    Unit& Named(const std::string& name);
    // The unit open under the handle.
    Unit& Of(Handle handle);
    // Replies to the command on the unit: each send takes the next one, the
    // last one stays.
    void SetReply(const std::string& unit, int command, const Reply& reply);
    void QueueReply(const std::string& unit, int command, const Reply& reply);
    // Values with their stamps waiting on the channel at once, or arriving
    // with the next start command.
    void Waiting(const std::string& unit, int channel, const std::vector<std::int32_t>& values,
                 const std::vector<std::int64_t>& stamps = {});
    void Arriving(const std::string& unit, int channel, const std::vector<std::int32_t>& values);
    // The next call of the function answers the status.
    void Fail(const std::string& function, int status);

    std::vector<Call> Calls() const;
    std::vector<Call> Calls(const std::string& name) const;
    std::vector<std::string> Names() const;
    int Count(const std::string& name) const;
    // Commands (ordinals 21 and 106) sent to the handle, in order.
    std::vector<int> Commands(Handle handle) const;
    // The parameter bytes of every send of the command to the handle.
    std::vector<std::vector<unsigned char>> Sent(Handle handle, int command) const;
    void ClearLog();
    // Locks of the handle held now (by any thread).
    int LockDepth(Handle handle) const;

    std::uint16_t versionMajor = 0;
    std::uint16_t versionMinor = 0;
    int versionStatus = 0;

    Handle Open() override;
    void Close(Handle library) override;
    void SetTraceLevel(Handle library, int level) override;
    int GetVersion(Handle library, std::uint16_t* major, std::uint16_t* minor) override;
    int GetListSignature(Handle library, int deviceType, int flag, void* reserved,
                         std::uint32_t* signature) override;
    Handle OpenDeviceList(Handle library, int deviceType, int* count, std::uint32_t signature) override;
    int GetDeviceListEntry(Handle list, int index, char* name, int size, std::uint32_t* status) override;
    void CloseDeviceList(Handle list) override;
    int GetParentDevice(const char* name, Handle* parent) override;
    Handle OpenDevice(Handle library, const char* name, int child) override;
    int CloseDevice(Handle device) override;
    int GetCollectingState(Handle device, unsigned char* collecting, int timeoutMs) override;
    int TakeControl(Handle device, int timeoutMs) override;
    int LockDevice(Handle device, int timeoutMs) override;
    int UnlockDevice(Handle device) override;
    int SendCmdAndGetResponse(Handle device, unsigned char command, const unsigned char* parameters, int length,
                              unsigned char* response, int* responseLength, int timeoutMs) override;
    int SendCmd(Handle device, unsigned char command, const unsigned char* parameters, int length,
                int timeoutMs) override;
    int GetNextResponse(Handle device, unsigned char* response, int* responseLength, unsigned char* command,
                        bool* error, int timeoutMs, const bool* abort) override;
    int ClearMeasurements(Handle device, int channel) override;
    double GetTick(Handle device, int channel) override;
    double GetMinimumPeriod(Handle device, int channel) override;
    double GetMaximumPeriod(Handle device, int channel) override;
    int SetPeriod(Handle device, int channel, double period, int timeoutMs) override;
    int GetPeriod(Handle device, int channel, double* period, int timeoutMs) override;
    int GetMeasurementCount(Handle device, int channel) override;
    int ReadMeasurements(Handle device, int channel, std::int32_t* values, std::int64_t* timeStamps,
                         int maximum) override;
    std::int32_t GetLatestValue(Handle device, int channel) override;
    double ConvertToVolts(Handle device, int channel, std::int32_t raw, int probeType) override;

private:
    struct LockState
    {
        std::thread::id owner;
        int depth = 0;
    };
    struct List
    {
        std::vector<const Unit*> entries;
    };

    void Log(const std::string& name, Handle handle, std::vector<double> arguments, std::string text = {},
             std::vector<unsigned char> bytes = {});
    bool Scripted(const std::string& function, int& status);
    Unit* Find(Handle handle);
    // The reply the unit gives to the command (success without bytes when
    // none is set).
    Reply Answer(Unit& unit, int command);
    // The handheld's answer to a file or program command.
    int AnswerSystem(Handheld& system, unsigned char command, const unsigned char* parameters, int length,
                     unsigned char* response, int* responseLength);
    void TopUp(Unit& unit, int channel);

    mutable std::recursive_mutex mMutex;
    std::condition_variable_any mLockReleased;
    std::deque<Unit> mUnits;
    std::map<Handle, List> mLists;
    std::map<Handle, LockState> mLocks;
    std::vector<Call> mCalls;
    std::map<std::string, std::deque<int>> mScripted;
    Handle mNextHandle = 0x100;
    Handle mNextList = 0x900;
};
