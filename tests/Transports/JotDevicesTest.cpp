// The Jot!-family devices over the JotIO library: the stand-in that reports
// the library absent, and over the simulated library the device base
// (opening, commands with their recovery, measurements, sensor memory,
// periods) and the Wren, Tyndrel and USB temperature probe devices.
#include "AssertionTesting.h"
#include "GDeviceIDs.h"
#include "TestMakerVendor.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GTyndrelDevice.h"
#include "GUSBDirectTempDevice.h"
#include "GUtils.h"
#include "GWrenDevice.h"
#include "LocalMutexTransport.h"
#include "ScopedFakeClock.h"
#include "SimulatedJotIO.h"
#include "TraceCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <thread>

namespace
{
// Each test drives a real device object while the simulated library logs the calls it gets and
// serves planted replies, queued values or memory pages. A check can therefore compare both the
// device's own result and the arguments that reached the library. Make registers a simulated
// device, builds a port reference to it and opens the device object, and Sim then reaches the same
// simulated device by name. A planted failure is used up by one call, so tests plant it after any
// setup that sends the same command and clear the log before counting. Time comes from the fake
// clock, which the tests advance by hand.
const int kVendor = kTestMakerVendorID;

// The devices with the protected hooks in reach.
template <class Device> class Reachable : public WithLocalMutex<Device>
{
public:
    // The using-declarations below name GWrenBaseDevice, so this template compiles only for
    // devices derived from it. They widen access and leave behaviour as it is.
    Reachable(int type, const GPortRef* port) : WithLocalMutex<Device>(type, nullptr, port) {}
    using GWrenBaseDevice::Handle;
    using GWrenBaseDevice::OSBytesAvailable;
    using GWrenBaseDevice::OSClose;
    using GWrenBaseDevice::OSOpen;
    using GWrenBaseDevice::OSRead;
    using GWrenBaseDevice::OSWrite;
};
using Wren = Reachable<GWrenDevice>;
using Tyndrel = Reachable<GTyndrelDevice>;
using Probe = Reachable<GUSBDirectTempDevice>;

// Members are destroyed in reverse order, the library first, then the ports, then the clock.
// Devices are locals of the test bodies, so they are gone before any of these, and a device still
// open at the end of a test can reach the library and its port.
class JotDevices : public ::testing::Test
{
protected:
    // Opens a device of the class over a simulated device of its product.
    template <class Device> std::unique_ptr<Device> Make(int type, int product, const std::string& name = "jot-1")
    {
        // This has to come before Open, which looks the device up in the library by this name.
        mLibrary->AddDevice(kVendor, product, name);
        // The device is handed a raw pointer to its port. Holding each reference through a
        // unique_ptr keeps that address valid when a later Make in the same test grows the vector.
        mPorts.push_back(std::make_unique<GPortRef>(GPortRef::kUSB, GTextUtils::ConvertNarrowToWide(name), L"Jot",
                                                    kVendor, product));
        auto device = std::make_unique<Device>(type, mPorts.back().get());
        // An ASSERT macro needs a function returning void, so a failed open is only recorded here
        // and the unopened device is still returned.
        EXPECT_EQ(0, device->Open(mPorts.back().get()));
        return device;
    }
    // The simulated device last added under the name.
    SimulatedJotIO::Device& Sim(const std::string& name = "jot-1") { return mLibrary->Named(name); }
    std::unique_ptr<Wren> MakeWren() { return Make<Wren>(GWrenDevice::kDeviceType, GWrenDevice::kProductID); }

    // Starting above zero lets tests tell an arrival time that was set from one still at 0.
    ScopedFakeClock mClock{5000};
    std::vector<std::unique_ptr<GPortRef>> mPorts;
    std::unique_ptr<SimulatedJotIO> mLibrary = std::make_unique<SimulatedJotIO>();
};
} // namespace

// --- The stand-in and listing ---

TEST_F(JotDevices, TheStandInListsNothingOpensNothingAndHasNoVersion)
{
    mLibrary.reset();
    EXPECT_TRUE(GWrenBaseDevice::GetAvailableDevices(kVendor, 3).empty());
    EXPECT_EQ(L"", GUtils::GetJotIOLibraryVersion());
    const GPortRef port(GPortRef::kUSB, L"wren", L"Wren", kVendor, 3);
    Wren wren(GWrenDevice::kDeviceType, &port);
    TraceCapture trace;
    EXPECT_EQ(-1, wren.Open(&port));
    EXPECT_NE(std::wstring::npos, trace.Text().find(L"Error opening device"));
    EXPECT_TRUE(GUSBDirectTempDevice::GetAvailableDevices().empty());
}

