// Collections through the real controller: the checks before a start, the
// choice of sources and the trigger, the question about the previous run,
// the 30 ms tick with its repetitions and its end, the keyboard trigger, the
// live readouts and the battery check. Sources are of the collecting test
// family; their workers deliver rows only when the test lets them.
#include "BrainFixture.h"
#include "CellsOfTheDocument.h"
#include "CollectFamily.h"
#include "DialogDoubles.h"
#include "ModalDialogs.h"
#include "TraceCapture.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GMainWindow.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GPreferences.h"
#include "GReplaySource.h"
#include "GReplayWindow.h"
#include "GSourceServer.h"
#include "GTextUtils.h"
#include "GTopLevelObjectFactory.h"
#include "GUIGraphCartesian.h"
#include "GVideoCaptureDlg.h"
#include "GVideoCaptureWindow.h"
#include "SAutoIDValue.h"
#include "SCalcColumnMultiDlgOptions.h"
#include "SCalibrationRecord.h"
#include "SCollectWarning.h"
#include "SCollectionLengthChange.h"
#include "SSensorRecord.h"
#include "SVideoCaptureOptions.h"
#include "ZIVABrain.h"
#include "ZIVACollectHandlerDigitalRT.h"
#include "ZIVASensor.h"

#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
const int kSourceType = 36;

// Expected texts go through the same key lookup as the application's, so the tests hold no wording
// of their own and only the choice of key is compared.
std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// The brain notes the message ids that reach it, the undo steps and the
// data of message 360.
class RecordingBrain : public GApplicationBrain
{
public:
    using GApplicationBrain::GApplicationBrain;
    // The ID is noted before the base class acts, so it counts whatever the base does with it. The
    // data of 360 is copied at once, because the sender's object need not outlive the call; a
    // later 360 overwrites the copy.
    int Message(int message, void* data) override
    {
        mMessages.push_back(message);
        if (message == 360 && data)
            mLengthChange = *static_cast<const SCollectionLengthChange*>(data);
        return GApplicationBrain::Message(message, data);
    }
    void RecordComboUndo(const std::wstring& title, bool includeDataWorld, bool endEdits) override
    {
        // Noted and then passed on, so undo works as usual. The test of automatic storing searches
        // these titles for the start of a collection.
        mUndoTitles.push_back(title);
        GApplicationBrain::RecordComboUndo(title, includeDataWorld, endEdits);
    }
    bool OSCanUpdateUI() override { return true; }
    int Count(int message) const { return static_cast<int>(std::count(mMessages.begin(), mMessages.end(), message)); }

    std::vector<int> mMessages;
    std::vector<std::wstring> mUndoTitles;
    // Until a 360 with data has come, the fields hold -1, which matches none of the lengths or
    // column IDs the tests expect.
    SCollectionLengthChange mLengthChange{-1, -1.0, -1.0};
};

// The real controller; the automatic set-up is counted and, as the real one
// does, stops the live readouts.
class CollectController : public ZIVABrain
{
public:
    void AutoSetupAllLiveInterfaces(bool) override
    {
        // Stopping the readouts matters to the swapped-sensor test: readouts found running after a
        // set-up must have been started again by the controller.
        ++mAutoSetups;
        StopAllLiveReadouts();
    }
    int mAutoSetups = 0;

protected:
    // Waits the controller asks for return at once, so a test does not spend real time on them.
    void WaitMilliseconds(unsigned) override {}
};

// Stands in for a window of the model while it takes over the window's
// object ID (the controller finds it by that ID), and gives the ID back to
// the model's own window at its end.
template <typename Window> class ScopedWindowDouble
{
public:
    ScopedWindowDouble(int id, GStdObject* parent)
        : mOwn(GStdObject::GetObjectPtrFromID(id)), mWindow(std::make_unique<Window>(parent)), mID(id)
    {
    }
    ~ScopedWindowDouble()
    {
        // The double is destroyed first, and only then does the model's window take its ID again,
        // so the double's destructor runs before the ID is back in use.
        mWindow.reset();
        if (mOwn)
            mOwn->SetID(mID);
    }
    Window& operator*() { return *mWindow; }
    Window* operator->() { return mWindow.get(); }

private:
    GStdObject* mOwn;
    std::unique_ptr<Window> mWindow;
    int mID;
};

// A replay window holding a running replay: starting one comes with the
// window's own controls, so the test hands it the replay source.
class ReplayingWindow : public GReplayWindow
{
public:
    using GReplayWindow::GReplayWindow;
    // The window keeps a bare pointer. In the test the replay source is declared after the window
    // and so dies before it, which is why the test sets the pointer back to null first.
    void SetReplaying(GReplaySource* source) { mReplaySource = source; }
};

// A capture window whose capture dialog, which comes with the video capture,
// is there and set to capture for the length of the collection.
class CouplingCaptureWindow : public GVideoCaptureWindow
{
public:
    explicit CouplingCaptureWindow(GStdObject* parent) : GVideoCaptureWindow(parent)
    {
        SVideoCaptureOptions options;
        // This option is what couples the capture to the collection, and it is the one thing that
        // sets this window apart in the test of the append offer.
        options.m_startsCollection = true;
        mDialog.SetFromOptions(options);
    }
    GVideoCaptureDlg* GetVideoCaptureDlg() const override { return &mDialog; }
    // Mutable because the getter is const yet hands out a pointer through which the dialog can be
    // changed.
    mutable GVideoCaptureDlg mDialog;
};

// A source of the family whose battery, fast-period answer and channel
// identity the test sets; it counts the re-creations of its handler.
class RunSource : public CollectionSource
{
public:
    using CollectionSource::CollectionSource;
    bool IsBatteryStatusOK() override { return mBatteryOK; }
    bool IsFastPeriod(double, const GCollectionRecord*) override { return mFast; }
    bool IsSensorPollingAllowed() override { return true; }
    void AutoIDAllChannels(std::vector<SAutoIDValue>& values, bool) override
    {
        // Whatever the list held is replaced by one entry for channel 1, the channel on which
        // AddSource puts its sensor.
        values = {SAutoIDValue{1, L"TMP", mAutoID.load()}};
    }
    // Counts and creates nothing, so the handler that AddSource installed stays in place and H()
    // goes on returning it.
    void DUDCreateCollectHandler() override { ++mHandlerCreations; }

    bool mBatteryOK = true;
    bool mFast = false;
    // Atomic because the swapped-sensor test changes it while the live readouts are polling, and
    // then waits for the new value to turn up.
    std::atomic<int> mAutoID{10};
    int mHandlerCreations = 0;
};

// A handler of the family whose configuration check and preparation the
// test sets; a prepared handler has its worker waiting.
class RunHandler : public CollectionHandler
{
public:
    explicit RunHandler(CollectionSource* source) : CollectionHandler(source) {}
    std::wstring CheckConfigForCollect(const GCollectionRecord* record, bool fullCheck) override
    {
        (void)record;
        (void)fullCheck;
        // Both arguments are ignored: the answer is whatever the test put into mObjection, and an
        // empty text lets the source collect. The count shows whether a running collection checks
        // its sources again.
        ++mChecks;
        return mObjection;
    }
    int PrepareForStart() override
    {
        // A failure is reported before the base class prepares anything, so a failing handler gets
        // no worker from this call.
        if (mFailPrepare)
            return -1;
        const int result = CollectionHandler::PrepareForStart();
        // The worker is started only after a successful preparation. It then waits for Deliver to
        // allow batches, which keeps the arrival of rows in the test's hands.
        if (result == 0)
            StartRetrievalThread(false);
        return result;
    }
    // Lets the worker deliver up to n batches in all and waits until it has.
    void Deliver(std::uint64_t n)
    {
        // The number is a total since the handler was made, not an addition: Deliver(2) and then
        // Deliver(3) lets one more batch through, and the count runs on across a repeated run.
        AllowBatches(n);
        // The worker is another thread, so its progress is polled; after 30 seconds the wait gives
        // up instead of hanging the test run.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (Delivered() < n && std::chrono::steady_clock::now() < limit)
            std::this_thread::yield();
        // An assertion in a helper ends only the helper. After a timeout the test is marked as
        // failed but carries on with its next line.
        ASSERT_GE(Delivered(), n);
    }

