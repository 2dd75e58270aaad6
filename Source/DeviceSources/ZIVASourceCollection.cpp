// The collection road of a source: preparing, starting and stopping its
// collect handler, and the 30 ms tick that moves the points the handler's
// worker put into the shared data into the latest run's columns. Everything
// here runs on the main thread; the shared data is locked only while its
// lists are taken out, never while columns are written or messages go out.

#include "ZIVASource.h"

#include "GApplicationBrain.h"
#include "GCellVector.h"
#include "GCheckedNumbers.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GColumnRoomAhead.h"
#include "GDataSet.h"
#include "GDocument.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "SColumnRowRange.h"
#include "SEntryValue.h"
#include "ZIVABrain.h"
#include "ZIVACollectHandler.h"
#include "ZIVADataCalibration.h"
#include "ZIVASensor.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace
{
// Objects reached by number through the messenger: the run's finish and its message box are posted
// to this one, while the readout and entry updates go directly to the main window model.
const int kAppBrainID = 2;
const int kMainWindowModelID = 7;
// Two times closer than this are the same sample.
const double kTimeTolerance = 1e-7;
// The radiation counter's sensor-map type code, and the motion detector's.
const int kDigitalCountType = 10;
const int kMotionDetectorType = 6;
// The two waits differ because of who uses them: the tick that moves points into columns takes the
// short one, the entry modes the longer one. Either way a tick that does not get the lock leaves
// the points where they are, and a later tick picks them up.
const int kTransferLockMs = 5;
const int kEntryLockMs = 50;
// Written to a column, this marks an empty cell: HoldsNumber answers false for it, so searches,
// thinning and means pass over it.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Negative until read; then kept for the life of the process.
std::atomic<double> sContinuousPointThreshold{-1.0};
std::atomic<double> sFastestTableScrollingPeriod{-1.0};

// Any negative value means "not read yet". The first call with -1.0 kept looks the key up and
// stores what it gets, for example 10000; later calls return that without a lookup. A key that
// itself gives a negative number is returned as it is, but is looked up again on the next call.
double ReadOnce(std::atomic<double>& kept, const wchar_t* key, double defaultValue)
{
    double value = kept.load();
    if (value < 0.0)
    {
        value = GTextUtils::GetNumberByKey(key, defaultValue);
        kept.store(value);
    }
    return value;
}

// The order of the tests matters: the row is compared with the column's length before a cell is
// touched. A missing column, a row past the end, an invalid cell and an infinite or NaN value all
// count as "no number" here.
bool HoldsNumber(const GColumn* column, std::uint32_t row)
{
    return column && row < column->GetNumCells() && column->IsValidNumber(row) &&
           std::isfinite(column->GetValueAt(row));
}

// Non-finite values are left out of both the sum and the count: {1, NaN, 3} gives 2, not NaN. With
// nothing finite, an empty list included, the result is NaN instead of a division by zero.
double MeanOfFinite(const std::vector<double>& values)
{
    double sum = 0.0;
    std::size_t count = 0;
    for (double value : values)
        if (std::isfinite(value))
        {
            sum += value;
            ++count;
        }
    return count == 0 ? kNaN : sum / static_cast<double>(count);
}

// A null controller gives false. Callers rely on this: after a true answer they use the controller
// without testing it again.
bool HasSensorOfType(const ZIVABrain* controller, int sourceID, int type)
{
    std::vector<ZIVASensor*> sensors;
    if (controller)
        controller->GetSensorPtrVector(sensors, static_cast<ZIVABrain::SensorType>(type), sourceID);
    return !sensors.empty();
}

// The cast gives null when the ID belongs to an object that is not a column, so callers can hold
// plain IDs and skip the ones that no longer lead to a column.
GColumn* ColumnByID(int id)
{
    return dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id));
}
} // namespace

// --- Tuning ---

double ZIVASource::GetContinuousPointThreshold()
{
    return ReadOnce(sContinuousPointThreshold, L"ZUZI_CONTINUOUS_NUM_POINT_THRESHOLD", 10000.0);
}

double ZIVASource::GetFastestTableScrollingPeriod()
{
    return ReadOnce(sFastestTableScrollingPeriod, L"ZUZI_FASTEST_TABLE_SCROLLING_PERIOD", 0.1);
}

// Puts both values back to the negative mark, so the next call of either getter reads its key
// again.
void ZIVASource::ForgetCollectionTuning()
{
    sContinuousPointThreshold.store(-1.0);
    sFastestTableScrollingPeriod.store(-1.0);
}

// --- Prepare, start, stop ---

int ZIVASource::DUDPrepareCollection()
{
    // Cleared for each run, so that DUDProcessEWEData can announce the start of entries once more.
    mEntryStartAnnounced = false;
    // This stays -1 when there is no handler or when it is already collecting. The sensors below
    // are prepared in either case.
    int result = -1;
    if (ZIVACollectHandler* handler = GetCollectHandler(0); handler && !handler->IsCollecting())
        result = handler->PrepareForStart();
    if (ZIVABrain* controller = GetDUDBrain(false))
    {
        std::vector<ZIVASensor*> sensors;
        controller->GetSensorPtrVector(sensors, 0, GetID());
        for (ZIVASensor* sensor : sensors)
        {
            if (ZIVADataCalibration* calibration = sensor->GetCalibrationPtr())
                calibration->PrepareForCollection(sensor);
            if (sensor->GetSensorMapRecord().zeroAtCollection)
                sensor->SetPendingZero(true);
        }
    }
    return result;
}

