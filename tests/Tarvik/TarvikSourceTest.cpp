// The Tarvik source against a simulated Tarvik on a pseudo-terminal: the
// real serial transport carries its commands, the peer answers the status,
// the channel readings and logs what it was sent.
#include "AssertionTesting.h"
#include "BrainFixture.h"
#include "ChildProcess.h"
#include "ControllerDouble.h"
#include "GApplicationBrain.h"
#include "GFirmwareUpdaterTarvik.h"
#include "GPreferences.h"
#include "GSerialDevice.h"
#include "GSourceServer.h"
#include "GTimeUtils.h"
#include "GTopLevelObjectFactory.h"
#include "GUSBTarvikDevice.h"
#include "ModalDialogs.h"
#include "PlatformMutex.h"
#include "SSensorRecord.h"
#include "TarvikPeer.h"
#include "TraceCapture.h"
#include "ZIVASensor.h"
#include "ZIVATarvikSource.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
const int kSerialType = 47;
const int kUSBType = 50;

// A controller whose drop-counter calibration the test switches.
class TarvikController : public TestDUDBrain
{
public:
    bool IsDropCounterCalibrationRunning() const override { return mDropCounter; }
    bool mDropCounter = false;
};

// A serial transport that records how it is set up.
class RecordingSerial : public GSerialDevice
{
public:
    explicit RecordingSerial(const GPortRef* port) : GSerialDevice(kSerialType, nullptr, port) {}
    void SetReadTimeoutMs(int milliseconds) override
    {
        mCalls.push_back("timeout " + std::to_string(milliseconds));
        GSerialDevice::SetReadTimeoutMs(milliseconds);
    }
    int SetLineParams(int parity, int dataBits, int stopBits) override
    {
        mCalls.push_back("line " + std::to_string(parity) + " " + std::to_string(dataBits) + " " +
                         std::to_string(stopBits));
        return 0;
    }
    int SetQueueSizes(int size) override
    {
        mCalls.push_back("queues " + std::to_string(size));
        return 0;
    }
    int SetBaudRate(int rate) override
    {
        mCalls.push_back("baud " + std::to_string(rate));
        return 0;
    }
    std::vector<std::string> mCalls;
};

class TarvikSource : public BrainFixture
{
protected:
    struct Factory : GTopLevelObjectFactory
    {
        ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override
        {
            return controller = new TarvikController;
        }
        mutable TarvikController* controller = nullptr;
    };

    TarvikSource()
    {
        MakeBrain(mFactory);
        // The transports time their reads by the real clock.
        GTimeUtils::SetMillisecondClock(nullptr);
    }

    TarvikController& Controller() { return *mFactory.controller; }

    // A source on the port, listed by the controller; the server owns it.
    ZIVATarvikSource* MakeSource(const GPortRef* port = nullptr)
    {
        auto* source = new ZIVATarvikSource(Brain().GetSourceServer());
        Brain().GetSourceServer()->AddSource(source);
        Controller().AddSource(source);
        if (port)
            source->InitDevice(port);
        return source;
    }
    // A source connected to the peer as the controller connects one.
    ZIVATarvikSource* Connect(const TarvikPeer& peer)
    {
        ZIVATarvikSource* source = MakeSource(&peer.Port());
        source->OpenDevice(&peer.Port());
        EXPECT_TRUE(source->IsDeviceOpen());
        source->ConfigureSerialDevice();
        return source;
    }

    Factory mFactory;
};

std::vector<std::string> Tail(const std::vector<std::string>& commands, size_t from)
{
    return from <= commands.size()
               ? std::vector<std::string>(commands.begin() + static_cast<long>(from), commands.end())
               : std::vector<std::string>();
}
} // namespace

TEST_F(TarvikSource, MakesTheTransportOfThePortType)
{
    ZIVATarvikSource* source = MakeSource();
    const GPortRef serial(GPortRef::kSerial, L"/dev/ttyS9", L"/dev/ttyS9");
    source->InitDevice(&serial);
    ASSERT_NE(nullptr, source->GetDeviceIO());
    EXPECT_EQ(kSerialType, source->GetDeviceIO()->GetType());
    EXPECT_NE(nullptr, dynamic_cast<GSerialDevice*>(source->GetDeviceIO()));
    EXPECT_EQ(L"/dev/ttyS9", source->GetPortRef().GetDisplayName());

    const GPortRef usb(GPortRef::kUSB, L"3 USB", L"3 USB");
    source->InitDevice(&usb);
    ASSERT_NE(nullptr, dynamic_cast<GUSBTarvikDevice*>(source->GetDeviceIO()));
    EXPECT_EQ(kUSBType, source->GetDeviceIO()->GetType());

    const GPortRef other(3, L"elsewhere", L"elsewhere");
    source->InitDevice(&other);
    EXPECT_EQ(nullptr, source->GetDeviceIO());
    const GPortRef unnamed(GPortRef::kSerial, L"", L"");
    source->InitDevice(&unnamed);
    EXPECT_EQ(nullptr, source->GetDeviceIO());
}

