// The Solvanta sources over an in-memory unit: per-channel queues of 32-bit
// readings with 64-bit time stamps, per-channel ticks, bursts that a start
// puts into the queues, a start reply that comes within a delay or never,
// failing and short reads, and a record of what the handlers asked. The
// handheld adds its audio child, whose lock and the unit's are logged in
// the order they are taken.
#pragma once

#include "HandlerFamilyFixture.h"

#include "GSolvantaDevice.h"
#include "LocalMutexTransport.h"
#include "ZIVASolvantaBaseSource.h"
#include "ZIVASolvantaSource.h"

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

// A Solvanta unit's device I/O whose locks write to a log. Its unit lock is
// the transports' own mutex, local to the test, in place of the library's.
class FakeSolvantaDevice : public WithLocalMutex<GSolvantaDevice>
{
public:
    FakeSolvantaDevice(GStdObject* owner, const GPortRef* portRef)
        : WithLocalMutex<GSolvantaDevice>(owner, portRef)
    {
    }
    ~FakeSolvantaDevice() override
    {
        // Closing here rather than in a base destructor lets virtual calls made by Close still
        // reach the overrides of this class.
        if (mOpen)
            Close();
    }
    bool LockAudioDevice(int) override
    {
        // Logged whatever mLogging says and before the result is known, so a refused audio lock
        // shows in the log too.
        mLog.push_back("audio lock");
        return mAudioLockOK;
    }
    bool UnlockAudioDevice() override
    {
        mLog.push_back("audio unlock");
        return mAudioLockOK;
    }
    bool Lock(int milliseconds) override
    {
        // The entry is written before the mutex is asked for, so a lock that fails also leaves its
        // line.
        if (mLogging)
            mLog.push_back("lock");
        return GDeviceIO::Lock(milliseconds);
    }
    bool Unlock() override
    {
        // Written while the caller still holds the lock, which keeps the entry ahead of the next
        // holder's.
        if (mLogging)
            mLog.push_back("unlock");
        return GDeviceIO::Unlock();
    }

    std::vector<std::string> mLog;
    // One flag answers both the audio lock and the audio unlock.
    bool mAudioLockOK = true;

protected:
    // The qualified call runs GDeviceIO's version directly, past any override in the classes
    // between.
    void UnlockAndDestroyMutex() override { GDeviceIO::UnlockAndDestroyMutex(); }

public:
    // Off while the source opens the device.
    bool mLogging = false;
};

struct SUnitMeasurement
{
    int value = 0;
    std::int64_t stamp = 0;
};

