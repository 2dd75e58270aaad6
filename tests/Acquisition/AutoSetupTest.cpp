// The automatic set-up of the live interfaces and its memories, adding online
// and offline interfaces, the source type of a plugged USB port, and the
// start-up and after-sleep connection of devices.
#include "BrainFixture.h"
#include "DialogDoubles.h"
#include "FakeTransport.h"
#include "GDeviceIDs.h"
#include "ModalDialogs.h"
#include "ScopedEnvironment.h"
#include "TestDeviceSource.h"
#include "TestFolder.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GMessenger.h"
#include "GPreferences.h"
#include "GSourceServer.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SSensorMatch.h"
#include "ZIVABrain.h"
#include "ZIVABrightwingSource.h"
#include "ZIVASensor.h"
#include "ZIVASensorMap.h"
#include "ZIVATyndrelSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>

namespace
{
// A device source whose identification, built-in sensor, analog output,
// device ID and answer to the connection test the test sets. It opens on
// any port through a transport of no device.
class SetupSource : public TestDeviceSource
{
public:
    using TestDeviceSource::TestDeviceSource;
    ~SetupSource() override { DeleteDevice(); }

    int InitDevice(const GPortRef* portRef) override
    {
        DeleteDevice();
        mDeviceIO = new FakeTransport(this, portRef, mDevice);
        SetDeviceNumber(1);
        return 0;
    }
    int DUDTestConnection() override
    {
        const bool answers = mAnswers.empty() ? true : mAnswers.front();
        if (mAnswers.size() > 1)
            mAnswers.erase(mAnswers.begin());
        if (!answers)
            return -1;
        SetFirmwareVersion(1.0);
        return 0;
    }
    void AutoIDAllChannels(std::vector<SAutoIDValue>& values, bool) override { values = mAutoIDs; }
    void AutoIDAllChannelsForced(std::vector<SAutoIDValue>& values) override { values = mForced; }
    std::wstring GetBuiltInSensorIDName() const override { return mBuiltIn; }
    bool HasAnalogOutput() override { return mAnalogOutputChannel != -1; }
    int GetAnalogOutputChannel() override { return mAnalogOutputChannel; }
    std::wstring GetDeviceID() override { return mDeviceID.empty() ? ZIVASource::GetDeviceID() : mDeviceID; }
    bool ListsRemoteSensorChoice() override { return mLogging; }
    void DUDCreateCollectHandler() override { ++mHandlersMade; }
    int GetLastChannelIndex() override { return 4; }
    // Online on a USB port, as a connection leaves it.
    void GoOnline(const std::wstring& location)
    {
        const GPortRef port(GPortRef::kUSB, location, location);
        SetPortRef(port);
        OpenDevice(&port);
        SetFirmwareVersion(1.0);
    }

    std::vector<SAutoIDValue> mAutoIDs;
    std::vector<SAutoIDValue> mForced;
    std::wstring mBuiltIn;
    int mAnalogOutputChannel = -1;
    std::wstring mDeviceID;
    bool mLogging = false;
    // Answers of the connection test, the last repeating (none: it answers).
    std::vector<bool> mAnswers;
    int mHandlersMade = 0;
    FakeDevice mDevice;
};

// Every source the server makes for the controller is a SetupSource, set up
// by the test's hook when it is given.
std::function<void(SetupSource&)> sConfigure;
std::vector<int> sMadeTypes;

// The motion detector's window checks that it shows a detector: a test that
// shows one gets a real, offline detector whose built-in sensor is the
// catalogue's "MOTION".
class OfflineDetector : public ZIVATyndrelSource
{
public:
    using ZIVATyndrelSource::ZIVATyndrelSource;
    std::wstring GetBuiltInSensorIDName() const override { return L"MOTION"; }
};
bool sRealDetector = false;

class SetupServer : public GSourceServer
{
public:
    using GSourceServer::GSourceServer;
    GDataSource* NewSource(int type, GStdObject* parent) override
    {
        if (type < 32 || type > 46 || type == 40)
            return GSourceServer::NewSource(type, parent);
        if (type == ZIVATyndrelSource::kSourceType && sRealDetector)
        {
            sMadeTypes.push_back(type);
            return new OfflineDetector(parent);
        }
        auto* source = new SetupSource(type, parent);
        sMadeTypes.push_back(type);
        if (sConfigure)
            sConfigure(*source);
        return source;
    }
};

// The real controller with the waits, the installation report, the FTDI
// probe, the Solvanta registry, the logged-data check and the displays
// replaced.
class SetupController : public ZIVABrain
{
public:
    void WaitMilliseconds(unsigned milliseconds) override { mWaits.push_back(milliseconds); }
    bool AreDeviceInstallationsPending() override { return mInstalling; }
    int ProbeFTDIKind(const std::wstring&, int* kind) override
    {
        *kind = mFTDIKind;
        return mFTDIProbe;
    }
    bool IsSolvantaMiniLocation(const std::wstring& location) override { return location == L"mini"; }
    bool InitializeBluetooth() override { return true; }
    bool CheckAndRetrieveRemoteData(int sourceID, bool* dataRetrieved) override
    {
        mRemoteChecks.push_back(sourceID);
        if (dataRetrieved)
            *dataRetrieved = mDataRetrieved;
        return mRemovalAllowed;
    }
    bool ReconcileSensorConflicts(std::vector<SSourceAutoIDValues>* autoIDs,
                                  std::vector<SSensorMatch>* matches) override
    {
        if (mReconcile)
            return mReconcile(*matches);
        return ZIVABrain::ReconcileSensorConflicts(autoIDs, matches);
    }
    void HandlePrimaryColumns(bool tidyPages, bool keepNames) override
    {
        ++mPrimaryColumnCalls;
        ZIVABrain::HandlePrimaryColumns(tidyPages, keepNames);
    }
    void LayOutSensorDisplays(ZIVASensor*, const SSensorColumnLists&, bool, bool, const std::wstring&) override {}
    ZIVASource* NewTemporarySource(int typeCode) override
    {
        ++mTemporarySources;
        return ZIVABrain::NewTemporarySource(typeCode);
    }
    void SetAutoSetupCount(int count) { mAutoSetupCount = count; }
    void SetSetupSettled(bool settled) { mSetupSettled = settled; }