TEST_F(TarvikSource, SetsTheSerialLineUpInOrder)
{
    const GPortRef port(GPortRef::kSerial, L"/dev/ttyS9", L"/dev/ttyS9");
    RecordingSerial serial(&port);
    MakeSource()->ConfigureSerialDevice(&serial);
    EXPECT_EQ((std::vector<std::string>{"timeout 0", "line 0 3 0", "queues 65536", "baud 38400"}),
              serial.mCalls);
}

TEST_F(TarvikSource, ConnectsTestsAndPreparesTheInterface)
{
    TarvikPeer peer({"good"});
    ZIVATarvikSource* source = Connect(peer);
    EXPECT_EQ(0, source->DUDTestConnection());
    EXPECT_DOUBLE_EQ(6.05, source->GetFirmwareVersion());
    EXPECT_EQ(L"31415", source->GetDeviceID());
    ASSERT_TRUE(peer.WaitForCommands(2));
    const size_t before = peer.Commands().size();
    source->PrepareInterface();
    ASSERT_TRUE(peer.WaitForCommands(before + 3));
    EXPECT_EQ((std::vector<std::string>{"s", "s", "s{102,-1}"}), Tail(peer.Commands(), before));
    EXPECT_TRUE(source->IsPoweredOn());
}

TEST_F(TarvikSource, KeepsOnlyAValidStatus)
{
    struct Case
    {
        const char* scenario;
        bool valid;
        int requests;
        const wchar_t* trace;
    };
    for (const Case& c :
         {Case{"good", true, 1, nullptr},
          Case{"short", true, 2, L"Num bytes returned in GetStatus() was 0! Sending another"},
          Case{"badcheck", false, 1, L"Bad Status"}, Case{"sixteen", false, 1, L"Bad Status"}})
    {
        SCOPED_TRACE(c.scenario);
        TarvikPeer peer({c.scenario});
        ZIVATarvikSource* source = Connect(peer);
        const TraceCapture traces;
        EXPECT_EQ(c.valid, source->GetStatus());
        int requests = 0;
        for (const std::string& command : peer.Commands())
            requests += command == "s{7}" ? 1 : 0;
        EXPECT_EQ(c.requests, requests);
        if (c.trace)
        {
            EXPECT_NE(std::wstring::npos, traces.Text().find(c.trace)) << traces.Text();
        }
        if (c.valid)
        {
            EXPECT_EQ(8888.0, source->GetLastStatusValue(3));
            EXPECT_EQ(31415.0, source->GetLastStatusValue(16));
        }
        else
            for (int index : {0, 3, 16})
                EXPECT_TRUE(std::isnan(source->GetLastStatusValue(index)));
        source->DeleteDevice();
    }
}

TEST_F(TarvikSource, ASilentInterfaceHasNoStatusAndPassesItsBattery)
{
    TarvikPeer peer({"silent"});
    ZIVATarvikSource* source = Connect(peer);
    EXPECT_TRUE(std::isnan(source->GetLastStatusValue(2))) << "nothing held before";
    const TraceCapture traces;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(source->GetStatus());
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    EXPECT_GE(elapsed, 6000) << "two reads of 3000 ms";
    EXPECT_NE(std::wstring::npos, traces.Text().find(L"nBytes != kNum"));
    EXPECT_TRUE(source->IsBatteryStatusOK());
}

TEST_F(TarvikSource, ReportsALowBattery)
{
    TarvikPeer good({"good"});
    EXPECT_TRUE(Connect(good)->IsBatteryStatusOK());
    TarvikPeer low({"good", "battery=1"});
    EXPECT_FALSE(Connect(low)->IsBatteryStatusOK());
}

