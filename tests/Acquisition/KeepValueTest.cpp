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
#include "GEventsWithEntryDlg.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "SColumnHeader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class KeepValue : public SensorChannelFixture
{
protected:
    KeepValue()
    {
        mSource = AddSource();
        C().SetCollecting(true);
    }
    ~KeepValue() override { C().SetCollecting(false); }

    GColumn* AddColumn(const std::wstring& name, const std::wstring& shortName = L"")
    {
        return C().FindOrCreateLatestDataSet()->AddNewColumn(name, shortName.empty() ? name : shortName, L"",
                                                            false, true);
    }
    // An events-with-entry run with one entry column of the name.
    GColumn* EntryRun(const std::wstring& name, const std::wstring& shortName = L"")
    {
        Record().SetCollectMode(GCollectionRecord::kEventsWithEntry);
        Record().SetNumEWEColumns(1);
        Record().SetEWEColumnHeader(0, {name, shortName, L""});
        return AddColumn(name, shortName);
    }
    GColumn* Sensor()
    {
        // Sensors join between runs.
        C().SetCollecting(false);
        EXPECT_TRUE(C().ConnectSensorToChannel(mSource->GetID(), 1, L"TMP", 0, false));
        C().SetCollecting(true);
        ZIVASensor* sensor = SensorOn(mSource, 1);
        return sensor ? Column(sensor->GetPrimaryColumnID()) : nullptr;
    }
    static std::wstring Cell(GColumn* column, std::uint32_t row)
    {
        std::wstring text;
        column->GetText(row, text);
        return text;
    }

    ScriptedSource* mSource = nullptr;
};

TEST_F(KeepValue, AveragingCountsDownWholeSecondsThenKeeps)
{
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
        const std::uint32_t before = reading->GetNumCells();

        C().KeepValueCommand();
        int ticks = 0;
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
    C().StopCollection();
    EXPECT_FALSE(C().IsKeepValueAveraging());
    EXPECT_EQ(nullptr, C().GetKeepValueProgress());
    C().KeepValueTick();
    EXPECT_EQ(0u, reading->GetNumCells());
}

TEST_F(KeepValue, ALongEntryNameShowsItsShortName)
{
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
        EntryRun(c.name, c.shortName);
        std::wstring shown;
        ScopedDialogDouble dialog(&GDialogs::DoEventsWithEntryDlg, [&](GEventsWithEntryDlg* prompt)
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
        ScopedDialogDouble dialog(&GDialogs::DoEventsWithEntryDlg, [&](GEventsWithEntryDlg* prompt)
        {
            prompt->values[0] = text;
            return true;
        });
        reading->SetLatestValue(3.0);
        C().KeepValue();
        if (text == typed.front())
            EXPECT_DOUBLE_EQ(12.5, volume->GetLatestValue());
    }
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
    bool numeric = true;
    ScopedDialogDouble dialog(&GDialogs::DoEventsWithEntryDlg, [&](GEventsWithEntryDlg* prompt)
    {
        numeric = prompt->numeric[0];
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
    ScopedDialogDouble dialog(&GDialogs::DoEventsWithEntryDlg, [](GEventsWithEntryDlg*) { return false; });
    C().KeepValue();
    EXPECT_EQ(0u, volume->GetNumCells());
    EXPECT_EQ(0u, reading->GetNumCells());
    EXPECT_TRUE(mSource->GetProcessEntryData());
    EXPECT_FALSE(mSource->GetDiscardCollectedData());
}

TEST_F(KeepValue, SelectedEventsNumberTheRows)
{
    Record().SetCollectMode(GCollectionRecord::kSelectedEvents);
    Record().SetSelectedEventTime(false);
    GColumn* reading = Sensor();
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
        EXPECT_DOUBLE_EQ(row + 1.0, value);
        EXPECT_TRUE(reading->GetValue(row, value, true));
        EXPECT_DOUBLE_EQ(10.0 + row, value);
    }
}

TEST_F(KeepValue, AKeepWithoutARowAppendsTheReadings)
{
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
        reading->SetLatestValue(7.0 + mode);
        C().KeepValue();
        ++kept;
        ASSERT_EQ(kept, reading->GetNumCells());
        double value = 0.0;
        EXPECT_TRUE(reading->GetValue(kept - 1, value, true));
        EXPECT_DOUBLE_EQ(7.0 + mode, value);
    }
}
} // namespace
