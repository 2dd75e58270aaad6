// The GPS device sources under the real controller and source server: the
// common base (channels, signal levels, texts, the merged port list), the
// Garmin receiver source over the simulated receiver on a pseudo-terminal
// (tests/peers/gps.cpp) and on USB (FakeGarminUSB), with its retrieval into
// columns, and the HGPS sensor over the SDK double (FakeHGPS).
#include "BrainFixture.h"
#include "FakeGarminUSB.h"
#include "FakeHGPS.h"
#include "GPSFixture.h"
#include "ModalDialogs.h"
#include "ScopedDeviceListing.h"
#include "ScopedFastClock.h"
#include "TraceCapture.h"

#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDUDGPSCoreGarmin.h"
#include "GDUDHGPSSource.h"
#include "GDialogsGPS.h"
#include "GFileIO.h"
#include "GFileNumberFacet.h"
#include "GHGPSDeviceIO.h"
#include "GSourceServer.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GTopLevelObjectFactory.h"
#include "SGPSRetrieveSelection.h"
#include "ZIVABrain.h"
#include "ZIVACollectHandlerGPSGarmin.h"
#include "ZIVARemoteDataInfo.h"
#include "ZIVASensor.h"
#include "ZIVASensorMap.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

namespace
{
const double kNaN = std::nan("");
// The fixed device paths of the two simulated receivers. With both plugged in, the first is
// offered as number 1 and the second as number 2.
const char* kFirstReceiver = "/dev/bus/usb/001/004";
const char* kSecondReceiver = "/dev/bus/usb/002/003";

// Expected texts are looked up by key like the program's own, so a change of wording does not
// break the comparisons.
std::wstring Key(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// A controller that does not set up interfaces by itself and whose waits take no time, so the
// sources present are those a test creates.
class Controller : public ZIVABrain
{
public:
    void AutoSetupAllLiveInterfaces(bool) override {}

protected:
    void WaitMilliseconds(unsigned) override {}
};

// A collect handler that says a collection runs.
class CollectingHandler : public ZIVACollectHandlerGPSGarmin
{
public:
    // Sets the flag directly, which lets a test look at the behaviour during a collection without
    // starting a run.
    explicit CollectingHandler(ZIVASource* source) : ZIVACollectHandlerGPSGarmin(source) { mCollecting = true; }
};

class GPSSources : public BrainFixture
{
protected:
    struct Factory : GTopLevelObjectFactory
    {
        // The brain is handed to the caller, and the factory only remembers its address. The
        // method is const, hence the mutable pointer.
        ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return controller = new Controller; }
        mutable Controller* controller = nullptr;
    };

    // Installing the USB double returns the one it replaces, which the destructor puts back. mUSB
    // is declared before mPreviousUSB, so it is already constructed when its address is passed
    // here.
    GPSSources() : mPreviousUSB(PlatformUSBDirect::Install(&mUSB))
    {
        MakeBrain(mFactory);
        // The serial transport and the cores time their reads by the real clock.
        GTimeUtils::SetMillisecondClock(nullptr);
        EXPECT_TRUE(ZIVASensorMap::LoadMapFromFolder(SupportFolder()));
        // The tests change settings of this record, so one has to exist before they start.
        if (!C().GetCollectionRecord(false))
            C().CreateDefaultCollectionRecord();
        // Setting up may post messages; they are dropped here so that a test counts only its own.
        GMessenger::ClearPendingMessages();
    }
    ~GPSSources() override
    {
        GDialogs::SetStandIn(&GDialogs::DoGPSGarminRetrieveRemoteDataDlg, nullptr);
        DeleteBrain();
        PlatformUSBDirect::Install(mPreviousUSB);
        GMessenger::ClearPendingMessages();
    }

    Controller& C() { return *mFactory.controller; }
    // Gives null when no source was made or when it is of another class, so callers check the
    // pointer before use. In these tests type 39 gives a Garmin source and type 45 an HGPS source.
    template <class Source> Source* Create(int type, const GPortRef& port)
    {
        const int id = C().CreateDUDSource(type, port);
        return dynamic_cast<Source*>(C().GetSourceByID(id, false));
    }
    GDUDHGPSSource* CreateHGPS(const std::string& name)
    {
        // The sensor's name serves as both location and display name, the same form the poll test
        // expects in the ports it is sent.
        const std::wstring wide = GTextUtils::ConvertNarrowToWide(name);
        return Create<GDUDHGPSSource>(45, GPortRef(GPortRef::kUSB, wide, wide, 0x1546, 0x01A4));
    }
    // The display name of a single USB receiver: its number, counted from 1, followed by the
    // suffix text.
    std::wstring Receiver(int number) const
    {
        return std::to_wstring(number) + Key(L"ZUZI_USB_PORT_SUFFIX");
    }
    // Counts the queued messages of one number without delivering or removing them.
    static int Pending(int message)
    {
        int count = 0;
        for (const SPendingMessage& record : GMessenger::sPendingMessages)
            if (record.message == message)
                ++count;
        return count;
    }

    // The doubles are declared ahead of the factory, and the destructor body deletes the brain
    // before any member goes, so the sources never outlive the devices they talk to.
    FakeHGPS mSDK;
    FakeGarminUSB mUSB;
    PlatformUSBDirect* mPreviousUSB;
    ScopedDeviceListing mListing;
    Factory mFactory;
};

// A reading record of the SDK with a fix.
void FillRecord(unsigned char* record, double latDegrees, double latMinutes, int latHemisphere, double longDegrees,
                double longMinutes, int longHemisphere, double error, int satellites)
{
    // Degrees and minutes are stored apart and the sign is carried by the hemisphere: 45 and 30.0
    // with hemisphere 0 read back as 45.5, with hemisphere 1 as -45.5. Longitude works the same
    // way.
    FakeHGPS::PutDouble(record, GDUDHGPSSource::kLatitudeDegrees, latDegrees);
    FakeHGPS::PutDouble(record, GDUDHGPSSource::kLatitudeMinutes, latMinutes);
    FakeHGPS::PutInt(record, GDUDHGPSSource::kLatitudeHemisphere, latHemisphere);
    FakeHGPS::PutDouble(record, GDUDHGPSSource::kLongitudeDegrees, longDegrees);
    FakeHGPS::PutDouble(record, GDUDHGPSSource::kLongitudeMinutes, longMinutes);
    FakeHGPS::PutInt(record, GDUDHGPSSource::kLongitudeHemisphere, longHemisphere);
    FakeHGPS::PutDouble(record, GDUDHGPSSource::kAltitude, 120.0);
    FakeHGPS::PutInt(record, GDUDHGPSSource::kFix, 1);
    FakeHGPS::PutDouble(record, GDUDHGPSSource::kPositionError, error);
    // The source divides by 3.6, so 36.0 here is reported as a speed of 10.0.
    FakeHGPS::PutDouble(record, GDUDHGPSSource::kSpeed, 36.0);
    FakeHGPS::PutDouble(record, GDUDHGPSSource::kHeading, 270.0);
    FakeHGPS::PutInt(record, GDUDHGPSSource::kSatellites, satellites);
}
} // namespace