TEST_F(TarvikSource, ChoosesItsCommandDelays)
{
    struct Case
    {
        const char* setting;
        int delay;
    };
    for (const Case& c : {Case{"1500", 1000}, Case{"-5", 1000}, Case{"0", 0}, Case{"200", 200}})
    {
        SetSetting("ZUZI_TARVIK_SERIAL_MS_TIMEOUT", c.setting);
        ZIVATarvikSource* source = MakeSource();
        EXPECT_EQ(c.delay, source->GetSerialCommandDelay()) << c.setting;
        EXPECT_EQ(5, source->GetCommandDelay()) << "no transport";
        const GPortRef serial(GPortRef::kSerial, L"/dev/ttyS9", L"/dev/ttyS9");
        source->InitDevice(&serial);
        EXPECT_EQ(c.delay, source->GetCommandDelay()) << c.setting;
        EXPECT_EQ(500, source->GetSlowCommandDelay());
        const GPortRef usb(GPortRef::kUSB, L"3 USB", L"3 USB");
        source->InitDevice(&usb);
        EXPECT_EQ(5, source->GetCommandDelay());
        EXPECT_EQ(5, source->GetSlowCommandDelay());
    }
    ZIVATarvikSource* source = MakeSource();
    EXPECT_FALSE(source->IsFastPeriod(0.004));
    EXPECT_TRUE(source->IsFastPeriod(0.0039));
}

TEST_F(TarvikSource, TurnsChannelsOffAndKnowsTheirTypes)
{
    SetSetting("ZUZI_TARVIK_SERIAL_MS_TIMEOUT", "0");
    TarvikPeer peer({"good"});
    ZIVATarvikSource* source = Connect(peer);
    EXPECT_EQ(4, source->TurnOffChannel(4, false));
    source->TurnOffChannel(4, true);
    source->TurnOffChannel(2, false);
    ASSERT_TRUE(peer.WaitForCommands(2));
    EXPECT_EQ((std::vector<std::string>{"s{1,4,0}", "s{1,2,0}"}), peer.Commands());
    for (int channel = 1; channel <= 6; ++channel)
    {
        EXPECT_EQ(channel <= 4 ? 0 : 1, source->DUDGetChannelType(channel)) << channel;
        EXPECT_EQ(channel <= 4, source->IsAnalogChannel(channel));
        EXPECT_EQ(channel >= 5, source->IsSonicChannel(channel));
        EXPECT_EQ(channel == 4, source->IsTenVoltChannel(channel));
    }
}

TEST_F(TarvikSource, AveragesTheReadingsThatAnswered)
{
    SetSetting("ZUZI_TARVIK_SERIAL_MS_TIMEOUT", "0");
    {
        TarvikPeer peer({"lose", "reading=1.5"});
        ZIVATarvikSource* source = Connect(peer);
        double value = 0;
        source->ReadChannelInputValue(1, &value, 3);
        EXPECT_DOUBLE_EQ(1.5, value) << "one reply of three lost";
        int readings = 0;
        for (const std::string& command : peer.Commands())
            readings += command == "s{9,1}" ? 1 : 0;
        EXPECT_EQ(3, readings);
    }
    {
        TarvikPeer peer({"silent"});
        ZIVATarvikSource* source = Connect(peer);
        double value = 0;
        source->ReadChannelInputValue(1, &value, 2);
        EXPECT_TRUE(std::isnan(value)) << "nothing answered is no reading";
        source->DeleteDevice();
        source->ReadChannelInputValue(1, &value, 1);
        EXPECT_EQ(0.0, value) << "no transport";
    }
}

TEST_F(TarvikSource, CorrectsAMotionDetectorForTheAir)
{
    SetSetting("ZUZI_TARVIK_SERIAL_MS_TIMEOUT", "0");
    TarvikPeer peer({"good", "reading=1.0"});
    ZIVATarvikSource* source = Connect(peer);
    Controller().AddSensor(source->GetID(), 5, L"MD");
    GetAppPrefs()->mTemperature = 26.37;
    GetAppPrefs()->mTemperatureUnits = 0;
    double value = 0;
    source->ReadChannelInputValue(5, &value, 1);
    EXPECT_NEAR(1.0489, value, 1e-9);
}

