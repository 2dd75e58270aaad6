/*
 * Plays a recorded data set back by moving its cells into clones, emptying the columns and
 * refilling them as replay time advances. Configure makes the clones, GenerateData starts the
 * window's timer, and each tick reaches DoReplay through Message. DoReplay turns the clock into
 * data time, asks CountDueRows how far the time column has come and copies the newly due rows.
 * StopGeneratingData puts the full cells back and needs the clones still alive. Replay time is the
 * elapsed count times mRate plus mTimeOffset, so a change to one of these must keep the others in
 * step.
 */
#include "GReplaySource.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GReplayWindow.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "SColumnRowRange.h"
#include "SPendingMessage.h"
#include "SReplayRequest.h"

#include <algorithm>
#include <limits>

namespace
{
const int kAppBrainID = 2;
const int kAcquisitionControllerID = 4;
const int kTimerInterval = 35;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Below every finite time, so a fresh scan passes the test for going on and the first time read
// becomes the largest.
constexpr double kNoTime = -std::numeric_limits<double>::infinity();

// Queues the start of the next round of a looping replay. Reads only the
// window: the source may be gone by now.
void PostLoopRequest()
{
    GApplicationBrain* brain = GetAppBrain();
    GReplayWindow* window = brain ? brain->GetReplayWindow() : nullptr;
    if (!window || !window->GetLoop())
        return;
    // Built from what the window holds now, so a speed changed during the replay carries over to
    // the next round.
    auto* request = new SReplayRequest(
        GReplayWindow::MakeReplayRequest(window->GetDataSetID(), window->GetSpeed(), window->GetLoop()));
    request->startTime = GTimeUtils::GetMilliseconds();
    SPendingMessage record;
    record.target = kAppBrainID;
    record.message = Msg::kStartReplay;
    record.data = request;
    // Hands the request over with the record, so it must not be deleted here. It is posted rather
    // than sent, because the caller is still inside the tick of the round that ends.
    record.ownsData = true;
    GMessenger::PostAsyncMessage(std::move(record), "GReplaySource::DoReplay", __FILE__, __LINE__);
}
} // namespace

GReplaySource::GReplaySource(GStdObject* parent) : GDataSource(30, parent), mScanLargest(kNoTime)
{
    GReplayWindow* window = GetReplayWindow();
    // Only ties the timer to this object; ticks begin with GenerateData.
    if (GUtils::Assert(window != nullptr, __FILE__, "GReplaySource::GReplaySource", __LINE__))
        window->GetTimer().Initialize(kTimerInterval, this, Msg::kTimerTick, nullptr);
    ++mBroadcastCount;
}

GReplaySource::~GReplaySource()
{
    // A second restore when the window has stopped the replay already.
    StopGeneratingData();
    // Must follow the restore, since rows not yet revealed exist only in the clones.
    DeleteClones();
}

GReplayWindow* GReplaySource::GetReplayWindow()
{
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->GetReplayWindow() : nullptr;
}

void GReplaySource::DeleteClones()
{
    mClones.clear();
}

GColumn* GReplaySource::GetClonedColumnPtrFromID(int columnID) const
{
    // Keyed by the column's ID: a column renamed during the replay still
    // finds its clone.
    for (const SClone& clone : mClones)
        if (clone.columnID == columnID)
            return clone.column.get();
    return nullptr;
}

// --- The data-source operations ---

