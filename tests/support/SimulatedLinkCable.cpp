/*
 * Plays the far end of a two-wire handshake in which either side can pull a wire low, and a wire
 * is high only while both leave it alone. The program's calls change or read the lines under
 * mLock, and changes are announced through mChanged to the one part that runs on mCalculator. That
 * thread holds the lock throughout its part except in its waits and around Relay()'s socket calls,
 * so the program's calls get through while the calculator waits. Starting a part or holding wires
 * first joins the part before it.
 */
#include "SimulatedLinkCable.h"

#include "GTimeUtils.h"

#include <chrono>
#include <deque>
#include <sys/socket.h>

namespace
{
// The longest the calculator waits for the program before it gives up.
const auto kPatience = std::chrono::seconds(10);
} // namespace

SimulatedLinkCable::~SimulatedLinkCable()
{
    {
        // Setting mEnding before the join makes a waiting part give up at once rather than after
        // kPatience. The join has to come before the members go, because the thread uses them.
        std::lock_guard<std::mutex> lock(mLock);
        mEnding = true;
    }
    mChanged.notify_all();
    Finish();
}

// The mask can name both lines in one call; a line it does not name keeps its state.
bool SimulatedLinkCable::Raise(int, unsigned lines)
{
    {
        std::lock_guard<std::mutex> lock(mLock);
        if (lines & kRTS)
            mRTS = true;
        if (lines & kDTR)
            mDTR = true;
    }
    mChanged.notify_all();
    return true;
}

// SendBit() takes a lowered line as the program's answer, ReceiveBit() as the start of a bit.
bool SimulatedLinkCable::Lower(int, unsigned lines)
{
    {
        std::lock_guard<std::mutex> lock(mLock);
        if (lines & kRTS)
            mRTS = false;
        if (lines & kDTR)
            mDTR = false;
    }
    mChanged.notify_all();
    return true;
}

// Takes no lock itself: Status() calls it with mLock held, and this mutex cannot be locked twice
// by one thread.
bool SimulatedLinkCable::WireAHigh() const
{
    return mRTS && !mCalculatorPullsA;
}

bool SimulatedLinkCable::WireBHigh() const
{
    return mDTR && !mCalculatorPullsB;
}

bool SimulatedLinkCable::Status(int, unsigned& status)
{
    {
        std::lock_guard<std::mutex> lock(mLock);
        // With RTS up, DTR down and no pull by the calculator, wire A is high and wire B low, so
        // the status is kCTS alone.
        status = (WireAHigh() ? kCTS : 0) | (WireBHigh() ? kDSR : 0);
        if (!mPolled)
        {
            mPolled = true;
            mFirstPoll = GTimeUtils::GetMilliseconds();
        }
        // The function runs with mLock held, so it must not call a method of the cable that takes
        // the lock.
        if (!mPlaying && mIdleTime)
            mIdleTime();
    }
    // The program polls in a tight loop: the calculator gets its turn.
    std::this_thread::yield();
    return true;
}

bool SimulatedLinkCable::WaitFor(std::unique_lock<std::mutex>& lock, const std::function<bool()>& condition)
{
    // The predicate includes mEnding so that the destructor can cut a wait short; a wait ended
    // that way counts as failed even if the condition holds too.
    return mChanged.wait_for(lock, kPatience, [&] { return mEnding || condition(); }) && !mEnding;
}

void SimulatedLinkCable::Play(std::function<bool(std::unique_lock<std::mutex>&)> part)
{
    // Assigning to a std::thread that is still joinable terminates the process, so the earlier
    // part is joined first.
    Finish();
    {
        std::lock_guard<std::mutex> lock(mLock);
        // Set before the thread exists, so that a status read in between does not count as idle
        // and call the time function.
        mPlaying = true;
        mCompleted = false;
    }
    mCalculator = std::thread(
        [this, part]
        {
            std::unique_lock<std::mutex> lock(mLock);
            mCompleted = part(lock);
            mPlaying = false;
            mChanged.notify_all();
        });
}

