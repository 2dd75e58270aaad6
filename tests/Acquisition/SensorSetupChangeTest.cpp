// Sensors leaving their channels and what their columns, the trigger, the
// control units and the latest run make of it; the set-up change notice;
// matching a document's sensors with the connected interfaces and settling
// the conflicts; the GPS graph; the auto-ID values file.
#include "DialogDoubles.h"
#include "ModalDialogs.h"
#include "SensorChannelFixture.h"
#include "TraceCapture.h"

#include "GDUDDCUSource.h"
#include "GDataBrowser.h"
#include "GDataWorld.h"
#include "GFileRef.h"
#include "GMainWindow.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUIGraphCartesian.h"
#include "SSensorConflictDlgData.h"
#include "ZIVACommon.h"
#include "ZIVASensorMap.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace
{
// Messages to the brain, the main window and the data browser, in order.
std::vector<int>* sNotices = nullptr;

// Drops the message while sNotices is null, so traffic sent while the brain is still being built
// is not recorded. The fixture points sNotices at its own vector only after MakeBrainOf has
// returned.
void Note(int message)
{
    if (sNotices)
        sNotices->push_back(message);
}

// Listens in on the application brain. Messages are copied into the logs before they are
// forwarded, so the real handling still runs; 127 is the exception, as it ends here.
class NoticeBrain : public GApplicationBrain
{
public:
    using GApplicationBrain::GApplicationBrain;
    int Message(int message, void* data) override
    {
        // The payload of 85 is read as a vector of object IDs and copied, because the sender's
        // vector need not outlive the call. A later 85 replaces the earlier list instead of adding
        // to it.
        if (message == 85 && data)
            mCreated = *static_cast<const std::vector<int>*>(data);
        if (message == 337 || message == 440 || message == 85)
            Note(message);
        // Not forwarded, so a test can check which file would be opened without a document being
        // loaded. A null payload is logged as an empty path, which keeps the number of entries
        // equal to the number of requests.
        if (message == 127)
        {
            mOpened.push_back(data ? static_cast<const GFileRef*>(data)->GetPath() : std::wstring());
            return 0;
        }
        return GApplicationBrain::Message(message, data);
    }
    std::vector<int> mCreated;
    std::vector<std::wstring> mOpened;
};

class NoticeBrowser : public GDataBrowser
{
public:
    using GDataBrowser::GDataBrowser;
    int Message(int message, void* data) override
    {
        if (message == 174)
            Note(message);
        return GDataBrowser::Message(message, data);
    }
};

class NoticeMainWindow : public GMainWindow
{
public:
    // Built without the utility windows, then given a NoticeBrowser as its data browser, so that
    // messages for the browser have a receiver that logs them.
    explicit NoticeMainWindow(GStdObject* parent) : GMainWindow(parent, EWithoutUtilityWindows{})
    {
        mDataBrowser = new NoticeBrowser(this);
    }
    int Message(int message, void* data) override
    {
        if (message == 186)
            Note(message);
        return GMainWindow::Message(message, data);
    }
};

class SetupController : public ChannelController
{
public:
    // Writes the counter directly, which lets a test start from the state after a first set-up
    // without running one.
    void SetAutoSetupCount(int count) { mAutoSetupCount = count; }
};

// A source of the test family that can be opened on a port.
class PortSource : public ScriptedSource
{
public:
    using ScriptedSource::ScriptedSource;
    // Puts a FakeTransport where the device's transport belongs and reports 0, so opening the
    // source needs no hardware.
    int InitDevice(const GPortRef* portRef) override
    {
        mDeviceIO = new FakeTransport(this, portRef, mDevice);
        return 0;
    }
    // The port reference is set on the source before the device is opened with it; the device
    // number is assigned last. Sources that never pass through here play the offline interfaces of
    // a document.
    void GoOnline(const std::wstring& location, const std::wstring& displayName)
    {
        const GPortRef port(GPortRef::kUSB, location, displayName);
        SetPortRef(port);
        OpenDevice(&port);
        SetDeviceNumber(1);
    }
};

// A family with two sub-families (A1 and A3 alike, A4 another base), a
// member of another sub-family (A2), another family, the spectrometer's
// full spectrum and the GPS position, each with one calibration.
std::string Sensor(const std::string& name, const std::string& attributes, const std::string& body,
                   const std::string& range = "0\" YMax=\"10")
{
    // The range argument is spliced in between the opening quote of YMin and the closing quote of
    // YMax, so it has to carry the quotes in the middle itself. The default gives YMin="0"
    // YMax="10"; the longitude sensor's text gives YMin="-80" YMax="-70".
    return "<Sensor ID_Name=\"" + name + "\" Type=\"Analog5V\" CHType=\"analog-in\" " + attributes + ">" +
           body + "<CollectDefaults><ColumnName>" + name + " Col</ColumnName><DefaultColumnShortName>" +
           name +
           "</DefaultColumnShortName></CollectDefaults><CalibrationList DefaultIndex=\"0\" "
           "DefaultCalIDName=\"" +
           name + "_U\"><Calibration IDName=\"" + name +
           "_U\" UserName=\"Units\" Units=\"u\" PrettyUnits=\"u\" " +
           "DecimalPlaces=\"2\"><Equation Type=\"1\" K0=\"0\" K1=\"1\"/><DisplayRange YMin=\"" + range +
           "\"/></Calibration></CalibrationList></Sensor>\n";
}

const char* const kFamily = "<SensorFamily>Flow</SensorFamily>";

class SetupChange : public BrainFixture
{
protected:
    // Hands the brain the doubles in place of the real controller and main window. The pointer to
    // the controller is kept in a mutable member because the creating method is const; it is good
    // only as long as the brain lives.
    struct Factory : GTopLevelObjectFactory
    {
        ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return made = new SetupController; }
        GMainWindow* CreateMainWindow(GApplicationBrain& brain) const override
        {
            return new NoticeMainWindow(&brain);
        }
        mutable SetupController* made = nullptr;
    };

    // The brain is made in the initialiser list from mFactory, so mFactory has to stay declared
    // ahead of mBrain. Members are initialised in declaration order, whatever order the list has.
    SetupChange() : mBrain(MakeBrainOf<NoticeBrain>(mFactory))
    {
        sNotices = &mNotices;
        // Tests reach the record through Record(), so one is created here when the new controller
        // has none yet.
        if (!C().GetCollectionRecord(false))
            C().CreateDefaultCollectionRecord();
        // Both automatic set-up preferences start switched on. Tests that need an empty column to
        // be deleted depend on this.
        GetAppPrefs()->mAutomaticNewFileEnabled = true;
        GetAppPrefs()->mAutomaticOpenedFileEnabled = true;
        // The base IDs and sub-families decide the matching tests. A1 and A3 share base 30 and S1,
        // A4 shares S1 but has base 32, and A2 shares only the family. OTHER is the one sensor
        // here that asks for the zero button. Changing any of these values changes the expected
        // matches.
        const std::string sensors =
            Sensor("A1", "BaseID=\"30\" NumAutoIDs=\"1\"",
                   std::string(kFamily) + "<SensorSubFamily>S1</SensorSubFamily>") +
            Sensor("A2", "BaseID=\"31\" NumAutoIDs=\"1\"",
                   std::string(kFamily) + "<SensorSubFamily>S2</SensorSubFamily>") +
            Sensor("A3", "BaseID=\"30\" NumAutoIDs=\"1\"",
                   std::string(kFamily) + "<SensorSubFamily>S1</SensorSubFamily>") +
            Sensor("A4", "BaseID=\"32\" NumAutoIDs=\"1\"",
                   std::string(kFamily) + "<SensorSubFamily>S1</SensorSubFamily>") +
            Sensor("OTHER", "BaseID=\"40\" NumAutoIDs=\"1\"", "<SensorFamily>Heat</SensorFamily><ShowZeroButton>1</ShowZeroButton>") +
            Sensor("OO_FULL", "", "") +
            Sensor("GPS_LAT", "", "<GPSGarminSourceSupported>1</GPSGarminSourceSupported>",
                   "40\" YMax=\"50") +
            Sensor("GPS_LONG", "", "<GPSGarminSourceSupported>1</GPSGarminSourceSupported>",
                   "-80\" YMax=\"-70") +
            "<Sensor ID_Name=\"GATE\" BaseID=\"4\" NumAutoIDs=\"1\" Type=\"Photogate\" "
            "CHType=\"digital-in\"/>\n";
        TestFolder::WriteBytes(mCatalogue.Path() / "sensormap.xml",
                               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SensorMap Version=\"1.0\">\n" +
                                   sensors + "</SensorMap>\n");
        EXPECT_TRUE(ZIVASensorMap::LoadMapFromFolder(mCatalogue.Wide("")));
        // The queue is static and so shared by all tests; emptying it after the set-up lets
        // Pending() count only what a test causes.
        GMessenger::ClearPendingMessages();
    }
    ~SetupChange() override
    {
        // Queued messages are dropped before the brain goes, so none is left for a later test.
        // sNotices is cleared last: deleting the brain can still send messages, and mNotices is
        // alive until this body ends.
        GMessenger::ClearPendingMessages();
        DeleteBrain();
        sNotices = nullptr;
    }

    // Dereferences the pointer stored by the factory, so it may be used only between the making
    // and the deleting of the brain.
    SetupController& C() { return *mFactory.made; }
    GDocument& Document() { return *Brain().GetDocument(); }
    GCollectionRecord& Record() { return *C().GetCollectionRecord(true); }
    GDataWorld& World() { return *Brain().GetDataWorld(); }
    // Gives a source that is registered with the source server but has no port, which is how the
    // tests model an offline interface.
    PortSource* AddSource(int type = 41)
    {
        auto* source = new PortSource(type, Brain().GetSourceServer());
        Brain().GetSourceServer()->AddSource(source);
        return source;
    }
    PortSource* AddOnline(const std::wstring& location, const std::wstring& displayName = L"", int type = 41)
    {
        PortSource* source = AddSource(type);
        source->GoOnline(location, displayName);
        return source;
    }
    // Connects the sensor and then looks it up again by source and channel. A failed connection is
    // reported but does not end the test, so the result can be null; an auto-ID left at 0 means
    // none was passed on.
    ZIVASensor* Put(const ZIVASource* source, int channel, const std::wstring& name, int autoID = 0)
    {
        EXPECT_TRUE(C().ConnectSensorToChannel(source->GetID(), channel, name, autoID, false)) << name;
        return C().GetSensorForChannelIndex(source->GetID(), channel);
    }
    // Gives null for ID 0, for an ID whose object is gone and for an object that is no column.
    // Tests therefore keep column IDs across a removal and look them up afterwards, never the
    // pointers, which may dangle.
    static GColumn* Column(int id)
    {
        return id == 0 ? nullptr : dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id));
    }
    GDataSet* Latest() { return C().GetLatestDataSetPtr(); }
    // Counts queued messages with the given code. These are posted ones waiting for delivery,
    // unlike mNotices, which holds those already received.
    static std::size_t Pending(int message)
    {
        std::size_t count = 0;
        for (const SPendingMessage& record : GMessenger::sPendingMessages)
            count += record.message == message ? 1 : 0;
        return count;
    }

    TestFolder mCatalogue;
    Factory mFactory;
    NoticeBrain& mBrain;
    std::vector<int> mNotices;
};

