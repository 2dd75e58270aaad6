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
#include "GCalcColumnSource.h"
#include "SUnitRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
// A brain with a data world of three data sets and a source server.
class Controller : public ::testing::Test
{
protected:
    // The world and the server are children of the brain. A test that wants to do without one has
    // to take it out of the brain with RemoveChildByID first and then delete it, so that the brain
    // keeps no pointer to a deleted child.
    Controller()
    {
        mWorld = new GDataWorld(&mBrain);
        mBrain.InsertObject(mWorld, 0, false);
        // Inserting with 0 appends, so the world order is mDataSets[0], [1], [2]. The test of the
        // latest run depends on that order.
        for (int i = 0; i < 3; ++i)
        {
            mDataSets[i] = new GDataSet(mWorld);
            mWorld->InsertObject(mDataSets[i], 0, false);
        }
        mServer = new GSourceServer(&mBrain);
        mBrain.InsertObject(mServer, 0, false);
    }

    // The server goes in as the last constructor argument, behind whatever the caller gives:
    // AddSource<TestDeviceSource>(38) builds TestDeviceSource(38, mServer), and
    // AddSource<ZIVATarvikSource>() builds ZIVATarvikSource(mServer).
    template <typename Source, typename... Args> Source* AddSource(Args... args)
    {
        auto* source = new Source(args..., mServer);
        mServer->AddSource(source);
        return source;
    }

    // kNone keeps the brain from making top-level objects of its own, so the world and the server
    // are exactly those the constructor adds. The brain is declared first and so outlives
    // mController.
    GApplicationBrain mBrain{TopLevelObjects(TopLevelObjects::kNone)};
    GDataWorld* mWorld;
    GDataSet* mDataSets[3];
    GSourceServer* mServer;
    // This controller stands beside the brain and is not registered with it: GetDUDBrain(false)
    // answers null until a ScopedDUDBrain puts it in place.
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
            // Scopes nest. The end of the inner one has to bring back the controller that was set
            // before it, not null, which the check after this block shows.
            ScopedDUDBrain nested(&inner);
            EXPECT_EQ(&inner, GetDUDBrain(true));
        }
        EXPECT_EQ(&mController, GetDUDBrain(true));
    }
    EXPECT_EQ(nullptr, GetDUDBrain(false));
}

TEST(ControllerWithoutBrain, GetDUDBrainIsNullAndRequiredIsAnError)
{
    // The test is about a program without any brain, so it first makes sure that no brain of
    // another test is still registered.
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
    // The sample count of 61 for 60 s shows that the length really reached the held record. The
    // comparison after CreateDefaultCollectionRecord therefore proves a reset and not just a
    // record nobody had changed.
    EXPECT_EQ(61u, mController.GetCollectionRecord(true)->GetNumSamples());
    mController.CreateDefaultCollectionRecord();
    EXPECT_TRUE(*mController.GetCollectionRecord(true) == GCollectionRecord());
}

TEST_F(Controller, TheLatestRunIsTheFirstFlaggedDataSetInWorldOrder)
{
    EXPECT_EQ(nullptr, mController.GetLatestDataSetPtr());
    mDataSets[2]->SetLatest(true);
    EXPECT_EQ(mDataSets[2], mController.GetLatestDataSetPtr());
    // Set 1 is flagged after set 2 and still wins, because the search goes by position in the
    // world and not by the time of flagging.
    mDataSets[1]->SetLatest(true);
    EXPECT_EQ(mDataSets[1], mController.GetLatestDataSetPtr());

    mBrain.RemoveChildByID(mWorld->GetID());
    // With the world gone the question is an internal error. That differs from a world in which no
    // run is flagged, where the answer is null.
    delete mWorld;
    EXPECT_ASSERTION(mController.GetLatestDataSetPtr(), "ZIVABrain::GetLatestDataSetPtr");
}

TEST_F(Controller, DeviceSourcesAreListedAndFoundByID)
{
    auto* first = AddSource<ZIVATarvikSource>();
    auto* other = AddSource<TestDeviceSource>(38);
    auto* filter = AddSource<GDataSource>(26);
    auto* second = AddSource<ZIVATarvikSource>();

    // The 999 left in the list shows that each call replaces the content and does not append to
    // it. A filter of 0 takes every type; the plain GDataSource of type 26 stays out even then,
    // because it is no device source.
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
    // The second argument says whether the source is required. With false an unfit or unknown ID
    // gives null; with true the same ID is an assertion, so callers that pass true need not test
    // the pointer.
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
    // Enhanced timing is on from the start, so switching the second source off by hand gives two
    // sources in different states. One call then has to bring both to the same value, whatever
    // they had before.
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
    // The sources are picked by type code 32 and then expected to be of the Tarvik class. A source
    // that has the code but another class trips the assertion instead of being passed over.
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
    // The length is taken times 1.5 and turned into the record's unit. 10 s give 15 in unit 1 and
    // 15000 in unit 0; 100 s give 150 s, which is 2.5 in unit 2; 7200 s give 10800 s, which is 3
    // in unit 3. Rounding then leaves three figures: 7.777 s become 11.6655 and so 11.7, and
    // 0.0123456 s become 0.0185184 and so 0.0185.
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
        EXPECT_DOUBLE_EQ(c.expected, mController.ComputeExtendedDuration())
            << c.seconds << " " << c.timeUnit;
        // The extended length is an answer and nothing more: the record keeps the length it had,
        // in seconds, whatever unit the answer came in.
        EXPECT_EQ(c.seconds, record->GetDuration());
    }
}

TEST_F(Controller, OlderDocumentsAnalogOutputSettingsAreKept)
{
    // The getter hands out a reference to the controller's own settings. The checks after the
    // setters read through this same reference, so they would still see the defaults if a copy
    // were returned.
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
    // The sensors go in out of order: 300/5, 200/2, 200/1, 300/1. Display order sorts by source
    // and then by channel, so the full list below reads Temp, the QDC of source 200, the QDC of
    // source 300 and MD last.
    TestDUDBrain controller;
    ZIVASensor* motion = controller.AddSensor(300, 5, L"MD", {41, 42});
    ZIVASensor* dropA = controller.AddSensor(200, 2, L"QDC", {51});
    ZIVASensor* temp = controller.AddSensor(200, 1, L"Temp", {61});
    ZIVASensor* dropB = controller.AddSensor(300, 1, L"QDC");

    EXPECT_EQ(dropA, controller.GetSensorForChannelIndex(200, 2));
    EXPECT_EQ(nullptr, controller.GetSensorForChannelIndex(200, 5));
    EXPECT_EQ(motion, controller.GetSensorForColumnID(41));
    // Column 42 does belong to the motion sensor, but as its second column. The look-up goes by
    // the first column of each list, so it finds nothing here.
    EXPECT_EQ(nullptr, controller.GetSensorForColumnID(42));
    EXPECT_EQ(nullptr, controller.GetSensorForColumnID(0))
        << "a sensor without columns has no primary column";

    std::vector<ZIVASensor*> sensors;
    controller.GetSensorPtrVector(sensors, L"", 0);
    EXPECT_EQ((std::vector<ZIVASensor*>{temp, dropA, dropB, motion}), sensors);
    controller.GetSensorPtrVector(sensors, L"QDC", 0);
    EXPECT_EQ((std::vector<ZIVASensor*>{dropA, dropB}), sensors);
    // The ID name and the source filter apply together: two sensors are named QDC, and one of them
    // is on source 300.
    controller.GetSensorPtrVector(sensors, L"QDC", 300);
    EXPECT_EQ((std::vector<ZIVASensor*>{dropB}), sensors);
    EXPECT_EQ(4, controller.GetNumSensors(0));
    EXPECT_EQ(2, controller.GetNumSensors(200));

    // The base controller holds no sensors yet.
    mController.GetSensorPtrVector(sensors, L"", 0);
    EXPECT_TRUE(sensors.empty());
    EXPECT_EQ(nullptr, mController.GetSensorForChannelIndex(200, 2));
}

// --- The controller as the application brain makes it: its timers and its
// message table ---

#include "BrainFixture.h"
#include "CWinTarn.h"
#include "DialogDoubles.h"
#include "GColumn.h"
#include "GDocument.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GParser.h"
#include "GQZTTimer.h"
#include "GTextUtils.h"
#include "GTreeNode.h"
#include "SColumnValidRange.h"
#include "SMathConstantMessages.h"
#include "SSourceChannel.h"
#include "SUnitChange.h"
#include "SUnitsChangeRequest.h"
#include "ScopedEnvironment.h"
#include "TestFolder.h"

#include <deque>
#include <functional>
#include <string>
#include <thread>

namespace
{
// A test family whose retry of an unanswered version query the test decides.
class PlugSource : public TestDeviceSource
{
public:
    using TestDeviceSource::TestDeviceSource;
    bool ShouldRetryConnect() override { return mRetry; }
    bool mRetry = true;
};

// Records which operation each message reached, in order, and answers the
// device questions as the test plans them.
class RecordingController : public TestDUDBrain
{
public:
    std::vector<std::wstring> mCalls;
    // The texts the brain was asked to show in the page's default text (515).
    std::vector<std::wstring> mDefaultTexts;
    // The source type a port gives.
    int mPortSourceType = 34;
    // One entry per CreateDUDSource: the new source's firmware version, or
    // nothing for no source; -2 when the plan has run out (a source of 1.0).
    std::deque<std::optional<double>> mCreatePlan;
    bool mRetry = true;
    std::vector<unsigned> mWaits;

    int Message(int message, void* data) override
    {
        // Message 515 carries a pointer to a std::wstring. The text is copied here, before the
        // base handles the message, so the record does not depend on how long the sender keeps its
        // string.
        if (message == 515 && data)
            mDefaultTexts.push_back(*static_cast<std::wstring*>(data));
        return TestDUDBrain::Message(message, data);
    }

    void Note(const std::wstring& call)
    {
        // While DestroyDUDSource runs the real destruction, calls are let through without being
        // written down. Without this, every expected list with a destruction in it would also have
        // to name the steps inside that destruction.
        if (!mDestroying)
            mCalls.push_back(call);
    }
    static std::wstring N(int value) { return std::to_wstring(value); }

    void InitAndConnect() override { Note(L"InitAndConnect"); }
    void HandleSensorSourceIDChanges() override { Note(L"HandleSensorSourceIDChanges"); }
    void ReconcileOldSensors() override { Note(L"ReconcileOldSensors"); }
    void StopCollection() override { Note(L"StopCollection"); }
    void StopDUDActivity(int sourceID) override { Note(L"StopDUDActivity " + std::to_wstring(sourceID)); }
    void ClearLatestDataSet(bool notify) override { Note(L"ClearLatestDataSet " + N(notify)); }
    void UserCalibrateSensor(int sourceID, int channel, bool infoOnly, int page) override
    {
        Note(L"UserCalibrateSensor " + N(sourceID) + L" " + N(channel) + L" " + N(infoOnly) + L" " + N(page));
    }
    void DoDropCounterCalibration(int sourceID, int channel) override
    {
        Note(L"DoDropCounterCalibration " + N(sourceID) + L" " + N(channel));
    }
    void DoSpectrometerCalibration(int sourceID) override { Note(L"DoSpectrometerCalibration " + N(sourceID)); }
    void SensorSetupHasChanged(bool notify) override { Note(L"SensorSetupHasChanged " + N(notify)); }
    // The list comes from mSources, which belongs to the double, and not from the source server.
    // That is why a test can start over by clearing mSources, although the server still holds the
    // earlier sources.
    void GetOnlineDUDSourceIDs(std::vector<int>& ids, int typeFilter) const override
    {
        // Online: with a port.
        ids.clear();
        for (const ZIVASource* source : mSources)
            if ((typeFilter == 0 || source->GetType() == typeFilter) &&
                source->GetPortRef().GetPortType() != GPortRef::kNoPort)
                ids.push_back(source->GetID());
    }

    int DetermineSourceTypeFromPortRef(const GPortRef&) override
    {
        Note(L"DetermineSourceTypeFromPortRef");
        return mPortSourceType;
    }
    int CreateDUDSource(int typeCode, GPortRef portRef) override
    {
        Note(L"CreateDUDSource " + N(typeCode));
        // Each call uses up one plan entry. An empty entry makes the call fail with 0 after it has
        // been noted; a number becomes the firmware version of the new source, where -1.0 stands
        // for a device that did not tell it. With no entries left, the version is 1.0.
        std::optional<double> version = 1.0;
        if (!mCreatePlan.empty())
        {
            version = mCreatePlan.front();
            mCreatePlan.pop_front();
        }
        if (!version)
            return 0;
        GSourceServer* server = GetAppBrain()->GetSourceServer();
        auto* source = new PlugSource(typeCode, server);
        source->SetPortRef(portRef);
        source->SetFirmwareVersion(*version);
        source->mRetry = mRetry;
        source->mRequiredFirmwareVersion = mRequiredFirmwareVersion;
        // The source is entered twice: in the server, where it is found by ID, and in the double's
        // own list, from which the online sources are read. With one of the two left out, the
        // look-ups and the lists would disagree.
        server->AddSource(source);
        AddSource(source);
        return source->GetID();
    }
    void DestroyDUDSource(int sourceID, bool updateSensorSetup) override
    {
        Note(L"DestroyDUDSource " + N(updateSensorSetup));
        // The pointer leaves the double's list before the base destroys the source. Afterwards the
        // list would hold a dangling pointer, and the GetID call in this condition would read
        // deleted memory.
        std::erase_if(mSources, [&](const ZIVASource* source) { return source->GetID() == sourceID; });
        // What the destruction calls on its way is the lifecycle's own,
        // tested with it; these tests follow the routing only.
        mDestroying = true;
        ZIVABrain::DestroyDUDSource(sourceID, updateSensorSetup);
        mDestroying = false;
    }
    bool mDestroying = false;
    double mRequiredFirmwareVersion = 0.0;