    std::vector<unsigned> mWaits;
    bool mInstalling = false;
    int mFTDIProbe = 0;
    int mFTDIKind = 1;
    bool mDataRetrieved = false;
    bool mRemovalAllowed = true;
    std::vector<int> mRemoteChecks;
    std::function<bool(std::vector<SSensorMatch>&)> mReconcile;
    int mPrimaryColumnCalls = 0;
    int mTemporarySources = 0;
};

std::string Sensor(const std::string& name, const std::string& attributes, const std::string& body)
{
    return "<Sensor ID_Name=\"" + name + "\" " + attributes + " CHType=\"analog-in\">" + body +
           "<CollectDefaults><ColumnName>" + name + " Col</ColumnName><DefaultColumnShortName>" + name +
           "</DefaultColumnShortName></CollectDefaults><CalibrationList DefaultIndex=\"0\" DefaultCalIDName=\"" +
           name + "_U\"><Calibration IDName=\"" + name +
           "_U\" UserName=\"Units\" Units=\"u\" PrettyUnits=\"u\" DecimalPlaces=\"2\"><Equation Type=\"1\" "
           "K0=\"0\" K1=\"1\"/><DisplayRange YMin=\"0\" YMax=\"10\"/></Calibration></CalibrationList></Sensor>\n";
}

SSensorMatch Record(int status, int documentSource, int documentChannel, int onlineSource, int onlineChannel,
                    const wchar_t* name)
{
    SSensorMatch match;
    match.status = status;
    match.documentSourceID = documentSource;
    match.documentChannel = documentChannel;
    match.onlineSourceID = onlineSource;
    match.onlineChannel = onlineChannel;
    match.sensorIDName = name;
    return match;
}

class AutoSetup : public BrainFixture
{
protected:
    struct Factory : GTopLevelObjectFactory
    {
        ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return made = new SetupController; }
        GSourceServer* CreateSourceServer(GApplicationBrain& brain) const override
        {
            return new SetupServer(&brain);
        }
        mutable SetupController* made = nullptr;
    };

    AutoSetup()
    {
        sConfigure = nullptr;
        sRealDetector = false;
        sMadeTypes.clear();
        ZIVABrightwingSource::SetKnownDevices({});
        CWinChildView::SetDevicePollPending(false);
        MakeBrain(mFactory);
        GetAppPrefs()->mAutomaticNewFileEnabled = true;
        GetAppPrefs()->mAutomaticOpenedFileEnabled = true;
        const std::string sensors =
            Sensor("A1", "Type=\"Analog5V\" BaseID=\"30\" NumAutoIDs=\"1\"", "<SensorFamily>Flow</SensorFamily>") +
            Sensor("A2", "Type=\"Analog5V\" BaseID=\"31\" NumAutoIDs=\"1\"", "<SensorFamily>Heat</SensorFamily>") +
            Sensor("TEN", "Type=\"Analog10V\" BaseID=\"33\" NumAutoIDs=\"1\"", "<SensorFamily>Volt</SensorFamily>") +
            Sensor("MOTION", "Type=\"Analog5V\" BaseID=\"34\" NumAutoIDs=\"1\"",
                   "<SensorFamily>Motion</SensorFamily><TyndrelSourceSupported>1</TyndrelSourceSupported>");
        TestFolder::WriteBytes(mCatalogue.Path() / "sensormap.xml",
                               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SensorMap Version=\"1.0\">\n" +
                                   sensors + "</SensorMap>\n");
        EXPECT_TRUE(ZIVASensorMap::LoadMapFromFolder(mCatalogue.Wide("")));
        Document().SetCreatorApp(2);
        Document().SetCountsAsNewFile(true);
        GMessenger::ClearPendingMessages();
    }
    ~AutoSetup() override
    {
        GMessenger::ClearPendingMessages();
        DeleteBrain();
        sConfigure = nullptr;
        sRealDetector = false;
        ZIVABrightwingSource::SetKnownDevices({});
        CWinChildView::SetDevicePollPending(false);
    }

    SetupController& C() { return *mFactory.made; }
    GDocument& Document() { return *Brain().GetDocument(); }
    SetupSource* AddSource(int type = 41)
    {
        auto* source = new SetupSource(type, Brain().GetSourceServer());
        Brain().GetSourceServer()->AddSource(source);
        return source;
    }
    SetupSource* AddOnline(const std::wstring& location, std::vector<SAutoIDValue> autoIDs = {}, int type = 41)
    {
        SetupSource* source = AddSource(type);
        source->GoOnline(location);
        source->mAutoIDs = std::move(autoIDs);
        return source;
    }
    static SetupSource* Source(int id) { return dynamic_cast<SetupSource*>(GStdObject::GetObjectPtrFromID(id)); }
    ZIVASensor* Put(const ZIVASource* source, int channel, const std::wstring& name)
    {
        EXPECT_TRUE(C().ConnectSensorToChannel(source->GetID(), channel, name, 0, false)) << name;
        return C().GetSensorForChannelIndex(source->GetID(), channel);
    }
    std::wstring SensorName(const ZIVASource* source, int channel)
    {
        const ZIVASensor* sensor = C().GetSensorForChannelIndex(source->GetID(), channel);
        return sensor ? sensor->GetIDName() : L"";
    }
    std::vector<int> SourceIDs()
    {
        std::vector<int> ids;
        C().GetDUDSourceIDs(ids, 0);
        return ids;
    }
    static std::vector<std::pair<int, int>> Pending()
    {
        std::vector<std::pair<int, int>> posted;
        for (const SPendingMessage& record : GMessenger::sPendingMessages)
            posted.emplace_back(record.target, record.message);
        return posted;
    }

    TestFolder mCatalogue;
    Factory mFactory;
};

