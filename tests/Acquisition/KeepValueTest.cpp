// The Keep command of the event modes: the averaging countdown, the
// events-with-entry prompt and what one keep stores in the latest run.
#include "SensorChannelFixture.h"

#include "DialogDoubles.h"
#include "ModalDialogs.h"
#include "OverriddenStringTables.h"
#include "ScopedTimeZone.h"

#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDialogs.h"
#include "SEventsWithEntryDlgData.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "SColumnHeader.h"
#include "SColumnRowRange.h"
#include "ZIVACollectHandler.h"

#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
// The controller is marked as collecting from the constructor to the destructor, with no
// collection started here. A derived destructor runs before that of its base, so the mark is
// already off when the base fixture is torn down.
class KeepValue : public SensorChannelFixture
{
protected:
    KeepValue() : KeepValue(std::type_identity<GApplicationBrain>()) {}
    // The brain's type travels in a std::type_identity tag because template arguments cannot be
    // spelled out for a constructor. A derived fixture passes another tag to get the same set-up
    // around its own brain.
    template <typename Brain>
    explicit KeepValue(std::type_identity<Brain> brain) : SensorChannelFixture(brain)
    {
        mSource = AddSource();
        C().SetCollecting(true);
    }
    ~KeepValue() override { C().SetCollecting(false); }

    GColumn* AddColumn(const std::wstring& name, const std::wstring& shortName = L"")
    {
        // An empty short name is replaced by the full name, so the column then has the same text
        // in both places.
        return C().FindOrCreateLatestDataSet()->AddNewColumn(name, shortName.empty() ? name : shortName, L"",
                                                            false, true);
    }
    // An events-with-entry run with one entry column of the name.
    GColumn* EntryRun(const std::wstring& name, const std::wstring& shortName = L"")
    {
        // The record's header 0 and the column carry the same name, which ties the entry to its
        // column. The header gets the short name as given, even when it is empty, while the column
        // falls back on the full name.
        Record().SetCollectMode(GCollectionRecord::kEventsWithEntry);
        Record().SetNumEWEColumns(1);
        Record().SetEWEColumnHeader(0, {name, shortName, L""});
        return AddColumn(name, shortName);
    }
    GColumn* Sensor()
    {
        // Sensors join between runs.
        C().SetCollecting(false);
        // A failed connection is noted with EXPECT, because ASSERT returns without a value and
        // does not compile in a function that returns a pointer. Callers assert that the result is
        // not null instead.
        EXPECT_TRUE(C().ConnectSensorToChannel(mSource->GetID(), 1, L"TMP", 0, false));
        C().SetCollecting(true);
        ZIVASensor* sensor = SensorOn(mSource, 1);
        return sensor ? Column(sensor->GetPrimaryColumnID()) : nullptr;
    }
    static std::wstring Cell(GColumn* column, std::uint32_t row)
    {
        // The cell is read as text so that an entry that is not a number can be compared too.
        std::wstring text;
        column->GetText(row, text);
        return text;
    }

    ScriptedSource* mSource = nullptr;
};

TEST_F(KeepValue, AveragingCountsDownWholeSecondsThenKeeps)
{
    // The fraction of a second is dropped, not rounded: 2.9 gives two ticks, not three. 0.5 and 0
    // hold no whole second, so no tick is expected and the command itself must keep the value.
    const struct
    {
        const char* seconds;
        int ticks;
    } cases[] = {{"2.9", 2}, {"1", 1}, {"0.5", 0}, {"0", 0}};
    Record().SetCollectMode(GCollectionRecord::kSelectedEvents);
    Record().SetSEAverageData(true);
    GColumn* reading = Sensor();
    ASSERT_NE(nullptr, reading);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.seconds);
        OverriddenStringTables tables(std::string("ZUZI_DATA_COLLECT_AVERAGE_DATA_SECONDS \"") + c.seconds + "\"\n");
        reading->SetLatestValue(4.0);
        // The cases share one column and nothing empties it between them, so each case compares
        // with the count it started from.
        const std::uint32_t before = reading->GetNumCells();

        C().KeepValueCommand();
        int ticks = 0;
        // The limit of 10 ends the loop if the countdown never does. The longest case needs 2
        // ticks, so reaching the limit shows up as a wrong tick count instead of a test that
        // hangs.
        while (C().IsKeepValueAveraging() && ticks < 10)
        {
            EXPECT_NE(nullptr, C().GetKeepValueProgress());
            EXPECT_EQ(before, reading->GetNumCells()) << "nothing kept before the countdown ends";
            C().KeepValueTick();
            ++ticks;
        }
        EXPECT_EQ(c.ticks, ticks);
        EXPECT_EQ(before + 1, reading->GetNumCells());
        EXPECT_EQ(nullptr, C().GetKeepValueProgress());
        EXPECT_FALSE(C().IsKeepValueAveraging());
    }
}