TEST_F(JotDevices, ListingAsksTheCountThenEachNamePassingOverOnesThatFail)
{
    // Three devices share product 3 and the second refuses its name, while the product 4 device
    // must not show up. The count is thus 3 and the list has two names.
    mLibrary->AddDevice(kVendor, 3, "wren-a");
    mLibrary->AddDevice(kVendor, 3, "wren-b").nameFails = true;
    mLibrary->AddDevice(kVendor, 4, "tyndrel");
    mLibrary->AddDevice(kVendor, 3, "wren-c");
    EXPECT_EQ((std::vector<std::wstring>{L"wren-a", L"wren-c"}), GWrenBaseDevice::GetAvailableDevices(kVendor, 3));
    ASSERT_EQ(1, mLibrary->Count("JotCountDevices"));
    EXPECT_EQ((std::vector<double>{kVendor, 3}), mLibrary->Calls("JotCountDevices")[0].arguments);
    // The index runs on after a failure: index 1 yields no name, yet index 2 is still asked for,
    // which is how wren-c gets into the list.
    const auto names = mLibrary->Calls("JotGetDeviceName");
    ASSERT_EQ(3u, names.size());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ((std::vector<double>{256, kVendor, 3, static_cast<double>(i)}), names[i].arguments);
}

// --- Opening and closing ---

TEST_F(JotDevices, OpeningPassesTheLocationAndIdsAndCallsAfterOpenOnce)
{
    // The two escaped bytes are one accented letter in UTF-8. The name is widened for the port
    // reference and must reach the library as the same bytes, so a lossy conversion on either side
    // shows up here.
    auto wren = Make<Wren>(GWrenDevice::kDeviceType, 3, "wren-\xC3\xA9");
    ASSERT_TRUE(wren->IsOpen());
    const auto opens = mLibrary->Calls("JotOpenDevice");
    ASSERT_EQ(1u, opens.size());
    EXPECT_EQ("wren-\xC3\xA9", opens[0].text);
    EXPECT_EQ((std::vector<double>{kVendor, 3, 0}), opens[0].arguments);
    const auto afterOpen = mLibrary->Calls("JotAfterOpen");
    ASSERT_EQ(1u, afterOpen.size());
    // The after-open call needs the handle that the open returned, so it can only follow a
    // successful open.
    EXPECT_EQ(wren->Handle(), afterOpen[0].handle);
    EXPECT_NE(0u, wren->Handle());

    EXPECT_EQ(0, wren->Close());
    EXPECT_EQ(0u, wren->Handle());
    EXPECT_EQ(1, mLibrary->Count("JotCloseDevice"));
    EXPECT_EQ(-1, wren->OSClose()) << "no handle";

    // The library's handle 0 is no device.
    mLibrary->Fail("JotOpenDevice", 0);
    // The same object is opened again after its close. The count of after-open calls staying at 1
    // shows that a handle of 0 ends the open before that step.
    EXPECT_EQ(-1, wren->Open(mPorts.back().get()));
    EXPECT_EQ(1, mLibrary->Count("JotAfterOpen"));
}

TEST_F(JotDevices, StreamHooksAndASecondOpenAreProgrammingErrors)
{
    auto wren = MakeWren();
    unsigned char bytes[4] = {};
    int length = 4;
    // The device is already open from MakeWren, which is what makes this direct call a second
    // open.
    EXPECT_ASSERTION(wren->OSOpen(mPorts.back().get()), "GWrenBaseDevice::OSOpen");
    // Traffic goes through the library's command and measurement calls, so the byte stream hooks
    // assert when called instead of returning an error code.
    EXPECT_ASSERTION(wren->OSRead(bytes, &length, 4), "GWrenBaseDevice::OSRead");
    EXPECT_ASSERTION(wren->OSWrite(bytes, &length), "GWrenBaseDevice::OSWrite");
    EXPECT_ASSERTION(wren->OSBytesAvailable(), "GWrenBaseDevice::OSBytesAvailable");
}

// --- Commands ---

TEST_F(JotDevices, SendCmdSetsTheStartTimeAndTracesAFailure)
{
    auto wren = MakeWren();
    // Moving the clock separates the time of the command from the time of opening, so the arrival
    // time checked below can only come from SendCmd.
    mClock.Advance(250);
    EXPECT_EQ(0, wren->SendCmd(24, nullptr, 0));
    EXPECT_EQ(mClock.Now(), wren->GetLatestArrivalTime());
    EXPECT_FALSE(wren->AreMeasurementsStarted()) << "only a replied 24 marks them started";

    mLibrary->FailCommand(24, 3);
    TraceCapture trace;
    // The library's own code, 3, is not passed on: callers see -1 and the trace names the command.
    EXPECT_EQ(-1, wren->SendCmd(24, nullptr, 0));
    EXPECT_NE(std::wstring::npos, trace.Text().find(L"\nError writing 24 cmd to wren.\n"));
}