// --- The automatic set-up ---

// Nothing online: only the primary columns and the flags; the manual
// configuration setting is taken up at the end.
TEST_F(AutoSetup, WithNoInterfaceOnlineOnlyThePrimaryColumnsAndTheFlagsAreHandled)
{
    SetupSource* offline = AddSource();
    offline->mAutoIDs = {{1, L"A1", 30}};
    SetSetting("ZUZI_MANUAL_SENSOR_CONFIG", "1");
    C().AutoSetupAllLiveInterfaces(false);
    EXPECT_EQ(1, C().mPrimaryColumnCalls);
    EXPECT_EQ(0, offline->mHandlersMade);
    EXPECT_TRUE(C().mRemoteChecks.empty());
    EXPECT_EQ(0, C().GetNumSensors(0));
    EXPECT_EQ(1, Brain().GetSensorSetupMode());
}

// Manual configuration connects nothing, yet every source's handler is
// made again.
TEST_F(AutoSetup, ManualConfigurationConnectsNothingButRebuildsTheHandlers)
{
    SetupSource* online = AddOnline(L"1-1", {{1, L"A1", 30}});
    SetupSource* offline = AddSource();
    Brain().SetSensorSetupMode(1);
    C().AutoSetupAllLiveInterfaces(false);
    EXPECT_EQ(0, C().GetNumSensors(0));
    EXPECT_EQ(1, online->mHandlersMade);
    EXPECT_EQ(1, offline->mHandlersMade);
    EXPECT_EQ(1, C().mPrimaryColumnCalls);

    Brain().SetSensorSetupMode(0);
    C().AutoSetupAllLiveInterfaces(false);
    EXPECT_EQ(L"A1", SensorName(online, 1));
}

// A document of another program (creator 0) loses every interface at its
// first set-up and is this program's afterwards; a cleared one (-1) only
// while no set-up has run.
TEST_F(AutoSetup, AForeignOrClearedDocumentStartsFromNoInterface)
{
    for (const int creator : {0, -1})
    {
        C().DestroyAllDUDSources();
        C().SetAutoSetupCount(0);
        Document().SetCreatorApp(creator);
        AddOnline(L"2-1", {{1, L"A1", 30}});
        C().AutoSetupAllLiveInterfaces(false);
        EXPECT_TRUE(SourceIDs().empty()) << creator;
        EXPECT_EQ(1, C().GetAutoSetupCount());
        EXPECT_EQ(2, Document().GetCreatorApp());

        SetupSource* again = AddOnline(L"2-2", {{1, L"A1", 30}});
        C().AutoSetupAllLiveInterfaces(false);
        EXPECT_EQ(L"A1", SensorName(again, 1)) << creator;
    }
    C().DestroyAllDUDSources();
    Document().SetCreatorApp(-1);
    C().SetAutoSetupCount(3);
    SetupSource* kept = AddOnline(L"2-3", {{1, L"A1", 30}});
    C().AutoSetupAllLiveInterfaces(false);
    EXPECT_EQ(L"A1", SensorName(kept, 1)) << "a cleared document that was set up before";
}

// A sensor the user removed stays off its channel while the channel
// reports it; another sensor there is connected and the memory forgotten.
TEST_F(AutoSetup, ARemovedSensorStaysOffItsChannelUntilAnotherIsPluggedIn)
{
    SetupSource* source = AddOnline(L"3-1", {{1, L"A1", 30}});
    C().AutoSetupAllLiveInterfaces(false);
    ASSERT_EQ(L"A1", SensorName(source, 1));
    C().RememberChannelSensor({source->GetID(), 1, 30});
    C().RemoveSensorFromChannel(source->GetID(), 1, false, false);
    for (int run = 0; run < 2; ++run)
    {
        C().AutoSetupAllLiveInterfaces(false);
        EXPECT_EQ(L"", SensorName(source, 1)) << run;
    }
    ASSERT_EQ(1u, C().GetRememberedChannelSensors().size());

    source->mAutoIDs = {{1, L"A2", 31}};
    C().AutoSetupAllLiveInterfaces(false);
    EXPECT_EQ(L"A2", SensorName(source, 1));
    EXPECT_TRUE(C().GetRememberedChannelSensors().empty());
}

// The memories: one entry per channel, a new value replacing the old; a
// removed interface is kept once and forgets its channels' sensors.
TEST_F(AutoSetup, TheRememberedSensorsKeepOneEntryPerChannelAndGoWithTheirInterface)
{
    SetupSource* source = AddOnline(L"4-1");
    const int id = source->GetID();
    C().RememberChannelSensor({id, 1, 30});
    C().RememberChannelSensor({id, 1, 30});
    C().RememberChannelSensor({id, 2, 31});
    ASSERT_EQ(2u, C().GetRememberedChannelSensors().size());
    C().RememberChannelSensor({id, 1, 33});
    EXPECT_TRUE(C().FindRememberedChannelSensor({id, 1, 33}));
    EXPECT_FALSE(C().FindRememberedChannelSensor({id, 1, 30}));
    EXPECT_FALSE(C().FindRememberedChannelSensor({id, 1, 33})) << "the other value erased it";
    EXPECT_EQ(1u, C().GetRememberedChannelSensors().size());

    C().RememberRemovedInterface(id);
    C().RememberRemovedInterface(id);
    EXPECT_EQ(std::vector<std::wstring>{L"4-1"}, C().GetRemovedInterfaces());
    EXPECT_TRUE(C().GetRememberedChannelSensors().empty());
    C().RememberRemovedInterface(AddSource()->GetID());
    EXPECT_EQ(1u, C().GetRemovedInterfaces().size()) << "an offline source has no port";
    EXPECT_TRUE(C().ForgetRemovedInterface(L"4-1"));
    EXPECT_FALSE(C().ForgetRemovedInterface(L"4-1"));

    C().RememberChannelSensor({id, 3, 30});
    C().RememberRemovedInterface(id);
    C().ClearRememberedInterfaces();
    EXPECT_TRUE(C().GetRemovedInterfaces().empty());
    EXPECT_TRUE(C().GetRememberedChannelSensors().empty());
}

