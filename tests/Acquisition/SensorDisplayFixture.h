// The ground of the tests of the displays and collection settings that
// follow the sensors: a brain that notes the messages reaching it (and the
// length notice 360), the real controller, a small catalogue of sensor
// entries made here, and helpers that put sensors, columns, graphs and
// meters in place.
#pragma once

#include "BrainFixture.h"
#include "TestDeviceSource.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDocument.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GPreferences.h"
#include "GSourceServer.h"
#include "GTopLevelObjectFactory.h"
#include "GUIGraphCartesian.h"
#include "GUIMeter.h"
#include "SCollectionLengthChange.h"
#include "SSensorRecord.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"
#include "ZIVASpectrometerSource.h"

#include <algorithm>
#include <string>
#include <vector>

// Messages are noted first and then handed to the base class, so the brain behaves as usual while
// the tests count what reached it and read copies of two kinds of payload.
class DisplayBrain : public GApplicationBrain
{
public:
    using GApplicationBrain::GApplicationBrain;
    int Message(int message, void* data) override
    {
        // Noted before the base class acts, so a message sent from inside that handling is listed
        // after the one that caused it.
        mMessages.push_back(message);
        // The payload is copied, so the test can still read it after the sender has let go of its
        // own. A 360 without data is counted in mMessages but adds no entry here.
        if (message == 360 && data)
            mLengthChanges.push_back(*static_cast<const SCollectionLengthChange*>(data));
        // The tests read the list carried by 604 as an order of column IDs. The cast is unchecked,
        // so a sender of 604 must pass a std::vector<int> or null.
        if (message == 604 && data)
            mOrders.push_back(*static_cast<const std::vector<int>*>(data));
        return GApplicationBrain::Message(message, data);
    }
    int Count(int message) const
    {
        return static_cast<int>(std::count(mMessages.begin(), mMessages.end(), message));
    }

    std::vector<int> mMessages;
    std::vector<SCollectionLengthChange> mLengthChanges;
    std::vector<std::vector<int>> mOrders;
};

// The real controller, without the waits of device plug-ins.
class DisplayController : public ZIVABrain
{
public:
    // Sets state inherited from the controller directly, so a test can claim a settled document
    // without running a whole setup.
    void SetSettled(bool settled) { mSetupSettled = settled; }
    void SetDefaultRecord(bool on) { mDefaultRecord = on; }
    const std::vector<int>& CreatedGraphs() const { return mCreatedGraphIDs; }
    // Enters a graph in the controller's own list as if it had been made for a sensor; MergeGraphs
    // behaves differently for graphs in that list.
    void NoteCreatedGraph(int id) { mCreatedGraphIDs.push_back(id); }
    // When set, every search for a graph finds this one (on its right axis
    // when asked), as a page laid out by the user may offer.
    GUIGraphCartesian* CheckGraphSuitability(const std::vector<int>& graphIDs, GColumn* xColumn, ZIVASensor* sensor,
                                             GColumn* newColumn, bool* useRightAxis) override
    {
        // With no graph chosen the real search runs, so tests that leave mChosenGraph null
        // exercise the controller's own rules.
        if (!mChosenGraph)
            return ZIVABrain::CheckGraphSuitability(graphIDs, xColumn, sensor, newColumn, useRightAxis);
        *useRightAxis = mChosenOnRight;
        // The candidates, units and sensor are all ignored here. This lets a test hand the layout
        // a graph that the real search would refuse.
        return mChosenGraph;
    }
    GUIGraphCartesian* mChosenGraph = nullptr;
    bool mChosenOnRight = false;

protected:
    void WaitMilliseconds(unsigned) override {}
};

// A source whose fast-sample limit the test sets.
class FastSource : public TestDeviceSource
{
public:
    using TestDeviceSource::TestDeviceSource;
    // Period and record are ignored; the flag alone decides, so a test need not find a period that
    // counts as fast.
    bool IsFastPeriod(double, const GCollectionRecord*) override { return mFast; }
    int GetMaxFastSampleCount() override { return mMaxFastSamples; }
    // Counts the request and creates nothing.
    void DUDCreateCollectHandler() override { ++mHandlerCreations; }

