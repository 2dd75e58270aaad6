// The user's calibration commands: the calibration dialog and what it
// decided, the drop counter's counting collection, zeroing and removing
// sensors from the channel menus.
#include "SensorChannelFixture.h"

#include "DialogDoubles.h"
#include "MessageRecords.h"
#include "ModalDialogs.h"

#include "GDataWorld.h"
#include "GPage.h"
#include "GDialogs.h"
#include "GPortRef.h"
#include "SCalibrateDlgData.h"
#include "SCalibrateDropCounterDlgData.h"
#include "SSelectNamesDlgData.h"
#include "SSourceChannel.h"
#include "ZIVACollectHandler.h"

#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
// A source whose port, sensor memory, zeroing and collection steps the test
// sees and sets.
class CalibrationSource : public ScriptedSource
{
public:
    using ScriptedSource::ScriptedSource;
    // Each handler is built with a pointer to this source, so the handlers are deleted here, while
    // the source is still whole.
    ~CalibrationSource() override { DUDDeleteCollectHandlers(); }

    // True gives the source a USB port reference, false a default-constructed one, which stands
    // for a source with no live port in the tests.
    void SetLivePort(bool live)
    {
        SetPortRef(live ? GPortRef(GPortRef::kUSB, L"1-1", L"test") : GPortRef());
    }
    void DUDZeroSensor(int channel) override { mZeroed.push_back(channel); }
    bool QueryChannelForID(int, int* autoID) override
    {
        *autoID = mChannelAnswer;
        // The query itself succeeds in every case, even with the initial answer of -1. Tests steer
        // the outcome through mChannelAnswer, not through the return value.
        return true;
    }
    // The arguments without a name are ignored and all 128 bytes are copied, so the caller's
    // buffer must have room for at least that many.
    int DUDReadSensorDDSMemoryBlock(int, unsigned char* buffer, int) override
    {
        std::memcpy(buffer, mMemory.data(), mMemory.size());
        return 0;
    }
    // The attempt is counted before its outcome is decided, so a failed write shows in mWrites
    // too. The two settings give two kinds of failure: a nonzero mWriteResult reports the error,
    // while 0 with mWriteSticks false claims success and leaves the old bytes, which only reading
    // the memory back can reveal. The image must hold at least 128 bytes.
    int DUDWriteSensorDDSMemoryBlock(int, const unsigned char* image, GProgressMonitor*, int) override
    {
        ++mWrites;
        // A partial write leaves the memory as it was.
        if (mWriteResult == 0 && mWriteSticks)
            std::memcpy(mMemory.data(), image, mMemory.size());
        return mWriteResult;
    }
    // The old handlers go before the new one is added, so repeated builds do not pile up and index
    // 0, which the drop counter tests read, is the latest one. mHandlerBuilds counts the calls.
    void DUDCreateCollectHandler() override
    {
        ++mHandlerBuilds;
        DUDDeleteCollectHandlers();
        DUDAddCollectHandler(new ZIVACollectHandler(this));
    }
    // The step is noted whatever the result, so a refused preparation shows up as "prepare" with
    // no "start" after it.
    int DUDPrepareCollection() override
    {
        mSteps.push_back(L"prepare");
        return mPrepareResult;
    }
    void DUDStartCollection() override { mSteps.push_back(L"start"); }
    void DUDStopCollection() override { mSteps.push_back(L"stop"); }

    std::vector<int> mZeroed;
    int mChannelAnswer = -1;
    // Starts as zeros and is replaced as a whole, never in part, by a write that both returns 0
    // and sticks.
    std::array<unsigned char, 128> mMemory{};
    int mWriteResult = 0;
    bool mWriteSticks = true;
    int mWrites = 0;
    int mHandlerBuilds = 0;
    int mPrepareResult = 0;
    // Prepare, start and stop share one list, so a test can check their order as well as whether
    // they happened.
    std::vector<std::wstring> mSteps;
};