// Declined: the connected interfaces without sensors are remembered as
// removed and destroyed; after sleep their devices are left alone until a
// source is made on the port again.
TEST_F(AutoSetup, ADeclinedInterfaceIsLeftOutAfterSleepUntilASourceIsMadeOnItsPortAgain)
{
    SetupSource* empty = AddOnline(L"5-1", {{1, L"A1", 30}});
    SetupSource* kept = AddOnline(L"5-2");
    Put(kept, 1, L"A2");
    const int keptID = kept->GetID();
    C().mReconcile = [](std::vector<SSensorMatch>&) { return false; };
    C().AutoSetupAllLiveInterfaces(false);
    EXPECT_EQ(std::vector<int>{keptID}, SourceIDs());
    EXPECT_EQ(std::vector<std::wstring>{L"5-1"}, C().GetRemovedInterfaces());
    (void)empty;

    C().USBFamilies() = {{33, GDeviceIDs::GetMakerUSBVendorID(), 3, true, [] { return std::vector<std::wstring>{L"5-1"}; }}};
    C().ConnectOrCreateUSBDevices(false);
    EXPECT_EQ(0, C().mTemporarySources);
    EXPECT_EQ(std::vector<int>{keptID}, SourceIDs());

    EXPECT_NE(0, C().CreateDUDSource(33, GPortRef(GPortRef::kUSB, L"5-1", L"5-1")));
    EXPECT_FALSE(C().IsRemovedInterface(L"5-1"));
}

// Only the first of two offline givers reaches the one connected interface;
// a 10 V sensor's output channel is preferred to an empty one.
TEST_F(AutoSetup, TheFirstGiversAnalogOutputSettingsReachTheConnectedInterface)
{
    const auto giver = [&](int waveform, double frequency)
    {
        SetupSource* source = AddSource();
        source->mAnalogOutputChannel = 4;
        SAnalogOutSettings settings;
        settings.waveform = waveform;
        settings.frequency = frequency;
        source->SetAnalogOutSettings(settings);
        return source;
    };
    giver(0, 9.0);
    SetupSource* first = giver(2, 5.0);
    SetupSource* second = giver(3, 7.0);
    SetupSource* empty = AddOnline(L"6-1");
    empty->mAnalogOutputChannel = 4;
    C().TransferAnalogOutputSettings();
    EXPECT_EQ(2, empty->GetAnalogOutSettings().waveform);
    EXPECT_EQ(5.0, empty->GetAnalogOutSettings().frequency);
    EXPECT_EQ(1, empty->mAnalogOutputSends);
    EXPECT_EQ(2, first->GetAnalogOutSettings().waveform) << "the giver keeps its settings";

    empty->SetAnalogOutSettings(SAnalogOutSettings());
    SetupSource* tenVolt = AddOnline(L"6-2");
    tenVolt->mAnalogOutputChannel = 4;
    Put(tenVolt, 4, L"TEN");
    C().TransferAnalogOutputSettings();
    EXPECT_EQ(2, tenVolt->GetAnalogOutSettings().waveform) << "the 10 V channel first";
    EXPECT_EQ(3, empty->GetAnalogOutSettings().waveform);
    EXPECT_EQ(3, second->GetAnalogOutSettings().waveform);
}

// A non-10 V sensor on the output channel: asked once; Yes leaves the
// settings on the givers, No carries them over.
TEST_F(AutoSetup, ANon10VoltSensorOnTheOutputChannelIsAskedAboutOnce)
{
    for (const bool yes : {true, false})
    {
        C().DestroyAllDUDSources();
        std::vector<SetupSource*> targets;
        for (int i = 0; i < 2; ++i)
        {
            SetupSource* giver = AddSource();
            giver->mAnalogOutputChannel = 4;
            SAnalogOutSettings settings;
            settings.waveform = 1;
            giver->SetAnalogOutSettings(settings);
            SetupSource* target = AddOnline(L"7-" + std::to_wstring(i));
            target->mAnalogOutputChannel = 4;
            Put(target, 4, L"A1");
            targets.push_back(target);
        }
        ScopedMessageBoxLog boxes({yes});
        C().TransferAnalogOutputSettings();
        EXPECT_EQ(1u, boxes.Questions()) << yes;
        ASSERT_EQ(1u, boxes.Texts().size());
        EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_ANALOG_OUT_NON_10V_SENSOR_PLUGIN_WARNING"), boxes.Texts()[0]);
        for (SetupSource* target : targets)
            EXPECT_EQ(yes ? 0 : 1, target->GetAnalogOutSettings().waveform) << yes;
    }
}

// A latest run of nothing but its time column goes; another column keeps it.
TEST_F(AutoSetup, ALatestRunOfOnlyItsTimeColumnIsDeleted)
{
    GDataSet* latest = C().FindOrCreateLatestDataSet();
    for (int id : latest->GetColumnIDs(true))
        GStdObject::DeleteChildByID(latest, id);
    latest->AddNewColumn(L"Time", L"t", L"s", false, true)->SetMatchTag(L"Time");
    const int other = latest->AddNewColumn(L"X", L"x", L"", false, true)->GetID();
    C().DropTimeOnlyLatestDataSet();
    ASSERT_EQ(latest, C().GetLatestDataSetPtr());
    GStdObject::DeleteChildByID(latest, other);
    C().DropTimeOnlyLatestDataSet();
    EXPECT_EQ(nullptr, C().GetLatestDataSetPtr());
}