// Second step of a start, after DUDPrepareCollection; DUDSynchronizedStartCleanup and
// DUDStartCollection follow, as in RestartCollection. Preparing concerns the first handler alone,
// while these three steps go through the whole handler list.
void ZIVASource::DUDSynchronizedStart()
{
    for (ZIVACollectHandler* handler : mCollectHandlers)
        if (GUtils::Assert(handler != nullptr, __FILE__, "ZIVASource::DUDSynchronizedStart", __LINE__))
            handler->SynchronizedStart();
}

void ZIVASource::DUDSynchronizedStartCleanup()
{
    for (ZIVACollectHandler* handler : mCollectHandlers)
        if (GUtils::Assert(handler != nullptr, __FILE__, "ZIVASource::DUDSynchronizedStartCleanup", __LINE__))
            handler->SynchronizedStartCleanup();
}

void ZIVASource::DUDStartCollection()
{
    // Columns are made ready before any handler is started: first the empty cell in row 0 of the
    // heat columns, then the room for the rows. The discard flag is lowered before the handlers
    // start as well, because a tick that finds it set throws the new points away.
    InitializeHeatColumnsForCollection();
    ReserveRoomForRun();
    mDiscardCollectedData = false;
    for (ZIVACollectHandler* handler : mCollectHandlers)
        if (GUtils::Assert(handler != nullptr, __FILE__, "ZIVASource::DUDStartCollection", __LINE__))
            handler->StartCollection();
}

void ZIVASource::DUDStopCollection()
{
    // Must run while the controller still reports a collection, since FillHeatColumnEnd does
    // nothing otherwise.
    PostProcessHeatColumnsAfterCollection();
    // Lowered before the handler stops: were it still set, the next tick would clear the last rows
    // the handler hands over instead of storing them.
    mDiscardCollectedData = false;
    // A handler that is not collecting has nothing to stop: the source's
    // shut-down stops every source this way, also while a test's or a
    // family's parts of the handler are being taken down.
    if (ZIVACollectHandler* handler = GetCollectHandler(0); handler && handler->IsCollecting())
        handler->StopCollection();
    // Only now: a handler's stop still hands over the rows it holds, and
    // columns cut back to their rows before that would grow again at once.
    EndRoomAhead();
    // Modes 1 and 2 are the entry modes, the same pair the tick sends to DUDProcessEWEData. The
    // other modes stop without this message.
    const ZIVABrain* controller = GetDUDBrain(false);
    const GCollectionRecord* record = controller ? controller->GetCollectionRecord(false) : nullptr;
    if (record && (record->GetCollectMode() == 1 || record->GetCollectMode() == 2))
        GMessenger::SendMessage(Msg::kEntryCollectionStopped, nullptr);
}

// The stop has to come first because DUDPrepareCollection passes over a handler that is still
// collecting. The four calls after it are the full start sequence in its required order.
void ZIVASource::RestartCollection()
{
    DUDStopCollection();
    DUDPrepareCollection();
    DUDSynchronizedStart();
    DUDSynchronizedStartCleanup();
    DUDStartCollection();
}

// Three outcomes are possible. Outside mode 0 nothing is reserved. A continuous run gets a keeper
// that adds room during the ticks. A run of known length has its rows backed now, and gets a
// keeper as well if it is longer than the limit below.
void ZIVASource::ReserveRoomForRun()
{
    // Backing a column's room costs little at the start, while the ticks of
    // the run would otherwise fault the pages in as they fill them (a whole
    // huge page at a time, several milliseconds each on some systems). At
    // most this many rows per column are backed ahead (64 MiB of cells): a
    // longer run grows its columns as it goes.
    constexpr std::size_t kMostRowsBackedAhead = std::size_t{1} << 22;
    // Drops the keeper of an earlier run, so that a run which needs none does not go on feeding
    // the old one from its ticks.
    EndRoomAhead();
    ZIVABrain* controller = GetDUDBrain(false);
    const GCollectionRecord* record = controller ? controller->GetCollectionRecord(false) : nullptr;
    if (!record || record->GetCollectMode() != 0)
        return;
    if (record->GetContinuous())
    {
        // Its rows are not known: the room is kept ahead of them.
        mRoomAhead = std::make_unique<GColumnRoomAhead>();
        // Zero goes with a run whose number of rows is not known; a run of known length stores its
        // sample count here instead. The tick passes the value on with each column.
        mRoomAheadMostRows = 0;
        return;
    }
    GDataSet* latest = controller->GetLatestDataSetPtr();
    const int samples = GetNumSamplesToCollect();
    if (!latest || samples <= 0)
        return;
    const std::size_t rows = std::min(static_cast<std::size_t>(samples), kMostRowsBackedAhead);
    // The limit is 4,194,304 rows. A run of 5,000,000 samples backs that many now and leaves the
    // rest to the keeper, with 5,000,000 as its bound. A run of 1,000 samples backs 1,000 rows and
    // needs no keeper.
    if (rows < static_cast<std::size_t>(samples))
    {
        mRoomAhead = std::make_unique<GColumnRoomAhead>();
        mRoomAheadMostRows = static_cast<std::size_t>(samples);
    }
    // Room goes to the time column, which the sources share, and to the sensor columns fed by this
    // source. Columns of other sources are left to those sources.
    for (int id : latest->GetColumnIDs(true))
        if (GColumn* column = latest->GetColumn(id);
            column && (column->IsTimeColumn() || (column->GetSensorInputColumn() && column->GetDataSourceID() == GetID())))
            column->ReserveBackedCells(rows);
}