class Calibration : public SensorChannelFixture
{
protected:
    CalibrationSource* AddCalibrationSource(bool live)
    {
        // The source is handed to the source server and no test deletes it. Each call adds a
        // further source, so tests that loop over cases address theirs through GetID().
        auto* source = new CalibrationSource(41, Brain().GetSourceServer());
        Brain().GetSourceServer()->AddSource(source);
        source->SetLivePort(live);
        return source;
    }
    ZIVASensor* Connect(CalibrationSource* source, int channel, const wchar_t* idName)
    {
        // An ASSERT cannot be used in a function that returns a value, so a failed connection is
        // only recorded here. Callers that go on to use the sensor check the returned pointer for
        // null themselves.
        EXPECT_TRUE(C().ConnectSensorToChannel(source->GetID(), channel, idName, 0, false)) << idName;
        return SensorOn(source, channel);
    }
    // The calibration as the pages would leave it: a two-point equation.
    static SCalibrationRecord NewCalibration(const ZIVASensor& sensor, double slope)
    {
        // Starting from the sensor's current record keeps the fields that are not replaced below.
        // The slope lands at index 1: a slope of 3.0 gives the coefficients {0.5, 3.0}, and the
        // tests recognise the record by the name USER and by that 3.0.
        SCalibrationRecord record;
        sensor.GetCurrentCalibrationRecord(&record);
        record.idName = L"USER";
        record.storageKind = 0;
        record.coefficients = {0.5, slope};
        return record;
    }
};

TEST_F(Calibration, TheDialogOpensOnThePageTheCommandAndThePortAllow)
{
    const struct
    {
        const wchar_t* idName;
        bool live;
        bool infoOnly;
        int page;
        int startPage;
    } cases[] = {
        {L"MD", true, true, 1, 0},   // sensor information: the page set of the entry decides the rest
        {L"TMP", false, false, 1, 2}, // no live port: no live calibration
        {L"TMP", true, false, 1, 1},
        {L"TMP", true, false, 3, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.live << " " << c.page);
        CalibrationSource* source = AddCalibrationSource(c.live);
        ZIVASensor* sensor = Connect(source, 1, c.idName);
        ASSERT_NE(nullptr, sensor);
        SCalibrateDlgData shown;
        ScopedDialogDouble dialog(&GDialogs::DoCalibrateMultiDlg, [&](SCalibrateDlgData* data)
        {
            shown.sensor = data->sensor;
            shown.startPage = data->startPage;
            shown.calibrations = data->calibrations;
            shown.chosenPosition = data->chosenPosition;
            return false;
        });
        C().UserCalibrateSensor(source->GetID(), 1, c.infoOnly, c.page);
        EXPECT_EQ(sensor, shown.sensor);
        EXPECT_EQ(c.startPage, shown.startPage);
        // Of the entries used here, only MD is expected to lack user calibration. Building a
        // wstring makes this compare the text; comparing the two pointers would not.
        EXPECT_EQ(std::wstring(c.idName) != L"MD", sensor->GetSensorMapRecord().userCalibrationSupported);
        ASSERT_FALSE(shown.calibrations.empty());
        // The position is cast to an unsigned index below, where a negative value would turn into
        // a huge one, so it is checked first.
        ASSERT_GE(shown.chosenPosition, 0);
        EXPECT_EQ(sensor->GetCalibrationIDName(),
                  shown.calibrations[static_cast<std::size_t>(shown.chosenPosition)].idName);
    }
}

