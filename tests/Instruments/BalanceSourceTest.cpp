// The balance source against simulated balances on pseudo-terminals: the
// replies and reading lines it takes, the connection test of both models,
// the unit steps, the live value with its retry, the ports offered for a
// balance, its document block, its transports and line settings, and its
// sampling answers.
#include "BalanceFixture.h"
#include "ModalDialogs.h"

#include "GCollectionRecord.h"
#include "GFileIO.h"
#include "GFileNumberFacet.h"
#include "GSerialDevice.h"
#include "SCalibrationRecord.h"
#include "SSensorRecord.h"
#include "ScopedDeviceListing.h"
#include "ZIVACollectHandlerOhausScoutPro.h"
#include "ZIVADataCalibration.h"
#include "ZIVASensor.h"

#include <cmath>
#include <memory>
#include <sstream>

using namespace balance_test;

namespace
{
std::string Joined(const std::vector<std::string>& parts)
{
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : " ") + part;
    return text;
}

// The commands of the list that are unit steps ("<n>M", "M", "U"), in order.
std::vector<std::string> UnitSteps(const std::vector<std::string>& commands)
{
    std::vector<std::string> steps;
    for (const std::string& command : commands)
        if (command == "U" || (!command.empty() && command.back() == 'M'))
            steps.push_back(command);
    return steps;
}

// A sensor of the balance's catalogue entry whose calibration shows the units.
std::unique_ptr<ZIVASensor> BalanceSensor(const std::wstring& units)
{
    SSensorRecord record;
    EXPECT_TRUE(ZIVASensorMap::FindSensorRecordByName(L"OHAUS", &record));
    auto sensor = std::make_unique<ZIVASensor>();
    sensor->SetIDName(L"OHAUS");
    sensor->SetSensorMapRecord(record);
    SCalibrationRecord calibration = record.calibrations.at(0);
    calibration.units = units;
    sensor->SetCurrentCalibration(calibration);
    return sensor;
}

// A Scout Pro reading line: the text, then the time stamp at characters
// 21 to 28, as the peer's line option.
std::string StampedLine(const std::string& text, const std::string& stamp)
{
    std::string line = text;
    line.resize(21, ' ');
    return "line=" + line + stamp;
}

int ShownPlaces(const ZIVASensor& sensor)
{
    return sensor.GetCalibrationPtr()->GetCalibrationRecord().numPlaces;
}
} // namespace

class BalanceSource : public BalanceSources
{
};

// --- Replies and reading lines ---

