// The collected rows on their way from the device into the shared data: the
// pending ring, the trigger search, the thinning and the time stamps. Runs on
// the collection worker, except PreparePendingBuffer and RequestHalving.

#include "ZIVACollectHandler.h"

#include "GApplicationBrain.h"
#include "GCheckedNumbers.h"
#include "GCollectionRecord.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"
#include "ZIVASource.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <string>

namespace
{
// The worker waits no longer than this for the shared data: the rows stay
// pending for the next batch.
const int kWorkerLockMs = 10;
// The source's thinning request waits this long for the worker's batch.
const int kHalvingLockMs = 1000;
} // namespace

// --- The ring ---

void ZIVACollectHandler::PreparePendingBuffer()
{
    // Sizes the ring for the run and empties it. Without a trigger wait the minimum size is
    // enough, since rows are moved out batch by batch; with one, the ring must hold the whole
    // pre-trigger stretch.
    TakeRunSettings();
    mTriggerSensorIndex = -1;
    ZIVABrain* controller = GetDUDBrain(false);
    const GCollectionRecord* record = controller ? controller->GetCollectionRecord(false) : nullptr;
    // The controller arms the trigger around the preparation; the record's
    // flag tells the same before it has.
    const bool waiting =
        controller && (controller->IsTriggerArmed() || (record && record->GetTriggerEnabled()));
    if (waiting && mSource)
    {
        std::vector<ZIVASensor*> sensors;
        controller->GetSensorPtrVector(sensors, 10, mSource->GetID());
        for (std::size_t i = 0; i < sensors.size(); ++i)
            if (sensors[i]->GetTrigger())
            {
                // The position in this list is later used as the column number within a row, and
                // the first sensor carrying the trigger wins.
                mTriggerSensorIndex = static_cast<int>(i);
                break;
            }
    }
    mPendingReadIndex = 0;
    mPendingWriteIndex = 0;
    mPendingUnsearched = 0;
    std::size_t capacity = 0;
    if (waiting && mSamplePeriod > 0.0)
    {
        // One extra column leaves room for a device time: 3 sensors, 0.5 s of pre-trigger and a
        // period of 0.01 s give 4 * 50 = 200 values.
        const double rows = std::trunc(mRunPreTriggerDuration / mSamplePeriod);
        capacity = GCheckedNumbers::ClampToInteger<std::size_t>((mNumSensors + 1) * rows, 0);
    }
    capacity = std::max<std::size_t>(capacity, GetMinimumPendingSize());
    mPendingBuffer.resize(capacity);
    // The window keeps this size even when the ring grows later, so extra room does not lengthen
    // the history held while waiting for a trigger.
    mPendingWindow = capacity;
    mLostRows.store(0, std::memory_order_release);
}

std::uint32_t ZIVACollectHandler::GetPendingCount() const
{
    // Equal indices mean empty. In a ring of 10 with read 8 and write 3, the count is 10 - (8 - 3)
    // = 5.
    if (mPendingWriteIndex >= mPendingReadIndex)
        return mPendingWriteIndex - mPendingReadIndex;
    return static_cast<std::uint32_t>(mPendingBuffer.size()) - (mPendingReadIndex - mPendingWriteIndex);
}

double ZIVACollectHandler::GetPendingValue(std::uint32_t index) const
{
    if (mPendingBuffer.empty())
        return std::numeric_limits<double>::quiet_NaN();
    // The index counts from the oldest value, not from the start of the storage. It is not checked
    // against the pending count, so callers must stay below it.
    return mPendingBuffer[(static_cast<std::size_t>(mPendingReadIndex) + index) % mPendingBuffer.size()];
}

void ZIVACollectHandler::GetPointsFromPendingData(std::vector<double>* out, unsigned start, int count) const
{
    if (!GUtils::Assert(out != nullptr, __FILE__, "ZIVACollectHandler::GetPointsFromPendingData", __LINE__))
        return;
    out->clear();
    if (mPendingBuffer.empty())
        return;
    start = static_cast<unsigned>(start % mPendingBuffer.size());
    const std::uint32_t waiting = GetPendingCount();
    // A count of -1 means everything from start to the newest value. An explicit count is taken as
    // given, without a limit at what is waiting.
    if (count == -1)
        count = start < waiting ? static_cast<int>(waiting - start) : 0;
    if (count <= 0)
        return;
    out->reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k)
        out->push_back(GetPendingValue(start + static_cast<unsigned>(k)));
}