    // The operations the other acquisition steps build.
    int mStartResult = -1;
    bool mConfirmStop = true;
    bool mLiveRunning = false;
    bool mFilledByCollection = true;
    void KeepAllCalibrationsInDocument() override { Note(L"KeepAllCalibrationsInDocument"); }
    void DestroyAllDUDSources() override { Note(L"DestroyAllDUDSources"); }
    int StartCollection(bool checkSetup) override
    {
        Note(L"StartCollection " + N(checkSetup));
        return mStartResult;
    }
    bool ConfirmMiniGCStop() override
    {
        Note(L"ConfirmMiniGCStop");
        return mConfirmStop;
    }
    bool AcceptKeyboardTrigger() override
    {
        Note(L"AcceptKeyboardTrigger");
        return true;
    }
    void WantLiveReadouts() override
    {
        // The call is noted and still passed on, because the base keeps the wish for live
        // readouts. The toggle 277, the restart after 300 and the answer to 278 all depend on that
        // wish being real. Starting the readouts, by contrast, is noted and goes no further.
        Note(L"WantLiveReadouts");
        TestDUDBrain::WantLiveReadouts();
    }
    void DontWantLiveReadouts() override
    {
        Note(L"DontWantLiveReadouts");
        TestDUDBrain::DontWantLiveReadouts();
    }
    // The test sets this answer by hand, since StartLiveReadouts and StopAllLiveReadouts of the
    // double start and stop nothing.
    bool AreLiveReadoutsRunning() const override { return mLiveRunning; }
    void StartLiveReadouts() override { Note(L"StartLiveReadouts"); }
    void StopAllLiveReadouts() override { Note(L"StopAllLiveReadouts"); }
    void DoLiveReadoutUIUpdate() override { Note(L"DoLiveReadoutUIUpdate"); }
    void DoCollectionUIUpdate() override { Note(L"DoCollectionUIUpdate"); }
    void CheckBatteryStatus() override { Note(L"CheckBatteryStatus"); }
    void KeepValueCommand() override { Note(L"KeepValueCommand"); }
    void KeepValueTick() override { Note(L"KeepValueTick"); }
    int StoreLatestRun(bool evenWhileCollecting) override
    {
        Note(L"StoreLatestRun " + N(evenWhileCollecting));
        return 0;
    }
    void DoRemoteSetupOfSource(int sourceID) override { Note(L"DoRemoteSetupOfSource " + N(sourceID)); }
    void UseTemporaryRemoteData() override { Note(L"UseTemporaryRemoteData"); }
    void UseTemporaryRemoteDataInSavedFile() override { Note(L"UseTemporaryRemoteDataInSavedFile"); }
    void OpenRemoteDocAndDiscardTemporaryRemoteData(GFileRef* file) override
    {
        Note(L"OpenRemoteDocAndDiscardTemporaryRemoteData " + file->GetFileName());
    }
    void AutoSetupAllLiveInterfaces(bool clearRemembered) override
    {
        Note(L"AutoSetupAllLiveInterfaces " + N(clearRemembered));
    }
    void OpenAutoIDValuesFile() override { Note(L"OpenAutoIDValuesFile"); }
    void CheckFirmwareUpdates() override { Note(L"CheckFirmwareUpdates"); }
    bool UpdateFirmware(int sourceID, bool requiredOnly) override
    {
        Note(L"UpdateFirmware " + N(sourceID) + L" " + N(requiredOnly));
        return true;
    }
    void ExtendCollection() override { Note(L"ExtendCollection"); }
    bool UserSetUpCollection() override
    {
        Note(L"UserSetUpCollection");
        return true;
    }
    bool IsColumnFilledByCollection(int columnID) const override
    {
        // The query is const but has to be noted like the other calls. Casting the const away is
        // allowed because the controller object itself is not const; the factory makes it with a
        // plain new.
        const_cast<RecordingController*>(this)->Note(L"IsColumnFilledByCollection " + N(columnID));
        return mFilledByCollection;
    }
    void UserZeroSensors() override { Note(L"UserZeroSensors"); }
    void OnToolbarSpectrometer() override { Note(L"OnToolbarSpectrometer"); }
    void ChangeThermometerUnits() override { Note(L"ChangeThermometerUnits"); }
    void MathConstantsChanged() override { Note(L"MathConstantsChanged"); }
    void DeleteAllSensors() override { Note(L"DeleteAllSensors"); }

    // The first line of each auto-ID values file read.
    std::vector<std::wstring> mAutoIDFileTexts;
    void ReadAutoIDValuesFile(std::wistream& stream) override
    {
        std::wstring line;
        std::getline(stream, line);
        mAutoIDFileTexts.push_back(line);
    }

protected:
    // The wait is written down and not carried out. The case with ten tries would otherwise hold
    // up the tests for ten seconds, and this way the number and length of the waits can be
    // checked.
    void WaitMilliseconds(unsigned milliseconds) override { mWaits.push_back(milliseconds); }
};

// A child of the controller that answers a message with a fixed value and
// keeps what it got.
class AnsweringChild : public GStdObject
{
public:
    AnsweringChild(GStdObject* parent, int answer) : GStdObject(70, parent), mAnswer(answer) {}
    int Message(int message, void* data) override
    {
        // The message is kept before anything else, so the list shows arrival even when the answer
        // is 0. The base result is dropped: apart from 999 and 557 the child answers 0, which lets
        // the controller go on to the next child.
        mReceived.push_back(message);
        GStdObject::Message(message, data);
        return message == 999 || message == 557 ? mAnswer : 0;
    }
    int mAnswer;
    std::vector<int> mReceived;
};

class ControllerMessages : public BrainFixture
{
protected:
    struct Factory : GTopLevelObjectFactory
    {
        // The brain gets the controller, and the factory remembers the pointer for C(). The member
        // is mutable because the factory method is const.
        ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return made = new RecordingController; }
        mutable RecordingController* made = nullptr;
    };

    ControllerMessages()
    {
        // C() goes through the pointer that the factory stores while the brain is being made, so
        // nothing may call it before this line. The start-up also calls operations of the
        // controller, and these are wiped below for the same reason as the queue.
        MakeBrain(mFactory);
        // What the start-up posted is not the test's.
        GMessenger::ClearPendingMessages();
        C().mCalls.clear();
        C().mMessages.clear();
    }

    RecordingController& C() { return *mFactory.made; }
    GSourceServer& Server() { return *Brain().GetSourceServer(); }
    // Object 4 is the controller. The message is delivered before the call returns, so a test can
    // look at the answer and at mCalls right away; what the controller posts in turn stays in the
    // queue until it is delivered or cleared.
    int Send(int message, void* data = nullptr) { return GMessenger::SendMessageToObject(4, message, data); }

    // Without a port argument the source is offline, since a default GPortRef has no port. Like
    // the sources CreateDUDSource makes, it goes both into the server and into the double's list.
    PlugSource* AddDeviceSource(int type, const GPortRef& port = GPortRef())
    {
        auto* source = new PlugSource(type, &Server());
        source->SetPortRef(port);
        Server().AddSource(source);
        C().AddSource(source);
        return source;
    }
    static GPortRef USBPort(const std::wstring& location) { return GPortRef(2, location, L"Device"); }
    std::size_t UndoSteps() { return Brain().GetUndoStack().size(); }
    // The queued records of the message id.
    static std::vector<SPendingMessage> Pending(int message)
    {
        // The records are copied, but their data pointers still lead to the payload of the queued
        // message. A test has to look at that payload before it delivers or clears the queue.
        std::vector<SPendingMessage> found;
        for (const SPendingMessage& record : GMessenger::sPendingMessages)
            if (record.message == message)
                found.push_back(record);
        return found;
    }

    Factory mFactory;
};
} // namespace

// Each battery-interval setting runs a fresh controller; what a 32-bit
// millisecond timer cannot count, or what would fire at every heartbeat,
// keeps the 15 minutes.
TEST_F(ControllerMessages, ConstructionStartsOnlyTheBatteryTimer)
{
    struct Case
    {
        const char* setting;
        int interval;
    };
    // The setting is in minutes, the timer in milliseconds: 0.5 gives 30000. The last two cases
    // sit on either side of the largest signed 32-bit number, 2147483647: 35791 minutes are
    // 2147460000 and fit, 35792 minutes are 2147520000 and fall back to 900000, as do 0, a
    // negative number and 1e9.
    const Case cases[] = {
        {nullptr, 900000}, {"1", 60000}, {"0.5", 30000}, {"0", 900000},
        {"-4", 900000},    {"1e9", 900000}, {"35791", 2147460000}, {"35792", 900000},
    };
    // The fixture's brain and its controller go first. Each case then makes its own controller
    // after the setting is in place, because the battery timer is already running with its
    // interval once construction ends.
    DeleteBrain();
    for (const Case& c : cases)
    {
        // The case without a setting has to be the first: the loop does not take a setting back,
        // so further down it would run with the value of the case before it.
        if (c.setting)
            SetSetting("ZUZI_BATTERY_STATUS_TIMER_MIN", c.setting);
        ZIVABrain controller;
        EXPECT_EQ(GQZTTimer::kRunning, controller.GetBatteryTimer().GetState()) << c.setting;
        EXPECT_EQ(c.interval, controller.GetBatteryTimer().GetInterval()) << (c.setting ? c.setting : "shipped");
        EXPECT_EQ(GQZTTimer::kStopped, controller.GetLiveReadoutTimer().GetState());
        EXPECT_EQ(500, controller.GetLiveReadoutTimer().GetInterval());
        EXPECT_EQ(GQZTTimer::kStopped, controller.GetCollectionTimer().GetState());
        EXPECT_EQ(30, controller.GetCollectionTimer().GetInterval());
        EXPECT_EQ(GQZTTimer::kStopped, controller.GetKeepValueTimer().GetState());
        EXPECT_EQ(1000, controller.GetKeepValueTimer().GetInterval());
        EXPECT_TRUE(controller.IsDefaultCollectionRecord());
        EXPECT_TRUE(*controller.GetCollectionRecord(true) == GCollectionRecord());
        EXPECT_EQ(nullptr, controller.GetSettleTimer());

        // The display timers never run together.
        controller.StartUITimer(true);
        EXPECT_EQ(GQZTTimer::kRunning, controller.GetLiveReadoutTimer().GetState());
        // The change goes straight from one timer to the other, with no StopUITimers in between.
        // StartUITimer itself has to stop the timer it does not start.
        controller.StartUITimer(false);
        EXPECT_EQ(GQZTTimer::kStopped, controller.GetLiveReadoutTimer().GetState());
        EXPECT_EQ(GQZTTimer::kRunning, controller.GetCollectionTimer().GetState());
        controller.StopUITimers();
        EXPECT_EQ(GQZTTimer::kStopped, controller.GetCollectionTimer().GetState());
    }
}

// Messages that only route: each id reaches its operation, nothing else.
TEST_F(ControllerMessages, IdsReachTheirOperations)
{
    ZIVASensor* temp = C().AddSensor(300, 1, L"Temp");
    C().AddSensor(300, 2, L"QDC");
    C().AddSensor(300, 3, L"OO_WAVE");
    C().AddSensor(300, 4, L"OO_FULL");
    (void)temp;
    // For 331 the ID name of the sensor decides: Temp goes to the general calibration, QDC to the
    // drop counter, and both OO_ names to the spectrometer, which is addressed by source alone.
    // Channel 9 has no sensor, so nothing is called. 332 sets the information flag and 333 opens
    // page 3, and 333 does so even for the QDC sensor.
    struct Case
    {
        int message;
        SSourceChannel channel;
        std::vector<std::wstring> calls;
    };
    const Case cases[] = {
        {331, {300, 1}, {L"UserCalibrateSensor 300 1 0 1"}},
        {331, {300, 2}, {L"DoDropCounterCalibration 300 2"}},
        {331, {300, 3}, {L"DoSpectrometerCalibration 300"}},
        {331, {300, 4}, {L"DoSpectrometerCalibration 300"}},
        {331, {300, 9}, {}},
        {332, {300, 1}, {L"UserCalibrateSensor 300 1 1 1"}},
        {333, {300, 2}, {L"UserCalibrateSensor 300 2 0 3"}},
    };
    for (const Case& c : cases)
    {
        C().mCalls.clear();
        // The message data is a pointer to something that may be changed, so each delivery gets a
        // copy and the table stays const.
        SSourceChannel channel = c.channel;
        EXPECT_EQ(0, Send(c.message, &channel));
        EXPECT_EQ(c.calls, C().mCalls) << c.message << " channel " << c.channel.channel;
    }

    // 290 to 293 change nothing.
    const GCollectionRecord before = C().GetCollectionRecordCopy();
    C().mCalls.clear();
    for (int message : {290, 291, 292, 293})
        EXPECT_EQ(0, Send(message));
    EXPECT_TRUE(C().mCalls.empty());
    EXPECT_TRUE(before == *C().GetCollectionRecord(true));
    EXPECT_TRUE(GMessenger::sPendingMessages.empty());

    // A renamed document and a new one.
    Send(147);
    EXPECT_EQ((std::vector<std::wstring>{L"HandleSensorSourceIDChanges", L"ReconcileOldSensors", L"InitAndConnect"}),
              C().mCalls);
    // 147 takes the settled mark away and queues two messages: 302, which runs the automatic
    // set-up, and 304, which starts the settle timer. 148 is checked for the same 304 further
    // down.
    EXPECT_FALSE(C().IsSetupSettled());
    EXPECT_EQ(1u, Pending(302).size());
    EXPECT_EQ(1u, Pending(304).size());
    GMessenger::ClearPendingMessages();
    C().mCalls.clear();
    // The length is moved away from its default, so that the comparison after 148 shows a record
    // made anew and not one left alone.
    C().GetCollectionRecord(true)->SetDuration(99.0);
    Send(148);
    EXPECT_EQ((std::vector<std::wstring>{L"DeleteAllSensors", L"InitAndConnect"}), C().mCalls);
    EXPECT_TRUE(*C().GetCollectionRecord(true) == GCollectionRecord());
    EXPECT_EQ(1u, Pending(304).size());
}