bool SimulatedLinkCable::SendBit(std::unique_lock<std::mutex>& lock, int bit)
{
    // Both wires released, then the bit's wire pulled; the program answers
    // on the other wire, and the bit ends when both have let go.
    if (!WaitFor(lock, [this] { return mRTS && mDTR; }))
        return false;
    // For a 1 the calculator pulls B and the program answers on A, seen as mRTS going false; for a
    // 0 it pulls A and the answer is mDTR. Both are references, so the waits see the members
    // change.
    bool& own = bit ? mCalculatorPullsB : mCalculatorPullsA;
    bool& answer = bit ? mRTS : mDTR;
    own = true;
    mChanged.notify_all();
    if (!WaitFor(lock, [&answer] { return !answer; }))
        return false;
    own = false;
    mChanged.notify_all();
    return WaitFor(lock, [&answer] { return answer; });
}

bool SimulatedLinkCable::ReceiveBit(std::unique_lock<std::mutex>& lock, int& bit)
{
    if (!WaitFor(lock, [this] { return !mRTS || !mDTR; }))
        return false;
    // A lowered DTR is a pull on wire B and means 1; otherwise it was RTS on wire A, a 0. The
    // acknowledgement goes out on the other wire and stays until the sender lets go.
    bit = mDTR ? 0 : 1;
    mProgramPulls += bit ? 'B' : 'A';
    bool& own = bit ? mCalculatorPullsA : mCalculatorPullsB;
    const bool& sender = bit ? mDTR : mRTS;
    own = true;
    mChanged.notify_all();
    if (!WaitFor(lock, [&sender] { return sender; }))
        return false;
    own = false;
    mChanged.notify_all();
    return true;
}

void SimulatedLinkCable::Send(const std::vector<unsigned char>& bytes, int stopAfterBits)
{
    Play(
        [this, bytes, stopAfterBits](std::unique_lock<std::mutex>& lock)
        {
            int sent = 0;
            for (unsigned char byte : bytes)
                for (int i = 0; i < 8; ++i, ++sent)
                {
                    const int bit = (byte >> i) & 1;
                    // The count runs across bytes, and the default of -1 never matches. For the
                    // byte 0x05 with stopAfterBits 3, the bits 1, 0, 1 go through and the fourth,
                    // a 0, leaves wire A pulled.
                    if (sent == stopAfterBits)
                    {
                        // The bit begins and the calculator is gone.
                        if (!WaitFor(lock, [this] { return mRTS && mDTR; }))
                            return false;
                        (bit ? mCalculatorPullsB : mCalculatorPullsA) = true;
                        mChanged.notify_all();
                        // A planned stop counts as completed, so Finish() answers true, and the
                        // pull outlasts the thread.
                        return true;
                    }
                    if (!SendBit(lock, bit))
                        return false;
                }
            return true;
        });
}

void SimulatedLinkCable::Receive(int count, int stopAfterBits)
{
    Play(
        [this, count, stopAfterBits](std::unique_lock<std::mutex>& lock)
        {
            int taken = 0;
            for (int n = 0; n < count; ++n)
            {
                unsigned char byte = 0;
                for (int i = 0; i < 8; ++i, ++taken)
                {
                    // The bits of an unfinished byte are not stored: with count 2 and
                    // stopAfterBits 11, mReceived gains one byte while mProgramPulls gains eleven
                    // letters.
                    if (taken == stopAfterBits)
                        return true;
                    int bit = 0;
                    if (!ReceiveBit(lock, bit))
                        return false;
                    byte = static_cast<unsigned char>(byte | (bit << i));
                }
                mReceived.push_back(byte);
            }
            return true;
        });
}

