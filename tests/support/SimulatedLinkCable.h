// The calculator's passive link cable with a simulated calculator at its far
// end, in place of a serial port's modem lines: the program drives wire A
// with RTS and wire B with DTR and reads them back on CTS and DSR, and the
// calculator pulls and releases the same two wires. Each part the
// calculator plays (sending bytes, receiving them, stopping in the middle of
// a bit) runs on a thread of its own, as the handshake needs; a part that
// waits ten seconds for the program gives up, so a fault cannot hang a test.
//
// Time: a status read made while the calculator plays no part (silent, or
// stopped) calls the time function given, so that a test with a fake clock
// sees the program's waits run out without real waiting.
//
// Install it with PlatformModemLines::Install for the time it is used.
#pragma once

#include "PlatformModemLines.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class SimulatedLinkCable : public PlatformModemLines
{
public:
    SimulatedLinkCable() = default;
    ~SimulatedLinkCable() override;
    SimulatedLinkCable(const SimulatedLinkCable&) = delete;
    SimulatedLinkCable& operator=(const SimulatedLinkCable&) = delete;

    bool Raise(int port, unsigned lines) override;
    bool Lower(int port, unsigned lines) override;
    bool Status(int port, unsigned& status) override;

    // The calculator sends the bytes, least significant bit first; with
    // stopAfterBits, it pulls the wire of the next bit after that many bits
    // and then stops, holding it.
    void Send(const std::vector<unsigned char>& bytes, int stopAfterBits = -1);
    // The calculator receives the number of bytes; with stopAfterBits it
    // stops answering after that many bits.
    void Receive(int count, int stopAfterBits = -1);
    // The calculator holds the wires given (true: pulled low) from now on,
    // playing no part.
    void Hold(bool pullA, bool pullB);
    // From now on, until the cable goes, the calculator is a byte stream's
    // far end (a simulated calculator holding the other end of the
    // descriptor, which the cable does not close): each byte the program
    // sends over the wires is written to the descriptor, and each byte read
    // from it goes to the program over the wires, a byte that the program
    // does not take within the patience dropped with the rest.
    void Relay(int descriptor);
    // Waits for the calculator's part to end; false when it gave up waiting
    // for the program.
    bool Finish();

    // The bytes the calculator received, and the wire the program pulled for
    // each bit it sent ("B" for a 1, "A" for a 0).
    std::vector<unsigned char> Received() const;
    std::string ProgramPulls() const;
    // Whether the program releases both wires (RTS and DTR up).
    bool ProgramReleasesBoth() const;

    // Called at each status read while the calculator plays no part.
    void SetIdleTime(std::function<void()> passTime);
    // Forgets the last status read: Polled() tells whether one came since,
    // and FirstPollTime() the millisecond tick it came at.
    void Mark();
    bool Polled() const;
    std::uint32_t FirstPollTime() const;

private:
    bool WireAHigh() const;
    bool WireBHigh() const;
    // Waits, under the lock, until the condition holds; false after ten
    // seconds.
    bool WaitFor(std::unique_lock<std::mutex>& lock, const std::function<bool()>& condition);
    void Play(std::function<bool(std::unique_lock<std::mutex>&)> part);
    bool SendBit(std::unique_lock<std::mutex>& lock, int bit);
    bool ReceiveBit(std::unique_lock<std::mutex>& lock, int& bit);

    mutable std::mutex mLock;
    std::condition_variable mChanged;
    std::thread mCalculator;
    bool mPlaying = false;
    bool mCompleted = true;
    // The cable goes: a part still playing ends at once.
    bool mEnding = false;
    // The program's lines (up: the wire released) and the calculator's pulls.
    bool mRTS = true;
    bool mDTR = true;
    bool mCalculatorPullsA = false;
    bool mCalculatorPullsB = false;
    std::vector<unsigned char> mReceived;
    std::string mProgramPulls;
    std::function<void()> mIdleTime;
    bool mPolled = false;
    std::uint32_t mFirstPoll = 0;
};