// Data just retrieved from a logging interface: its channels count as empty
// for the matching, while its stored copy keeps what was identified.
TEST_F(AutoSetup, DataJustRetrievedFromALoggingInterfaceCountsItsChannelsAsEmpty)
{
    SetupSource* logging = AddOnline(L"8-1", {{1, L"A1", 30}});
    logging->mLogging = true;
    SetupSource* plain = AddOnline(L"8-2", {{2, L"A2", 31}});
    plain->mForced = {{1, L"", 0}, {2, L"A2", 31}};
    std::vector<SSourceAutoIDValues> autoIDs{{}};
    C().AutoIDAllSources(&autoIDs, true, true);
    ASSERT_EQ(2u, autoIDs.size());
    ASSERT_EQ(1u, autoIDs[0].size());
    EXPECT_EQ(L"", autoIDs[0][0].sensorIDName);
    EXPECT_EQ(0, autoIDs[0][0].autoIDValue);
    EXPECT_EQ(L"A1", logging->GetAutoIDValuesCopy().at(0).sensorIDName);
    EXPECT_EQ(L"A2", autoIDs[1][0].sensorIDName);
    std::vector<SSourceAutoIDValues> allChannels;
    C().GetAllChannelAutoIDValues(&allChannels);
    ASSERT_EQ(2u, allChannels.size());
    EXPECT_TRUE(allChannels[0].empty());
    EXPECT_EQ(2u, allChannels[1].size());

    // Through the set-up: the device's current sensor does not take the
    // retrieved set-up's channel; without a retrieval it does.
    for (const bool retrieved : {true, false})
    {
        C().RemoveAllSensorsOfSource(0);
        Put(logging, 1, L"A2");
        C().mDataRetrieved = retrieved;
        C().SetAutoSetupCount(1);
        C().AutoSetupAllLiveInterfaces(false);
        EXPECT_EQ(retrieved, SensorName(logging, 1) != L"A1") << retrieved;
    }
    EXPECT_EQ((std::vector<int>{0, 0}), C().mRemoteChecks);
}

// The applied list puts the sensors back in record order, the records of
// unmatched set-up sensors first and reversed. A set-up sensor nothing
// detected (as the conflict dialog leaves it) stays where it is.
TEST_F(AutoSetup, TheSensorsFollowTheRecordOrderAndAnUndetectedOneStays)
{
    SetupSource* source = AddOnline(L"9-1");
    const int id = source->GetID();
    Put(source, 1, L"A1");
    Put(source, 2, L"A2");
    Put(source, 3, L"A1");
    C().mReconcile = [id](std::vector<SSensorMatch>& matches)
    {
        matches = {Record(0, id, 1, 0, -1, L"A1"), Record(1, id, 2, 0, -1, L""), Record(1, id, 3, 0, -1, L"")};
        return true;
    };
    C().AutoSetupAllLiveInterfaces(false);
    std::vector<int> channels;
    for (int i = 0; i < C().GetChildCount(); ++i)
        if (auto* sensor = dynamic_cast<ZIVASensor*>(C().GetChildPtrFromIndex(i)))
            channels.push_back(sensor->GetChannelIndex());
    EXPECT_EQ((std::vector<int>{3, 2, 1}), channels);
    EXPECT_EQ(L"A2", SensorName(source, 2));
    EXPECT_EQ(1, C().GetAutoSetupCount());
    EXPECT_TRUE(Document().CountsAsNewFile()) << "a new experiment stays new for the sensors plugged in later";
}

// An offline interface whose sensors all moved to the connected one goes;
// an empty offline interface the user added stays.
TEST_F(AutoSetup, AnOfflineInterfaceWhoseSensorsMovedGoesAndAnEmptyOneStays)
{
    SetupSource* offline = AddSource();
    Put(offline, 1, L"A1");
    SetupSource* added = AddSource();
    SetupSource* online = AddOnline(L"10-1", {{1, L"A1", 30}});
    const int offlineID = offline->GetID();
    C().SetAutoSetupCount(1);
    C().AutoSetupAllLiveInterfaces(false);
    EXPECT_EQ(L"A1", SensorName(online, 1));
    EXPECT_EQ(nullptr, C().GetSourceByID(offlineID, false));
    EXPECT_NE(nullptr, C().GetSourceByID(added->GetID(), false));
    EXPECT_EQ(1, C().GetNumSensors(0));
}

// A move onto a channel whose set-up sensor nothing accounts for removes
// that sensor; when removal is not allowed the move is left out, so that no
// channel carries two sensors.
TEST_F(AutoSetup, AMoveOntoAChannelWhoseSensorCannotBeRemovedIsLeftOut)
{
    for (const bool removalAllowed : {false, true})
    {
        C().DestroyAllDUDSources();
        SetupSource* offline = AddSource();
        SetupSource* online = AddOnline(L"11-1");
        Put(offline, 1, L"A1");
        Put(online, 2, L"A2");
        const int from = offline->GetID();
        const int to = online->GetID();
        C().mRemovalAllowed = removalAllowed;
        C().mReconcile = [from, to](std::vector<SSensorMatch>& matches)
        {
            SSensorMatch move = Record(0, from, 1, to, 2, L"A1");
            move.targetDisplacesSetupSensor = true;
            matches = {move};
            return true;
        };
        C().AutoSetupAllLiveInterfaces(false);
        std::vector<ZIVASensor*> onTarget;
        C().GetSensorPtrVector(onTarget, std::wstring(), to);
        ASSERT_EQ(1u, onTarget.size()) << removalAllowed;
        EXPECT_EQ(removalAllowed ? L"A1" : L"A2", onTarget[0]->GetIDName());
        EXPECT_EQ(removalAllowed ? nullptr : offline, C().GetSourceByID(from, false)) << removalAllowed;
    }
}

// --- Adding interfaces ---