// The ids whose work another acquisition step does: each reaches its
// operation (with the arguments the table gives) and answers 0 unless the
// table says otherwise.
TEST_F(ControllerMessages, EachIdReachesItsOperation)
{
    int sourceID = 7;
    int columnID = 41;
    GFileRef file(L"/tmp/remote.tvrk", 0);
    struct Case
    {
        int message;
        void* data;
        std::function<void()> setUp;
        std::vector<std::wstring> calls;
        int answer;
    };
    auto none = [] {};
    auto collecting = [&](bool on, bool confirm)
    {
        // The two flags are captured by value: they are parameters of the outer lambda and are
        // gone by the time the table runs this one. The rest is captured by reference because it
        // outlives the table.
        return [&, on, confirm]
        {
            C().mCollecting = on;
            C().mConfirmStop = confirm;
        };
    };
    // The order of the rows matters. 276 leaves live readouts unwanted, so the first 277 turns
    // them on and the second turns them off. In the same way the first 301 finds readouts running
    // because the 300 row above it set mLiveRunning; the second 301 sets it to false and expects
    // no call.
    const Case cases[] = {
        {135, nullptr, none, {L"KeepAllCalibrationsInDocument"}, 0},
        {266, nullptr, none, {L"DestroyAllDUDSources"}, 0},
        {267, &sourceID, none, {L"StopDUDActivity 0", L"DestroyDUDSource 1"}, 0},
        {269, nullptr, none, {L"StartCollection 1"}, -1},
        {270, nullptr, none, {L"StopCollection"}, 0},
        {271, nullptr, collecting(false, true), {L"StartCollection 1"}, 0},
        {271, nullptr, collecting(true, true), {L"ConfirmMiniGCStop", L"StopCollection"}, 0},
        {271, nullptr, collecting(true, false), {L"ConfirmMiniGCStop"}, 0},
        {272, nullptr, collecting(false, true), {L"AcceptKeyboardTrigger"}, 1},
        {275, nullptr, none, {L"WantLiveReadouts", L"StartLiveReadouts"}, 0},
        {276, nullptr, none, {L"DontWantLiveReadouts"}, 0},
        {277, nullptr, none, {L"WantLiveReadouts", L"StartLiveReadouts"}, 0},
        {277, nullptr, none, {L"DontWantLiveReadouts"}, 0},
        {281, nullptr, none, {L"StoreLatestRun 0"}, 0},
        {282, nullptr, none, {L"KeepValueCommand"}, 0},
        {284, &sourceID, none, {L"DoRemoteSetupOfSource 7"}, 0},
        {286, nullptr, none, {L"UseTemporaryRemoteData"}, 0},
        {287, nullptr, none, {L"UseTemporaryRemoteDataInSavedFile"}, 0},
        {288, &file, none, {L"OpenRemoteDocAndDiscardTemporaryRemoteData remote.tvrk"}, 0},
        {294, nullptr, none, {L"DoLiveReadoutUIUpdate"}, 0},
        {295, nullptr, none, {L"DoCollectionUIUpdate"}, 0},
        {296, nullptr, none, {L"CheckBatteryStatus"}, 0},
        {298, nullptr, none, {L"KeepValueTick"}, 0},
        // 300 and 301: a modal dialog closed and opened.
        {300, nullptr,
         [&]
         {
             C().mLiveRunning = false;
             Send(275);
         },
         {L"StartLiveReadouts"},
         0},
        {300, nullptr, [&] { Send(276); }, {}, 0},
        {300, nullptr, [&] { C().mLiveRunning = true; }, {}, 0},
        {301, nullptr, none, {L"StopAllLiveReadouts"}, 0},
        {301, nullptr, [&] { C().mLiveRunning = false; }, {}, 0},
        {302, nullptr, none, {L"AutoSetupAllLiveInterfaces 0"}, 0},
        {305, nullptr, none, {L"OpenAutoIDValuesFile"}, 0},
        {310, nullptr, none, {L"DeleteAllSensors"}, 0},
        {313, nullptr, none, {L"CheckFirmwareUpdates"}, 0},
        {314, &sourceID, none, {L"UpdateFirmware 7 0"}, 0},
        {321, nullptr, none, {L"ExtendCollection"}, 0},
        {323, nullptr, none, {L"SensorSetupHasChanged 1"}, 0},
        {326, nullptr, none, {L"UserSetUpCollection"}, 1},
        {357, &columnID, none, {L"IsColumnFilledByCollection 41"}, 0},
        {357, nullptr, none, {}, 0},
        {362, nullptr, none, {L"OnToolbarSpectrometer"}, 0},
        {363, nullptr, none, {L"UserZeroSensors"}, 0},
        {408, nullptr, none, {L"ChangeThermometerUnits"}, 0},
        {613, nullptr, none, {L"MathConstantsChanged"}, 0},
    };
    for (const Case& c : cases)
    {
        c.setUp();
        // The calls are cleared after the set-up of the row, so a message sent from a set-up, such
        // as the 275 in the first 300 row, does not show up in that row's list. The answers differ
        // too: 269 hands on the -1 of StartCollection, while 271 answers 0 for the same call.
        C().mCalls.clear();
        EXPECT_EQ(c.answer, Send(c.message, c.data)) << c.message;
        EXPECT_EQ(c.calls, C().mCalls) << c.message;
    }
    EXPECT_EQ(0, columnID) << "357 zeroes a column the collection fills";
    C().mCollecting = false;

    // 408 records one undo step around its work.
    const std::size_t steps = UndoSteps();
    Send(408);
    EXPECT_EQ(steps + 1, UndoSteps());

    // Work done in place: the latest run (299), the reading mark (366,
    // 367), the settings kept at sleep (623), a deleted column (553) and
    // the Identify command (607).
    GDataSet* latest = reinterpret_cast<GDataSet*>(0x1);
    C().mLatestDataSet = nullptr;
    // The pointer starts as a value that is neither null nor a data set and is never followed.
    // Finding null afterwards proves that 299 wrote its answer and did not just leave the variable
    // alone.
    EXPECT_EQ(0, Send(299, &latest));
    EXPECT_EQ(nullptr, latest);
    Send(366);
    EXPECT_TRUE(C().IsReadingDocument());
    Send(367);
    EXPECT_FALSE(C().IsReadingDocument());
    // The length differs from the default, so the saved record can match the current one only if
    // 623 really copied it.
    C().GetCollectionRecord(true)->SetDuration(77.0);
    Send(623);
    EXPECT_TRUE(*C().GetCollectionRecord(true) == C().GetSavedCollectionRecord());
    ZIVASensor* sensor = C().AddSensor(100, 1, L"Temp", {5, 6, 7});
    int deleted = 6;
    EXPECT_EQ(0, Send(553, &deleted));
    // The deleted column 6 is taken out of the middle, and the order of the others stays. The
    // order counts because the first column of a sensor is its primary one.
    EXPECT_EQ((std::vector<int>{5, 7}), sensor->GetColumnIDs());
    PlugSource* source = AddDeviceSource(34, USBPort(L"9-1"));
    int identify = source->GetID();
    EXPECT_EQ(0, Send(607, &identify));
    EXPECT_TRUE(source->HasIdentifyTimer());
    int gone = 123456;
    // An ID that belongs to no source gets the plain answer 0 from 607 and no assertion, so a late
    // Identify for a source that is already gone does no harm to the program's run.
    EXPECT_EQ(0, Send(607, &gone));
}

TEST_F(ControllerMessages, ClearingTheLatestRunNeedsData)
{
    GDataWorld* world = Brain().GetDataWorld();
    auto* latest = dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(world->NewDefaultDataSet()));
    ASSERT_NE(nullptr, latest);
    latest->SetLatest(true);
    C().mLatestDataSet = latest;
    GColumn* column = latest->AddNewColumn(L"Force", L"F", L"N", false, true);
    const std::size_t steps = UndoSteps();

    // The run has a column but no value in it, and that counts as no data. The refusal comes
    // before the undo step is recorded, so the stack stays as it was and the user is not offered
    // an undo that changes nothing.
    EXPECT_EQ(-1, Send(93));
    EXPECT_EQ(steps, UndoSteps());
    EXPECT_TRUE(C().mCalls.empty());

    column->AppendValue(2.5);
    EXPECT_EQ(0, Send(93));
    EXPECT_EQ(steps + 1, UndoSteps());
    EXPECT_EQ((std::vector<std::wstring>{L"ClearLatestDataSet 1"}), C().mCalls);
}

TEST_F(ControllerMessages, TextAndRangeAnswers)
{
    std::wstring text = L"left over";
    EXPECT_EQ(0, Send(324, &text));
    EXPECT_TRUE(text.empty());
    // Without a string to write into, 324 answers -1. Its neighbour 325 answers 0 for the same
    // lack of data, as the last line of this test shows.
    EXPECT_EQ(-1, Send(324, nullptr));

    // 325: the latest run's time column range; without one, untouched.
    SColumnValidRange range{-1.0, -2.0, 0};
    EXPECT_EQ(0, Send(325, &range));
    EXPECT_EQ(0, range.columnID);
    GDataWorld* world = Brain().GetDataWorld();
    auto* latest = dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(world->NewDefaultDataSet()));
    latest->SetLatest(true);
    C().mLatestDataSet = latest;
    GColumn* time = latest->AddNewColumn(L"Time", L"t", L"s", false, true);
    time->SetMatchTag(L"Time");
    // The range is taken from the values in the column: 0.5 is the smallest and 4.0 the largest of
    // the three. The -1.0 and -2.0 that the range began with are overwritten together with the
    // column ID.
    for (double t : {0.5, 1.0, 4.0})
        time->AppendValue(t);
    EXPECT_EQ(0, Send(325, &range));
    EXPECT_EQ(time->GetID(), range.columnID);
    EXPECT_EQ(0.5, range.minimum);
    EXPECT_EQ(4.0, range.maximum);
    EXPECT_EQ(0, Send(325, nullptr));
}

// The queries write one byte; those the table lets go without data answer 0
// and write nothing.
TEST_F(ControllerMessages, QueriesWriteTheirAnswers)
{
    PlugSource* online = AddDeviceSource(40, USBPort(L"1-1"));
    PlugSource* offline = AddDeviceSource(41);
    ZIVASensor* pulser = C().AddSensor(offline->GetID(), 1, L"HP");
    ZIVASensor* spectrometer = nullptr;

    struct Case
    {
        int message;
        bool expected;
    };
    auto check = [&](const std::vector<Case>& cases, const char* situation)
    {
        for (const Case& c : cases)
        {
            // The variable starts as the opposite of what is expected. A query that answers 0 but
            // writes nothing would leave it unchanged and fail the next check.
            bool answer = !c.expected;
            EXPECT_EQ(0, Send(c.message, &answer));
            EXPECT_EQ(c.expected, answer) << c.message << " " << situation;
        }
    };
    check({{273, false}, {274, false}, {278, true}, {279, false}, {345, false}, {348, false}, {322, true},
           {349, false}, {350, false}, {351, false}, {352, false}, {353, false}},
          "heat pulser offline");

    // The same pulser sensor now sits on the source with a port. Several answers that were false
    // with the pulser offline turn true, which shows that the state of the sensor's source counts
    // and not just the presence of the sensor.
    pulser->SetSourceID(online->GetID());
    spectrometer = C().AddSensor(online->GetID(), 2, L"OO_FULL");
    C().GetCollectionRecord(true)->SetCollectMode(1);
    check({{349, true}, {350, true}, {351, true}, {352, true}, {348, true}, {347, false}}, "idle");

    C().mCollecting = true;
    // A running collection splits the queries: 273 and 347 turn true, 351 turns false, and 352
    // stays as it was when idle.
    check({{273, true}, {351, false}, {352, true}, {353, false}, {347, true}}, "collecting");
    C().mCollecting = false;
    (void)spectrometer;

    // Only offline sources: no device.
    C().mSources.erase(C().mSources.begin());
    pulser->SetSourceID(offline->GetID());
    check({{322, false}, {349, false}}, "offline only");

    Send(276);
    check({{278, false}}, "live readouts not wanted");
    Send(277);
    check({{278, true}}, "toggled");

    for (int message : {273, 274, 279, 345, 348})
        EXPECT_EQ(0, Send(message, nullptr)) << message;
    // For these ids a call without data is an internal error, while the group above lets it pass
    // with 0. A sender of one of these has to bring a place for the answer.
    for (int message : {278, 322, 349, 351, 353})
        EXPECT_ASSERTION(Send(message, nullptr), "ZIVABrain::Message");
}

TEST_F(ControllerMessages, UnknownIdsGoToTheSensorsThenTheBase)
{
    // The children answer 0, 7 and 9. An answer of 0 means not handled and lets the round go on,
    // so the first two children see 999, the 7 is returned, and the third child is not asked.
    auto* first = new AnsweringChild(&C(), 0);
    C().InsertObject(first, 0, false);
    auto* second = new AnsweringChild(&C(), 7);
    C().InsertObject(second, 0, false);
    auto* third = new AnsweringChild(&C(), 9);
    C().InsertObject(third, 0, false);

    EXPECT_EQ(7, Send(999));
    EXPECT_EQ(std::vector<int>{999}, first->mReceived);
    EXPECT_EQ(std::vector<int>{999}, second->mReceived);
    EXPECT_TRUE(third->mReceived.empty()) << "the first answer ends the round";

    // The children answer 0: the base takes it (45 adds a broadcast target).
    int target = first->GetID();
    EXPECT_EQ(0, Send(45, &target));
    EXPECT_TRUE(C().IsBroadcastTarget(target));

    // 557: the base, the children and the map page's columns; the children's
    // answer.
    C().AddBroadcastTarget(555555);
    C().GetGoogleMaps()->SetValueColumnID(555555);
    C().GetGoogleMaps()->SetLatitudeColumnID(12);
    // The pair says that ID 555555 is now 666666. The base has to exchange the broadcast target
    // and the map page its value column, while the latitude column 12 does not match and stays. So
    // unlike with 999, an answer from a child must not keep the others from seeing the message.
    GStdObject::IDPair pair{555555, 666666};
    EXPECT_EQ(7, Send(557, &pair));
    EXPECT_TRUE(C().IsBroadcastTarget(666666));
    EXPECT_FALSE(C().IsBroadcastTarget(555555));
    EXPECT_EQ(557, first->mReceived.back());
    EXPECT_EQ(666666, C().GetGoogleMaps()->GetValueColumnID());
    EXPECT_EQ(12, C().GetGoogleMaps()->GetLatitudeColumnID());
}

TEST_F(ControllerMessages, MarksTheDocumentModifiedOnlyWithData)
{
    GDocument* document = Brain().GetDocument();
    document->SetModified(false);
    EXPECT_EQ(0, Send(335, nullptr));
    EXPECT_FALSE(document->IsModified());
    int any = 1;
    EXPECT_EQ(0, Send(335, &any));
    EXPECT_TRUE(document->IsModified());
}

TEST_F(ControllerMessages, RenamedConstantsAndConvertedUnitsReachTheTrigger)
{
    GTriggerRecord* trigger = C().GetTriggerPtr();
    struct Rename
    {
        bool useConstant;
        const wchar_t* name;
        const wchar_t* expected;
    };
    // The new name is taken over under two conditions: the trigger uses a constant, and its name
    // is the old one. The first row meets both and becomes m. The second has the name but does not
    // use it, the third uses another constant, and both keep what they had.
    for (const Rename& r : {Rename{true, L"k", L"m"}, Rename{false, L"k", L"k"}, Rename{true, L"j", L"j"}})
    {
        trigger->SetUseConstant(r.useConstant);
        trigger->SetConstantName(r.name);
        SMathConstantRename rename{L"k", L"m"};
        EXPECT_EQ(0, Send(230, &rename));
        EXPECT_EQ(r.expected, trigger->GetConstantName()) << r.useConstant << " " << r.name;
    }

    // The first triggering sensor whose primary column is converted; those
    // that do not trigger are passed over, and it converts once.
    C().AddSensor(100, 1, L"Temp", {10});
    // For column 10 the first sensor has it but does not trigger, and the third triggers but has
    // it in second place. The fourth sensor fits. For column 20 it is this one, and column 40
    // belongs to no sensor.
    C().AddSensor(100, 2, L"Temp", {20})->SetTrigger(true);
    C().AddSensor(100, 3, L"Temp", {30, 10})->SetTrigger(true);
    C().AddSensor(100, 4, L"Temp", {10})->SetTrigger(true);
    SUnitChange conversion;
    conversion.conversion.expression = GTreeNode::ShareTree(GParser::ParseFunctionEquation(L"x*1.8+32", L"x"));
    ASSERT_NE(nullptr, conversion.conversion.expression);
    struct Convert
    {
        int column;
        double expected;
    };
    for (const Convert& c : {Convert{10, 212.0}, Convert{20, 212.0}, Convert{40, 100.0}})
    {
        // The value is set back to 100 for each case. One conversion gives 100 * 1.8 + 32 = 212; a
        // second one on top would give 413.6, so 212 also proves that the value was converted
        // once.
        trigger->SetTriggerValue(100.0);
        conversion.columnID = c.column;
        EXPECT_EQ(0, Send(328, &conversion));
        EXPECT_DOUBLE_EQ(c.expected, trigger->GetTriggerValue()) << c.column;
    }
}