// --- The common base ---

TEST_F(GPSSources, FiveFixedChannelsAreIdentifiedWithoutTheDevice)
{
    mSDK.Add("HGPS-A");
    GDUDHGPSSource* source = CreateHGPS("HGPS-A");
    ASSERT_NE(nullptr, source);
    // Taken after the source is created, since opening and testing the device makes calls of its
    // own; the comparison below covers the identification alone.
    const std::vector<std::string> before = mSDK.Calls();
    // One entry goes in and five come out: the call sizes the list to the channels itself.
    std::vector<SAutoIDValue> values(1);
    source->AutoIDAllChannels(values, false);
    ASSERT_EQ(5u, values.size());
    const wchar_t* names[] = {L"GPS_LAT", L"GPS_LONG", L"GPS_ALT", L"GPS_SPEED", L"GPS_DIRECTION"};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(i + 1, values[static_cast<std::size_t>(i)].channel);
        EXPECT_EQ(names[i], values[static_cast<std::size_t>(i)].sensorIDName);
        // The identifiers follow the channels, from 105 for channel 1 to 109 for channel 5.
        EXPECT_EQ(105 + i, values[static_cast<std::size_t>(i)].autoIDValue);
    }
    EXPECT_EQ(before, mSDK.Calls()) << "the device is not asked";
    // A channel past the fifth gives false and also overwrites the output with 0, so the -1 must
    // not survive.
    int autoID = -1;
    EXPECT_FALSE(source->QueryChannelForID(6, &autoID));
    EXPECT_EQ(0, autoID);
    EXPECT_EQ(2, source->DUDGetChannelType(3));
    EXPECT_TRUE(source->IsPositionSource());
    EXPECT_EQ(500, source->GetSynchronizationClass());
    EXPECT_EQ(1.0, source->GetMinimumPeriod());
    GCollectionRecord record;
    // The period has a floor of one second: 0.25 is raised to 1.0, while 5.0 passes unchanged.
    record.SetDeltaT(0.25);
    EXPECT_EQ(1.0, source->GetCollectionPeriod(&record));
    record.SetDeltaT(5.0);
    EXPECT_EQ(5.0, source->GetCollectionPeriod(&record));
}

TEST_F(GPSSources, ALiveTickReadsOnePositionOnTheFirstChannel)
{
    FakeHGPS::Device& device = mSDK.Add("HGPS-A");
    FillRecord(device.record, 45.0, 30.0, 0, 122.0, 15.0, 1, 12.0, 7);
    GDUDHGPSSource* source = CreateHGPS("HGPS-A");
    ASSERT_NE(nullptr, source);
    ASSERT_TRUE(source->IsDeviceOpen());
    // Only channels 1 and 2 get a sensor. Channel 3 stays without one for the refusal checked
    // below.
    ASSERT_TRUE(C().ConnectSensorToChannel(source->GetID(), 1, L"GPS_LAT", 0, false));
    ASSERT_TRUE(C().ConnectSensorToChannel(source->GetID(), 2, L"GPS_LONG", 0, false));
    // Counts the SDK calls whose text begins with "13 ", the position readings. rfind with
    // position 0 matches at the start only, and each true adds one.
    const auto readings = [this]
    {
        int count = 0;
        for (const std::string& call : mSDK.Calls())
            count += call.rfind("13 ", 0) == 0;
        return count;
    };
    double value = 0.0;
    // The query of channel 1 makes the reading: 45 degrees and 30 minutes give 45 + 30/60 = 45.5.
    ASSERT_TRUE(source->QueryForLiveData(1, &value));
    EXPECT_DOUBLE_EQ(45.5, value);
    EXPECT_EQ(1, readings());
    // Channel 2 answers from the reading channel 1 has just made, so latitude and longitude belong
    // to the same moment. Hemisphere 1 gives -(122 + 15/60) = -122.25.
    ASSERT_TRUE(source->QueryForLiveData(2, &value));
    EXPECT_DOUBLE_EQ(-122.25, value);
    EXPECT_EQ(1, readings()) << "the other channels report the same reading";
    value = 3.0;
    EXPECT_FALSE(source->QueryForLiveData(3, &value)) << "no sensor on the channel";
    EXPECT_EQ(3.0, value);
    // The reading is still the last entry in the log, so no call of another kind followed it.
    EXPECT_EQ("13 1 2000", mSDK.Calls()[mSDK.Calls().size() - 1]);
}

TEST_F(GPSSources, TheSignalLevelGradesThePositionError)
{
    FakeHGPS::Device& device = mSDK.Add("HGPS-A");
    GDUDHGPSSource* source = CreateHGPS("HGPS-A");
    ASSERT_NE(nullptr, source);
    struct Case
    {
        double error;
        int level;
    };
    // The limits belong to the better level: 200.0 still grades 2 while 200.5 drops to 1. The
    // cleared value 99999.0, NaN and infinity must all end at 1, and NaN needs care because every
    // ordered comparison with it is false.
    for (const Case& c : {Case{200.0, 2}, Case{200.5, 1}, Case{100.0, 3}, Case{35.0, 4}, Case{10.0, 5},
                          Case{0.0, 5}, Case{99999.0, 1}, Case{kNaN, 1}, Case{INFINITY, 1}})
    {
        SCOPED_TRACE(c.error);
        // The source reads from this record at each update, so rewriting it is enough to change
        // the next position.
        FillRecord(device.record, 45.0, 0.0, 0, 7.0, 0.0, 0, c.error, 5);
        ASSERT_TRUE(source->UpdatePosition());
        EXPECT_EQ(c.level, source->GetSignalLevel());
    }
    // 12.26 shows that the text is rounded to one decimal place, not cut off, which would give
    // 12.2.
    FillRecord(device.record, 45.0, 0.0, 0, 7.0, 0.0, 0, 12.26, 5);
    source->UpdatePosition();
    EXPECT_EQ(L"12.3 m", source->GetPositionErrorText());
    EXPECT_EQ(L"5", source->GetSatelliteCountText());

    // A Garmin receiver does not tell its satellites.
    auto* garmin = Create<GDUDGPSGarminSource>(39, GPortRef(GPortRef::kNoPort, L"", L""));
    ASSERT_NE(nullptr, garmin);
    EXPECT_EQ(Key(L"ZUZI_NOT_APPLICABLE_ABBREV"), garmin->GetSatelliteCountText());
    EXPECT_EQ(1, garmin->GetSignalLevel()) << "no estimate yet";
}

