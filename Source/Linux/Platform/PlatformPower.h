// Keeping the computer awake and hearing when it goes to sleep and wakes up,
// through logind on the system bus: inhibitor locks (each held for as long as
// the descriptor logind hands over stays open) and the PrepareForSleep
// signal. Without a system bus or logind every call does nothing. Tests
// install a power layer of their own, so that none of them reaches the real
// logind.
#pragma once

#include <functional>
#include <memory>

class PlatformPowerWatcher;

class PlatformPower
{
public:
    PlatformPower();
    virtual ~PlatformPower();
    PlatformPower(const PlatformPower&) = delete;
    PlatformPower& operator=(const PlatformPower&) = delete;

    // The "block" lock on sleep and idle: while it is held the system
    // neither suspends nor goes idle. Taking it while held does nothing.
    virtual void BlockSleep();
    virtual void UnblockSleep();
    // The "delay" lock on sleep: a suspend waits (up to logind's limit)
    // until the lock is released, so that devices can be stopped first.
    virtual void TakeSleepDelay();
    virtual void ReleaseSleepDelay();
    // The handler hears true when the system is about to suspend and false
    // once it has resumed; an empty handler stops listening. Only logind
    // itself is heard.
    virtual void WatchSleep(std::function<void(bool suspending)> handler);

    // The power layer in use; Install(nullptr) brings logind back. The
    // installed layer stays the caller's; the one it replaces is returned.
    static PlatformPower& Get();
    static PlatformPower* Install(PlatformPower* power);

private:
    // The open descriptors of the locks held (-1: none).
    int mBlockLock = -1;
    int mDelayLock = -1;
    std::unique_ptr<PlatformPowerWatcher> mWatcher;
};