// --- Removing sensors ---

// What becomes of a removed sensor's column: deleted only when it is empty,
// the automatic set-up is on and empty columns need not be kept; otherwise
// an orphan that remembers its sensor. While a document is read nothing
// changes unless force is set. The modified flag stays as it was.
TEST_F(SetupChange, ARemovedSensorsColumnsAreDeletedWhenEmptyElseKeptAsOrphans)
{
    enum Fate
    {
        kDeleted,
        kOrphan,
        kUntouched
    };
    // Each row differs from the first in the one condition its name gives, apart from the last,
    // which adds force to the reading row. Data, the automatic set-up being off, or keepEmpty each
    // suffice to turn deletion into an orphan; reading leaves the column alone until force brings
    // the deletion back.
    const struct
    {
        const char* name;
        bool data, automatic, keepEmpty, reading, force;
        Fate expected;
    } cases[] = {
        {"empty", false, true, false, false, false, kDeleted},
        {"with data", true, true, false, false, false, kOrphan},
        {"empty, automatic set-up off", false, false, false, false, false, kOrphan},
        {"empty, replaced by the family", false, true, true, false, false, kOrphan},
        {"while reading", false, true, false, true, false, kUntouched},
        {"while reading, forced", false, true, false, true, true, kDeleted},
    };
    for (const auto& c : cases)
    {
        PortSource* source = AddSource();
        // A second sensor stays connected throughout. Without it the removal would take away the
        // last sensor and also clear the primary columns and the latest run, which is another
        // test's subject.
        Put(source, 2, L"OTHER");
        ZIVASensor* sensor = Put(source, 1, L"A1");
        ASSERT_NE(nullptr, sensor) << c.name;
        const int columnID = sensor->GetPrimaryColumnID();
        ASSERT_NE(0, columnID) << c.name;
        // A single value is enough to make the column count as not empty.
        if (c.data)
            Column(columnID)->AppendValue(1.5);
        GetAppPrefs()->mAutomaticNewFileEnabled = c.automatic;
        GetAppPrefs()->mAutomaticOpenedFileEnabled = c.automatic;
        C().SetReadingDocument(c.reading);
        // Set directly before the removal, so that anything the preparation did to the flag cannot
        // influence the check below.
        Document().SetModified(true);
        C().RemoveSensorFromChannel(source->GetID(), 1, c.force, c.keepEmpty);
        C().SetReadingDocument(false);
        EXPECT_EQ(nullptr, C().GetSensorForChannelIndex(source->GetID(), 1)) << c.name;
        EXPECT_TRUE(Document().IsModified()) << c.name;
        GColumn* column = Column(columnID);
        switch (c.expected)
        {
        case kDeleted:
            EXPECT_EQ(nullptr, column) << c.name;
            break;
        case kOrphan:
        {
            ASSERT_NE(nullptr, column) << c.name;
            EXPECT_TRUE(column->GetAllowUserDelete()) << c.name;
            EXPECT_FALSE(column->GetSensorColumn()) << c.name;
            EXPECT_FALSE(column->GetSensorInputColumn()) << c.name;
            EXPECT_TRUE(column->GetMatchedToOldSensor()) << c.name;
            // The orphan has to carry name, sub-family, family and units itself, since the sensor
            // they came from has already left the channel.
            const SColumnInfo info = column->GetOldSensorRecord();
            EXPECT_EQ(L"A1", info.sensorIDName) << c.name;
            EXPECT_EQ(L"S1", info.sensorSubFamily) << c.name;
            EXPECT_EQ(L"Flow", info.sensorFamily) << c.name;
            EXPECT_EQ(L"u", info.sensorUnits) << c.name;
            EXPECT_EQ(0, info.position) << c.name;
            break;
        }
        case kUntouched:
            ASSERT_NE(nullptr, column) << c.name;
            EXPECT_TRUE(column->GetSensorColumn()) << c.name;
            EXPECT_FALSE(column->GetMatchedToOldSensor()) << c.name;
            break;
        }
        // Takes the remaining sensor and its source away, so that the next row starts with no
        // connected interface.
        C().DestroyAllDUDSources();
    }
}