// Serial ports: ttyS5 free, ttyACM0 and ttyACM1 the HGPS devices' own;
// two Garmin receivers on USB; HGPS-A offered, HGPS-B hidden from ports.
TEST_F(GPSSources, TheMergedListOffersGarminPortsThenHGPSDevicesEachOnce)
{
    mListing.AddSerialPort("/dev/ttyS5");
    mListing.AddSerialPort("/dev/ttyACM0");
    mListing.AddSerialPort("/dev/ttyACM1");
    mUSB.PlugReceiver(kFirstReceiver);
    mUSB.PlugReceiver(kSecondReceiver);
    FakeHGPS::Device& a = mSDK.Add("HGPS-A");
    // Ties the sensor to a serial port, so that the port is not offered a second time as a place
    // for a Garmin receiver.
    a.serialPort = "ttyACM0";
    FakeHGPS::Device& b = mSDK.Add("HGPS-B");
    b.serialPort = "ttyACM1";
    // A hidden sensor is left out of the names, yet its serial port must still be excluded.
    b.hiddenFromPorts = true;

    // The lists start with leftovers to show that the call replaces their content and does not
    // append to it.
    std::vector<std::wstring> names{L"stale"};
    std::vector<unsigned> kinds{99};
    std::set<std::wstring> exclusion;
    GDUDHGPSSource::GetUnusedPorts(true, &names, &kinds, &exclusion);
    EXPECT_EQ(std::vector<std::wstring>{L"HGPS-A"}, names);
    EXPECT_EQ(std::vector<unsigned>{15}, kinds);
    // Both ports are here although only HGPS-A is offered: the exclusion follows the devices
    // present, not the names listed.
    EXPECT_EQ((std::set<std::wstring>{L"ttyACM0", L"ttyACM1"}), exclusion);

    const std::wstring generic = Key(L"ZUZI_CONNECT_GPSGARMIN");
    GDUDGPSSource::GetConsolidatedUnusedPorts(true, &names, &kinds);
    // ttyACM0 and ttyACM1 are gone through the exclusion, and each USB receiver adds one generic
    // entry, so the same text appears twice. The kinds run parallel to the names: 9 for a serial
    // port, 10 for a USB receiver, 15 for an HGPS sensor.
    EXPECT_EQ((std::vector<std::wstring>{L"ttyS5", generic, generic, L"HGPS-A"}), names);
    EXPECT_EQ((std::vector<unsigned>{9, 10, 10, 15}), kinds);
    // Either output may be null when the caller wants only the other.
    GDUDGPSSource::GetConsolidatedUnusedPorts(true, nullptr, &kinds);
    EXPECT_EQ(4u, kinds.size());

    struct Case
    {
        int index;
        int type;
    };
    // The first three entries of the merged list lead to the Garmin source type and the fourth to
    // the HGPS type. The port index comes back as the index into the merged list, not one counted
    // anew within the type.
    for (const Case& c : {Case{0, 39}, Case{2, 39}, Case{3, 45}})
    {
        int portIndex = -5;
        int type = 0;
        GDUDGPSSource::GetIndexSelectionForConsolidatedPorts(c.index, &portIndex, &type);
        EXPECT_EQ(c.index, portIndex);
        EXPECT_EQ(c.type, type) << c.index;
    }

    std::vector<std::wstring> remote{L"stale"};
    std::vector<int> remoteIDs{7};
    // The ports are filled as before, while the two remote lists are emptied because no source
    // offers remote data here.
    GDUDGPSSource::GetRemoteRetrievalNames(&names, &kinds, &remote, &remoteIDs, true);
    EXPECT_EQ(4u, names.size());
    EXPECT_TRUE(remote.empty());
    EXPECT_TRUE(remoteIDs.empty());

    // Without the SDK's list there are no HGPS entries.
    mSDK.listAvailable = false;
    // Without the list nothing ties the ttyACM ports to a sensor, so they are no longer excluded
    // and appear as ordinary serial ports.
    GDUDGPSSource::GetConsolidatedUnusedPorts(true, &names, nullptr);
    EXPECT_EQ((std::vector<std::wstring>{L"ttyS5", L"ttyACM0", L"ttyACM1", generic, generic}), names);
}

// --- The Garmin source ---

TEST_F(GPSSources, GarminPortsLeaveOutAdaptersBalancesAndPortsInUse)
{
    mListing.AddSerialPort("/dev/ttyS1");
    // The name carries a trailing " 2", so a port is left out even when its name holds more than
    // the text looked for.
    mListing.AddSerialPort("/dev/" + GTextUtils::ConvertWideToNarrow(Key(L"ZUZI_TARVIK_USB")) + " 2");
    mListing.AddSerialPort("/dev/" + GTextUtils::ConvertWideToNarrow(Key(L"ZUZI_TYPE_NAME_SOURCE_DUD_OHAUSSCOUTPRO")));
    mUSB.PlugReceiver(kFirstReceiver);
    std::vector<std::wstring> names;
    std::vector<unsigned> kinds;
    // With false the receiver is listed under its own numbered name; the merged list above passes
    // true and gets the generic text.
    GDUDGPSGarminSource::GetUnusedPorts(false, &names, &kinds);
    EXPECT_EQ((std::vector<std::wstring>{L"ttyS1", Receiver(1)}), names);
    EXPECT_EQ((std::vector<unsigned>{9, 10}), kinds);

    // A receiver in use is not offered.
    auto* source = Create<GDUDGPSGarminSource>(39, GPortRef(GPortRef::kUSB, Receiver(1), Receiver(1)));
    ASSERT_NE(nullptr, source);
    ASSERT_TRUE(source->IsDeviceOpen());
    // The open source holds the only receiver, so the serial port alone remains. The names are
    // asked for without the kinds.
    GDUDGPSGarminSource::GetUnusedPorts(true, &names, nullptr);
    EXPECT_EQ(std::vector<std::wstring>{L"ttyS1"}, names);
}

