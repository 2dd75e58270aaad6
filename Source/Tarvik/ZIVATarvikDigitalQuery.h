// The query of one event channel of a Tarvik interface: asks how many
// events the interface has recorded, then for the new ones in ranges and,
// with the times flag, for the times of the same range. Every operation is
// virtual so that the multichannel query can hold any kind.
#pragma once

#include <cstdint>
#include <vector>

class ZIVASource;

class ZIVATarvikDigitalQuery
{
public:
    // The conversation's steps; the next command or the awaited reply.
    enum State
    {
        kIdle = 0,
        kWaitingForCount = 1,
        kReadyForValues = 2,
        kWaitingForValues = 3,
        kReadyForTimes = 4,
        kWaitingForTimes = 5,
        kDataReady = 6
    };

    ZIVATarvikDigitalQuery(int channel, bool withTimes);
    virtual ~ZIVATarvikDigitalQuery();
    ZIVATarvikDigitalQuery(const ZIVATarvikDigitalQuery&) = delete;
    ZIVATarvikDigitalQuery& operator=(const ZIVATarvikDigitalQuery&) = delete;

    // A range is complete; channel (when given) := the query's channel.
    virtual bool IsDataReady(int* channel);
    // Hands over the finished range; times is required with the times flag.
    virtual bool GetData(std::vector<double>& values, std::vector<double>* times);
    // The numbers expected in the reply to the last command.
    virtual int GetExpectedReplySize();
    virtual bool IsReadyToSend();
    // Writes the next command through the source; false when none went.
    virtual bool SendCommand(ZIVASource* source);
    virtual bool IsIdle();
    virtual bool IsReadyToRequestTimes();
    virtual bool IsWaitingForResponse();
    // The numbers of a reply while the query waits; false when not taken.
    virtual bool ResponseReceived(const std::vector<double>* record);
    virtual bool IsRoundComplete();
    virtual bool IsFull();
    virtual void MarkStop();
    virtual void MarkPastStopTime();
    virtual void Reset();
    // A reply of this many numbers answers another request and is not taken.
    virtual void SetExcludedReplySize(int size);
    // Only without the times flag: those queries stop at the maximum.
    virtual bool SetMaxPoints(std::uint32_t maxPoints);
    virtual int GetChannel();
    virtual void SetChannel(int channel);

    // The step of the conversation (for the multichannel query).
    int GetState() const { return mState; }

protected:
    int mChannel;
    bool mWithTimes;
    int mExcludedReplySize = 0;
    int mState = kIdle;
    int mAvailable = 0;
    int mMaxPoints = 32000;
    int mExpectedReplySize = -1;
    int mReceived = 0;
    int mFirstRequested = 0;
    int mLastRequested = 0;
    bool mPastStopTime = false;
    bool mValuesReceived = false;
    bool mTimesReceived = false;
    bool mStopMarked = false;
    bool mLastQueryStarted = false;
    bool mLastQueryFinished = false;
    std::vector<double> mValues;
    std::vector<double> mTimes;

private:
    bool CountReceived(const std::vector<double>& record);
};