TEST_F(KeepValue, StoppingTheCollectionEndsTheCountdownWithoutKeeping)
{
    OverriddenStringTables tables("ZUZI_DATA_COLLECT_AVERAGE_DATA_SECONDS \"3\"\n");
    Record().SetCollectMode(GCollectionRecord::kSelectedEvents);
    Record().SetSEAverageData(true);
    GColumn* reading = Sensor();
    ASSERT_NE(nullptr, reading);
    C().KeepValueCommand();
    ASSERT_TRUE(C().IsKeepValueAveraging());
    // None of the 3 seconds has been ticked off yet, so the countdown is certainly still open when
    // the collection stops.
    C().StopCollection();
    EXPECT_FALSE(C().IsKeepValueAveraging());
    EXPECT_EQ(nullptr, C().GetKeepValueProgress());
    // A tick that arrives after the stop must find no countdown to finish. If the stop left one
    // pending, this tick could still lead to a stored value, which the cell count below would
    // show.
    C().KeepValueTick();
    EXPECT_EQ(0u, reading->GetNumCells());
}

TEST_F(KeepValue, ALongEntryNameShowsItsShortName)
{
    // The two cases stand on either side of the limit: a name of 18 characters is shown in full
    // although it has a short name, and one of 19 gives way to the short name.
    const struct
    {
        std::wstring name;
        std::wstring shortName;
        std::wstring label;
    } cases[] = {
        {std::wstring(19, L'v'), L"Vol", L"Vol"},
        {std::wstring(18, L'w'), L"Wv", std::wstring(18, L'w')},
    };
    for (const auto& c : cases)
    {
        // Each pass adds one more column to the same latest run but overwrites header 0 and sets
        // the number of entries to 1 again, so the prompt still has a single entry.
        EntryRun(c.name, c.shortName);
        // This stays empty if the prompt never opens, and the comparison after the keep then
        // fails.
        std::wstring shown;
        // The lambda answers in place of the dialog. It gets the prompt's data as the keep has
        // filled it in, and its return value stands for the button: true accepts the entries,
        // false cancels.
        ScopedDialogDouble dialog(&GDialogs::DoEventsWithEntryDlg, [&](SEventsWithEntryDlgData* prompt)
        {
            shown = prompt->labels[0];
            EXPECT_EQ(1, prompt->numEntries);
            EXPECT_TRUE(prompt->numeric[0]);
            return false;
        });
        C().KeepValue();
        EXPECT_EQ(c.label, shown);
    }
}

TEST_F(KeepValue, EntriesGoToOneNewRowBesideTheReadings)
{
    GColumn* volume = EntryRun(L"Volume");
    GColumn* reading = Sensor();
    ASSERT_NE(nullptr, reading);
    const std::vector<std::wstring> typed = {L"12.5", L"cloudy"};
    for (const std::wstring& text : typed)
    {
        ScopedDialogDouble dialog(&GDialogs::DoEventsWithEntryDlg, [&](SEventsWithEntryDlgData* prompt)
        {
            // What is written here is what the user would have typed; the keep reads it back after
            // the lambda returns true.
            prompt->values[0] = text;
            return true;
        });
        reading->SetLatestValue(3.0);
        C().KeepValue();
        // The latest value is compared for the number alone, since the second entry is a word and
        // has no numeric value to expect.
        if (text == typed.front())
        {
            EXPECT_DOUBLE_EQ(12.5, volume->GetLatestValue());
        }
    }
    // Two keeps give two rows in both columns. A keep that put the entry and the reading in
    // separate rows would leave the counts or the values below out of step.
    ASSERT_EQ(2u, volume->GetNumCells());
    ASSERT_EQ(2u, reading->GetNumCells());
    double value = 0.0;
    EXPECT_TRUE(volume->GetValue(0, value, true));
    EXPECT_DOUBLE_EQ(12.5, value);
    EXPECT_EQ(L"cloudy", Cell(volume, 1)) << "a word in a numeric column stays as text";
    EXPECT_TRUE(reading->GetValue(1, value, true));
    EXPECT_DOUBLE_EQ(3.0, value);
}

