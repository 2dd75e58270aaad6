// The ground of the Jot! source tests: the real controller and source
// server, whose Wren and temperature-probe sources are the real ones with
// their pauses moving the fake clock on; the real devices over the simulated
// JotIO library; a small sensor catalogue (an analog sensor of auto-ID 20,
// a 10 V sensor, the probe's "USB_TMP" of auto-ID 60, each with a linear
// calibration); and a latest data set with its time column.
#pragma once

#include "BrainFixture.h"
#include "SimulatedJotIO.h"
#include "TestFolder.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GDUDUSBDirectTempSource.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDeviceIDs.h"
#include "TestMakerVendor.h"
#include "GMessenger.h"
#include "GPortRef.h"
#include "GSourceServer.h"
#include "GTextUtils.h"
#include "GTopLevelObjectFactory.h"
#include "SPendingMessage.h"
#include "ZIVABrain.h"
#include "ZIVASensorMap.h"
#include "ZIVATyndrelSource.h"
#include "ZIVAWrenSource.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace jot_test
{
inline ScopedFakeClock*& Clock()
{
    static ScopedFakeClock* clock = nullptr;
    return clock;
}

// A source whose pauses take no real time: they move the fake clock on.
template <class Source>
class Paced : public Source
{
public:
    using Source::Source;
    std::atomic<unsigned> mPausedMs{0};
    // The flag a check for logged data leaves.
    bool RemoteAvailableFlag() const { return this->mRemoteDataAvailable; }

protected:
    void SleepMs(unsigned milliseconds) override
    {
        mPausedMs += milliseconds;
        if (ScopedFakeClock* clock = Clock())
            clock->Advance(milliseconds);
    }
};
using Wren = Paced<ZIVAWrenSource>;
using Probe = Paced<GDUDUSBDirectTempSource>;
using Detector = Paced<ZIVATyndrelSource>;

class JotController : public ZIVABrain
{
public:
    // The set-up puts the sensors a test names on the new sources; nothing
    // by default.
    void AutoSetupAllLiveInterfaces(bool) override
    {
        if (mAutoSetup)
            mAutoSetup();
    }
    std::function<void()> mAutoSetup;
    // As if a collection ran (or ended).
    void SetCollecting(bool on) { mCollecting = on; }
    // As if live readouts ran, without running them.
    bool AreLiveReadoutsRunning() const override { return readouts || ZIVABrain::AreLiveReadoutsRunning(); }
    bool readouts = false;

protected:
    void WaitMilliseconds(unsigned) override {}
};

class JotServer : public GSourceServer
{
public:
    using GSourceServer::GSourceServer;
    GDataSource* NewSource(int type, GStdObject* parent) override
    {
        if (type == ZIVAWrenSource::kSourceType)
            return new Wren(parent);
        if (type == GDUDUSBDirectTempSource::kSourceType)
            return new Probe(parent);
        if (type == ZIVATyndrelSource::kSourceType)
            return new Detector(parent);
        return GSourceServer::NewSource(type, parent);
    }
};

const int kMaker = kTestMakerVendorID;
const int kWrenProduct = 3;
const int kProbeProduct = 2;
const int kDetectorProduct = 4;

inline const char* Catalogue()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SensorMap Version=\"1.0\">\n"
           "<Sensor ID_Name=\"ANA\" BaseID=\"20\" NumAutoIDs=\"1\" Type=\"Analog5V\" CHType=\"analog-in\""
           " LongName=\"Analog\" ColumnName=\"Level\" ShortColumnName=\"L\" Units=\"V\">"
           "<CalibrationList DefaultIndex=\"0\" DefaultCalIDName=\"\">"
           "<Calibration IDName=\"ana\" Units=\"V\"><Equation Type=\"1\" K0=\"1\" K1=\"2\"/></Calibration>"
           "</CalibrationList></Sensor>\n"
           "<Sensor ID_Name=\"TENV\" BaseID=\"30\" NumAutoIDs=\"1\" Type=\"Analog10V\" CHType=\"analog-in\""
           " LongName=\"Ten volts\" ColumnName=\"Potential\" ShortColumnName=\"P\" Units=\"V\">"
           "<CalibrationList DefaultIndex=\"0\" DefaultCalIDName=\"\">"
           "<Calibration IDName=\"tenv\" Units=\"V\"><Equation Type=\"1\" K0=\"0\" K1=\"1\"/></Calibration>"
           "</CalibrationList></Sensor>\n"
           "<Sensor ID_Name=\"USB_TMP\" BaseID=\"60\" NumAutoIDs=\"1\" Type=\"Analog5V\" CHType=\"analog-in\""
           " LongName=\"Probe\" ColumnName=\"Temperature\" ShortColumnName=\"T\" Units=\"C\">"
           "<USBDirectTempSourceSupported>1</USBDirectTempSourceSupported>"
           "<CalibrationList DefaultIndex=\"0\" DefaultCalIDName=\"\">"
           "<Calibration IDName=\"tmp\" Units=\"C\"><Equation Type=\"1\" K0=\"10\" K1=\"3\"/></Calibration>"
           "</CalibrationList></Sensor>\n"
           "<Sensor ID_Name=\"USB_MD\" BaseID=\"70\" NumAutoIDs=\"1\" Type=\"MD\" CHType=\"digital-in\""
           " LongName=\"Motion\" ColumnName=\"Position\" ShortColumnName=\"x\" Units=\"m\">"
           "<TyndrelSourceSupported>1</TyndrelSourceSupported><LocalName>Motion Detector</LocalName>"
           "<CollectDefaults><ColumnName>Position</ColumnName>"
           "<DefaultColumnShortName>x</DefaultColumnShortName></CollectDefaults>"
           "<CalibrationList DefaultIndex=\"0\" DefaultCalIDName=\"md\">"
           "<Calibration IDName=\"md\" Units=\"m\" PrettyUnits=\"m\"><Equation Type=\"1\" K0=\"0\" K1=\"1\"/>"
           "<CalcColumn0 Name=\"Velocity\" ShortName=\"v\" Units=\"m/%TIMEUNITS%\""
           " Equation=\"derivative(%TIME%,%COLUMN%)\"/>"
           "<CalcColumn1 Name=\"Acceleration\" ShortName=\"a\" Units=\"m/%TIMEUNITS%^2\""
           " Equation=\"derivative(%TIME%,%CALC%0)\"/>"
           "</Calibration>"
           "<Calibration IDName=\"mdft\" Units=\"ft\" PrettyUnits=\"ft\"><Equation Type=\"1\" K0=\"0\" K1=\"3.28\"/>"
           "</Calibration>"
           "</CalibrationList></Sensor>\n"
           "</SensorMap>\n";
}