    std::wstring mObjection;
    bool mFailPrepare = false;
    int mChecks = 0;
};

// Each test gets a real document and controller with an empty latest run, set to mode 0 and 0.1 s
// for 10 s, which with the sample at zero makes 101 samples. Tests add sources, let their handlers
// deliver, and call Tick() themselves to move rows into the columns.
class Collecting : public BrainFixture
{
protected:
    struct Factory : GTopLevelObjectFactory
    {
        // The new controller goes to the application brain, and the pointer kept here lets C()
        // reach it with its own type. The function is const, so the pointer has to be mutable.
        ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return made = new CollectController; }
        mutable CollectController* made = nullptr;
    };

    Collecting() : mBrainRecord(MakeBrainOf<RecordingBrain>(mFactory))
    {
        // Asked with false, the controller may answer null, and then a default record is made.
        // Record() dereferences its pointer unchecked and relies on this.
        if (!C().GetCollectionRecord(false))
            C().CreateDefaultCollectionRecord();
        GDataWorld* world = Brain().GetDataWorld();
        mLatest = dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(world->NewDefaultDataSet()));
        mLatest->SetLatest(true);
        // The columns a default data set brings along must not pass for sensor inputs; only those
        // made by AddSensor do.
        for (int id : mLatest->GetColumnIDs(true))
            if (GColumn* column = mLatest->GetColumn(id))
                column->SetSensorInputColumn(false);
        mTime = mLatest->GetColumn(mLatest->GetTimeColumnID());
        // A default data set need not bring a time column. The one made here carries the match tag
        // Time.
        if (!mTime)
        {
            mTime = mLatest->AddNewColumn(L"Time", L"t", L"s", false, true);
            mTime->SetMatchTag(L"Time");
        }
        // The collection's own columns: emptied with the latest run.
        mTime->SetUserCreated(false);
        Record().SetCollectMode(0);
        Record().SetDeltaT(0.1);
        Record().SetTimeUnit(1);
        Record().SetDuration(10.0);
        Record().SetSampleAtZero(true);
        // The tuning belongs to the class and not to a source, so it would outlast a test. It is
        // dropped both before and after each one.
        ZIVASource::ForgetCollectionTuning();
    }
    ~Collecting() override
    {
        // The brain goes first, so that messages its teardown may post are cleared as well and
        // none is left for the next test.
        DeleteBrain();
        GMessenger::ClearPendingMessages();
        ZIVASource::ForgetCollectionTuning();
    }

    CollectController& C() { return *mFactory.made; }
    RecordingBrain& B() { return mBrainRecord; }
    GCollectionRecord& Record() { return *C().GetCollectionRecord(true); }
    GSourceServer& Server() { return *Brain().GetSourceServer(); }

    ZIVASensor* AddSensor(int sourceID, int channel)
    {
        // The source ID is not checked, and the test of a trigger source that is gone relies on
        // that with 9999. A test that wants a working sensor must pass the ID of a real source.
        SSensorRecord record;
        record.idName = L"TMP";
        auto* sensor = new ZIVASensor(record, sourceID, channel, SCalibrationRecord());
        sensor->SetCurrentCalibration(SCalibrationRecord());
        GColumn* column = mLatest->AddNewColumn(L"Sensor " + std::to_wstring(sourceID) + L"." +
                                                    std::to_wstring(channel),
                                                L"S", L"", false, true);
        column->SetUserCreated(false);
        column->SetSensorColumn(true);
        column->SetSensorInputColumn(true);
        // The column is tied to its source by ID, and its own ID becomes the sensor's match below.
        // Both come before the sensor is inserted, so the controller receives it complete.
        column->SetDataSourceID(sourceID);
        sensor->SetColumnMatches({{column->GetID(), std::wstring()}});
        C().InsertSensor(sensor);
        return sensor;
    }
    // A source with one input sensor: connected (a device, current
    // firmware) unless offline; with the digital real-time handler when asked.
    RunSource* AddSource(bool online = true, bool digitalRealTime = false)
    {
        auto* source = new RunSource(kSourceType, &Server());
        Server().AddSource(source);
        if (online)
            source->Connect();
        source->SetFirmwareVersion(1.0);
        if (digitalRealTime)
            source->DUDAddCollectHandler(new ZIVACollectHandlerDigitalRT(source));
        else
            source->DUDAddCollectHandler(new RunHandler(source));
        // Each source gets its sensor on channel 1, where SensorColumn() and most lookups in the
        // tests expect it.
        AddSensor(source->GetID(), 1);
        return source;
    }
    // The cast is unchecked: it holds only for sources made without the digital real-time handler,
    // whose handler is of another class.
    static RunHandler& H(ZIVASource* source) { return *static_cast<RunHandler*>(source->GetCollectHandler(0)); }
    GColumn* SensorColumn(ZIVASource* source)
    {
        return mLatest->GetColumn(C().GetColumnIDForChannel(source->GetID(), 1));
    }
    // The latest run holds data up to the last time.
    void FillLatest(double lastTime)
    {
        // A run of two rows is enough, at 0 and at the last time, since it is the last time that
        // decides about the question. Calling this twice appends to the same time column, so loops
        // clear the latest run in between.
        GColumn* values = mLatest->AddNewColumn(L"Old", L"O", L"", false, true);
        values->SetUserCreated(false);
        values->SetSensorColumn(true);
        for (double t : {0.0, lastTime})
        {
            mTime->AppendValue(t);
            values->AppendValue(t * 2.0);
        }
    }
    // Gives the sources the controller would collect from now. The expected lists have them in the
    // order they were added.
    std::vector<ZIVASource*> Chosen()
    {
        std::vector<ZIVASource*> sources;
        C().GetCollectionSourcePtrs(sources, nullptr);
        return sources;
    }
    bool LiveTimerRuns() const { return mFactory.made->GetLiveReadoutTimer().GetState() == GQZTTimer::kRunning; }
    bool CollectionTimerRuns() const
    {
        return mFactory.made->GetCollectionTimer().GetState() == GQZTTimer::kRunning;
    }
    // The collection tick is sent by hand, so how many ticks pass between two checks is up to the
    // test and not to the timer.
    int Tick() { return C().Message(295, nullptr); }

    // Declared before mBrainRecord because the constructor hands it to MakeBrainOf; members are
    // initialised in the order of declaration, so the other order would pass on a factory not yet
    // built.
    Factory mFactory;
    RecordingBrain& mBrainRecord;
    GDataSet* mLatest = nullptr;
    GColumn* mTime = nullptr;
};

// --- Checks before a start ---

TEST_F(Collecting, AHiddenLatestRunIsShownOnOKAndTheNextCollectStarts)
{
    AddSource();
    mLatest->SetVisible(false);
    {
        ScopedMessageBoxLog boxes;
        // Message 271 is the collect command: it starts a collection when idle and ends a running
        // one, as the MiniGC test shows. Here the first one only shows the hidden run, and a
        // second is needed to start.
        C().Message(271, nullptr);
        ASSERT_EQ(1u, boxes.Texts().size());
        EXPECT_EQ(Text(L"ZUZI_LATEST_DATA_SET_HIDDEN"), boxes.Texts()[0]);
    }
    EXPECT_TRUE(mLatest->IsVisible());
    EXPECT_FALSE(C().IsCollecting());
    EXPECT_FALSE(CollectionTimerRuns());

    C().Message(271, nullptr);
    EXPECT_TRUE(C().IsCollecting());
    EXPECT_TRUE(CollectionTimerRuns());
    EXPECT_FALSE(LiveTimerRuns());
}