TEST_F(JotDevices, AFailedCommandInTheRecoveryRangesResetsAndRestartsMeasurements)
{
    // The sent list holds the complete sequence of commands expected in the log, beginning with
    // the failing one.
    struct Case
    {
        int command;
        bool started;
        std::vector<int> sent;
    };
    // Commands 16, 24, 25 and 40 fail without recovery, while 17, 18, 23, 33 and 39 bring a reset,
    // command 26. Command 24 follows the reset only if measurements had been started: 17 on an
    // idle device gives 17, 26, and 18 on a started one gives 18, 26, 24.
    const Case cases[] = {
        {25, true, {25}},         {16, true, {16}},         {40, true, {40}},         {24, true, {24}},
        {17, false, {17, 26}},    {18, true, {18, 26, 24}}, {23, true, {23, 26, 24}}, {33, false, {33, 26}},
        {39, true, {39, 26, 24}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.command);
        // A fresh device for each case starts with the started flag clear, so no case inherits it
        // from the one before.
        auto wren = MakeWren();
        if (c.started)
        {
            ASSERT_EQ(0, wren->SendCmdAndGetResponse(24, nullptr, 0, nullptr, nullptr, 1000));
            EXPECT_TRUE(wren->AreMeasurementsStarted());
        }
        // The log is cleared and the failure planted only after measurements have started.
        // Otherwise the 24 sent above would appear in the expected list, and in the case of
        // command 24 it would use up the failure.
        mLibrary->ClearLog();
        mLibrary->FailCommand(c.command, 5);
        unsigned char reply[8] = {9};
        int length = 8;
        // The result stays -1 even when the reset and the restart both succeed, because recovery
        // readies the device but does not repeat the command.
        EXPECT_EQ(-1, wren->SendCmdAndGetResponse(c.command, nullptr, 0, reply, &length, 1000));
        EXPECT_EQ(8, length) << "a failure hands no length back";
        EXPECT_EQ(c.sent, mLibrary->Commands());
        const auto sends = mLibrary->Calls("JotSendCmdAndGetResponse");
        if (c.sent.size() > 1)
        {
            // The reset is given 10000 ms, not the 1000 ms the caller allowed for its own command.
            EXPECT_EQ((std::vector<double>{26, 0, 10000}), sends[1].arguments);
        }
        if (c.sent.size() > 2)
        {
            // Input and output are cleared once in the course of a recovery that restarts
            // measurements.
            EXPECT_EQ(1, mLibrary->Count("JotClearIO"));
            EXPECT_EQ((std::vector<double>{24, 0, 1000}), sends[2].arguments);
        }
        wren->Close();
    }
    // A failed reset goes no further.
    auto wren = MakeWren();
    ASSERT_EQ(0, wren->SendCmdAndGetResponse(24, nullptr, 0, nullptr, nullptr, 1000));
    mLibrary->ClearLog();
    mLibrary->FailCommand(18, 5);
    // With the reset failing too, 24 must not be sent although measurements had been started.
    mLibrary->FailCommand(26, 5);
    EXPECT_EQ(-1, wren->SendCmdAndGetResponse(18, nullptr, 0, nullptr, nullptr, 1000));
    EXPECT_EQ((std::vector<int>{18, 26}), mLibrary->Commands());
}

TEST_F(JotDevices, RepliesComeBackWithTheirLengthAndTheLastReplyFlag)
{
    auto wren = MakeWren();
    Sim().replies[48] = {1, 2, 3};
    unsigned char reply[8] = {};
    int length = 8;
    // The length works both ways: it goes in as the buffer's capacity, 8, and comes back as the
    // size of the reply, 3.
    EXPECT_EQ(0, wren->SendCmdAndGetResponse(48, nullptr, 0, reply, &length, 1000));
    EXPECT_EQ(3, length);
    EXPECT_EQ(3, reply[2]);

    const unsigned char parameter = 7;
    // SendCmd leaves the reply pending in the library, and GetNextCmdResponse fetches it as a
    // separate step.
    ASSERT_EQ(0, wren->SendCmd(48, &parameter, 1));
    // The buffer still holds the same three bytes from the first exchange, so without this the
    // checks below could pass on stale data.
    std::memset(reply, 0, sizeof reply);
    length = 8;
    int value = 0;
    bool last = false;
    EXPECT_EQ(0, wren->GetNextCmdResponse(reply, &length, &value, &last, 1000));
    EXPECT_EQ(3, length);
    EXPECT_EQ(2, reply[1]);
    EXPECT_TRUE(last);
    EXPECT_EQ(std::vector<unsigned char>{7}, mLibrary->Calls("JotSendCmd")[0].bytes);
    // Nothing more is pending.
    length = 8;
    EXPECT_EQ(-1, wren->GetNextCmdResponse(reply, &length, &value, &last, 1000));
    EXPECT_EQ(8, length);
}

// --- Measurements ---

