// The acquisition controller as the data model reaches it: through the
// application brain, with its collection record, the latest run, its device
// sources and the settings it hands on to them.
#include "AssertionTesting.h"
#include "ControllerDouble.h"
#include "TestDeviceSource.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GDataSet.h"
#include "GDataSource.h"
#include "GDataWorld.h"
#include "GSourceServer.h"
#include "TestBrains.h"
#include "ZIVABrain.h"
#include "ZIVATarvikSource.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A brain with a data world of three data sets and a source server.
class Controller : public ::testing::Test
{
protected:
    Controller()
    {
        mWorld = new GDataWorld(&mBrain);
        mBrain.InsertObject(mWorld, 0, false);
        for (int i = 0; i < 3; ++i)
        {
            mDataSets[i] = new GDataSet(mWorld);
            mWorld->InsertObject(mDataSets[i], 0, false);
        }
        mServer = new GSourceServer(&mBrain);
        mBrain.InsertObject(mServer, 0, false);
    }

    template <typename Source, typename... Args> Source* AddSource(Args... args)
    {
        auto* source = new Source(args..., mServer);
        mServer->AddSource(source);
        return source;
    }

    GApplicationBrain mBrain{TopLevelObjects(TopLevelObjects::kNone)};
    GDataWorld* mWorld;
    GDataSet* mDataSets[3];
    GSourceServer* mServer;
    ZIVABrain mController;
};
} // namespace

TEST_F(Controller, GetDUDBrainAnswersTheControllerTheBrainHolds)
{
    EXPECT_EQ(nullptr, GetDUDBrain(false));
    EXPECT_ASSERTION(GetDUDBrain(true), "GetDUDBrain");
    {
        ScopedDUDBrain scope(&mController);
        EXPECT_EQ(&mController, GetDUDBrain(false));
        EXPECT_EQ(&mController, GetDUDBrain(true));
        TestDUDBrain inner;
        {
            ScopedDUDBrain nested(&inner);
            EXPECT_EQ(&inner, GetDUDBrain(true));
        }
        EXPECT_EQ(&mController, GetDUDBrain(true));
    }
    EXPECT_EQ(nullptr, GetDUDBrain(false));
}

TEST(ControllerWithoutBrain, GetDUDBrainIsNullAndRequiredIsAnError)
{
    ASSERT_EQ(nullptr, GetAppBrain());
    EXPECT_EQ(nullptr, GetDUDBrain(false));
    EXPECT_ASSERTION(GetDUDBrain(true), "GetDUDBrain");
}

TEST_F(Controller, HoldsOneDefaultCollectionRecordUntilToldToMakeANewOne)
{
    GCollectionRecord* record = mController.GetCollectionRecord(true);
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(record, mController.GetCollectionRecord(false));
    EXPECT_TRUE(*record == GCollectionRecord());
    record->SetDuration(60.0);
    EXPECT_EQ(61u, mController.GetCollectionRecord(true)->GetNumSamples());
    mController.CreateDefaultCollectionRecord();
    EXPECT_TRUE(*mController.GetCollectionRecord(true) == GCollectionRecord());
}

TEST_F(Controller, TheLatestRunIsTheFirstFlaggedDataSetInWorldOrder)
{
    EXPECT_EQ(nullptr, mController.GetLatestDataSetPtr());
    mDataSets[2]->SetLatest(true);
    EXPECT_EQ(mDataSets[2], mController.GetLatestDataSetPtr());
    mDataSets[1]->SetLatest(true);
    EXPECT_EQ(mDataSets[1], mController.GetLatestDataSetPtr());

    mBrain.RemoveChildByID(mWorld->GetID());
    delete mWorld;
    EXPECT_ASSERTION(mController.GetLatestDataSetPtr(), "ZIVABrain::GetLatestDataSetPtr");
}

TEST_F(Controller, DeviceSourcesAreListedAndFoundByID)
{
    auto* first = AddSource<ZIVATarvikSource>();
    auto* other = AddSource<TestDeviceSource>(38);
    auto* filter = AddSource<GDataSource>(26);
    auto* second = AddSource<ZIVATarvikSource>();

    std::vector<int> ids = {999};
    mController.GetDUDSourceIDs(ids, 0);
    EXPECT_EQ((std::vector<int>{first->GetID(), other->GetID(), second->GetID()}), ids);
    mController.GetDUDSourceIDs(ids, 32);
    EXPECT_EQ((std::vector<int>{first->GetID(), second->GetID()}), ids);
    mController.GetDUDSourceIDs(ids, 40);
    EXPECT_TRUE(ids.empty());

    EXPECT_EQ(other, mController.GetSourceByID(other->GetID(), true));
    // Only device sources are found.
    EXPECT_EQ(nullptr, mController.GetSourceByID(filter->GetID(), false));
    EXPECT_EQ(nullptr, mController.GetSourceByID(mWorld->GetID(), false));
    EXPECT_EQ(nullptr, mController.GetSourceByID(123456, false));
    EXPECT_ASSERTION(mController.GetSourceByID(filter->GetID(), true), "ZIVABrain::GetSourceByID");

    // Without a source server there are none.
    mBrain.RemoveChildByID(mServer->GetID());
    delete mServer;
    mController.GetDUDSourceIDs(ids, 0);
    EXPECT_TRUE(ids.empty());
}

