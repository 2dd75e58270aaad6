// A Jot!-family device for the handler tests: the real device base over the
// simulated JotIO library the test installs. Each device adds its own device
// to the library, named after the fixture's port, and opens it; readings
// arrive at ticks of the fake millisecond clock, commands are logged and
// answered by the library, failures are the library's scripted ones. Only
// the conversion (raw counts as they are) and the chromatograph's text
// commands (recorded) are the double's own.
#pragma once

#include "GMiniGCDevice.h"
#include "SimulatedJotIO.h"

#include "LocalMutexTransport.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

class FakeJotDevice : public WithLocalMutex<GMiniGCDevice>
{
public:
    FakeJotDevice(GStdObject* owner, const GPortRef* portRef) : WithLocalMutex<GMiniGCDevice>(GMiniGCDevice::kDeviceType, owner, portRef)
    {
        Library().AddDevice(0, 0, "1-1");
    }

    static SimulatedJotIO& Library() { return dynamic_cast<SimulatedJotIO&>(PlatformJotIO::Get()); }
    SimulatedJotIO::Device& Simulated() { return Library().DeviceOf(Handle()); }

    // A reading that arrives at the tick.
    void Arrive(std::uint32_t tick, std::int32_t value) { Simulated().queue.emplace_back(tick, value); }
    // The next call of the command answers the library status.
    void Answer(int command, int status) { Library().FailCommand(command, status); }
    // Commands this device sent, by either send call.
    std::vector<int> SentCommands() const
    {
        std::vector<int> commands;
        for (const SimulatedJotIO::Call& call : Library().Calls())
            if (call.handle == Handle() && (call.name == "JotSendCmd" || call.name == "JotSendCmdAndGetResponse"))
                commands.push_back(static_cast<int>(call.arguments.at(0)));
        return commands;
    }
    int Sent(int command) const
    {
        const std::vector<int> commands = SentCommands();
        return static_cast<int>(std::count(commands.begin(), commands.end(), command));
    }
    std::vector<double> Periods() const
    {
        std::vector<double> periods;
        for (const SimulatedJotIO::Call& call : Library().Calls("JotSetMeasurementPeriod"))
            if (call.handle == Handle())
                periods.push_back(call.arguments.at(0));
        return periods;
    }
    int ResponsesTaken() const
    {
        int taken = 0;
        for (const SimulatedJotIO::Call& call : Library().Calls("JotGetNextResponse"))
            taken += call.handle == Handle() ? 1 : 0;
        return taken;
    }
    void SetStatusReply(std::vector<unsigned char> reply) { Simulated().replies[kGetMeasurementStatus] = reply; }

    double ConvertRawToValue(std::int32_t raw, int, bool) override { return static_cast<double>(raw); }
    int WriteGCCommand(const std::string& command) override
    {
        mGCCommands.push_back(command);
        return 0;
    }

    std::vector<std::string> mGCCommands;

    using GWrenBaseDevice::Handle;
};