void ZIVACollectHandler::ClearPendingData()
{
    mPendingReadIndex = 0;
    mPendingWriteIndex = 0;
    mPendingUnsearched = 0;
}

std::vector<double> ZIVACollectHandler::MakePendingRing(std::size_t size)
{
    return std::vector<double>(size);
}

void ZIVACollectHandler::EnsurePendingRoom(std::size_t incoming)
{
    // One place stays free: a write index meeting the read index would read
    // as an empty ring.
    const std::size_t waiting = GetPendingCount();
    // With 190 values waiting and 20 coming, 211 places are needed, so a ring of 200 grows to 400.
    // Doubling keeps repeated growth rare.
    const std::size_t needed = waiting + incoming + 1;
    if (needed <= mPendingBuffer.size())
        return;
    try
    {
        // The new ring is filled completely before the swap, so a failed allocation leaves the old
        // ring and its indices untouched. Copying in logical order also puts the oldest row at
        // index 0.
        std::vector<double> grown = MakePendingRing(std::max(needed, mPendingBuffer.size() * 2));
        for (std::size_t k = 0; k < waiting; ++k)
            grown[k] = GetPendingValue(static_cast<std::uint32_t>(k));
        mPendingBuffer.swap(grown);
        mPendingReadIndex = 0;
        mPendingWriteIndex = static_cast<std::uint32_t>(waiting);
    }
    catch (const std::bad_alloc&)
    {
        // The oldest rows are overwritten and counted below.
        GUtils::Trace(L"The pending rows could not be given more room", __FILE__,
                      "ZIVACollectHandler::EnsurePendingRoom", __LINE__);
    }
}

bool ZIVACollectHandler::AddPointsToPending(const std::vector<double>& batch, std::uint32_t rowWidth)
{
    if (rowWidth == 0)
        return false;
    // Counts the rows still to be discarded at the start of the run. With 5 to discard, a batch of
    // 3 rows is swallowed whole and leaves 2; the next batch of 3 then stores only its last row.
    const std::uint64_t first = static_cast<std::uint64_t>(mStartDiscardCount) * rowWidth;
    if (first >= batch.size())
    {
        mStartDiscardCount -= static_cast<std::uint32_t>(batch.size() / rowWidth);
        return false;
    }
    const std::size_t incoming = batch.size() - static_cast<std::size_t>(first);
    EnsurePendingRoom(incoming);
    if (mPendingBuffer.empty())
        return false;
    const std::uint32_t capacity = static_cast<std::uint32_t>(mPendingBuffer.size());
    std::uint64_t lost = 0;
    for (std::size_t i = static_cast<std::size_t>(first); i < batch.size(); ++i)
    {
        mPendingBuffer[mPendingWriteIndex] = batch[i];
        mPendingWriteIndex = (mPendingWriteIndex + 1) % capacity;
        // Meeting the read index would make a full ring look empty, so a whole row is given up,
        // which keeps the read index on the first value of a row.
        if (mPendingWriteIndex == mPendingReadIndex)
        {
            // Only when the ring could not grow: the oldest row goes.
            mPendingReadIndex = (mPendingReadIndex + rowWidth) % capacity;
            ++lost;
        }
    }
    // The new values join those no trigger search has seen yet, for instance because the shared
    // data was locked; the cap covers values overwritten meanwhile.
    mPendingUnsearched = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(GetPendingCount(), static_cast<std::uint64_t>(mPendingUnsearched) + incoming));
    if (lost != 0)
    {
        mLostRows.fetch_add(lost, std::memory_order_acq_rel);
        GUtils::Trace(L"Collected rows were lost: " + std::to_wstring(lost), __FILE__,
                      "ZIVACollectHandler::AddPointsToPending", __LINE__);
    }
    mStartDiscardCount = 0;
    return true;
}