TEST_F(JotDevices, RawMeasurementsComeOldestFirstAndSetTheLastValueAndTime)
{
    auto wren = MakeWren();
    wren->ClearDeviceIO();
    // A count of -1 asks for everything queued. On a new device that is nothing, and neither the
    // last value nor the arrival time is touched.
    EXPECT_TRUE(wren->ReadRawMeasurements(-1).empty());
    EXPECT_EQ(0, wren->GetLastRawMeasurement());
    EXPECT_EQ(0u, wren->GetLatestArrivalTime());

    for (std::int32_t v : {10, -20, 30, 40, 50})
        Sim().queue.emplace_back(mClock.Now(), v);
    // The values were queued 10 ms ago, so the check on the arrival time below shows that it is
    // the moment of the read and not the moment of queuing.
    mClock.Advance(10);
    // A limit of 3 takes the three oldest and leaves 40 and 50 for the next call. The last value
    // becomes 30, the newest of those returned and not the newest queued.
    EXPECT_EQ((std::vector<std::int32_t>{10, -20, 30}), wren->ReadRawMeasurements(3));
    EXPECT_EQ(30, wren->GetLastRawMeasurement());
    EXPECT_EQ(mClock.Now(), wren->GetLatestArrivalTime());
    EXPECT_EQ((std::vector<std::int32_t>{40, 50}), wren->ReadRawMeasurements(-1));
    EXPECT_EQ(50, wren->GetLastRawMeasurement());

    // Nothing queued: the last value stays.
    mClock.Advance(10);
    EXPECT_TRUE(wren->ReadRawMeasurements(-1).empty());
    EXPECT_EQ(50, wren->GetLastRawMeasurement());
    // The clock has moved 10 ms since the last read that returned values, and the empty read did
    // not move the arrival time along with it.
    EXPECT_EQ(mClock.Now() - 10, wren->GetLatestArrivalTime());

    // The latest value drains the queue first.
    Sim().queue.emplace_back(mClock.Now(), 60);
    Sim().queue.emplace_back(mClock.Now(), 70);
    // Both 60 and 70 are taken off the queue and only the newest is returned, so a caller that
    // needs each value must not use this method.
    EXPECT_EQ(70, wren->GetLatestRawMeasurement());
    EXPECT_EQ(0, wren->MeasurementsAvailable());
}

TEST_F(JotDevices, MeasurementsArriveAtThePeriodWhileRunning)
{
    auto wren = MakeWren();
    Sim().generator = [](int index) { return index * 100; };
    ASSERT_EQ(0, wren->SetMeasurementPeriod(0.05, 0, 1000));
    EXPECT_DOUBLE_EQ(0.05, wren->GetMeasurementPeriod(0, 1000));
    ASSERT_EQ(0, wren->SendCmd(24, nullptr, 0));
    // At 50 ms a value, 160 ms holds three full periods, at 50, 100 and 150 ms. The first value
    // comes after one period and not at the start, or there would be four.
    mClock.Advance(160);
    EXPECT_EQ((std::vector<std::int32_t>{0, 100, 200}), wren->ReadRawMeasurements(-1));
}

TEST_F(JotDevices, TheLibrarysCountIsNeverTakenBeyondTheBufferNorWhenNegative)
{
    auto wren = MakeWren();
    for (std::int32_t v : {1, 2, 3, 4, 5})
        Sim().queue.emplace_back(mClock.Now(), v);
    {
        // A library that claims more than it was asked for.
        mLibrary->Fail("JotReadRawMeasurements", 9);
        TraceCapture trace;
        // The library claims 9 values for a request of 3. The result is cut to the 3 asked for,
        // since the rest would lie past the end of the buffer, and the excess is traced.
        EXPECT_EQ(3u, wren->ReadRawMeasurements(3).size());
        EXPECT_NE(std::wstring::npos,
                  trace.Text().find(L"ReadRawMeasurements() is returning more measurements than were asked for."));
    }
    mLibrary->Fail("JotReadRawMeasurements", -4);
    // A negative count is a failure code. It must be caught before it is used as a size, where
    // conversion to an unsigned type would make it huge.
    EXPECT_TRUE(wren->ReadRawMeasurements(-1).empty());
    // The same holds one step earlier, when the number of waiting measurements itself comes back
    // negative.
    mLibrary->Fail("JotMeasurementCount", -2);
    EXPECT_TRUE(wren->ReadRawMeasurements(-1).empty());
    EXPECT_EQ(0, mLibrary->Count("JotGetSensorRecord"));
}

TEST_F(JotDevices, TheTyndrelLeavesTheTimeAndNamesItselfInItsTrace)
{
    auto tyndrel = Make<Tyndrel>(GTyndrelDevice::kDeviceType, GTyndrelDevice::kProductID);
    Sim().queue.emplace_back(mClock.Now(), 10);
    Sim().queue.emplace_back(mClock.Now(), 11);
    mClock.Advance(100);
    EXPECT_EQ((std::vector<std::int32_t>{10, 11}), tyndrel->ReadRawMeasurements(-1));
    EXPECT_EQ(11, tyndrel->GetLastRawMeasurement());
    // The Wren stamps the time whenever a read returns values. The Tyndrel updates only the last
    // value, so its arrival time is still 0 after two measurements.
    EXPECT_EQ(0u, tyndrel->GetLatestArrivalTime());
    Sim().queue.emplace_back(mClock.Now(), 12);
    // Claiming 4 values for a request of 1 provokes the trace about excess measurements, which
    // must carry this class's name and not the base's.
    mLibrary->Fail("JotReadRawMeasurements", 4);
    TraceCapture trace;
    tyndrel->ReadRawMeasurements(1);
    EXPECT_NE(std::wstring::npos, trace.Text().find(L"GTyndrelDevice::ReadRawMeasurements"));
}