TEST_F(GPSSources, TheGenericEntryBindsTheFreeReceiver)
{
    mUSB.PlugReceiver(kFirstReceiver);
    mUSB.PlugReceiver(kSecondReceiver);
    // The first source takes receiver 1 by name, which leaves receiver 2 as the only one the
    // generic entry can bind to.
    auto* first = Create<GDUDGPSGarminSource>(39, GPortRef(GPortRef::kUSB, Receiver(1), Receiver(1)));
    ASSERT_NE(nullptr, first);
    ASSERT_TRUE(first->IsDeviceOpen());

    const std::wstring generic = Key(L"ZUZI_CONNECT_GPSGARMIN");
    auto* second = Create<GDUDGPSGarminSource>(39, GPortRef(GPortRef::kUSB, generic, generic));
    ASSERT_NE(nullptr, second);
    EXPECT_TRUE(second->IsDeviceOpen());
    // The source's port is rewritten from the generic text to the receiver actually bound, so a
    // later listing can tell which one is in use.
    EXPECT_EQ(Receiver(2), second->GetPortRef().GetDisplayName());
    EXPECT_NE(nullptr, dynamic_cast<GUSBGarminDevice*>(second->GetDeviceIO()));
    // Only the first 15 characters are compared, the length of the expected name; what follows in
    // the description is left open.
    EXPECT_EQ(L"Simulated eTrex", second->GetProductDescription().substr(0, 15));
    EXPECT_DOUBLE_EQ(3.5, second->GetFirmwareVersion());

    // Both in use: the entry keeps its text and no transport is made.
    GDUDGPSGarminSource third(nullptr);
    const GPortRef entry(GPortRef::kUSB, generic, generic);
    // InitDevice returns 0 even when it made no transport, so success has to be judged by
    // GetDeviceIO. The connection test then answers -1.
    EXPECT_EQ(0, third.InitDevice(&entry));
    EXPECT_EQ(generic, third.GetPortRef().GetDisplayName());
    EXPECT_EQ(nullptr, third.GetDeviceIO());
    EXPECT_EQ(-1, third.DUDTestConnection());

    // A serial port without a name has no transport either.
    const GPortRef unnamed(GPortRef::kSerial, L"", L"");
    EXPECT_EQ(0, third.InitDevice(&unnamed));
    EXPECT_EQ(nullptr, third.GetDeviceIO());
    EXPECT_EQ(-1, third.DUDTestConnection());
    // A null port is accepted as well and also gives 0.
    EXPECT_EQ(0, third.InitDevice(nullptr));
}

TEST_F(GPSSources, AReceiverOnASerialPortIsTestedAndSetUp)
{
    // The receiver must be running before the source is created, because creating the source opens
    // the port and tests the connection.
    GPSPeer peer({"garmin"});
    auto* source = Create<GDUDGPSGarminSource>(39, peer.Port());
    ASSERT_NE(nullptr, source);
    ASSERT_TRUE(source->IsDeviceOpen());
    auto* serial = dynamic_cast<GSerialDevice*>(source->GetDeviceIO());
    ASSERT_NE(nullptr, serial);
    EXPECT_EQ(0, serial->GetReadTimeoutMs());
    // Creating the source has already run the connection test, which is where the version comes
    // from.
    EXPECT_DOUBLE_EQ(3.5, source->GetFirmwareVersion());
    EXPECT_NE(nullptr, dynamic_cast<ZIVACollectHandlerGPSGarmin*>(source->GetCollectHandler(0)));

    // A failed test puts the plain core back.
    peer.Mute();
    EXPECT_NE(0, source->DUDTestConnection());
    // typeid compares the exact class. A dynamic_cast would also accept a Garmin core, which
    // derives from the plain one.
    EXPECT_EQ(typeid(GDUDGPSCore), typeid(*source->GPSCore()));
}

TEST_F(GPSSources, AReceiverThatStopsAnsweringStopsTheCollectionOnce)
{
    // Its seconds of silence pass ten times sooner.
    const ScopedFastClock clock(10);
    GPSPeer peer({"garmin"});
    auto* source = Create<GDUDGPSGarminSource>(39, peer.Port());
    ASSERT_NE(nullptr, source);
    ASSERT_TRUE(source->IsDeviceOpen());
    // The source's own handler is replaced by one that claims to be collecting, as the stop is
    // only of interest during a collection.
    source->DUDDeleteCollectHandlers();
    source->DUDAddCollectHandler(new CollectingHandler(source));
    // Cleared just before the silence begins, so the counts at the end cover nothing from opening
    // the port.
    GMessenger::ClearPendingMessages();
    peer.Mute();
    // This limit runs on the real clock and only keeps the test from hanging if no trouble is ever
    // reported.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Each update still returns true, including the one that reports the trouble, so the flag is
    // what ends the loop and not the return value.
    while (!source->GetTroubleReported() && std::chrono::steady_clock::now() < until)
        EXPECT_TRUE(source->UpdatePosition());
    EXPECT_TRUE(source->GetTroubleReported());
    // One more update after the report must not post the messages again; the counts below would
    // otherwise be 2.
    source->UpdatePosition();
    EXPECT_EQ(1, Pending(270));
    EXPECT_EQ(1, Pending(267));
    source->DUDDeleteCollectHandlers();
}