void ZIVASource::EndRoomAhead()
{
    if (!mRoomAhead)
        return;
    // The room made for the rows the run did not bring goes back; a column
    // kept nothing past its rows unless it was given room ahead.
    const std::vector<int> ids = mRoomAhead->GetColumnIDs();
    // The IDs were copied out first because the keeper is destroyed here. Columns are then found
    // again by ID, not by kept pointers, and an ID that leads to no column is skipped.
    mRoomAhead.reset();
    for (int id : ids)
        if (GColumn* column = ColumnByID(id))
            column->ReleaseSpareCellRoom();
}

// --- Heat pulsers ---

void ZIVASource::InitializeHeatColumnsForCollection()
{
    FillHeatColumnEnd(true);
}

void ZIVASource::PostProcessHeatColumnsAfterCollection()
{
    FillHeatColumnEnd(false);
}

// Makes sure that the heat columns have a cell at one end of the run: row 0 at the start, the time
// column's last row at the stop. With 50 times recorded the stop looks at row 49. Without a
// running collection, or without a column to take the row from, nothing is written.
void ZIVASource::FillHeatColumnEnd(bool firstRow)
{
    ZIVABrain* controller = GetDUDBrain(false);
    if (!controller || !controller->IsCollecting())
        return;
    GDataSet* latest = controller->GetLatestDataSetPtr();
    if (!GUtils::Assert(latest != nullptr, __FILE__, "ZIVASource::FillHeatColumnEnd", __LINE__))
        return;
    // The column tagged as time sets the last row. If there is none, the first EWE column in the
    // data set's own order takes its place.
    GColumn* time = latest->GetColumn(latest->GetColumnIDByMatchTag(L"Time"));
    if (!time)
        for (int id : latest->GetColumnIDs(true))
            if (GColumn* column = latest->GetColumn(id); column && column->IsEWEColumn())
            {
                time = column;
                break;
            }
    if (!time)
        return;
    // With no rows the subtraction below would wrap around, since row numbers are unsigned. The
    // start does not need this test because it uses row 0 whatever the length.
    if (!firstRow && time->GetNumCells() == 0)
        return;
    const std::uint32_t row = firstRow ? 0 : time->GetNumCells() - 1;
    std::vector<ZIVASensor*> sensors;
    controller->GetSensorPtrVector(sensors, std::wstring(L"HP"), GetID());
    for (ZIVASensor* sensor : sensors)
    {
        GColumn* column = latest->GetColumn(controller->GetColumnIDForChannel(GetID(), sensor->GetChannelIndex()));
        if (!GUtils::Assert(column != nullptr, __FILE__, "ZIVASource::FillHeatColumnEnd", __LINE__))
            continue;
        // A number already in the cell stays; the empty mark goes only where there is none.
        if (HoldsNumber(column, row))
            continue;
        column->SetValue(row, kNaN);
        SColumnRowRange range;
        range.columnID = column->GetID();
        range.firstRow = static_cast<std::int32_t>(row);
        range.lastRow = static_cast<std::int32_t>(row);
        range.fromCollection = true;
        column->Broadcast(Msg::kColumnRowsChanged, &range);
    }
}

// --- The 30 ms tick ---