TEST_F(SetupChange, TheModifiedFlagIsKeptEitherWay)
{
    for (bool modified : {false, true})
    {
        PortSource* source = AddSource();
        Put(source, 1, L"A1");
        Put(source, 2, L"OTHER");
        // Set after both sensors are connected, because only the removal's effect on the flag is
        // wanted here.
        Document().SetModified(modified);
        C().RemoveSensorFromChannel(source->GetID(), 1, false, false);
        EXPECT_EQ(modified, Document().IsModified());
    }
}

TEST_F(SetupChange, RemovingTheTriggerSensorSwitchesTriggeringOffAndForgetsTheLevel)
{
    PortSource* source = AddSource();
    Put(source, 1, L"A1")->SetTrigger(true);
    Put(source, 2, L"OTHER");
    Record().SetTriggerEnabled(true);
    Record().GetTrigger().SetTriggerValue(5.0);
    // The other sensor goes first, to show that the trigger is given up for the sensor that
    // carries the trigger flag and not for just any removal. The level of 5.0 has to survive this
    // step.
    C().RemoveSensorFromChannel(source->GetID(), 2, false, false);
    EXPECT_TRUE(Record().GetTriggerEnabled()) << "another sensor's removal";
    EXPECT_EQ(5.0, Record().GetTrigger().GetTriggerValue());
    C().RemoveSensorFromChannel(source->GetID(), 1, false, false);
    EXPECT_FALSE(Record().GetTriggerEnabled());
    // The forgotten level is NaN, which compares unequal even to itself, so it can be tested with
    // isnan but not with an equality check.
    EXPECT_TRUE(std::isnan(Record().GetTrigger().GetTriggerValue()));
}

// Only the unit driving the removed sensor's line of the sensor's own
// interface goes; the unit on the same line of another interface stays.
TEST_F(SetupChange, OnlyTheControlUnitOfTheSensorsInterfaceAndLineIsDeleted)
{
    PortSource* first = AddSource();
    PortSource* second = AddSource();
    Put(first, 1, L"A1");
    Put(first, 2, L"OTHER");
    // Makes a control unit for one line of an interface. Line and interface are set before the
    // unit joins the source server. The ID is returned instead of the pointer, because one of the
    // units is deleted later and its pointer would dangle.
    const auto addUnit = [&](const ZIVASource* driven, int line)
    {
        auto* unit = new GDUDDCUSource(Brain().GetSourceServer());
        SDCUSettings settings;
        settings.channelIndex = line;
        unit->SetSettings(settings);
        unit->SetDUDSourceID(driven->GetID());
        Brain().GetSourceServer()->AddSource(unit);
        return unit->GetID();
    };
    const int otherInterface = addUnit(second, 1);
    const int otherLine = addUnit(first, 3);
    const int driving = addUnit(first, 1);
    C().RemoveSensorFromChannel(first->GetID(), 1, false, false);
    EXPECT_EQ(nullptr, GStdObject::GetObjectPtrFromID(driving));
    EXPECT_NE(nullptr, GStdObject::GetObjectPtrFromID(otherInterface));
    EXPECT_NE(nullptr, GStdObject::GetObjectPtrFromID(otherLine));
}

// The zero button that a sensor showed goes with the last sensor that wants
// it; one the user switched on stays.
TEST_F(SetupChange, TheAutomaticZeroButtonGoesWithTheLastSensorThatWantsIt)
{
    // Two sensors ask for the zero button and A1 does not. The first removal leaves one that asks,
    // the second leaves only A1, and only then may the button go.
    PortSource* source = AddSource();
    Put(source, 1, L"OTHER");
    Put(source, 2, L"OTHER");
    Put(source, 3, L"A1");
    ASSERT_TRUE(Document().GetShowZeroOnToolbar());
    ASSERT_TRUE(Document().IsZeroShownAutomatically());
    C().RemoveSensorFromChannel(source->GetID(), 1, false, false);
    EXPECT_TRUE(Document().GetShowZeroOnToolbar()) << "another sensor wants it";
    C().RemoveSensorFromChannel(source->GetID(), 2, false, false);
    EXPECT_FALSE(Document().GetShowZeroOnToolbar());

    Put(source, 1, L"OTHER");
    // The sensor has already brought the button up by itself; setting it again with false as the
    // second argument makes it count as the user's, so the removal no longer hides it.
    Document().SetShowZeroOnToolbar(true, false);
    C().RemoveSensorFromChannel(source->GetID(), 1, false, false);
    EXPECT_TRUE(Document().GetShowZeroOnToolbar()) << "the user's choice";
}

// The full-spectrum sensor's removal falls back to time-based collection
// when its columns go; one orphaned column skips every clean-up.
TEST_F(SetupChange, TheLastFullSpectrumSensorFallsBackToTimeBasedUnlessAColumnStays)
{
    for (bool orphan : {false, true})
    {
        SCOPED_TRACE(orphan ? "a column keeps data" : "columns empty");
        PortSource* source = AddSource();
        Put(source, 1, L"A1");
        ZIVASensor* spectrum = Put(source, 2, L"OO_FULL");
        // Mode 4 has to be set before HandlePrimaryColumns, which then creates the wavelength
        // column. The assertion below makes sure there is something for the removal to take away.
        Record().SetCollectMode(4);
        C().HandlePrimaryColumns(false, false);
        ASSERT_NE(0, Latest()->GetWavelengthColumnID());
        // One value turns the sensor's column into an orphan instead of a deleted one, and that
        // alone makes the removal skip the change of mode and the page clean-up.
        if (orphan)
            Column(spectrum->GetPrimaryColumnID())->AppendValue(2.0);
        // Cleared after the preparation, so a 440 found below can only come from the removal.
        mNotices.clear();
        C().RemoveSensorFromChannel(source->GetID(), 2, false, false);
        if (orphan)
        {
            EXPECT_EQ(4, Record().GetCollectMode());
            EXPECT_NE(0, Latest()->GetWavelengthColumnID());
            EXPECT_EQ(std::find(mNotices.begin(), mNotices.end(), 440), mNotices.end())
                << "no clean-up of the pages";
        }
        else
        {
            EXPECT_EQ(0, Record().GetCollectMode());
            EXPECT_EQ(0, Latest()->GetWavelengthColumnID());
            EXPECT_NE(0, Latest()->GetTimeColumnID());
            EXPECT_NE(std::find(mNotices.begin(), mNotices.end(), 440), mNotices.end());
        }
        C().DestroyAllDUDSources();
        // The collection record outlives the sources, so in the pass with the orphan the mode
        // would otherwise still be 4.
        Record().SetCollectMode(0);
    }
}