TEST_F(ControllerMessages, UnitSwitchesRecordOneStepAndSwitchTheSensorOrTheSpectrometer)
{
    SUnitRecord toF;
    toF.fromUnits = L"°C";
    toF.toUnits = L"°F";
    SCalibrationRecord calibration;
    calibration.prettyUnits = L"°C";
    // Each sensor feeds a column of its own: a sensor without one has no
    // units to switch from.
    GDataWorld* world = Brain().GetDataWorld();
    auto* set = dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(world->NewDefaultDataSet()));
    ASSERT_NE(nullptr, set);
    auto makeSensor = [&](int sourceID, int channel, const wchar_t* idName)
    {
        const int column =
            set->AddNewColumn(idName + std::to_wstring(channel), L"", L"°C", false, true)->GetID();
        ZIVASensor* sensor = C().AddSensor(sourceID, channel, idName, {column});
        sensor->SetCurrentCalibration(calibration);
        sensor->SetUnitConversionEntries({toF});
        return sensor;
    };
    PlugSource* spectrometer = AddDeviceSource(38, USBPort(L"2-1"));
    ZIVASensor* temp = makeSensor(100, 1, L"Temp");
    ZIVASensor* otherTemp = makeSensor(100, 2, L"Temp");
    ZIVASensor* wave1 = makeSensor(spectrometer->GetID(), 1, L"OO_WAVE");
    ZIVASensor* wave2 = makeSensor(spectrometer->GetID(), 2, L"OO_FULL");

    const std::size_t steps = UndoSteps();
    SUnitsChangeRequest request{temp, L"°C", L"°F"};
    EXPECT_EQ(0, Send(327, &request));
    EXPECT_EQ(steps + 1, UndoSteps());
    // Index 0 is the first and only entry in the sensor's list of conversions, °C to °F; -1 means
    // that no conversion is in use. The other Temp sensor on the same source stays at -1, since an
    // ordinary sensor switches alone.
    EXPECT_EQ(0, temp->GetUnitConversionIndex());
    EXPECT_EQ(-1, otherTemp->GetUnitConversionIndex());
    EXPECT_EQ(-1, wave2->GetUnitConversionIndex());

    request.sensor = wave1;
    EXPECT_EQ(0, Send(327, &request));
    // The request names one spectrometer sensor, yet both of them switch. They still share a
    // single undo step, so the count grows by one and one undo takes both back.
    EXPECT_EQ(steps + 2, UndoSteps());
    EXPECT_EQ(0, wave1->GetUnitConversionIndex());
    EXPECT_EQ(0, wave2->GetUnitConversionIndex()) << "every sensor of the spectrometer";
    EXPECT_EQ(-1, otherTemp->GetUnitConversionIndex());
}

TEST_F(ControllerMessages, SavedColumnListsComeBackAfterAnUndo)
{
    // The restored lists name live columns, as they do after an undo.
    GDataWorld* world = Brain().GetDataWorld();
    auto* set = dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(world->NewDefaultDataSet()));
    ASSERT_NE(nullptr, set);
    const int c11 = set->AddNewColumn(L"T1", L"T1", L"C", false, true)->GetID();
    const int c12 = set->AddNewColumn(L"T2", L"T2", L"C", false, true)->GetID();
    const int c21 = set->AddNewColumn(L"F", L"F", L"N", false, true)->GetID();
    ZIVASensor* a = C().AddSensor(200, 1, L"Temp", {c11, c12});
    ZIVASensor* b = C().AddSensor(100, 1, L"Force", {c21});
    EXPECT_EQ(0, Send(571));
    // After 571 has saved the lists, one sensor gets a foreign column and the other loses all of
    // its columns. 572 then has to bring back both the content and the order of each list, and
    // give each list to its own sensor.
    a->SetColumnMatches({{99, L""}});
    b->SetColumnMatches({});
    EXPECT_EQ(0, Send(572));
    EXPECT_EQ((std::vector<int>{c11, c12}), a->GetColumnIDs());
    EXPECT_EQ((std::vector<int>{c21}), b->GetColumnIDs());

    Send(571);
    // The lists were saved for two sensors and there are now three, so the saved lists can no
    // longer be matched to the sensors. 572 treats that as an internal error.
    C().AddSensor(300, 1, L"Light");
    EXPECT_ASSERTION(Send(572), "ZIVABrain::Message");
}

// 516: which interfaces are online names the default text.
TEST_F(ControllerMessages, TheDefaultTextNamesTheInterfacesOnline)
{
    struct Case
    {
        std::vector<int> types;
        const wchar_t* key;
    };
    // What counts is which types are online, not the order they were plugged in: 44 before 33
    // gives the key for both. In the last row type 43 is online with the three others, and the key
    // is the one that names those three.
    const Case cases[] = {
        {{}, L"ZUZI_DEFAULT_JQ_TEXT_NO_SOURCES"},
        {{32}, L"ZUZI_DEFAULT_JQ_TEXT_TARVIK"},
        {{33}, L"ZUZI_DEFAULT_JQ_TEXT_JOT_LINK"},
        {{43}, L"ZUZI_DEFAULT_JQ_TEXT_SOLVANTA"},
        {{32, 33}, L"ZUZI_DEFAULT_JQ_TEXT_JOT_LINK_AND_KQ"},
        {{32, 44}, L"ZUZI_DEFAULT_JQ_TEXT_KQ_AND_VQ"},
        {{44, 33}, L"ZUZI_DEFAULT_JQ_TEXT_JOT_LINK_AND_VQ"},
        {{43, 33, 32, 44}, L"ZUZI_DEFAULT_JQ_TEXT_KQ_JOT_LINK_AND_VQ"},
    };
    // Each source gets a port Location of its own, 3-1, 3-2 and so on, across all the cases. The
    // server keeps the sources of earlier cases, so a repeated Location would make two sources
    // share a port.
    int location = 0;
    for (const Case& c : cases)
    {
        C().mSources.clear();
        // An offline interface counts for nothing.
        AddDeviceSource(32);
        for (int type : c.types)
            AddDeviceSource(type, USBPort(L"3-" + std::to_wstring(++location)));
        C().mDefaultTexts.clear();
        EXPECT_EQ(0, Send(516));
        EXPECT_EQ(std::vector<std::wstring>{GTextUtils::GetStringByKey(c.key)}, C().mDefaultTexts) << c.key;
    }

    // A box open, or a sensor connected: nothing.
    C().mDefaultTexts.clear();
    // An open message box and a connected sensor are two separate reasons to show no text. The box
    // is taken away again before the sensor is added, so the second 516 is stopped by the sensor
    // alone.
    CWinTarn::GetApp()->PushInAMessageBox();
    Send(516);
    CWinTarn::GetApp()->PopInAMessageBox();
    C().AddSensor(100, 1, L"Temp");
    Send(516);
    EXPECT_TRUE(C().mDefaultTexts.empty());
}

TEST_F(ControllerMessages, TheSettleTimerCountsFromTheLastDocumentOrPlugIn)
{
    EXPECT_EQ(nullptr, C().GetSettleTimer());
    EXPECT_EQ(0, Send(304));
    ASSERT_NE(nullptr, C().GetSettleTimer());
    EXPECT_EQ(GQZTTimer::kRunning, C().GetSettleTimer()->GetState());
    EXPECT_EQ(5000, C().GetSettleTimer()->GetInterval());

    // A second document within the five seconds restarts the one timer.
    const GQZTTimer* timer = C().GetSettleTimer();
    // Each start gives the timer a new ID, while the timer object stays. The same pointer together
    // with a different ID therefore means that the one timer was restarted and no second one was
    // made.
    int id = timer->GetTimerID();
    EXPECT_EQ(0, Send(304));
    EXPECT_EQ(timer, C().GetSettleTimer());
    EXPECT_NE(id, timer->GetTimerID());
    EXPECT_EQ(GQZTTimer::kRunning, timer->GetState());

    // A plug-in restarts it too, even one that is dropped.
    id = timer->GetTimerID();
    GPortRef port = USBPort(L"4-1");
    // No 315 has been sent in this test, so the controller does not accept device notifications
    // yet and drops the plug-in. The restart of the timer has to happen before that decision.
    Send(316, &port);
    EXPECT_NE(id, timer->GetTimerID());

    // 147 clears the settled mark; 303 deletes the timer, sets it and asks
    // an empty page for its table.
    Send(147);
    EXPECT_FALSE(C().IsSetupSettled());
    GMessenger::ClearPendingMessages();
    GPage* page = Brain().GetCurrentPage();
    ASSERT_NE(nullptr, page);
    // 303 posts 451 for a page without children. The page is emptied here to get that, and it is
    // filled with the default text below, after which 303 must leave it alone.
    page->DeleteAllChildren();
    EXPECT_EQ(0, Send(303));
    EXPECT_EQ(nullptr, C().GetSettleTimer());
    EXPECT_TRUE(C().IsSetupSettled());
    EXPECT_EQ(1u, Pending(451).size());

    GMessenger::ClearPendingMessages();
    page->ReplaceContentsWithDefaultText();
    ASSERT_NE(0, page->GetChildCount());
    EXPECT_EQ(0, Send(303));
    EXPECT_TRUE(Pending(451).empty());
}

// The start-up reads the support folder's auto-ID values file when there is
// one, and then asks the brain to offer a recovery file.
TEST_F(ControllerMessages, InitializeReadsTheAutoIDValuesFile)
{
    // The first start-up runs without the file and must read nothing, but still posts 370. The
    // file is written after it, so the second start-up shows the difference the file makes.
    C().Initialize();
    EXPECT_TRUE(C().mAutoIDFileTexts.empty());
    EXPECT_EQ(1u, Pending(370).size());

    TestFolder::WriteBytes(std::filesystem::path(SupportFolder()) / "JQAutoIDValuesToFiles.dat",
                           "3 12 7 30 \"Force.tvrk\"\n");
    C().Initialize();
    EXPECT_EQ(std::vector<std::wstring>{L"3 12 7 30 \"Force.tvrk\""}, C().mAutoIDFileTexts);
    EXPECT_TRUE(C().GetAutoIDValuesTable().empty()) << "its lines come with the auto-ID step";
}

// The start-up and File > New each start the auto-ID file timer: a second
// start restarts the one timer; 305 and 306 delete it.
TEST_F(ControllerMessages, ThereIsOneAutoIDFileTimer)
{
    C().StartOpenAutoIDFileTimer();
    const GQZTTimer* timer = C().GetAutoIDFileTimer();
    ASSERT_NE(nullptr, timer);
    EXPECT_EQ(5000, timer->GetInterval());
    const int id = timer->GetTimerID();
    C().StartOpenAutoIDFileTimer();
    EXPECT_EQ(timer, C().GetAutoIDFileTimer());
    EXPECT_NE(id, timer->GetTimerID());
    EXPECT_EQ(GQZTTimer::kRunning, timer->GetState());
    // There are three ways to end the timer, each tried on a fresh start: 305, which opens the
    // file, 306, and CancelStartupTimer. After each of them the pointer has to be null, so that a
    // later start makes a new timer and does not find a deleted one.
    EXPECT_EQ(0, Send(305));
    EXPECT_EQ(nullptr, C().GetAutoIDFileTimer());
    C().StartOpenAutoIDFileTimer();
    EXPECT_EQ(0, Send(306));
    EXPECT_EQ(nullptr, C().GetAutoIDFileTimer());
    C().StartOpenAutoIDFileTimer();
    C().CancelStartupTimer();
    EXPECT_EQ(nullptr, C().GetAutoIDFileTimer());
}

TEST_F(ControllerMessages, APlugInBeforeNotificationsOrWhileAsleepIsDropped)
{
    GPortRef port = USBPort(L"5-1");
    Send(316, &port);
    EXPECT_TRUE(C().mCalls.empty());

    Send(315);
    // Notifications are accepted since the 315 above, so this time it is the sleeping state that
    // stops the plug-in. The device is not remembered either: waking up queues no default text,
    // and the source comes from the plug-in sent afterwards.
    Brain().HandleSleepDemand();
    C().mCalls.clear();
    Send(316, &port);
    EXPECT_TRUE(C().mCalls.empty());
    Brain().HandleWakeup();
    EXPECT_TRUE(Pending(516).empty());
    C().mCalls.clear();

    // Awake: the device gets its source and the default text follows.
    Send(316, &port);
    EXPECT_EQ((std::vector<std::wstring>{L"DetermineSourceTypeFromPortRef", L"CreateDUDSource 34"}), C().mCalls);
    EXPECT_EQ(1u, Pending(516).size());

    // The same port type and Location: it has its source already.
    C().mCalls.clear();
    // This is a second object with the same values, so the match must come from comparing port
    // type and Location and not from the address of the port reference.
    GPortRef same = USBPort(L"5-1");
    Send(316, &same);
    EXPECT_TRUE(C().mCalls.empty());
}

TEST_F(ControllerMessages, APlugInRetriesADeviceThatDidNotTellItsVersion)
{
    // Without this message the controller would drop every plug-in below, as the test before this
    // one shows.
    Send(315);
    using Plan = std::deque<std::optional<double>>;
    const std::wstring kDetermine = L"DetermineSourceTypeFromPortRef";
    const std::wstring kCreate = L"CreateDUDSource 34";
    const std::wstring kDestroy = L"DestroyDUDSource 1";
    // The first try makes a source that does not tell its version, which starts the retries. The
    // ten empty entries behind it then make each retry end without any source, eleven entries in
    // all.
    Plan tenMisses(10, std::nullopt);
    tenMisses.push_front(-1.0);
    struct Case
    {
        const char* name;
        Plan plan;
        bool retry;
        std::size_t waits;
        std::size_t sourcesLeft;
        std::vector<std::wstring> tail;
    };
    // A source of version -1.0 is destroyed, and if its family allows it, a new try follows after
    // a wait. The tries end with the first source made: in the third case that source is silent
    // too, is destroyed, and the 2.0 behind it is not used. A try that makes no source lets the
    // next one follow, up to ten. So the fourth case waits three times: for the two empty entries
    // and for the 2.0.
    const Case cases[] = {
        {"answers at once", {2.0}, true, 0, 1, {kCreate}},
        {"answers on the first retry", {-1.0, 2.0}, true, 1, 1, {kCreate, kDestroy, kDetermine, kCreate}},
        {"no answer again: destroyed, no more tries",
         {-1.0, -1.0, 2.0},
         true,
         1,
         0,
         {kCreate, kDestroy, kDetermine, kCreate, kDestroy}},
        {"no source twice, then one", {-1.0, std::nullopt, std::nullopt, 2.0}, true, 3, 1, {}},
        {"never a source: ten tries", tenMisses, true, 10, 0, {}},
        {"a family that is not retried", {-1.0}, false, 0, 0, {kCreate, kDestroy}},
    };
    int location = 0;
    for (const Case& c : cases)
    {
        // The double's list is emptied so that sourcesLeft counts this case alone. The sources of
        // earlier cases stay in the server, and the new Location in each round keeps them from
        // being taken for the owner of the port.
        C().mSources.clear();
        C().mCalls.clear();
        C().mWaits.clear();
        C().mCreatePlan = c.plan;
        C().mRetry = c.retry;
        GPortRef port = USBPort(L"6-" + std::to_wstring(++location));
        Send(316, &port);
        EXPECT_EQ(c.waits, C().mWaits.size()) << c.name;
        EXPECT_EQ(c.sourcesLeft, C().mSources.size()) << c.name;
        // An empty tail means that the order of calls is not compared. Those cases repeat the same
        // two or three calls, and the number of waits and of sources left already tells what
        // happened.
        if (!c.tail.empty())
        {
            std::vector<std::wstring> expected = {kDetermine};
            expected.insert(expected.end(), c.tail.begin(), c.tail.end());
            EXPECT_EQ(expected, C().mCalls) << c.name;
        }
        for (unsigned wait : C().mWaits)
            EXPECT_EQ(1000u, wait);
    }

    // A Tarvik waits a second first; a collection is stopped first.
    C().mCalls.clear();
    C().mWaits.clear();
    C().mPortSourceType = 32;
    C().mCollecting = true;
    GPortRef tarvik = USBPort(L"6-tarvik");
    Send(316, &tarvik);
    C().mCollecting = false;
    // The single wait comes from type 32 itself and not from a retry, since the calls below show
    // one creation and no destruction.
    EXPECT_EQ(std::vector<unsigned>{1000}, C().mWaits);
    EXPECT_EQ((std::vector<std::wstring>{L"StopCollection", kDetermine, L"CreateDUDSource 32"}), C().mCalls);

    // An unknown device makes nothing but its trace.
    C().mCalls.clear();
    C().mPortSourceType = 0;
    // The log file goes by HOME, so HOME is pointed at a folder of the test. The environment is
    // declared after the folder and is therefore restored first, before the folder it names goes
    // away.
    TestFolder home;
    ScopedEnvironment environment;
    environment.Set("HOME", home.Path().string());
    const std::wstring log = GUtils::OpenLogFile();
    ASSERT_FALSE(log.empty());
    GPortRef unknown = USBPort(L"6-unknown");
    Send(316, &unknown);
    // The log is closed before it is read, so that everything written to it has reached the file.
    GUtils::CloseLogFile();
    EXPECT_EQ(std::vector<std::wstring>{kDetermine}, C().mCalls);
    const std::string text = TestFolder::ReadBytes(std::filesystem::path(log));
    std::filesystem::remove(std::filesystem::path(log));
    EXPECT_NE(std::string::npos, text.find(": USB Device Plugged IN = \"6-unknown\"")) << text;
    EXPECT_NE(std::string::npos, text.find("*** Could not resolve source type for a given port ref.")) << text;

    // A device needing new firmware while the conflict dialog runs is
    // destroyed at once; without the dialog it stays. With a box open no
    // default text is asked for.
    C().mPortSourceType = 34;
    // The plan is used up by now, so the new sources have version 1.0, which is below the 3.0 they
    // require.
    C().mRequiredFirmwareVersion = 3.0;
    for (bool dialog : {true, false})
    {
        C().mSources.clear();
        C().SetConflictDialogRunning(dialog);
        GMessenger::ClearPendingMessages();
        CWinTarn::GetApp()->PushInAMessageBox();
        // The two rounds use different Locations. The source of one round can then not pass for
        // the owner of the port in the other, and each plug-in goes the whole way to a new source.
        GPortRef old = USBPort(dialog ? L"6-old-a" : L"6-old-b");
        Send(316, &old);
        CWinTarn::GetApp()->PopInAMessageBox();
        EXPECT_EQ(dialog ? 0u : 1u, C().mSources.size());
        EXPECT_TRUE(Pending(516).empty());
    }
    C().SetConflictDialogRunning(false);
}