int ZIVASource::DUDProcessCollectedData()
{
    ZIVACollectHandler* handler = GetCollectHandler(0);
    if (!handler)
        return 0;
    // Tested before the data set and the mode, so while the flag is set each tick empties the
    // shared data, in the entry modes too, and no column is touched.
    if (mDiscardCollectedData)
    {
        handler->ClearSharedData();
        return 0;
    }
    ZIVABrain* controller = GetDUDBrain(false);
    GDataSet* latest = controller ? controller->GetLatestDataSetPtr() : nullptr;
    if (!GUtils::Assert(latest != nullptr, __FILE__, "ZIVASource::DUDProcessCollectedData", __LINE__))
        return 0;
    const GCollectionRecord* record = controller->GetCollectionRecord(true);
    if (!record)
        return 0;
    const int mode = record->GetCollectMode();
    if (mode == 1 || mode == 2)
        return DUDProcessEWEData();

    // Only the lists change hands under the lock: the worker waits for no
    // column.
    std::size_t taken = 0;
    {
        // When the lock is not obtained, taken stays 0 and both branches below are skipped. The
        // points remain in the shared lists for a later tick.
        const StLockSharedData lock(handler, kTransferLockMs);
        if (lock.IsLocked())
        {
            std::vector<SCollectSharedData>& shared = handler->GetSharedData();
            taken = shared.size();
            // The transfer list grows but does not shrink here. Entries at or past the number
            // taken may be left over from an earlier tick, so the loops below run to taken and not
            // to the list's size.
            if (mTransfer.size() < taken)
                mTransfer.resize(taken);
            for (std::size_t i = 0; i < taken; ++i)
            {
                SCollectSharedData& copy = mTransfer[i];
                // The old points must go before the swap, or the worker would get them back and
                // they would be stored twice. The swap then costs the same for one point or
                // thousands, and leaves the worker an empty list with room for at least 10,000
                // points.
                copy.values.clear();
                if (copy.values.capacity() < 10000)
                    copy.values.reserve(10000);
                copy.values.swap(shared[i].values);
                copy.lastValue = shared[i].lastValue;
                copy.secondaryValue = shared[i].secondaryValue;
                copy.columnID = shared[i].columnID;
                copy.channel = shared[i].channel;
            }
        }
    }

    // These two lists run in parallel: entry i of one describes the rows changed in entry i of the
    // other. They are filled together and broadcast by index at the end.
    std::vector<SColumnRowRange> ranges;
    std::vector<GColumn*> changed;
    if (taken != 0 && mTransfer[0].values.empty())
    {
        // No new points (a run waiting for its trigger): the readouts show
        // the newest readings.
        if (record->GetTriggerEnabled())
        {
            for (std::size_t i = 0; i < taken; ++i)
            {
                const SCollectSharedData& copy = mTransfer[i];
                GColumn* column = latest->GetColumn(copy.columnID);
                if (!GUtils::Assert(column != nullptr, __FILE__, "ZIVASource::DUDProcessCollectedData", __LINE__))
                    continue;
                // A reading that is not finite clears the shown value and marks the readout as
                // changed, so that an old number does not stay on display.
                if (std::isfinite(copy.lastValue))
                    column->SetLatestValue(copy.lastValue);
                else
                {
                    column->ClearLatestValue();
                    column->SetReadoutChanged(true);
                }
                SLiveReadoutValue value{copy.lastValue, 0.0, 0, copy.channel, copy.columnID};
                column->Broadcast(Msg::kLatestValueChanged, &value);
            }
            GMessenger::SendMessageToObject(kMainWindowModelID, Msg::kUpdateMainWindow, nullptr);
        }
    }
    else if (taken != 0)
    {
        // A row needs a value from each list, so the shortest list sets the number of points:
        // lengths 12, 12 and 11 give 11 rows. Without this the loop below would read past the end
        // of the shorter list.
        std::size_t points = mTransfer[0].values.size();
        for (std::size_t i = 1; i < taken; ++i)
            if (!GUtils::Assert(mTransfer[i].values.size() == points, __FILE__, "ZIVASource::DUDProcessCollectedData",
                                __LINE__))
                points = std::min(points, mTransfer[i].values.size());
        if (GApplicationBrain* brain = GetAppBrain())
            if (GDocument* document = brain->GetDocument())
                document->SetModified(true);
        bool fromCollection = true;
        // In repeat mode the new points replace the old contents. The clearing has to come before
        // the row counts below are taken, which would otherwise describe the rows just removed.
        if (controller->GetRepeatFlag())
        {
            controller->ClearLatestDataSet(false);
            fromCollection = false;
        }

        // Other sources' columns share the time column: a time inserted in
        // the middle gives them an empty row there.
        const int wavelengthID = latest->GetWavelengthColumnID();
        bool hasTime = false;
        std::vector<GColumn*> others;
        std::vector<std::uint32_t> otherRows;
        std::vector<SColumnRowRange> otherRanges;
        std::vector<bool> otherChanged;
        for (int id : latest->GetColumnIDs(true))
        {
            GColumn* column = latest->GetColumn(id);
            if (!column)
                continue;
            if (column->IsTimeColumn())
                hasTime = true;
            // What passes this test is a sensor column fed by another source. This source's own
            // columns get their cells from the points, and the time column is handled by the
            // search below.
            if (!column->GetSensorInputColumn() || column->IsTimeColumn() || column->IsEWEColumn() ||
                column->IsRowIndexColumn() || id == wavelengthID || column->GetDataSourceID() == GetID())
                continue;
            others.push_back(column);
            // Kept as a running count: it goes up with each empty cell inserted below, so later
            // points of the same tick compare against the current length.
            otherRows.push_back(column->GetNumCells());
            SColumnRowRange range;
            range.columnID = id;
            // Minus one means that no row has been inserted yet; the first insertion replaces it.
            range.firstRow = -1;
            range.lastRow = 0;
            range.fromCollection = fromCollection;
            otherRanges.push_back(range);
            otherChanged.push_back(false);
        }

        // Shares its index with the transfer list. A column that cannot be found stays null in its
        // place, and the loops below step over it without shifting the others.
        std::vector<GColumn*> columns(taken, nullptr);
        for (std::size_t i = 0; i < taken; ++i)
        {
            columns[i] = latest->GetColumn(mTransfer[i].columnID);
            GUtils::Assert(columns[i] != nullptr, __FILE__, "ZIVASource::DUDProcessCollectedData", __LINE__);
        }
        const bool digitalLimit = mode == 3 && record->GetEndDigitalAfterNum();
        // One less than the number of events wanted. For 10 events this is 9: a column with 9
        // cells still stores its tenth and ends the run, while a column that already has 10 takes
        // no more.
        const double lastEvent = static_cast<double>(record->GetNumDigitalEvents()) - 1.0;
        // No end (0 or less) bounds nothing, as for the running times.
        const bool endCheck = controller->GetEndTime() > 0.0 && mode != 3 && mode != 4 &&
                              !(mode == 0 && record->GetContinuous() && !handler->IsNonRealTimeHandler());
        // The end is kept in seconds; the times come in the run's unit.
        const double end = GTimeUtils::ConvertSecondsToUnits(controller->GetEndTime(), handler->GetTimeUnit());
        // Once set, this stops further points but not the current row. The remaining columns still
        // get their value for that point, unless the column loop is left by one of its breaks.
        bool finished = false;
        // The run ends where a column would pass the rows a column holds, or
        // the document the cells its columns hold together.
        const std::size_t offered = points;
        // The inner minimum keeps the subtraction from wrapping around for a column at or over the
        // limit; such a column leaves room for 0 points.
        for (const GColumn* column : columns)
            if (column)
                points = std::min<std::size_t>(points, GColumn::kMostRows - std::min(GColumn::kMostRows,
                                                                                      column->GetNumCells()));
        // One new row can cost a cell in each taken column and in each column of another source.
        // With room for 100 cells, 3 taken columns and 2 others, 20 rows fit. The lower bound of 1
        // guards the division.
        points = std::min<std::size_t>(points, GColumn::GetRoomForCells() / std::max<std::size_t>(taken + others.size(), 1));
        // Points that do not fit end the run. Testing for an already finished handler keeps the
        // message box from being posted again on a later tick.
        if (points < offered && !handler->IsFinished())
        {
            handler->SetFinished(true);
            GMessenger::PostMessageToObject(kAppBrainID, Msg::kUpdateMainWindow,
                                            "ZIVASource::DUDProcessCollectedData", __FILE__, __LINE__);
            const bool rows = GColumn::GetRoomForCells() >= taken + others.size();
            SPendingMessage told;
            told.target = kAppBrainID;
            told.message = Msg::kShowMessageBox;
            told.data = new std::wstring(GTextUtils::ReplaceAll(
                GTextUtils::GetStringByKey(rows ? L"ZUZI_COLLECTION_STOPPED_AT_MOST_ROWS"
                                                : L"ZUZI_COLLECTION_STOPPED_AT_MOST_CELLS"),
                L"%LIMIT%", std::to_wstring(rows ? std::uint64_t{GColumn::kMostRows} : GColumn::kMostCells)));
            // Ownership of the string made with new goes along with the message; nothing here
            // deletes it.
            told.ownsData = true;
            GMessenger::PostAsyncMessage(std::move(told), "ZIVASource::DUDProcessCollectedData", __FILE__, __LINE__);
        }
        // Settled once before any point goes in. It permits the quick forward search; otherwise
        // each time is searched for from the end of the column.
        const bool sortedTime = hasTime && columns[0] && columns[0]->IsTimeColumn() && columns[0]->IsSorted();
        double previousTime = 0.0;
        std::uint32_t timeHint = 0;
        // Points are the outer loop and columns the inner one, so a whole row is finished before
        // the next begins. List 0 has to come first: when there is a time column it decides the
        // row, and the lists after it write to that same row.
        for (std::size_t p = 0; p < points && !finished; ++p)
        {
            std::uint32_t g = 0;
            for (std::size_t r = 0; r < taken; ++r)
            {
                GColumn* column = columns[r];
                if (!column)
                    continue;
                double v = mTransfer[r].values[p];
                bool store = true;
                if (digitalLimit)
                {
                    const double stored = static_cast<double>(column->GetNumCells());
                    if (stored >= lastEvent)
                        finished = true;
                    if (stored > lastEvent)
                        break;
                }
                if (r == 0 && hasTime)
                {
                    GUtils::Assert(column->IsTimeColumn(), __FILE__, "ZIVASource::DUDProcessCollectedData",
                                   __LINE__);
                    // With an end of 10, a time of 10.05 is dropped before any column stores it
                    // and the run finishes. A time of 10.00000005 lies within the tolerance, is
                    // stored as exactly 10 and finishes the run too. Earlier times pass unchanged.
                    if (endCheck)
                    {
                        if (v > end + kTimeTolerance)
                        {
                            finished = true;
                            break;
                        }
                        if (std::fabs(v - end) < kTimeTolerance)
                        {
                            v = end;
                            finished = true;
                        }
                    }
                    const std::uint32_t rows = column->GetNumCells();
                    g = 0;
                    bool placed = false;
                    // The forward search needs an earlier point in this tick, a time that does not
                    // go back and a starting row inside the column. A first point, a step back in
                    // time or a NaN falls through to the search from the end.
                    if (sortedTime && p > 0 && v >= previousTime && timeHint < rows)
                    {
                        // In a sorted column the row the search from the end
                        // finds is the last at or after the previous point's
                        // row that is not above v: found going forward, a
                        // tick costs its own rows, not rows times points.
                        std::int64_t last = -1;
                        // Empty rows are passed over, and the walk stops at the first time that is
                        // later than v by more than the tolerance. Until then last follows the
                        // newest row that fits.
                        for (std::uint32_t row = timeHint; row < rows; ++row)
                        {
                            if (!HoldsNumber(column, row))
                                continue;
                            const double w = column->GetValueAt(row);
                            if (std::fabs(w - v) > kTimeTolerance && v <= w)
                                break;
                            last = row;
                        }
                        if (last >= 0)
                        {
                            const std::uint32_t row = static_cast<std::uint32_t>(last);
                            // A time that is already there is not stored a second time; the other
                            // columns are sent to its row instead. Otherwise the new time belongs
                            // directly after the row found.
                            if (std::fabs(column->GetValueAt(row) - v) <= kTimeTolerance)
                            {
                                store = false;
                                g = row;
                            }
                            else
                                g = row + 1;
                            placed = true;
                        }
                    }
                    // Walks from the last row down to 0. With times 1, 2 and 4, a new 3 passes the
                    // 4, stops at the 2 and gets row 2, ahead of the 4. If no stored time is at or
                    // below v, the row stays 0 and the new time goes to the front.
                    for (std::uint32_t row = rows; !placed && row-- > 0;)
                    {
                        if (!HoldsNumber(column, row))
                            continue;
                        const double w = column->GetValueAt(row);
                        if (std::fabs(w - v) <= kTimeTolerance)
                        {
                            store = false;
                            g = row;
                            break;
                        }
                        if (v > w)
                        {
                            g = row + 1;
                            break;
                        }
                    }
                    // A new time also passes empty time cells that follow its place. With 1, 2,
                    // empty and 4, a new 3 is first given row 2 and then moves on to row 3.
                    while (store && g < rows && !HoldsNumber(column, g))
                        ++g;
                    // Row g now holds this point's time, whether it was found there or is about to
                    // be inserted, so the next point can start its search from it.
                    previousTime = v;
                    timeHint = g;
                }
                mTransfer[r].lastValue = v;
                if (store)
                {
                    const std::uint32_t before = column->GetNumCells();
                    // With a time column, values go to the row the time settled on. Without one,
                    // each column grows at its own end and the row is read back from its new
                    // length.
                    if (hasTime)
                        column->InsertValue(g, v);
                    else
                    {
                        column->AppendValue(v);
                        g = column->GetNumCells() - 1;
                    }
                    // A value that is not finite still takes its cell, but the readout keeps the
                    // last real reading.
                    if (std::isfinite(v))
                        column->SetLatestValue(v);
                    // True when a time went in ahead of rows that already existed. Columns of
                    // other sources then need an empty cell at the same row, or their later values
                    // would stand beside the wrong times. A column that ends at or before that row
                    // has nothing to move and is skipped.
                    if (r == 0 && hasTime && g + 1 < column->GetNumCells() && g < before)
                        for (std::size_t o = 0; o < others.size(); ++o)
                        {
                            if (otherRows[o] <= g)
                                continue;
                            others[o]->InsertValue(g, kNaN);
                            ++otherRows[o];
                            otherChanged[o] = true;
                            if (otherRanges[o].firstRow == -1)
                                otherRanges[o].firstRow =
                                    otherRows[o] < 3 ? 0 : static_cast<std::int32_t>(otherRows[o] - 2);
                            otherRanges[o].lastRow = static_cast<std::int32_t>(g);
                        }
                }
                // The first point opens a column's range, and the loop after it moves the range's
                // end along with each point. Three points landing in rows 20, 21 and 22 leave one
                // range from 20 to 22, so the column is announced once per tick and not once per
                // point.
                if (p == 0)
                {
                    SColumnRowRange range;
                    range.columnID = mTransfer[r].columnID;
                    range.firstRow = static_cast<std::int32_t>(g);
                    range.lastRow = 0;
                    range.fromCollection = fromCollection;
                    ranges.push_back(range);
                    changed.push_back(column);
                }
                for (SColumnRowRange& range : ranges)
                    if (range.columnID == mTransfer[r].columnID)
                        range.lastRow = static_cast<std::int32_t>(g);
            }
            // Tells the handler that the run is over. The update is posted, not sent, and the loop
            // condition then ends the work on this tick's points.
            if (finished)
            {
                handler->SetFinished(true);
                GMessenger::PostMessageToObject(kAppBrainID, Msg::kUpdateMainWindow,
                                                "ZIVASource::DUDProcessCollectedData", __FILE__, __LINE__);
            }
        }

        std::vector<GColumn*> listed;
        // Thinning starts when a changed data column has more cells than the threshold: by default
        // 10,000 cells do not start it, 10,001 do. One pass treats the changed columns together,
        // so the loop is left after the first column found; going on would halve the data again in
        // the same tick.
        if (record->GetContinuous())
        {
            const double threshold = GetContinuousPointThreshold();
            for (GColumn* column : changed)
                if (!column->IsTimeColumn() && static_cast<double>(column->GetNumCells()) > threshold)
                {
                    std::vector<int> changedIDs;
                    std::vector<int> listedIDs;
                    for (GColumn* each : changed)
                        changedIDs.push_back(each->GetID());
                    if (GDataSet* dataSet = dynamic_cast<GDataSet*>(column->GetParent()))
                        for (int id : dataSet->GetColumnIDs(true))
                            if (GColumn* candidate = dataSet->GetColumn(id);
                                GUtils::Assert(candidate != nullptr, __FILE__, "ZIVASource::DUDProcessCollectedData",
                                               __LINE__) &&
                                candidate->GetSensorInputColumn())
                            {
                                listedIDs.push_back(id);
                                listed.push_back(candidate);
                            }
                    ThinContinuousData(changedIDs, listedIDs);
                    break;
                }
        }

        // The next rows' room, made off the ticks.
        if (mRoomAhead)
            for (GColumn* column : columns)
                if (column)
                    mRoomAhead->Keep(*column, mRoomAheadMostRows);

        // Messages go out after the columns have been written and thinned, so a listener that
        // reads a column does not meet a half-written row.
        GUtils::Assert(ranges.size() == changed.size(), __FILE__, "ZIVASource::DUDProcessCollectedData", __LINE__);
        for (std::size_t i = 0; i < ranges.size() && i < changed.size(); ++i)
            changed[i]->Broadcast(Msg::kColumnRowsChanged, &ranges[i]);
        for (std::size_t o = 0; o < others.size(); ++o)
            if (otherChanged[o])
                others[o]->Broadcast(Msg::kColumnRowsChanged, &otherRanges[o]);
        for (GColumn* column : listed)
        {
            int id = column->GetID();
            column->Broadcast(Msg::kColumnThinned, &id);
        }
    }

    // Fast mode 0 runs do not scroll the tables. With the default of 0.1, a sample period of 0.05
    // sends no message and one of 0.1 does. The other modes that get here scroll whenever rows
    // were stored.
    if (!ranges.empty() && (record->GetDeltaT() >= GetFastestTableScrollingPeriod() || mode != 0))
        if (const GColumn* longest = latest->GetLongestColumn(true))
        {
            int data[2] = {latest->GetID(), static_cast<int>(longest->GetNumCells())};
            GMessenger::SendMessage(Msg::kScrollTables, data);
        }
    return 0;
}