// --- Sensor memory ---

TEST_F(JotDevices, SensorMemoryMovesWholeRecords)
{
    auto wren = MakeWren();
    SimulatedJotIO::Device& sim = Sim();
    // Each page has its own fill, so a byte in the buffer tells which page it came from.
    sim.pages[0].fill(0x11);
    sim.pages[1].fill(0x22);
    unsigned char buffer[128];

    // The Wren reads the page from the device first.
    std::memset(buffer, 0xEE, sizeof buffer);
    EXPECT_EQ(0, wren->ReadSensorMemory(buffer, 0, 128, 1000, 0));
    EXPECT_EQ(0x11, buffer[127]);
    EXPECT_EQ((std::vector<double>{0, 1000}), mLibrary->Calls("JotReadSensorMemory").back().arguments);
    std::memset(buffer, 0xEE, sizeof buffer);
    // A request for 20 of the 128 bytes is refused outright, not answered in part.
    EXPECT_EQ(-1, wren->ReadNonVolatileMemory(0, buffer, 0, 20, 1000, 0));
    EXPECT_EQ(0xEE, buffer[0]) << "untouched";
    // When the read from the device fails, nothing is copied, so the caller's buffer keeps its old
    // content.
    mLibrary->Fail("JotReadSensorMemory", 2);
    EXPECT_EQ(-1, wren->ReadSensorMemory(buffer, 0, 128, 1000, 0));
    EXPECT_EQ(0xEE, buffer[0]);

    // Writing: at least 3000 ms, and only whole records.
    std::memset(buffer, 0x33, sizeof buffer);
    // One byte short of a record is refused before any library call, so the held record can't be
    // left half changed.
    EXPECT_EQ(-1, wren->WriteSensorMemoryImage(0, buffer, 0, 127, 1000, 0));
    EXPECT_EQ(0, mLibrary->Count("JotSetSensorRecord"));
    // The caller's 1000 ms is raised to the 3000 ms minimum, while the 5000 ms given further down
    // passes unchanged.
    EXPECT_EQ(0, wren->WriteSensorMemory(buffer, 0, 128, 1000, 0));
    EXPECT_EQ((std::vector<double>{3000}), mLibrary->Calls("JotWriteSensorMemory").back().arguments);
    EXPECT_EQ(0x33, sim.pages[0][5]);
    EXPECT_EQ(0, wren->WriteSensorMemoryImage(0, buffer, 0, 128, 5000, 0));
    EXPECT_EQ((std::vector<double>{5000}), mLibrary->Calls("JotWriteSensorMemory").back().arguments);
    mLibrary->Fail("JotWriteSensorMemory", 1);
    EXPECT_EQ(-1, wren->WriteSensorMemory(buffer, 0, 128, 1000, 0));

    // The probe copies the held record without a read from the device.
    auto probe = Make<Probe>(GUSBDirectTempDevice::kDeviceType, 2, "probe");
    // The buffer still holds 0x33 from the writes above, so finding 0x44 proves that the copy took
    // place.
    Sim("probe").held.fill(0x44);
    // The Wren's own reads are in the same log and would spoil the count of zero below.
    mLibrary->ClearLog();
    EXPECT_EQ(0, probe->ReadSensorMemory(buffer, 0, 128, 1000, 0));
    EXPECT_EQ(0x44, buffer[64]);
    EXPECT_EQ(0, mLibrary->Count("JotReadSensorMemory"));

    // The Tyndrel has none.
    auto tyndrel = Make<Tyndrel>(GTyndrelDevice::kDeviceType, 4, "tyndrel");
    EXPECT_EQ(-1, tyndrel->ReadSensorMemory(buffer, 0, 128, 1000, 0));
    EXPECT_EQ(-1, tyndrel->WriteSensorMemory(buffer, 0, 128, 1000, 0));
}

// --- Periods and conversions ---