// Each row: the balance's answer to a print command, read by the handler
// (reply line, then reading).
TEST_F(BalanceSource, ReadingsComeFromTheRepliesThatCount)
{
    struct Row
    {
        std::vector<std::string> balance;
        bool counts;
        double weight;
        double seconds;
    };
    const Row rows[] = {
        // The acknowledgement is passed over for the reading after it.
        {{"scout", "ok"}, true, 12.345, 0.0},
        {{"scout", "error"}, false, 0.0, 0.0},
        // 11 characters with the line end: no weight field.
        {{"scout", "line=123456789"}, false, 0.0, 0.0},
        {{"scout", "stamp=01:02:03"}, true, 12.345, 3723.0},
        // 31 characters count even so, but a weight field that holds no
        // number gives no weight: none is made up.
        {{"scout", StampedLine("      ----- g", "01:02:03")}, false, 0.0, 3723.0},
        // The Adventurer Pro's whole line is the weight, without a time.
        {{"adventurer", "weight=-1.5", "units=oz"}, true, -1.5, 0.0},
        {{"adventurer", "line=   --- oz"}, false, 0.0, 0.0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(Joined(row.balance));
        BalancePeer peer(row.balance);
        TestBalance* source = Connect(peer);
        ASSERT_NE(nullptr, source);
        auto* handler = dynamic_cast<ZIVACollectHandlerOhausScoutPro*>(source->GetCollectHandler(0));
        ASSERT_NE(nullptr, handler);
        EXPECT_EQ(0, source->SendCommand("P\r\n", 1000));
        double weight = -1.0;
        double seconds = -1.0;
        EXPECT_EQ(row.counts, handler->GetScaleData(&weight, &seconds));
        EXPECT_EQ(row.weight, weight);
        EXPECT_EQ(row.seconds, seconds);
        C().DestroyDUDSource(source->GetID(), false);
    }
}

// Each row: the balance's answer to the print command that asks for its
// decimal places and unit; the unit stays as it was when the line has none.
TEST_F(BalanceSource, DecimalPlacesAndUnitsComeFromTheReadingLine)
{
    struct Row
    {
        std::vector<std::string> balance;
        bool read;
        int places;
        std::wstring unit;
    };
    const Row rows[] = {
        {{"scout"}, true, 3, L"g"},
        // Without a point the digits at the line's start are counted.
        {{"scout", "line=120 g"}, true, 3, L"g"},
        // Unit letters right before the line end.
        {{"scout", "line=  12.5 kg"}, true, 1, L"kg"},
        // A whole number right-aligned as the balance prints it: no digit
        // at the line's start, so no places, and its unit is found all the
        // same.
        {{"scout", "weight=120"}, true, 0, L"g"},
        {{"scout", "weight=-40", "units=ozt"}, true, 0, L"ozt"},
        {{"scout", "line=   +7"}, true, 0, L"kept"},
        // A line without any digit tells nothing.
        {{"scout", "line=  -----  g"}, false, 0, L"kept"},
        {{"scout", "error"}, false, 0, L"kept"},
        {{"adventurer", "weight=-1.50", "units=oz"}, true, 2, L"oz"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(Joined(row.balance));
        BalancePeer peer(row.balance);
        TestBalance* source = Connect(peer);
        ASSERT_NE(nullptr, source);
        int places = -1;
        std::wstring unit = L"kept";
        EXPECT_EQ(row.read, source->GetScaleDecimalPlacesAndUnits(&places, &unit));
        EXPECT_EQ(row.places, places);
        EXPECT_EQ(row.unit, unit);
        C().DestroyDUDSource(source->GetID(), false);
    }
}

// --- Connection ---

TEST_F(BalanceSource, AScoutProAnswersItsVersionAndKeepsItsCommands)
{
    BalancePeer peer({"scout", "version=SCOUT PRO VER: 1.25"});
    TestBalance* source = Connect(peer);
    ASSERT_NE(nullptr, source);
    EXPECT_TRUE(source->IsDeviceOpen());
    EXPECT_EQ(ZIVAOhausScoutProSource::kScoutPro, source->GetModel());
    EXPECT_DOUBLE_EQ(1.25, source->GetFirmwareVersion());
    EXPECT_EQ(L"SCOUT PRO VER: 1.25", source->GetFirmwareVersionText());
    EXPECT_EQ(L"OHAUS", source->GetBuiltInSensorIDName());
    source->DUDZeroSensor(1);
    ASSERT_TRUE(peer.WaitForCommands(2));
    EXPECT_EQ((std::vector<std::string>{"V", "T"}), peer.Received());
}

TEST_F(BalanceSource, AnAdventurerProAnswersOnlyItsOwnVersionCommandAndKeepsItsModel)
{
    BalancePeer peer({"adventurer", "units=g,kg"});
    TestBalance* source = Connect(peer);
    ASSERT_NE(nullptr, source);
    EXPECT_EQ(ZIVAOhausScoutProSource::kAdventurerPro, source->GetModel());
    EXPECT_DOUBLE_EQ(2.05, source->GetFirmwareVersion());
    EXPECT_EQ(L"ADVENTURER PRO-2.05", source->GetFirmwareVersionText());

    source->DUDZeroSensor(1);
    std::unique_ptr<ZIVASensor> sensor = BalanceSensor(L"kg");
    source->CalibrationChanged(sensor.get());
    ASSERT_TRUE(peer.WaitForCommands(6));
    EXPECT_EQ((std::vector<std::string>{"V", "PV", "Z", "P", "U", "P"}), peer.Received());

    // Asked again, it is still known as an Adventurer Pro.
    EXPECT_EQ(0, source->DUDTestConnection());
    EXPECT_EQ(ZIVAOhausScoutProSource::kAdventurerPro, source->GetModel());
    double value = 0.0;
    EXPECT_TRUE(source->QueryForLiveData(1, &value));
    EXPECT_EQ(12.345, value);
    ASSERT_TRUE(peer.WaitForCommands(9));
    const std::vector<std::string> received = peer.Received();
    EXPECT_EQ((std::vector<std::string>{"V", "PV", "P"}),
              std::vector<std::string>(received.begin() + 6, received.end()));
}

TEST_F(BalanceSource, ASilentBalanceIsNotConnected)
{
    BalancePeer peer({"silent"});
    TestBalance* source = Connect(peer);
    ASSERT_NE(nullptr, source);
    EXPECT_FALSE(source->IsDeviceOpen());
    EXPECT_EQ(-1.0, source->GetFirmwareVersion());
    // Asked again: both version commands, no answer.
    EXPECT_EQ(-1, source->DUDTestConnection());
    ASSERT_TRUE(peer.WaitForCommands(4));
    EXPECT_EQ((std::vector<std::string>{"V", "PV", "V", "PV"}), peer.Received());
    EXPECT_EQ((std::vector<unsigned>{1000, 1000, 1000, 1000}), source->mPauses);
}

// --- Units ---

TEST_F(BalanceSource, TheBalanceIsSteppedUntilItShowsTheSensorsUnits)
{
    // It shows kilograms; grams are its second unit.
    BalancePeer peer({"scout", "units=oz,g,kg", "unit=2", "weight=0.5"});
    TestBalance* source = Connect(peer);
    ASSERT_NE(nullptr, source);
    std::unique_ptr<ZIVASensor> sensor = BalanceSensor(L"g");
    {
        ScopedMessageBoxLog boxes;
        source->CalibrationChanged(sensor.get());
        EXPECT_TRUE(boxes.Texts().empty());
    }
    EXPECT_EQ((std::vector<std::string>{"0M", "1M"}), UnitSteps(peer.Received()));
    // The places of the balance's last reading.
    EXPECT_EQ(1, ShownPlaces(*sensor));

    // Told again of the same unit (the sensor and the controller both tell
    // it): already asked in this connection, the balance is not asked again.
    const std::size_t before = peer.Received().size();
    source->CalibrationChanged(sensor.get());
    const std::vector<std::string> received = peer.Received();
    EXPECT_EQ(std::vector<std::string>{},
              std::vector<std::string>(received.begin() + static_cast<long>(before), received.end()));
}

// The message depends only on the steps taken: a unit reached on the last
// step allowed still brings it.
TEST_F(BalanceSource, TheUnitStepsEndAtTheLimitWithTheMessage)
{
    const std::wstring message = GTextUtils::GetStringByKey(L"ZUZI_OHAUS_UNIT_NOT_FOUND_MESSAGE");
    struct Row
    {
        const char* limit;
        std::vector<std::string> steps;
        int places;
    };
    for (const Row& row :
         {Row{"0", {}, 3}, Row{"1", {"0M"}, 3}, Row{"2", {"0M", "1M"}, 3}, Row{"3", {"0M", "1M"}, 3}})
    {
        SCOPED_TRACE(row.limit);
        SetSetting("ZUZI_OHAUS_MAX_NUM_UNITS", row.limit);
        BalancePeer peer({"scout", "units=oz,g,kg", "unit=2"});
        TestBalance* source = Connect(peer);
        ASSERT_NE(nullptr, source);
        std::unique_ptr<ZIVASensor> sensor = BalanceSensor(L"g");
        ScopedMessageBoxLog boxes;
        source->CalibrationChanged(sensor.get());
        EXPECT_EQ(row.steps, UnitSteps(peer.Received()));
        const bool shown = std::string(row.limit) != "3";
        EXPECT_EQ(shown ? std::vector<std::wstring>{message} : std::vector<std::wstring>{}, boxes.Texts());
        EXPECT_EQ(row.places, ShownPlaces(*sensor));
        C().DestroyDUDSource(source->GetID(), false);
    }
}

TEST_F(BalanceSource, ABalanceWithoutItsDeviceIsNotStepped)
{
    SetSetting("ZUZI_OHAUS_MAX_NUM_UNITS", "0");
    std::unique_ptr<ZIVASensor> sensor = BalanceSensor(L"g");
    ScopedMessageBoxLog boxes;

    TestBalance* offline = Create(GPortRef(GPortRef::kNoPort, L"", L""));
    ASSERT_NE(nullptr, offline);
    offline->CalibrationChanged(sensor.get());

    BalancePeer peer({"scout"});
    TestBalance* disconnected = Connect(peer);
    ASSERT_NE(nullptr, disconnected);
    disconnected->Disconnect();
    disconnected->CalibrationChanged(sensor.get());

    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(std::vector<std::string>{"V"}, peer.Received());
    EXPECT_EQ(2, ShownPlaces(*sensor)) << "the catalogue's places";
}

// --- Live values ---

TEST_F(BalanceSource, ALiveValueIsOnePrintCommandAndItsReading)
{
    BalancePeer peer({"scout", "weight=-3.25"});
    TestBalance* source = Connect(peer);
    ASSERT_NE(nullptr, source);
    double value = 0.0;
    EXPECT_TRUE(source->QueryForLiveData(1, &value));
    EXPECT_EQ(-3.25, value);
    EXPECT_EQ((std::vector<std::string>{"V", "P"}), peer.Received());

    // Without the balance's handler there is nothing to read with.
    source->DUDDeleteCollectHandlers();
    value = 7.0;
    EXPECT_FALSE(source->QueryForLiveData(1, &value));
    EXPECT_EQ(0.0, value);
}

// The reading is waited for once more, without a second print command.
TEST_F(BalanceSource, ALiveValueIsWaitedForOnce)
{
    {
        BalancePeer peer({"scout", "quiet"});
        TestBalance* source = Connect(peer);
        ASSERT_NE(nullptr, source);
        source->mPauses.clear();
        double value = 7.0;
        EXPECT_FALSE(source->QueryForLiveData(1, &value));
        EXPECT_EQ(0.0, value);
        EXPECT_EQ((std::vector<unsigned>{10, 300}), source->mPauses);
        EXPECT_EQ((std::vector<std::string>{"V", "P"}), peer.Received());
        C().DestroyDUDSource(source->GetID(), false);
    }
    // The first look comes before the reading; the second finds it.
    BalancePeer peer({"scout", "late=200"});
    TestBalance* source = Connect(peer);
    ASSERT_NE(nullptr, source);
    source->mPauses.clear();
    source->mPlainPauses = {10};
    double value = 0.0;
    EXPECT_TRUE(source->QueryForLiveData(1, &value));
    EXPECT_EQ(12.345, value);
    EXPECT_EQ((std::vector<unsigned>{10, 300}), source->mPauses);
    EXPECT_EQ((std::vector<std::string>{"V", "P"}), peer.Received());
}

// --- Ports ---

class BalancePorts : public BalanceSources
{
protected:
    // The sources go first, then every adapter is unplugged: the next poll
    // forgets the registry's records.
    ~BalancePorts() override
    {
        DeleteBrain();
        mListing.serialPorts.clear();
        std::vector<std::wstring> list;
        GFTDISerialDevice::GetAvailableDevices(list, 0, GFTDISerialDevice::kAll);
    }
    struct Offers
    {
        std::vector<std::wstring> names;
        std::vector<unsigned> kinds;
    };
    static Offers Offered()
    {
        Offers offers{{L"stale"}, {99}};
        ZIVAOhausScoutProSource::GetUnusedPorts(false, &offers.names, &offers.kinds);
        return offers;
    }

    ScopedDeviceListing mListing;
};

TEST_F(BalancePorts, PlainPortsAndIdentifiedBalancesAreOffered)
{
    BalancePeer plain({"scout"});
    // Listening before it is plugged: the registry asks only once, and
    // only for a short while.
    BalancePeer adapter({"scout"});
    PtyPeer meter("peer_ftdi", {"meter", "0"});
    mListing.AddSerialPort(plain.Node());
    mListing.AddSerialPort(adapter.Node(), GFTDISerialDevice::kVendorID, GFTDISerialDevice::kProductID);
    mListing.AddSerialPort(meter.Node(), GFTDISerialDevice::kVendorID, GFTDISerialDevice::kProductID);

    // The adapters are seen for the first time: each is asked once, and
    // the balance's is offered once, as an adapter.
    Offers offers = Offered();
    EXPECT_EQ((std::vector<std::wstring>{plain.Name(), adapter.Name()}), offers.names);
    EXPECT_EQ((std::vector<unsigned>{1, 7}), offers.kinds);

    // A plain port is offered also while a balance source uses it; an
    // adapter in use is not.
    TestBalance* onPlain = Connect(plain);
    ASSERT_NE(nullptr, onPlain);
    ASSERT_TRUE(onPlain->IsDeviceOpen());
    const GPortRef adapterPort(GPortRef::kUSB, adapter.Name(), adapter.Name(), GFTDISerialDevice::kVendorID,
                               GFTDISerialDevice::kProductID);
    TestBalance* onAdapter = Create(adapterPort);
    ASSERT_NE(nullptr, onAdapter);
    ASSERT_TRUE(onAdapter->IsDeviceOpen());
    EXPECT_NE(nullptr, dynamic_cast<GFTDISerialDevice*>(onAdapter->GetDeviceIO()));
    offers = Offered();
    EXPECT_EQ(std::vector<std::wstring>{plain.Name()}, offers.names);
    EXPECT_EQ(std::vector<unsigned>{1}, offers.kinds);

    // Without the kinds list the names alone.
    C().DestroyDUDSource(onAdapter->GetID(), false);
    std::vector<std::wstring> names;
    ZIVAOhausScoutProSource::GetUnusedPorts(false, &names, nullptr);
    EXPECT_EQ((std::vector<std::wstring>{plain.Name(), adapter.Name()}), names);
}

// The device menu's entries are these offers: choosing the plain port
// connects a balance source there.
TEST_F(BalancePorts, TheDeviceMenuConnectsTheChosenPort)
{
    BalancePeer plain({"scout"});
    mListing.AddSerialPort(plain.Node());
    C().AddOnlineSourceOrCheckForRemoteData(0, ZIVAOhausScoutProSource::kSourceType);
    std::vector<int> ids;
    C().GetDUDSourceIDs(ids, ZIVAOhausScoutProSource::kSourceType);
    ASSERT_EQ(1u, ids.size());
    ZIVASource* source = C().GetSourceByID(ids[0], true);
    EXPECT_EQ(GPortRef::kSerial, source->GetPortRef().GetPortType());
    EXPECT_EQ(plain.Name(), source->GetPortRef().GetDisplayName());
    EXPECT_TRUE(source->IsDeviceOpen());
    EXPECT_DOUBLE_EQ(1.2, source->GetFirmwareVersion());
}

// A balance on a serial port is disconnected for the computer's sleep and
// opened again on the same port when it wakes, its line set up for the
// balance again (it answers nothing at another speed), reading as before;
// one that is gone when the computer wakes is dropped.
TEST_F(BalancePorts, ABalanceOnASerialPortIsOpenedAgainAfterWaking)
{
    BalancePeer plain({"scout", "weight=2.5", "strict"});
    mListing.AddSerialPort(plain.Node());
    C().AddOnlineSourceOrCheckForRemoteData(0, ZIVAOhausScoutProSource::kSourceType);
    std::vector<int> ids;
    C().GetDUDSourceIDs(ids, ZIVAOhausScoutProSource::kSourceType);
    ASSERT_EQ(1u, ids.size());
    ASSERT_TRUE(C().GetSourceByID(ids[0], true)->IsDeviceOpen());

    C().HandleSleepDemand();
    EXPECT_FALSE(C().GetSourceByID(ids[0], true)->IsDeviceOpen());
    C().HandleWakeup();
    GMessenger::DeliverAllPendingMessages();
    ZIVASource* source = C().GetSourceByID(ids[0], false);
    ASSERT_NE(nullptr, source) << "the balance came back";
    EXPECT_TRUE(source->IsDeviceOpen());
    EXPECT_EQ(plain.Name(), source->GetPortRef().GetDisplayName());
    // Its live readouts run again, their worker holding the line: a
    // reading of our own waits until they stop.
    EXPECT_TRUE(source->IsDoingLiveReadouts());
    C().StopLiveReadoutsOfSource(ids[0]);
    double value = 0.0;
    EXPECT_TRUE(source->QueryForLiveData(1, &value));
    EXPECT_EQ(2.5, value);

    // One unplugged during the next sleep is gone after waking. The test
    // holds the port's far end open meanwhile, so that the machine cannot
    // give its number to another test's new pseudo-terminal, which waking
    // would then open in its place.
    C().HandleSleepDemand();
    const int held = ::open(plain.Node().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_LE(0, held);
    plain.End();
    C().HandleWakeup();
    GMessenger::DeliverAllPendingMessages();
    EXPECT_EQ(nullptr, C().GetSourceByID(ids[0], false));
    ::close(held);
}

// --- Document, transports and sampling ---

TEST_F(BalanceSource, TheSourceIsSavedInItsOwnBlockAndReadBack)
{
    TestBalance* source = Create(GPortRef(GPortRef::kNoPort, L"", L""));
    ASSERT_NE(nullptr, source);
    source->SetSerialNumber(L"B-17");
    std::wostringstream out;
    out.imbue(GFileNumberFacet::GetFileLocale());
    GFileIO::sNestingDepth = 0;
    source->WriteToXDUDStream(out);
    const std::wstring text = out.str();
    const std::wstring start = GFileIO::FormatStartTag(GFileIO::kTagDUDOhausScoutProSource);
    const std::wstring end = GFileIO::FormatEndTag(GFileIO::kTagDUDOhausScoutProSource);
    ASSERT_EQ(0u, text.find(start));
    const std::size_t endAt = text.rfind(end);
    ASSERT_NE(std::wstring::npos, endAt);
    EXPECT_EQ(std::wstring::npos, text.find_first_not_of(L" \t\r\n", endAt + end.size()));

    C().DestroyAllDUDSources();
    std::wistringstream in(text);
    GFileIO reader(in, 0, L"test");
    ASSERT_EQ(GFileIO::kTagDUDOhausScoutProSource, reader.GetNextTag());
    EXPECT_TRUE(Srv().ProcessTag(reader, GFileIO::kTagDUDOhausScoutProSource));
    std::vector<int> ids;
    C().GetDUDSourceIDs(ids, ZIVAOhausScoutProSource::kSourceType);
    ASSERT_EQ(1u, ids.size());
    auto* read = dynamic_cast<ZIVAOhausScoutProSource*>(C().GetSourceByID(ids[0], true));
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(L"B-17", read->GetSerialNumber());
}

namespace
{
// Records what a configuration asks of the line.
template <class Base> class RecordingLine : public Base
{
public:
    using Base::Base;
    int SetBaudRate(int rate) override
    {
        baud = rate;
        return 0;
    }
    int SetQueueSizes(int size) override
    {
        queue = size;
        return 0;
    }
    int SetLineParams(int parity, int dataBits, int stopBits) override
    {
        line = {parity, dataBits, stopBits};
        return 0;
    }
    int baud = 0;
    int queue = 0;
    std::vector<int> line;
};
} // namespace

TEST_F(BalanceSource, EachPortTypeGetsItsTransportSetUpForTheBalance)
{
    TestBalance* source = Create(GPortRef(GPortRef::kNoPort, L"", L""));
    ASSERT_NE(nullptr, source);
    struct Row
    {
        int portType;
        const char* transport;
    };
    for (const Row& row : {Row{GPortRef::kUSB, "GFTDISerialDevice"}, Row{GPortRef::kSerial, "GSerialDevice"},
                           Row{GPortRef::kStackAddress, ""}, Row{GPortRef::kNoPort, ""}})
    {
        SCOPED_TRACE(row.portType);
        const GPortRef port(row.portType, L"ttyX9", L"ttyX9");
        EXPECT_EQ(0, source->InitDevice(&port));
        GDeviceIO* device = source->GetDeviceIO();
        EXPECT_EQ(std::string(row.transport), device ? device->GetClassName() : "");
        EXPECT_EQ(device ? 0 : -1, source->GetDeviceNumber());
        EXPECT_EQ(row.portType, source->GetPortRef().GetPortType());
        if (row.portType == GPortRef::kSerial)
        {
            EXPECT_EQ(47, device->GetType());
        }
    }
    // No port changes nothing.
    EXPECT_EQ(0, source->InitDevice(nullptr));
    EXPECT_EQ(GPortRef::kNoPort, source->GetPortRef().GetPortType());

    const GPortRef port(GPortRef::kUSB, L"ttyUSB7", L"ttyUSB7");
    RecordingLine<GFTDISerialDevice> adapter(nullptr, &port);
    RecordingLine<GSerialDevice> serial(47, nullptr, &port);
    for (GSerialDevice* device : std::initializer_list<GSerialDevice*>{&adapter, &serial})
    {
        device->SetReadTimeoutMs(1234);
        source->ConfigureSerialDevice(device);
        EXPECT_EQ(0, device->GetReadTimeoutMs());
    }
    for (const auto* recorded : {&adapter.line, &serial.line})
        EXPECT_EQ((std::vector<int>{0, 2, 0}), *recorded);
    EXPECT_EQ(2400, adapter.baud);
    EXPECT_EQ(2400, serial.baud);
    EXPECT_EQ(6144, adapter.queue);
    EXPECT_EQ(6144, serial.queue);
}

TEST_F(BalanceSource, OneSecondIsTheShortestPeriodAndEventsTakeOneSecond)
{
    TestBalance* source = Create(GPortRef(GPortRef::kNoPort, L"", L""));
    ASSERT_NE(nullptr, source);
    GCollectionRecord record;
    struct Row
    {
        int mode;
        double interval;
        double legal;
    };
    for (const Row& row : {Row{0, 0.1, 1.0}, Row{0, 2.5, 2.5}, Row{1, 5.0, 1.0}, Row{2, 5.0, 1.0}})
    {
        record.SetCollectMode(row.mode);
        record.SetDeltaT(row.interval);
        EXPECT_EQ(row.legal, source->CalculateLegalSamplePeriod(&record)) << row.mode << " " << row.interval;
    }
    EXPECT_EQ(1.0, source->GetMinimumSamplePeriod(0.1, &record, false));

    EXPECT_EQ(500, source->GetSynchronizationClass());
    SetSetting("ZUZI_SYNCHRONIZATION_OHAUS", "250.7");
    EXPECT_EQ(250, source->GetSynchronizationClass());

    // One channel with the fixed sensor, which the catalogue knows.
    std::vector<SAutoIDValue> values(3);
    source->AutoIDAllChannels(values, false);
    ASSERT_EQ(1u, values.size());
    EXPECT_EQ(1, values[0].channel);
    EXPECT_EQ(L"OHAUS", values[0].sensorIDName);
    EXPECT_EQ(0, values[0].autoIDValue);
    SSensorRecord catalogue;
    ASSERT_TRUE(ZIVASensorMap::FindSensorRecordByName(L"OHAUS", &catalogue));
    int autoID = -1;
    EXPECT_TRUE(source->QueryChannelForID(1, &autoID));
    EXPECT_EQ(catalogue.baseAutoID, autoID);
    EXPECT_FALSE(source->HasNoBuiltInSensor());
    EXPECT_FALSE(source->CanIdentify());
    EXPECT_EQ(2, source->DUDGetChannelType(1));
}