// Works in two passes. The first empties every second row of data in the changed columns. The
// second removes from the listed columns, and from time, the rows where no listed column holds a
// number any more. Columns come in as IDs and are looked up again here; without a time column
// among the changed ones nothing is done.
void ZIVASource::ThinContinuousData(const std::vector<int>& changedColumnIDs, const std::vector<int>& listedColumnIDs)
{
    std::vector<GColumn*> changed;
    GColumn* time = nullptr;
    for (int id : changedColumnIDs)
        if (GColumn* column = ColumnByID(id))
        {
            if (!time && column->IsTimeColumn())
                time = column;
            else
                changed.push_back(column);
        }
    if (!time)
        return;
    const std::uint32_t rows = time->GetNumCells();
    std::uint64_t dataRows = 0;
    for (std::uint32_t row = 0; row < rows; ++row)
    {
        bool data = false;
        for (const GColumn* column : changed)
            data = data || HoldsNumber(column, row);
        // Rows without data are not counted, so the alternation runs over the real points and gaps
        // do not upset it.
        if (!data)
            continue;
        if (dataRows % 2 == 1)
            for (GColumn* column : changed)
                column->SetValue(row, kNaN);
        // Five data rows keep the first, third and fifth. The count is then 5, which is odd, so
        // the handler is told true: the next point is one whose turn it is to be dropped. After
        // four rows it would be told false.
        ++dataRows;
    }
    // The alternation goes on with the points still on their way.
    if (ZIVACollectHandler* handler = GetCollectHandler(0))
        handler->RequestHalving(dataRows % 2 == 1);

    std::vector<GColumn*> listed;
    // Time is left out here because it must not vote on which rows stay: a row holding a time and
    // nothing else would then never be removed. It is added again below, once the vote is over.
    for (int id : listedColumnIDs)
        if (GColumn* column = ColumnByID(id); column && column != time)
            listed.push_back(column);
    std::vector<bool> keep(rows, false);
    // One number in any listed column saves the row. A row emptied for this source therefore
    // remains when another source has a value in it.
    for (std::uint32_t row = 0; row < rows; ++row)
        for (const GColumn* column : listed)
            if (HoldsNumber(column, row))
            {
                keep[row] = true;
                break;
            }
    // The time column keeps its rows in step with the others even when it
    // is not listed itself.
    listed.push_back(time);
    for (GColumn* column : listed)
    {
        // The kept cells are gathered in a second vector and handed over in one step, which avoids
        // moving the tail of a long column for each row removed.
        const GCellVector cells = column->CopyCellVector();
        GCellVector kept;
        kept.Reserve(cells.Size());
        // Cells below the last time row have no entry in keep, so they are kept without asking;
        // the length test has to stand first for that reason.
        for (std::size_t row = 0; row < cells.Size(); ++row)
            if (row >= rows || keep[row])
                kept.Append(cells.GetCell(row));
        column->TakeCellVector(std::move(kept));
    }
}