bool GReplaySource::Configure(void* data)
{
    // Drops the clones without copying them back, so an earlier replay has to be stopped before
    // this is called.
    DeleteClones();
    GReplayWindow* window = GetReplayWindow();
    if (!GUtils::Assert(window != nullptr, __FILE__, "GReplaySource::Configure", __LINE__))
        return false;
    // No tick may arrive while the state below is half set.
    window->GetTimer().Stop();

    const auto* request = static_cast<const SReplayRequest*>(data);
    if (!request)
        return false;
    mDataSetID = request->dataSetID;
    auto* dataSet = dynamic_cast<GDataSet*>(GetObjectPtrFromID(mDataSetID));
    if (!dataSet || dataSet->IsEmpty())
        return false;

    mTimeColumnID = dataSet->GetTimeOrEWEColumnID();
    mRate = request->rate;
    mRevealedRows = 0;
    mTimeOffset = 0.0;
    mScanRow = 0;
    mScanDue = 0;
    mScanLargest = kNoTime;
    // Checked before a column is emptied, so a failure up to here leaves the data set's cells as
    // they were.
    GColumn* timeColumn = dataSet->GetColumn(mTimeColumnID);
    if (!GUtils::Assert(timeColumn != nullptr, __FILE__, "GReplaySource::Configure", __LINE__))
        return false;

    // A run whose first time lies well away from 0 starts there instead of
    // waiting for it (or counting up to it).
    for (std::uint32_t row = 0; row < timeColumn->GetNumCells(); ++row)
        if (timeColumn->IsValidNumber(row))
        {
            // Only the first valid time decides. A start at 5 minutes gives an offset of 300
            // seconds; one at 0.5 seconds keeps the offset 0 and is waited for.
            const double seconds = GTimeUtils::ConvertUnitsToSeconds(
                timeColumn->GetValueAt(row), GTimeUtils::GetTimeUnitFromString(timeColumn->GetUnits()));
            if (seconds > 1.0 || seconds < -0.4)
                mTimeOffset = seconds;
            break;
        }

    std::vector<int> ids = dataSet->GetColumnIDs(true);
    // The sources of computed columns stop recomputing while the rows come back.
    GMessenger::SendMessage(Msg::kReplayStarting, &ids);
    for (int id : ids)
    {
        GColumn* column = dataSet->GetColumn(id);
        if (!column)
            continue;
        auto clone = std::make_unique<GColumn>(this);
        clone->CopyCells(*column);
        clone->SetName(column->GetName(), true);
        clone->SetShortName(column->GetShortName());
        // DoReplay takes the time unit from the time column's clone, so the units must be copied
        // as well as the cells.
        clone->SetUnits(column->GetUnits());
        mClones.push_back(SClone{id, std::move(clone)});
        // Comes last, once the clone holds the cells. The largest unsigned value makes the range
        // reach past any last row.
        column->DeleteRows(0, static_cast<std::uint32_t>(-1));
    }
    // Taken from the request, not from the clock now, so the time spent cloning counts as elapsed.
    mStartTime = request->startTime;
    return true;
}

bool GReplaySource::GenerateData(void*)
{
    GReplayWindow* window = GetReplayWindow();
    if (GUtils::Assert(window != nullptr, __FILE__, "GReplaySource::GenerateData", __LINE__))
        window->GetTimer().Start();
    return true;
}

bool GReplaySource::StopGeneratingData()
{
    // Stopped first, so that no tick writes into columns being restored.
    if (GReplayWindow* window = GetReplayWindow())
        window->GetTimer().Stop();
    if (auto* dataSet = dynamic_cast<GDataSet*>(GetObjectPtrFromID(mDataSetID)))
    {
        std::vector<int> ids = dataSet->GetColumnIDs(true);
        for (int id : ids)
        {
            GColumn* column = dataSet->GetColumn(id);
            GColumn* clone = GetClonedColumnPtrFromID(id);
            // Columns added during the replay have no clone and keep their cells.
            if (!column || !clone)
                continue;
            // The clones are copied, not moved, so a second call restores the same cells again.
            column->CopyCells(*clone);
            column->Broadcast(Msg::kColumnChanged, column);
        }
        // The counterpart of kReplayStarting in Configure, sent once the cells are back so that
        // receivers can compute from whole columns.
        GMessenger::SendMessage(Msg::kReplayEnded, &ids);
    }
    // Live readouts start again.
    GMessenger::SendMessageToObject(kAcquisitionControllerID, Msg::kRestartLiveReadouts, nullptr);
    return true;
}