// The entry is shown and read back as a local wall clock: in every zone it
// comes back as the same number of minutes.
class KeepValueInZone : public KeepValue, public ::testing::WithParamInterface<std::string>
{
protected:
    // Members are built after the base classes and destroyed before them. The zone is therefore
    // set after the KeepValue set-up has run and is in force for the whole test body.
    ScopedTimeZone mZone{GetParam().c_str()};
};

TEST_P(KeepValueInZone, ATimeOfDayEntryIsStoredInTheColumnsUnit)
{
    const std::wstring format = GTextUtils::GetStringByKey(L"ZUZI_TIME_OF_DAY_FORMAT_DATE_AND_TIME");
    const std::int64_t start = 1719820800;
    GColumn* clock = EntryRun(L"Clock");
    clock->SetTimeOfDayFormat(format);
    clock->SetStartTime(start);
    clock->SetUnits(GTextUtils::GetStringByKey(L"ZUZI_MINUTES_ABBREVIATION"));
    clock->SetDataType(1);
    // It starts as true so that the EXPECT_FALSE below also fails when the prompt was never shown.
    bool numeric = true;
    ScopedDialogDouble dialog(&GDialogs::DoEventsWithEntryDlg, [&](SEventsWithEntryDlgData* prompt)
    {
        numeric = prompt->numeric[0];
        // The text is made with the same format and start time as the column has, so reading it
        // back must undo exactly this conversion. 7200 seconds come back as 7200 / 60 = 120 in a
        // column whose unit is minutes.
        prompt->values[0] = GTimeUtils::ConvertToTimeOfDayFormat(7200, format, start, true);
        return true;
    });
    C().KeepValue();
    EXPECT_FALSE(numeric);
    ASSERT_EQ(1u, clock->GetNumCells());
    double value = 0.0;
    EXPECT_TRUE(clock->GetValue(0, value, true));
    EXPECT_DOUBLE_EQ(120.0, value);
}

INSTANTIATE_TEST_SUITE_P(Zones, KeepValueInZone, ::testing::ValuesIn(ScopedTimeZone::CalendarZones()),
                         ScopedTimeZone::TestName);

TEST_F(KeepValue, ACancelledPromptKeepsNothing)
{
    GColumn* volume = EntryRun(L"Volume");
    GColumn* reading = Sensor();
    ASSERT_NE(nullptr, reading);
    ScopedDialogDouble dialog(&GDialogs::DoEventsWithEntryDlg, [](SEventsWithEntryDlgData*) { return false; });
    C().KeepValue();
    EXPECT_EQ(0u, volume->GetNumCells());
    EXPECT_EQ(0u, reading->GetNumCells());
    // A keep switches these two states on the sources while it stores a row. After a cancel they
    // must be as in normal running, or later data would be lost.
    EXPECT_TRUE(mSource->GetProcessEntryData());
    EXPECT_FALSE(mSource->GetDiscardCollectedData());
}