// --- Entries ---

int ZIVASource::DUDProcessEWEData()
{
    // The entry modes store no rows here. Each tick turns the newly arrived points into one mean
    // per column, shows it as the live reading and sends out the values an entry would consist of.
    ZIVACollectHandler* handler = GetCollectHandler(0);
    if (!handler || !HasNewSharedData() || !mProcessEntryData)
        return 0;
    ZIVABrain* controller = GetDUDBrain(false);
    GDataSet* latest = controller ? controller->GetLatestDataSetPtr() : nullptr;
    if (!GUtils::Assert(latest != nullptr, __FILE__, "ZIVASource::DUDProcessEWEData", __LINE__))
        return 0;
    const GCollectionRecord* record = controller->GetCollectionRecord(true);
    const bool averaging = controller->IsKeepValueAveraging();
    std::vector<SLiveReadoutValue> noted;
    {
        // The means are worked out under the lock because they read the worker's own lists. The
        // columns and messages wait until the lock is released at the end of this block.
        const StLockSharedData lock(handler, kEntryLockMs);
        if (!lock.IsLocked())
            return 0;
        for (SCollectSharedData& shared : handler->GetSharedData())
        {
            if (shared.values.empty())
                continue;
            double mean = kNaN;
            if (averaging)
            {
                // While averaging is on, points pile up across ticks and the mean covers them all:
                // {1, 3} gives 2, and a following {8} gives 4, the mean of 1, 3 and 8.
                shared.heldValues.insert(shared.heldValues.end(), shared.values.begin(), shared.values.end());
                mean = MeanOfFinite(shared.heldValues);
            }
            else
            {
                mean = MeanOfFinite(shared.values);
                // With averaging off the mean covers this tick's points alone. Dropping the held
                // ones lets the next averaging begin from nothing.
                shared.heldValues.clear();
            }
            noted.push_back({mean, 0.0, 0, shared.channel, shared.columnID});
            // Emptied under the same lock that read it, so a point the worker adds later is
            // neither lost nor counted twice.
            shared.values.clear();
        }
    }
    int rowIndexID = 0;
    if (!noted.empty())
    {
        // In mode 2 without selected event times the row index is shown along with the readings.
        // It joins the list with a placeholder 0; the number that goes out with the entry values
        // is worked out further down.
        if (record && record->GetCollectMode() == 2 && !record->GetSelectedEventTime())
        {
            rowIndexID = latest->GetRowIndexColumnID();
            if (rowIndexID != 0)
                noted.push_back({0.0, 0.0, 0, 0, rowIndexID});
        }
        for (SLiveReadoutValue& value : noted)
        {
            GColumn* column = latest->GetColumn(value.columnID);
            if (!GUtils::Assert(column != nullptr, __FILE__, "ZIVASource::DUDProcessEWEData", __LINE__))
                continue;
            column->SetLatestValue(value.value);
            column->Broadcast(Msg::kLatestValueChanged, &value);
        }
        GMessenger::SendMessage(Msg::kLiveReadoutsChanged, nullptr);
    }
    GDataSet* entrySet = controller->FindOrCreateLatestDataSet();
    std::vector<SEntryValue> entries;
    for (int id : entrySet->GetColumnIDs(true))
        if (const GColumn* column = entrySet->GetColumn(id))
        {
            // The row index shows the number the next entry will carry.
            const double value = id == rowIndexID && rowIndexID != 0
                                     ? static_cast<double>(column->GetNumCells()) + 1.0
                                     : column->GetLatestValue();
            entries.push_back({value, id});
        }
    // A single column does not make an entry, so the values are sent from two columns upwards.
    if (entries.size() >= 2)
        GMessenger::SendMessage(Msg::kEntryValues, &entries);
    // Goes out once per run: the flag stays set until DUDPrepareCollection clears it. As long as
    // the keep state is 1 the announcement waits for a later tick.
    if (!mEntryStartAnnounced && controller->GetKeepValueState() != 1)
    {
        mEntryStartAnnounced = true;
        GMessenger::SendMessageToObject(kMainWindowModelID, Msg::kUpdateMainWindow, nullptr);
    }
    return 0;
}