// The last sensor leaves: the primary columns left alone go, the emptied
// latest run is deleted, and a default data set appears only when no
// deletable one is left.
TEST_F(SetupChange, AnEmptiedLatestRunIsDeletedAndADefaultDataSetTakesItsPlaceWhenNoneIsLeft)
{
    for (bool stored : {false, true})
    {
        SCOPED_TRACE(stored ? "with a stored run" : "alone");
        PortSource* source = AddSource();
        Put(source, 1, L"A1");
        C().HandlePrimaryColumns(false, false);
        GDataSet* latest = Latest();
        ASSERT_NE(nullptr, latest);
        ASSERT_NE(0, latest->GetTimeColumnID());
        // The run is about to be deleted, so its ID is kept to ask afterwards whether it still
        // exists; the pointer must not be used after the removal.
        const int latestID = latest->GetID();
        // The document's own first data set, and a stored run when asked.
        for (const std::wstring& name : World().GetDeletableDataSetNames(true))
            if (GDataSet* other = World().GetDataSet(name); other && other != latest)
                World().DeleteDataSet(name, false);
        int storedID = 0;
        if (stored)
            storedID = World().NewEmptyDataSet();
        // Making and deleting data sets above may itself send or queue messages. All the logs are
        // emptied here, so the counts below belong to the removal alone.
        mBrain.mCreated.clear();
        mNotices.clear();
        GMessenger::ClearPendingMessages();

        C().RemoveSensorFromChannel(source->GetID(), 1, false, false);
        EXPECT_EQ(nullptr, GStdObject::GetObjectPtrFromID(latestID));
        EXPECT_EQ(nullptr, Latest());
        if (stored)
        {
            EXPECT_NE(nullptr, GStdObject::GetObjectPtrFromID(storedID));
            EXPECT_TRUE(mBrain.mCreated.empty());
            // With a stored run left there is no need for a default data set, so neither the 85
            // with new IDs nor the queued 516 may appear.
            EXPECT_EQ(0u, Pending(516));
        }
        else
        {
            // The log of 85 must hold exactly one ID, and that ID must belong to a living data
            // set, not merely be a number.
            ASSERT_EQ(1u, mBrain.mCreated.size());
            EXPECT_NE(nullptr, dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(mBrain.mCreated[0])));
            EXPECT_EQ(1u, Pending(516));
        }
        C().DestroyAllDUDSources();
        for (const std::wstring& name : World().GetDeletableDataSetNames(true))
            World().DeleteDataSet(name, false);
        // The latest run was deleted in this pass, and the next one expects to start with a latest
        // data set, so it is made anew after the others are cleared away.
        C().FindOrCreateLatestDataSet();
    }
}

TEST_F(SetupChange, TheSetupChangeNoticeMarksTheDocumentKeepsATriggerSensorsTriggerAndTellsInOrder)
{
    // Values of 0 or less become 2, while 1 and 3 are left as they are. So -1 and 0 both give 2.
    const struct
    {
        int creator, expectedCreator;
    } creators[] = {{-1, 2}, {0, 2}, {1, 1}, {3, 3}};
    for (const auto& c : creators)
    {
        Document().SetCreatorApp(c.creator);
        // The qualified name switches off virtual dispatch, so the version in ZIVABrain runs even
        // where a derived controller overrides it.
        C().ZIVABrain::SensorSetupHasChanged(true);
        EXPECT_EQ(c.expectedCreator, Document().GetCreatorApp()) << c.creator;
    }

    PortSource* source = AddSource();
    ZIVASensor* sensor = Put(source, 1, L"A1");
    // Triggering survives when either a sensor carries the trigger flag or fast start is on, and
    // is switched off when neither holds. It is enabled again for each row, since the second row
    // turns it off.
    const struct
    {
        const char* name;
        bool fastStart, triggerFlag, stays;
    } triggers[] = {
        {"a trigger sensor", false, true, true},
        {"no trigger sensor", false, false, false},
        {"fast start", true, false, true},
    };
    for (const auto& t : triggers)
    {
        Record().SetTriggerEnabled(true);
        Record().SetFastStart(t.fastStart);
        sensor->SetTrigger(t.triggerFlag);
        mNotices.clear();
        C().ZIVABrain::SensorSetupHasChanged(true);
        EXPECT_EQ(t.stays, Record().GetTriggerEnabled()) << t.name;
        // The exact list also proves that each receiver is told once: the main window with 186,
        // then the brain with 337, then the data browser with 174.
        EXPECT_EQ((std::vector<int>{186, 337, 174}), mNotices) << t.name;
    }
}

TEST_F(SetupChange, RemovingInterfacesRemembersAndDestroysThemButNotWhileCollecting)
{
    PortSource* first = AddOnline(L"1-1");
    PortSource* second = AddOnline(L"1-2");
    Put(first, 1, L"A1");
    // The IDs are copied while both sources exist, because they are needed for lookups after the
    // first source has been destroyed.
    const std::vector<int> ids{first->GetID(), second->GetID()};
    // While collecting, the request is dropped altogether: the sources stay, and nothing is
    // remembered for later either.
    C().SetCollecting(true);
    C().RemoveInterfaces(ids);
    EXPECT_NE(nullptr, C().GetSourceByID(ids[0], false));
    EXPECT_TRUE(C().GetRemovedInterfaces().empty());
    C().SetCollecting(false);
    C().RemoveInterface(ids[0]);
    EXPECT_EQ(nullptr, C().GetSourceByID(ids[0], false));
    EXPECT_NE(nullptr, C().GetSourceByID(ids[1], false));
    // What is remembered is the port location. Only the removed interface is listed; the one at
    // 1-2 was named in the refused request alone.
    EXPECT_EQ(std::vector<std::wstring>{L"1-1"}, C().GetRemovedInterfaces());
    EXPECT_EQ(0, C().GetNumSensors(0));
}

// --- Matching ---

// Names, then sub-families, then families; a family match of the same base
// auto-ID keeps the set-up sensor's name.
TEST_F(SetupChange, AChannelSensorMatchesByNameSubFamilyOrFamily)
{
    PortSource* source = AddSource();
    ZIVASensor* sensor = Put(source, 1, L"A1");
    // A4 and A3 both match A1 by sub-family. A4 has base 32, not 30, so the match takes the
    // detected name; A3 has base 30 like A1, so the name A1 is kept. A2 fails on sub-family and
    // passes on family. UNKNOWN is not in the catalogue and so cannot match by family.
    const struct
    {
        const wchar_t* detected;
        bool sub, family, matches;
        const wchar_t* name;
    } cases[] = {
        {L"A1", false, false, true, L"A1"},  {L"A4", false, false, false, L""},
        {L"A4", true, false, true, L"A4"},   {L"A3", true, false, true, L"A1"},
        {L"A2", true, false, false, L""},    {L"A2", false, true, true, L"A2"},
        {L"OTHER", false, true, false, L""}, {L"UNKNOWN", false, true, false, L""},
    };
    for (const auto& c : cases)
    {
        // Channel 3 and value 77 are unlike the document sensor's channel 1 and base 30, so a
        // mix-up of the two sides in the match would show.
        const SAutoIDValue entry{3, c.detected, 77};
        SSensorMatch match;
        EXPECT_EQ(c.matches, ZIVACommon::MatchChannelSensor(&entry, sensor, c.sub, c.family, &match))
            << c.detected;
        if (!c.matches)
            continue;
        EXPECT_EQ(c.name, match.sensorIDName) << c.detected;
        EXPECT_EQ(L"A1", match.documentSensorIDName);
        EXPECT_EQ(source->GetID(), match.documentSourceID);
        EXPECT_EQ(1, match.documentChannel);
        EXPECT_EQ(3, match.onlineChannel);
        EXPECT_EQ(77, match.autoIDValue);
    }
}