TEST_F(KeepValue, SelectedEventsNumberTheRows)
{
    Record().SetCollectMode(GCollectionRecord::kSelectedEvents);
    Record().SetSelectedEventTime(false);
    GColumn* reading = Sensor();
    // The run may already have its row index column. If not, a column with the row index name is
    // added, and the assertion below checks that the run recognises it as that column.
    GColumn* events = Column(Latest()->GetRowIndexColumnID());
    if (!events)
        events = AddColumn(GTextUtils::GetStringByKey(L"ZUZI_ROW_INDEX"));
    ASSERT_EQ(events->GetID(), Latest()->GetRowIndexColumnID());
    ASSERT_NE(nullptr, reading);
    for (int i = 0; i < 3; ++i)
    {
        reading->SetLatestValue(10.0 + i);
        C().KeepValue();
    }
    ASSERT_EQ(3u, events->GetNumCells());
    ASSERT_EQ(3u, reading->GetNumCells());
    for (std::uint32_t row = 0; row < 3; ++row)
    {
        double value = 0.0;
        EXPECT_TRUE(events->GetValue(row, value, true));
        // Row numbers count from 1 while cells count from 0: rows 0, 1 and 2 hold 1, 2 and 3
        // beside the readings 10, 11 and 12.
        EXPECT_DOUBLE_EQ(row + 1.0, value);
        EXPECT_TRUE(reading->GetValue(row, value, true));
        EXPECT_DOUBLE_EQ(10.0 + row, value);
    }
}

TEST_F(KeepValue, AKeepWithoutARowAppendsTheReadings)
{
    // Neither mode supplies a row of its own here: there are no entry columns, and the selected
    // events have no time. Each reading must then go to the end of its own column.
    const int modes[] = {GCollectionRecord::kEventsWithEntry, GCollectionRecord::kSelectedEvents};
    GColumn* reading = Sensor();
    ASSERT_NE(nullptr, reading);
    std::uint32_t kept = 0;
    for (int mode : modes)
    {
        SCOPED_TRACE(mode);
        Record().SetCollectMode(mode);
        Record().SetNumEWEColumns(0);
        Record().SetSelectedEventTime(false);
        // The mode is part of the value, so the two kept readings differ and a keep that stored
        // the earlier one again would be noticed.
        reading->SetLatestValue(7.0 + mode);
        C().KeepValue();
        ++kept;
        ASSERT_EQ(kept, reading->GetNumCells());
        double value = 0.0;
        EXPECT_TRUE(reading->GetValue(kept - 1, value, true));
        EXPECT_DOUBLE_EQ(7.0 + mode, value);
    }
}

// A source that notes the collection steps asked of it.
class RestartingSource : public ScriptedSource
{
public:
    using ScriptedSource::ScriptedSource;
    // The base version is not called, so the step is noted and no device work is done. The restart
    // goes on to the start step after this 0.
    int DUDPrepareCollection() override
    {
        mSteps.push_back(L"prepare");
        return 0;
    }
    void DUDStartCollection() override { mSteps.push_back(L"start"); }
    void DUDStopCollection() override { mSteps.push_back(L"stop"); }
    std::vector<std::wstring> mSteps;
};

TEST_F(KeepValue, ThePauseQuestionAfterADigitalCountStopsOrRestartsEverySource)
{
    // Continue takes each source through stop, prepare and start in that order and leaves the
    // collection on. Stopping turns the collection off without any of the three steps reaching the
    // sources.
    const struct
    {
        const wchar_t* button;
        bool collecting;
        std::vector<std::wstring> steps;
    } cases[] = {
        {L"ZUZI_CONTINUE", true, {L"stop", L"prepare", L"start"}},
        {L"ZUZI_STOP_COLLECTION", false, {}},
    };
    std::vector<RestartingSource*> sources;
    for (int i = 0; i < 2; ++i)
    {
        sources.push_back(new RestartingSource(41, Brain().GetSourceServer()));
        Brain().GetSourceServer()->AddSource(sources.back());
    }
    C().SetCollecting(false);
    ASSERT_TRUE(C().ConnectSensorToChannel(sources[1]->GetID(), 1, L"QDC", 0, false));
    // Both sources take part although the digital count sensor is on the second one alone. That
    // shows that the answer reaches the sources that did not cause the question.
    C().mCollectionSources = std::vector<ZIVASource*>(sources.begin(), sources.end());
    Record().SetCollectMode(GCollectionRecord::kEventsWithEntry);
    Record().SetNumEWEColumns(0);
    ASSERT_TRUE(sources[1]->HasDigitalCountSensorInEventMode());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.collecting);
        // The earlier case may have ended the collection, so it is switched on again. The notes
        // are emptied after that, which leaves just the steps caused by this keep.
        C().SetCollecting(true);
        for (RestartingSource* source : sources)
            source->mSteps.clear();
        const std::wstring wanted = GTextUtils::GetStringByKey(c.button);
        std::wstring clicked;
        ScopedUserInterface ui(true);
        // The click has to be arranged before the keep, because a modal box holds up the call that
        // opens it until the box is closed.
        WhenModalShows(
            [&](QWidget* box)
            {
                for (QPushButton* button : box->findChildren<QPushButton*>())
                    if (button->isVisibleTo(box) && button->text().toStdWString() == wanted)
                    {
                        clicked = wanted;
                        button->click();
                        return;
                    }
                // With no matching button, any button is clicked to close the box. The test then
                // fails on the empty clicked text instead of waiting for ever.
                box->findChildren<QPushButton*>().front()->click();
            });
        C().KeepValue();
        EXPECT_EQ(wanted, clicked);
        EXPECT_EQ(c.collecting, C().IsCollecting());
        for (RestartingSource* source : sources)
        {
            EXPECT_EQ(c.steps, source->mSteps);
            EXPECT_FALSE(source->GetDiscardCollectedData()) << "the keep's discarding ends either way";
        }
    }
}