TEST_F(Collecting, WithoutSourcesEachModeNamesWhatIsMissing)
{
    const struct
    {
        int mode;
        const wchar_t* key;
    } cases[] = {{4, L"ZUZI_COLLECTCONNECTIONERROR_FULL_SPECTRUM"}, {3, L"ZUZI_COLLECTCONNECTIONERROR_DEMODE"},
                 {1, L"ZUZI_COLLECTCONNECTIONERROR_EWEMODE_JQ"},    {2, L"ZUZI_COLLECTCONNECTIONERROR_EWEMODE_JQ"},
                 {0, L"ZUZI_COLLECTCONNECTIONERROR_GENERIC"},       {5, L"ZUZI_COLLECTCONNECTIONERROR_GENERIC"}};
    // A source without a device takes no part.
    AddSource(false);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mode);
        Record().SetCollectMode(c.mode);
        ScopedMessageBoxLog boxes;
        // Message 269 answers -1 for a refused start. Modes 1 and 2 share one text, and modes 0
        // and 5 fall to the generic one.
        EXPECT_EQ(-1, C().Message(269, nullptr));
        ASSERT_EQ(1u, boxes.Texts().size());
        EXPECT_EQ(Text(c.key), boxes.Texts()[0]);
        EXPECT_FALSE(C().IsCollecting());
    }
}

TEST_F(Collecting, RefusedSourcesAreNamedInOneBoxOnePerLine)
{
    H(AddSource()).mObjection = L"First reason";
    // This source has no objection and could collect. Two refusals around it still stop the whole
    // start, and it adds no empty line to the box.
    AddSource();
    H(AddSource()).mObjection = L"Second reason";
    ScopedMessageBoxLog boxes;
    EXPECT_EQ(-1, C().StartCollection(true));
    ASSERT_EQ(1u, boxes.Texts().size());
    EXPECT_EQ(L"First reason\nSecond reason", boxes.Texts()[0]);
    EXPECT_FALSE(C().IsCollecting());
}

TEST_F(Collecting, OnlyOneInterfaceMayCollectDigitalSensorsInRealTime)
{
    const struct
    {
        int digital;
        int others;
        bool starts;
    } cases[] = {{2, 0, false}, {2, 1, false}, {1, 2, true}, {1, 0, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.digital << " digital, " << c.others << " others");
        // IDs are kept instead of pointers, and the sources are destroyed at the end of the row so
        // that the next row counts only its own.
        std::vector<int> made;
        for (int i = 0; i < c.digital; ++i)
            made.push_back(AddSource(true, true)->GetID());
        for (int i = 0; i < c.others; ++i)
            made.push_back(AddSource()->GetID());
        {
            ScopedMessageBoxLog boxes;
            EXPECT_EQ(c.starts ? 0 : -1, C().StartCollection(true));
            EXPECT_EQ(c.starts, C().IsCollecting());
            if (!c.starts)
            {
                ASSERT_EQ(1u, boxes.Texts().size());
                EXPECT_EQ(Text(L"ZUZI_COLLECTCONNECTIONERROR_MULTIPLE_DIG"), boxes.Texts()[0]);
            }
        }
        // Also called after a refused start; stopping while idle does nothing, so the rows need no
        // distinction.
        C().StopCollection();
        for (int id : made)
            C().DestroyDUDSource(id, false);
    }
}

TEST_F(Collecting, AnOfflineTriggerSourceIsNamedInTheRefusal)
{
    // One source that could collect, so that the refusal comes from the offline trigger source and
    // not from having no source at all.
    AddSource();
    RunSource* offline = AddSource(false);
    std::vector<ZIVASensor*> sensors;
    C().GetSensorPtrVector(sensors, 1, offline->GetID());
    ASSERT_EQ(1u, sensors.size());
    sensors[0]->SetTrigger(true);
    Record().SetTriggerEnabled(true);

    ScopedMessageBoxLog boxes;
    EXPECT_EQ(-1, C().StartCollection(true));
    ASSERT_EQ(1u, boxes.Texts().size());
    const std::wstring expected = GTextUtils::ReplaceAll(
        Text(L"ZUZI_COLLECTCONNECTIONERROR_TRIGGER_SOURCE_OFFLINE"),
        Text(L"ZUZI_COLLECTCONNECTIONERROR_TRIGGER_SOURCE_OFFLINE_SUB"), offline->GetSourceDescription(false));
    EXPECT_EQ(expected, boxes.Texts()[0]);
    // If the placeholder were absent from the text, the comparison above would still hold with the
    // name replaced nowhere. This check makes sure the name really is in the box.
    EXPECT_NE(std::wstring::npos, boxes.Texts()[0].find(offline->GetSourceDescription(false)));
    EXPECT_FALSE(C().IsCollecting());
}

TEST_F(Collecting, CollectIsOfferedForASourceWithAPortAndAnInputSensor)
{
    EXPECT_FALSE(C().IsDoCollectOK());
    // A sensor alone is not enough: this source has one on channel 1 but is not connected.
    AddSource(false);
    EXPECT_FALSE(C().IsDoCollectOK());
    RunSource* online = AddSource();
    EXPECT_TRUE(C().IsDoCollectOK());

    // Not while a replay runs, and again once it has stopped.
    {
        // ID 9 is the replay window's, and the double holds it until the end of this block. The
        // last check after the block is made with the model's own window back.
        ScopedWindowDouble<ReplayingWindow> replay(9, Brain().GetMainWindow());
        GReplaySource replaying(&Server());
        replay->SetReplaying(&replaying);
        EXPECT_FALSE(C().IsDoCollectOK()) << "offered during a replay";
        replay->SetReplaying(nullptr);
        EXPECT_TRUE(C().IsDoCollectOK());
    }
    EXPECT_TRUE(C().IsDoCollectOK());

    // The source stays connected and loses its only input sensor, so the offer has to go for lack
    // of a sensor.
    C().RemoveSensorFromChannel(online->GetID(), 1, true, false);
    EXPECT_FALSE(C().IsDoCollectOK());
}

