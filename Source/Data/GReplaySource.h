// Plays a stored data set back as if it were being collected: the columns are
// emptied, and on each tick of the replay window's timer the rows whose time
// has come reappear, at the chosen rate. The source keeps a full copy (clone)
// of every column and gives the columns their data back when it stops.
#pragma once

#include "GDataSource.h"

#include <cstdint>
#include <memory>
#include <vector>

class GColumn;
class GReplayWindow;

class GReplaySource : public GDataSource
{
public:
    // Takes over the replay window's timer (35 ms ticks as message 55),
    // stopped; the window must exist.
    explicit GReplaySource(GStdObject* parent);
    // Gives the columns their data back and deletes the clones.
    ~GReplaySource() override;

    const char* GetClassName() const override { return "GReplaySource"; }

    bool IsCollectingSource() override { return true; }
    // Starts the window's timer; the data is not used.
    bool GenerateData(void* data) override;
    // Stops the timer, gives every column its full data back (94) and lets
    // the live readouts start again.
    bool StopGeneratingData() override;
    // Data: the SReplayRequest. Clones the data set's columns and empties
    // them; false when the data set is missing or empty.
    bool Configure(void* data) override;

    // 55 reveals the rows that are due; 132 (before a save) and 179 (a movie
    // stopped the replay) every row; 180 (data: a double) sets the time offset
    // to its negation. Others go to the data source.
    int Message(int message, void* data) override;
    void DebugTrace() override;

    // Changes the rate without a jump in the replay time.
    void SetRate(double rate);
    double GetRate() const { return mRate; }
    // The tick at which replay time 0 (plus the offset) was; the window moves
    // it forward by the time spent paused.
    std::uint32_t GetStartTime() const { return mStartTime; }
    void SetStartTime(std::uint32_t startTime) { mStartTime = startTime; }
    double GetTimeOffset() const { return mTimeOffset; }
    std::uint32_t GetRevealedRows() const { return mRevealedRows; }
    int GetDataSetID() const { return mDataSetID; }
    int GetTimeColumnID() const { return mTimeColumnID; }

    // The clone of the column with the ID as it was configured; null when
    // that column was not cloned.
    GColumn* GetClonedColumnPtrFromID(int columnID) const;

private:
    struct SClone
    {
        int columnID;
        std::unique_ptr<GColumn> column;
    };

    static GReplayWindow* GetReplayWindow();
    void DeleteClones();
    // Reveals the rows that are due at the current replay time, or all of
    // them; announces the new rows and the end of the replay.
    void DoReplay(bool allRows);
    // How many leading rows of the time clone are due at the time (in the
    // clone's unit): those up to the last valid time below it, a row without
    // a valid time going with the next row; every row once no valid time
    // is left at or above it.
    std::uint32_t CountDueRows(const GColumn& timeClone, double time);

    int mDataSetID = 0;
    int mTimeColumnID = 0;
    std::uint32_t mRevealedRows = 0;
    double mRate = 1.0;
    double mTimeOffset = 0.0;
    std::uint32_t mStartTime = 0;
    std::uint32_t mLastTickTime = 0;
    std::vector<SClone> mClones;

    // Where the last count stopped, so that a tick scans only the rows after
    // it: the rows before mScanRow hold no valid time at or above
    // mScanLargest, and mScanDue of them are due.
    std::uint32_t mScanRow = 0;
    std::uint32_t mScanDue = 0;
    double mScanLargest;
};
