// The ground of the Probetrix source tests: the real controller and source
// server, whose Probetrix sources are the real ones with pauses that take no
// time; devices over the simulated NI-DAQmx library; a small catalogue of
// Probetrix sensors; and a latest data set.
#pragma once

#include "BrainFixture.h"
#include "SimulatedDAQmx.h"
#include "TestFolder.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GMessenger.h"
#include "GPortRef.h"
#include "GProbetrixDevice.h"
#include "GSourceServer.h"
#include "GTextUtils.h"
#include "GTopLevelObjectFactory.h"
#include "ZIVABrain.h"
#include "ZIVAProbetrixSource.h"
#include "ZIVASensor.h"
#include "ZIVASensorMap.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include <unistd.h>

namespace probetrix_test
{
// The source behaves as the real one except that its pauses return at once. The time it asked for
// is added up, so a test can check the length of a pause without waiting for it.
class PacedProbetrix : public ZIVAProbetrixSource
{
public:
    using ZIVAProbetrixSource::ZIVAProbetrixSource;
    // Atomic, so that one thread can add a pause while another reads the sum.
    std::atomic<unsigned> mPausedMs{0};

protected:
    void SleepMs(unsigned milliseconds) override { mPausedMs += milliseconds; }
};

class Controller : public ZIVABrain
{
public:
    // Automatic setup does nothing here, so it cannot add interfaces or sensors beside those a
    // test makes.
    void AutoSetupAllLiveInterfaces(bool) override {}
    // As if a collection ran.
    bool IsCollecting() const override { return mCollecting || ZIVABrain::IsCollecting(); }
    // Setting this makes the controller report a collection without running one. Left false, the
    // real state decides, so timed runs work as usual.
    bool mCollecting = false;

protected:
    void WaitMilliseconds(unsigned) override {}
};

class Server : public GSourceServer
{
public:
    using GSourceServer::GSourceServer;
    GDataSource* NewSource(int type, GStdObject* parent) override
    {
        // Only the Probetrix type is swapped for the paced source; other types go to the real
        // server. A test that wants the real Probetrix source can call the base class's version by
        // its qualified name.
        if (type == ZIVAProbetrixSource::kSourceType)
            return new PacedProbetrix(parent);
        return GSourceServer::NewSource(type, parent);
    }
};

inline const char* Catalogue()
{
    auto sensor = [](const char* name, int base, const char* type, const char* channel, const char* defaults)
    {
        // The sensors share one calibration with K0 1 and K1 2, so a raw step of 1 shows as a step
        // of 2. Calibrated values thus differ visibly from raw ones.
        return std::string("<Sensor ID_Name=\"") + name + "\" BaseID=\"" + std::to_string(base) +
               "\" NumAutoIDs=\"1\" Type=\"" + type + "\" CHType=\"" + channel + "\" LongName=\"" + name +
               "\" ColumnName=\"" + name + "\" ShortColumnName=\"" + name + "\" Units=\"V\">" +
               "<ProbetrixSourceSupported>1</ProbetrixSourceSupported>" + defaults +
               "<CalibrationList DefaultIndex=\"0\" DefaultCalIDName=\"\">"
               "<Calibration IDName=\"c\" Units=\"V\"><Equation Type=\"1\" K0=\"1\" K1=\"2\"/></Calibration>"
               "</CalibrationList></Sensor>\n";
    };
    // FIVE and DROP share number 2, so a number names a sensor only together with the channel
    // type, analog or digital. GATE and DROP have the same type but different MaxDelta values. The
    // text is built once and kept, so the returned pointer stays valid.
    static const std::string text =
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SensorMap Version=\"1.0\">\n") +
        sensor("FIVE", 2, "Analog5V", "analog-in", "") + sensor("TEN", 16, "Analog10V", "analog-in", "") +
        sensor("GATE", 4, "Photogate", "digital-in", "<CollectDefaults><MaxDelta>0.05</MaxDelta></CollectDefaults>") +
        sensor("DROP", 2, "Photogate", "digital-in",
               "<CollectDefaults><MaxDelta>0.005</MaxDelta></CollectDefaults>") +
        sensor("MD", 3, "MD", "digital-in", "<CollectDefaults><MaxDelta>0.5</MaxDelta></CollectDefaults>") +
        sensor("LINE", 5, "DigitalOut", "digital-out", "") + "</SensorMap>\n";
    return text.c_str();
}

