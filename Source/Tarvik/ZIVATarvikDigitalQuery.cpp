/*
 * Fetches one channel's digital events in rounds, driven by a state machine that allows one
 * outstanding request at a time. SendCommand asks for the event count, then for a range of values
 * and, when wanted, for the times of the same range; ResponseReceived moves the state on after
 * each reply. Once IsDataReady answers true, GetData hands the block over, and only then can the
 * next request go out. After a stop is marked, a further count query establishes that no events
 * are left.
 */
#include "ZIVATarvikDigitalQuery.h"

#include "GTextUtils.h"
#include "GUtils.h"
#include "Tarvik.h"
#include "ZIVASource.h"

#include <algorithm>
#include <limits>

namespace
{
// A reply of this many numbers can be taken for a status record.
constexpr int kStatusRecordSize = 17;
} // namespace

ZIVATarvikDigitalQuery::ZIVATarvikDigitalQuery(int channel, bool withTimes)
    : mChannel(channel), mWithTimes(withTimes)
{
    Reset();
}

ZIVATarvikDigitalQuery::~ZIVATarvikDigitalQuery() = default;

bool ZIVATarvikDigitalQuery::IsDataReady(int* channel)
{
    if (channel)
        *channel = mChannel;
    return mState == kDataReady;
}

bool ZIVATarvikDigitalQuery::GetData(std::vector<double>& values, std::vector<double>* times)
{
    // The output vectors are emptied even when the call fails, so a caller never sees an earlier
    // block again.
    values.clear();
    if (times)
        times->clear();
    if (mState != kDataReady)
        return false;
    // A missing times vector leaves the state and the stored block untouched, so the data can
    // still be fetched.
    if (!GUtils::Assert(!mWithTimes || times != nullptr, __FILE__, "ZIVATarvikDigitalQuery::GetData", __LINE__))
        return false;
    values = mValues;
    if (mWithTimes)
        *times = mTimes;
    // The received total grows only here, on delivery, and the next range starts right after it.
    mReceived += static_cast<int>(mValues.size());
    mValuesReceived = false;
    mTimesReceived = false;
    mValues.clear();
    mTimes.clear();
    // The last query is over when everything announced has been delivered, or the stop time has
    // passed, and the query began after the stop was marked.
    if ((mReceived >= mAvailable || mPastStopTime) && mStopMarked && mLastQueryStarted)
        mLastQueryFinished = true;
    mState = (mReceived < mAvailable && !IsFull()) ? kReadyForValues : kIdle;
    return true;
}

int ZIVATarvikDigitalQuery::GetExpectedReplySize()
{
    return mExpectedReplySize;
}

bool ZIVATarvikDigitalQuery::IsReadyToSend()
{
    return (mState == kIdle || mState == kReadyForValues || mState == kReadyForTimes) && !IsFull();
}

bool ZIVATarvikDigitalQuery::SendCommand(ZIVASource* source)
{
    if (!IsReadyToSend())
        return false;
    if (!GUtils::Assert(source != nullptr, __FILE__, "ZIVATarvikDigitalQuery::SendCommand", __LINE__))
        return false;
    if (mState == kIdle)
    {
        // Only a count query sent after the stop counts as the last one, since an earlier one
        // could miss late events.
        if (mStopMarked || mPastStopTime)
            mLastQueryStarted = true;
        source->DUDCommandToInterface(Tarvik::MakeDigitalCountQueryCommand(mChannel), 0);
        mExpectedReplySize = 1;
        mState = kWaitingForCount;
    }
    else if (mState == kReadyForValues)
    {
        // Events are numbered from 1: with 10 received and 40 available, the request covers 11 to
        // 40.
        const int first = mReceived + 1;
        const int last = std::min(mAvailable, mMaxPoints);
        int count = last - first + 1;
        // A reply of the excluded size or of a status record's size would be
        // refused on every round: ask for fewer until neither.
        while (count > 0 && (count == mExcludedReplySize || count == kStatusRecordSize))
            --count;
        if (count <= 0)
        {
            // No usable range is left, so the next round goes back to asking for the count.
            mExpectedReplySize = 0;
            mState = kIdle;
            return false;
        }
        mFirstRequested = first;
        mLastRequested = first + count - 1;
        source->DUDCommandToInterface(
            Tarvik::MakeDigitalDataRequestCommand(mChannel, mWithTimes ? -3 : -1, mFirstRequested, mLastRequested), 0);
        mExpectedReplySize = count;
        mState = kWaitingForValues;
    }
    else
    {
        // The range of the values request is repeated so that times and values pair up one to one.
        source->DUDCommandToInterface(
            Tarvik::MakeDigitalDataRequestCommand(mChannel, -2, mFirstRequested, mLastRequested), 0);
        mState = kWaitingForTimes;
    }
    return true;
}

bool ZIVATarvikDigitalQuery::IsIdle()
{
    return mState == kIdle;
}

bool ZIVATarvikDigitalQuery::IsReadyToRequestTimes()
{
    return mState == kReadyForTimes;
}