// Through the messenger to the graphs of the current page: a collection of
// more than a second (or a triggered one) arms the waiting text of each graph
// that plots a sensor column or a column computed from one.
TEST_F(Collecting, AStartingCollectionArmsTheWaitingTextOfGraphsFedBySensors)
{
    RunSource* source = AddSource();
    GColumn* sensor = SensorColumn(source);
    ASSERT_NE(nullptr, sensor);
    SCalcColumnMultiDlgOptions options = GColumn::GetDefaultCalcColumnOptions();
    options.objectOptions.nameSet = true;
    options.objectOptions.name = L"Twice";
    options.objectOptions.equationSet = true;
    // The equation names the sensor column in quotes and doubles it, which makes the new column
    // depend on the sensor without being a sensor column itself.
    options.objectOptions.equation = L"\"" + sensor->GetName() + L"\"*2";
    GColumn* computed = mLatest->AddNewCalculatedColumn(options);
    ASSERT_NE(nullptr, computed);
    // Checked before the loop, because the second row means nothing unless the dependence on the
    // sensor has been recognised.
    ASSERT_EQ(sensor, computed->GetDependentSensorColumn());
    GColumn* plain = mLatest->AddNewColumn(L"Plain", L"P", L"", false, true);
    GPage* page = Brain().GetCurrentPage();
    ASSERT_NE(nullptr, page);

    const struct
    {
        const char* what;
        GColumn* plotted;
        double duration;
        bool armed;
    } cases[] = {{"a sensor column", sensor, 10.0, true},
                 {"a column computed from one", computed, 10.0, true},
                 {"a column of no sensor", plain, 10.0, false},
                 {"a collection of one second", sensor, 1.0, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each row plots on a new graph, which starts with no waiting text. Graphs of earlier rows
        // stay on the page, and only the new one is looked at.
        auto* graph = new GUIGraphCartesian(page);
        ASSERT_TRUE(page->InsertObject(graph, 0, false));
        graph->AddTrace(c.plotted->GetID(), mTime->GetID());
        ASSERT_FALSE(graph->IsWaitingTextShown());
        Record().SetDuration(c.duration);
        ASSERT_EQ(0, C().StartCollection(true));
        EXPECT_EQ(c.armed, graph->IsWaitingTextShown());
        C().StopCollection();
    }
}

// A new length from the collection settings reaches a graph of the current
// page through the messenger: its time axis, which showed the old length,
// shows the new one.
TEST_F(Collecting, ANewCollectionLengthMovesTheTimeAxisOfAGraphOnThePage)
{
    RunSource* source = AddSource();
    GPage* page = Brain().GetCurrentPage();
    ASSERT_NE(nullptr, page);
    auto* graph = new GUIGraphCartesian(page);
    ASSERT_TRUE(page->InsertObject(graph, 0, false));
    graph->AddTrace(SensorColumn(source)->GetID(), mTime->GetID());
    graph->SetXMin(0, false);
    graph->SetXMax(10, false);
    // The double stands in for the settings dialog: it edits the record it is handed, and
    // returning true accepts the change.
    ScopedDialogDouble settings(&GDialogs::DoDataCollectMultiDlg,
                                [](GCollectionRecord* work)
                                {
                                    work->SetDuration(30.0);
                                    return true;
                                });
    // Message 326 opens the settings. The accepted length goes out once as message 360, and the
    // axis that ended at 10 then ends at 30 while its start stays at 0.
    EXPECT_EQ(0, C().Message(326, nullptr));
    EXPECT_EQ(1, B().Count(360));
    EXPECT_EQ(30, graph->GetXMax());
    EXPECT_EQ(0, graph->GetXMin());
}

TEST_F(Collecting, ANewExperimentStopsTheRunTheReadoutsAndTheStartUpTimers)
{
    RunSource* source = AddSource();
    std::vector<ZIVASensor*> sensors;
    C().GetSensorPtrVector(sensors, 1, source->GetID());
    // With a trigger sensor and triggering on, the start leaves the trigger armed, so the reset
    // has an armed trigger to clear besides the run itself.
    sensors[0]->SetTrigger(true);
    Record().SetTriggerEnabled(true);
    ASSERT_EQ(0, C().StartCollection(true));
    ASSERT_TRUE(C().IsTriggerArmed());
    C().StartOpenAutoIDFileTimer();
    C().ResetForNewExperiment();
    EXPECT_FALSE(C().IsCollecting());
    EXPECT_FALSE(source->IsCollecting());
    EXPECT_FALSE(C().IsTriggerArmed());
    EXPECT_TRUE(C().GetRunSourceIDs().empty());
    EXPECT_EQ(nullptr, C().GetAutoIDFileTimer());
    EXPECT_FALSE(CollectionTimerRuns());

    // The second half runs without a collection: message 275 starts the live readouts, which also
    // shows that the first reset did not block them, and another reset has to stop them.
    C().Message(275, nullptr);
    ASSERT_TRUE(source->IsDoingLiveReadouts());
    C().ResetForNewExperiment();
    EXPECT_FALSE(source->IsDoingLiveReadouts());
    EXPECT_FALSE(LiveTimerRuns());
}

// --- Trigger and the choice of sources ---

TEST_F(Collecting, AFastTriggerSourceCollectsAloneUnlessTheKeyboardTriggers)
{
    RunSource* trigger = AddSource();
    RunSource* other = AddSource();
    // This sets the answer to IsFastPeriod. Three things together make the source collect alone: a
    // fast period, its sensor being the trigger, and the keyboard trigger being off.
    trigger->mFast = true;
    std::vector<ZIVASensor*> sensors;
    C().GetSensorPtrVector(sensors, 1, trigger->GetID());
    sensors[0]->SetTrigger(true);
    Record().SetTriggerEnabled(true);
    EXPECT_EQ(std::vector<ZIVASource*>({trigger}), Chosen());

    // A slow period, or the keyboard trigger, lets every source collect.
    trigger->mFast = false;
    EXPECT_EQ(std::vector<ZIVASource*>({trigger, other}), Chosen());
    trigger->mFast = true;
    // The record's fast start is the keyboard trigger. With it on, the fast trigger source loses
    // its claim to collect alone, and both sources are chosen again.
    Record().SetFastStart(true);
    EXPECT_EQ(std::vector<ZIVASource*>({trigger, other}), Chosen());

    ASSERT_EQ(0, C().StartCollection(true));
    std::wstring text;
    EXPECT_EQ(Text(L"ZUZI_WAITING_FOR_KEYBOARD_TRIGGER"), C().GetWaitingForDataText(text));
    // The keyboard text belongs to the armed trigger only. Once disarmed, the same running
    // collection says that it is waiting for data.
    C().SetTriggerArmed(false);
    EXPECT_EQ(Text(L"ZUZI_WAITING_FOR_DATA"), C().GetWaitingForDataText(text));
}

TEST_F(Collecting, ATriggerSourceThatIsGoneSwitchesTriggeringOff)
{
    AddSource();
    // No source has the ID 9999, so the sensor stands for a trigger whose source has gone.
    ZIVASensor* stray = AddSensor(9999, 2);
    stray->SetTrigger(true);
    Record().SetTriggerEnabled(true);
    TraceCapture traces;
    // Asking for the sources has a side effect: it finds the bad trigger, switches triggering off
    // in the record and clears the sensor's own flag. The ordinary source is still chosen.
    EXPECT_EQ(1u, Chosen().size());
    EXPECT_NE(std::wstring::npos,
              traces.Text().find(L"File has bad trigger source but triggering is enabled.  Disabling trigger."));
    EXPECT_FALSE(Record().GetTriggerEnabled());
    EXPECT_FALSE(stray->GetTrigger());
}

TEST_F(Collecting, AnUndefinedTriggerLevelGetsASensibleOne)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Not-a-number stands for an undefined level, and infinity below is treated the same way. With
    // no sensor to go by, the level becomes 10.
    Record().GetTrigger().SetTriggerValue(nan);
    C().ValidateTriggerSourceAndChannel();
    EXPECT_EQ(10.0, Record().GetTrigger().GetTriggerValue());

    // With a sensor, the middle of its display range.
    RunSource* source = AddSource();
    std::vector<ZIVASensor*> sensors;
    C().GetSensorPtrVector(sensors, 1, source->GetID());
    Record().GetTrigger().SetTriggerValue(std::numeric_limits<double>::infinity());
    C().ValidateTriggerSourceAndChannel();
    EXPECT_EQ(sensors[0]->GetDisplayRangeMin() + (sensors[0]->GetDisplayRangeMax() - sensors[0]->GetDisplayRangeMin()) / 2,
              Record().GetTrigger().GetTriggerValue());

    // Triggering with no trigger sensor is switched off.
    Record().SetTriggerEnabled(true);
    C().ValidateTriggerSourceAndChannel();
    EXPECT_FALSE(Record().GetTriggerEnabled());
    EXPECT_EQ(10.0, Record().GetTrigger().GetTriggerValue());
}

// --- The previous run ---

