// The ground of the Tarvik source tests that talk to a simulated Tarvik: a
// brain whose acquisition controller is a double the test gives sensors and
// a collection record, the sensor catalogue of the support folder, and
// sources connected to a peer on a pseudo-terminal or the simulated USB kit.
#pragma once

#include "BrainFixture.h"
#include "ControllerDouble.h"
#include "GApplicationBrain.h"
#include "GSourceServer.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "Jungo.h"
#include "SSensorRecord.h"
#include "SimulatedUSBKit.h"
#include "TarvikPeer.h"
#include "ZIVASensor.h"
#include "ZIVASensorMap.h"
#include "ZIVATarvikSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A Tarvik source whose logged-data answer the test sets, as the remote
// logging check would.
class TestTarvikSource : public ZIVATarvikSource
{
public:
    using ZIVATarvikSource::ZIVATarvikSource;
    void HoldLoggedData(bool held)
    {
        mRemoteDataChecked = true;
        mRemoteDataAvailable = held;
    }
};

class TarvikSourceFixture : public BrainFixture
{
protected:
    struct Factory : GTopLevelObjectFactory
    {
        ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return controller = new TestDUDBrain; }
        mutable TestDUDBrain* controller = nullptr;
    };

    TarvikSourceFixture()
    {
        // No pause after a command on the serial line: the tests stay quick.
        SetSetting("ZUZI_TARVIK_SERIAL_MS_TIMEOUT", "0");
        MakeBrain(mFactory);
        // The transports time their reads by the real clock.
        GTimeUtils::SetMillisecondClock(nullptr);
        EXPECT_TRUE(ZIVASensorMap::LoadMapFromFolder(SupportFolder()));
    }
    ~TarvikSourceFixture() override
    {
        DeleteBrain();
        if (mKitSetUp)
        {
            for (PlatformUSBKit::DeviceHandle handle : Jungo::GetAttachedHandles())
                mKit.Unplug(handle);
            Jungo::ShutDownKit();
        }
    }

    TestDUDBrain& Controller() { return *mFactory.controller; }

    // The simulated USB kit, set up on first use.
    SimulatedUSBKit& Kit()
    {
        if (!mKitSetUp)
            mKitSetUp = Jungo::SetUpKit();
        EXPECT_TRUE(mKitSetUp);
        return mKit;
    }

    // A source listed by the controller; the server owns it.
    TestTarvikSource* MakeSource()
    {
        auto* source = new TestTarvikSource(Brain().GetSourceServer());
        Brain().GetSourceServer()->AddSource(source);
        Controller().AddSource(source);
        return source;
    }
    // A source connected to the peer as the controller connects one.
    TestTarvikSource* Connect(const TarvikPeer& peer)
    {
        TestTarvikSource* source = MakeSource();
        source->InitDevice(&peer.Port());
        source->OpenDevice(&peer.Port());
        EXPECT_TRUE(source->IsDeviceOpen());
        source->ConfigureSerialDevice();
        return source;
    }
    // A sensor of the catalogue entry on the channel of the source, in the
    // entry's first calibration.
    ZIVASensor* AddSensor(const ZIVASource* source, int channel, const std::wstring& idName)
    {
        ZIVASensor* sensor = Controller().AddSensor(source->GetID(), channel, idName);
        SSensorRecord record;
        EXPECT_TRUE(ZIVASensorMap::FindSensorRecordByName(idName, &record))
            << GTextUtils::ConvertWideToNarrow(idName);
        sensor->SetSensorMapRecord(record);
        if (!record.calibrations.empty())
            sensor->SetCurrentCalibration(record.calibrations.front());
        return sensor;
    }

    // The commands the peer received from the index on.
    static std::vector<std::string> From(const TarvikPeer& peer, size_t index)
    {
        const std::vector<std::string> commands = peer.Commands();
        return index <= commands.size()
                   ? std::vector<std::string>(commands.begin() + static_cast<long>(index), commands.end())
                   : std::vector<std::string>();
    }
    // A command text as the peer logs it: without its carriage return.
    static std::string Logged(const std::string& command)
    {
        return !command.empty() && command.back() == '\r' ? command.substr(0, command.size() - 1) : command;
    }

    Factory mFactory;

private:
    SimulatedUSBKit mKit;
    ScopedUSBKit mInstalled{mKit};
    bool mKitSetUp = false;
};
