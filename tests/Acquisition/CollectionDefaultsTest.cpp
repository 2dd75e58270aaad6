// Collection settings from the sensors' catalogue defaults, the modes of the
// spectrometer and the chromatograph, and extending a collection.
#include "SensorDisplayFixture.h"

#include "GDataWorld.h"
#include "GTextUtils.h"
#include "ModalDialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class CollectionDefaults : public SensorDisplayFixture
{
protected:
    // The baseline is mode 0, seconds, a point every 0.05 s for 10 s. A test that still reads 10
    // and 0.05 afterwards has seen that no defaults were applied.
    CollectionDefaults()
    {
        Record().SetCollectMode(0);
        Record().SetTimeUnit(1);
        Record().SetDeltaT(0.05);
        Record().SetDuration(10.0);
    }
};
} // namespace

TEST_F(CollectionDefaults, TheInputSensorsDefaultsGiveLengthAndIntervalOnAFreshRecord)
{
    struct Case
    {
        std::vector<std::wstring> sensors;
        bool defaultRecord;
        bool manual;
        double length;
        double interval;
    };
    const Case cases[] = {
        // One sensor: its samples times its interval.
        {{L"TEMP"}, true, false, 180.0, 0.5},
        {{L"TEMP"}, false, false, 180.0, 0.5},
        // Several: the longest length, the larger of the smallest interval
        // and the largest shortest interval; only on a fresh record.
        {{L"FAST", L"SLOW"}, true, false, 180.0, 0.1},
        {{L"FAST", L"SLOW"}, false, false, 10.0, 0.05},
        // Manual configuration keeps both.
        {{L"TEMP"}, true, true, 10.0, 0.05},
        // No sensor, nothing to go by.
        {{}, true, false, 10.0, 0.05},
    };
    for (const Case& c : cases)
    {
        // The cases share one record and one document, so what the case before left is undone
        // first: its sensors go, and a length such as 180 goes back to 10.
        C().DeleteAllSensors();
        Record().SetDeltaT(0.05);
        Record().SetDuration(10.0);
        C().SetDefaultRecord(c.defaultRecord);
        SetManualConfiguration(c.manual);
        FastSource* source = AddSource();
        int channel = 1;
        for (const std::wstring& name : c.sensors)
            AddSensor(source, channel++, name);
        Time();

        C().SetUpCollectionUsingSensorDefaults();
        const std::wstring label = std::to_wstring(c.sensors.size()) + L" " + std::to_wstring(c.defaultRecord) +
                                   std::to_wstring(c.manual);
        EXPECT_DOUBLE_EQ(c.length, Record().GetDuration()) << label;
        EXPECT_DOUBLE_EQ(c.interval, Record().GetDeltaT()) << label;
        // The record counts one sample more when it samples at time zero. For TEMP, 180 / 0.5
        // makes 360 intervals, and the extra sample is taken off before the comparison.
        EXPECT_EQ(c.length / c.interval, Record().GetNumSamples() - (Record().GetSampleAtZero() ? 1.0 : 0.0))
            << label;
        // Applied or not, the record is no longer the default one, once
        // there was a sensor to go by.
        EXPECT_EQ(c.sensors.empty() && c.defaultRecord, C().IsDefaultCollectionRecord()) << label;
    }
}

TEST_F(CollectionDefaults, TheChromatographAloneTakesItsModeMinutesAndItsOwnLength)
{
    FastSource* source = AddSource();
    AddSensor(source, 1, L"MiniGC");
    Time();
    // The unit becomes minutes while length and interval stay in seconds: 600 s is ten minutes,
    // and 600 / 0.6 gives 1000 intervals.
    C().SetUpCollectionUsingSensorDefaults();
    EXPECT_EQ(5, Record().GetCollectMode());
    EXPECT_EQ(2, Record().GetTimeUnit());
    EXPECT_DOUBLE_EQ(600.0, Record().GetDuration());
    EXPECT_DOUBLE_EQ(0.6, Record().GetDeltaT());
    EXPECT_FALSE(C().IsDefaultCollectionRecord());
}

TEST_F(CollectionDefaults, AFullSpectrumSpectrometerAloneGivesTheFullSpectrumMode)
{
    SpectrometerDouble* spectrometer = AddSpectrometer();
    AddSensor(spectrometer, 1, L"OO_FULL");
    EXPECT_TRUE(spectrometer->HasFullSpectrum());
    C().SetUpCollectionUsingSensorDefaults();
    EXPECT_EQ(4, Record().GetCollectMode());
    EXPECT_FALSE(C().IsDefaultCollectionRecord());
    // The spectrometer had its full spectrum before the call, so the record moves to mode 4
    // without the device being asked to change.
    EXPECT_TRUE(spectrometer->mModeChanges.empty());
}