TEST_F(JotDevices, PeriodsRoundToTheGranuleWithinTheLimits)
{
    auto wren = MakeWren();
    auto probe = Make<Probe>(GUSBDirectTempDevice::kDeviceType, 2, "probe");
    struct Case
    {
        GWrenBaseDevice* device;
        double asked;
        double expected;
    };
    // The Wren works in steps of 1 ms from 0.005 to 65.535 s, so 12.6 ms becomes 13. The probe
    // works in steps of 0.000128 s: 0.1 is raised to its minimum, 3906 steps or 0.499968 s, and
    // 1.0 is 7812.5 steps, where the half rounds up to 7813. Its upper limit is 16777215 steps.
    for (const Case& c : {Case{wren.get(), 0.0126, 0.013}, Case{wren.get(), 0.001, 0.005},
                          Case{wren.get(), 100.0, 65.535}, Case{probe.get(), 0.1, 0.499968},
                          Case{probe.get(), 1.0, 7813 * 0.000128}, Case{probe.get(), 1e6, 16777215 * 0.000128}})
        EXPECT_NEAR(c.expected, c.device->CalculateNearestLegalMeasurementPeriod(c.asked, 0), 1e-12)
            << c.device->GetClassName() << " " << c.asked;
    // A negative period is a programming error and asserts, unlike a positive one out of range,
    // which is moved to the nearest limit.
    EXPECT_ASSERTION(wren->CalculateNearestLegalMeasurementPeriod(-0.5, 0),
                     "GWrenBaseDevice::CalculateNearestLegalMeasurementPeriod");
    EXPECT_ASSERTION(probe->SetMeasurementPeriod(-0.5, 0, 1000), "GWrenBaseDevice::SetMeasurementPeriod");

    mLibrary->Fail("JotSetMeasurementPeriod", 8);
    // The period and the timeout reach the library as given, and its failure code 8 becomes -1.
    EXPECT_EQ(-1, wren->SetMeasurementPeriod(1.0, 0, 1000));
    EXPECT_EQ((std::vector<double>{1.0, 1000}), mLibrary->Calls("JotSetMeasurementPeriod").back().arguments);
}

TEST_F(JotDevices, ConversionsOfEachDevice)
{
    auto wren = MakeWren();
    auto tyndrel = Make<Tyndrel>(GTyndrelDevice::kDeviceType, 4, "tyndrel");
    auto probe = Make<Probe>(GUSBDirectTempDevice::kDeviceType, 2, "probe");
    struct Case
    {
        GWrenBaseDevice* device;
        std::int32_t raw;
        int probeType;
        double expected;
    };
    // On the Wren, type 3 gives raw * 10 / 32768, so 1000 is 0.305176, and type 2 gives raw * 5 /
    // 65536 + 2.5, so -32768 is exactly 0. No calibration record has been set yet, so asking for
    // calibration changes nothing here.
    for (const Case& c : {Case{wren.get(), 0, 2, 2.5}, Case{wren.get(), 0, 3, 0.0},
                          Case{wren.get(), 32767, 3, 9.99969}, Case{wren.get(), -32768, 2, 0.0},
                          Case{wren.get(), 1000, 3, 0.305176}, Case{tyndrel.get(), 10000, 0, 0.037},
                          Case{probe.get(), 6554, 0, 3.000031}})
        EXPECT_NEAR(c.expected, c.device->ConvertRawToValue(c.raw, c.probeType, true), 5e-6)
            << c.device->GetClassName() << " " << c.raw;
    // Converting to a value and back must return the count for both probe types, including the two
    // ends of the 16-bit range. It is done without calibration, which ConvertValueToRaw has no
    // argument for.
    for (int type : {2, 3})
        for (std::int32_t raw : {-32768, -1, 0, 12345, 32767})
            EXPECT_NEAR(raw, wren->ConvertValueToRaw(wren->ConvertRawToValue(raw, type, false), type), 1e-9)
                << type << " " << raw;

    // A valid record calibrates by its probe kind's offset and gain.
    GWrenDevice::CalibrationRecord record;
    // The marker is what makes the record count as valid.
    record.marker = GWrenDevice::kCalibrationMarker;
    record.wideOffset = 100;
    record.wideGain = 2.0f;
    record.otherOffset = -50;
    record.otherGain = 0.5f;
    wren->SetCalibrationRecord(record);
    // The offset is added before the gain is applied: (1000 + 100) * 2 = 2200. Type 3 uses the
    // wide pair.
    EXPECT_NEAR(2200 * 10.0 / 32768, wren->ConvertRawToValue(1000, 3, true), 1e-12);
    EXPECT_NEAR(0.671387, wren->ConvertRawToValue(1000, 3, true), 5e-7);
    // Type 2 uses the other pair: (1000 - 50) * 0.5 = 475. The 2.5 is added after calibration and
    // is not scaled by the gain.
    EXPECT_NEAR(475 * 5.0 / 65536 + 2.5, wren->ConvertRawToValue(1000, 2, true), 1e-12);
    // Without calibration the record is ignored, and the result is that of the raw count 1000
    // again.
    EXPECT_NEAR(0.305176, wren->ConvertRawToValue(1000, 3, false), 5e-7);
    // A gain no count can take gives no value, not an undefined one.
    for (float gain : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), 3e38f})
    {
        // The corrected count has to stay in floating point. With a gain of 3e38 it is far beyond
        // any integer type, and converting it to one is undefined behaviour in C++.
        record.wideGain = gain;
        wren->SetCalibrationRecord(record);
        const double volts = wren->ConvertRawToValue(32767, 3, true);
        // NaN compares false with everything, so it needs its own test beside the comparison.
        EXPECT_TRUE(std::isnan(volts) || volts > 1e30) << gain;
    }
}