// A timed run of a receiver on a serial port, started with Collect and run
// by the controller's timer, the receiver reporting once a second: each row
// holds a position the receiver reported since the row before, the newest
// it had. Falling silent, the receiver ends the run within seconds (the
// silence is not hidden behind queued reports), the user is told, and the
// rows stay, ending at the last position reported: no row repeats a
// position, none is left without one. The tick runs five times faster than
// real time.
TEST_F(GPSSources, ARunTakesTheNewestPositionAndEndsAtTheLastReportWhenTheReceiverFallsSilent)
{
    ScopedMessageBoxLog boxes;
    constexpr unsigned kFaster = 5;
    const ScopedFastClock clock(kFaster);
    // The report interval is shortened by the same factor as the clock: 1000 / 5 = 200 real
    // milliseconds, which is one second of the run.
    GPSPeer peer({"garmin", "moving", "every=" + std::to_string(1000 / kFaster)});
    auto* source = Create<GDUDGPSGarminSource>(39, peer.Port());
    ASSERT_NE(nullptr, source);
    ASSERT_TRUE(source->IsDeviceOpen());
    // The source disappears when the run is stopped, so the later checks find it by ID and do not
    // touch the pointer again.
    const int id = source->GetID();
    source->SetUpCollectionForBuiltInSensor();
    ZIVASensor* latitude = C().GetSensorForChannelIndex(id, 1);
    ASSERT_NE(nullptr, latitude);
    // The column stays with the run when the sensor goes.
    const int latitudeColumn = latitude->GetPrimaryColumnID();
    GCollectionRecord& record = *C().GetCollectionRecord(true);
    record.SetCollectMode(0);
    record.SetTriggerEnabled(false);
    record.SetSampleAtZero(true);
    record.SetOversampling(false);
    // 600 seconds at five times the speed are 120 real seconds, longer than the waits below, so
    // the run cannot finish on its own before the silence ends it.
    record.SetDuration(600.0);
    record.SetDeltaT(1.0);
    // Has to follow the duration and the interval, from which the number of samples is worked out.
    record.UpdateNumSamples();
    // Runs the Qt event loop and the message queue until the condition holds or the time is up.
    // The condition is asked once more at the end, so one that comes true in the last round still
    // counts.
    const auto spin = [](const std::function<bool()>& done, int seconds)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!done() && std::chrono::steady_clock::now() < limit)
        {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            // The test has no main loop to deliver the queue, so posted messages would otherwise
            // just lie there.
            GMessenger::DeliverAllPendingMessages();
        }
        return done();
    };
    const auto rows = [&]
    {
        std::vector<double> values;
        // The column is looked up by ID at each call, because it outlives the sensor. If it is not
        // found the result is simply empty.
        auto* column = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(latitudeColumn));
        for (std::uint32_t row = 0; column && row < column->GetNumCells(); ++row)
            values.push_back(column->GetValueAt(row));
        return values;
    };
    // The latitudes the receiver reported so far, in order.
    const auto reported = [&]
    {
        std::vector<double> latitudes;
        std::istringstream log(peer.Log());
        // Only lines beginning with "pvt " count. The latitude starts after those four characters,
        // and stod stops at the first character that is not part of the number.
        for (std::string line; std::getline(log, line);)
            if (line.rfind("pvt ", 0) == 0)
                latitudes.push_back(std::stod(line.substr(4)));
        return latitudes;
    };
    // Each row's latitude is a report's (the log writes three places), each
    // a newer one than the row before's; a row that waited in vain for one
    // is missing its values, and never the last.
    const auto eachRowAFreshReport = [&](const std::vector<double>& taken, const std::vector<double>& sent)
    {
        // An ASSERT here leaves only the lambda, not the test. It keeps back() below from being
        // called on an empty vector.
        ASSERT_FALSE(taken.empty());
        EXPECT_FALSE(std::isnan(taken.back())) << "the rows end at a report";
        // Lower than any latitude expected here, so the first row passes the comparison whatever
        // its position is.
        double before = -1.0;
        for (std::size_t k = 0; k < taken.size(); ++k)
        {
            // A row without a value is skipped and leaves the last real latitude in place, so the
            // next row is compared with that one.
            if (std::isnan(taken[k]))
                continue;
            // The margins allow for the log's three decimal places, which can differ from the
            // stored value by up to 0.0005; hence 0.0005 here and 0.0006 in the search below.
            EXPECT_GT(taken[k], before + 0.0005) << "row " << k << " repeats a position";
            EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), [&](double p) { return std::fabs(p - taken[k]) < 0.0006; }))
                << "row " << k << " holds no reported position: " << taken[k];
            before = taken[k];
        }
    };

    C().Message(271, nullptr);
    ASSERT_TRUE(C().IsCollecting());
    // Six rows are enough to show repeated or missing positions before the receiver is silenced.
    ASSERT_TRUE(spin([&] { return rows().size() >= 6; }, 30));
    eachRowAFreshReport(rows(), reported());
    EXPECT_GE(rows().back(), reported().back() - 0.0025) << "a row is at most a second or two old";

    peer.Mute();
    const std::uint32_t mutedAt = GTimeUtils::GetMilliseconds();
    // Both conditions are needed: the source has to be gone and the collection over. From here on
    // the source pointer is no longer valid.
    ASSERT_TRUE(spin([&] { return C().GetSourceByID(id, false) == nullptr && !C().IsCollecting(); }, 30));
    // The unsigned difference stays right even if the millisecond counter wraps between the two
    // readings.
    EXPECT_LT(GTimeUtils::GetMilliseconds() - mutedAt, 9000u) << "the silence is noticed within seconds";
    // The box may come a little after the run has ended. The result is not used here, as the count
    // on the next line decides.
    spin([&] { return !boxes.Texts().empty(); }, 10);
    ASSERT_EQ(1u, boxes.Texts().size());
    EXPECT_NE(std::wstring::npos, boxes.Texts()[0].find(L"stopped answering during data collection"))
        << boxes.Texts()[0];
    // Read again after the end, so that the last reports before the silence are among them.
    const std::vector<double> sent = reported();
    const std::vector<double> taken = rows();
    eachRowAFreshReport(taken, sent);
    // Half a unit of the log's last decimal place is allowed, as the log may have rounded the
    // latitude down.
    EXPECT_LE(taken.back(), sent.back() + 0.0005) << "no row after the last report";
}

TEST_F(GPSSources, AGarminSourceIsSavedInItsElementAndReadBackQuietly)
{
    auto* source = Create<GDUDGPSGarminSource>(39, GPortRef(GPortRef::kNoPort, L"", L""));
    ASSERT_NE(nullptr, source);
    // A value the source would not get by itself, so finding it later proves that it came from the
    // text.
    source->SetSerialNumber(L"G-9");
    std::wostringstream out;
    out.imbue(GFileNumberFacet::GetFileLocale());
    // The nesting depth is shared static state. At 0 the start tag stands at the very beginning,
    // which the position check below relies on.
    GFileIO::sNestingDepth = 0;
    source->WriteToXDUDStream(out);
    const std::wstring text = out.str();
    EXPECT_EQ(0u, text.find(GFileIO::FormatStartTag(GFileIO::kTagDUDGPSGarminSource)));
    EXPECT_NE(std::wstring::npos, text.rfind(GFileIO::FormatEndTag(GFileIO::kTagDUDGPSGarminSource)));

    // Remembered now, because the next line destroys the source and its pointer with it.
    const int broadcastCount = source->GetBroadcastCount();
    C().DestroyAllDUDSources();
    std::wistringstream in(text);
    GFileIO reader(in, 0, L"test");
    // The reader has to be past the start tag first; ProcessTag is then told which tag it was and
    // reads the element's content.
    ASSERT_EQ(GFileIO::kTagDUDGPSGarminSource, reader.GetNextTag());
    EXPECT_TRUE(Brain().GetSourceServer()->ProcessTag(reader, GFileIO::kTagDUDGPSGarminSource));
    std::vector<int> ids;
    C().GetDUDSourceIDs(ids, 39);
    // The old source is gone, so the single ID found belongs to the one just read.
    ASSERT_EQ(1u, ids.size());
    auto* read = dynamic_cast<GDUDGPSGarminSource*>(C().GetSourceByID(ids[0], true));
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(L"G-9", read->GetSerialNumber());
    // The same count as before shows that any hold placed on broadcasts while reading was released
    // again.
    EXPECT_EQ(broadcastCount, read->GetBroadcastCount()) << "the broadcasts are on again";
}