// A document's offline interface and a connected one of its type with
// another display name: the sensor found on its own channel scores 23 on
// top of the 3 of the only interface of the type, the document's other
// sensors go to the same channels there, and a detected sensor nothing
// claims is new.
TEST_F(SetupChange, AnOfflineInterfaceIsPairedWithTheConnectedOneAndCarriesItsSensorsOver)
{
    PortSource* offline = AddSource();
    Put(offline, 1, L"A1");
    Put(offline, 2, L"OTHER");
    Put(offline, 3, L"A2");
    PortSource* online = AddOnline(L"2-1", L"Connected");
    // One entry for the one connected interface, with two detected sensors: A1 where the document
    // has it, and GATE on a channel the document does not use.
    std::vector<SSourceAutoIDValues> autoIDs{{{1, L"A1", 30}, {4, L"GATE", 4}}};
    std::vector<SSourceAutoIDValues> allChannels(1);
    std::vector<SSensorMatch> matches;
    // Has to exist before the call, as the trace text is checked below for the order of the two
    // matching steps.
    TraceCapture traces;
    ZIVACommon::IdentifySensorConflicts(&autoIDs, &allChannels, &matches);

    EXPECT_EQ(3 + 23, ZIVACommon::ScoreSourcePair(matches, offline->GetID(), online->GetID()));
    // Looks a match up by both channels, since the order of the list is not what is tested. The
    // pointer is into matches and holds as long as the list is not changed.
    const auto find = [&](int documentChannel, int onlineChannel) -> const SSensorMatch*
    {
        for (const SSensorMatch& match : matches)
            if (match.documentChannel == documentChannel && match.onlineChannel == onlineChannel)
                return &match;
        return nullptr;
    };
    // Three sensors of the document plus one detected newcomer. The detected A1 is merged with the
    // document's A1 and does not appear a second time.
    ASSERT_EQ(4u, matches.size());
    const SSensorMatch* found = find(1, 1);
    ASSERT_NE(nullptr, found);
    // In these lists 0 stands for a settled match, 1 for a document sensor that was not detected
    // and 2 for a detected one the document lacks. Carried sensors therefore keep 1 even though
    // they now have an online interface and channel.
    EXPECT_EQ(0, found->status);
    EXPECT_EQ(online->GetID(), found->onlineSourceID);
    for (int channel : {2, 3})
    {
        const SSensorMatch* carried = find(channel, channel);
        ASSERT_NE(nullptr, carried) << channel;
        EXPECT_EQ(1, carried->status);
        EXPECT_EQ(offline->GetID(), carried->documentSourceID);
        EXPECT_EQ(online->GetID(), carried->onlineSourceID);
    }
    const SSensorMatch* detected = find(-1, 4);
    ASSERT_NE(nullptr, detected);
    EXPECT_EQ(2, detected->status);
    EXPECT_EQ(L"GATE", detected->sensorIDName);

    const std::wstring text = traces.Text();
    const std::size_t afterSensors = text.find(L"Current matches (after matching autoID sensors):");
    const std::size_t afterSources = text.find(L"Current matches (after matching sources):");
    ASSERT_NE(std::wstring::npos, afterSensors);
    ASSERT_NE(std::wstring::npos, afterSources);
    const std::wstring carriedLine =
        L"Matched channel spec: 3 on source: " + std::to_wstring(offline->GetID());
    EXPECT_NE(std::wstring::npos, text.find(carriedLine, afterSources));
    // The text between the two headings must not yet mention channel 3. This shows that the sensor
    // is carried over by the pairing of the interfaces, not by the earlier comparison of auto-IDs.
    EXPECT_EQ(std::wstring::npos, text.substr(afterSensors, afterSources - afterSensors).find(carriedLine));
    EXPECT_NE(std::wstring::npos, text.find(L" with autoID: 4 on source: " +
                                            std::to_wstring(online->GetID()) + L"\n sensor: GATE\n"));
}

// Two connected interfaces of the type: no +3 for either, and of equal
// scores the pair scored first wins.
TEST_F(SetupChange, OfTwoConnectedInterfacesTheFirstScoredWinsATie)
{
    PortSource* offline = AddSource();
    // The offline source gets the same display name as both connected ones. With no sensor
    // detected and no bonus for being the only interface, both pairs end at the same 10, which
    // forces the tie.
    offline->SetPortRef(GPortRef(GPortRef::kNoPort, L"", L"Same"));
    Put(offline, 1, L"A1");
    PortSource* first = AddOnline(L"3-1", L"Same");
    PortSource* second = AddOnline(L"3-2", L"Same");
    std::vector<SSourceAutoIDValues> autoIDs(2);
    std::vector<SSourceAutoIDValues> allChannels(2);
    std::vector<SSensorMatch> matches;
    ZIVACommon::IdentifySensorConflicts(&autoIDs, &allChannels, &matches);
    EXPECT_EQ(10, ZIVACommon::ScoreSourcePair(matches, offline->GetID(), first->GetID()));
    EXPECT_EQ(10, ZIVACommon::ScoreSourcePair(matches, offline->GetID(), second->GetID()));
    ASSERT_EQ(1u, matches.size());
    EXPECT_EQ(first->GetID(), matches[0].onlineSourceID);
    EXPECT_EQ(1, matches[0].status);
}

// A sensor of a connected interface is looked for on its own channel only:
// on its own interface, then the first other one of its type.
TEST_F(SetupChange, AConnectedInterfacesSensorIsComparedOnItsOwnChannelOnly)
{
    // A1 sits on channel 1 of the first interface, and the second reports it on channel 1 or on
    // channel 2. In the first pass the match moves to the other interface; in the second it stays
    // undetected, though the same sensor is plugged in one channel further.
    for (int foundOn : {1, 2})
    {
        C().DestroyAllDUDSources();
        PortSource* own = AddOnline(L"4-1");
        PortSource* other = AddOnline(L"4-2");
        Put(own, 1, L"A1");
        // One list per connected interface, in the order they were added: the sensor's own
        // interface detects nothing, the other one detects A1.
        std::vector<SSourceAutoIDValues> autoIDs{{}, {{foundOn, L"A1", 30}}};
        std::vector<SSourceAutoIDValues> allChannels(2);
        std::vector<SSensorMatch> matches;
        ZIVACommon::IdentifySensorConflicts(&autoIDs, &allChannels, &matches);
        // The false selects the document side for the comparison of channel and source, and the
        // true demands that both agree; the result is an index, or -1 when nothing fits.
        const int matched = ZIVACommon::FindSensorMatch(matches, 1, own->GetID(), false, true);
        ASSERT_NE(-1, matched);
        if (foundOn == 1)
        {
            EXPECT_EQ(0, matches[matched].status);
            EXPECT_EQ(other->GetID(), matches[matched].onlineSourceID);
            EXPECT_EQ(1, matches[matched].onlineChannel);
        }
        else
            EXPECT_EQ(1, matches[matched].status) << "another channel is not compared";
    }
}

// One offline and one connected wireless sensor: the connected one's report
// becomes the document's set-up.
TEST_F(SetupChange, AConnectedWirelessSensorReportsTheDocumentsSetUp)
{
    PortSource* offline = AddSource(41);
    Put(offline, 1, L"A1");
    Put(offline, 2, L"OTHER");
    AddOnline(L"5-1", L"", 41);
    std::vector<SSourceAutoIDValues> autoIDs{{{1, L"A2", 31}}};
    ZIVACommon::FixSourcesWithChangableSensors(&autoIDs);
    // The list grows from one entry to two, as it is rebuilt from the document's sensors and not
    // corrected entry by entry.
    ASSERT_EQ(2u, autoIDs[0].size());
    EXPECT_EQ(L"A1", autoIDs[0][0].sensorIDName);
    EXPECT_EQ(1, autoIDs[0][0].channel);
    // A1 was connected without an auto-ID, so the 30 is the base ID from the catalogue. The 40 for
    // OTHER below comes about in the same way.
    EXPECT_EQ(30, autoIDs[0][0].autoIDValue);
    EXPECT_EQ(L"OTHER", autoIDs[0][1].sensorIDName);
    EXPECT_EQ(40, autoIDs[0][1].autoIDValue);

    // Now two connected sources face one offline one, so it is no longer clear which of them
    // should take over the set-up, and the reported A2 has to stay.
    AddOnline(L"5-2", L"", 41);
    std::vector<SSourceAutoIDValues> two{{{1, L"A2", 31}}, {}};
    ZIVACommon::FixSourcesWithChangableSensors(&two);
    EXPECT_EQ(L"A2", two[0][0].sensorIDName) << "more connected than offline ones: nothing changes";
}

