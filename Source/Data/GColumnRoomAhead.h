// Room ahead of the rows for the columns a collection fills, so that no
// tick of the run pays for a column's growth: growing in the tick would fault
// the new room's pages in there (a whole huge page at a time). When a
// column's room beyond its last row runs short, a worker thread makes the
// next room (a larger block whose new part the system backs at once), and a
// later look moves the column into it, which hands its pages over instead of
// copying its rows (GCellVector::TakeRoom). A room the column outgrew in the
// meantime (a tick grew it the ordinary way, or the column was replaced) is
// not taken: the worker gives it back, and the next look asks again.
//
// The looks come from the thread that owns the columns; the worker never
// touches a column.
#pragma once

#include "GCellVector.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

class GColumn;

class GColumnRoomAhead
{
public:
    // Rooms end on whole steps of this many rows: 2 MiB of cells, a huge page.
    static constexpr std::size_t kStepRows = (std::size_t{2} << 20) / GCellVector::kBytesPerRow;

    explicit GColumnRoomAhead(std::size_t stepRows = kStepRows);
    // Waits for the room being made; rooms not taken are given back.
    ~GColumnRoomAhead();
    GColumnRoomAhead(const GColumnRoomAhead&) = delete;
    GColumnRoomAhead& operator=(const GColumnRoomAhead&) = delete;

    // After a tick's rows are in: moves the column into the room made for
    // it, and asks for the next room when the room ahead runs short. A
    // column that will never hold more than mostRows rows (0: not known) is
    // given no room beyond them.
    void Keep(GColumn& column, std::size_t mostRows = 0);
    // Waits until every room asked for is made (for the tests).
    void WaitUntilMade();
    // The columns room was asked for, by ID.
    std::vector<int> GetColumnIDs() const;

private:
    struct Entry
    {
        bool asked = false;
        // The rows at the last look, for the pace of the ticks (none yet).
        std::size_t rows = static_cast<std::size_t>(-1);
        // The room the system refused, not to be asked for again.
        std::size_t refusedAt = static_cast<std::size_t>(-1);
        GCellVector::Room made;
    };
    struct Request
    {
        int columnID;
        std::size_t kept;
        std::size_t capacity;
    };

    // The room to keep ahead of a column of that room, growing by that
    // many rows a tick.
    std::size_t RowsAhead(std::size_t capacity, std::size_t rowsPerTick) const;
    void Work();

    const std::size_t mStepRows;
    mutable std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mMade;
    std::map<int, Entry> mEntries;
    std::deque<Request> mRequests;
    // Rooms not taken, for the worker to give back.
    std::vector<GCellVector::Room> mUnused;
    bool mWorking = false;
    bool mQuit = false;
    std::thread mWorker;
};