// --- Retrieval ---

class GarminRetrieval : public GPSSources
{
protected:
    // Connects a receiver of the scenario and retrieves with the dialog
    // answering as given (nothing: cancelled).
    std::vector<ZIVARemoteDataInfo*> Retrieve(const std::vector<std::string>& options,
                                              std::optional<SGPSRetrieveSelection> answer, std::wstring* message)
    {
        std::vector<std::string> scenario{"garmin"};
        scenario.insert(scenario.end(), options.begin(), options.end());
        // The receiver is kept in the fixture, since it has to go on running while the source
        // talks to it.
        mPeer = std::make_unique<GPSPeer>(scenario);
        GDUDGPSGarminSource* source = Create<GDUDGPSGarminSource>(39, mPeer->Port());
        std::vector<ZIVARemoteDataInfo*> runs;
        EXPECT_NE(nullptr, source);
        // A function that returns a value cannot use the ASSERT macros, so the null case is
        // handled by hand.
        if (!source)
            return runs;
        EXPECT_TRUE(source->IsDeviceOpen());
        // Stays empty if the dialog is never reached, which a test can tell from a dialog that
        // offered nothing.
        mOffered.reset();
        GDialogs::SetStandIn(&GDialogs::DoGPSGarminRetrieveRemoteDataDlg,
                             [this, answer](SGPSRetrieveSelection* selection)
                             {
                                 // Copied before the answer overwrites it, so a test can look at
                                 // what the dialog was offered.
                                 mOffered = *selection;
                                 // No answer stands for the cancelled dialog: the selection is
                                 // left alone and false is returned.
                                 if (!answer)
                                     return false;
                                 *selection = *answer;
                                 return true;
                             });
        // The runs are allocated for the caller, who has to delete them; the tests pass them to
        // Keep for that.
        source->DoRetrieveRemoteData(runs, *message);
        return runs;
    }
    // The kind is 0 for waypoints, 1 for routes and 2 for tracks. The selected numbers are indices
    // into the names of that kind, counted from 0.
    static SGPSRetrieveSelection Choose(int kind, std::vector<int> selected)
    {
        SGPSRetrieveSelection selection;
        selection.kind = kind;
        selection.selected = std::move(selected);
        return selection;
    }
    static std::vector<std::wstring> Names(const ZIVARemoteDataInfo& run)
    {
        std::vector<std::wstring> names;
        for (const ZIVARemoteColumnInfo& column : run.columns)
            names.push_back(column.name);
        return names;
    }
    ~GarminRetrieval() override
    {
        for (ZIVARemoteDataInfo* run : mRuns)
            delete run;
    }
    // Kept for deletion.
    std::vector<ZIVARemoteDataInfo*>& Keep(std::vector<ZIVARemoteDataInfo*> runs)
    {
        mRuns.insert(mRuns.end(), runs.begin(), runs.end());
        return mRuns;
    }

    // Destroyed before the base fixture's destructor runs, so the receiver has already ended when
    // the brain closes its sources.
    std::unique_ptr<GPSPeer> mPeer;
    std::optional<SGPSRetrieveSelection> mOffered;
    std::vector<ZIVARemoteDataInfo*> mRuns;
};

TEST_F(GarminRetrieval, WaypointsAreNumberedByTheirNamesOrTheirPlace)
{
    std::wstring message;
    // The selection is given as 2, 0, 1, yet the rows come in the receiver's order.
    auto& runs = Keep(Retrieve({"names=001,A12,12.5"}, Choose(0, {2, 0, 1}), &message));
    EXPECT_TRUE(message.empty());
    ASSERT_TRUE(mOffered);
    EXPECT_EQ(0, mOffered->kind);
    EXPECT_EQ((std::vector<std::wstring>{L"001", L"A12", L"12.5"}), mOffered->waypointNames);
    EXPECT_EQ((std::vector<std::wstring>{L"A", L"B"}), mOffered->routeNames);
    EXPECT_EQ(std::vector<std::wstring>{L"TRK"}, mOffered->trackNames);
    EXPECT_TRUE(mOffered->selected.empty());
    ASSERT_EQ(1u, runs.size());
    const ZIVARemoteDataInfo& run = *runs[0];
    EXPECT_EQ((std::vector<std::wstring>{Key(L"ZUZI_WAYPOINT"), Key(L"ZUZI_LATITUDE"), Key(L"ZUZI_LONGITUDE"),
                                         Key(L"ZUZI_ALTITUDE")}),
              Names(run));
    ASSERT_EQ(4u, run.values.size());
    // "001" reads as 1 and "12.5" as 12.5. "A12" is not a number, so that waypoint gets its place
    // in the list, 2.
    EXPECT_EQ((std::vector<double>{1.0, 2.0, 12.5}), run.values[0]);
    ASSERT_EQ(3u, run.values[1].size());
    EXPECT_NEAR(46.5, run.values[1][1], 1e-6);
    EXPECT_NEAR(-121.25, run.values[2][1], 1e-6);
    EXPECT_DOUBLE_EQ(20.0, run.values[3][1]);
    // Waypoints bring no time base, and the start time then stays 0.
    EXPECT_EQ(0u, run.startTime);
    // The role marks the column as latitude (1), longitude (2) or altitude (3), independently of
    // its name.
    EXPECT_EQ(1, run.columns[1].geographicRole);
    EXPECT_EQ(5, run.columns[1].precision);
    EXPECT_EQ(2, run.columns[2].geographicRole);
    EXPECT_EQ(3, run.columns[3].geographicRole);
    EXPECT_EQ(0, run.columns[3].precision);
}

