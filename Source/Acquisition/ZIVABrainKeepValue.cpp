// The Keep command of the two event modes: the averaging countdown and the
// storing of one row (the entries or the event number, and every input
// sensor's latest value) into the "Latest" data set.
#include "ZIVABrain.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GMessageIds.h"
#include "SEventsWithEntryDlgData.h"
#include "GMessenger.h"
#include "GProgressMonitor.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "SColumnHeader.h"
#include "SColumnRowRange.h"
#include "ZIVACollectHandler.h"
#include "ZIVASensor.h"
#include "ZIVASource.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
const int kMainWindowID = 7;
// A longer name does not fit the prompt's label.
const std::size_t kLongestEntryLabel = 18;

// The label the prompt shows for an entry column.
std::wstring EntryLabel(const SColumnHeader& header)
{
    // The short name replaces the full one only when it gains space: a 25-letter name with a
    // 30-letter short name, or with none, is still shown whole. A name of exactly 18 characters
    // counts as fitting.
    if (header.name.size() > kLongestEntryLabel && !header.shortName.empty() &&
        header.shortName.size() < header.name.size())
        return header.shortName;
    return header.name;
}

// The columns one keep changed, each noted once, in the order of change.
class ChangedColumns
{
public:
    void Note(GColumn* column)
    {
        // A linear search is enough for the few columns of one row. Callers pass only pointers
        // they have tested, because Announce dereferences each entry unchecked.
        if (std::find(mColumns.begin(), mColumns.end(), column) == mColumns.end())
            mColumns.push_back(column);
    }

    bool Empty() const { return mColumns.empty(); }

    // Each column tells its viewers which rows changed; the tables then
    // scroll to the longest.
    void Announce(const GDataSet& latest) const
    {
        // Starting at 1 keeps the scroll target at a real row count even if the noted columns hold
        // no cells.
        std::uint32_t most = 1;
        for (GColumn* column : mColumns)
        {
            const std::int32_t cells = static_cast<std::int32_t>(column->GetNumCells());
            SColumnRowRange range;
            range.columnID = column->GetID();
            // Rows count from 0 and the range covers the last two cells: 5 cells give rows 3 to 4.
            // The subtraction is done on a signed count, so that 0 or 1 cells clamp to row 0
            // instead of wrapping round.
            range.firstRow = std::max(cells - 2, 0);
            range.lastRow = std::max(cells - 1, 0);
            range.fromCollection = true;
            column->Broadcast(Msg::kColumnRowsChanged, &range);
            most = std::max(most, column->GetNumCells());
        }
        int scroll[2] = {latest.GetID(), static_cast<int>(most)};
        GMessenger::SendMessage(Msg::kScrollTables, scroll);
    }

private:
    // Not owned: the pointers serve for one keep only and are never deleted here.
    std::vector<GColumn*> mColumns;
};

// Stores a value at the row, or appends it when the keep found no row.
void PutValue(GColumn& column, int row, double value)
{
    if (row < 0)
        column.AppendValue(value);
    else
        column.InsertValue(static_cast<std::uint32_t>(row), value);
}
} // namespace

// Either keeps the row at once or starts a countdown whose ticks arrive in KeepValueTick, the last
// of which calls KeepValue. Without a collection record the averaging length counts as 0.
void ZIVABrain::KeepValueCommand()
{
    const GCollectionRecord* record = GetCollectionRecord(false);
    // A length that is no number or beyond a day counts as none or a day,
    // rather than an undefined conversion.
    const double seconds = record && record->IsAveragingOn() ? record->GetAverageDataSeconds() : 0.0;
    // NaN is tested first because clamp would let it through to the cast. The fraction is dropped:
    // 2.9 seconds count down from 2, and 0.5 becomes 0 and keeps immediately.
    const int countdown = std::isnan(seconds) ? 0 : static_cast<int>(std::trunc(std::clamp(seconds, 0.0, 86400.0)));
    // An averaging length under one second (or none) would never count
    // down to the keep: the row is kept at once.
    if (countdown < 1)
    {
        KeepValue();
        return;
    }
    std::vector<ZIVASource*> sources;
    GetCollectionSourcePtrs(sources, nullptr);
    for (ZIVASource* source : sources)
        source->SetFirstAverage(false);
    GMessenger::SendMessageToObject(kMainWindowID, Msg::kUpdateMainWindow, nullptr);
    // KeepValueTick does nothing unless this flag is set, so flag, count and progress display are
    // all in place before the timer starts.
    mKeepValueAveraging = true;
    mKeepValueCountdown = countdown;
    mKeepValueProgress = std::make_unique<GProgressMonitor>(false);
    mKeepValueProgress->mHeading = GTextUtils::GetStringByKey(L"ZUZI_AVERAGE_DATA_PROGRESS");
    mKeepValueProgress->Show();
    mKeepValueProgress->mMaximum = countdown;
    mKeepValueProgress->OSSetMaximum();
    mKeepValueProgress->Update();
    mKeepValueTimer.Start();
}