void SimulatedLinkCable::Relay(int descriptor)
{
    Play(
        [this, descriptor](std::unique_lock<std::mutex>& lock)
        {
            std::deque<unsigned char> answer;
            // Only the destructor sets mEnding, so after Relay() a call that joins the part, such
            // as Finish() or Hold(), does not return while this loop runs.
            while (!mEnding)
            {
                lock.unlock();
                unsigned char bytes[256];
                ssize_t count;
                while ((count = ::recv(descriptor, bytes, sizeof bytes, MSG_DONTWAIT)) > 0)
                    answer.insert(answer.end(), bytes, bytes + count);
                lock.lock();
                if (!answer.empty())
                {
                    // The calculator's byte goes out; a program that stopped
                    // listening takes none of the rest.
                    bool sent = true;
                    for (int i = 0; i < 8 && sent; ++i)
                        sent = SendBit(lock, (answer.front() >> i) & 1);
                    // The byte leaves the queue only after all eight bits were taken.
                    if (sent)
                        answer.pop_front();
                    else
                    {
                        answer.clear();
                        // SendBit() can give up with its wire still pulled; letting both go
                        // returns the calculator's side to rest for the next byte.
                        mCalculatorPullsA = mCalculatorPullsB = false;
                        mChanged.notify_all();
                    }
                    continue;
                }
                // Otherwise the program may begin a byte of its own.
                if (!mChanged.wait_for(lock, std::chrono::milliseconds(2),
                                       [this] { return mEnding || !mRTS || !mDTR; }) ||
                    mEnding)
                    continue;
                // Reached only when the program has pulled a wire; after 2 ms without a pull the
                // loop goes back to look at the descriptor.
                unsigned char byte = 0;
                bool taken = true;
                for (int i = 0; i < 8 && taken; ++i)
                {
                    int bit = 0;
                    taken = ReceiveBit(lock, bit);
                    byte = static_cast<unsigned char>(byte | (bit << i));
                }
                if (!taken)
                {
                    mCalculatorPullsA = mCalculatorPullsB = false;
                    mChanged.notify_all();
                    continue;
                }
                mReceived.push_back(byte);
                // The send may block on a full socket, so the lock is not held across it.
                lock.unlock();
                ::send(descriptor, &byte, 1, MSG_NOSIGNAL);
                lock.lock();
            }
            return true;
        });
}

void SimulatedLinkCable::Hold(bool pullA, bool pullB)
{
    // A part still running would go on changing the same pulls. Once it has ended, Hold(false,
    // false) frees a wire that a stopped Send() left pulled.
    Finish();
    {
        std::lock_guard<std::mutex> lock(mLock);
        mCalculatorPullsA = pullA;
        mCalculatorPullsB = pullB;
    }
    mChanged.notify_all();
}

bool SimulatedLinkCable::Finish()
{
    // Joined without mLock, which the part needs to get on. A second call finds nothing to join
    // and repeats the result, which is true before any part has run.
    if (mCalculator.joinable())
        mCalculator.join();
    std::lock_guard<std::mutex> lock(mLock);
    return mCompleted;
}

std::vector<unsigned char> SimulatedLinkCable::Received() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mReceived;
}

std::string SimulatedLinkCable::ProgramPulls() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mProgramPulls;
}

bool SimulatedLinkCable::ProgramReleasesBoth() const
{
    // These are the program's own lines, not the wires, so a pull by the calculator makes no
    // difference.
    std::lock_guard<std::mutex> lock(mLock);
    return mRTS && mDTR;
}

void SimulatedLinkCable::SetIdleTime(std::function<void()> passTime)
{
    std::lock_guard<std::mutex> lock(mLock);
    mIdleTime = std::move(passTime);
}

void SimulatedLinkCable::Mark()
{
    std::lock_guard<std::mutex> lock(mLock);
    // The old time stays in mFirstPoll, so FirstPollTime() is current only once Polled() is true
    // again.
    mPolled = false;
}

bool SimulatedLinkCable::Polled() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mPolled;
}

std::uint32_t SimulatedLinkCable::FirstPollTime() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mFirstPoll;
}