TEST_F(GarminRetrieval, ATrackHasATimeColumnOnlyWithATimeBase)
{
    std::wstring message;
    // The times are sent out of order on purpose, the last between the other two.
    auto& runs = Keep(Retrieve({"track=1000000,1000020,1000010"}, Choose(2, {0}), &message));
    ASSERT_EQ(1u, runs.size());
    EXPECT_EQ((std::vector<std::wstring>{Key(L"ZUZI_TIME"), Key(L"ZUZI_LATITUDE"), Key(L"ZUZI_LONGITUDE"),
                                         Key(L"ZUZI_ALTITUDE")}),
              Names(*runs[0]));
    EXPECT_TRUE(runs[0]->columns[0].timeColumn);
    // The times are counted from the earliest point and come sorted: 1000000 becomes 0, 1000010
    // becomes 10 and 1000020 becomes 20.
    EXPECT_EQ((std::vector<double>{0.0, 10.0, 20.0}), runs[0]->values[0]);
    // Receiver seconds 1000000 are 631065600 + 1000000 in calendar seconds.
    EXPECT_EQ(static_cast<std::uint32_t>(GDUDGPSCoreGarmin::ReceiverTimeToCalendar(1000000)), runs[0]->startTime);

    // Ends the first receiver before the next one is started; assigning alone would start the new
    // one first.
    mPeer.reset();
    auto& more = Keep(Retrieve({"track=x,x"}, Choose(2, {0}), &message));
    // Two runs, because Keep still holds the first one; the run without times is the one at index
    // 1.
    ASSERT_EQ(2u, more.size());
    EXPECT_EQ((std::vector<std::wstring>{Key(L"ZUZI_LATITUDE"), Key(L"ZUZI_LONGITUDE"), Key(L"ZUZI_ALTITUDE")}),
              Names(*more[1]));
    EXPECT_EQ(0u, more[1]->startTime);
    // Points without a time are still kept as rows; only the time column is missing.
    EXPECT_EQ(2u, more[1]->values[0].size());
}

TEST_F(GarminRetrieval, ARouteWithoutPointsGivesThreeEmptyColumns)
{
    std::wstring message;
    // The route named E is offered although it has no points, and it can be chosen like any other.
    auto& runs = Keep(Retrieve({"waypoints=0,0", "routes=empty", "tracks=none"}, Choose(1, {0}), &message));
    ASSERT_TRUE(mOffered);
    EXPECT_TRUE(mOffered->waypointNames.empty());
    EXPECT_EQ(std::vector<std::wstring>{L"E"}, mOffered->routeNames);
    ASSERT_EQ(1u, runs.size());
    EXPECT_EQ(3u, runs[0]->columns.size());
    // Each column has its own empty value list, so columns and values still match in number.
    ASSERT_EQ(3u, runs[0]->values.size());
    for (const std::vector<double>& values : runs[0]->values)
        EXPECT_TRUE(values.empty());
}

TEST_F(GarminRetrieval, FailuresAddNothing)
{
    ScopedMessageBoxLog boxes;
    struct Case
    {
        const char* what;
        std::vector<std::string> options;
        bool answered;
        std::vector<std::wstring> boxes;
        std::wstring message;
    };
    // The three outcomes differ in what the user sees: a failed transfer shows no box here and
    // leaves the message empty, no data shows a box and returns the cancel text, and a cancelled
    // dialog returns the cancel text without a box.
    const Case cases[] = {
        {"transfer error", {"waypoints=3,2"}, true, {}, L""},
        {"no data",
         {"waypoints=0,0", "routes=none", "tracks=none"},
         true,
         {Key(L"ZUZI_GPS_NO_DATA_FOR_DOWNLOAD")},
         Key(L"ZUZI_CANCEL")},
        {"cancelled", {}, false, {}, Key(L"ZUZI_CANCEL")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        boxes.Clear();
        mPeer.reset();
        std::wstring message;
        // Left empty for the cancelled case, which Retrieve turns into a dialog that returns
        // false.
        std::optional<SGPSRetrieveSelection> answer;
        if (c.answered)
            answer = Choose(0, {0});
        auto& runs = Keep(Retrieve(c.options, answer, &message));
        EXPECT_TRUE(runs.empty());
        EXPECT_EQ(c.boxes, boxes.Texts());
        EXPECT_EQ(c.message, message);
        // Each case creates a source of its own, so the previous one is removed before the next
        // receiver starts.
        C().DestroyAllDUDSources();
    }
}

// --- The HGPS sensor ---

TEST_F(GPSSources, TheHGPSReadingIsDecodedAtItsOffsets)
{
    FakeHGPS::Device& device = mSDK.Add("HGPS-A");
    // The hemispheres are the reverse of those in the live test, so both signs are covered for
    // both coordinates.
    FillRecord(device.record, 45.0, 30.0, 1, 122.0, 15.0, 0, 4.0, 9);
    GDUDHGPSSource* source = CreateHGPS("HGPS-A");
    ASSERT_NE(nullptr, source);
    ASSERT_TRUE(source->IsDeviceOpen());
    // A new source holds a cleared reading.
    EXPECT_EQ(99999.0, source->GetPositionError());
    EXPECT_EQ(0.0, source->GetLatitude());
    ASSERT_TRUE(source->UpdatePosition());
    EXPECT_DOUBLE_EQ(-45.5, source->GetLatitude());
    EXPECT_DOUBLE_EQ(122.25, source->GetLongitude());
    EXPECT_DOUBLE_EQ(120.0, source->GetAltitude());
    EXPECT_DOUBLE_EQ(10.0, source->GetSpeed());
    EXPECT_DOUBLE_EQ(270.0, source->GetDirection());
    EXPECT_DOUBLE_EQ(4.0, source->GetPositionError());
    EXPECT_EQ(9, source->GetSatelliteCount());

    // No fix: the position stays, the rest is missing.
    FakeHGPS::PutInt(device.record, GDUDHGPSSource::kFix, 0);
    FakeHGPS::PutInt(device.record, GDUDHGPSSource::kSatellites, 3);
    ASSERT_TRUE(source->UpdatePosition());
    EXPECT_DOUBLE_EQ(-45.5, source->GetLatitude());
    EXPECT_DOUBLE_EQ(122.25, source->GetLongitude());
    EXPECT_TRUE(std::isnan(source->GetAltitude()));
    EXPECT_TRUE(std::isnan(source->GetSpeed()));
    EXPECT_TRUE(std::isnan(source->GetDirection()));
    EXPECT_TRUE(std::isnan(source->GetPositionError()));
    // The record says 3 satellites, but without a fix the count is given as 0.
    EXPECT_EQ(0, source->GetSatelliteCount());
    EXPECT_EQ(1, source->GetSignalLevel());

    // A reset gives 99999.0, the value of a new source, where a reading without a fix gives NaN.
    // Both grade as level 1.
    source->ResetPosition();
    EXPECT_EQ(99999.0, source->GetPositionError());
    EXPECT_EQ(0, source->GetSatelliteCount());
}

TEST_F(GPSSources, TheHGPSConnectionTestDescribesTheDevice)
{
    FakeHGPS::Device& device = mSDK.Add("HGPS-A");
    device.infoText = "x; y";
    GDUDHGPSSource* source = CreateHGPS("HGPS-A");
    ASSERT_NE(nullptr, source);
    // The SDK's version line comes first, and the device's own text is split at "; " into one line
    // for each part.
    EXPECT_EQ(L"HGPS_SDK 1.2.3.4\nx\ny", source->GetDeviceDescription());
    EXPECT_EQ(0.0, source->GetFirmwareVersion());
    const std::vector<std::string> calls = mSDK.Calls();
    // The calls are searched for anywhere in the log, so the test does not depend on their order.
    EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), "16 HGPS-A"));
    EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), "9 1"));
    EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), "14 1 320"));

    // Without an information text the description stays empty, and the
    // test still succeeds.
    FakeHGPS::Device& other = mSDK.Add("HGPS-B");
    (void)other;
    GDUDHGPSSource* quiet = CreateHGPS("HGPS-B");
    ASSERT_NE(nullptr, quiet);
    EXPECT_TRUE(quiet->GetDeviceDescription().empty());
    // The test is run directly once more, since an empty description alone would not show whether
    // it had succeeded.
    EXPECT_EQ(0, quiet->DUDTestConnection());
}