void ZIVABrain::KeepValueTick()
{
    if (!mKeepValueAveraging)
        return;
    // The count is compared as it was before this tick. From 3, the ticks see 3, 2 and 1: the
    // first two move the progress on by one each, and the third keeps the row.
    const int before = mKeepValueCountdown--;
    if (before > 1)
    {
        if (mKeepValueProgress)
        {
            mKeepValueProgress->SetValue(mKeepValueProgress->GetValue() + 1);
            mKeepValueProgress->Update();
        }
        return;
    }
    StopKeepValueAveraging();
    KeepValue();
    // Reached however KeepValue ended, including its early returns and a cancelled prompt, so
    // later ticks are ignored.
    mKeepValueAveraging = false;
}

// Stores one row in four stages: hold back the sources, fill the entry or event column, add the
// sensors' latest values at the same row, then announce the changes and release the sources.
void ZIVABrain::KeepValue()
{
    // This return and the one below come before any source is held back, so they have nothing to
    // release.
    if (!mCollecting)
        return;
    const GCollectionRecord* record = GetCollectionRecord(false);
    GDataSet* latest = GetLatestDataSetPtr();
    if (!GUtils::Assert(record != nullptr && latest != nullptr, __FILE__, "ZIVABrain::KeepValue", __LINE__))
        return;
    const int mode = record->GetCollectMode();

    std::vector<ZIVASource*> sources;
    GetCollectionSourcePtrs(sources, nullptr);
    // One flag for all sources: a single counting handler switches every source to discarding. The
    // release at the end reads the same flag, so it must not change after the loop that applies
    // it.
    bool discarding = mode == GCollectionRecord::kEventsWithEntry;
    for (ZIVASource* source : sources)
        // A handler that counts digital events (a drop counter, a radiation
        // monitor) keeps a value on every keep.
        if (ZIVACollectHandler* handler = source->GetCollectHandler(0);
            handler && (handler->KeepsValueOnEveryKeep() || handler->HasDigitalCountProbe()))
            discarding = true;
    // From here until the matching loop near the end, no path may return early, or the sources
    // would stay held back. That is why a cancelled prompt only sets a flag.
    for (ZIVASource* source : sources)
    {
        if (discarding)
            source->SetDiscardCollectedData(true);
        else
            source->SetProcessEntryData(false);
    }

    // The row shared by all columns of this keep, counted from 0. While it is -1, PutValue appends
    // to each column at its own end.
    int row = -1;
    ChangedColumns changed;
    bool cancelled = false;
    // The prompt's arrays are indexed by entry, so the count is capped at what they hold. With no
    // entries the prompt is skipped and only sensor values are stored.
    const int numEntries =
        static_cast<int>(std::min<std::uint32_t>(record->GetNumEWEColumns(), SEventsWithEntryDlgData::kMaxEntries));
    if (mode == GCollectionRecord::kEventsWithEntry && numEntries > 0)
    {
        SEventsWithEntryDlgData prompt;
        prompt.numEntries = numEntries;
        std::vector<GColumn*> columns(static_cast<std::size_t>(numEntries), nullptr);
        for (int i = 0; i < numEntries; ++i)
        {
            const SColumnHeader header = record->GetEWEColumnHeader(static_cast<std::uint32_t>(i));
            prompt.labels[i] = EntryLabel(header);
            prompt.units[i] = header.units;
            GColumn* column = latest->GetColumnByName(header.name);
            GUtils::Assert(column != nullptr, __FILE__, "ZIVABrain::KeepValue", __LINE__);
            // A column not found stays as null, which keeps the indexes in step with the prompt;
            // its entry is shown but not stored.
            columns[i] = column;
            const bool timeOfDay = column && column->IsTimeOfDay();
            // A time-of-day column with a start time is offered the current time, worked out from
            // the seconds since that start; other entries begin with the blank text.
            if (timeOfDay && column->GetStartTime() > 0)
                prompt.values[i] = GTimeUtils::ConvertToTimeOfDayFormat(
                    GTimeUtils::GetSecondsSince1970() - column->GetStartTime(), column->GetTimeOfDayFormat(),
                    column->GetStartTime(), true);
            else
                prompt.values[i] = GTextUtils::GetStringByKey(L"ZUZI_BLANK");
            prompt.numeric[i] = column && !timeOfDay && !column->ContainsText();
        }
        if (!GDialogs::DoEventsWithEntryDlg(&prompt))
            cancelled = true;
        else
        {
            for (int i = 0; i < numEntries; ++i)
            {
                GColumn* column = columns[i];
                if (!column)
                    continue;
                // The first entry column sets the row for the whole keep, read before anything is
                // added: with 4 cells the row is 4, the next free one.
                if (i == 0)
                    row = static_cast<int>(column->GetNumCells());
                const std::wstring& text = prompt.values[i];
                double value = 0.0;
                bool isNumber = false;
                if (column->IsTimeOfDay() && column->GetStartTime() > 0 && !text.empty())
                {
                    const std::wstring seconds =
                        GTimeUtils::ParseTimeOfDayText(text, column->GetTimeOfDayFormat(), column->GetStartTime());
                    // Text that does not parse as a time leaves isNumber false and is stored as
                    // typed. Parsed seconds are converted to the column's own units first.
                    if (!seconds.empty())
                    {
                        value = GTimeUtils::ConvertSecondsToUnits(GTextUtils::ConvertStringToNumber(seconds),
                                                                  GTimeUtils::GetTimeUnitFromString(column->GetUnits()));
                        isNumber = std::isfinite(value);
                    }
                }
                else
                    isNumber = GTextUtils::TryConvertStringToNumber(text, &value);
                // A column of this data type receives the entry as text even when it reads as a
                // number.
                if (isNumber && column->GetDataType() != 4)
                {
                    PutValue(*column, row, value);
                    column->SetLatestValue(value);
                }
                else if (row < 0)
                    column->InsertText(column->GetNumCells(), text);
                else
                    column->InsertText(static_cast<std::uint32_t>(row), text);
                changed.Note(column);
            }
        }
    }
    if (!cancelled)
        if (GApplicationBrain* brain = GetAppBrain())
            if (GDocument* document = brain->GetDocument())
                document->SetModified(true);

    if (!cancelled && mode == GCollectionRecord::kSelectedEvents)
    {
        GColumn* events = nullptr;
        double next = 0.0;
        // Without event times the new value is the next event number, so 3 existing cells give 4.
        // With them, it is the latest value of the first column tagged as time.
        if (!record->GetSelectedEventTime())
        {
            if (const int id = latest->GetRowIndexColumnID(); id != 0)
                events = latest->GetColumn(id);
            if (events)
                next = static_cast<double>(events->GetNumCells()) + 1.0;
        }
        else
        {
            for (int id : latest->GetColumnIDs(true))
                if (GColumn* column = latest->GetColumn(id); column && column->GetMatchTag() == L"Time")
                {
                    events = column;
                    break;
                }
            if (events)
                next = events->GetLatestValue();
        }
        if (events)
        {
            events->AppendValue(next);
            changed.Note(events);
            // Taken after the append, so it points at the cell just added: 3 cells become 4, and
            // the row is 3. With no event column the row stays -1.
            row = static_cast<int>(events->GetNumCells()) - 1;
        }
    }

    if (!cancelled)
    {
        std::vector<ZIVASensor*> sensors;
        GetSensorPtrVector(sensors, 1, 0);
        for (ZIVASensor* sensor : sensors)
        {
            GColumn* column = latest->GetColumn(sensor->GetPrimaryColumnID());
            if (!GUtils::Assert(column != nullptr, __FILE__, "ZIVABrain::KeepValue", __LINE__))
                continue;
            // No new reading is taken; the column's latest value is copied into the shared row,
            // which lines it up with the entry or event.
            PutValue(*column, row, column->GetLatestValue());
            changed.Note(column);
        }
    }
    // Announced only once every column has its value, so that viewers do not redraw a half-filled
    // row.
    if (!changed.Empty())
        changed.Announce(*latest);

    bool pause = false;
    for (ZIVASource* source : sources)
        if (source->HasDigitalCountSensorInEventMode())
            pause = true;
    // The question is asked only if some source requires a pause; otherwise collection carries on
    // unasked. It is asked after a cancelled prompt too.
    const bool carryOn = !pause || AskPauseAfterCollect();
    for (ZIVASource* source : sources)
    {
        // Carrying on after a pause restarts every source, not just the counting ones. Without a
        // pause the handler's shared data is cleared instead, and when stopping neither happens.
        if (carryOn && pause)
            source->RestartCollection();
        else if (ZIVACollectHandler* handler = carryOn ? source->GetCollectHandler(0) : nullptr)
            handler->ClearSharedData();
        // Released on stopping too: a source left discarding or held would
        // lose the next run's points.
        if (discarding)
            source->SetDiscardCollectedData(false);
        else
            source->SetProcessEntryData(true);
    }
    // Stopping comes last, after every source has been released.
    if (!carryOn)
        StopCollection();
}

int ZIVABrain::MsgKeepValue(int, void*)
{
    // Goes through the command rather than KeepValue, so the averaging countdown applies to this
    // message as well.
    KeepValueCommand();
    return 0;
}

int ZIVABrain::MsgKeepValueTick(int, void*)
{
    KeepValueTick();
    return 0;
}