TEST_F(Calibration, CancelChangesNothingButGivesTheReadoutsBackAndTellsTheWindows)
{
    CalibrationSource* source = AddCalibrationSource(true);
    CalibrationSource* other = AddCalibrationSource(true);
    ZIVASensor* sensor = Connect(source, 1, L"TMP");
    ASSERT_NE(nullptr, sensor);
    const std::wstring before = sensor->GetCalibrationIDName();
    // The second source starts with its readouts off but is expected to have them on at the end.
    // The command therefore has to switch them on for both sources; putting back the earlier
    // setting would fail the check.
    other->SetLiveReadoutsToColumns(false);
    // Connecting the sensors may already have marked the document or queued messages. Both are
    // reset after the set-up, so the checks below see only what the command did.
    Document().SetModified(false);
    GMessenger::ClearPendingMessages();
    std::vector<bool> duringDialog;
    ScopedDialogDouble dialog(&GDialogs::DoCalibrateMultiDlg, [&](SCalibrateDlgData* data)
    {
        duringDialog = {source->GetLiveReadoutsToColumns(), other->GetLiveReadoutsToColumns()};
        data->calibrationChanged = true;
        data->calibrations = {NewCalibration(*sensor, 3.0)};
        data->chosenPosition = 0;
        return false;
    });
    C().UserCalibrateSensor(source->GetID(), 1, false, 1);
    // The vector is filled only inside the dialog, so this check also fails if the dialog never
    // opened.
    EXPECT_EQ((std::vector<bool>{false, false}), duringDialog);
    EXPECT_TRUE(source->GetLiveReadoutsToColumns());
    EXPECT_TRUE(other->GetLiveReadoutsToColumns());
    EXPECT_EQ(1, CountQueuedMessages(2, 337));
    EXPECT_EQ(before, sensor->GetCalibrationIDName());
    EXPECT_FALSE(Document().IsModified());
}