// A Tarvik on a serial port and one on USB are both offered; the serial one
// becomes a source of type 32 on that port, named after it; an entry past
// the ports retrieves logged data, one past those does nothing.
TEST_F(AutoSetup, TheDeviceMenuConnectsTheChosenPortOrRetrievesLoggedData)
{
    for (auto& [type, lister] : C().PortListers())
        if (type == 32)
            lister = [](ZIVABrain::SPortOffers& offers)
            {
                offers.names = {L"ttyS3", L"usb-2"};
                offers.familyIndices = {0, 2};
                offers.remoteNames = {L"Run 1"};
                offers.remoteSourceIDs = {77};
            };
    C().AddOnlineSourceOrCheckForRemoteData(0, 32);
    std::vector<int> ids = SourceIDs();
    ASSERT_EQ(1u, ids.size());
    ZIVASource* serial = C().GetSourceByID(ids[0], true);
    EXPECT_EQ(32, serial->GetType());
    EXPECT_EQ(GPortRef::kSerial, serial->GetPortRef().GetPortType());
    EXPECT_EQ(L"ttyS3", serial->GetPortRef().GetLocation());
    EXPECT_EQ(L"ttyS3", serial->GetName());

    const int serialID = ids[0];
    C().AddOnlineSourceOrCheckForRemoteData(1, 32);
    ids = SourceIDs();
    ASSERT_EQ(2u, ids.size());
    const GPortRef usb = C().GetSourceByID(ids[0] == serialID ? ids[1] : ids[0], true)->GetPortRef();
    EXPECT_EQ(GPortRef::kUSB, usb.GetPortType());
    EXPECT_EQ(GDeviceIDs::GetMakerUSBVendorID(), usb.GetVendorID());
    EXPECT_EQ(1, usb.GetProductID());

    C().AddOnlineSourceOrCheckForRemoteData(2, 32);
    EXPECT_EQ(std::vector<int>{77}, C().mRemoteChecks);
    C().AddOnlineSourceOrCheckForRemoteData(3, 32);
    EXPECT_EQ(1u, C().mRemoteChecks.size());
    EXPECT_EQ(2u, SourceIDs().size());
}

// A failed connection asks whether to try again: Yes tries the same port,
// No leaves no source and 0. The device is named by the family's text, else
// by the port. Without a user it is tried once.
TEST_F(AutoSetup, AFailedConnectionIsTriedAgainOnlyWhileTheUserSaysYes)
{
    // The first source made does not answer, the next does.
    int made = 0;
    sConfigure = [&made](SetupSource& source) { source.mAnswers = {made++ > 0}; };
    {
        ScopedMessageBoxLog boxes({true});
        const int id = C().AddOnlineSource(L"ttyS1", 0);
        EXPECT_NE(0, id);
        EXPECT_NE(nullptr, C().GetSourceByID(id, false));
        EXPECT_EQ((std::vector<int>{32, 32}), sMadeTypes);
        ASSERT_EQ(1u, boxes.Texts().size());
        EXPECT_EQ(L"Could not connect to the Tarvik on ttyS1. Try again?", boxes.Texts()[0]);
    }
    C().DestroyAllDUDSources();
    sMadeTypes.clear();
    sConfigure = [](SetupSource& source) { source.mAnswers = {false}; };
    {
        ScopedMessageBoxLog boxes({false});
        EXPECT_EQ(0, C().AddOnlineSource(L"wren-1", 3));
        EXPECT_TRUE(SourceIDs().empty());
        ASSERT_EQ(1u, boxes.Texts().size());
        EXPECT_EQ(L"Could not connect to the Wren. Try again?", boxes.Texts()[0]);
    }
    sMadeTypes.clear();
    EXPECT_EQ(0, C().AddOnlineSource(L"wren-1", 3)) << "without a user";
    EXPECT_EQ(1u, sMadeTypes.size());
    EXPECT_TRUE(SourceIDs().empty());
}

// A lone spectrometer switches the collection to full spectrum; with a
// second interface the mode is left alone.
TEST_F(AutoSetup, ALoneSpectrometerSwitchesToFullSpectrum)
{
    GCollectionRecord* record = C().GetCollectionRecord(true);
    record->SetCollectMode(0);
    C().AddOnlineSource(L"oo-1", 8);
    EXPECT_EQ(4, record->GetCollectMode());
    C().DestroyAllDUDSources();
    record->SetCollectMode(0);
    AddOnline(L"12-1");
    C().AddOnlineSource(L"oo-2", 8);
    EXPECT_EQ(0, record->GetCollectMode());
}

// An offline Tyndrel comes with its motion sensor on channel 1, an offline
// Tarvik with none; the document counts as modified.
TEST_F(AutoSetup, AnOfflineInterfaceComesWithItsBuiltInSensor)
{
    sRealDetector = true;
    Document().SetModified(false);
    const int tyndrel = C().UserAddOfflineInterface(36);
    ASSERT_NE(0, tyndrel);
    EXPECT_EQ(L"MOTION", SensorName(C().GetSourceByID(tyndrel, true), 1));
    EXPECT_EQ(GPortRef::kNoPort, C().GetSourceByID(tyndrel, true)->GetPortRef().GetPortType());
    EXPECT_TRUE(Document().IsModified());
    const int tarvik = C().CreateOfflineSource(32);
    ASSERT_NE(0, tarvik);
    EXPECT_EQ(0, C().GetNumSensors(tarvik));
}