TEST(SourceMatchScores, TheHighestPositiveScoreWinsTheEarliestOfEquals)
{
    std::vector<SSourceMatchScore> scores;
    int offline = -1;
    int online = -1;
    EXPECT_FALSE(ZIVACommon::GetBestMatchingSourcePair(&scores, &offline, &online));
    // A failed search resets the result to 0, overwriting the -1 set above, so a caller must go by
    // the return value and not expect its old values back.
    EXPECT_EQ(0, offline);
    ZIVACommon::AddMatchScoreForSource(&scores, 1, 2, 0);
    ZIVACommon::AddMatchScoreForSource(&scores, 1, 3, -5);
    EXPECT_FALSE(ZIVACommon::GetBestMatchingSourcePair(&scores, &offline, &online)) << "0 or less never wins";
    ZIVACommon::AddMatchScoreForSource(&scores, 1, 3, 12);
    ZIVACommon::AddMatchScoreForSource(&scores, 4, 5, 7);
    ZIVACommon::AddMatchScoreForSource(&scores, 4, 6, 7);
    // Five additions leave four entries, because the pair 1 and 3 was already listed when its
    // second score arrived.
    EXPECT_EQ(4u, scores.size());
    ASSERT_TRUE(ZIVACommon::GetBestMatchingSourcePair(&scores, &offline, &online));
    EXPECT_EQ(1, offline);
    EXPECT_EQ(3, online);
    // Drops both pairs with source 1. What is left is 4 with 5 and 4 with 6, both at 7, so the
    // earlier one wins and online becomes 5.
    ZIVACommon::RemoveMatchesWithSourceID(&scores, 1);
    ASSERT_TRUE(ZIVACommon::GetBestMatchingSourcePair(&scores, &offline, &online));
    EXPECT_EQ(5, online);
    // The ID is compared with the online side too: removing 5 and then 6 empties the list although
    // the offline source 4 is never named.
    ZIVACommon::RemoveMatchesWithSourceID(&scores, 5);
    ZIVACommon::RemoveMatchesWithSourceID(&scores, 6);
    EXPECT_TRUE(scores.empty());
}

TEST(SensorMatches, EqualityLeavesStatusAndFlagsOutAndTheLooseSearchFindsAnyUnmatched)
{
    SSensorMatch a;
    EXPECT_EQ(0, a.documentSourceID);
    EXPECT_EQ(-1, a.documentChannel);
    EXPECT_EQ(-1, a.onlineChannel);
    a.onlineSourceID = 7;
    a.onlineChannel = 2;
    SSensorMatch b = a;
    // Status and the displacement flag describe how a match is being handled, not which sensors it
    // joins, so two matches that differ only there still count as equal. A different auto-ID value
    // makes them unequal.
    b.status = 2;
    b.targetDisplacesSetupSensor = true;
    EXPECT_TRUE(a == b);
    b.autoIDValue = 1;
    EXPECT_FALSE(a == b);
    const std::vector<SSensorMatch> list{a, b};
    // Both records have online channel 2 on source 7, so the search on the online side returns the
    // first, index 0. On the document side they still hold the defaults 0 and -1, so the same
    // numbers find nothing.
    EXPECT_EQ(0, ZIVACommon::FindSensorMatch(list, 2, 7, true, true));
    EXPECT_EQ(-1, ZIVACommon::FindSensorMatch(list, 2, 7, false, true));
    // With the last argument false, channel and source are ignored, which is why 99 does no harm.
    // The first record with an open status is returned: a is settled, b has status 2, so the index
    // is 1.
    EXPECT_EQ(1, ZIVACommon::FindSensorMatch(list, 99, 99, false, false));
}

// --- Reconciling ---

class Reconciling : public SetupChange
{
protected:
    // Hides the fixture's Record() for the collection record: in the tests of this class the name
    // builds a match. The arguments give the document side first, then the online side; 0 and -1
    // stand for no source and no channel.
    static SSensorMatch Record(int status, int documentSource, int documentChannel,
                               const wchar_t* documentName, int onlineSource, int onlineChannel,
                               const wchar_t* name)
    {
        SSensorMatch match;
        match.status = status;
        match.documentSourceID = documentSource;
        match.documentChannel = documentChannel;
        match.documentSensorIDName = documentName;
        match.onlineSourceID = onlineSource;
        match.onlineChannel = onlineChannel;
        match.sensorIDName = name;
        return match;
    }
    // The custom box's button, clicked once it shows; its message kept.
    void ClickCustomButton(int button)
    {
        // Has to be called before the code that opens the box, since that call blocks until the
        // box closes. The children are found by object name: 1764 for the message, and 1765 plus
        // the index for the buttons, so button 1 is 1766.
        WhenModalShows(
            [this, button](QWidget* dialog)
            {
                if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("1764")))
                    mBoxMessage = label->text().toStdWString();
                if (auto* push = dialog->findChild<QPushButton*>(QString::number(1765 + button)))
                    push->click();
            });
    }
    std::wstring mBoxMessage;
    std::vector<SSourceAutoIDValues> mAutoIDs;
};

TEST_F(Reconciling, AgreementAsksNothing)
{
    PortSource* source = AddOnline(L"6-1");
    Put(source, 1, L"A1");
    std::vector<SSensorMatch> matches{Record(0, source->GetID(), 1, L"A1", source->GetID(), 1, L"A1")};
    // Replaces the dialog function for as long as the object lives and counts the calls. The count
    // is what proves that no dialog was wanted, since the double would also have answered true.
    ScopedDialogDouble dialog(&GDialogs::DoSensorConflictDlg,
                              [](ZIVABrain*, SSensorConflictDlgData*) { return true; });
    EXPECT_TRUE(C().ReconcileSensorConflicts(&mAutoIDs, &matches));
    EXPECT_EQ(0, dialog.Calls());
}

// Every sensor unplugged: the first button keeps the document, the other
// opens the conflict dialog, which runs with the controller reconciling,
// no set-up after a connection and the computer kept awake.
TEST_F(Reconciling, WithEverySensorUnpluggedTheUserChoosesTheFileOrTheDialog)
{
    PortSource* source = AddOnline(L"6-2");
    Put(source, 1, L"A1");
    // A single document sensor with no online partner, so nothing at all is plugged in. A list
    // with a detected sensor would not lead to this question.
    std::vector<SSensorMatch> matches{Record(1, source->GetID(), 1, L"A1", 0, -1, L"")};
    const std::wstring question = GTextUtils::GetStringByKey(L"ZUZI_NO_SENSORS_FOUND_WHADDA_WANT");
    const int awake = Brain().GetPreventSleepCount();
    const bool afterConnect = C().GetAutoSetupAfterConnect();
    int calls = 0;
    ScopedDialogDouble dialog(&GDialogs::DoSensorConflictDlg,
                              [&](ZIVABrain* controller, SSensorConflictDlgData* data)
                              {
                                  ++calls;
                                  EXPECT_EQ(&C(), controller);
                                  EXPECT_EQ(&matches, data->matches);
                                  EXPECT_EQ(&mAutoIDs, data->autoIDs);
                                  EXPECT_EQ(nullptr, data->extra);
                                  EXPECT_TRUE(C().IsReconciling());
                                  EXPECT_TRUE(C().IsConflictDialogRunning());
                                  EXPECT_FALSE(C().GetAutoSetupAfterConnect());
                                  EXPECT_EQ(awake + 1, Brain().GetPreventSleepCount());
                                  // Changes the list through the pointer and still returns false,
                                  // so the test can tell that the caller passes on the dialog's
                                  // answer and keeps its edits independently of each other.
                                  data->matches->front().status = 0;
                                  return false;
                              });
    {
        // The question box is shown only with a user interface; without one it is answered by
        // itself and there is nothing to click.
        ScopedUserInterface ui(true);
        ClickCustomButton(0);
        EXPECT_FALSE(C().ReconcileSensorConflicts(&mAutoIDs, &matches));
        EXPECT_EQ(question, mBoxMessage);
        EXPECT_EQ(0, calls);
        // Emptied so that the second check of the text cannot pass on the message left from the
        // first box.
        mBoxMessage.clear();
        ClickCustomButton(1);
        EXPECT_FALSE(C().ReconcileSensorConflicts(&mAutoIDs, &matches)) << "the dialog's answer";
        EXPECT_EQ(question, mBoxMessage);
    }
    EXPECT_EQ(1, calls);
    EXPECT_EQ(0, matches.front().status) << "the dialog may rewrite the list";
    // The state that held inside the dialog must be undone even though the dialog returned false.
    // The sleep count goes back to its former value, and so does the set-up after a connection.
    EXPECT_FALSE(C().IsReconciling());
    EXPECT_FALSE(C().IsConflictDialogRunning());
    EXPECT_EQ(afterConnect, C().GetAutoSetupAfterConnect());
    EXPECT_EQ(awake, Brain().GetPreventSleepCount());
}