TEST_F(ControllerMessages, EarlyUnplugsWaitBehindAQueued315)
{
    GPortRef port = USBPort(L"7-1");
    Send(317, &port);
    EXPECT_TRUE(Pending(317).empty()) << "dropped without a 315 queued";

    // A queued 315 means that notifications are about to be accepted. An unplug that comes before
    // it is then not dropped but queued again behind it, so that it is handled once the controller
    // is ready.
    GMessenger::PostMessageToObject(4, 315, "test", __FILE__, __LINE__);
    Send(317, &port);
    const std::vector<SPendingMessage> queued = Pending(317);
    ASSERT_EQ(1u, queued.size());
    // The port reference belongs to the sender and may be gone by the time the message is
    // delivered. So the queued message carries a copy and owns it, as the flag below says.
    EXPECT_NE(static_cast<void*>(&port), queued[0].data) << "its own copy";
    EXPECT_TRUE(queued[0].ownsData);
    EXPECT_EQ(L"7-1", static_cast<GPortRef*>(queued[0].data)->GetLocation());

    // Delivered after the 315: the device is gone.
    PlugSource* source = AddDeviceSource(34, port);
    (void)source;
    // The 315 is delivered first and opens the controller for notifications. The unplug behind it
    // then finds the source on 7-1, stops all activity and destroys the source.
    GMessenger::DeliverAllPendingMessages();
    EXPECT_TRUE(C().AreDeviceNotificationsAccepted());
    // The destruction asks (300) for the live readouts to start again.
    EXPECT_EQ((std::vector<std::wstring>{L"StopDUDActivity 0", L"DestroyDUDSource 1", L"StartLiveReadouts"}),
              C().mCalls);
    EXPECT_TRUE(C().mSources.empty());
}

TEST_F(ControllerMessages, UnplugsLeaveUpdatingSourcesAndLostLinksShowTheDialog)
{
    Send(315);
    GPortRef port = USBPort(L"8-1");
    PlugSource* source = AddDeviceSource(41, port);
    ScopedDialogDouble lost(&GDialogs::DoBrightwingLostSignalDlg,
                            [&](ZIVASource* shown)
                            {
                                EXPECT_EQ(source, shown);
                                return true;
                            });
    // While a source is updating its firmware, neither the unplug (317) nor the lost link (319)
    // may touch it: no call, no dialog. The same two messages take effect as soon as the mark is
    // taken away.
    source->SetUpdatingFirmware(true);
    Send(317, &port);
    Send(319, &port);
    EXPECT_TRUE(C().mCalls.empty());
    EXPECT_EQ(0, lost.Calls());

    source->SetUpdatingFirmware(false);
    Send(319, &port);
    EXPECT_EQ(1, lost.Calls());
    EXPECT_TRUE(C().mCalls.empty()) << "a lost link keeps its source";
    EXPECT_EQ(1u, Pending(516).size());

    Send(317, &port);
    // The destruction is the same as in the test before, but here the queue is not delivered. The
    // 300 it posts therefore stays waiting and no StartLiveReadouts follows.
    EXPECT_EQ((std::vector<std::wstring>{L"StopDUDActivity 0", L"DestroyDUDSource 1"}), C().mCalls);
}

// Collect handlers on worker threads report the trigger while the main
// thread reads the flags: exactly one report takes a pending trigger.
TEST_F(ControllerMessages, ExactlyOneThreadTakesThePendingTrigger)
{
    // A race shows itself by chance, so one round would prove little. Each round sets up both
    // flags anew and uses its number as the tick, so a tick left over from the round before is
    // noticed.
    for (int round = 0; round < 200; ++round)
    {
        C().SetTriggerPending(true);
        C().SetTriggerArmed(true);
        std::atomic<int> taken{0};
        std::atomic<int> done{0};
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (int i = 0; i < 4; ++i)
            threads.emplace_back(
                [&]
                {
                    // The threads wait for go, so that all four reach TakeTriggerPending as close
                    // together as possible. Started one by one, the first could be done before the
                    // last exists.
                    while (!go)
                        std::this_thread::yield();
                    // Asking and clearing have to be one step. If a thread first read the flag and
                    // then cleared it, two threads could both find it set, and both would write
                    // the tick and the wait time below.
                    if (C().TakeTriggerPending())
                    {
                        C().SetTriggerTick(static_cast<std::uint32_t>(round));
                        C().SetTriggerWaitTime(0.25);
                        C().SetTriggerArmed(false);
                        ++taken;
                    }
                    ++done;
                });
        go = true;
        // The main thread's ticks read the flags meanwhile.
        while (done < 4)
            (void)(C().IsTriggerPending() || C().IsTriggerArmed() || C().GetTriggerWaitTime() > 1.0 ||
                   C().GetTriggerTick() == 12345u);
        // All threads are joined before the assertion. A failed ASSERT leaves the test at once,
        // and destroying a std::thread that has not been joined ends the whole program.
        for (std::thread& thread : threads)
            thread.join();
        ASSERT_EQ(1, taken.load()) << "round " << round;
        EXPECT_EQ(static_cast<std::uint32_t>(round), C().GetTriggerTick());
        EXPECT_FALSE(C().IsTriggerPending());
        EXPECT_FALSE(C().IsTriggerArmed());
    }
}

// --- Source-ID helpers: the lists, look-ups and stops the rest of the
// controller builds on ---

#include "FakeTransport.h"

#include <sstream>

namespace
{
// A test family that writes its stops and shutdown steps into a shared log,
// answers the remote set-up question as told and opens a fake transport.
class LoggingSource : public TestDeviceSource
{
public:
    LoggingSource(int type, GStdObject* parent, std::vector<std::wstring>& log)
        : TestDeviceSource(type, parent), mLog(log)
    {
    }
    int InitDevice(const GPortRef* portRef) override
    {
        // The transport works on mDevice, which is a member of the source. A test can thus set
        // failOpen before the opening and still read the state of the device after the transport
        // has been closed. The call itself reports success; a failed opening shows in
        // mDevice.open.
        mDeviceIO = new FakeTransport(this, portRef, mDevice);
        return 0;
    }
    // The device number marks a source whose device opened.
    void OpenDevice(const GPortRef* portRef) override
    {
        TestDeviceSource::OpenDevice(portRef);
        // The number is set under the condition that the fake really opened. With failOpen it
        // stays unset, and the source does not pass for connected.
        if (mDevice.open)
            SetDeviceNumber(1);
    }
    void DUDStopCollection() override
    {
        Note(L"stop collection");
        TestDeviceSource::DUDStopCollection();
    }
    int DUDStopLiveReadouts() override
    {
        // The stop is noted and then carried out by the base, so the log shows the order while the
        // state of the source changes as it does in use.
        Note(L"stop live");
        return TestDeviceSource::DUDStopLiveReadouts();
    }
    void DUDBeginShutdown() override { Note(L"begin shutdown"); }
    void DUDFinishShutdown() override { Note(L"finish shutdown"); }
    bool SupportsRemoteSetup() override { return mRemoteSetup; }
    int DUDTestConnection() override
    {
        Note(L"test connection");
        return mTestResult;
    }
    void DUDResetInterface() override { Note(L"reset"); }
    std::wstring GetDeviceID() override { return L"device on " + GetPortRef().GetLocation(); }
    // A family whose Disconnect leaves the source's activity running.
    void Disconnect() override
    {
        Note(L"disconnect");
        if (!mBareDisconnect)
            return TestDeviceSource::Disconnect();
        // This branch closes the transport and nothing else. The stops are left out on purpose:
        // when they appear in the log all the same, they come from the caller and not from here.
        CloseDeviceIO();
        DeleteDevice();
    }
    void DUDSavePowerMode() override { Note(L"save power mode"); }
    void DUDPowerAlwaysOn() override { Note(L"power always on"); }
    int GetSensorOrder(ZIVASensor* sensor) override
    {
        // The negative sign turns the order of the base around: of two sensors on one source, the
        // one that came first now comes last. This lets a test tell the source's own order from a
        // plain sort by channel.
        return mReversedOrder ? -TestDeviceSource::GetSensorOrder(sensor) : TestDeviceSource::GetSensorOrder(sensor);
    }
    bool AllowsSensorCalibration() override { return mAllowsCalibration; }
    bool CalibratesAsOneUnit() override { return mAsOneUnit; }
    bool IsFastPeriod(double, const GCollectionRecord*) override { return mFast; }

    // The name is read at the moment of the call, so a source has to have its name before it does
    // anything worth checking. The entries read like a stop live.
    void Note(const std::wstring& what) { mLog.push_back(GetName() + L" " + what); }

    bool mRemoteSetup = false;
    int mTestResult = 0;
    bool mBareDisconnect = false;
    bool mReversedOrder = false;
    bool mAllowsCalibration = true;
    bool mAsOneUnit = false;
    bool mFast = false;
    FakeDevice mDevice;

private:
    // The sources do not own the log but write into the one of the fixture, so that the entries of
    // several sources stand in the order they happened. The log has to outlive each source, since
    // a source also writes while it is being deleted.
    std::vector<std::wstring>& mLog;
};

// The real controller, with the operations of other steps that its helpers
// call written into the log.
class HelperController : public ZIVABrain
{
public:
    explicit HelperController(std::vector<std::wstring>& log) : mLog(log) {}
    void StopAllLiveReadouts() override { mLog.push_back(L"all live readouts"); }
    void StopCollection() override { mLog.push_back(L"collection"); }
    void StopDropCounterCalibration() override { mLog.push_back(L"drop counter"); }
    void DestroyDUDSource(int sourceID, bool update) override
    {
        // The ID is noted and the real destruction follows, so a test can check both the order of
        // the calls and what is left afterwards.
        mDestroyed.push_back(sourceID);
        ZIVABrain::DestroyDUDSource(sourceID, update);
    }
    void RemoveSensorFromChannel(int sourceID, int channel, bool force, bool keep) override
    {
        // The word flags is added when force or keep is set. An expected entry without it, such as
        // remove channel 1, therefore also states that both were false.
        mLog.push_back(L"remove channel " + std::to_wstring(channel) + (force || keep ? L" flags" : L""));
        ZIVABrain::RemoveSensorFromChannel(sourceID, channel, force, keep);
    }
    void SensorSetupHasChanged(bool) override { mLog.push_back(L"set-up changed"); }
    void SetDropCounterSourceID(int id) { mDropCounterSourceID = id; }
    void SetCollecting(bool on) { mCollecting = on; }

    // The fixture's, which outlives the brain: the sources log their shutdown into it.
    std::vector<std::wstring>& mLog;
    std::vector<int> mDestroyed;
};

// A source server whose factory makes logging sources of the type codes
// that have no family here, failing to open or to answer as told.
class LoggingServer : public GSourceServer
{
public:
    LoggingServer(GStdObject* parent, std::vector<std::wstring>& log) : GSourceServer(parent), mLog(log) {}
    GDataSource* NewSource(int type, GStdObject* parent) override
    {
        // Types 32, 38 and 40 get their real families from the base. Tests that create sources
        // through the controller and want the log use other codes, such as 36 or 37. The fixture's
        // Add makes a LoggingSource directly and can use 38 as well.
        if (type == 32 || type == 38 || type == 40)
            return GSourceServer::NewSource(type, parent);
        auto* source = new LoggingSource(type, parent, mLog);
        // The source is opened and tested inside the same CreateDUDSource call that makes it, so a
        // test has no chance to change it in between. The failures are therefore set on the server
        // beforehand and copied here.
        source->mDevice.failOpen = mFailOpen;
        source->mTestResult = mTestResult;
        return source;
    }

    bool mFailOpen = false;
    int mTestResult = 0;

private:
    std::vector<std::wstring>& mLog;
};

// The brain, keeping the source notices it receives: "543 <ID>".
class NoticeBrain : public GApplicationBrain
{
public:
    using GApplicationBrain::GApplicationBrain;
    int Message(int message, void* data) override
    {
        // The four notices from 542 to 545 carry a pointer to the source ID. The ID is written out
        // at once, as the pointer need not be valid later, and the message then takes its normal
        // way.
        if (message >= 542 && message <= 545 && data)
            mNotices.push_back(std::to_wstring(message) + L" " + std::to_wstring(*static_cast<int*>(data)));
        return GApplicationBrain::Message(message, data);
    }
    std::vector<std::wstring> mNotices;
};

class SourceHelpers : public BrainFixture
{
protected:
    struct Factory : GTopLevelObjectFactory
    {
        explicit Factory(std::vector<std::wstring>& log) : log(log) {}
        ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return made = new HelperController(log); }
        GSourceServer* CreateSourceServer(GApplicationBrain& brain) const override
        {
            return server = new LoggingServer(&brain, log);
        }
        std::vector<std::wstring>& log;
        mutable HelperController* made = nullptr;
        mutable LoggingServer* server = nullptr;
    };