TEST_F(Collecting, TheQuestionComesFromAMinuteOfDataOrAChangedSensor)
{
    const struct
    {
        double lastTime;
        bool sensorChanged;
        bool asks;
    } cases[] = {{59.9, false, false}, {60.0, false, true}, {59.9, true, true}};
    AddSource();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.lastTime << (c.sensorChanged ? " changed" : ""));
        // Without this the second row would append its times behind those of the first, and the
        // last time would no longer be the only difference.
        C().ClearLatestDataSet(false);
        FillLatest(c.lastTime);
        C().SetSensorChanged(c.sensorChanged);
        ScopedDialogDouble warning(&GDialogs::DoCollectWarningDlg, [](SCollectWarning* w) { w->answer = 1; return true; });
        ASSERT_EQ(0, C().StartCollection(true));
        EXPECT_EQ(c.asks ? 1 : 0, warning.Calls());
        // A start forgets the changed sensor whether or not it asked, so the flag brings the
        // question once and not before every later run.
        EXPECT_FALSE(C().HasSensorChanged());
        C().StopCollection();
    }
}

TEST_F(Collecting, RunsStoredAutomaticallyAskNothingAndRecordNoUndoStep)
{
    AddSource();
    FillLatest(100.0);
    GetAppPrefs()->mAutomaticallyStoreRuns = true;
    const int dataSets = Brain().GetDataWorld()->GetChildCount();
    // If the dialog were shown after all, answer 3 with false would call the start off, and the
    // next assertion would fail as well as the count of calls.
    ScopedDialogDouble warning(&GDialogs::DoCollectWarningDlg, [](SCollectWarning* w) { w->answer = 3; return false; });
    ASSERT_EQ(0, C().StartCollection(true));
    EXPECT_EQ(0, warning.Calls());
    // The old run moves into one new data set and the latest one is left empty for the new run.
    EXPECT_EQ(dataSets + 1, Brain().GetDataWorld()->GetChildCount());
    EXPECT_EQ(0, std::count(B().mUndoTitles.begin(), B().mUndoTitles.end(), Text(L"ZUZI_STARTCOLLECTION")));
    EXPECT_TRUE(mLatest->IsEmpty());
}

TEST_F(Collecting, AppendIsNotOfferedForSpectraRepeatsOrACoupledCapture)
{
    const struct
    {
        int mode;
        bool repeat;
        bool coupledCapture;
        bool offered;
    } cases[] = {{0, false, false, true}, {4, false, false, false}, {0, true, false, false}, {0, false, true, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.repeat ? " repeat" : "")
                                        << (c.coupledCapture ? " coupled capture" : ""));
        // Held by pointer so that only the row with the coupled capture replaces the capture
        // window, whose ID is 15. The double lives to the end of the row, and so covers the
        // question.
        std::unique_ptr<ScopedWindowDouble<CouplingCaptureWindow>> capture;
        if (c.coupledCapture)
            capture = std::make_unique<ScopedWindowDouble<CouplingCaptureWindow>>(15, Brain().GetMainWindow());
        FillLatest(100.0);
        Record().SetCollectMode(c.mode);
        Record().SetRepeat(c.repeat);
        SCollectWarning seen;
        // The sources are checked first: the question comes with none refused.
        RunSource* source = AddSource();
        ScopedDialogDouble warning(&GDialogs::DoCollectWarningDlg,
                                   [&](SCollectWarning* w)
                                   {
                                       // Copied inside the call, since the warning belongs to the
                                       // caller. Answer 3 with false then cancels, which is why
                                       // the preparation returns false and nothing collects.
                                       seen = *w;
                                       w->answer = 3;
                                       return false;
                                   });
        EXPECT_TRUE(C().ShouldAskToStoreLatestRun());
        EXPECT_FALSE(C().PrepareToStartCollection());
        EXPECT_EQ(1, warning.Calls());
        EXPECT_EQ(c.offered, seen.appendAllowed);
        EXPECT_FALSE(C().IsCollecting());
        // Source and data are removed so that the next row starts with one source and a latest run
        // of its own two rows.
        C().DestroyDUDSource(source->GetID(), false);
        C().ClearLatestDataSet(false);
    }
}

TEST_F(Collecting, AnAppendedRunContinuesFromTheStartOfTheLatestRun)
{
    RunSource* first = AddSource();
    RunSource* second = AddSource();
    FillLatest(100.0);
    // The latest run began 100 s before the test clock's present, so now is 100 s on its time
    // axis. Appending starts both sources at 100, and the length of 10 puts the end at 110.
    mTime->SetStartCollectTime(mClock.Seconds() - 100);
    ScopedDialogDouble warning(&GDialogs::DoCollectWarningDlg, [](SCollectWarning* w) { w->answer = 2; return true; });
    ASSERT_EQ(0, C().StartCollection(true));
    EXPECT_EQ(1, warning.Calls());
    EXPECT_DOUBLE_EQ(110.0, C().GetEndTime());
    EXPECT_DOUBLE_EQ(100.0, H(first).GetStartTime());
    EXPECT_DOUBLE_EQ(100.0, H(second).GetStartTime());
    // The two old rows are kept: answer 2 appends, where the other ways to go on would clear the
    // latest run.
    EXPECT_EQ(2u, mTime->GetNumCells());
    EXPECT_EQ(1, B().Count(81));
    EXPECT_EQ(0, B().Count(82));
}

TEST_F(Collecting, NewSettingsKeepOrAskAboutThePreviousRun)
{
    const struct
    {
        int newMode;
        int newUnit;
        std::vector<bool> answers;
        int questions;
        int stored;
    } cases[] = {{0, 2, {}, 0, 1}, {3, 1, {true}, 1, 1}, {3, 1, {false}, 1, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.newMode << " unit " << c.newUnit);
        // The rows share one record, and the second leaves mode 3 behind. Without this reset the
        // third would change nothing.
        Record().SetCollectMode(0);
        Record().SetTimeUnit(1);
        Record().SetDuration(600.0);
        GDataSet* latest = C().GetLatestDataSetPtr();
        ASSERT_NE(nullptr, latest);
        GColumn* time = latest->GetColumn(latest->GetTimeColumnID());
        ASSERT_NE(nullptr, time);
        // One cell is enough to make the run worth storing. Its time of 1 s is far below the
        // minute that matters at a start, so a different rule is at work here.
        time->AppendValue(1.0);
        const int dataSets = Brain().GetDataWorld()->GetChildCount();
        ScopedDialogDouble settings(&GDialogs::DoDataCollectMultiDlg,
                                    [&](GCollectionRecord* work)
                                    {
                                        work->SetCollectMode(c.newMode);
                                        work->SetTimeUnit(c.newUnit);
                                        return true;
                                    });
        ScopedMessageBoxLog boxes(c.answers);
        EXPECT_EQ(0, C().Message(326, nullptr));
        EXPECT_EQ(static_cast<std::size_t>(c.questions), boxes.Questions());
        if (c.questions)
        {
            EXPECT_EQ(Text(L"ZUZI_STORE_LATEST_RUN"), boxes.Texts()[0]);
        }
        EXPECT_EQ(dataSets + c.stored, Brain().GetDataWorld()->GetChildCount());
        EXPECT_TRUE(C().GetLatestDataSetPtr()->IsEmpty());
        EXPECT_EQ(c.newMode, Record().GetCollectMode());
        EXPECT_TRUE(GMessenger::IsMessagePending(300));
        // Each length is noted in its own unit: 600 in seconds before and 10 in minutes after,
        // although the length itself has not changed.
        if (c.newMode == 0)
        {
            EXPECT_EQ(C().GetLatestDataSetPtr()->GetTimeColumnID(), B().mLengthChange.timeColumnID);
            EXPECT_DOUBLE_EQ(600.0, B().mLengthChange.oldLength);
            EXPECT_DOUBLE_EQ(10.0, B().mLengthChange.newLength);
        }
        // Cleared so that the pending 300 looked for in the next row is that row's own.
        GMessenger::ClearPendingMessages();
    }
}

