// An in-memory Jot!-family device for the handler tests: readings arrive at
// ticks of the fake millisecond clock and are read once they have arrived;
// commands are recorded and answered with the codes the test queues (0
// otherwise); the status reply, the start reply and the chromatograph's text
// commands are the test's too.
#pragma once

#include "GMiniGCDevice.h"
#include "GTimeUtils.h"

#include "LocalMutexTransport.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

class FakeJotDevice : public WithLocalMutex<GMiniGCDevice>
{
public:
    FakeJotDevice(GStdObject* owner, const GPortRef* portRef) : WithLocalMutex<GMiniGCDevice>(owner, portRef) {}

    // A reading that arrives at the tick.
    void Arrive(std::uint32_t tick, std::int32_t value) { mQueue.emplace_back(tick, value); }
    // The next call of the command answers the code.
    void Answer(int command, int code) { mCodes[command].push_back(code); }
    int Sent(int command) const { return static_cast<int>(std::count(mSent.begin(), mSent.end(), command)); }

    int SendCmd(int command, const unsigned char*, int) override { return Record(command); }
    int SendCmdAndGetResponse(int command, const unsigned char*, int, unsigned char* reply, int* replyLength,
                              int) override
    {
        const int code = Record(command);
        if (code == 0 && command == kGetMeasurementStatus && reply && replyLength)
        {
            std::memcpy(reply, mStatus, std::min<std::size_t>(sizeof(mStatus), static_cast<std::size_t>(*replyLength)));
            *replyLength = static_cast<int>(sizeof(mStatus));
        }
        return code;
    }
    int GetNextResponse(unsigned char*, int*, int) override
    {
        ++mResponsesTaken;
        return mNextResponseCode;
    }
    int SetMeasurementPeriod(double period, int, int) override
    {
        mPeriods.push_back(period);
        return mPeriodCode;
    }
    int MeasurementsAvailable() override
    {
        const std::uint32_t now = GTimeUtils::GetMilliseconds();
        return static_cast<int>(std::count_if(mQueue.begin(), mQueue.end(),
                                              [now](const auto& reading) { return reading.first <= now; }));
    }
    double ConvertToVolts(std::int32_t raw, int, bool) override { return static_cast<double>(raw); }
    int WriteGCCommand(const std::string& command) override
    {
        mGCCommands.push_back(command);
        return 0;
    }

    std::vector<int> mSent;
    std::vector<double> mPeriods;
    std::vector<std::string> mGCCommands;
    unsigned char mStatus[6] = {};
    int mPeriodCode = 0;
    int mNextResponseCode = 0;
    int mResponsesTaken = 0;
    int mClears = 0;

protected:
    int OSReadRawMeasurements(std::vector<std::int32_t>& readings, int maximum) override
    {
        const std::uint32_t now = GTimeUtils::GetMilliseconds();
        while (!mQueue.empty() && mQueue.front().first <= now &&
               (maximum < 0 || static_cast<int>(readings.size()) < maximum))
        {
            readings.push_back(mQueue.front().second);
            mQueue.pop_front();
        }
        return static_cast<int>(readings.size());
    }
    int OSClearDeviceIO() override
    {
        ++mClears;
        const std::uint32_t now = GTimeUtils::GetMilliseconds();
        while (!mQueue.empty() && mQueue.front().first <= now)
            mQueue.pop_front();
        return 0;
    }

private:
    int Record(int command)
    {
        mSent.push_back(command);
        std::deque<int>& codes = mCodes[command];
        if (codes.empty())
            return 0;
        const int code = codes.front();
        codes.pop_front();
        return code;
    }

    std::deque<std::pair<std::uint32_t, std::int32_t>> mQueue;
    std::map<int, std::deque<int>> mCodes;
};