    SourceHelpers()
    {
        // B() casts the brain to NoticeBrain without a check, which is right because the brain is
        // made as one here.
        MakeBrainOf<NoticeBrain>(mFactory);
        GMessenger::ClearPendingMessages();
    }
    NoticeBrain& B() { return static_cast<NoticeBrain&>(Brain()); }
    LoggingServer& TestServer() { return *mFactory.server; }
    // A source of one of the real families, or an ID that is not known, gives null here, so this
    // fits the sources that the logging factory made.
    LoggingSource* Logging(int id) { return dynamic_cast<LoggingSource*>(C().GetSourceByID(id, false)); }
    // The brain is deleted here and not left to the base class. Deleting it stops the sources, and
    // they write into mLog; by the time the base destructor runs, mLog is already gone.
    ~SourceHelpers() override { DeleteBrain(); }

    HelperController& C() { return *mFactory.made; }
    GSourceServer& Server() { return *Brain().GetSourceServer(); }

    // A source named after its test role, on the port (none: offline),
    // opened when it has a port and open is set.
    LoggingSource* Add(int type, const std::wstring& name, const GPortRef& port = GPortRef(), bool open = false)
    {
        // This way goes around CreateDUDSource: the test chooses the name, a Location is not
        // checked for being taken, and the connection is not tested. A port without open gives a
        // source that has a port but no open device, which several tests below need.
        auto* source = new LoggingSource(type, &Server(), mLog);
        source->SetName(name);
        source->SetPortRef(port);
        Server().AddSource(source);
        if (open)
        {
            source->OpenDevice(&port);
            source->SetDeviceNumber(1);
        }
        return source;
    }

    std::vector<std::wstring> mLog;
    // The factory keeps a reference to mLog and hands it to everything it makes, so it is declared
    // after the log.
    Factory mFactory{mLog};
};
} // namespace

TEST(SourceHelpersWithoutServer, EveryListIsEmptyAndNothingIsFound)
{
    GApplicationBrain brain{TopLevelObjects(TopLevelObjects::kNone)};
    ZIVABrain controller;
    ASSERT_EQ(nullptr, brain.GetSourceServer());
    std::vector<int> ids = {7};
    for (auto list : {&ZIVABrain::GetDUDSourceIDs, &ZIVABrain::GetOnlineDUDSourceIDs,
                      &ZIVABrain::GetOfflineDUDSourceIDs, &ZIVABrain::GetRemoteSetupSourceIDs})
    {
        // The list gets an entry again in each round. Otherwise the first function would have
        // emptied it, and the other three would pass without doing anything.
        ids = {7};
        (controller.*list)(ids, 0);
        EXPECT_TRUE(ids.empty());
    }
    EXPECT_FALSE(controller.HasOnlineSource());
    EXPECT_EQ(0, controller.FindSourceIDByPortRef(GPortRef(2, L"usb-1", L"Device")));
    EXPECT_FALSE(controller.IsPortInUse(L"Device"));
    std::vector<std::wstring> descriptions = {L"old"};
    controller.GetSourceDescriptions(descriptions, 0);
    EXPECT_TRUE(descriptions.empty());
    EXPECT_EQ(0, controller.GetSourceIDByIndex(0));
}

TEST_F(SourceHelpers, ListsKeepChildOrderAndTheirConditions)
{
    LoggingSource* offline = Add(38, L"offline");
    LoggingSource* usb = Add(38, L"usb", GPortRef(2, L"usb-1", L"Device"), true);
    // This source has a port but its device is not open. It is the case that falls between the
    // lists: not online, because nothing is open, and not offline, because it has a port. It shows
    // up in the list of all sources alone.
    LoggingSource* closed = Add(39, L"closed", GPortRef(0, L"/dev/ttyS0", L"COM1"));
    LoggingSource* remoteUSB = Add(39, L"remote", GPortRef(2, L"usb-2", L"Device 2"), true);
    LoggingSource* remoteOffline = Add(39, L"remote offline");
    remoteUSB->mRemoteSetup = true;
    // Support for the remote set-up is not enough by itself: this source has it but no port, and
    // the list of remote set-up sources leaves it out.
    remoteOffline->mRemoteSetup = true;
    const int o = offline->GetID(), u = usb->GetID(), c = closed->GetID(), r = remoteUSB->GetID(),
              ro = remoteOffline->GetID();

    struct Case
    {
        void (ZIVABrain::*list)(std::vector<int>&, int) const;
        int filter;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {&ZIVABrain::GetDUDSourceIDs, 0, {o, u, c, r, ro}},
        {&ZIVABrain::GetDUDSourceIDs, 39, {c, r, ro}},
        {&ZIVABrain::GetOnlineDUDSourceIDs, 0, {u, r}},
        {&ZIVABrain::GetOnlineDUDSourceIDs, 38, {u}},
        {&ZIVABrain::GetOfflineDUDSourceIDs, 0, {o, ro}},
        {&ZIVABrain::GetRemoteSetupSourceIDs, 0, {r}},
        {&ZIVABrain::GetRemoteSetupSourceIDs, 38, {}},
    };
    for (const Case& c : cases)
    {
        std::vector<int> ids = {999};
        (C().*c.list)(ids, c.filter);
        EXPECT_EQ(c.expected, ids) << "filter " << c.filter;
    }

    std::vector<std::wstring> descriptions;
    C().GetSourceDescriptions(descriptions, 0);
    ASSERT_EQ(5u, descriptions.size()) << "offline sources are described too";
    EXPECT_EQ(offline->GetSourceDescription(false), descriptions[0]);
    EXPECT_NE(std::wstring::npos, descriptions[0].find(L"offline"));
    EXPECT_EQ(remoteOffline->GetSourceDescription(false), descriptions[4]);
    C().GetSourceDescriptions(descriptions, 39);
    EXPECT_EQ((std::vector<std::wstring>{closed->GetSourceDescription(false), remoteUSB->GetSourceDescription(false),
                                         remoteOffline->GetSourceDescription(false)}),
              descriptions);
}

TEST_F(SourceHelpers, PortsAreFoundByTypeAndExactLocationAndInUseByExactDisplayName)
{
    Add(38, L"offline");
    const int usb = Add(38, L"usb", GPortRef(2, L"usb-1", L"Device"))->GetID();
    const int serial = Add(39, L"serial", GPortRef(0, L"/dev/ttyS0", L"COM1"))->GetID();
    Add(39, L"nameless", GPortRef(2, L"usb-3", L""));

    struct PortCase
    {
        GPortRef port;
        int expected;
    };
    // A port is matched by its type and its Location, letter by letter. The display name is
    // ignored, so the first row finds its source under another name, while USB-1 in capitals and
    // the same Location under port type 3 find none.
    const PortCase ports[] = {
        {GPortRef(2, L"usb-1", L"Other name"), usb},
        {GPortRef(0, L"/dev/ttyS0", L""), serial},
        {GPortRef(3, L"usb-1", L"Device"), 0},
        {GPortRef(2, L"USB-1", L"Device"), 0},
        {GPortRef(2, L"usb-9", L"Device"), 0},
    };
    for (const PortCase& c : ports)
        EXPECT_EQ(c.expected, C().FindSourceIDByPortRef(c.port)) << c.port.GetLocation();

    struct NameCase
    {
        std::wstring name;
        bool inUse;
    };
    // Here the display name counts and the Location does not: usb-1 is not in use as a name. The
    // empty name is not in use either, although one of the sources has a port with just that name.
    const NameCase names[] = {{L"Device", true}, {L"COM1", true}, {L"device", false}, {L"", false}, {L"usb-1", false}};
    for (const NameCase& c : names)
        EXPECT_EQ(c.inUse, C().IsPortInUse(c.name)) << c.name;
}

TEST_F(SourceHelpers, HasOnlineSourceNeedsAPort)
{
    EXPECT_FALSE(C().HasOnlineSource());
    Add(38, L"offline");
    EXPECT_FALSE(C().HasOnlineSource());
    Add(38, L"serial", GPortRef(0, L"/dev/ttyS0", L"COM1"));
    // This question is more generous than the list of online sources, which leaves out a port
    // whose device is not open.
    EXPECT_TRUE(C().HasOnlineSource()) << "a port is enough, open or not";
}

// An index past the list (the digital control unit asks for the first
// source even when there is none) answers no source, with a trace, instead
// of ending the program.
TEST_F(SourceHelpers, AnIndexPastTheListAnswersNoSourceWithATrace)
{
    std::wostringstream traces;
    GUtils::SetDebugDumpStream(&traces);
    EXPECT_EQ(0, C().GetSourceIDByIndex(0));
    // The stream is a local variable, so the traces are turned away from it before anything else
    // can be written there after the test.
    GUtils::SetDebugDumpStream(nullptr);
    EXPECT_NE(std::wstring::npos, traces.str().find(L"No device source at index 0"));

    const int first = Add(38, L"a")->GetID();
    const int second = Add(39, L"b")->GetID();
    EXPECT_EQ(first, C().GetSourceIDByIndex(0));
    EXPECT_EQ(second, C().GetSourceIDByIndex(1));
    EXPECT_EQ(0, C().GetSourceIDByIndex(2));
}

TEST_F(SourceHelpers, StoppingAllOrOneSource)
{
    LoggingSource* a = Add(38, L"a", GPortRef(2, L"usb-1", L"A"), true);
    LoggingSource* b = Add(38, L"b", GPortRef(2, L"usb-2", L"B"), true);
    C().SetDropCounterSourceID(b->GetID());

    struct Case
    {
        int sourceID;
        std::vector<std::wstring> expected;
    };
    // An ID of 0 stops everything through the controller's own operations. A real ID stops that
    // source's readouts and its collection, and the drop counter calibration as well if it runs on
    // that source, which is true for b and not for a.
    const Case cases[] = {
        {0, {L"all live readouts", L"collection", L"drop counter"}},
        {a->GetID(), {L"a stop live", L"a stop collection"}},
        {b->GetID(), {L"b stop live", L"b stop collection", L"drop counter"}},
    };
    for (const Case& c : cases)
    {
        C().mLog.clear();
        C().StopDUDActivity(c.sourceID);
        EXPECT_EQ(c.expected, C().mLog) << "source " << c.sourceID;
    }
    EXPECT_ASSERTION(C().StopDUDActivity(12345), "ZIVABrain::GetSourceByID");
}

TEST_F(SourceHelpers, ShutdownPassesLeaveSourcesUpdatingTheirFirmware)
{
    Add(38, L"a");
    Add(38, L"updating")->SetUpdatingFirmware(true);
    Add(39, L"c");
    C().mLog.clear();
    C().BeginShutdownAllSources();
    C().FinishShutdownAllSources();
    // Every source begins its shutdown before the first one finishes, so the two passes are not
    // mixed. The source that is updating its firmware is left out of both.
    EXPECT_EQ((std::vector<std::wstring>{L"a begin shutdown", L"c begin shutdown", L"a finish shutdown",
                                         L"c finish shutdown"}),
              C().mLog);
}

TEST_F(SourceHelpers, TemporarySourcesAreDestroyedFromOneSnapshot)
{
    LoggingSource* first = Add(38, L"first", GPortRef(2, L"usb-1", L"A"), true);
    LoggingSource* kept = Add(38, L"kept", GPortRef(2, L"usb-2", L"B"), true);
    LoggingSource* second = Add(39, L"second", GPortRef(2, L"usb-3", L"C"), true);
    LoggingSource* closed = Add(39, L"closed", GPortRef(2, L"usb-4", L"D"));
    for (LoggingSource* source : {first, second, closed})
        source->SetTemporarySource(true);
    // The IDs are read now, because the pointers of the destroyed sources can no longer be used
    // after the call.
    const int firstID = first->GetID(), secondID = second->GetID(), keptID = kept->GetID(),
              closedID = closed->GetID();

    C().DestroyTemporarySources();
    // Three sources are marked temporary, but two are destroyed. The third has a port and no open
    // device, and it stays together with the one that was not marked.
    EXPECT_EQ((std::vector<int>{firstID, secondID}), C().mDestroyed);
    std::vector<int> ids;
    C().GetDUDSourceIDs(ids, 0);
    EXPECT_EQ((std::vector<int>{keptID, closedID}), ids);
}

namespace
{
// A sensor of the controller's own sensor list, on the source.
ZIVASensor* AddListedSensor(ZIVABrain& controller, int sourceID)
{
    auto* sensor = new ZIVASensor();
    sensor->SetSourceID(sourceID);
    EXPECT_TRUE(controller.InsertObject(sensor, 0, false));
    return sensor;
}
} // namespace