// The source type of a plugged USB port, row by row.
TEST_F(AutoSetup, APluggedUSBPortNamesItsSourceType)
{
    const int maker = GDeviceIDs::GetMakerUSBVendorID();
    const struct
    {
        int portType, vendor, product;
        const wchar_t* location;
        int probe, kind, expected;
    } cases[] = {
        {2, maker, 1, L"a", 0, 0, 32},          {2, maker, 3, L"a", 0, 0, 33},
        {2, maker, 7, L"a", 0, 0, 34},          {2, maker, 2, L"a", 0, 0, 35},
        {2, maker, 4, L"a", 0, 0, 36},          {2, 0x0403, 0x6001, L"a", 0, 1, 37},
        {2, 0x0403, 0x6001, L"a", 0, 2, 46},    {2, 0x0403, 0x6001, L"a", 0, 3, 0},
        {2, 0x0403, 0x6001, L"a", -1, 1, 0},    {2, 0x2457, 0x1012, L"a", 0, 0, 38},
        {2, 0x2457, 0x1024, L"a", 0, 0, 38},    {2, 0x2457, 0x1099, L"a", 0, 0, 0},
        {2, maker, 6, L"a", 0, 0, 38},          {2, maker, 9, L"a", 0, 0, 38},
        {2, 0x3923, 0x72CC, L"a", 0, 0, 42},    {2, maker, 5, L"a", 0, 0, 43},
        {2, maker, 8, L"mini", 0, 0, 44},       {2, 0x091E, 77, L"a", 0, 0, 39},
        {2, 0x1546, 0x01A4, L"a", 0, 0, 45},    {2, 0x1546, 0x01A5, L"a", 0, 0, 0},
        {3, maker, 1, L"a", 0, 0, 0},           {-1, maker, 1, L"a", 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        C().mFTDIProbe = c.probe;
        C().mFTDIKind = c.kind;
        const GPortRef port(c.portType, c.location, c.location, c.vendor, c.product);
        EXPECT_EQ(c.expected, C().DetermineSourceTypeFromPortRef(port))
            << std::hex << c.vendor << " " << c.product << " kind " << c.kind;
    }
}

// --- Start-up ---

// The remembered serial interfaces: an unknown type name is only logged, a
// spectrometer is never re-created, a known one is created on its port.
TEST_F(AutoSetup, TheRememberedSerialInterfacesAreCreatedAgainButNotUnknownOnesOrSpectrometers)
{
    TestFolder folder;
    std::filesystem::create_directories(folder.Path() / "Desktop");
    std::filesystem::create_directories(folder.Path() / "config");
    std::ofstream(folder.Path() / "config" / "user-dirs.dirs")
        << "XDG_DESKTOP_DIR=\"" << (folder.Path() / "Desktop").string() << "\"\n";
    ScopedEnvironment environment;
    environment.Set("XDG_CONFIG_HOME", (folder.Path() / "config").string());
    ASSERT_FALSE(GUtils::OpenLogFile().empty());
    GetAppPrefs()->mLastGoodAutoOpenPortNames = L"T1;COM1;" + GStdObject::GetStdTypeName(38) + L";COM3;" +
                                                GStdObject::GetStdTypeName(32) + L";ttyS4;" + L"broken";
    C().InitAndConnect();
    GUtils::CloseLogFile();
    std::string log;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path() / "Desktop"))
        log += TestFolder::ReadBytes(entry.path());
    EXPECT_NE(std::string::npos, log.find("Tried to open unknown device: T1"));
    EXPECT_EQ((std::vector<int>{32}), sMadeTypes);
    const std::vector<int> ids = SourceIDs();
    ASSERT_EQ(1u, ids.size());
    EXPECT_EQ(L"ttyS4", C().GetSourceByID(ids[0], true)->GetPortRef().GetLocation());
    EXPECT_EQ(GStdObject::GetStdTypeName(32) + L";ttyS4;", C().GetConnectedInterfacesText());
}

// A wireless sensor of the text only on a later start with the setting
// exactly 1 and a known device, whose port it takes.
TEST_F(AutoSetup, AWirelessSensorIsCreatedAgainOnlyLaterWithTheSettingAndAKnownDevice)
{
    const std::wstring text = GStdObject::GetStdTypeName(41) + L";bw-1;";
    ZIVABrightwingSource::SetKnownDevices({GPortRef(GPortRef::kStackAddress, L"bw-1", L"Wireless 1")});
    SetSetting("ZUZI_BRIGHTWING_OPEN_ON_INIT_AND_CONNECT", "1");
    GetAppPrefs()->mLastGoodAutoOpenPortNames = text;
    C().InitAndConnect();
    EXPECT_TRUE(sMadeTypes.empty()) << "the first start";
    EXPECT_TRUE(C().HasInitAndConnectRun());

    SetSetting("ZUZI_BRIGHTWING_OPEN_ON_INIT_AND_CONNECT", "0.5");
    GetAppPrefs()->mLastGoodAutoOpenPortNames = text;
    C().InitAndConnect();
    EXPECT_TRUE(sMadeTypes.empty());

    SetSetting("ZUZI_BRIGHTWING_OPEN_ON_INIT_AND_CONNECT", "1");
    ZIVABrightwingSource::SetKnownDevices({});
    GetAppPrefs()->mLastGoodAutoOpenPortNames = text;
    C().InitAndConnect();
    EXPECT_TRUE(sMadeTypes.empty()) << "an unknown device";

    ZIVABrightwingSource::SetKnownDevices({GPortRef(GPortRef::kStackAddress, L"bw-1", L"Wireless 1")});
    GetAppPrefs()->mLastGoodAutoOpenPortNames = text;
    C().InitAndConnect();
    EXPECT_EQ(std::vector<int>{41}, sMadeTypes);
    const std::vector<int> ids = SourceIDs();
    ASSERT_EQ(1u, ids.size());
    EXPECT_EQ(L"Wireless 1", C().GetSourceByID(ids[0], true)->GetPortRef().GetDisplayName());
}

// With installations pending only the Tarvik, Ohaus, Garmin, HGPS and
// Watts up? families are listed, and the next heartbeat is to poll again.
// A listing that throws yields nothing; the others still count.
TEST_F(AutoSetup, WhileDevicesInstallOnlyFiveFamiliesAreListed)
{
    std::vector<int> listed;
    for (ZIVABrain::SUSBFamily& family : C().USBFamilies())
        family.list = [&listed, type = family.typeCode]() -> std::vector<std::wstring>
        {
            listed.push_back(type);
            if (type == 42)
                throw std::runtime_error("no driver");
            return {};
        };
    C().mInstalling = true;
    C().ConnectOrCreateUSBDevices(true);
    EXPECT_EQ((std::vector<int>{32, 37, 39, 45, 46}), listed);
    EXPECT_TRUE(CWinChildView::IsDevicePollPending());

    listed.clear();
    C().mInstalling = false;
    C().USBFamilies()[0].list = [] { return std::vector<std::wstring>{L"usb-9"}; };
    C().USBFamilies()[1].list = [] { return std::vector<std::wstring>{L"wren-9"}; };
    C().ConnectOrCreateUSBDevices(true);
    EXPECT_EQ((std::vector<int>{34, 35, 36, 37, 39, 42, 43, 44, 38, 45, 46}), listed);
    EXPECT_EQ((std::vector<int>{32, 33}), sMadeTypes);
    EXPECT_EQ(std::vector<std::wstring>{L"wren-9"}, C().GetFoundUSBDevices(33));
    const GPortRef port = C().GetSourceByID(SourceIDs().at(0), true)->GetPortRef();
    EXPECT_EQ(GPortRef::kUSB, port.GetPortType());
    EXPECT_EQ(L"usb-9", port.GetLocation());
    EXPECT_EQ(1, port.GetProductID());
}