// --- The Wren's reset and calibration record ---

TEST_F(JotDevices, TheWrenResetSendsByteOneInRoundsOf400Ms)
{
    struct Case
    {
        int timeoutMs;
        int failures;
        int sends;
        int result;
    };
    // The timeout sets the number of tries, rounded up: 1000 ms gives three rounds of 400 and 400
    // ms gives one. Two failures within 1000 ms still succeed on the third send, and a first
    // success ends the rounds.
    for (const Case& c : {Case{1000, 0, 1, 0}, Case{1000, 2, 3, 0}, Case{1000, 3, 3, -1}, Case{400, 1, 1, -1},
                          Case{400, 0, 1, 0}})
    {
        SCOPED_TRACE(std::to_string(c.timeoutMs) + " ms, " + std::to_string(c.failures) + " failures");
        auto wren = MakeWren();
        mLibrary->ClearLog();
        for (int k = 0; k < c.failures; ++k)
            mLibrary->FailCommand(26, 1);
        EXPECT_EQ(c.result, wren->SendInitCmdAndGetResponse(nullptr, 0, nullptr, nullptr, c.timeoutMs, 0));
        // This reset goes out through JotSendCmd, so that is the name to look for in the log.
        const auto sends = mLibrary->Calls("JotSendCmd");
        ASSERT_EQ(static_cast<std::size_t>(c.sends), sends.size());
        for (const auto& send : sends)
        {
            EXPECT_EQ(26, send.arguments[0]);
            EXPECT_EQ(std::vector<unsigned char>{1}, send.bytes);
        }
        wren->Close();
    }
    auto wren = MakeWren();
    const unsigned char two[2] = {2, 0};
    // At most one parameter byte is accepted. A single byte from the caller, as in the call after
    // this, replaces the default 1.
    EXPECT_ASSERTION(wren->SendInitCmdAndGetResponse(two, 2, nullptr, nullptr, 1000, 0),
                     "GWrenDevice::SendInitCmdAndGetResponse");
    mLibrary->ClearLog();
    EXPECT_EQ(0, wren->SendInitCmdAndGetResponse(two, 1, nullptr, nullptr, 1000, 0));
    EXPECT_EQ(std::vector<unsigned char>{2}, mLibrary->Calls("JotSendCmd")[0].bytes);
}

TEST_F(JotDevices, TheCalibrationRecordIsTheHeadOfPageOneMostSignificantByteFirst)
{
    auto wren = MakeWren();
    SimulatedJotIO::Device& sim = Sim();
    // The fill makes it visible which bytes of the page the record overwrites.
    sim.pages[1].fill(0x5A);
    GWrenDevice::CalibrationRecord record;
    record.marker = GWrenDevice::kCalibrationMarker;
    // Two different bytes in the value reveal their order in the page: 0x12 at offset 4, then 0x34
    // at 5. The -2 below is 0xFFFE in two's complement and lands as 0xFF, 0xFE.
    record.wideOffset = 0x1234;
    record.otherOffset = -2;
    record.wideGain = 1.5f;
    record.otherGain = -0.25f;
    // Memory is written in whole records of 128 bytes, so the 20 packed bytes have to be laid over
    // the page's present content, or the rest of it would be lost.
    ASSERT_EQ(0, wren->WriteCalibrationRecord(record, 5000));
    const auto& page = sim.pages[1];
    EXPECT_EQ(0x9C, page[1]);
    EXPECT_EQ(0x12, page[4]);
    EXPECT_EQ(0x34, page[5]);
    EXPECT_EQ(0xFF, page[6]);
    EXPECT_EQ(0xFE, page[7]);
    // 1.5f is 0x3FC00000.
    EXPECT_EQ((std::vector<unsigned char>{0x3F, 0xC0, 0, 0}), std::vector<unsigned char>(&page[8], &page[12]));
    EXPECT_EQ(0x5A, page[20]) << "the rest of the page is kept";
    EXPECT_EQ(0x5A, page[127]);
    EXPECT_EQ(0, sim.pages[0][1]);
    EXPECT_EQ((std::vector<double>{5000}), mLibrary->Calls("JotWriteSensorMemory").back().arguments);

    GWrenDevice::CalibrationRecord read;
    ASSERT_EQ(0, wren->ReadCalibrationRecord(read, 3000));
    unsigned char written[20];
    unsigned char back[20];
    // Comparing the packed forms covers every stored field and avoids the padding bytes a struct
    // may contain, whose values are unspecified.
    GWrenDevice::PackCalibrationRecord(record, written);
    GWrenDevice::PackCalibrationRecord(read, back);
    EXPECT_EQ(0, std::memcmp(written, back, 20));
    EXPECT_EQ(0x1234, read.wideOffset);
    EXPECT_EQ(-0.25f, read.otherGain);
    EXPECT_EQ((std::vector<double>{1, 3000}), mLibrary->Calls("JotReadSensorMemory").back().arguments);

    mLibrary->Fail("JotReadSensorMemory", 1);
    EXPECT_EQ(-1, wren->ReadCalibrationRecord(read, 3000));
    // The record held a valid marker from the read before. A failed read clears it, so a caller
    // that ignores the result does not calibrate with stale values.
    EXPECT_EQ(0, read.marker);
    // The device's own record starts unmarked.
    EXPECT_EQ(0, MakeWren()->GetCalibrationRecord().marker);
}