    bool mFast = false;
    int mMaxFastSamples = -1;
    int mHandlerCreations = 0;
};

// A spectrometer (type 38) that notes the mode changes it is told of.
class SpectrometerDouble : public ZIVASpectrometerSource
{
public:
    using ZIVASpectrometerSource::ZIVASpectrometerSource;
    // Kept as pairs of old and new mode, in the order told. The base class is not called.
    void CollectionModeChanged(int oldMode, int newMode) override { mModeChanges.emplace_back(oldMode, newMode); }
    std::vector<std::pair<int, int>> mModeChanges;
};

class SensorDisplayFixture : public BrainFixture
{
protected:
    // Hands the test controller to the brain under construction and keeps a pointer to it. The
    // pointer is mutable because the creating method is const.
    struct Factory : GTopLevelObjectFactory
    {
        ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return made = new DisplayController; }
        mutable DisplayController* made = nullptr;
    };

    // MakeBrainOf has to run the factory before the body starts, since C() dereferences the
    // controller the factory noted.
    SensorDisplayFixture() : mBrainRecord(MakeBrainOf<DisplayBrain>(mFactory))
    {
        // Record() dereferences what it gets, so a collection record must be in place before a
        // test uses it.
        if (!C().GetCollectionRecord(false))
            C().CreateDefaultCollectionRecord();
        // Tests start with automatic setup on; those about a document laid out by the user switch
        // it off themselves.
        SetAutomaticSetup(true);
    }
    ~SensorDisplayFixture() override
    {
        // The brain goes first and the message queue is cleared after it, so messages posted
        // during the teardown are dropped too and do not reach the next test.
        DeleteBrain();
        GMessenger::ClearPendingMessages();
    }

    DisplayController& C() { return *mFactory.made; }
    DisplayBrain& B() { return mBrainRecord; }
    GDocument& Document() { return *Brain().GetDocument(); }
    // Looked up at each call, so the result follows the document's current page.
    GPage& Page() { return *Document().GetCurrentPage(); }
    GCollectionRecord& Record() { return *C().GetCollectionRecord(true); }
    // New and opened files have separate preferences. Both are set, so the outcome does not depend
    // on how the document came about.
    void SetAutomaticSetup(bool on)
    {
        GetAppPrefs()->mAutomaticNewFileEnabled = on;
        GetAppPrefs()->mAutomaticOpenedFileEnabled = on;
    }
    void SetManualConfiguration(bool on) { Brain().SetSensorSetupMode(on ? 1 : 0); }

    // The catalogue of these tests: collection defaults, families and the
    // display wishes of each entry.
    static SSensorRecord Entry(const std::wstring& idName)
    {
        // Names without a branch below, such as QDC or OO_FULL, keep these defaults: family Other,
        // delta 0.01 and 100 samples.
        SSensorRecord record;
        record.idName = idName;
        record.sensorFamily = L"Other";
        record.delta = 0.01;
        record.maxDelta = 0.0;
        record.numSamples = 100;
        // Two entries of one family let a test tell a match by family from a match by the same
        // sensor kind.
        if (idName == L"TEMP" || idName == L"TEMP2")
        {
            record.sensorFamily = L"Temperature";
            record.delta = 0.5;
            record.numSamples = 360;
        }
        else if (idName == L"FAST")
        {
            // The only entry with a maxDelta other than 0: its delta of 0.05 lies below the limit
            // of 0.1.
            record.delta = 0.05;
            record.maxDelta = 0.1;
            record.numSamples = 200;
        }
        else if (idName == L"SLOW")
        {
            record.delta = 1.0;
            record.numSamples = 180;
        }
        else if (idName == L"PH")
            record.sensorFamily = L"pH";
        else if (idName == L"MiniGC")
        {
            record.delta = 0.6;
            record.numSamples = 1000;
        }
        else if (idName == L"PROTECT")
        {
            record.pointProtectorsOn = true;
            record.groupGraphs = true;
        }
        else if (idName == L"METERS")
        {
            record.autoAddDigitalMeter = true;
            record.autoAddGauge = true;
            record.autoAddThermometer = true;
        }
        return record;
    }

    // Fits sources constructed from a type and the server. SpectrometerDouble takes the server
    // alone and so has its own helper.
    template <typename Source = FastSource> Source* AddSource(int type = 41)
    {
        auto* source = new Source(type, Brain().GetSourceServer());
        Brain().GetSourceServer()->AddSource(source);
        return source;
    }
    SpectrometerDouble* AddSpectrometer()
    {
        auto* source = new SpectrometerDouble(Brain().GetSourceServer());
        Brain().GetSourceServer()->AddSource(source);
        return source;
    }
    // A sensor of the entry on the channel, without columns.
    ZIVASensor* AddSensor(const ZIVASource* source, int channel, const std::wstring& idName)
    {
        auto* sensor = new ZIVASensor(Entry(idName), source->GetID(), channel, SCalibrationRecord());
        C().InsertSensor(sensor);
        return sensor;
    }
    GDataSet* Latest() { return C().FindOrCreateLatestDataSet(); }
    // The name serves for the first two arguments alike. The user-created mark is cleared unless
    // asked for, so the column passes for one the program made.
    GColumn* AddColumn(const std::wstring& name, const std::wstring& units, bool userCreated = false)
    {
        GColumn* column = Latest()->AddNewColumn(name, name, units, false, true);
        column->SetUserCreated(userCreated);
        return column;
    }
    // The sensor's primary column, new in the latest run.
    GColumn* GiveColumn(ZIVASensor* sensor, const std::wstring& units)
    {
        // The channel keeps names apart: TEMP on channel 1 gives "TEMP 1".
        GColumn* column = AddColumn(sensor->GetIDName() + L" " + std::to_wstring(sensor->GetChannelIndex()), units);
        sensor->AddColumnMatch({column->GetID(), column->GetName()});
        return column;
    }
    // Makes the time column at the first call if the run has none. Tests compare its ID across
    // calls, so later calls must find the same column.
    GColumn* Time()
    {
        GDataSet* latest = Latest();
        GColumn* time = latest->GetColumn(latest->GetTimeColumnID());
        if (!time)
        {
            time = latest->AddNewColumn(L"Time", L"t", L"s", false, true);
            time->SetMatchTag(L"Time");
            time->SetUserCreated(false);
        }
        return time;
    }
    // Gives null for ID 0, and also for an object that is not a column.
    static GColumn* Column(int id)
    {
        return id == 0 ? nullptr : dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id));
    }
    // A cartesian graph of the page, plotting nothing (its base column the
    // one given) and not automatically made.
    GUIGraphCartesian* AddGraph(GPage& page, int baseColumnID = 0)
    {
        auto* graph = dynamic_cast<GUIGraphCartesian*>(
            GStdObject::GetObjectPtrFromID(page.CreateNewUIObject(197, nullptr)));
        EXPECT_NE(nullptr, graph);
        // Whatever traces a new graph starts with are removed, so that it counts as empty in the
        // searches.
        graph->RemoveAllTraces();
        graph->SetBaseColumnID(baseColumnID, false);
        // Marks the graph as the user's own. Tests about merging set the flag again.
        graph->SetAutoCreated(false);
        return graph;
    }
    GUIGraphCartesian* AddGraph(int baseColumnID = 0) { return AddGraph(Page(), baseColumnID); }
    // The command picks the kind: 404 makes a digital meter, found under type 76, and 405 a
    // thermometer, found under type 77. Column 0 leaves the meter unbound.
    GUIMeter* AddMeter(int command, int columnID = 0)
    {
        auto* meter = dynamic_cast<GUIMeter*>(GStdObject::GetObjectPtrFromID(Page().CreateNewUIObject(command, nullptr)));
        EXPECT_NE(nullptr, meter);
        meter->SetColumn(columnID);
        meter->SetAutoCreated(false);
        return meter;
    }
    std::vector<int> Graphs() { return Document().GetObjectIDsOfType(70); }
    static GUIGraphCartesian* Graph(int id)
    {
        return dynamic_cast<GUIGraphCartesian*>(GStdObject::GetObjectPtrFromID(id));
    }

    // Must stay declared before mBrainRecord: members are initialised in this order, and the brain
    // is made with the factory.
    Factory mFactory;
    DisplayBrain& mBrainRecord;
};