// --- What the handlers ask ---

int ZIVASource::GetNumSamplesToCollect()
{
    const ZIVABrain* controller = GetDUDBrain(false);
    const GCollectionRecord* record = controller ? controller->GetCollectionRecord(false) : nullptr;
    if (!record)
        return 0;
    const GCollectionRecord defaults;
    // The run uses the longer of the period asked for and the shortest one the source allows, so a
    // request that is too fast leads to fewer samples.
    const double period = std::max(record->GetDeltaT(), GetMinimumSamplePeriod(record->GetDeltaT(), &defaults, false));
    if (!GUtils::Assert(period > 0.0, __FILE__, "ZIVASource::GetNumSamplesToCollect", __LINE__))
        return 0;
    // Rounding comes before the cut to a whole number because the division can fall just short:
    // 0.3 / 0.1 gives 2.9999999999999996, which would be cut to 2. Rounded to 12 figures it is 3.
    const double samples = GUtils::RoundToSignificantFigures(record->GetDuration() / period, 12);
    // A run too long for the count (or a length that is no number) asks for
    // as many as the count holds rather than an undefined conversion.
    constexpr double kMostSamples = std::numeric_limits<int>::max() - 1;
    // The upper bound is one below the largest int, which leaves room for the extra sample added
    // next.
    int count = static_cast<int>(std::trunc(std::isnan(samples) ? 0.0 : std::clamp(samples, 0.0, kMostSamples)));
    // The sample at time zero comes on top of the periods: 10 s at 0.1 s gives 100, or 101 with
    // it. Both settings together still add just one.
    if (record->GetSampleAtZero() || record->GetTriggerEnabled())
        ++count;
    return count;
}