// Banks the time run at the old rate and restarts the clock, so the replay does not jump. Started
// at 1000 with rate 0.001, a change to 0.01 at 3000 stores an offset of 2; at 3100 the time is 100
// * 0.01 + 2 = 3, where the new rate applied to the whole span would give 21.
void GReplaySource::SetRate(double rate)
{
    const std::uint32_t now = GTimeUtils::GetMilliseconds();
    mLastTickTime = now;
    if (now != mStartTime)
        mTimeOffset += static_cast<double>(now - mStartTime) * mRate;
    mStartTime = now;
    mRate = rate;
}

// --- Ticks ---

std::uint32_t GReplaySource::CountDueRows(const GColumn& timeClone, double time)
{
    // Returns how many leading rows are due and remembers where it stopped, so a tick looks only
    // at new rows. For times 0, 1, blank, 2 and a time of 1.5 it returns 2 and stops at row 3; at
    // 2.5 it goes on from there and returns 4.
    const std::uint32_t rows = timeClone.GetNumCells();
    // Rows already passed stay passed while the time does not go back below
    // one of their times; otherwise count from the start again.
    if (!(mScanLargest < time) || mScanRow > rows)
    {
        mScanRow = 0;
        mScanDue = 0;
        mScanLargest = kNoTime;
    }
    for (std::uint32_t row = mScanRow; row < rows; ++row)
    {
        if (!timeClone.IsValidNumber(row))
            continue; // goes with the next row that has a time
        const double value = timeClone.GetValueAt(row);
        // Strictly less: a row whose time equals the replay time waits for a later tick. A NaN
        // time also ends up here, so nothing comes due.
        if (!(value < time))
        {
            mScanRow = row;
            return mScanDue;
        }
        // Times need not ascend. After 0, 5, 3 the largest is 5, and a time falling to 4 rightly
        // forces a new count.
        mScanLargest = std::max(mScanLargest, value);
        mScanDue = row + 1;
    }
    // Rows without a time at the end have no later row to go with, so they count as due here.
    mScanRow = rows;
    return rows;
}