// The overrides answer the source's device calls from the queues and flags below. A test sets
// those before a pass and afterwards looks at the recorded calls.
template <class Base, class Device = PlainDevice> class FakeSolvanta : public OpenedSource<Base, Device>
{
public:
    using OpenedSource<Base, Device>::OpenedSource;

    // Readings (with time stamps when given) wait on the channel.
    void Queue(int channel, const std::vector<int>& values, const std::vector<std::int64_t>& stamps = {})
    {
        // Stamps may be fewer than values: values {5, 6} with stamps {10} wait as 5 at 10 and 6 at
        // 0.
        for (size_t i = 0; i < values.size(); ++i)
            mQueues[channel].push_back({values[i], i < stamps.size() ? stamps[i] : 0});
    }
    // Readings 1, 2, 3, ... waiting on the channel.
    void QueueCount(int channel, int count)
    {
        for (int i = 1; i <= count; ++i)
            mQueues[channel].push_back({i, 0});
    }
    // Indexing the map makes an empty queue for a channel not seen before, so such a channel
    // reports 0.
    int Waiting(int channel) { return static_cast<int>(mQueues[channel].size()); }

    int GetNumMeasurementsAvailable(int channel) override { return Waiting(channel); }
    int ReadMeasurements(int channel, int* destination, std::int64_t* timeStamps, int maximum,
                         int* count) override
    {
        // Recorded before the outcome is decided, so failing and short reads are in the list as
        // well.
        mReads.push_back({channel, maximum});
        *count = 0;
        // A failing read leaves the count at 0 and the queue untouched; the readings can still be
        // read once the channel is taken out of the set.
        if (mFailingReads.count(channel))
            return -1;
        std::deque<SUnitMeasurement>& queue = mQueues[channel];
        // With a maximum of 10, 6 readings waiting and a shortfall of 2, 4 are handed over and 2
        // stay queued. The clamp below turns a shortfall larger than the readings into an empty
        // read.
        int n = std::min(maximum, static_cast<int>(queue.size())) - mShortBy[channel];
        n = std::max(0, n);
        for (int i = 0; i < n; ++i)
        {
            destination[i] = queue.front().value;
            // The caller may pass null when it wants no time stamps.
            if (timeStamps)
                timeStamps[i] = queue.front().stamp;
            queue.pop_front();
        }
        *count = n;
        // A short read still succeeds with 0; only the count tells the caller that less came than
        // was asked.
        return 0;
    }
    double GetMeasurementTick(int channel) override
    {
        // Looking with count first keeps an unset channel from getting a tick of 0 through the
        // map's indexing.
        return mTicks.count(channel) ? mTicks[channel] : 0.001;
    }
    double ConvertToVoltage(int raw, int channel, int probeType, int) override
    {
        // The raw value is not recorded, but it is the result itself while mVoltsPerCount stays at
        // 1.0.
        mConversions.push_back({channel, probeType});
        return static_cast<double>(raw) * mVoltsPerCount;
    }
    int SendCmd(unsigned char type, const unsigned char*, int, unsigned char*) override
    {
        mCommands.push_back(type);
        return mSendCode;
    }
    int GetNextResponse(unsigned char*, int*, unsigned char*, bool*, const unsigned char*, int timeoutMs,
                        const bool*) override
    {
        mReplyTimeouts.push_back(timeoutMs);
        // Nothing waits here: a delay of 500 against a timeout of 100 fails at once, and a delay
        // above every timeout used means a reply that never comes. The output arguments are left
        // as they were.
        return mReplyDelayMs <= timeoutMs ? 0 : -1;
    }
    int SetupMeasurementPeriods(double period, unsigned divisor, double motionThreshold, double motionPeriod,
                                bool oversampleAnyway) override
    {
        mPeriods.emplace_back(period, divisor, motionThreshold, motionPeriod, oversampleAnyway);
        return mPeriodCode;
    }
    unsigned GetMDFactor() const override { return mFactor; }
    bool StopAndClear() override
    {
        ++mStops;
        // A failed stop keeps the readings waiting. A successful one drops them on every channel
        // but leaves mBursts, so the next start can fill the queues again.
        if (mStopOK)
            mQueues.clear();
        return mStopOK;
    }
    bool StartMeasurements(bool) override
    {
        ++mStarts;
        // The qualified call skips the override below, so a start does not add to
        // mCarryOverClears. It also happens when the start then fails.
        Base::ClearRunningCounterTotals();
        if (!mStartOK)
            return false;
        // Each start takes one burst per channel and appends it to what still waits. Bursts {1, 2}
        // and {3} give 1, 2 on the first start, 3 on the second and nothing on the third.
        for (auto& [channel, bursts] : mBursts)
            if (!bursts.empty())
            {
                Queue(channel, bursts.front());
                bursts.pop_front();
            }
        return true;
    }
    bool SendChannelMask(bool forCollection) override
    {
        mMasks.push_back(forCollection);
        return mMaskOK;
    }
    bool SetupSensorsBeforeCollection() override
    {
        ++mSensorSetups;
        return true;
    }
    void ClearRunningCounterTotals() override
    {
        // Counts the call and still lets the source clear its totals.
        ++mCarryOverClears;
        Base::ClearRunningCounterTotals();
    }
    int GetOversampleCount(double) override { return mOversample; }
    // The command is not carried out; its code is all that is kept.
    void ProcessDeferredCommand(SDeferredCommand* command) override { mDeferred.push_back(command->code); }

    std::map<int, std::deque<SUnitMeasurement>> mQueues;
    // Per channel, the bursts a start puts into its queue, one per start.
    std::map<int, std::deque<std::vector<int>>> mBursts;
    std::map<int, double> mTicks;
    std::map<int, int> mShortBy;
    std::set<int> mFailingReads;
    // Channel and the maximum asked for, in call order.
    std::vector<std::pair<int, int>> mReads;
    // Channel and probe type of each conversion.
    std::vector<std::pair<int, int>> mConversions;
    std::vector<int> mCommands;
    std::vector<int> mReplyTimeouts;
    // Period, divisor, motion threshold, motion period and the oversample flag, also kept when
    // mPeriodCode reports a failure.
    std::vector<std::tuple<double, unsigned, double, double, bool>> mPeriods;
    std::vector<bool> mMasks;
    std::vector<int> mDeferred;
    double mVoltsPerCount = 1.0;
    // Also the result of the handheld's audio commands, so both kinds of send fail together.
    int mSendCode = 0;
    int mReplyDelayMs = 0;
    int mPeriodCode = 0;
    unsigned mFactor = 1;
    int mOversample = 1;
    bool mStopOK = true;
    bool mStartOK = true;
    bool mMaskOK = true;
    int mStops = 0;
    int mStarts = 0;
    int mSensorSetups = 0;
    int mCarryOverClears = 0;
};