double ZIVASource::GetEventsWithEntryDelta()
{
    const ZIVABrain* controller = GetDUDBrain(false);
    // For a counting sensor the interval comes from the run's record, and is 0 when there is no
    // record. Other sources take the configured period.
    if (HasSensorOfType(controller, GetID(), kDigitalCountType))
    {
        const GCollectionRecord* record = controller->GetCollectionRecord(true);
        const double interval = record ? record->GetRadiationInterval() : 0.0;
        GUtils::Assert(interval > 0.0, __FILE__, "ZIVASource::GetEventsWithEntryDelta", __LINE__);
        return interval;
    }
    return GTextUtils::GetNumberByKey(L"ZUZI_EVENTS_SAMPLE_PERIOD", 0.1);
}

int ZIVASource::GetEventsOversampleCount()
{
    const ZIVABrain* controller = GetDUDBrain(false);
    const GCollectionRecord* record = controller ? controller->GetCollectionRecord(false) : nullptr;
    if (!record)
        return 1;
    const int mode = record->GetCollectMode();
    if (mode == 1 || mode == 2)
    {
        // Motion detectors are tested first, so a source that has both kinds of sensor gets the
        // motion detector's count. A counting sensor alone gets 1, and sources with neither use
        // the general figure.
        if (HasSensorOfType(controller, GetID(), kMotionDetectorType))
            return GCheckedNumbers::GetIntegerByKey(L"ZUZI_EVENTS_OVERSAMPLE_MD", 2);
        if (HasSensorOfType(controller, GetID(), kDigitalCountType))
            return 1;
        return GCheckedNumbers::GetIntegerByKey(L"ZUZI_EVENTS_OVERSAMPLE", 101);
    }
    // Outside the entry modes the count is 1 unless the record asks for oversampling. It then
    // follows from the period the source can really run at, not from the one requested.
    if (!record->GetOversampling())
        return 1;
    return GetOversampleCount(CalculateLegalSamplePeriod(record));
}

double ZIVASource::ClampPeriodToMinimum(const GCollectionRecord* record, const GCollectionRecord* settings)
{
    if (!GUtils::Assert(record != nullptr, __FILE__, "ZIVASource::ClampPeriodToMinimum", __LINE__))
        return 0.0;
    // The period asked for is raised to the minimum but not lowered: with a minimum of 0.02, a
    // request for 0.01 gives 0.02 and a request for 0.5 stays 0.5. The minimum depends on the
    // settings record, which need not be the one the period comes from.
    return std::max(record->GetDeltaT(), GetMinimumSamplePeriod(record->GetDeltaT(), settings, false));
}

bool ZIVASource::HasDigitalCountSensorInEventMode()
{
    const ZIVABrain* controller = GetDUDBrain(false);
    const GCollectionRecord* record = controller ? controller->GetCollectionRecord(false) : nullptr;
    // False without a controller or a record. The mode is tested first, so the sensors are looked
    // up only in the entry modes.
    return record && (record->GetCollectMode() == 1 || record->GetCollectMode() == 2) &&
           HasSensorOfType(controller, GetID(), kDigitalCountType);
}