class ProbetrixSources : public BrainFixture
{
protected:
    struct Factory : GTopLevelObjectFactory
    {
        ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return controller = new Controller; }
        GSourceServer* CreateSourceServer(GApplicationBrain& brain) const override
        {
            return server = new Server(&brain);
        }
        // The create methods are const, so the pointers they note down must be mutable. They give
        // the tests typed access and do not own the objects.
        mutable Controller* controller = nullptr;
        mutable Server* server = nullptr;
    };

    ProbetrixSources()
    {
        // The brain is made first because it fills the factory's pointers, and C() and Srv()
        // dereference those without a check.
        MakeBrain(mFactory);
        TestFolder::WriteBytes(mCatalogue.Path() / "sensormap.xml", Catalogue());
        EXPECT_TRUE(ZIVASensorMap::LoadMapFromFolder(mCatalogue.Wide("")));
        if (!C().GetCollectionRecord(false))
            C().CreateDefaultCollectionRecord();
        GDataWorld* world = Brain().GetDataWorld();
        mLatest = dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(world->NewDefaultDataSet()));
        mLatest->SetLatest(true);
        // Messages left from the setup are dropped so that a test meets only those it causes
        // itself.
        GMessenger::ClearPendingMessages();
    }
    // The brain is deleted in this body and not left to the base class, whose destructor runs only
    // after the simulated library, a member here, is gone.
    ~ProbetrixSources() override
    {
        // The sources' devices still talk to the library while they go.
        DeleteBrain();
        GMessenger::ClearPendingMessages();
    }

    Controller& C() { return *mFactory.controller; }
    Server& Srv() { return *mFactory.server; }
    GCollectionRecord& Record() { return *C().GetCollectionRecord(true); }

    // Device names of this process: the device mutexes are named after them,
    // and test programs run side by side.
    static std::string Name(const std::string& base) { return base + "-" + std::to_string(getpid()); }
    static GPortRef Port(const std::string& base)
    {
        // The process ID is part of both the port name and its display name, so the simulated
        // device must be added under the same Name(base).
        const std::wstring name = GTextUtils::ConvertNarrowToWide(Name(base));
        return GPortRef(GPortRef::kUSB, name, name);
    }
    // The physical channel of a device.
    static std::string Channel(const std::string& suffix, const std::string& base = "Dev")
    {
        return Name(base) + suffix;
    }
    PacedProbetrix* Make(const std::string& base = "Dev")
    {
        // The device is added before the source is made, because opening succeeds only for a
        // device the library lists.
        mDAQmx.AddDevice(Name(base));
        const GPortRef port = Port(base);
        const int id = Srv().NewDUDSource(ZIVAProbetrixSource::kSourceType, &port);
        auto* source = dynamic_cast<PacedProbetrix*>(GStdObject::GetObjectPtrFromID(id));
        EXPECT_NE(nullptr, source);
        return source;
    }
    ZIVASensor* Connect(ZIVASource* source, int channel, const std::wstring& name, int autoID)
    {
        EXPECT_TRUE(C().ConnectSensorToChannel(source->GetID(), channel, name, autoID, false));
        return C().GetSensorForChannelIndex(source->GetID(), channel);
    }

    Factory mFactory;
    TestFolder mCatalogue;
    GDataSet* mLatest = nullptr;
    SimulatedDAQmx mDAQmx;
};
} // namespace probetrix_test