TEST_F(TarvikSource, ChoosesThePowerMode)
{
    SetSetting("ZUZI_TARVIK_SERIAL_MS_TIMEOUT", "0");
    TarvikPeer peer({"good"});
    ZIVATarvikSource* source = Connect(peer);
    size_t seen = 0;
    auto last = [&]
    {
        const std::vector<std::string> commands = peer.Commands();
        std::vector<std::string> tail = Tail(commands, seen);
        seen = commands.size();
        return tail;
    };
    auto apply = [&]
    {
        const size_t before = peer.Commands().size();
        source->ApplyPowerMode();
        EXPECT_TRUE(peer.WaitForCommands(before + 1));
        return last();
    };
    EXPECT_EQ(std::vector<std::string>{"s{102,-1}"}, apply()) << "enhanced timing";
    EXPECT_TRUE(source->IsPoweredOn());

    source->SetEnhancedTiming(false);
    EXPECT_EQ(std::vector<std::string>{"s{102,0}"}, apply());
    EXPECT_FALSE(source->IsPoweredOn());

    ZIVASensor* warm = Controller().AddSensor(source->GetID(), 1, L"Warm");
    SSensorRecord record = warm->GetSensorMapRecord();
    record.warmUpTime = 30;
    warm->SetSensorMapRecord(record);
    EXPECT_EQ(std::vector<std::string>{"s{102,-1}"}, apply()) << "a sensor warming up";
    record.warmUpTime = 0;
    record.channelType = 2;
    warm->SetSensorMapRecord(record);
    EXPECT_EQ(std::vector<std::string>{"s{102,-1}"}, apply()) << "an output";
    record.channelType = 0;
    warm->SetSensorMapRecord(record);
    EXPECT_EQ(std::vector<std::string>{"s{102,0}"}, apply());
    source->SetAnalogOutputActive(true);
    EXPECT_EQ(std::vector<std::string>{"s{102,-1}"}, apply()) << "the analog output runs";
    source->SetAnalogOutputActive(false);

    Controller().mDropCounter = true;
    source->SetEnhancedTiming(true);
    source->ApplyPowerMode();
    source->TurnOffChannel(1, false);
    ASSERT_TRUE(peer.WaitForCommands(seen + 1));
    EXPECT_EQ(std::vector<std::string>{"s{1,1,0}"}, last()) << "nothing during a drop-counter calibration";
}

TEST_F(TarvikSource, PowersDownWhenTheTransportGoes)
{
    SetSetting("ZUZI_TARVIK_SERIAL_MS_TIMEOUT", "0");
    {
        TarvikPeer peer({"good"});
        ZIVATarvikSource* source = Connect(peer);
        source->DeleteDevice();
        EXPECT_EQ(nullptr, source->GetDeviceIO());
        ASSERT_TRUE(peer.WaitForCommands(1));
        EXPECT_EQ(std::vector<std::string>{"s{102,0}"}, peer.Commands());
    }
    TarvikPeer peer({"good"});
    ZIVATarvikSource* source = Connect(peer);
    peer.End();
    const TraceCapture traces;
    source->DeleteDevice();
    EXPECT_EQ(nullptr, source->GetDeviceIO());
    EXPECT_NE(std::wstring::npos, traces.Text().find(L"Failure Powering down Tarvik")) << traces.Text();
}

TEST_F(TarvikSource, ResetsStopsAndReinitializesTheInterface)
{
    SetSetting("ZUZI_TARVIK_SERIAL_MS_TIMEOUT", "0");
    TarvikPeer peer({"good"});
    ZIVATarvikSource* source = Connect(peer);
    source->ResetInterface();
    source->Stop();
    source->ReinitializeInterface();
    ASSERT_TRUE(peer.WaitForCommands(9));
    EXPECT_EQ((std::vector<std::string>{"s{0}", "s{6,0}", "s{0}", "s", "s{102,-1}", "s", "s{401,0,0,0,5}", "s",
                                        "s{7}"}),
              peer.Commands());
    EXPECT_EQ(31415.0, source->GetLastStatusValue(16)) << "the status read last";
}

TEST_F(TarvikSource, IdentifiesItselfAndSetsItsSleep)
{
    SetSetting("ZUZI_TARVIK_SERIAL_MS_TIMEOUT", "0");
    TarvikPeer peer({"good"});
    ZIVATarvikSource* source = Connect(peer);
    source->Identify();
    ASSERT_TRUE(peer.WaitForCommands(70));
    const std::vector<std::string> commands = peer.Commands();
    ASSERT_EQ(70u, commands.size());
    EXPECT_EQ("s{1999,100,255,150,255,200,255}", commands[0]);
    EXPECT_EQ("s{1998,1,1}", commands[1]);
    EXPECT_EQ("s{1998,1,0}", commands[2]);
    EXPECT_EQ("s{1998,3,0}", commands[6]);
    EXPECT_EQ("s{1999,190,255,285,255,245,255}", commands[63]);
    source->PrepareForSleep(L"3");
    ASSERT_TRUE(peer.WaitForCommands(71));
    EXPECT_EQ("s{6,5,3}", peer.Commands().back());
}