TEST_F(CollectionDefaults, AnotherSensorTakesTheSpectrometerOutOfFullSpectrumAskingAboutItsData)
{
    struct Case
    {
        bool data;
        bool answer;
        int questions;
        int storedRuns;
        bool latestEmptied;
    };
    // Only data in the latest run brings the question. Yes stores the run as one more data set, no
    // stores nothing, and both leave the latest run empty.
    const Case cases[] = {
        {false, true, 0, 0, false},
        {true, true, 1, 1, true},
        {true, false, 1, 0, true},
    };
    for (const Case& c : cases)
    {
        C().DeleteAllSensors();
        SpectrometerDouble* spectrometer = AddSpectrometer();
        AddSensor(spectrometer, 1, L"OO_FULL");
        Record().SetCollectMode(4);
        // The two flags in the name, such as "Values 10", give each case's column a name of its
        // own.
        GColumn* values = AddColumn(L"Values " + std::to_wstring(c.data) + std::to_wstring(c.answer), L"V");
        if (c.data)
            values->AppendValue(1.0);
        // This second sensor is what the test turns on: with it the spectrometer is no longer
        // alone, so the call below leaves mode 4.
        AddSensor(AddSource(), 1, L"TEMP");
        const int dataSets = Brain().GetDataWorld()->GetChildCount();
        // Cleared here so that a pending 275 after the call can only come from the call.
        GMessenger::ClearPendingMessages();

        ScopedMessageBoxLog boxes({c.answer});
        C().SetUpCollectionUsingSensorDefaults();
        // An assertion that ends the test, since the text of the first box is read next and must
        // exist.
        ASSERT_EQ(static_cast<std::size_t>(c.questions), boxes.Questions());
        if (c.questions)
        {
            EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_SPECTROMETER_MODE_CHANGE_STORE_LATEST"), boxes.Texts()[0]);
        }
        EXPECT_EQ(dataSets + c.storedRuns, Brain().GetDataWorld()->GetChildCount());
        if (c.latestEmptied)
        {
            EXPECT_TRUE(C().GetLatestDataSetPtr()->IsEmpty());
        }
        EXPECT_EQ((std::vector<std::pair<int, int>>{{4, 0}}), spectrometer->mModeChanges);
        EXPECT_TRUE(GMessenger::IsMessagePending(275));
        GMessenger::ClearPendingMessages();
        // Deleting the sensors at the top of the loop is not relied on to remove their sources;
        // they are destroyed here, so the next case's spectrometer stands alone until TEMP joins
        // it.
        C().DestroyAllDUDSources();
    }
}

TEST_F(CollectionDefaults, ExtendingAddsHalfTheLengthUnlessAFastSourceRunsOutOfPoints)
{
    struct Case
    {
        bool fast;
        int maxSamples;
        double extended;
    };
    // 15 s at this interval needs 18,000 samples.
    const Case cases[] = {
        {false, 12287, 15.0},
        {true, -1, 15.0},
        {true, 20000, 15.0},
        {true, 12287, 10.2},
    };
    // Without the sample at zero, length over interval is the whole sample count, so the limits
    // above compare directly.
    Record().SetSampleAtZero(false);
    Record().SetDeltaT(15.0 / 18000.0);
    FastSource* source = AddSource();
    AddSensor(source, 1, L"TEMP");
    const int timeID = Time()->GetID();
    for (const Case& c : cases)
    {
        Record().SetDuration(10.0);
        source->mFast = c.fast;
        source->mMaxFastSamples = c.maxSamples;
        C().SetEndTime(10.0);
        B().mLengthChanges.clear();

        EXPECT_DOUBLE_EQ(c.extended, C().ComputeExtendedDuration());
        // Computing the extended length must not change the record; message 321 below is what
        // applies it.
        EXPECT_DOUBLE_EQ(10.0, Record().GetDuration());
        EXPECT_EQ(0, C().Message(321, nullptr));
        EXPECT_DOUBLE_EQ(c.extended, Record().GetDuration());
        EXPECT_DOUBLE_EQ(c.extended, C().GetEndTime());
        ASSERT_EQ(1u, B().mLengthChanges.size());
        EXPECT_EQ(timeID, B().mLengthChanges[0].timeColumnID);
        EXPECT_DOUBLE_EQ(10.0, B().mLengthChanges[0].oldLength);
        EXPECT_DOUBLE_EQ(c.extended, B().mLengthChanges[0].newLength);
    }
}

TEST_F(CollectionDefaults, ExtendingInMinutesNotesTheLengthsInMinutes)
{
    Record().SetTimeUnit(2);
    Record().SetDeltaT(1.0);
    Record().SetDuration(600.0);
    EXPECT_EQ(0, C().Message(321, nullptr));
    EXPECT_DOUBLE_EQ(900.0, Record().GetDuration());
    ASSERT_EQ(1u, B().mLengthChanges.size());
    // No time column was made in this test, and the note then carries 0 as its ID. The record
    // itself still holds seconds, 600 and then 900.
    EXPECT_EQ(0, B().mLengthChanges[0].timeColumnID);
    EXPECT_DOUBLE_EQ(10.0, B().mLengthChanges[0].oldLength);
    EXPECT_DOUBLE_EQ(15.0, B().mLengthChanges[0].newLength);
}

TEST_F(CollectionDefaults, TheSingleSensorUpdateAppliesTheDefaultsAndNotesTheNewLength)
{
    FastSource* source = AddSource();
    AddSensor(source, 1, L"TEMP");
    const int timeID = Time()->GetID();
    C().UpdateForSingleSensor(source->GetID());
    EXPECT_DOUBLE_EQ(180.0, Record().GetDuration());
    // At least one, not exactly one: the handler must be made anew for the new settings, but how
    // many times is left open.
    EXPECT_LE(1, source->mHandlerCreations);
    ASSERT_EQ(1u, B().mLengthChanges.size());
    EXPECT_EQ(timeID, B().mLengthChanges[0].timeColumnID);
    EXPECT_DOUBLE_EQ(10.0, B().mLengthChanges[0].oldLength);
    EXPECT_DOUBLE_EQ(180.0, B().mLengthChanges[0].newLength);
}