TEST_F(Collecting, TheSettingsAreNotChangedUnderARunningCollection)
{
    RunSource* source = AddSource();
    ASSERT_EQ(0, C().StartCollection(true));
    ScopedDialogDouble settings(&GDialogs::DoDataCollectMultiDlg,
                                [](GCollectionRecord* work)
                                {
                                    work->SetCollectMode(3);
                                    return true;
                                });
    // The message still answers 0, as in the accepted case, so it is the dialog's call count that
    // shows the settings were not even opened.
    EXPECT_EQ(0, C().Message(326, nullptr));
    EXPECT_EQ(0, settings.Calls());
    EXPECT_EQ(0, source->mHandlerCreations);
    EXPECT_EQ(0, Record().GetCollectMode());
    EXPECT_TRUE(source->IsCollecting());

    // Idle, the handlers are made again for the new settings.
    C().StopCollection();
    EXPECT_EQ(0, C().Message(326, nullptr));
    EXPECT_EQ(1, settings.Calls());
    // The handler count was 0 under the running collection and rises only now, because new
    // handlers in mid-run would take away the ones that are collecting.
    EXPECT_LT(0, source->mHandlerCreations);
    EXPECT_EQ(3, Record().GetCollectMode());
}

// --- The tick, repetitions and the stop ---

TEST_F(Collecting, ARunFinishedInOneTickEndsOnTheNext)
{
    RunSource* source = AddSource();
    ASSERT_EQ(0, C().StartCollection(true));
    H(source).Deliver(2);
    // Each batch holds four rows here, so two batches make the 8 cells below. The tick moves them
    // into the columns; until then they wait with the handler.
    Tick();
    EXPECT_EQ(8u, SensorColumn(source)->GetNumCells());
    EXPECT_TRUE(C().IsCollecting());
    // The worker is done, but the collection does not notice by itself; the next tick finds the
    // source finished and closes the run.
    H(source).SetFinished(true);
    GMessenger::ClearPendingMessages();
    TraceCapture traces;
    Tick();
    EXPECT_NE(std::wstring::npos, traces.Text().find(L"Collection Ended"));
    EXPECT_FALSE(C().IsCollecting());
    EXPECT_FALSE(source->IsCollecting());
    EXPECT_FALSE(CollectionTimerRuns());
    EXPECT_TRUE(GMessenger::IsMessagePending(300));
    EXPECT_TRUE(C().GetRunSourceIDs().empty());
}

TEST_F(Collecting, AFinishedRunRepeatsWithoutStoppingAndItsFirstPointReplacesTheData)
{
    RunSource* source = AddSource();
    Record().SetRepeat(true);
    ASSERT_EQ(0, C().StartCollection(true));
    H(source).Deliver(2);
    Tick();
    ASSERT_EQ(8u, mTime->GetNumCells());
    // With repeat on, the tick that sees the finish starts the source again instead of ending the
    // run. Messages are cleared first, so that a stop in between would show up as a 300 or a 309.
    H(source).SetFinished(true);
    GMessenger::ClearPendingMessages();
    B().mMessages.clear();
    Tick();
    EXPECT_TRUE(C().IsCollecting());
    EXPECT_FALSE(GMessenger::IsMessagePending(300));
    EXPECT_EQ(0, B().Count(309));
    // The flag stays up from the restart until the first new rows come in. Meanwhile the 8 old
    // rows remain, so there is no empty stretch between two runs.
    EXPECT_TRUE(C().GetRepeatFlag());
    EXPECT_TRUE(source->IsCollecting());
    EXPECT_FALSE(H(source).IsFinished());
    EXPECT_EQ(8u, mTime->GetNumCells());

    // The first batch of the new run replaces the old rows.
    H(source).Deliver(3);
    Tick();
    EXPECT_FALSE(C().GetRepeatFlag());
    ASSERT_EQ(4u, SensorColumn(source)->GetNumCells());
    // Rows hold ten times their running number, and the numbering goes on after the old rows 0 to
    // 7. A first value of 80 proves that the new batch replaced them and was not appended.
    EXPECT_EQ(80.0, SensorColumn(source)->GetValueAt(0));
}

TEST_F(Collecting, AContinuousRunIsNeverRepeated)
{
    RunSource* source = AddSource();
    Record().SetRepeat(true);
    // Both flags are set on purpose: continuous outweighs repeat, and the finished source ends the
    // run.
    Record().SetContinuous(true);
    ASSERT_EQ(0, C().StartCollection(true));
    H(source).SetFinished(true);
    Tick();
    EXPECT_FALSE(C().IsCollecting());
    EXPECT_FALSE(source->IsCollecting());
}

TEST_F(Collecting, ASourceThatCannotRepeatIsDisconnectedAndTheOthersRepeat)
{
    RunSource* failing = AddSource();
    RunSource* other = AddSource();
    Record().SetRepeat(true);
    ASSERT_EQ(0, C().StartCollection(true));
    H(failing).SetFinished(true);
    H(other).SetFinished(true);
    // Set after the start, so that only the preparation for the repetition fails and the first run
    // is normal.
    H(failing).mFailPrepare = true;
    Tick();
    EXPECT_TRUE(C().IsCollecting());
    EXPECT_FALSE(failing->IsDeviceOpen());
    EXPECT_EQ(1, B().Count(545));
    EXPECT_TRUE(other->IsCollecting());
    // The source that failed leaves the run's list, and the run goes on with the other one.
    EXPECT_EQ(std::vector<int>({other->GetID()}), C().GetRunSourceIDs());

    // When none can repeat, the collection stops.
    H(other).SetFinished(true);
    H(other).mFailPrepare = true;
    Tick();
    EXPECT_FALSE(C().IsCollecting());
}

TEST_F(Collecting, ARefusingSourceIsStillDrainedAndStoppedSoTheNextStartWorks)
{
    RunSource* refusing = AddSource();
    RunSource* other = AddSource();
    ASSERT_EQ(0, C().StartCollection(true));
    // The count is taken after the start, which makes its own check. Any further one would come
    // from the ticks.
    const int checks = H(refusing).mChecks;
    // Its check now refuses the run (a length extended past what it can do).
    H(refusing).mObjection = L"Too long";
    H(refusing).Deliver(1);
    for (int i = 0; i < 3; ++i)
        Tick();
    // The ticks must not check again: a source skipped for its objection would be neither read nor
    // stopped. Its one batch of four rows arrives as usual.
    EXPECT_EQ(checks, H(refusing).mChecks);
    EXPECT_EQ(4u, SensorColumn(refusing)->GetNumCells());
    C().StopCollection();
    EXPECT_FALSE(refusing->IsCollecting());
    // A worker left behind would stand in the way of the next start, which is tried below once the
    // objection is gone.
    EXPECT_FALSE(H(refusing).HasThread());
    EXPECT_FALSE(other->IsCollecting());

    H(refusing).mObjection.clear();
    EXPECT_EQ(0, C().StartCollection(true));
    EXPECT_TRUE(refusing->IsCollecting());
}

TEST_F(Collecting, AStopEndsASourceCollectingOutsideTheRunsList)
{
    RunSource* inRun = AddSource();
    ASSERT_EQ(0, C().StartCollection(true));
    // Connected and started after the run began: it holds its device and
    // collects, but the run's list does not name it.
    RunSource* outside = AddSource();
    // Prepared and started directly on the source, past the controller, which is how it collects
    // without entering the run's list.
    ASSERT_EQ(0, outside->DUDPrepareCollection());
    outside->DUDStartCollection();
    ASSERT_TRUE(outside->IsCollecting());
    ASSERT_EQ(std::vector<int>({inRun->GetID()}), C().GetRunSourceIDs());
    // The stop has to go over all sources that collect; going by the list alone would miss this
    // one.
    C().StopCollection();
    EXPECT_FALSE(inRun->IsCollecting());
    EXPECT_FALSE(outside->IsCollecting()) << "it would go on collecting into an ended run";
    EXPECT_FALSE(H(outside).HasThread());
}