TEST_F(TarvikSource, ShowsTheLastErrorValueOnMessage19)
{
    SetSetting("ZUZI_TARVIK_SERIAL_MS_TIMEOUT", "0");
    TarvikPeer peer({"good"});
    ZIVATarvikSource* source = Connect(peer);
    const ScopedMessageBoxLog boxes;
    EXPECT_EQ(0, Controller().Message(19, nullptr));
    ASSERT_EQ(1u, boxes.Texts().size());
    EXPECT_EQ(source->GetSourceDescription(false) +
                  L" Error value from status (appendix B in Tarvik tech Ref): 42",
              boxes.Texts()[0]);
    // The application hands the id on to the controller.
    Brain().Message(19, nullptr);
    EXPECT_EQ(2u, boxes.Texts().size());
}

TEST_F(TarvikSource, ItsStatusMutexIsItsOwn)
{
    SetSetting("ZUZI_TARVIK_SERIAL_MS_TIMEOUT", "0");
    TarvikPeer peer({"good"});
    ZIVATarvikSource* source = Connect(peer);
    // Another instance's source with the same ID holds a mutex of the name.
    const std::wstring name = source->GetStatusMutexName();
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    std::thread other(
        [&]
        {
            void* mutex = PlatformMutex::Create(name);
            held = PlatformMutex::TryLock(mutex, 1000);
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (held)
                PlatformMutex::Release(mutex);
            PlatformMutex::Destroy(mutex);
        });
    while (!held)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(source->GetStatus());
    EXPECT_EQ(31415.0, source->GetLastStatusValue(16));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    release = true;
    other.join();
    PlatformMutex::RemoveSharedName(name);
}

TEST_F(TarvikSource, FindsTheNewestFirmwareOnceForTheRun)
{
    for (const char* name : {"base-nm605000.hex", "base-nm606270.hex"})
        std::ofstream(std::filesystem::path(GTextUtils::ConvertWideToNarrow(SupportFolder())) / name)
            << ":00\n";
    TarvikPeer old({"good", "firmware=6.05"});
    TarvikPeer current({"good", "firmware=6.0627"});
    // The path and version are kept for the rest of the process.
    const int result = RunInChild(
        [&]
        {
            ZIVATarvikSource* first = Connect(old);
            ZIVATarvikSource* second = Connect(current);
            if (first->DUDTestConnection() != 0 || second->DUDTestConnection() != 0)
                return 1;
            if (first->GetFirmwareFilePath() != L"base-nm606270.hex" ||
                first->GetFirmwareFileVersion() != 6.0627)
                return 2;
            if (!first->IsFirmwareUpdateAvailable() || first->IsFirmwareVersionOK())
                return 3;
            if (second->IsFirmwareUpdateAvailable() || !second->IsFirmwareVersionOK())
                return 4;
            // Found once: a newer file later is not looked for.
            std::ofstream(std::filesystem::path(GTextUtils::ConvertWideToNarrow(SupportFolder())) /
                          "base-nm607000.hex")
                << ":00\n";
            if (second->GetFirmwareFileVersion() != 6.0627 ||
                second->GetFirmwareFilePath() != L"base-nm606270.hex")
                return 5;
            std::unique_ptr<GFirmwareUpdater> updater(first->CreateFirmwareUpdater());
            if (!dynamic_cast<GFirmwareUpdaterTarvik*>(updater.get()))
                return 6;
            return 0;
        });
    EXPECT_EQ(0, result);
}

TEST_F(TarvikSource, GivesItsFixedAnswers)
{
    ZIVATarvikSource* source = MakeSource();
    EXPECT_TRUE(source->HasAnalogOutput());
    EXPECT_TRUE(source->CanUpdateFirmware());
    EXPECT_TRUE(source->SupportsRemoteSetup());
    EXPECT_FALSE(source->KeepsRemoteDataAfterRetrieval());
    EXPECT_EQ(0, source->GetRemoteRetrievalKind());
    EXPECT_TRUE(source->CanDisableSensorsForRemoteData());
    EXPECT_TRUE(source->NeedsSleepCommand());
    EXPECT_EQ(0x2FFF, source->GetMaxStoredPoints());
    EXPECT_EQ(4, source->GetNumAnalogChannels());
    EXPECT_EQ(1, source->GetFirstChannelIndex());
    EXPECT_EQ(6, source->GetLastChannelIndex());
    EXPECT_DOUBLE_EQ(6.0626, source->GetRequiredFirmwareVersion());
    EXPECT_EQ(L"base-nm*.hex", source->GetFirmwareFilePattern());
    EXPECT_EQ(L"LastStatusMutex" + std::to_wstring(source->GetID()), source->GetStatusMutexName());
    // No peer runs here: a death test's child would hand its peer the
    // status pipe, and the parent would wait for ever.
    EXPECT_ASSERTION(source->DUDGetChannelType(7), "ZIVATarvikSource::DUDGetChannelType");
}
