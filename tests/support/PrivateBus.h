// A private message bus standing in for the system bus, and the simulated
// Bluetooth stack (tests/peers/bluez.cpp) on it. A process reaches it once
// DBUS_SYSTEM_BUS_ADDRESS names Address() before its first use of the system
// bus, so the code that uses the bus runs in children (see TextFromChild).
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

class PrivateBus
{
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool Ready() const;
    std::string Address() const;
    // Starts the stack with the scenario (see the peer); true once it owns
    // its name.
    bool StartStack(const std::vector<std::string>& scenario);
    void StopStack();
    // The calls the stack received.
    std::string Log() const;

private:
    std::string mFolder;
    std::string mLogPath;
    pid_t mDaemon = -1;
    pid_t mStack = -1;
};