// An application brain that keeps the data of each message 582.
class ScrollBrain : public GApplicationBrain
{
public:
    using GApplicationBrain::GApplicationBrain;
    int Message(int message, void* data) override
    {
        // The data is two ints, the ID of the data set and a row count. They are copied at once,
        // so the test does not depend on the sender's memory after the call, and the message still
        // goes on to the base class.
        if (message == 582 && data)
            mScrolls.push_back({static_cast<const int*>(data)[0], static_cast<const int*>(data)[1]});
        return GApplicationBrain::Message(message, data);
    }
    std::vector<std::pair<int, int>> mScrolls;
};

class RangeRecorder : public GStdObject
{
public:
    RangeRecorder() : GStdObject(69, nullptr) {}
    int Message(int message, void* data) override
    {
        // The whole range is copied, since it is compared after the keep that sent it has
        // returned.
        if (message == 95 && data)
            mRanges.push_back(*static_cast<const SColumnRowRange*>(data));
        return 0;
    }
    std::vector<SColumnRowRange> mRanges;
};

class KeepValueMessages : public KeepValue
{
protected:
    KeepValueMessages() : KeepValue(std::type_identity<ScrollBrain>()) {}
    // The cast is valid because the constructor above has the base fixture build a ScrollBrain. A
    // fixture with another brain must not use it.
    ScrollBrain& B() { return static_cast<ScrollBrain&>(Brain()); }
};

TEST_F(KeepValueMessages, EachChangedColumnTellsItsRowsAndTheTablesScrollToTheLongest)
{
    GColumn* volume = EntryRun(L"Volume");
    GColumn* reading = Sensor();
    ASSERT_NE(nullptr, reading);
    // The reading column runs ahead of the entries: the keep writes beside
    // the entry's new row, and the longest column sets the scroll.
    for (int i = 0; i < 4; ++i)
        reading->AppendValue(i);
    RangeRecorder recorder;
    volume->AddBroadcastTarget(recorder.GetID());
    reading->AddBroadcastTarget(recorder.GetID());
    B().mScrolls.clear();
    ScopedDialogDouble dialog(&GDialogs::DoEventsWithEntryDlg, [](SEventsWithEntryDlgData* prompt)
    {
        prompt->values[0] = L"2";
        return true;
    });
    reading->SetLatestValue(9.0);
    C().KeepValue();

    ASSERT_EQ(1u, volume->GetNumCells());
    ASSERT_EQ(5u, reading->GetNumCells());
    double value = 0.0;
    EXPECT_TRUE(reading->GetValue(0, value, true));
    EXPECT_DOUBLE_EQ(9.0, value) << "the reading shares the entry's row";
    ASSERT_EQ(2u, recorder.mRanges.size());
    // The entry column grows from 0 to 1 cells and reports rows 0 to 0. The reading column grows
    // from 4 to 5 and reports 3 to 4. The notices come in this order, entry first.
    const struct
    {
        int column;
        int first;
        int last;
    } expected[] = {{volume->GetID(), 0, 0}, {reading->GetID(), 3, 4}};
    for (std::size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(expected[i].column, recorder.mRanges[i].columnID);
        EXPECT_EQ(expected[i].first, recorder.mRanges[i].firstRow);
        EXPECT_EQ(expected[i].last, recorder.mRanges[i].lastRow);
        EXPECT_TRUE(recorder.mRanges[i].fromCollection);
    }
    ASSERT_EQ(1u, B().mScrolls.size());
    EXPECT_EQ(std::make_pair(Latest()->GetID(), 5), B().mScrolls.front());

    // A cancelled prompt changes no column and tells nothing.
    recorder.mRanges.clear();
    B().mScrolls.clear();
    // The accepting double is still in scope; the newer one answers from here on, and the two are
    // destroyed in reverse order at the end of the test.
    ScopedDialogDouble cancel(&GDialogs::DoEventsWithEntryDlg, [](SEventsWithEntryDlgData*) { return false; });
    C().KeepValue();
    EXPECT_TRUE(recorder.mRanges.empty());
    EXPECT_TRUE(B().mScrolls.empty());
}