// A document without sensors meets a plugged-in sensor.
TEST_F(Reconciling, ADocumentWithoutSensorsAsksOnlyWhenConflictsAreChecked)
{
    PortSource* source = AddOnline(L"6-3");
    // Builds a new list each time, because a successful reconciliation sets the status to 0 and
    // the used list would then no longer hold a conflict.
    const auto detected = [&]
    { return std::vector<SSensorMatch>{Record(2, 0, -1, L"", source->GetID(), 1, L"A1")}; };
    const std::wstring question = GTextUtils::GetStringByKey(L"ZUZI_EMPTY_FILE_CONFLICT");
    // A document that counts as a new file would be set up without a question, so this has to be
    // off for the box to appear.
    Document().SetCountsAsNewFile(false);

    std::vector<SSensorMatch> matches = detected();
    {
        ScopedUserInterface ui(true);
        ClickCustomButton(0);
        EXPECT_FALSE(C().ReconcileSensorConflicts(&mAutoIDs, &matches)) << "the file as it is";
        EXPECT_EQ(question, mBoxMessage);
        mBoxMessage.clear();
        // Choosing the set-up ends the reading of the document. The flag is set just beforehand so
        // that the change can be seen.
        C().SetReadingDocument(true);
        ClickCustomButton(1);
        EXPECT_TRUE(C().ReconcileSensorConflicts(&mAutoIDs, &matches));
        EXPECT_EQ(question, mBoxMessage);
        EXPECT_FALSE(C().IsReadingDocument());
        EXPECT_EQ(0, matches[0].status);
    }

    Document().SetSensorConflictEnabled(false);
    matches = detected();
    // Without a user the question would answer "set up": asking shows.
    EXPECT_FALSE(C().ReconcileSensorConflicts(&mAutoIDs, &matches));

    Document().SetSensorConflictEnabled(true);
    Document().SetCountsAsNewFile(true);
    matches = detected();
    // The question's answer would end the document's reading.
    C().SetReadingDocument(true);
    EXPECT_TRUE(C().ReconcileSensorConflicts(&mAutoIDs, &matches)) << "a new experiment";
    EXPECT_TRUE(C().IsReadingDocument());
    EXPECT_EQ(0, matches[0].status);
    C().SetReadingDocument(false);
}

// Set up before: nothing is asked; a detected sensor of the name or family
// takes the undetected set-up sensor's place, one of another family
// replaces it, and a sensor its interface cannot identify stays.
TEST_F(Reconciling, FromTheSecondSetUpOnConflictsAreSettledWithoutAsking)
{
    PortSource* source = AddOnline(L"6-4");
    const int id = source->GetID();
    // The explicit 30 marks these sensors as identifiable, so their absence from the detected ones
    // means they are unplugged. OO_FULL is put in without an auto-ID and so reports 0, for which
    // absence proves nothing.
    Put(source, 1, L"A1", 30);
    Put(source, 2, L"A1", 30);
    Put(source, 3, L"A1", 30);
    Put(source, 4, L"OO_FULL");
    Put(source, 5, L"A1", 30);
    ASSERT_EQ(0, C().GetSensorForChannelIndex(id, 4)->GetAutoID());
    // Channels 1 to 3 have an undetected document sensor followed by a detected one: the same
    // name, the same family, another family. Channels 4 and 5 have only the undetected one,
    // without and with an auto-ID.
    std::vector<SSensorMatch> matches{
        Record(1, id, 1, L"A1", 0, -1, L""),      Record(2, 0, -1, L"", id, 1, L"A1"),
        Record(1, id, 2, L"A1", 0, -1, L""),      Record(2, 0, -1, L"", id, 2, L"A2"),
        Record(1, id, 3, L"A1", 0, -1, L""),      Record(2, 0, -1, L"", id, 3, L"OTHER"),
        Record(1, id, 4, L"OO_FULL", 0, -1, L""), Record(1, id, 5, L"A1", 0, -1, L""),
    };
    // A count of 1 means the first set-up is over. At 0 the conflicts listed above could still
    // lead to a question.
    C().SetAutoSetupCount(1);
    ScopedDialogDouble dialog(&GDialogs::DoSensorConflictDlg,
                              [](ZIVABrain*, SSensorConflictDlgData*) { return false; });
    EXPECT_TRUE(C().ReconcileSensorConflicts(&mAutoIDs, &matches));
    EXPECT_EQ(0, dialog.Calls());

    std::vector<std::wstring> settled;
    for (const SSensorMatch& m : matches)
    {
        EXPECT_EQ(0, m.status);
        settled.push_back(std::to_wstring(m.documentChannel) + L">" + std::to_wstring(m.onlineChannel) +
                          L" " + m.sensorIDName);
    }
    // Eight records become six. On channels 1 and 2 the detected sensor is folded into the
    // document's record. On channel 3 both remain, one with no online channel and one with no
    // document channel. Channel 4 is kept on itself, and channel 5 loses its sensor.
    EXPECT_EQ(
        (std::vector<std::wstring>{L"1>1 A1", L"2>2 A2", L"3>-1 ", L"-1>3 OTHER", L"4>4 OO_FULL", L"5>-1 "}),
        settled);
}

// --- The GPS graph ---

class GPSGraph : public SetupChange
{
protected:
    // Adds each graph after the one made before it, passing the ID of the last graph; 0 means
    // there is none yet, as on the first call. The order on the page is then the order of the
    // calls.
    GUIGraphCartesian* AddGraph()
    {
        GPage* page = Document().GetCurrentPage();
        auto* graph = new GUIGraphCartesian(page);
        EXPECT_TRUE(page->InsertObject(graph, mLastGraph, mLastGraph != 0));
        mLastGraph = graph->GetID();
        return graph;
    }
    int mLastGraph = 0;
};