class JotSources : public BrainFixture
{
protected:
    struct Factory : GTopLevelObjectFactory
    {
        ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return controller = new JotController; }
        GSourceServer* CreateSourceServer(GApplicationBrain& brain) const override
        {
            return server = new JotServer(&brain);
        }
        mutable JotController* controller = nullptr;
        mutable JotServer* server = nullptr;
    };

    JotSources()
    {
        Clock() = &mClock;
        MakeBrain(mFactory);
        TestFolder::WriteBytes(mCatalogue.Path() / "sensormap.xml", Catalogue());
        EXPECT_TRUE(ZIVASensorMap::LoadMapFromFolder(mCatalogue.Wide("")));
        if (!C().GetCollectionRecord(false))
            C().CreateDefaultCollectionRecord();
        GDataWorld* world = Brain().GetDataWorld();
        mLatest = dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(world->NewDefaultDataSet()));
        mLatest->SetLatest(true);
        GMessenger::ClearPendingMessages();
    }
    ~JotSources() override
    {
        // The sources' devices still talk to the library while they go.
        DeleteBrain();
        GMessenger::ClearPendingMessages();
        Clock() = nullptr;
    }

    JotController& C() { return *mFactory.controller; }
    JotServer& Server() { return *mFactory.server; }
    GCollectionRecord& Record() { return *C().GetCollectionRecord(true); }

    // Device names of this process: the device mutexes are named after them,
    // and test programs run side by side.
    static std::string Name(const std::string& base) { return base + "-" + std::to_string(getpid()); }
    SimulatedJotIO::Device& Attach(int product, const std::string& base)
    {
        return mLibrary.AddDevice(kMaker, product, Name(base));
    }
    static GPortRef Port(int product, const std::string& base)
    {
        const std::wstring name = GTextUtils::ConvertNarrowToWide(Name(base));
        return GPortRef(GPortRef::kUSB, name, name, kMaker, product);
    }
    // A source the server makes on a newly attached device of the product.
    template <class Source>
    Source* Make(int type, int product, const std::string& base)
    {
        Attach(product, base);
        const GPortRef port = Port(product, base);
        const int id = Server().NewDUDSource(type, &port);
        auto* source = dynamic_cast<Source*>(GStdObject::GetObjectPtrFromID(id));
        EXPECT_NE(nullptr, source);
        return source;
    }
    Wren* MakeWren(const std::string& base = "wren") { return Make<Wren>(33, kWrenProduct, base); }
    Probe* MakeProbe(const std::string& base = "probe") { return Make<Probe>(35, kProbeProduct, base); }
    Detector* MakeDetector(const std::string& base = "md") { return Make<Detector>(36, kDetectorProduct, base); }
    // A source without a device, as the user adds one.
    template <class Source>
    Source* MakeOffline()
    {
        auto* source = new Source(&Server());
        Server().AddSource(source);
        return source;
    }

    // The parameter bytes of every send of the command, in order.
    std::vector<std::vector<unsigned char>> Sent(int command) const
    {
        std::vector<std::vector<unsigned char>> sent;
        for (const SimulatedJotIO::Call& call : mLibrary.Calls())
            if ((call.name == "JotSendCmd" || call.name == "JotSendCmdAndGetResponse") &&
                static_cast<int>(call.arguments.at(0)) == command)
                sent.push_back(call.bytes);
        return sent;
    }
    int Count(int command) const { return static_cast<int>(Sent(command).size()); }
    // The controller's messages 267 (remove a troubled source) waiting.
    static int TroublePosted(int sourceID)
    {
        int posted = 0;
        for (const SPendingMessage& record : GMessenger::sPendingMessages)
            if (record.message == 267 && record.target == 4 && record.data &&
                *static_cast<const int*>(record.data) == sourceID)
                ++posted;
        return posted;
    }

    Factory mFactory;
    TestFolder mCatalogue;
    GDataSet* mLatest = nullptr;
    SimulatedJotIO mLibrary;
};
} // namespace jot_test