TEST_F(Collecting, AMiniGCRunIsStoppedOnlyWhenTheUserConfirms)
{
    AddSource();
    ASSERT_EQ(0, C().StartCollection(true));
    // The mode is set only after an ordinary start, so the start needs no chromatograph and the
    // stop alone meets mode 5.
    Record().SetCollectMode(5);
    ScopedUserInterface ui(true);
    const struct
    {
        int button;
        const wchar_t* key;
        bool collecting;
    } cases[] = {{1766, L"ZUZI_MINIGC_CANCEL", true}, {1765, L"ZUZI_MINIGC_STOP", false}};
    for (const auto& c : cases)
    {
        std::wstring caption;
        // The click is arranged before the message is sent, since message 271 does not return
        // until the dialog has closed. The button is found by its number as object name.
        WhenModalShows(
            [&](QWidget* dialog)
            {
                if (auto* button = dialog->findChild<QPushButton*>(QString::number(c.button)))
                {
                    caption = button->text().toStdWString();
                    button->click();
                }
            });
        C().Message(271, nullptr);
        EXPECT_EQ(Text(c.key), caption);
        EXPECT_EQ(c.collecting, C().IsCollecting()) << c.button;
    }
}

TEST_F(Collecting, StoppingWhileIdleSendsNothingAndLeavesTheTimers)
{
    AddSource();
    C().Message(275, nullptr);
    ASSERT_TRUE(LiveTimerRuns());
    // Messages from starting the readouts are dropped, so that anything noted afterwards comes
    // from the stop.
    B().mMessages.clear();
    GMessenger::ClearPendingMessages();
    C().StopCollection();
    EXPECT_TRUE(B().mMessages.empty());
    EXPECT_FALSE(GMessenger::IsMessagePending(300));
    EXPECT_TRUE(LiveTimerRuns());
    EXPECT_FALSE(CollectionTimerRuns());
}

TEST_F(Collecting, TheKeyboardTriggerWaitsForThePreTriggerPoints)
{
    const struct
    {
        bool triggering;
        bool keyboard;
        bool pending;
        std::uint32_t elapsedMs;
        int answer;
        bool stillArmed;
    } cases[] = {
        {false, false, false, 800, 0, false}, {true, false, false, 800, 0, true},
        {true, true, true, 800, 1, true},     {true, true, false, 200, 1, true},
        {true, true, false, 800, 1, false},
    };
    RunSource* source = AddSource();
    std::vector<ZIVASensor*> sensors;
    C().GetSensorPtrVector(sensors, 1, source->GetID());
    sensors[0]->SetTrigger(true);
    Record().GetTrigger().SetPreTriggerPoints(5);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.triggering << c.keyboard << c.pending << " " << c.elapsedMs);
        Record().SetTriggerEnabled(c.triggering);
        Record().SetFastStart(c.keyboard);
        ASSERT_EQ(0, C().StartCollection(true));
        C().SetTriggerPending(c.pending);
        // The start of the wait is moved to the clock's present after the collection has started,
        // so exactly the row's milliseconds count as elapsed.
        C().SetTriggerTick(mClock.Now());
        C().SetTriggerWaitTime(0.0);
        mClock.Advance(c.elapsedMs);
        EXPECT_EQ(c.answer, C().Message(272, nullptr));
        EXPECT_EQ(c.stillArmed, C().IsTriggerArmed());
        // This follows the armed trigger even in the second row, where a sensor and not the
        // keyboard is to trigger.
        EXPECT_EQ(c.stillArmed, C().IsWaitingForKeyTrigger());
        // The time waited is noted only by a trigger that fires: 800 ms become 0.8 s in the last
        // row, and the others keep the 0 set above.
        EXPECT_DOUBLE_EQ(c.triggering && c.keyboard && !c.stillArmed ? c.elapsedMs / 1000.0 : 0.0,
                         C().GetTriggerWaitTime());
        C().StopCollection();
    }
}

// --- Live readouts and the battery ---

TEST_F(Collecting, LiveReadoutsStartOnlyWhenWantedAllowedAndNotReconciling)
{
    RunSource* source = AddSource();
    C().SetReconciling(true);
    C().Message(275, nullptr);
    EXPECT_FALSE(source->IsDoingLiveReadouts());
    EXPECT_FALSE(LiveTimerRuns());
    EXPECT_FALSE(CollectionTimerRuns());

    C().SetReconciling(false);
    C().Message(275, nullptr);
    EXPECT_TRUE(source->IsDoingLiveReadouts());
    EXPECT_TRUE(LiveTimerRuns());
    EXPECT_FALSE(CollectionTimerRuns());

    // A collection replaces the 500 ms tick by the 30 ms one, its end by none
    // until the live readouts restart.
    ASSERT_EQ(0, C().StartCollection(true));
    EXPECT_FALSE(source->IsDoingLiveReadouts());
    EXPECT_FALSE(LiveTimerRuns());
    EXPECT_TRUE(CollectionTimerRuns());
    C().StopCollection();
    EXPECT_FALSE(LiveTimerRuns());
    EXPECT_FALSE(CollectionTimerRuns());
    // Message 300, which the end of a run leaves pending, brings the readouts back. The stop alone
    // starts no timer, so a test that skips this message finds none running.
    C().Message(300, nullptr);
    EXPECT_TRUE(LiveTimerRuns());
    EXPECT_FALSE(CollectionTimerRuns());
    bool running = false;
    // The answer to message 279 comes back through the data pointer, so the variable starts as
    // false to show that it was written.
    C().Message(279, &running);
    EXPECT_TRUE(running);

    C().Message(276, nullptr);
    EXPECT_FALSE(source->IsDoingLiveReadouts());
    EXPECT_FALSE(LiveTimerRuns());
    // Message 276 also withdraws the wish for readouts, unlike the start of a collection, after
    // which message 300 could restart them.
    EXPECT_FALSE(C().AreLiveReadoutsWanted());
}

TEST_F(Collecting, LiveReadoutsSwitchedOffByTheSettingNeverStart)
{
    SetSetting("ZUZI_ENABLE_LIVEREADOUTS", "on");
    RunSource* source = AddSource();
    C().Message(275, nullptr);
    // Both ways in are tried, the direct request and the message that restarts the readouts after
    // a run, and the setting has to hold for both.
    C().Message(300, nullptr);
    EXPECT_FALSE(source->IsDoingLiveReadouts());
    EXPECT_FALSE(LiveTimerRuns());
}

TEST_F(Collecting, ASwappedSensorRunsOneAutomaticSetUpAndTheReadoutsResume)
{
    RunSource* source = AddSource();
    C().Message(275, nullptr);
    ASSERT_TRUE(source->IsDoingLiveReadouts());
    const auto waitFor = [&](int value)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (;;)
        {
            const std::vector<SAutoIDValue> seen = source->GetAutoIDValuesCopy();
            // The value is tested before the clock, so one that is there is accepted without a
            // wait. After 30 seconds the last comparison is returned, and the assertion around the
            // call reports it.
            if ((!seen.empty() && seen[0].autoIDValue == value) || std::chrono::steady_clock::now() > limit)
                return !seen.empty() && seen[0].autoIDValue == value;
            std::this_thread::yield();
        }
    };
    ASSERT_TRUE(waitFor(10));
    // The first identity seen is the point of comparison and not a change, so it triggers no
    // set-up.
    C().Message(294, nullptr);
    EXPECT_EQ(0, C().mAutoSetups);

    source->mAutoID = 20;
    // The new identity must have reached the source's list before message 294 compares it;
    // otherwise the test would depend on the timing of the polling.
    ASSERT_TRUE(waitFor(20));
    C().Message(294, nullptr);
    EXPECT_EQ(1, C().mAutoSetups);
    // The set-up stopped the readouts, so finding them running means that message 294 started them
    // again.
    EXPECT_TRUE(C().AreLiveReadoutsRunning());
    EXPECT_TRUE(LiveTimerRuns());
    // The identity is still 20, which is now the known one, so a second check leaves the count at
    // 1.
    C().Message(294, nullptr);
    EXPECT_EQ(1, C().mAutoSetups);
}