TEST_F(Controller, EnhancedTimingReachesEveryTarvikSourceAndNoOther)
{
    auto* first = AddSource<ZIVATarvikSource>();
    auto* second = AddSource<ZIVATarvikSource>();
    AddSource<TestDeviceSource>(38);
    EXPECT_TRUE(first->GetEnhancedTiming());
    second->SetEnhancedTiming(false);
    mController.SetEnhancedTimingForAllTarviks(false);
    EXPECT_FALSE(first->GetEnhancedTiming());
    EXPECT_FALSE(second->GetEnhancedTiming());
    mController.SetEnhancedTimingForAllTarviks(true);
    EXPECT_TRUE(first->GetEnhancedTiming());
    EXPECT_TRUE(second->GetEnhancedTiming());

    // A source of the Tarvik's type code must be a Tarvik source.
    AddSource<TestDeviceSource>(32);
    EXPECT_ASSERTION(mController.SetEnhancedTimingForAllTarviks(true),
                     "ZIVABrain::SetEnhancedTimingForAllTarviks");
}

TEST_F(Controller, TheExtendedLengthIsHalfAsLongAgainInTheRecordsTimeUnit)
{
    struct Case
    {
        double seconds;
        int timeUnit;
        double expected;
    };
    const Case cases[] = {
        {10.0, 1, 15.0},        {10.0, 0, 15000.0}, {100.0, 2, 2.5},
        {7200.0, 3, 3.0},       {7.777, 1, 11.7}, // three significant figures
        {0.0123456, 1, 0.0185},
    };
    GCollectionRecord* record = mController.GetCollectionRecord(true);
    for (const Case& c : cases)
    {
        record->SetDuration(c.seconds);
        record->SetTimeUnit(c.timeUnit);
        EXPECT_DOUBLE_EQ(c.expected, mController.GetExtendedCollectionLength())
            << c.seconds << " " << c.timeUnit;
        EXPECT_EQ(c.seconds, record->GetDuration());
    }
}

TEST_F(Controller, OlderDocumentsAnalogOutputSettingsAreKept)
{
    const SAnalogOutSettings& settings = mController.GetDefaultAnalogOutSettings();
    EXPECT_EQ(0, settings.waveform);
    EXPECT_EQ(1.0, settings.frequency);
    EXPECT_EQ(2.0, settings.amplitude);
    EXPECT_FALSE(settings.createConstant);
    mController.SetDefaultAnalogOutWaveForm(6);
    mController.SetDefaultAnalogOutFrequency(50.0);
    mController.SetDefaultAnalogOutAmplitude(0.5);
    EXPECT_EQ(6, settings.waveform);
    EXPECT_EQ(50.0, settings.frequency);
    EXPECT_EQ(0.5, settings.amplitude);
}

// The double answers the sensor queries as the controller does: by source
// and channel, by primary column, and by ID name and source in display order.
TEST_F(Controller, TheDoubleAnswersTheSensorQueries)
{
    TestDUDBrain controller;
    ZIVASensor* motion = controller.AddSensor(300, 5, L"MD", {41, 42});
    ZIVASensor* dropA = controller.AddSensor(200, 2, L"QDC", {51});
    ZIVASensor* temp = controller.AddSensor(200, 1, L"Temp", {61});
    ZIVASensor* dropB = controller.AddSensor(300, 1, L"QDC");

    EXPECT_EQ(dropA, controller.GetSensorForChannelIndex(200, 2));
    EXPECT_EQ(nullptr, controller.GetSensorForChannelIndex(200, 5));
    EXPECT_EQ(motion, controller.GetSensorForColumnID(41));
    EXPECT_EQ(nullptr, controller.GetSensorForColumnID(42));
    EXPECT_EQ(nullptr, controller.GetSensorForColumnID(0))
        << "a sensor without columns has no primary column";

    std::vector<ZIVASensor*> sensors;
    controller.GetSensorPtrVector(sensors, L"", 0);
    EXPECT_EQ((std::vector<ZIVASensor*>{temp, dropA, dropB, motion}), sensors);
    controller.GetSensorPtrVector(sensors, L"QDC", 0);
    EXPECT_EQ((std::vector<ZIVASensor*>{dropA, dropB}), sensors);
    controller.GetSensorPtrVector(sensors, L"QDC", 300);
    EXPECT_EQ((std::vector<ZIVASensor*>{dropB}), sensors);
    EXPECT_EQ(4, controller.GetNumSensors(0));
    EXPECT_EQ(2, controller.GetNumSensors(200));

    // The base controller holds no sensors yet.
    mController.GetSensorPtrVector(sensors, L"", 0);
    EXPECT_TRUE(sensors.empty());
    EXPECT_EQ(nullptr, mController.GetSensorForChannelIndex(200, 2));
}