TEST_F(GPSGraph, OneReceiverPlotsLatitudeAgainstLongitudeOnTheGraphThatShowsThem)
{
    PortSource* receiver = AddSource(39);
    ZIVASensor* latitude = Put(receiver, 1, L"GPS_LAT");
    ZIVASensor* longitude = Put(receiver, 2, L"GPS_LONG");
    ASSERT_TRUE(latitude && longitude);
    const int latitudeID = latitude->GetPrimaryColumnID();
    const int longitudeID = longitude->GetPrimaryColumnID();
    ASSERT_EQ(1, Column(latitudeID)->GetGeoRole());
    // Graphs made by connecting the sensors are left out of the count.
    for (int id : Document().GetObjectIDsOfType(70))
        GStdObject::DeleteChildByID(Document().GetCurrentPage(), id);

    GUIGraphCartesian* first = AddGraph();
    GUIGraphCartesian* second = AddGraph();
    GDataSet* latest = Latest();
    GColumn* other = latest->AddNewColumn(L"Other", L"O", L"", false, true);
    // Only the second graph shows the latitude, and it shows another column as well. It should be
    // picked although it comes later on the page, and should lose the extra trace.
    first->AddTrace(other->GetID(), 0);
    second->AddTrace(latitudeID, 0);
    second->AddTrace(other->GetID(), 0);
    // Taken before the set-up as the state the first graph must still have afterwards, since it
    // shows neither position column.
    const std::vector<int> firstTraces = first->GetPlottedColumnIDs(false);

    // With a second receiver it is not clear whose position to plot, so the call must leave the
    // graph alone. It is destroyed again before the call that is meant to succeed.
    PortSource* extra = AddSource(39);
    C().SetupGPSGraph();
    EXPECT_EQ((std::vector<int>{latitudeID, other->GetID()}), second->GetPlottedColumnIDs(false)) << "two receivers";
    C().DestroyDUDSource(extra->GetID(), false);

    C().SetupGPSGraph();
    EXPECT_EQ(firstTraces, first->GetPlottedColumnIDs(false));
    EXPECT_EQ(std::vector<int>{latitudeID}, second->GetPlottedColumnIDs(false));
    EXPECT_EQ(longitudeID, second->GetBaseColumnID());
    EXPECT_EQ(0, second->GetXScaleMode());
    // The limits come from the display ranges in the catalogue: -80 to -70 from GPS_LONG on the x
    // axis, 40 to 50 from GPS_LAT on the y axis. They are also stored as the axis defaults.
    EXPECT_EQ(-80.0, second->GetXMin());
    EXPECT_EQ(-70.0, second->GetXMax());
    EXPECT_EQ(-80.0, second->GetXAxis().defaultMinimum);
    EXPECT_EQ(0, second->GetYScaleMode());
    EXPECT_EQ(40.0, second->GetYMin());
    EXPECT_EQ(50.0, second->GetYMax());
    EXPECT_EQ(40.0, second->GetYAxis().defaultMinimum);
    EXPECT_EQ(50.0, second->GetYAxis().defaultMaximum);
    EXPECT_TRUE(second->GetXAutoscaleOnFirstData());
    EXPECT_TRUE(second->GetYAutoscaleOnFirstData());
    EXPECT_EQ(0.0001, second->GetXAutoscaleHint());
    EXPECT_EQ(0.0001, second->GetYAutoscaleHint());
}

// --- The auto-ID values file ---

TEST(AutoIDValuesLines, OnlyWellFormedLinesOfOneToSixValuesAreEntries)
{
    // The first number says how many values follow, and the values come out sorted: "2 5 2" gives
    // 2 and 5. Text after the closing quote is ignored. In the line with the count 3, the 12
    // inside the quotes must not be taken as the missing third value, and 99999999999 does not fit
    // an int.
    const struct
    {
        const wchar_t* line;
        bool entry;
        std::vector<int> values;
        const wchar_t* name;
    } cases[] = {
        {L"2 5 2 \"Motion.tvrk\"", true, {2, 5}, L"Motion.tvrk"},
        {L"  2 2 5 \"Motion 2.tvrk\" trailing", true, {2, 5}, L"Motion 2.tvrk"},
        {L"1 -4 \"Gate.tvrk\"", true, {-4}, L"Gate.tvrk"},
        {L"6 1 2 3 4 5 6 \"Six.tvrk\"", true, {1, 2, 3, 4, 5, 6}, L"Six.tvrk"},
        {L"7 1 2 3 4 5 6 7 \"Seven.tvrk\"", false, {}, L""},
        {L"0 \"None.tvrk\"", false, {}, L""},
        {L"2 5 2 \"Open.tvrk", false, {}, L""},
        {L"2 5 2 \"\"", false, {}, L""},
        {L"2 5 2 Bare.tvrk", false, {}, L""},
        {L"3 5 2 \"12 Count.tvrk\"", false, {}, L""},
        {L"x 5 \"Word.tvrk\"", false, {}, L""},
        {L"2 5 99999999999 \"Big.tvrk\"", false, {}, L""},
        {L"", false, {}, L""},
    };
    for (const auto& c : cases)
    {
        SAutoIDFileEntry entry;
        EXPECT_EQ(c.entry, ZIVABrain::ParseAutoIDValuesLine(c.line, &entry)) << c.line;
        // Checked for rejected lines too: no values and no name may be left behind from a line
        // that failed halfway.
        EXPECT_EQ(c.values, entry.values) << c.line;
        EXPECT_EQ(c.name, entry.fileName) << c.line;
    }
    // The unreadable middle line is skipped without ending the reading, so three lines give two
    // entries.
    std::wistringstream file(L"2 5 2 \"A\"\nnonsense\n1 3 \"B\"");
    std::vector<SAutoIDFileEntry> entries;
    ZIVABrain::ParseAutoIDValuesFile(file, entries);
    ASSERT_EQ(2u, entries.size());
    EXPECT_EQ(L"B", entries[1].fileName) << "a last line without a line feed";
}

// The connected sensors' key (a digital one negated) opens the first entry
// that equals it; 306 before the timer fires cancels the open.
TEST_F(SetupChange, TheFirstEntryMatchingTheConnectedSensorsOpensItsFile)
{
    PortSource* source = AddSource();
    // Marks channel 5 as digital before the gate is connected there; this is what turns its
    // auto-ID 4 into -4 in the key.
    source->mDigitalChannels = {5};
    Put(source, 1, L"A1", 30);
    Put(source, 5, L"GATE", 4);
    EXPECT_EQ((std::vector<int>{-4, 30}), C().GetConnectedSensorAutoIDKey());

    // The key is -4 and 30. The first entry has only the 30, the second has a positive 4, and the
    // third equals the key once its values are sorted. The fourth is equal as well but comes
    // later, so it must not be chosen.
    std::wistringstream file(L"1 30 \"Partial.tvrk\"\n2 30 4 \"Analog.tvrk\"\n2 30 -4 \"First.tvrk\"\n"
                             L"2 -4 30 \"Second.tvrk\"\n");
    C().ReadAutoIDValuesFile(file);
    C().StartOpenAutoIDFileTimer();
    EXPECT_EQ(0, C().Message(306, nullptr));
    EXPECT_EQ(nullptr, C().GetAutoIDFileTimer());
    EXPECT_TRUE(mBrain.mOpened.empty()) << "an opened document cancels the automatic open";

    // Started twice on purpose: a single 305 must still leave no timer behind and open the file
    // only once.
    C().StartOpenAutoIDFileTimer();
    C().StartOpenAutoIDFileTimer();
    EXPECT_EQ(0, C().Message(305, nullptr));
    EXPECT_EQ(nullptr, C().GetAutoIDFileTimer());
    EXPECT_EQ(std::vector<std::wstring>{SupportFolder() + L"AutoIDValuesToFiles/First.tvrk"}, mBrain.mOpened);

    // Only an entry of exactly the connected sensors opens.
    C().RemoveSensorFromChannel(source->GetID(), 5, false, false);
    // Called directly, without the timer. With the gate gone the key is just 30, so the entry
    // passed over before now fits exactly, and the path is added as the second in the log.
    C().OpenAutoIDValuesFile();
    ASSERT_EQ(2u, mBrain.mOpened.size());
    EXPECT_EQ(SupportFolder() + L"AutoIDValuesToFiles/Partial.tvrk", mBrain.mOpened[1]);
}
} // namespace