TEST_F(KeepValue, SelectedEventsWithTimeKeepTheTimeOfEachEvent)
{
    Record().SetCollectMode(GCollectionRecord::kSelectedEvents);
    Record().SetSelectedEventTime(true);
    GColumn* reading = Sensor();
    ASSERT_NE(nullptr, reading);
    GColumn* time = nullptr;
    for (int id : ColumnIDs())
        if (Column(id)->GetMatchTag() == L"Time")
            time = Column(id);
    ASSERT_NE(nullptr, time);
    // The column is emptied first so that the two events land in rows 0 and 1.
    time->ClearData(false);
    // Times of day, in seconds after midnight: 09:15:00 and 09:17:30.5.
    const double clocks[] = {33300.0, 33450.5};
    // The reading is derived from the clock, 333.0 for the first event and 334.505 for the second,
    // so a time stored beside the wrong reading would show.
    for (double clock : clocks)
    {
        time->SetLatestValue(clock);
        reading->SetLatestValue(clock / 100.0);
        C().KeepValue();
    }
    ASSERT_EQ(2u, time->GetNumCells());
    ASSERT_EQ(2u, reading->GetNumCells());
    for (std::uint32_t row = 0; row < 2; ++row)
    {
        double value = 0.0;
        EXPECT_TRUE(time->GetValue(row, value, true));
        EXPECT_DOUBLE_EQ(clocks[row], value);
        EXPECT_TRUE(reading->GetValue(row, value, true));
        EXPECT_DOUBLE_EQ(clocks[row] / 100.0, value);
    }
}
} // namespace

namespace
{
// A handler that counts digital events (a drop counter's, a radiation
// monitor's) keeps a value on every keep.
class CountingHandler : public ZIVACollectHandler
{
public:
    using ZIVACollectHandler::ZIVACollectHandler;
    bool HasDigitalCountProbe() override { return mCounting; }
    bool mCounting = true;
};

// While the row of a keep is stored, the sources discard what arrives when a
// handler counts digital events; otherwise they only hold their entry data
// and take it again afterwards.
TEST_F(KeepValue, ACountingHandlerMakesTheSourcesDiscardDuringAKeep)
{
    Record().SetCollectMode(GCollectionRecord::kSelectedEvents);
    Record().SetSelectedEventTime(false);
    ASSERT_NE(nullptr, C().FindOrCreateLatestDataSet());
    auto* handler = new CountingHandler(mSource);
    mSource->DUDAddCollectHandler(handler);
    C().mCollectionSources = std::vector<ZIVASource*>{mSource};
    for (const bool counting : {true, false})
    {
        SCOPED_TRACE(counting);
        handler->mCounting = counting;
        // Entry processing is switched off beforehand so that its state afterwards tells what the
        // keep did. It comes back on if the keep held the entry data and stays off if the sources
        // discarded instead.
        mSource->SetProcessEntryData(false);
        C().KeepValue();
        EXPECT_FALSE(mSource->GetDiscardCollectedData()) << "the discarding ends with the keep";
        EXPECT_EQ(!counting, mSource->GetProcessEntryData())
            << "only a keep that did not discard holds and takes back the entry data";
    }
}
} // namespace