// A Solvanta Mini.
class FakeMini : public FakeSolvanta<ZIVASolvantaBaseSource>
{
public:
    explicit FakeMini(GStdObject* parent) : FakeSolvanta<ZIVASolvantaBaseSource>(44, parent) {}
};

// The handheld, with its audio child over queues of its own.
class FakeHandheld : public FakeSolvanta<ZIVASolvantaSource, FakeSolvantaDevice>
{
public:
    using FakeSolvanta<ZIVASolvantaSource, FakeSolvantaDevice>::FakeSolvanta;

    int SendAudioCmdNoWait(unsigned char command, const unsigned char*, int, int) override
    {
        mAudioCommands.push_back(command);
        return mSendCode;
    }
    int GetNextAudioResponse(unsigned char*, int*, unsigned char*, bool*, const unsigned char*, int timeoutMs,
                             const bool*) override
    {
        // Audio waits go into the same list as the unit's own, which shows the order of the two.
        mReplyTimeouts.push_back(timeoutMs);
        return mReplyDelayMs <= timeoutMs ? 0 : -1;
    }
    int GetAudioMeasurementsAvailable(int channel) override
    {
        mAudioAsked.push_back(channel);
        return static_cast<int>(mAudio[channel].size());
    }
    int ReadMeasurementsAudio(int channel, int* values, std::int64_t*, int count, int* got) override
    {
        mAudioReads.push_back({channel, count});
        std::deque<int>& queue = mAudio[channel];
        const int n = std::min(count, static_cast<int>(queue.size()));
        for (int i = 0; i < n; ++i)
        {
            values[i] = queue.front();
            queue.pop_front();
        }
        *got = n;
        // Unlike the unit's read, a short audio read is an error: with 5 asked and 3 waiting, the
        // 3 values are delivered and counted, yet the result is -1.
        return n == count ? 0 : -1;
    }
    int SetAudioPeriod(double period) override
    {
        mAudioPeriods.push_back(period);
        return mPeriodCode;
    }
    bool SendAudioChannelMask() override
    {
        ++mAudioMasks;
        return mMaskOK;
    }
    bool StopAudioMeasurements() override
    {
        // The audio queues are kept even when the stop succeeds, unlike the unit's queues in
        // StopAndClear.
        ++mAudioStops;
        return mStopOK;
    }

    // Separate from mQueues, so an audio channel can have the same number as a channel of the
    // unit.
    std::map<int, std::deque<int>> mAudio;
    std::vector<int> mAudioCommands;
    std::vector<int> mAudioAsked;
    std::vector<std::pair<int, int>> mAudioReads;
    std::vector<double> mAudioPeriods;
    int mAudioMasks = 0;
    int mAudioStops = 0;
};