// After sleep a Wren whose device ID is that of an existing Wren source
// re-attaches that source to the new port; no second source is made.
TEST_F(AutoSetup, AfterSleepAKnownWrenReattachesItsSource)
{
    SetupSource* wren = AddOnline(L"old-port", {}, 33);
    wren->SetSerialNumber(L"W-1");
    wren->Disconnect();
    const int id = wren->GetID();
    sConfigure = [](SetupSource& source) { source.mDeviceID = L"W-1"; };
    C().USBFamilies() = {{33, GDeviceIDs::GetMakerUSBVendorID(), 3, true, [] { return std::vector<std::wstring>{L"new-port"}; }}};
    C().ConnectOrCreateUSBDevices(false);
    EXPECT_EQ(std::vector<int>{id}, SourceIDs());
    EXPECT_EQ(L"new-port", wren->GetPortRef().GetLocation());
    EXPECT_TRUE(wren->IsDeviceOpen());
    EXPECT_EQ(1, C().mTemporarySources);
    ASSERT_FALSE(C().mWaits.empty());
    EXPECT_EQ(200u, C().mWaits.front());

    sConfigure = [](SetupSource& source) { source.mDeviceID = L"W-2"; };
    C().USBFamilies()[0].list = [] { return std::vector<std::wstring>{L"other-port"}; };
    C().ConnectOrCreateUSBDevices(false);
    EXPECT_EQ(2u, SourceIDs().size()) << "a new device is made";
}

// Only serial sources are remembered; at the end of the start-up a source
// whose device never told its firmware version goes, and the brain and the
// controller hear of the new set of interfaces.
TEST_F(AutoSetup, TheStartUpDropsSilentDevicesAndAnnouncesTheInterfaces)
{
    AddOnline(L"usb-1");
    AddSource();
    EXPECT_EQ(L"", C().GetConnectedInterfacesText()) << "USB and offline sources only";
    // A device that never answered its version query keeps -1.
    SetupSource* silent = AddSource();
    const GPortRef port(GPortRef::kUSB, L"usb-2", L"usb-2");
    silent->SetPortRef(port);
    silent->OpenDevice(&port);
    const int silentID = silent->GetID();
    C().RememberRemovedInterface(silentID);
    C().RememberChannelSensor({silentID, 1, 30});
    GetAppPrefs()->mLastGoodAutoOpenPortNames.clear();
    GMessenger::ClearPendingMessages();
    C().InitAndConnect();
    EXPECT_EQ(nullptr, C().GetSourceByID(silentID, false));
    EXPECT_EQ(2u, SourceIDs().size());
    EXPECT_TRUE(C().GetRemovedInterfaces().empty());
    EXPECT_TRUE(C().GetRememberedChannelSensors().empty());
    EXPECT_TRUE(C().AreDeviceNotificationsAccepted());
    const std::vector<std::pair<int, int>> posted = Pending();
    const std::vector<std::pair<int, int>> expected{{2, 186}, {2, 337}, {4, 516}};
    EXPECT_TRUE(std::search(posted.begin(), posted.end(), expected.begin(), expected.end()) != posted.end());
}
} // namespace

namespace
{
// After sleep a wireless sensor takes its known device again; one whose
// device is not known shows the lost-signal dialog. Offline ones are left.
TEST_F(AutoSetup, AfterSleepAWirelessSensorTakesItsKnownDeviceOrReportsTheLostSignal)
{
    const auto wireless = [&](const std::wstring& location)
    {
        auto* source = new ZIVABrightwingSource(Brain().GetSourceServer());
        Brain().GetSourceServer()->AddSource(source);
        if (!location.empty())
            source->SetPortRef(GPortRef(GPortRef::kStackAddress, location, L"old name"));
        return source;
    };
    ZIVABrightwingSource* known = wireless(L"bw-1");
    ZIVABrightwingSource* lost = wireless(L"bw-2");
    wireless(L"");
    ZIVABrightwingSource::SetKnownDevices({GPortRef(GPortRef::kStackAddress, L"bw-1", L"Wireless 1")});
    std::vector<ZIVASource*> reported;
    ScopedDialogDouble dialog(&GDialogs::DoBrightwingLostSignalDlg,
                              [&reported](ZIVASource* source)
                              {
                                  reported.push_back(source);
                                  return true;
                              });
    C().ReconnectWirelessSourcesAfterWakeup();
    EXPECT_EQ(L"Wireless 1", known->GetPortRef().GetDisplayName());
    EXPECT_EQ(std::vector<ZIVASource*>{lost}, reported);
}

// The application preferences reach every online source, not the offline ones.
TEST_F(AutoSetup, ThePreferencesReachEveryOnlineSource)
{
    struct PrefsSource : SetupSource
    {
        using SetupSource::SetupSource;
        void SetPrefs() override { ++mPrefs; }
        int mPrefs = 0;
    };
    auto* online = new PrefsSource(41, Brain().GetSourceServer());
    Brain().GetSourceServer()->AddSource(online);
    online->GoOnline(L"p-1");
    auto* offline = new PrefsSource(41, Brain().GetSourceServer());
    Brain().GetSourceServer()->AddSource(offline);
    C().SetAppPrefs();
    EXPECT_EQ(1, online->mPrefs);
    EXPECT_EQ(0, offline->mPrefs);
}
} // namespace