TEST_F(Collecting, ABadBatteryIsReportedOnceAndNoDisconnects)
{
    RunSource* kept = AddSource();
    kept->mBatteryOK = false;
    {
        // Not during a collection, nor a firmware update.
        ASSERT_EQ(0, C().StartCollection(true));
        // Were the question asked here, the answer no would disconnect the source that the rest of
        // the test needs.
        ScopedMessageBoxLog boxes({false});
        C().Message(296, nullptr);
        C().StopCollection();
        kept->SetUpdatingFirmware(true);
        C().Message(296, nullptr);
        kept->SetUpdatingFirmware(false);
        EXPECT_EQ(0u, boxes.Questions());
    }
    {
        ScopedMessageBoxLog boxes({true});
        C().Message(296, nullptr);
        // The second check finds the same bad battery and stays silent: after yes the source is
        // kept and not asked about again.
        C().Message(296, nullptr);
        ASSERT_EQ(1u, boxes.Questions());
        EXPECT_EQ(GTextUtils::ReplaceAll(Text(L"ZUZI_BAD_BATTERY_DISCONNECT"), Text(L"ZUZI_BAD_BATTERY_DISCONNECT_SUB"),
                                         kept->GetSourceDescription(false)),
                  boxes.Texts()[0]);
        EXPECT_EQ(kept, C().GetSourceByID(kept->GetID(), false));
    }
    RunSource* dropped = AddSource();
    dropped->mBatteryOK = false;
    // The ID is taken now because the source is gone after the answer no, and its pointer must not
    // be used then.
    const int droppedID = dropped->GetID();
    ScopedMessageBoxLog boxes({false});
    C().Message(296, nullptr);
    // One question for two bad batteries: only the new source is asked about, as the kept one has
    // had its question.
    EXPECT_EQ(1u, boxes.Questions());
    EXPECT_EQ(nullptr, C().GetSourceByID(droppedID, false));
    EXPECT_EQ(kept, C().GetSourceByID(kept->GetID(), false));
}

// --- Every point arrives ---

TEST_F(Collecting, EveryRowOfALongRunArrivesInOrder)
{
    const std::uint64_t kRows = 100000;
    RunSource* source = AddSource();
    H(source).mRowsPerBatch = 1000;
    H(source).mTotalRows = kRows;
    Record().SetDeltaT(0.01);
    // The rows cover 100000 * 0.01 = 1000 s, well short of this length, so the run does not reach
    // its end while rows are still due.
    Record().SetDuration(5000.0);
    ASSERT_EQ(0, C().StartCollection(true));
    // Batches are let through three at a time, 1, 4, 7 and so on up to 100, so a tick meets up to
    // 3000 waiting rows and has to keep them in order.
    for (std::uint64_t batch = 1; batch <= kRows / 1000; batch += 3)
    {
        H(source).Deliver(std::min<std::uint64_t>(batch, kRows / 1000));
        Tick();
    }
    H(source).Deliver(kRows / 1000);
    // A tick need not empty the queue, so a few more are allowed, with a bound that lets the test
    // fail instead of looping for ever.
    for (int i = 0; i < 10 && mTime->GetNumCells() < kRows; ++i)
        Tick();
    const GColumn* values = SensorColumn(source);
    ASSERT_EQ(kRows, values->GetNumCells());
    ASSERT_EQ(kRows, mTime->GetNumCells());
    // Each row's value tells its number, so a lost, doubled or swapped row shows at its place. The
    // first wrong one ends the test and spares a flood of messages.
    for (std::uint32_t row = 0; row < kRows; ++row)
        if (values->GetValueAt(row) != row * 10.0)
            FAIL() << "row " << row << " holds " << values->GetValueAt(row);
    C().StopCollection();
}
// A run of more samples than a column holds, or one whose columns would
// take the document past the cells its columns hold together, does not
// start, with its message; a continuous run, whose length is not known,
// ends where the room ends and the user is told once.
TEST_F(Collecting, RowsPastWhatTheDocumentHoldsAreNotCollected)
{
    RunSource* source = AddSource();
    const auto told = [](const wchar_t* key, const wchar_t* limit)
    { return GTextUtils::ReplaceAll(Text(key), L"%LIMIT%", limit); };
    Record().SetDeltaT(0.1);
    // 1e8 s at 0.1 s would be a thousand million samples, far past the ten million rows of the
    // limit, so the refusal comes before any cell is counted.
    Record().SetDuration(1e8);
    {
        ScopedMessageBoxLog boxes;
        EXPECT_EQ(-1, C().StartCollection(true));
        EXPECT_EQ(std::vector<std::wstring>{told(L"ZUZI_COLLECTION_TOO_MANY_ROWS", L"10000000")}, boxes.Texts());
        EXPECT_FALSE(C().IsCollecting());
    }
    // 101 samples in every column of the latest run, past a room of 100.
    // (No recovery save, which would write the document's hundred million
    // cells when the run ends.)
    Brain().GetPreferences()->mAutoSaveEnabled = false;
    Record().SetDuration(10.0);
    // The other data set takes up the room, which shows that the limit is on the whole document
    // and not on the latest run.
    FillCellsToWithin(*Brain().GetDataWorld()->CreateDataSet(L"Held"), 100);
    {
        ScopedMessageBoxLog boxes;
        EXPECT_EQ(-1, C().StartCollection(true));
        EXPECT_EQ(std::vector<std::wstring>{told(L"ZUZI_COLLECTION_TOO_MANY_CELLS", L"100000000")}, boxes.Texts());
        EXPECT_FALSE(C().IsCollecting());
    }
    // With no known length there is nothing to refuse in advance, so the same settings start now
    // and the limit has to act while rows come in.
    Record().SetContinuous(true);
    ASSERT_EQ(0, C().StartCollection(true));
    H(source).mRowsPerBatch = 10;
    // Each row takes two cells, so a room of 100 ends after 50 rows, the fifth batch. Eight are
    // tried to go past that point, and the loop stops early if the collection does.
    for (std::uint64_t batch = 1; batch <= 8 && C().IsCollecting(); ++batch)
    {
        H(source).Deliver(batch);
        Tick();
    }
    EXPECT_EQ(50u, mTime->GetNumCells()) << "a time and a value each point";
    EXPECT_EQ(50u, SensorColumn(source)->GetNumCells());
    EXPECT_EQ(0u, GColumn::GetRoomForCells());
    for (int i = 0; i < 3 && C().IsCollecting(); ++i)
        Tick();
    EXPECT_FALSE(C().IsCollecting());
    // The log is opened only after the run has ended: the notice waits among the pending messages,
    // and delivering them must bring exactly one box.
    ScopedMessageBoxLog boxes;
    GMessenger::DeliverAllPendingMessages();
    EXPECT_EQ(std::vector<std::wstring>{told(L"ZUZI_COLLECTION_STOPPED_AT_MOST_CELLS", L"100000000")}, boxes.Texts());
}
} // namespace
