#include "GColumnRoomAhead.h"

#include "GColumn.h"

#include <algorithm>
#include <new>
#include <system_error>
#include <utility>

GColumnRoomAhead::GColumnRoomAhead(std::size_t stepRows) : mStepRows(std::max(stepRows, std::size_t{1})) {}

GColumnRoomAhead::~GColumnRoomAhead()
{
    {
        const std::lock_guard<std::mutex> guard(mMutex);
        mQuit = true;
    }
    mWake.notify_all();
    if (mWorker.joinable())
        mWorker.join();
}

std::size_t GColumnRoomAhead::RowsAhead(std::size_t capacity, std::size_t rowsPerTick) const
{
    // A quarter of the column, in whole steps: a long run asks seldom, and
    // no room is more than 32 steps (64 MiB of cells) to back at once. The
    // room is taken a tick after it is asked for: at least four ticks' rows
    // leave the tick between room to spare.
    const auto steps = [this](std::size_t rows) { return (rows + mStepRows - 1) / mStepRows * mStepRows; };
    return std::max(std::clamp(steps(capacity / 4), mStepRows, 32 * mStepRows), steps(4 * rowsPerTick));
}

void GColumnRoomAhead::Keep(GColumn& column, std::size_t mostRows)
{
    const std::size_t rows = column.GetNumCells();
    // A column of a few rows grows in the tick at no cost worth a room.
    if (rows < mStepRows / 4)
        return;
    {
        const std::lock_guard<std::mutex> guard(mMutex);
        Entry& entry = mEntries[column.GetID()];
        const std::size_t rowsPerTick = rows > entry.rows ? rows - entry.rows : 0;
        entry.rows = rows;
        // Moving in changes the map of the program's memory, which waits
        // while the worker is backing or giving back another room (the
        // system may be making room for a huge page meanwhile): unless the
        // room left is short, the move waits for a tick when the worker
        // rests. Holding the lock, this tick keeps it resting.
        const bool rested = !mWorking || column.GetCellCapacity() - rows <= 2 * rowsPerTick;
        if (!entry.made.IsEmpty() && rested)
        {
            // Made for the column as it was: moving in costs the handing
            // over of its pages. Outgrown, it goes back by the worker, as
            // giving back backed memory takes time.
            if (!column.TakeCellRoom(entry.made))
                mUnused.push_back(std::move(entry.made));
            entry.made = GCellVector::Room();
        }
        const std::size_t capacity = column.GetCellCapacity();
        const std::size_t ahead = RowsAhead(capacity, rowsPerTick);
        if (entry.asked || !entry.made.IsEmpty() || capacity - rows >= ahead ||
            (mostRows != 0 && capacity >= mostRows) || entry.refusedAt == capacity)
        {
            if (mUnused.empty())
                return;
        }
        else
        {
            std::size_t wanted = (std::max(capacity, rows) + ahead + mStepRows - 1) / mStepRows * mStepRows;
            if (mostRows != 0)
                wanted = std::min(wanted, mostRows);
            if (!mWorker.joinable())
            {
                try
                {
                    mWorker = std::thread(&GColumnRoomAhead::Work, this);
                }
                catch (const std::system_error&)
                {
                    // No thread: the column grows in the ticks as before.
                    entry.refusedAt = capacity;
                    return;
                }
            }
            entry.asked = true;
            mRequests.push_back({column.GetID(), capacity, wanted});
        }
    }
    mWake.notify_one();
}

void GColumnRoomAhead::WaitUntilMade()
{
    std::unique_lock<std::mutex> lock(mMutex);
    mMade.wait(lock, [this] { return mQuit || (mRequests.empty() && mUnused.empty() && !mWorking); });
}

std::vector<int> GColumnRoomAhead::GetColumnIDs() const
{
    const std::lock_guard<std::mutex> guard(mMutex);
    std::vector<int> ids;
    for (const auto& [id, entry] : mEntries)
        ids.push_back(id);
    return ids;
}

void GColumnRoomAhead::Work()
{
    std::unique_lock<std::mutex> lock(mMutex);
    for (;;)
    {
        mWake.wait(lock, [this] { return mQuit || !mRequests.empty() || !mUnused.empty(); });
        if (mQuit)
            break;
        mWorking = true;
        if (!mUnused.empty())
        {
            std::vector<GCellVector::Room> unused;
            unused.swap(mUnused);
            lock.unlock();
            unused.clear();
            lock.lock();
        }
        else
        {
            const Request request = mRequests.front();
            mRequests.pop_front();
            lock.unlock();
            GCellVector::Room room;
            bool refused = false;
            try
            {
                room = GCellVector::Room(request.kept, request.capacity);
            }
            catch (const std::bad_alloc&)
            {
                refused = true;
            }
            lock.lock();
            Entry& entry = mEntries[request.columnID];
            entry.asked = false;
            if (refused)
                entry.refusedAt = request.kept;
            else
                entry.made = std::move(room);
        }
        mWorking = false;
        mMade.notify_all();
    }
    mWorking = false;
    mMade.notify_all();
}