TEST_F(SourceHelpers, RenumberedSourcesReachEverySensorAsOneMapping)
{
    // All the pairs are applied to the old IDs in one go. In the chain, the sensor of 100 ends at
    // 101; applying the pairs one after the other would take it on to 102. The swap and the
    // rotation would collapse in the same way, and two different sources would end up under one
    // ID.
    const struct
    {
        const char* name;
        std::vector<std::pair<int, int>> changes;
        std::vector<int> before, after;
    } cases[] = {
        {"a chain moves each source once", {{100, 101}, {101, 102}}, {100, 101, 102}, {101, 102, 102}},
        {"a swap stays a swap", {{100, 101}, {101, 100}}, {100, 101, 103}, {101, 100, 103}},
        {"the first pair of an old ID wins", {{100, 101}, {100, 105}}, {100, 105}, {101, 105}},
        {"a three-way rotation", {{100, 101}, {101, 102}, {102, 100}}, {100, 101, 102}, {101, 102, 100}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        C().DeleteAllSensors();
        std::vector<ZIVASensor*> sensors;
        for (int id : c.before)
            sensors.push_back(AddListedSensor(C(), id));
        for (const auto& [oldID, newID] : c.changes)
            C().AddSourceIDChange(oldID, newID);

        C().HandleSensorSourceIDChanges();
        std::vector<int> after;
        for (const ZIVASensor* sensor : sensors)
            after.push_back(sensor->GetSourceID());
        EXPECT_EQ(c.after, after);
        // The list of changes has to be empty after use. A pair that stayed would be applied again
        // the next time and would move sensors that already have their new ID.
        EXPECT_TRUE(C().GetSourceIDChanges().empty());
    }
}

TEST_F(SourceHelpers, AChildOfTheSensorListThatIsNoSensorIsAnInternalError)
{
    AddListedSensor(C(), 100);
    ASSERT_TRUE(C().InsertObject(new GStdObject(30, &C()), 0, false));
    C().AddSourceIDChange(100, 101);
    EXPECT_ASSERTION(C().HandleSensorSourceIDChanges(), "ZIVABrain::HandleSensorSourceIDChanges");
}

TEST_F(SourceHelpers, BeforeASaveEverySensorKeepsItsCalibrationInTheDocument)
{
    SSensorRecord catalogue;
    catalogue.userCalibrationSupported = true;
    catalogue.channelKind = 0;
    SCalibrationRecord linear;
    linear.idName = L"V";
    linear.equationType = 1;
    linear.coefficients = {0.0, 2.0};
    linear.units = linear.prettyUnits = L"V";
    // The calibration starts with storage kind 2. After message 135 the list of each sensor has to
    // hold one of kind 3 with the same coefficients, which is the form looked for below.
    linear.storageKind = 2;
    std::vector<ZIVASensor*> sensors;
    for (int sourceID : {100, 200})
    {
        ZIVASensor* sensor = AddListedSensor(C(), sourceID);
        sensor->SetSensorMapRecord(catalogue);
        sensor->SetCurrentCalibration(linear);
        sensors.push_back(sensor);
    }

    EXPECT_EQ(0, C().Message(135, nullptr));
    for (const ZIVASensor* sensor : sensors)
    {
        const std::vector<SCalibrationRecord> list = sensor->GetCalibrationList();
        const auto kept = std::find_if(list.begin(), list.end(),
                                       [](const SCalibrationRecord& r) { return r.storageKind == 3; });
        ASSERT_NE(list.end(), kept) << "sensor " << sensor->GetSourceID();
        EXPECT_EQ((std::vector<double>{0.0, 2.0}), kept->coefficients);
    }
}

// --- Sensor look-ups: display order, categories and the sensor behind a
// channel or a column ---

namespace
{
SSensorRecord SensorRecord(const std::wstring& idName, int channelKind, int channelType, int typeCode)
{
    SSensorRecord record;
    record.idName = idName;
    record.channelKind = channelKind;
    record.channelType = channelType;
    record.typeCode = typeCode;
    return record;
}

// A sensor of the record on the channel of the source, appended to the
// controller's sensor list.
ZIVASensor* AddSensorOn(ZIVABrain& controller, int sourceID, int channel, const SSensorRecord& record = SSensorRecord())
{
    auto* sensor = new ZIVASensor();
    sensor->SetSensorMapRecord(record);
    sensor->SetSourceID(sourceID);
    sensor->SetChannelIndex(channel);
    controller.InsertSensor(sensor);
    return sensor;
}

using Sensors = std::vector<ZIVASensor*>;
} // namespace

TEST_F(SourceHelpers, SensorsComeGroupedBySourceThenInTheirSourcesOrderAndAnOrphanKeepsItsPlace)
{
    const int a = Add(38, L"a")->GetID();
    LoggingSource* reversed = Add(39, L"b");
    reversed->mReversedOrder = true;
    const int b = reversed->GetID();
    // The sources are grouped in the order of their IDs, and the expected lists below put a first.
    // This makes sure that the server really numbered them that way.
    ASSERT_LT(a, b);
    ZIVASensor* b1 = AddSensorOn(C(), b, 1);
    ZIVASensor* a2 = AddSensorOn(C(), a, 2);
    ZIVASensor* orphan = AddSensorOn(C(), 987654, 1);
    ZIVASensor* a1 = AddSensorOn(C(), a, 1);
    ZIVASensor* b2 = AddSensorOn(C(), b, 2);

    Sensors sensors = {nullptr};
    C().GetSensorPtrVector(sensors, std::wstring(), 0);
    // The sensors were added as b1, a2, orphan, a1, b2. The orphan's source does not exist, so
    // there is nothing to sort it by and it keeps the third place, while the others are sorted
    // around it. Source b turns its own order around, hence b2 before b1.
    EXPECT_EQ((Sensors{a1, a2, orphan, b2, b1}), sensors);
    C().GetSensorPtrVector(sensors, 0, b);
    EXPECT_EQ((Sensors{b2, b1}), sensors) << "the source's own order";
    C().GetSensorPtrVector(sensors, 13, 0);
    EXPECT_TRUE(sensors.empty());
    EXPECT_EQ(a2, C().GetSensorForChannelIndex(a, 2));
    EXPECT_EQ(nullptr, C().GetSensorForChannelIndex(a, 3));

    Sensors given = {b1, a1};
    // The list is sorted in place and keeps its entries: a list with two sensors comes back with
    // the same two, in display order. A null pointer is an internal error.
    C().SortSensorPtrs(&given);
    EXPECT_EQ((Sensors{a1, b1}), given);
    EXPECT_ASSERTION(C().SortSensorPtrs(nullptr), "ZIVABrain::SortSensorPtrs");
    ASSERT_TRUE(C().InsertObject(new GStdObject(30, &C()), 0, false));
    EXPECT_ASSERTION(C().GetSensorPtrVector(sensors, 0, 0), "ZIVABrain::GetSensorList");
}

TEST_F(SourceHelpers, CategoriesTypesAndFamiliesSelectTheirSensors)
{
    const int source = Add(38, L"a")->GetID();
    SSensorRecord analog = SensorRecord(L"Temp", 0, 0, 2);
    analog.zeroSupported = true;
    analog.unitConversions.resize(1);
    analog.sensorFamily = L"Temperature";
    SSensorRecord gate = SensorRecord(L"VPG", 1, 1, 7);
    // The gate differs from the other digital inputs in its type code and in this flag. It is the
    // sensor that categories 4, 8 and 10 leave out.
    gate.userRemoteSupported = false;
    ZIVASensor* a = AddSensorOn(C(), source, 1, analog);
    ZIVASensor* md = AddSensorOn(C(), source, 2, SensorRecord(L"MD", 1, 1, 6));
    ZIVASensor* rotary = AddSensorOn(C(), source, 3, SensorRecord(L"RMS", 1, 1, 11));
    ZIVASensor* count = AddSensorOn(C(), source, 4, SensorRecord(L"QDC", 1, 1, 10));
    ZIVASensor* g = AddSensorOn(C(), source, 5, gate);
    ZIVASensor* out = AddSensorOn(C(), source, 6, SensorRecord(L"DCU", 1, 2, 12));

    // Each category is a filter over the same six sensors. Category 1 drops the sensor with
    // channel type 2, category 2 keeps channel kind 0, and 5 keeps the inputs of kind 1. 11 and 12
    // keep the one sensor that was given zero support and a unit conversion. 13 and -1 match no
    // sensor and give an empty list, not an error.
    const struct
    {
        int category;
        Sensors expected;
    } cases[] = {
        {0, {a, md, rotary, count, g, out}},
        {1, {a, md, rotary, count, g}},
        {2, {a}},
        {3, {a, md}},
        {4, {a, md, rotary, count}},
        {5, {md, rotary, count, g}},
        {6, {rotary, count, g}},
        {7, {g}},
        {8, {a, md, rotary, count}},
        {10, {a, md, rotary, count}},
        {11, {a}},
        {12, {a}},
        {13, {}},
        {-1, {}},
    };
    Sensors sensors;
    for (const auto& c : cases)
    {
        C().GetSensorPtrVector(sensors, c.category, 0);
        EXPECT_EQ(c.expected, sensors) << "category " << c.category;
        EXPECT_EQ(static_cast<int>(c.expected.size()), C().CountSensorsOfCategory(c.category, source));
    }
    // This count follows category 1 and not category 0, so the output sensor is missing from it:
    // five of the six.
    EXPECT_EQ(5, C().GetNumSensors(0)) << "the inputs";
    EXPECT_EQ(0, C().GetNumSensors(source + 1));
    // A plain int selects by category, and wrapping it in SensorType selects by type code. The two
    // must not be mixed up: 12 as a type gives the output sensor, whereas 12 as a category gave
    // the analog one above.
    C().GetSensorPtrVector(sensors, ZIVABrain::SensorType{7}, 0);
    EXPECT_EQ((Sensors{g}), sensors);
    C().GetSensorPtrVector(sensors, ZIVABrain::SensorType{12}, source);
    EXPECT_EQ((Sensors{out}), sensors);
    C().GetSensorPtrVector(sensors, L"MD", 0);
    EXPECT_EQ((Sensors{md}), sensors);
    C().GetSensorFamilyPtrVector(sensors, L"Temperature", 0);
    EXPECT_EQ((Sensors{a}), sensors);
    // An empty family name sets no condition, so all six sensors come back, including those whose
    // record has no family.
    C().GetSensorFamilyPtrVector(sensors, L"", source);
    EXPECT_EQ(6u, sensors.size());
}

TEST_F(SourceHelpers, TemperatureSensorsOfTheThreeFamiliesInDisplayOrder)
{
    const int a = Add(38, L"a")->GetID();
    const int b = Add(39, L"b")->GetID();
    const auto family = [](const std::wstring& name) {
        SSensorRecord record = SensorRecord(L"T", 0, 0, 2);
        record.sensorFamily = name;
        return record;
    };
    // This sensor is added first but sits on the second source, so it has to come last. The result
    // is one list in display order, not three lists by family one after the other, and the Voltage
    // sensor is not in it.
    ZIVASensor* plain = AddSensorOn(C(), b, 1, family(L"Temperature"));
    AddSensorOn(C(), a, 2, family(L"Voltage"));
    ZIVASensor* internal = AddSensorOn(C(), a, 3, family(L"Internal Temperature"));
    ZIVASensor* couple = AddSensorOn(C(), a, 1, family(L"Thermocouple"));

    Sensors sensors = {nullptr};
    C().GetTemperatureSensors(sensors, 0);
    EXPECT_EQ((Sensors{couple, internal, plain}), sensors);
    C().GetTemperatureSensors(sensors, b);
    EXPECT_EQ((Sensors{plain}), sensors);
}

TEST_F(SourceHelpers, CalibrateAndZeroOfferNoMiniGCSensorAndOneSpectrometerSensor)
{
    const int plain = Add(36, L"plain")->GetID();
    LoggingSource* gc = Add(37, L"mini GC");
    gc->mAllowsCalibration = false;
    LoggingSource* spectrometer = Add(38, L"spectrometer");
    spectrometer->mAsOneUnit = true;
    ZIVASensor* p1 = AddSensorOn(C(), plain, 1);
    AddSensorOn(C(), gc->GetID(), 1);
    ZIVASensor* s2 = AddSensorOn(C(), spectrometer->GetID(), 2);
    AddSensorOn(C(), spectrometer->GetID(), 3);
    ZIVASensor* p2 = AddSensorOn(C(), plain, 2);

    Sensors sensors;
    C().GetCalibratableSensorPtrs(sensors);
    // The sensor of the source that allows no calibration is missing. The spectrometer calibrates
    // as one unit, so its first sensor stands for both; the two plain sensors are both there.
    EXPECT_EQ((Sensors{p1, p2, s2}), sensors);
}

TEST_F(SourceHelpers, FastCollectionsNeedASourceThatTakesTheIntervalAsFastAndHasSensors)
{
    const struct
    {
        const char* name;
        bool online, fast, withSensor;
        bool fastOnline, fastAny;
    } cases[] = {
        {"online, fast, with a sensor", true, true, true, true, true},
        {"offline, fast, with a sensor", false, true, true, false, true},
        {"online, fast, no sensor", true, true, false, false, false},
        {"online, slow, with a sensor", true, false, true, false, false},
    };
    int port = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        C().DeleteAllSensors();
        // The sources of the case before have to go, since both questions look at all sources. One
        // fast source left over would make every later case true.
        Server().DeleteAllSources();
        LoggingSource* source =
            c.online ? Add(36, L"s", GPortRef(2, L"usb-" + std::to_wstring(++port), L"S"), true) : Add(36, L"s");
        source->mFast = c.fast;
        if (c.withSensor)
            AddSensorOn(C(), source->GetID(), 1);
        // Both questions want a fast source that has a sensor. The first one also wants it online,
        // so the offline source in the second case makes the difference between the two.
        EXPECT_EQ(c.fastOnline, C().IsFastCollectionWithSensors());
        EXPECT_EQ(c.fastAny, C().IsAnySourceFastWithSensors());
    }
}

namespace
{
GColumn* AddColumnTo(GDataSet& dataSet, const std::wstring& name, bool userCreated = false)
{
    auto* column = new GColumn(&dataSet);
    column->SetName(name, false);
    column->SetUserCreated(userCreated);
    dataSet.InsertObject(column, 0, false);
    return column;
}

GDataSet* AddDataSet(GDataWorld& world, bool latest)
{
    auto* dataSet = new GDataSet(&world);
    world.InsertObject(dataSet, 0, false);
    dataSet->SetLatest(latest);
    return dataSet;
}
} // namespace

TEST_F(SourceHelpers, ColumnsFindTheirSensorsAndTheirDisplayRanges)
{
    GDataWorld& world = *Brain().GetDataWorld();
    GDataSet* latest = AddDataSet(world, true);
    GColumn* time = AddColumnTo(*latest, L"Time");
    time->SetMatchTag(L"Time");
    const int c1 = AddColumnTo(*latest, L"Pressure")->GetID();
    const int shared = AddColumnTo(*latest, L"Shared")->GetID();
    const int c3 = AddColumnTo(*latest, L"Force")->GetID();
    const int plain = AddColumnTo(*latest, L"Notes", true)->GetID();
    const int a = Add(38, L"a")->GetID();
    const int b = Add(39, L"b")->GetID();
    // Listed before the first in the sensor list, after it in display order.
    ZIVASensor* second = AddSensorOn(C(), b, 1);
    // The shared column is the second one for both sensors. It is the primary column of neither,
    // which is why the look-ups by primary column answer null and 0 for it below, while the
    // look-up of the owner still finds a sensor.
    second->SetSensorColumnIDs({c3, shared});
    ZIVASensor* first = AddSensorOn(C(), a, 1);
    first->SetSensorColumnIDs({c1, shared});
    SCalibrationRecord calibration;
    calibration.idName = L"kPa";
    calibration.equationType = 1;
    calibration.coefficients = {0.0, 1.0};
    calibration.yMin = -10.0;
    calibration.yMax = 30.0;
    first->SetCurrentCalibration(calibration);

    // Display order puts source a before source b, so the sensor on b is the later one, although
    // it was added first. When two sensors claim a column, the later one is taken.
    EXPECT_EQ(second, C().GetSensorOwningColumn(shared)) << "the later in display order";
    EXPECT_EQ(first, C().GetSensorOwningColumn(c1));
    EXPECT_EQ(nullptr, C().GetSensorOwningColumn(plain));
    EXPECT_EQ(first, C().GetSensorForColumnID(c1));
    EXPECT_EQ(nullptr, C().GetSensorForColumnID(shared)) << "not a primary column";
    EXPECT_EQ(b, C().GetSourceIDForColumnID(c3));
    EXPECT_EQ(0, C().GetSourceIDForColumnID(shared));
    EXPECT_EQ(c1, C().GetColumnIDForChannel(a, 1));
    EXPECT_EQ(0, C().GetColumnIDForChannel(a, 2));

    GCollectionRecord* record = C().GetCollectionRecord(true);
    const struct
    {
        const char* name;
        int column, mode;
        double minimum, maximum;
    } cases[] = {
        {"the sensor's range", c1, 0, -10.0, 30.0},
        {"no sensor", plain, 0, 0.0, 100.0},
        {"time, time based: the length", time->GetID(), 0, 0.0, 12.0},
        {"time, events with entry: the samples", time->GetID(), 1, 0.0, 25.0},
    };
    for (const auto& c : cases)
    {
        record->SetCollectMode(c.mode);
        record->SetDuration(12.0);
        record->SetNumSamples(25);
        double minimum = -1.0, maximum = -1.0;
        C().GetDisplayRangeForColumn(c.column, &minimum, &maximum);
        EXPECT_EQ(c.minimum, minimum) << c.name;
        EXPECT_EQ(c.maximum, maximum) << c.name;
    }
    std::vector<double> midpoints;
    C().GetSensorRangeMidpoints(midpoints, 0, a);
    // The middle of the calibration range is (-10 + 30) / 2 = 10. The filter names source a, so
    // the sensor on b adds no second value.
    EXPECT_EQ((std::vector<double>{10.0}), midpoints);
}

