#include "GCollectionRecord.h"

#include "GTextUtils.h"
#include "GUtils.h"

#include <cmath>

namespace
{
std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}
} // namespace

// --- Construction and comparison ---

GCollectionRecord::GCollectionRecord()
{
    mNumSamples = 10;
    mDuration = mNumSamples * mDeltaT;
    if (mSampleAtZero)
        ++mNumSamples;
    mEWEHeaders[0] = {Text(L"ZUZI_EWE1_NAME"), Text(L"ZUZI_EWE1_SHORT"), Text(L"ZUZI_EWE1_UNITS")};
    mSelectedEventHeader = {Text(L"ZUZI_ROW_INDEX"), Text(L"ZUZI_SHORT_ROW"), Text(L"ZUZI_ROW_UNITS")};
}

bool GCollectionRecord::operator==(const GCollectionRecord& other) const
{
    return mCollectMode == other.mCollectMode && mTimeUnit == other.mTimeUnit &&
           mContinuous == other.mContinuous && mSampleAtZero == other.mSampleAtZero &&
           mRepeat == other.mRepeat && mDeltaT == other.mDeltaT && mNumSamples == other.mNumSamples &&
           mDuration == other.mDuration && mFastStart == other.mFastStart &&
           mOversampling == other.mOversampling && mNumEWEColumns == other.mNumEWEColumns &&
           mEWEHeaders == other.mEWEHeaders && mSelectedEventTime == other.mSelectedEventTime &&
           mSelectedEventHeader == other.mSelectedEventHeader &&
           mEndDigitalAfterNum == other.mEndDigitalAfterNum && mNumDigitalEvents == other.mNumDigitalEvents &&
           mTriggerEnabled == other.mTriggerEnabled && mTrigger == other.mTrigger &&
           mRadiationInterval == other.mRadiationInterval &&
           mRadiationIntervalTimeUnit == other.mRadiationIntervalTimeUnit &&
           mStoreLatestMax == other.mStoreLatestMax && mEWEAverageData == other.mEWEAverageData &&
           mSEAverageData == other.mSEAverageData && mMiniGCStartTemp == other.mMiniGCStartTemp &&
           mMiniGCHoldTime == other.mMiniGCHoldTime && mMiniGCRampRate == other.mMiniGCRampRate &&
           mMiniGCFinalTemp == other.mMiniGCFinalTemp && mMiniGCFinalHoldTime == other.mMiniGCFinalHoldTime &&
           mMiniGCTotalLength == other.mMiniGCTotalLength && mMiniGCPressure == other.mMiniGCPressure;
}

// --- Timing ---

void GCollectionRecord::SetSampleAtZero(bool sampleAtZero)
{
    mSampleAtZero = sampleAtZero;
    UpdateNumSamples();
}

void GCollectionRecord::SetDeltaT(double seconds)
{
    mDeltaT = seconds;
    UpdateNumSamples();
}

void GCollectionRecord::SetDuration(double seconds)
{
    mDuration = seconds;
    UpdateNumSamples();
}

void GCollectionRecord::UpdateNumSamples()
{
    if (!(mDeltaT > 0.0))
    {
        mNumSamples = 0;
        return;
    }
    // Rounded first, so that 0.3 s at 0.1 s (2.9999999999999996) counts 3.
    const double intervals = std::fabs(GUtils::RoundToSignificantFigures(mDuration / mDeltaT, 12));
    if (intervals >= kMaxNumSamples)
    {
        mNumSamples = kMaxNumSamples;
        return;
    }
    mNumSamples = std::isnan(intervals) ? 0 : static_cast<std::uint32_t>(intervals);
    if (mTriggerEnabled || mSampleAtZero)
        ++mNumSamples;
}

// --- Events with entry and selected events ---

SColumnHeader GCollectionRecord::GetEWEColumnHeader(std::uint32_t index) const
{
    if (!GUtils::Assert(index < kNumEWEHeaders, __FILE__, "GCollectionRecord::GetEWEColumnHeader", __LINE__))
        return SColumnHeader();
    return mEWEHeaders[index];
}

void GCollectionRecord::SetEWEColumnHeader(std::uint32_t index, const SColumnHeader& header)
{
    if (GUtils::Assert(index < kNumEWEHeaders, __FILE__, "GCollectionRecord::SetEWEColumnHeader", __LINE__))
        mEWEHeaders[index] = header;
}

bool GCollectionRecord::IsEntryMode() const
{
    return mCollectMode == kEventsWithEntry || mCollectMode == kSelectedEvents;
}

bool GCollectionRecord::IsAverageData() const
{
    return (mCollectMode == kEventsWithEntry && mEWEAverageData) ||
           (mCollectMode == kSelectedEvents && mSEAverageData);
}

double GCollectionRecord::GetAverageDataSeconds() const
{
    return GTextUtils::GetNumberByKey(L"ZUZI_DATA_COLLECT_AVERAGE_DATA_SECONDS", 10);
}