TEST_F(Calibration, WhatTheDialogDecidedIsApplied)
{
    const struct
    {
        const char* name;
        const wchar_t* idName;
        bool changed;
        // An index into the calibrations the dialog hands back. That list has one entry, so 0 is
        // the only valid position and 5 lies outside it.
        int position;
        // Speaks only of the current calibration of the sensor on channel 1. The other sensor, the
        // units and the storage kind have expectations of their own below.
        bool applied;
    } cases[] = {
        {"a changed calibration", L"TMP", true, 0, true},
        {"nothing changed", L"TMP", false, 0, false},
        {"a digital output", L"DCU", true, 0, false},
        // The rest is applied; the current calibration stays.
        {"a position outside the list", L"TMP", true, 5, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CalibrationSource* source = AddCalibrationSource(true);
        ZIVASensor* sensor = Connect(source, 1, c.idName);
        // The second sensor is a TMP in every case, so whether it changes depends only on what
        // happens to channel 1.
        ZIVASensor* other = Connect(source, 2, L"TMP");
        ASSERT_NE(nullptr, sensor);
        ASSERT_NE(nullptr, other);
        // An explicit index is set first, because otherwise the later check for -1 could not tell
        // a reset from a value that was there from the start.
        sensor->SetUnitConversionIndex(0);
        const std::wstring units = sensor->GetCurrentUnits();
        const std::wstring before = sensor->GetCalibrationIDName();
        const int storage = sensor->GetRequestedStorageKind();
        Document().SetModified(false);
        ScopedDialogDouble dialog(&GDialogs::DoCalibrateMultiDlg, [&](SCalibrateDlgData* data)
        {
            // Only the change flag and the position vary between the cases. The other sensor's
            // calibration and the new storage kind are supplied each time, even when nothing
            // changed for channel 1.
            data->calibrationChanged = c.changed;
            data->calibrations = {NewCalibration(*sensor, 3.0)};
            data->chosenPosition = c.position;
            data->otherSensors = {other};
            data->otherCalibrations = {NewCalibration(*other, 7.0)};
            data->storageChanged = true;
            data->storageKind = 3;
            return true;
        });
        C().UserCalibrateSensor(source->GetID(), 1, false, 1);
        const bool output = std::wstring(c.idName) == L"DCU";
        EXPECT_EQ(c.applied ? L"USER" : before, sensor->GetCalibrationIDName());
        if (c.applied)
        {
            EXPECT_EQ(3.0, sensor->GetCalibrationCoefficients().at(1));
        }
        // The change flag alone resets the unit conversion. With position 5 the calibration name
        // stays as it was, yet the index must still become -1, because the flag is set and the
        // sensor is not an output.
        if (c.changed && !output)
            EXPECT_EQ(-1, sensor->GetUnitConversionIndex());
        else
            EXPECT_EQ(units, sensor->GetCurrentUnits());
        // The other sensors and the storage change are applied unless the
        // sensor is an output.
        EXPECT_EQ(output ? L"TMP_C" : L"USER", other->GetCalibrationIDName());
        EXPECT_EQ(output ? storage : 3, sensor->GetRequestedStorageKind());
        // The case "nothing changed" also ends with a modified document, since the other sensor
        // and the storage kind were still updated. Only the output leaves it unmodified.
        EXPECT_EQ(!output, Document().IsModified());
        // Both channels are emptied so that no sensors of this case remain for the next one. The
        // source itself stays with the server.
        C().RemoveSensorFromChannel(source->GetID(), 1, true, false);
        C().RemoveSensorFromChannel(source->GetID(), 2, true, false);
    }
}

// A rewritten smart-sensor memory is applied only once the sensor holds it.
TEST_F(Calibration, ARewrittenMemoryIsAppliedOnlyWhenTheSensorHoldsIt)
{
    const struct
    {
        const char* name;
        bool confirm;
        int writeResult;
        // Matters only when writeResult is 0, because the source keeps its old memory after a
        // failed write in any case.
        bool sticks;
        bool applied;
    } cases[] = {
        {"written and read back", true, 0, true, true},
        {"refused", false, 0, true, false},
        {"the write fails", true, -1, true, false},
        {"the write answers 0 but the memory keeps the old image", true, 0, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CalibrationSource* source = AddCalibrationSource(true);
        ZIVASensor* sensor = Connect(source, 1, L"TMP");
        ASSERT_NE(nullptr, sensor);
        const std::wstring before = sensor->GetCalibrationIDName();
        source->mWriteResult = c.writeResult;
        source->mWriteSticks = c.sticks;
        // The same 10 goes into byte 1 of the image below, so the image and the channel query
        // agree on the value.
        source->mChannelAnswer = 10;
        ScopedUserInterface ui(true);
        ScopedDialogDouble dialog(&GDialogs::DoCalibrateMultiDlg, [&](SCalibrateDlgData* data)
        {
            data->memoryImage[1] = 10;
            data->memoryImage[40] = 0x5A;
            // calibrationChanged is left as the command set it. What varies between the cases is
            // the confirmation and the write, so those decide whether USER becomes the current
            // calibration.
            data->calibrations = {NewCalibration(*sensor, 3.0)};
            data->chosenPosition = 0;
            return true;
        });
        // This has to be set up before the command, because the confirmation appears while
        // UserCalibrateSensor is still running and the click is what lets it go on.
        WhenModalShows([&](QWidget* box)
        {
            // The write button comes first, then Cancel.
            const auto buttons = box->findChildren<QPushButton*>(c.confirm ? QStringLiteral("1765")
                                                                            : QStringLiteral("1766"));
            // Calling front() on an empty list is undefined, so the button has to be found first.
            // The ASSERT leaves only this lambda, not the whole test.
            ASSERT_FALSE(buttons.isEmpty());
            buttons.front()->click();
        });
        C().UserCalibrateSensor(source->GetID(), 1, false, 1);
        // One attempt is expected in each confirmed case, including the failed write and the one
        // that does not stick, so the command must not retry. Refusing must not reach the sensor
        // at all.
        EXPECT_EQ(c.confirm ? 1 : 0, source->mWrites);
        EXPECT_EQ(c.applied ? L"USER" : before, sensor->GetCalibrationIDName());
        C().RemoveSensorFromChannel(source->GetID(), 1, true, false);
    }
}

// --- The drop counter ---

class DropCounter : public Calibration
{
protected:
    // Leaves an idle drop counter on channel 1 with collect mode 0, the value the tests expect
    // back after a count. The handler is built here because Handler() dereferences entry 0 without
    // a check. An ASSERT is not possible in a constructor, so a test that uses mSensor checks it
    // for null itself.
    DropCounter()
    {
        mSource = AddCalibrationSource(true);
        mSensor = Connect(mSource, 1, L"QDC");
        mSource->DUDCreateCollectHandler();
        Record().SetCollectMode(0);
        // Reset last, so the tests count only the builds made by the commands and not the one
        // above.
        mSource->mHandlerBuilds = 0;
    }
    ZIVACollectHandler& Handler() { return *mSource->GetCollectHandler(0); }
    // Adds one value per drop to the first column but a single 9.0 to the last. Drip(3) adds three
    // values and one, and the tests expect a count of 3, so the last column must not be counted.
    // It takes no lock, so it must not run while another thread uses the shared data.
    void Drip(std::size_t drops)
    {
        auto& shared = Handler().GetSharedData();
        if (shared.empty())
            shared.resize(2);
        shared.front().values.insert(shared.front().values.end(), drops, 1.0);
        shared.back().values.push_back(9.0);
    }

    CalibrationSource* mSource = nullptr;
    ZIVASensor* mSensor = nullptr;
};

TEST_F(DropCounter, StartCountsAndStopPutsTheRunBack)
{
    // The fixture has started no count, so a stop that acted anyway would leave a step in the
    // list.
    C().StopDropCounterCalibration();
    EXPECT_TRUE(mSource->mSteps.empty()) << "stopping while idle does nothing";

    C().StartDropCounterCalibration(mSource->GetID(), 1);
    EXPECT_EQ(3, Record().GetCollectMode());
    EXPECT_TRUE(C().IsCollecting());
    EXPECT_TRUE(C().IsDropCounterCalibrationRunning());
    EXPECT_EQ((std::vector<std::wstring>{L"prepare", L"start"}), mSource->mSteps);
    // A second press of Start while counting changes nothing.
    C().StartDropCounterCalibration(mSource->GetID(), 1);
    EXPECT_EQ((std::vector<std::wstring>{L"prepare", L"start"}), mSource->mSteps);
    EXPECT_EQ(3, Record().GetCollectMode());

    Drip(3);
    // The first call uses up the three drops, so the second, with no new drops in between, must
    // give 0 and not 3 again.
    EXPECT_EQ(3, C().GetDropCounterNumDrops());
    EXPECT_EQ(0, C().GetDropCounterNumDrops()) << "each count reports the drops since the last";
    Drip(2);
    {
        // The worker holds the shared data: no count now, the drops wait.
        std::atomic<bool> locked{false};
        // Two flags order the threads: locked tells the test that the worker has the lock, release
        // tells the worker to give it up. Without waiting for locked, the count could run first
        // and return the 2 drops.
        std::atomic<bool> release{false};
        std::thread worker([&]
        {
            Handler().LockSharedData(1000);
            locked = true;
            while (!release)
                std::this_thread::yield();
            Handler().UnlockSharedData();
        });
        while (!locked)
            std::this_thread::yield();
        EXPECT_EQ(0, C().GetDropCounterNumDrops());
        release = true;
        // Setting release only asks for the unlock. Joining makes sure it has happened before the
        // next count, which must find both waiting drops.
        worker.join();
    }
    EXPECT_EQ(2, C().GetDropCounterNumDrops());

    // Starting the count may build handlers too, so the number is read just before the stop. The
    // check below then covers the one build that the stop has to make.
    const int builds = mSource->mHandlerBuilds;
    C().StopDropCounterCalibration();
    EXPECT_EQ(0, Record().GetCollectMode());
    EXPECT_FALSE(C().IsCollecting());
    EXPECT_FALSE(C().IsDropCounterCalibrationRunning());
    EXPECT_EQ(builds + 1, mSource->mHandlerBuilds);
    EXPECT_EQ(L"stop", mSource->mSteps.back());
}

// After a failed preparation the source is neither started nor stopped: the list holds "prepare"
// alone. The collect mode and the running state must still return to their idle values.
TEST_F(DropCounter, ASourceThatCannotPrepareCountsNothing)
{
    mSource->mPrepareResult = -1;
    C().StartDropCounterCalibration(mSource->GetID(), 1);
    EXPECT_EQ((std::vector<std::wstring>{L"prepare"}), mSource->mSteps);
    EXPECT_EQ(0, Record().GetCollectMode());
    EXPECT_FALSE(C().IsCollecting());
    EXPECT_FALSE(C().IsDropCounterCalibrationRunning());
    // Two builds are expected although nothing was collected: one for the attempted count and one
    // that puts the ordinary handler back.
    EXPECT_EQ(2, mSource->mHandlerBuilds) << "the handler of the run is built again";
}

// The test does not call StopDropCounterCalibration here. Stopping the activity of the counted
// source has to end the count by itself, including the return to collect mode 0.
TEST_F(DropCounter, StoppingTheSourcesActivityEndsTheCount)
{
    C().StartDropCounterCalibration(mSource->GetID(), 1);
    ASSERT_TRUE(C().IsDropCounterCalibrationRunning());
    C().StopDUDActivity(mSource->GetID());
    EXPECT_FALSE(C().IsDropCounterCalibrationRunning());
    EXPECT_EQ(0, Record().GetCollectMode());
}

TEST_F(DropCounter, OKCalibratesToTheDropsPerMillilitre)
{
    ASSERT_NE(nullptr, mSensor);
    const struct
    {
        const char* name;
        // The value at index 1 is the drops per millilitre that the dialog starts with: {0.0,
        // 18.5} must show 18.5.
        std::vector<double> coefficients;
        double start;
    } cases[] = {
        {"two coefficients", {0.0, 20.0}, 20.0},
        {"another start", {0.0, 18.5}, 18.5},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        mSensor->SetCalibrationCoefficients(c.coefficients);
        // No case expects -1.0, so the comparison below fails if the dialog was never opened.
        double shown = -1.0;
        ScopedDialogDouble dialog(&GDialogs::DoCalibrateDropCounterDlg, [&](SCalibrateDropCounterDlgData* data)
        {
            shown = data->dropsPerMillilitre;
            EXPECT_EQ(mSource, data->source);
            EXPECT_EQ(1, data->channel);
            // The count is started from inside the dialog and deliberately left running, so that
            // ending it falls to DoDropCounterCalibration.
            C().StartDropCounterCalibration(mSource->GetID(), 1);
            data->dropsPerMillilitre = 25.0;
            return true;
        });
        C().DoDropCounterCalibration(mSource->GetID(), 1);
        EXPECT_EQ(c.start, shown);
        EXPECT_FALSE(C().IsDropCounterCalibrationRunning()) << "the count ends with the dialog";
        // One point: 25 drops make one millilitre.
        const std::vector<double> now = mSensor->GetCalibrationCoefficients();
        ASSERT_GE(now.size(), 2u);
        EXPECT_DOUBLE_EQ(25.0, now[1]);
    }
}

// --- Zeroing ---

TEST_F(Calibration, ZeroSensorsOffersTheConnectedSensorsThatCanBeZeroed)
{
    // The sensor on the source without a live port is marked as a default too, yet it must be
    // neither offered nor zeroed.
    CalibrationSource* offline = AddCalibrationSource(false);
    CalibrationSource* online = AddCalibrationSource(true);
    ZIVASensor* away = Connect(offline, 1, L"FRC");
    ZIVASensor* first = Connect(online, 1, L"FRC");
    ZIVASensor* second = Connect(online, 2, L"VP5");
    Connect(online, 3, L"TMP"); // cannot be zeroed
    ASSERT_NE(nullptr, away);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    away->SetZeroDefault(true);
    second->SetZeroDefault(true);

    std::vector<int> offered;
    std::vector<std::wstring> names;
    {
        ScopedDialogDouble dialog(&GDialogs::DoSelectNamesDlg, [&](SSelectNamesDlgData* data)
        {
            // The same field carries the suggestion in and the choice out, so the suggestion is
            // saved before the answer overwrites it.
            offered = data->preselected;
            names = data->names;
            EXPECT_TRUE(data->allowSeveral);
            data->preselected = {0, 1};
            return true;
        });
        C().UserZeroSensors();
        EXPECT_EQ(1, dialog.Calls());
    }
    // Only two sensors qualify, the FRC at position 0 and the VP5 at position 1, and only the VP5
    // was marked. If the marked offline sensor took up a place, the VP5 would be at position 2.
    EXPECT_EQ((std::vector<int>{1}), offered) << "the connected sensor at its own position";
    EXPECT_EQ((std::vector<std::wstring>{first->GetPrependedName(true, false), second->GetPrependedName(true, false)}),
              names);
    // The chosen list positions 0 and 1 have to be turned back into channels 1 and 2; passing the
    // positions on unchanged would give {0, 1}.
    EXPECT_EQ((std::vector<int>{1, 2}), online->mZeroed);
    EXPECT_TRUE(offline->mZeroed.empty());
    // This sensor was not marked before the dialog, so the choice made there has become its new
    // default.
    EXPECT_TRUE(first->GetZeroDefault());
    EXPECT_TRUE(second->GetZeroDefault());

    // A cancelled dialog zeroes nothing and leaves every choice cleared.
    online->mZeroed.clear();
    {
        ScopedDialogDouble cancel(&GDialogs::DoSelectNamesDlg, [](SSelectNamesDlgData*) { return false; });
        C().UserZeroSensors();
    }
    EXPECT_TRUE(online->mZeroed.empty());
    EXPECT_FALSE(first->GetZeroDefault());
    EXPECT_FALSE(second->GetZeroDefault());

    // Nothing while collecting.
    C().SetCollecting(true);
    {
        // This dialog would accept, so the zero calls show that the command stops before asking,
        // not that the user declined.
        ScopedDialogDouble dialog(&GDialogs::DoSelectNamesDlg, [](SSelectNamesDlgData*) { return true; });
        C().UserZeroSensors();
        EXPECT_EQ(0, dialog.Calls());
    }
    C().SetCollecting(false);
}

// With a single candidate there is nothing to choose: channel 1 is zeroed at once and marked as a
// default. Without a live port there is no candidate, so nothing is zeroed and the mark stays off.
// The dialog must not open in either case.
TEST_F(Calibration, ZeroSensorsWithOneCandidateOrNoneAsksNothing)
{
    const struct
    {
        bool live;
        std::vector<int> zeroed;
    } cases[] = {{false, {}}, {true, {1}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.live);
        CalibrationSource* source = AddCalibrationSource(c.live);
        ZIVASensor* sensor = Connect(source, 1, L"FRC");
        ASSERT_NE(nullptr, sensor);
        ScopedDialogDouble dialog(&GDialogs::DoSelectNamesDlg, [](SSelectNamesDlgData*) { return true; });
        C().UserZeroSensors();
        EXPECT_EQ(0, dialog.Calls());
        EXPECT_EQ(c.zeroed, source->mZeroed);
        EXPECT_EQ(c.live, sensor->GetZeroDefault());
        // Takes the sensor away so that the next case again has at most one candidate.
        C().RemoveSensorFromChannel(source->GetID(), 1, true, false);
    }
}

// Notes the zeroed addresses the page hands its objects.
class ZeroedAddresses : public GStdObject
{
public:
    ZeroedAddresses() : GStdObject(69, nullptr) {}
    // Keeps the data of message 611 and ignores the rest, as well as a 611 without data. The
    // pointer is cast without a check, so the sender must pass a vector of source ID and channel
    // pairs. The vector is copied, so the note does not depend on how long the sender keeps it.
    int Message(int message, void* data) override
    {
        if (message == 611 && data)
            mNotices.push_back(*static_cast<const std::vector<std::pair<int, int>>*>(data));
        return 0;
    }
    // One entry per message, so the size tells how many notices came and each entry which channels
    // they named.
    std::vector<std::vector<std::pair<int, int>>> mNotices;
};

TEST_F(Calibration, ZeroingFromTheChannelMenuZeroesThatChannel)
{
    CalibrationSource* source = AddCalibrationSource(true);
    ASSERT_NE(nullptr, Connect(source, 2, L"FRC"));
    auto* page = Brain().GetCurrentPage();
    ASSERT_NE(nullptr, page);
    // Handed to the page below and not deleted by the test, which keeps the pointer only to read
    // the notices.
    auto* notices = new ZeroedAddresses;
    ASSERT_TRUE(page->InsertObject(notices, 0, false));
    const SSourceChannel address{source->GetID(), 2};
    const std::vector<std::pair<int, int>> zeroed = {{source->GetID(), 2}};

    // With the live readouts stopped, the page has to be told about the zeroed channel, so exactly
    // one notice is expected.
    C().mLiveReadoutsRunning = false;
    C().ZeroSensorAtChannel(&address);
    EXPECT_EQ((std::vector<int>{2}), source->mZeroed);
    ASSERT_EQ(1u, notices->mNotices.size());
    EXPECT_EQ(zeroed, notices->mNotices.front());
    // Running live readouts show the zero themselves.
    C().mLiveReadoutsRunning = true;
    // The sensor is zeroed a second time, hence {2, 2}, but the number of notices stays at 1.
    C().ZeroSensorAtChannel(&address);
    EXPECT_EQ((std::vector<int>{2, 2}), source->mZeroed);
    EXPECT_EQ(1u, notices->mNotices.size());
    // Cut back to one entry, so that the checks for a null address and for zeroing while
    // collecting each show that nothing was added.
    source->mZeroed = {2};
    C().ZeroSensorAtChannel(nullptr);
    EXPECT_EQ((std::vector<int>{2}), source->mZeroed);
    C().SetCollecting(true);
    C().ZeroSensorAtChannel(&address);
    C().SetCollecting(false);
    EXPECT_EQ((std::vector<int>{2}), source->mZeroed) << "nothing while collecting";
}

// --- Removal ---

TEST_F(Calibration, RemovingASensorKeepsItsDataAndItsChannelRemembersIt)
{
    CalibrationSource* source = AddCalibrationSource(true);
    ZIVASensor* sensor = Connect(source, 1, L"TMP");
    // This sensor stays connected after channel 1 is emptied, so the source still has something to
    // collect.
    ASSERT_NE(nullptr, Connect(source, 2, L"FRC"));
    ASSERT_NE(nullptr, sensor);
    // The value that the remembered entry must carry as autoIDValue once the sensor is gone.
    sensor->SetIDValue(10);
    GColumn* column = Column(sensor->GetPrimaryColumnID());
    ASSERT_NE(nullptr, column);
    // Gives the sensor's column a value, so the removal has data to keep. The runs are counted
    // after this, just before the removal.
    column->AppendValue(21.5);
    const std::size_t runs = static_cast<std::size_t>(Brain().GetDataWorld()->GetChildCount());
    // Connecting the sensors may have built handlers, so counting starts again and covers the two
    // removals only.
    source->mHandlerBuilds = 0;

    EXPECT_TRUE(C().UserRemoveSensor(source->GetID(), 1));
    EXPECT_EQ(nullptr, SensorOn(source, 1));
    EXPECT_EQ(runs + 1, static_cast<std::size_t>(Brain().GetDataWorld()->GetChildCount())) << "the data went to a stored run";
    bool remembered = false;
    // Source, channel and ID value must all match within one entry. Entries for other channels may
    // be in the list as well and do no harm.
    for (const SRememberedChannelSensor& entry : C().GetRememberedChannelSensors())
        remembered |= entry.sourceID == source->GetID() && entry.channel == 1 && entry.autoIDValue == 10;
    EXPECT_TRUE(remembered);
    EXPECT_EQ(1, source->mHandlerBuilds);

    // An empty channel: false, and the handler is still built for the
    // sensors that remain.
    EXPECT_FALSE(C().UserRemoveSensor(source->GetID(), 1));
    EXPECT_EQ(2, source->mHandlerBuilds);
    // The second removal builds a handler but finds no sensor, so it must not store another run:
    // the number stays one above the start.
    EXPECT_EQ(runs + 1, static_cast<std::size_t>(Brain().GetDataWorld()->GetChildCount()));
}
} // namespace