void ZIVACollectHandler::TrimPendingToWindow(std::uint32_t rowWidth)
{
    const std::uint32_t waiting = GetPendingCount();
    // Only whole rows count: a window of 200 values with rows of 3 keeps 198, so 210 waiting
    // values lose 12. The drop is rounded up to full rows so that the read index stays at a row
    // start.
    const std::size_t keep = mPendingWindow / rowWidth * rowWidth;
    if (mPendingBuffer.empty() || waiting <= keep)
        return;
    // Rows older than the pre-trigger window can never be stored.
    const std::uint32_t drop = static_cast<std::uint32_t>((waiting - keep + rowWidth - 1) / rowWidth * rowWidth);
    mPendingReadIndex = static_cast<std::uint32_t>((mPendingReadIndex + static_cast<std::size_t>(drop)) %
                                                   mPendingBuffer.size());
    if (drop >= waiting)
        ClearPendingData();
}

bool ZIVACollectHandler::IsTriggerCrossing(int type, double previous, double current, double level)
{
    // A missing value on either side cannot form a crossing.
    if (!std::isfinite(previous) || !std::isfinite(current))
        return false;
    switch (type)
    {
    // Rising. Only the earlier value is compared strictly, so with a level of 2.0 the step 1.9 to
    // 2.0 fires and the following 2.0 to 2.1 does not.
    case 0:
        return previous < level && level <= current;
    // Falling, the mirror case: 2.1 to 2.0 fires and 2.0 to 1.9 does not.
    case 1:
        return current <= level && level < previous;
    default:
        return false;
    }
}

// --- Thinning ---

void ZIVACollectHandler::RequestHalving(bool phase)
{
    // The flag and the phase are set under the lock that the worker holds while it reads them.
    // After a timeout neither is changed and no thinning follows.
    if (!LockSharedData(kHalvingLockMs))
    {
        GUtils::Trace(L"The thinning request could not reach the worker", __FILE__,
                      "ZIVACollectHandler::RequestHalving", __LINE__);
        return;
    }
    mHalveRequested = true;
    mHalvePhase = phase;
    UnlockSharedData();
}

bool ZIVACollectHandler::IsHalveRequested() const
{
    // False can also mean that the lock was not obtained in time, not just that no request is
    // pending.
    if (!LockSharedData(kHalvingLockMs))
        return false;
    const bool requested = mHalveRequested;
    UnlockSharedData();
    return requested;
}

void ZIVACollectHandler::HalveSharedData()
{
    // The caller must hold the shared data lock. A false phase keeps the values at places 0, 2, 4
    // and a true one those at 1, 3, 5, moved forward within the same column.
    std::size_t waiting = 0;
    for (SCollectSharedData& record : mSharedData)
    {
        std::vector<double>& values = record.values;
        waiting = std::max(waiting, values.size());
        std::size_t kept = 0;
        for (std::size_t i = mHalvePhase ? 1 : 0; i < values.size(); i += 2)
            values[kept++] = values[i];
        values.resize(kept);
    }
    // The rows still to come continue the alternation the source began: the
    // next row the old scheme keeps is dropped when it falls on an odd place.
    if (((mHalvePhase ? 1 : 0) + waiting) % 2 == 1)
        mKeepCountdown += mKeepEvery;
    // For example, 5 stored rows with a false phase keep places 0, 2 and 4. The next row would be
    // place 5, so a countdown of 1 becomes 2 and place 6 is the next one kept.
    mKeepEvery *= 2;
    mHalveRequested = false;
}

// --- The batches ---

void ZIVACollectHandler::DoProcessSinglePoint(double value)
{
    // Passes the batch's check only when a row is one value wide, that is, with a single sensor.
    DoProcessMultiplePoints(std::vector<double>(1, value), false, true);
}

void ZIVACollectHandler::DoProcessAnsweredPoint(const std::vector<double>& values)
{
    // One batch: the rows keep their places one period apart, and the
    // latest values are the answer's.
    std::vector<double> batch(static_cast<std::size_t>(mUnansweredPoints) * values.size(),
                              std::numeric_limits<double>::quiet_NaN());
    // With two points held back and an answer of 5.0 the batch is NaN, NaN, 5.0, so the answer
    // lands three periods after the last stored row.
    batch.insert(batch.end(), values.begin(), values.end());
    mUnansweredPoints = 0;
    DoProcessMultiplePoints(batch, false, true);
}