// --- Ownership ---

TEST_F(JotDevices, TheTyndrelsCommandsBelongToTheOwningThread)
{
    auto tyndrel = Make<Tyndrel>(GTyndrelDevice::kDeviceType, 4, "tyndrel");
    // The thread that made the device may send commands, which shows that the failure below comes
    // from the thread and not from the command.
    EXPECT_EQ(0, tyndrel->SendCmdAndGetResponse(48, nullptr, 0, nullptr, nullptr, 1000));
    EXPECT_ASSERTION(
        {
            // The failed check throws on the other thread: it ends the child there.
            std::thread other(
                [&]
                {
                    // An exception that leaves a thread's function calls std::terminate, so it has
                    // to be caught inside the lambda.
                    try
                    {
                        tyndrel->SendCmdAndGetResponse(48, nullptr, 0, nullptr, nullptr, 1000);
                    }
                    catch (const CAssertException&)
                    {
                        // _Exit does not flush the C streams, so without this the assertion's text
                        // could be lost before it is matched.
                        std::fflush(nullptr);
                        std::_Exit(3);
                    }
                });
            other.join();
        },
        "GTyndrelDevice::SendCmdAndGetResponse");
}

// --- The simulated library's own model, which the sources' tests rely on ---

TEST_F(JotDevices, TheSimulatedDeviceAnswersItsModelsCommands)
{
    auto wren = MakeWren();
    SimulatedJotIO::Device& sim = Sim();
    sim.sensorID = -3;
    sim.logged = {7, -1, 9};
    unsigned char reply[16] = {};
    int length = 16;
    const unsigned char led[2] = {128, 16};
    ASSERT_EQ(0, wren->SendCmdAndGetResponse(29, led, 2, nullptr, nullptr, 1000));
    ASSERT_EQ(0, wren->SendCmdAndGetResponse(30, nullptr, 0, reply, &length, 1000));
    EXPECT_EQ((std::vector<unsigned char>{128, 16}), std::vector<unsigned char>(reply, reply + length));
    // Each exchange overwrites the length with the size of its reply, so the capacity must be set
    // again before the next one.
    length = 16;
    ASSERT_EQ(0, wren->SendCmdAndGetResponse(40, nullptr, 0, reply, &length, 1000));
    // The sensor ID comes as four bytes, least significant first: -3 is 0xFFFFFFFD. That is the
    // reverse of the order in the calibration record.
    EXPECT_EQ((std::vector<unsigned char>{0xFD, 0xFF, 0xFF, 0xFF}), std::vector<unsigned char>(reply, reply + length));
    length = 16;
    ASSERT_EQ(0, wren->SendCmdAndGetResponse(48, nullptr, 0, reply, &length, 1000));
    EXPECT_EQ(6, length);
    // The third byte is the number of logged values, here 3.
    EXPECT_EQ(3, reply[2]);
    // The 2 asks for two logged values. The reply is one leading byte and four bytes for each
    // value, 9 in all: 7, then -1 as four 0xFF bytes.
    const unsigned char two[6] = {0, 0, 2, 0, 0, 0};
    length = 16;
    ASSERT_EQ(0, wren->SendCmdAndGetResponse(49, two, 6, reply, &length, 1000));
    EXPECT_EQ((std::vector<unsigned char>{0, 7, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}),
              std::vector<unsigned char>(reply, reply + length));
    // A reply longer than the buffer is cut to it; its length is told.
    length = 2;
    std::memset(reply, 0, sizeof reply);
    ASSERT_EQ(0, wren->SendCmdAndGetResponse(32, nullptr, 0, reply, &length, 1000));
    // The length that comes back, 6, can exceed the capacity of 2, so a caller must compare the
    // two before reading that many bytes.
    EXPECT_EQ(6, length);
    EXPECT_EQ(0, reply[2]);
    // Calls are logged with their thread.
    EXPECT_EQ(std::this_thread::get_id(), mLibrary->Calls("JotSendCmdAndGetResponse").back().thread);
}