void GReplaySource::DoReplay(bool allRows)
{
    GReplayWindow* window = GetReplayWindow();
    if (!GUtils::Assert(window != nullptr, __FILE__, "GReplaySource::DoReplay", __LINE__))
        return;
    const std::uint32_t now = GTimeUtils::GetMilliseconds();
    mLastTickTime = now;
    // Unsigned subtraction survives a wrap of the clock: from 4294967290 to 10 gives 16.
    const std::uint32_t elapsed = now - mStartTime;
    if (!allRows && (window->IsPaused() || elapsed == 0))
        return;
    // In seconds, so mRate is data seconds per clock count. With rate 0.001, an elapsed 2500 and
    // an offset of 300, the time is 302.5.
    double time = static_cast<double>(elapsed) * mRate + mTimeOffset;

    auto* dataSet = dynamic_cast<GDataSet*>(GetObjectPtrFromID(mDataSetID));
    if (!dataSet)
        return;

    std::vector<SColumnRowRange> ranges;
    bool ended = true;
    // Without the time clone nothing can come due: the replay ends, and a
    // looping one does not start again.
    bool mayLoop = false;
    if (GColumn* timeClone = GetClonedColumnPtrFromID(mTimeColumnID))
    {
        mayLoop = true;
        const std::uint32_t timeRows = timeClone->GetNumCells();
        const std::vector<int> ids = dataSet->GetColumnIDs(true);
        bool dueButNoneCopied = false;
        if (allRows)
        {
            // Whole cells, texts and struck-out rows included, also in the rows
            // revealed as numbers before: a save that follows keeps them.
            for (int id : ids)
            {
                GColumn* column = dataSet->GetColumn(id);
                const GColumn* clone = GetClonedColumnPtrFromID(id);
                if (!column || !clone)
                    continue;
                column->CopyCells(*clone);
                // An empty clone gets no range, because its count minus 1 would wrap round.
                if (clone->GetNumCells() > 0)
                    ranges.push_back(
                        SColumnRowRange{id, 0, static_cast<std::int32_t>(clone->GetNumCells() - 1), true});
            }
            mRevealedRows = std::max(mRevealedRows, timeRows);
        }
        else
        {
            // The time column may be in other units: 90 seconds is compared as 1.5 in a column of
            // minutes.
            const double timeInUnits = GTimeUtils::ConvertSecondsToUnits(
                time, GTimeUtils::GetTimeUnitFromString(timeClone->GetUnits()));
            const std::uint32_t due = CountDueRows(*timeClone, timeInUnits);
            // The first row shows at the first tick.
            const std::uint32_t lastDue = due > 0 ? due - 1 : 0;
            // With 2 rows revealed and 5 due, lastDue is 4, so rows 2 to 4 are copied and 5 are
            // revealed. When nothing new is due, lastDue stays below mRevealedRows and the columns
            // are left alone.
            if (lastDue >= mRevealedRows)
            {
                const std::uint32_t first = mRevealedRows;
                const std::uint32_t count = lastDue - first + 1;
                for (int id : ids)
                {
                    GColumn* column = dataSet->GetColumn(id);
                    const GColumn* clone = GetClonedColumnPtrFromID(id);
                    if (!column || !clone)
                        continue;
                    // Columns may be shorter than the time column. One of 3 rows gets only row 2
                    // in that case and is skipped from then on.
                    const std::uint32_t end = std::min(first + count, clone->GetNumCells());
                    if (end <= first)
                        continue;
                    // Only numbers come back row by row. A text or blank cell shows as NaN until
                    // whole cells are copied by a full reveal or by StopGeneratingData.
                    for (std::uint32_t row = first; row < end; ++row)
                        column->SetValue(row, clone->IsValidNumber(row) ? clone->GetValueAt(row) : kNaN);
                    ranges.push_back(SColumnRowRange{id, static_cast<std::int32_t>(first),
                                                     static_cast<std::int32_t>(end - 1), true});
                }
                mRevealedRows += count;
                // Rows were due but no column took any, for instance because the columns were
                // deleted; the replay then ends instead of ticking on.
                dueButNoneCopied = ranges.empty();
            }
        }
        ended = dueButNoneCopied || mRevealedRows >= timeRows;
    }

    GApplicationBrain* brain = GetAppBrain();
    // The cells are already written, only the announcements are skipped. When all rows are
    // revealed, a later tick still finds the replay ended and reports it.
    if (!brain || !brain->OSCanUpdateUI())
        return;
    // Runs after the copying, so listeners see the columns at the same row. Each column is looked
    // up again by ID, since a listener may have removed one meanwhile.
    for (SColumnRowRange& range : ranges)
        if (auto* column = dynamic_cast<GColumn*>(GetObjectPtrFromID(range.columnID)))
            column->Broadcast(Msg::kColumnRowsChanged, &range);
    // The replay time, for a movie that plays along.
    GMessenger::SendMessageToObject(kAppBrainID, Msg::kReplayTime, &time);
    if (!ended)
        return;
    GMessenger::SendMessage(Msg::kReplayFinished, nullptr);
    // The window may have stopped and deleted this source: no member is
    // touched from here on.
    if (mayLoop)
        PostLoopRequest();
}

// --- Messages and the trace ---

int GReplaySource::Message(int message, void* data)
{
    switch (message)
    {
    case Msg::kTimerTick:
        DoReplay(false);
        return 0;
    // Saving reveals the remaining rows first, so the document is not written with half-filled
    // columns.
    case Msg::kDocumentSaving:
    case Msg::kFinishReplay:
        DoReplay(true);
        return 0;
    case Msg::kReplayTimeOffset:
        // The sign is turned: 3.5 sets the offset to -3.5, and replay time reaches 0 after 3.5
        // seconds of data time. It replaces the offset Configure chose, so it has to arrive after
        // Configure.
        if (GUtils::Assert(data != nullptr, __FILE__, "GReplaySource::Message", __LINE__))
            mTimeOffset = -*static_cast<const double*>(data);
        return 0;
    default:
        return GDataSource::Message(message, data);
    }
}

void GReplaySource::DebugTrace()
{
    GDataSource::DebugTrace();
    GUtils::Trace(L"Replay source\n   Data set ID: " + std::to_wstring(mDataSetID) + L"\n", nullptr, nullptr,
                  -1);
}