TEST_F(GPSSources, HGPSFailuresAreTracedAndReported)
{
    FakeHGPS::Device& device = mSDK.Add("HGPS-A");
    FillRecord(device.record, 45.0, 0.0, 0, 7.0, 0.0, 0, 4.0, 9);
    GDUDHGPSSource* source = CreateHGPS("HGPS-A");
    ASSERT_NE(nullptr, source);
    ASSERT_TRUE(source->IsDeviceOpen());
    {
        // The block ends this capture before the second one below begins.
        TraceCapture trace;
        device.positionResult = 7;
        EXPECT_FALSE(source->UpdatePosition());
        EXPECT_NE(std::wstring::npos, trace.Text().find(L"HGPS_Get_Position returned error: 7"));
        // One failed reading is enough to report trouble here, while the Garmin source waits
        // through a period of silence first.
        EXPECT_TRUE(source->GetTroubleReported());
    }
    // A sensor closed between two ticks fails the reading, no more.
    auto* io = dynamic_cast<GHGPSDeviceIO*>(source->GetDeviceIO());
    ASSERT_NE(nullptr, io);
    // The transport is closed behind the source's back. Its calls then give -1, and the source
    // passes that on as a failed update.
    io->Close();
    unsigned char record[PlatformHGPS::kReadingSize] = {};
    EXPECT_EQ(-1, io->GetReading(record));
    std::wstring info;
    EXPECT_EQ(-1, io->GetInfoString(&info));
    EXPECT_FALSE(source->UpdatePosition());

    // Names the SDK does not know, or devices it does not open.
    TraceCapture trace;
    const GPortRef unknown(GPortRef::kUSB, L"nobody", L"nobody");
    // Made without an owning source, so only the transport's own search and opening are tested.
    GHGPSDeviceIO lost(GHGPSDeviceIO::kDeviceType, nullptr, &unknown);
    EXPECT_EQ(-1, lost.Open(&unknown));
    EXPECT_NE(std::wstring::npos, trace.Text().find(L"Could not find HGPS device w/ name: nobody"));
    // The name is now found but the device does not open. The result is -1 again, and only the
    // trace text tells the two cases apart.
    mSDK.refuseOpen = true;
    const GPortRef known(GPortRef::kUSB, L"HGPS-A", L"HGPS-A");
    GHGPSDeviceIO refused(GHGPSDeviceIO::kDeviceType, nullptr, &known);
    EXPECT_EQ(-1, refused.Open(&known));
    EXPECT_NE(std::wstring::npos, trace.Text().find(L"Could not open HGPS device w/ name: HGPS-A"));
}

TEST_F(GPSSources, APollReportsRemovedThenAddedSensors)
{
    // The known list is the process's: a first poll brings it up to date.
    GDUDHGPSSource::PollForNewDevices();
    mSDK.Add("A");
    mSDK.Add("B");
    // This sensor is left out of the poll, so it must not show up in any of the messages below,
    // neither as added nor as removed.
    mSDK.Add("H").hiddenFromPoll = true;
    GMessenger::ClearPendingMessages();
    GDUDHGPSSource::PollForNewDevices();
    // Checks and collects the queued messages, then empties the queue, so each call shows only
    // what came since the last one.
    const auto posted = []
    {
        std::vector<std::pair<int, std::wstring>> messages;
        for (const SPendingMessage& record : GMessenger::sPendingMessages)
        {
            const auto* port = static_cast<const GPortRef*>(record.data);
            EXPECT_EQ(2, record.target);
            // The record owns its port, so the name is copied into the result before the queue is
            // cleared.
            EXPECT_TRUE(record.ownsData);
            EXPECT_EQ(GPortRef::kUSB, port->GetPortType());
            EXPECT_EQ(0x1546, port->GetVendorID());
            EXPECT_EQ(0x01A4, port->GetProductID());
            EXPECT_EQ(port->GetLocation(), port->GetDisplayName());
            messages.emplace_back(record.message, port->GetDisplayName());
        }
        GMessenger::ClearPendingMessages();
        return messages;
    };
    // Message 316 announces an added sensor and 317 a removed one.
    EXPECT_EQ((std::vector<std::pair<int, std::wstring>>{{316, L"A"}, {316, L"B"}}), posted());

    // A is renamed to C and then swapped with B, so the list reads B, C, H. Nothing is reported
    // for B, which shows that sensors are compared by name and not by place. The removal of A
    // comes before the addition of C.
    mSDK.devices[0].name = "C";
    mSDK.devices[0].hiddenFromPoll = false;
    std::swap(mSDK.devices[0], mSDK.devices[1]);
    GDUDHGPSSource::PollForNewDevices();
    EXPECT_EQ((std::vector<std::pair<int, std::wstring>>{{317, L"A"}, {316, L"C"}}), posted());
    // A poll without a change posts nothing, as the one before has already brought the known list
    // up to date.
    GDUDHGPSSource::PollForNewDevices();
    EXPECT_TRUE(posted().empty());

    // Without the SDK's list every known sensor is gone.
    mSDK.listAvailable = false;
    GDUDHGPSSource::PollForNewDevices();
    // Only B and C are reported as removed, since the hidden H was never among the known sensors.
    EXPECT_EQ((std::vector<std::pair<int, std::wstring>>{{317, L"B"}, {317, L"C"}}), posted());
}