// Message 357 keeps editing away from the columns a running collection fills.
TEST_F(SourceHelpers, ColumnsTheCollectionFillsAreRefusedOnlyWhileCollecting)
{
    GDataWorld& world = *Brain().GetDataWorld();
    GDataSet* latest = AddDataSet(world, true);
    GColumn* sensorColumn = AddColumnTo(*latest, L"Pressure");
    GColumn* userColumn = AddColumnTo(*latest, L"Notes", true);
    GDataSet* other = AddDataSet(world, false);
    GColumn* unrelated = AddColumnTo(*other, L"Old", true);
    GColumn* computed = AddColumnTo(*other, L"Twice", true);
    auto* calc = new GCalcColumnSource(&Server());
    Server().AddSource(calc);
    // The calculated column lies in the other run but reads a column of the latest one. It changes
    // while the collection runs, although its own run does not, and so it has to be refused as
    // well.
    calc->SetEquation(L"2*\"" + sensorColumn->GetQualifiedName() + L"\"");
    calc->SetOutputColumnID(computed->GetID());
    computed->SetDataSourceID(calc->GetID());
    // The equation is parsed now, so that the columns it depends on are known before message 357
    // asks about them.
    calc->EnsureParsed();

    const struct
    {
        const char* name;
        bool collecting, hasLatest;
        GColumn* column;
        bool zeroed;
    } cases[] = {
        {"a sensor column of the latest run", true, true, sensorColumn, true},
        {"a user column of the latest run", true, true, userColumn, false},
        {"a column calculated from the latest run", true, true, computed, true},
        {"a column of another run", true, true, unrelated, false},
        {"without a latest run, every column", true, false, unrelated, true},
        {"not collecting", false, true, sensorColumn, false},
        {"not collecting, calculated", false, true, computed, false},
    };
    for (const auto& c : cases)
    {
        C().SetCollecting(c.collecting);
        latest->SetLatest(c.hasLatest);
        // The message writes its answer into the variable it is given, so each case starts with a
        // fresh copy of the column ID.
        int id = c.column->GetID();
        EXPECT_EQ(0, C().Message(357, &id));
        EXPECT_EQ(c.zeroed ? 0 : c.column->GetID(), id) << c.name;
    }
    C().SetCollecting(false);
}

TEST_F(SourceHelpers, ASensorShowsLiveWhenALatestColumnOnItsPrimaryShowsItsReadout)
{
    GDataWorld& world = *Brain().GetDataWorld();
    GDataSet* latest = AddDataSet(world, true);
    GColumn* column = AddColumnTo(*latest, L"Pressure");
    const int a = Add(38, L"a")->GetID();
    ZIVASensor* sensor = AddSensorOn(C(), a, 1, SensorRecord(L"P", 0, 0, 2));
    sensor->SetSensorColumnIDs({column->GetID()});
    SCalibrationRecord calibration;
    calibration.idName = L"kPa";
    calibration.equationType = 1;
    calibration.coefficients = {0.0, 1.0};

    const struct
    {
        const char* name;
        bool calibrated, calibrationLive, columnLive;
        bool shown;
    } cases[] = {
        {"both show it", true, true, true, true},
        {"the column does not", true, true, false, false},
        {"the calibration does not", true, false, true, false},
    };
    for (const auto& c : cases)
    {
        calibration.liveReadouts = c.calibrationLive;
        sensor->SetCurrentCalibration(calibration);
        column->SetShowLiveReadout(c.columnLive);
        EXPECT_EQ(c.shown, C().IsSensorColumnShownLive(a, 1)) << c.name;
        Sensors live;
        // Category 9 gives the sensors that are shown live, so the list has to agree with the
        // answer for the single channel in every case.
        C().GetSensorPtrVector(live, 9, 0);
        EXPECT_EQ(c.shown ? Sensors{sensor} : Sensors{}, live) << c.name;
    }
    EXPECT_FALSE(C().IsSensorColumnShownLive(a, 2)) << "no sensor on the channel";
}

// --- The source lifecycle: creation, connection, destruction ---

TEST_F(SourceHelpers, NewSourcesAreNamedAndTheServerKeepsThemOrderedByTypeThenName)
{
    const GPortRef usb(2, L"usb-1", L"Device");
    const int offline1 = C().CreateDUDSource(36, GPortRef());
    const int offline2 = C().CreateDUDSource(36, GPortRef());
    const int onUSB = C().CreateDUDSource(36, usb);
    const int serial = C().CreateDUDSource(36, GPortRef(0, L"/dev/ttyS0", L"COM1"));
    const int smaller = C().CreateDUDSource(34, GPortRef());
    ASSERT_TRUE(offline1 && offline2 && onUSB && serial && smaller);
    // A Location can have one source. The second try fails with 0 although the display name is
    // another one, and so does the next, which asks for a different type on the same port.
    EXPECT_EQ(0, C().CreateDUDSource(36, GPortRef(2, L"usb-1", L"Another name"))) << "the same Location";
    EXPECT_EQ(0, C().CreateDUDSource(37, usb));

    const auto name = [this](int id) { return C().GetSourceByID(id, true)->GetName(); };
    EXPECT_EQ(L"Offline 1", name(offline1));
    EXPECT_EQ(L"Offline 2", name(offline2));
    EXPECT_EQ(L"1", name(onUSB)) << "USB sources are numbered apart from offline ones";
    EXPECT_EQ(L"COM1", name(serial));
    EXPECT_EQ(L"Offline 1", name(smaller)) << "numbered within its own type";
    std::vector<int> ids;
    C().GetDUDSourceIDs(ids, 0);
    // Type 34 was created last and still comes first. Within type 36 the names decide: 1, COM1,
    // Offline 1, Offline 2. The notices checked below, on the other hand, follow the order of
    // creation.
    EXPECT_EQ((std::vector<int>{smaller, onUSB, serial, offline1, offline2}), ids);
    EXPECT_EQ((std::vector<std::wstring>{L"543 " + std::to_wstring(offline1), L"543 " + std::to_wstring(offline2),
                                         L"543 " + std::to_wstring(onUSB), L"543 " + std::to_wstring(serial),
                                         L"543 " + std::to_wstring(smaller)}),
              [this] {
                  std::vector<std::wstring> created;
                  for (const std::wstring& notice : B().mNotices)
                      if (notice.rfind(L"543 ", 0) == 0)
                          created.push_back(notice);
                  return created;
              }());
    EXPECT_TRUE(Logging(onUSB)->IsDeviceOpen()) << "a source with a port is connected";
    EXPECT_TRUE(C().AreLiveReadoutsWanted());
    EXPECT_TRUE(GMessenger::IsMessagePending(275));

    // The first offline source goes while the second stays. A new one takes the lowest free
    // number, so it becomes Offline 1 again and not Offline 3.
    C().DestroyDUDSource(offline1, true);
    const int again = C().CreateDUDSource(36, GPortRef());
    EXPECT_EQ(L"Offline 1", name(again)) << "the freed number is taken again";
}

TEST_F(SourceHelpers, ANewTarvikTakesTheSettingsOfTheOfflineTarvikOfItsNumber)
{
    const auto addOffline = [this](const std::wstring& name, bool timing) {
        auto* tarvik = new ZIVATarvikSource(&Server());
        tarvik->SetName(name);
        tarvik->SetEnhancedTiming(timing);
        Server().AddSource(tarvik);
    };
    addOffline(L"2", true);
    // Timing is on by default, so it is this source, with timing off, that proves the copying. It
    // is added after number 2, so that a search that takes the first offline Tarvik instead of the
    // matching one would fail.
    addOffline(L"1", false);
    const int first = C().CreateDUDSource(32, GPortRef(2, L"usb-1", L"Tarvik"));
    const int second = C().CreateDUDSource(32, GPortRef(2, L"usb-2", L"Tarvik"));
    const int third = C().CreateDUDSource(32, GPortRef(2, L"usb-3", L"Tarvik"));
    const auto timing = [this](int id) {
        return dynamic_cast<ZIVATarvikSource*>(C().GetSourceByID(id, true))->GetEnhancedTiming();
    };
    EXPECT_EQ(L"1", C().GetSourceByID(first, true)->GetName());
    EXPECT_FALSE(timing(first)) << "copied from the offline Tarvik 1";
    EXPECT_TRUE(timing(second));
    EXPECT_EQ(L"3", C().GetSourceByID(third, true)->GetName());
    EXPECT_TRUE(timing(third)) << "no offline Tarvik 3: its own default";
}

TEST_F(SourceHelpers, ConnectingOpensTestsAndAnnouncesOnlyAnAnsweringDevice)
{
    const struct
    {
        const char* name;
        bool failOpen;
        int testResult;
        bool autoSetup;
        int expected;
        std::vector<std::wstring> log;
        bool open, posts302;
    } cases[] = {
        {"the device does not open", true, 0, true, -1, {}, false, false},
        {"the device does not answer", false, -1, true, -1, {L"s test connection"}, false, false},
        {"it answers", false, 0, true, 0, {L"s test connection", L"s reset"}, true, true},
        {"it answers, no automatic set-up", false, 0, false, 0, {L"s test connection", L"s reset"}, true, false},
    };
    int port = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LoggingSource* source = Add(36, L"s", GPortRef(2, L"usb-" + std::to_wstring(++port), L"S"));
        source->mDevice.failOpen = c.failOpen;
        source->mTestResult = c.testResult;
        C().SetAutoSetupAfterConnect(c.autoSetup);
        C().mLog.clear();
        B().mNotices.clear();
        GMessenger::ClearPendingMessages();

        EXPECT_EQ(c.expected, C().ConnectDUDSource(source->GetID()));
        EXPECT_EQ(c.log, C().mLog);
        EXPECT_EQ(c.open, source->IsDeviceOpen());
        EXPECT_EQ(c.open, source->mDevice.open) << "a device that failed its test is closed";
        // The device is cleared once as soon as it has opened, even if it then fails its test.
        // Zero clears belong to the case in which it did not open.
        EXPECT_EQ(c.failOpen ? 0 : 1, source->mDevice.clears);
        EXPECT_EQ(c.posts302, GMessenger::IsMessagePending(302));
        // The serial number is what the device gives as its ID. It is filled in after a successful
        // test, so a source that failed has an empty one.
        EXPECT_EQ(c.open ? L"device on " + source->GetPortRef().GetLocation() : std::wstring(),
                  source->GetSerialNumber());
        EXPECT_EQ(c.open ? std::vector<std::wstring>{L"544 " + std::to_wstring(source->GetID())}
                         : std::vector<std::wstring>{},
                  B().mNotices);
    }
    // The same failures through the creation of a source: it stays, unconnected.
    TestServer().mTestResult = -1;
    const int failed = C().CreateDUDSource(36, GPortRef(2, L"usb-9", L"S"));
    // A failed connection does not undo the creation: the caller gets a valid ID and has to ask
    // the source whether its device is open.
    ASSERT_NE(0, failed);
    EXPECT_FALSE(C().GetSourceByID(failed, true)->IsDeviceOpen());
}

// Some families' Disconnect leaves the source's readouts and collection
// running; destroying the source stops them first all the same.
TEST_F(SourceHelpers, DestroyingASourceStopsItRemovesItsSensorsAndDeletesIt)
{
    for (bool update : {true, false})
    {
        SCOPED_TRACE(update ? "announced" : "not announced");
        LoggingSource* source = Add(36, L"x", GPortRef(2, update ? L"usb-1" : L"usb-2", L"X"), true);
        source->mBareDisconnect = true;
        const int id = source->GetID();
        AddSensorOn(C(), id, 1);
        AddSensorOn(C(), id, 2);
        // This sensor belongs to another source ID, so it has to survive the destruction. It is
        // removed at the end of the round to give the second round a fresh list.
        ZIVASensor* other = AddSensorOn(C(), id + 1000, 1);
        C().mLog.clear();
        B().mNotices.clear();
        GMessenger::ClearPendingMessages();

        C().DestroyDUDSource(id, update);
        // The order matters: the source is stopped while its device can still be reached, then
        // disconnected, and its sensors leave their channels after that. The change of the set-up
        // is announced once, after the last sensor, and is left out when update is false.
        std::vector<std::wstring> expected = {L"x stop live", L"x stop collection", L"x disconnect",
                                              L"remove channel 1", L"remove channel 2"};
        if (update)
            expected.push_back(L"set-up changed");
        // The server stops it once more as it deletes it (555).
        expected.insert(expected.end(), {L"x stop live", L"x stop collection"});
        EXPECT_EQ(expected, C().mLog);
        EXPECT_EQ(nullptr, C().GetSourceByID(id, false));
        Sensors left;
        C().GetSensorPtrVector(left, 0, 0);
        EXPECT_EQ((Sensors{other}), left);
        // Two notices are sent, 545 first and 542 after it, whether or not the set-up change is
        // announced.
        EXPECT_EQ((std::vector<std::wstring>{L"545 " + std::to_wstring(id), L"542 " + std::to_wstring(id)}),
                  B().mNotices);
        EXPECT_TRUE(GMessenger::IsMessagePending(300));
        C().DeleteAllSensors();
    }

    std::wostringstream traces;
    GUtils::SetDebugDumpStream(&traces);
    B().mNotices.clear();
    // A source that no longer exists is no failure: the answer is 0, a trace is written, and no
    // notice goes out, since nothing was disconnected.
    EXPECT_EQ(0, C().DisconnectDUDSource(424242));
    GUtils::SetDebugDumpStream(nullptr);
    EXPECT_NE(std::wstring::npos, traces.str().find(L"Attempt to disconnect source that no longer exists!"));
    EXPECT_TRUE(B().mNotices.empty());
}

// The source's own step spares triggering under fast start, but the trigger
// sensor's removal from its channel then switches it off all the same.
TEST_F(SourceHelpers, DestroyingTheTriggerSensorsSourceSwitchesTriggeringOff)
{
    const struct
    {
        const char* name;
        bool fastStart, triggerOnDestroyed;
        bool stillEnabled;
    } cases[] = {
        {"the trigger's source", false, true, false},
        {"the trigger's source, fast start", true, true, false},
        {"another source, fast start", true, false, true},
        {"another source", false, false, true},
    };
    GCollectionRecord* record = C().GetCollectionRecord(true);
    for (const auto& c : cases)
    {
        C().DeleteAllSensors();
        const int destroyed = Add(36, L"d")->GetID();
        const int kept = Add(36, L"k")->GetID();
        AddSensorOn(C(), kept, 1, SensorRecord(L"P", 0, 0, 2));
        AddSensorOn(C(), c.triggerOnDestroyed ? destroyed : kept, 2, SensorRecord(L"P", 0, 0, 2))->SetTrigger(true);
        // Both values are set again in every round, because the cases before may have switched
        // triggering off in the same record.
        record->SetTriggerEnabled(true);
        record->SetFastStart(c.fastStart);
        C().DestroyDUDSource(destroyed, false);
        EXPECT_EQ(c.stillEnabled, record->GetTriggerEnabled()) << c.name;
    }
}

TEST_F(SourceHelpers, PowerSettingsReachEverySource)
{
    Add(36, L"a");
    Add(37, L"b");
    C().mLog.clear();
    C().SavePowerMode();
    C().PowerAlwaysOn();
    // One operation goes through all the sources before the next begins. The modes of both sources
    // are thus saved before the power setting of either is changed.
    EXPECT_EQ((std::vector<std::wstring>{L"a save power mode", L"b save power mode", L"a power always on",
                                         L"b power always on"}),
              C().mLog);
}