bool ZIVATarvikDigitalQuery::IsWaitingForResponse()
{
    return mState == kWaitingForCount || mState == kWaitingForValues || mState == kWaitingForTimes;
}

bool ZIVATarvikDigitalQuery::CountReceived(const std::vector<double>& record)
{
    // The count comes from the device: a garbled or shrinking one is refused
    // and the next round asks again.
    int count = 0;
    if (record.size() != 1 || !Tarvik::ConvertReplyNumberToInt(record[0], &count) || count < mAvailable)
    {
        GUtils::Trace(L"Refused the event count reply of channel " + GTextUtils::ConvertIntToString(mChannel) +
                      L" (" + GTextUtils::ConvertIntToString(static_cast<int>(record.size())) + L" numbers)",
                      __FILE__, "ZIVATarvikDigitalQuery::ResponseReceived", __LINE__);
        // Going back to idle makes the next SendCommand repeat the count query; the earlier
        // available count is kept.
        mState = kIdle;
        return false;
    }
    mAvailable = count;
    if (mReceived < mAvailable)
        mState = kReadyForValues;
    else
    {
        mState = kIdle;
        // No new events after the stop means the final query has found everything.
        if (mStopMarked && mLastQueryStarted)
            mLastQueryFinished = true;
    }
    return true;
}

bool ZIVATarvikDigitalQuery::ResponseReceived(const std::vector<double>* record)
{
    if (!GUtils::Assert(record != nullptr && IsWaitingForResponse(), __FILE__,
                        "ZIVATarvikDigitalQuery::ResponseReceived", __LINE__))
        return false;
    // Such a reply belongs to something else as far as this query goes: the state stays as it is
    // and the wait continues.
    if (static_cast<int>(record->size()) == mExcludedReplySize)
        return false;
    bool result = false;
    if (mState == kWaitingForCount)
    {
        if (!CountReceived(*record))
            return false;
        result = true;
    }
    else if (mState == kWaitingForValues)
    {
        // An empty reply changes nothing, so the query keeps waiting for values.
        if (!record->empty())
        {
            mValuesReceived = true;
            mValues.insert(mValues.end(), record->begin(), record->end());
            mState = mWithTimes ? kReadyForTimes : kDataReady;
            result = true;
        }
    }
    else if (mValuesReceived && record->size() == mValues.size())
    {
        // Reached only when there are as many times as stored values; any other number leaves the
        // query waiting for times.
        mTimesReceived = true;
        mTimes.insert(mTimes.end(), record->begin(), record->end());
        mState = kDataReady;
        result = true;
    }
    // A full query goes idle and accepts the reply, whatever the result above.
    if (IsFull())
    {
        mState = kIdle;
        return true;
    }
    return result;
}

bool ZIVATarvikDigitalQuery::IsRoundComplete()
{
    return mState == kIdle;
}

bool ZIVATarvikDigitalQuery::IsFull()
{
    if (!mWithTimes)
        return mReceived >= mMaxPoints;
    // With times, the end is set by the stop, not by the point limit. A block that is ready holds
    // the query open until GetData has taken it.
    return mStopMarked && mState != kDataReady && mLastQueryFinished;
}

void ZIVATarvikDigitalQuery::MarkStop()
{
    // A repeated mark must not clear the flags of a last query that is already under way.
    if (mStopMarked)
        return;
    mStopMarked = true;
    mLastQueryStarted = false;
    mLastQueryFinished = false;
}

void ZIVATarvikDigitalQuery::MarkPastStopTime()
{
    mStopMarked = true;
    // Both flags are set at once, so no further count query is needed to finish.
    mLastQueryStarted = true;
    mLastQueryFinished = true;
    mPastStopTime = true;
}

// The channel, the choice of times and the excluded reply size survive. The point limit returns to
// 32000, so SetMaxPoints has to be called again afterwards.
void ZIVATarvikDigitalQuery::Reset()
{
    mState = kIdle;
    mAvailable = 0;
    mMaxPoints = 32000;
    mExpectedReplySize = -1;
    mReceived = 0;
    mFirstRequested = 0;
    mLastRequested = 0;
    mPastStopTime = false;
    mValuesReceived = false;
    mTimesReceived = false;
    mStopMarked = false;
    mLastQueryStarted = false;
    mLastQueryFinished = false;
    mValues.clear();
    mTimes.clear();
}

void ZIVATarvikDigitalQuery::SetExcludedReplySize(int size)
{
    mExcludedReplySize = size;
}

bool ZIVATarvikDigitalQuery::SetMaxPoints(std::uint32_t maxPoints)
{
    if (mWithTimes)
        return false;
    // Without the clamp, a limit such as 4294967295 could turn into -1 and IsFull would hold
    // before the first event.
    mMaxPoints = static_cast<int>(std::min<std::uint32_t>(maxPoints, std::numeric_limits<int>::max()));
    return true;
}

int ZIVATarvikDigitalQuery::GetChannel()
{
    return mChannel;
}

void ZIVATarvikDigitalQuery::SetChannel(int channel)
{
    // The state and counts carry over; Reset is what clears them.
    mChannel = channel;
}