int ZIVACollectHandler::DoProcessColumnMatrix(const std::vector<std::vector<double>>& columns, bool timeIncluded,
                                              bool timeIsDelta)
{
    if (columns.empty())
        return 0;
    // Columns of unequal length cannot form rows, so the whole matrix is refused.
    const std::size_t rows = columns.front().size();
    for (const std::vector<double>& column : columns)
        if (!GUtils::Assert(column.size() == rows, __FILE__, "ZIVACollectHandler::DoProcessColumnMatrix",
                            __LINE__))
            return 0;
    // Turns columns into rows: {1, 2} and {4, 5} become 1, 4, 2, 5. When a time is included it
    // must be the first column, because the batch processing reads it at the start of each row.
    std::vector<double> batch;
    batch.reserve(rows * columns.size());
    for (std::size_t i = 0; i < rows; ++i)
        for (const std::vector<double>& column : columns)
            batch.push_back(column[i]);
    return DoProcessMultiplePoints(batch, timeIncluded, timeIsDelta);
}

int ZIVACollectHandler::DoProcessMultiplePoints(const std::vector<double>& batch, bool timeIncluded,
                                                bool timeIsDelta)
{
    // Takes a batch from the ring to the shared data: store the rows, look for the trigger, then
    // stamp, thin and append them. A row is the optional time followed by one value per sensor.
    // The result is 0 on every path, so callers cannot tell stored rows from waiting ones.
    const std::uint32_t t = timeIncluded ? 1 : 0;
    const std::uint32_t w = mNumSensors + t;
    if (!GUtils::Assert(w != 0 && batch.size() % w == 0, __FILE__, "ZIVACollectHandler::DoProcessMultiplePoints",
                        __LINE__))
        return 0;
    // The rows enter the ring before the lock is tried, so a timeout below loses nothing; they go
    // along with the next batch.
    if (!AddPointsToPending(batch, w))
        return 0;
    ZIVABrain* controller = mRunController;
    if (controller)
        controller->TriggerOccurred();

    if (!LockSharedData(kWorkerLockMs))
        return 0;
    // A requested halving comes before any new row is appended, since its phase refers to the rows
    // stored when it was requested.
    if (mHalveRequested)
        HalveSharedData();

    // Sensor columns move up by one only when the shared data really has a time column in front.
    const std::size_t r = mTimeColumn && mSharedData.size() > mNumSensors ? 1 : 0;
    if (!batch.empty())
        for (std::uint32_t j = 0; j < mNumSensors && j + r < mSharedData.size(); ++j)
            mSharedData[j + r].lastValue = batch[batch.size() - w + j + t];

    const bool waiting = controller && controller->IsTriggerArmed();
    const bool searchHere = !mRunFastStart && mSource && mRunTriggerSourceID == mSource->GetID();
    const std::uint32_t preTriggerValues =
        waiting && mSamplePeriod > 0.0
            ? GCheckedNumbers::ClampToInteger<std::uint32_t>(mRunPreTriggerDuration / mSamplePeriod, 0) * w
            : 0;
    // Until the ring holds the full pre-trigger stretch nothing is searched or stored. The
    // unsearched count is left alone, so these values stay marked.
    std::uint32_t count = GetPendingCount();
    if (preTriggerValues > count)
    {
        UnlockSharedData();
        return 0;
    }

    // The search runs only for a trigger on this source's own sensor; otherwise the armed flag has
    // to be cleared elsewhere before rows move on.
    if (waiting && searchHere && mTriggerSensorIndex >= 0 &&
        static_cast<std::uint32_t>(mTriggerSensorIndex) < mNumSensors)
    {
        const std::uint32_t k = static_cast<std::uint32_t>(mTriggerSensorIndex) + t;
        const std::uint32_t n = std::min(count, mPendingUnsearched);
        // Starts at the first unsearched row, but not before the pre-trigger rows, so a crossing
        // always has its full history. Row 0 has no predecessor, hence the step to the second row.
        std::uint32_t i = std::max(preTriggerValues, count - n);
        if (i == 0)
            i = w;
        for (; i < count; i += w)
        {
            std::uint32_t previousAt = i - w + k;
            double previous = GetPendingValue(previousAt);
            // Missing values are skipped backwards to the last finite one, so a crossing that
            // spans a gap is still found.
            while (!std::isfinite(previous) && previousAt >= w)
            {
                previousAt -= w;
                previous = GetPendingValue(previousAt);
            }
            if (IsTriggerCrossing(mRunTriggerType, previous, GetPendingValue(i + k), mRunTriggerLevel))
            {
                // The wait time is counted from the oldest row in the ring: a crossing at i = 180
                // with rows of 3 is row 60, or 0.6 s at a period of 0.01 s.
                controller->SetTriggerWaitTime(static_cast<double>(i / w) * mSamplePeriod);
                controller->SetTriggerArmed(false);
                break;
            }
        }
    }
    mPendingUnsearched = 0;
    if (controller && controller->IsTriggerArmed())
    {
        // Still armed: only the window is kept, and the next batch is searched from its own first
        // row.
        TrimPendingToWindow(w);
        UnlockSharedData();
        return 0;
    }

    if (mFirstBatch)
    {
        // The clock stands one period early because each row advances it before being stamped; the
        // first row then gets the start time, or one period later when the condition below holds.
        mCurrentTime = mStartTime - mSamplePeriod;
        if (!mRunSampleAtZero && mRunMode == 0)
            mCurrentTime += mSamplePeriod;
        mFirstBatch = false;
    }
    std::uint32_t first = 0;
    bool rebase = false;
    if (!mTriggerHandled)
    {
        const double triggerTime = controller ? controller->GetTriggerWaitTime() : 0.0;
        // Continuing the example with 0.5 s of pre-trigger, d is 0.1 s, so the 10 oldest rows are
        // skipped. The clock is set to 0.51 s before the start time, and the trigger row, 50 rows
        // after the first stored one, falls on the start time.
        const double d = triggerTime - mRunPreTriggerDuration;
        // Rounds to the nearest row, since a quotient such as 9.999999 would otherwise lose one. A
        // negative d skips nothing.
        const double rows = mSamplePeriod > 0.0 ? std::max(0.0, std::trunc(d / mSamplePeriod + 0.5)) : 0.0;
        first = GCheckedNumbers::ClampToInteger<std::uint32_t>(rows, 0) * w;
        mCurrentTime = mStartTime + d - triggerTime - mSamplePeriod;
        mTriggerHandled = true;
        rebase = true;
    }

    GetPointsFromPendingData(&mMovedRows, first, -1);
    ClearPendingData();
    const double* rows = mMovedRows.data();
    const std::size_t total = mMovedRows.size() / w * w;
    for (std::size_t row = 0; row < total; row += w)
    {
        bool keep = false;
        // Dropped rows still advance the clock below, so the kept ones carry their true times.
        if (--mKeepCountdown == 0)
        {
            keep = true;
            mKeepCountdown = mKeepEvery;
        }
        if (mTimeColumn)
        {
            if (timeIncluded && timeIsDelta)
                mCurrentTime += rows[row];
            else if (timeIncluded)
            {
                // An absolute device time: re-based so that the run's rows
                // continue from the run's own clock.
                if (rebase)
                {
                    // With a first device time of 12.00 and the clock at -0.51, the offset is
                    // 12.50 and the row is stamped -0.50.
                    mDeviceTimeOffset = rows[row] - mCurrentTime - mSamplePeriod;
                    rebase = false;
                }
                mCurrentTime = rows[row] - mDeviceTimeOffset;
            }
            else
                mCurrentTime += mSamplePeriod;
            if (keep && r == 1)
                mSharedData[0].values.push_back(GTimeUtils::ConvertSecondsToUnits(mCurrentTime, mTimeUnit));
        }
        if (keep)
            for (std::uint32_t j = 0; j < mNumSensors && j + r < mSharedData.size(); ++j)
                mSharedData[j + r].values.push_back(rows[row + j + t]);
    }
    UnlockSharedData();
    return 0;
}

// --- After the run ---

void ZIVACollectHandler::ReportLostRows()
{
    // Reads and clears the count in one step, so a loss is reported once and rows lost meanwhile
    // are not forgotten.
    const std::uint64_t lost = mLostRows.exchange(0, std::memory_order_acq_rel);
    if (lost == 0)
        return;
    std::wstring text = GTextUtils::GetStringByKey(L"ZUZI_COLLECTED_ROWS_LOST");
    text = GTextUtils::ReplaceAll(text, L"%COUNT%", std::to_wstring(lost));
    GUtils::MessageBoxW(text);
}
