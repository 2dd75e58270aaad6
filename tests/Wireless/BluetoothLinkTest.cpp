// The wireless sensor's Bluetooth link through the system stack's binding:
// the real binding, manager and listener thread run over one end of a
// socket pair whose other end is the simulated sensor; the stack that finds
// the sensor's record and hands out the socket is a table.
#include "AssertionTesting.h"
#include "BrightwingPeer.h"
#include "CWinBluetoothMgr.h"
#include "GBrightwingDevice.h"
#include "GMessenger.h"
#include "MSBTDeviceImp.h"
#include "MessageRecords.h"
#include "TableBluetooth.h"
#include "TestBrains.h"
#include "TraceCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
using namespace std::chrono_literals;

const char kSensorPath[] = "/org/bluez/hci0/dev_00_11_22_33_44_55";
const char kSerialPortUUID[] = "00001101-0000-1000-8000-00805f9b34fb";
const int kApplicationBrainID = 2;

PlatformBluetoothDevice Sensor()
{
    PlatformBluetoothDevice sensor;
    sensor.objectPath = kSensorPath;
    sensor.address = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    sensor.name = "HalvornTMRS 0042";
    sensor.paired = true;
    sensor.uuids = {"00001200-0000-1000-8000-00805f9b34fb", kSerialPortUUID};
    return sensor;
}

// The port the search gives for the sensor: the stack's object path of the
// device, zero-ended, as byte block.
GPortRef SensorPort(const std::string& path = kSensorPath)
{
    std::vector<unsigned char> block(path.begin(), path.end());
    block.push_back(0);
    return GPortRef(GPortRef::kStackAddress, L"001122334455", L"", L"0042", block.data(),
                    static_cast<uint32_t>(block.size()));
}

// The resynchronisation command: 0x40, length, counter, checksum, type 26
// and its 20-byte pattern.
std::vector<unsigned char> SyncCommand()
{
    std::vector<unsigned char> blob = {0x40, 25, 1, 0, 26};
    for (int i = 0; i < 20; ++i)
        blob.push_back(static_cast<unsigned char>(0xA0 + i));
    unsigned sum = 0;
    for (size_t i = 0; i < blob.size(); ++i)
        if (i != 3)
            sum += blob[i];
    blob[3] = static_cast<unsigned char>(sum);
    return blob;
}

// What the read callback received, and on which thread.
struct Received
{
    std::mutex guard;
    std::condition_variable arrived;
    std::vector<unsigned char> bytes;
    std::vector<std::thread::id> threads;
    // Set while the callback is to hold the listener up until released,
    // once at least holdUpAt bytes came.
    bool holdUp = false;
    size_t holdUpAt = 0;
    bool heldUp = false;

    bool WaitFor(size_t count)
    {
        std::unique_lock<std::mutex> lock(guard);
        return arrived.wait_for(lock, 20s, [&] { return bytes.size() >= count; });
    }
    std::vector<unsigned char> Bytes()
    {
        std::lock_guard<std::mutex> lock(guard);
        return bytes;
    }
    void Release()
    {
        std::lock_guard<std::mutex> lock(guard);
        holdUp = false;
        arrived.notify_all();
    }
};

int Collect(const unsigned char* bytes, int count, void* context)
{
    auto* received = static_cast<Received*>(context);
    std::unique_lock<std::mutex> lock(received->guard);
    received->bytes.insert(received->bytes.end(), bytes, bytes + count);
    received->threads.push_back(std::this_thread::get_id());
    received->arrived.notify_all();
    if (received->holdUp && received->bytes.size() >= received->holdUpAt)
    {
        received->heldUp = true;
        received->arrived.wait(lock, [&] { return !received->holdUp; });
    }
    return 0;
}

bool WaitForPending(int message)
{
    const auto limit = std::chrono::steady_clock::now() + 20s;
    while (!GMessenger::IsMessagePending(message))
    {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

const GPortRef* QueuedPort(int message)
{
    for (const SPendingMessage& record : GMessenger::sPendingMessages)
        if (record.target == kApplicationBrainID && record.message == message)
            return static_cast<const GPortRef*>(record.data);
    return nullptr;
}

class BluetoothLink : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GMessenger::ClearPendingMessages();
        GBrightwingDevice::ResetStackChoiceForTesting();
        stack.table[kSensorPath] = Sensor();
        ASSERT_TRUE(GBrightwingDevice::OSInitialize(false));
        ASSERT_EQ(GBluetoothDevice::kMicrosoftStack, GBluetoothDevice::GetChosenStack());
    }
    void TearDown() override
    {
        device.reset();
        GMessenger::ClearPendingMessages();
        GBrightwingDevice::ResetStackChoiceForTesting();
    }

    // A device on the port, its callback registered, opened on the socket
    // (the host's end of a peer's pair, or -1 for none).
    int OpenOn(int socket, const GPortRef& port = SensorPort())
    {
        device = std::make_unique<GBrightwingDevice>(60, nullptr, &port);
        device->SetCallback(Collect, &received);
        stack.SetNextSocket(socket);
        return device->Open(&port);
    }
    MSBTDeviceImp* Binding() const { return dynamic_cast<MSBTDeviceImp*>(device->GetBinding()); }
    int Write(const std::vector<unsigned char>& bytes)
    {
        int length = static_cast<int>(bytes.size());
        return device->Write(bytes.data(), &length);
    }

    GApplicationBrain brain{TopLevelObjects(TopLevelObjects::kNone)};
    TableBluetooth stack;
    Received received;
    std::unique_ptr<GBrightwingDevice> device;
};

TEST_F(BluetoothLink, TheSensorsEchoReachesTheCallbackOnTheListenerAndClosingTellsOnce)
{
    BrightwingPeer peer;
    ASSERT_EQ(0, OpenOn(peer.TakeHostEnd()));
    ASSERT_NE(nullptr, Binding());
    EXPECT_EQ(8, device->GetChannelCount());
    EXPECT_TRUE(Binding()->GetManager()->IsListening());
    const std::vector<unsigned char> command = SyncCommand();
    ASSERT_EQ(0, Write(command));

    // A stray tail of an older blob (10 bytes), then the 26-byte echo of the
    // pattern.
    ASSERT_TRUE(received.WaitFor(36)) << received.Bytes().size();
    const std::vector<unsigned char> bytes = received.Bytes();
    const std::vector<unsigned char> echo(bytes.begin() + 10, bytes.end());
    ASSERT_EQ(26u, echo.size());
    EXPECT_EQ(0xB8, echo[0]);
    EXPECT_EQ(26, echo[4]);
    EXPECT_TRUE(std::equal(command.begin() + 5, command.end(), echo.begin() + 6));
    for (const std::thread::id thread : received.threads)
        EXPECT_NE(std::this_thread::get_id(), thread);
    EXPECT_EQ(0, CountQueuedMessages(kApplicationBrainID, 319));

    ASSERT_EQ(0, device->Close());
    EXPECT_FALSE(device->IsOpen());
    EXPECT_FALSE(Binding()->GetManager()->IsListening());
    EXPECT_EQ(1, CountQueuedMessages(kApplicationBrainID, 319));

    // Closed: nothing is sent.
    const unsigned char more[] = {0x40, 5, 2, 0x4B, 4};
    int length = sizeof more;
    EXPECT_EQ(-1, device->GetBinding()->Write(more, &length));
    EXPECT_EQ(0, length);
    EXPECT_EQ(0, peer.Wait());
    EXPECT_EQ(std::vector<int>{26}, peer.CommandTypes());

    // The notice's port is its own copy.
    device.reset();
    const GPortRef* port = QueuedPort(319);
    ASSERT_NE(nullptr, port);
    EXPECT_EQ(L"001122334455", port->GetLocation());
    EXPECT_EQ(L"0042", port->GetDisplayName());
    EXPECT_EQ(1, CountQueuedMessages(kApplicationBrainID, 319));
    GMessenger::DeliverAllPendingMessages();
    EXPECT_EQ(0, CountQueuedMessages(kApplicationBrainID, 319));
}

TEST_F(BluetoothLink, ASensorThatHangsUpIsReportedOnce)
{
    TraceCapture traces;
    BrightwingPeer peer({"hangup=26"});
    ASSERT_EQ(0, OpenOn(peer.TakeHostEnd()));
    ASSERT_EQ(0, Write(SyncCommand()));
    ASSERT_TRUE(WaitForPending(319));
    EXPECT_NE(std::wstring::npos, traces.Text().find(L"Read Failed")) << traces.Text();
    EXPECT_EQ(0, peer.Wait());
    EXPECT_FALSE(Binding()->GetManager()->IsListening());

    // The link is gone: writing fails, and closing tells nothing more.
    int length = 5;
    const unsigned char bytes[] = {0x40, 5, 2, 0x4B, 4};
    EXPECT_EQ(-1, device->GetBinding()->Write(bytes, &length));
    EXPECT_EQ(0, length);
    EXPECT_EQ(0, device->Close());
    EXPECT_EQ(1, CountQueuedMessages(kApplicationBrainID, 319));
}

TEST_F(BluetoothLink, CloseDoesNotWaitForeverForAListenerHeldUpElsewhere)
{
    TraceCapture traces;
    BrightwingPeer peer;
    ASSERT_EQ(0, OpenOn(peer.TakeHostEnd()));
    // The listener is held up once the whole answer came (the stray tail and
    // the echo, which the sensor writes apart): a sensor still writing to a
    // link the host has closed is another test's matter.
    received.holdUp = true;
    received.holdUpAt = 36;
    ASSERT_EQ(0, Write(SyncCommand()));
    if (!received.WaitFor(36))
    {
        // Bytes that come later must not hold the listener up for good.
        received.Release();
        FAIL() << "the echo did not arrive";
    }
    Binding()->GetManager()->SetCloseWaitLimit(30);

    // Should Close wait for the listener regardless, the watchdog lets it go
    // and the test fails instead of hanging. Its limit only ends a hang: a
    // Close that keeps its own 30 ms returns long before it on any machine.
    std::atomic<bool> closed{false};
    std::atomic<bool> watchdogReleased{false};
    std::thread watchdog(
        [&]
        {
            const auto limit = std::chrono::steady_clock::now() + 20s;
            while (!closed && std::chrono::steady_clock::now() < limit)
                std::this_thread::sleep_for(5ms);
            if (!closed)
            {
                watchdogReleased = true;
                received.Release();
            }
        });
    EXPECT_EQ(0, device->Close());
    closed = true;
    watchdog.join();
    EXPECT_FALSE(watchdogReleased);
    EXPECT_FALSE(device->IsOpen());
    EXPECT_NE(std::wstring::npos, traces.Text().find(L"did not end")) << traces.Text();

    // Let go, the listener ends on its own, tells once and closes its socket.
    received.Release();
    ASSERT_TRUE(WaitForPending(319));
    EXPECT_EQ(0, peer.Wait());
    EXPECT_EQ(1, CountQueuedMessages(kApplicationBrainID, 319));
}

TEST_F(BluetoothLink, OnlyAKnownSensorWithASerialPortIsConnected)
{
    struct Case
    {
        const char* what;
        PlatformBluetoothDevice sensor;
        GPortRef port;
    };
    PlatformBluetoothDevice renamed = Sensor();
    renamed.name = "0042";
    PlatformBluetoothDevice moved = Sensor();
    moved.address[5] = 0x56;
    PlatformBluetoothDevice noSerialPort = Sensor();
    noSerialPort.uuids = {"00001200-0000-1000-8000-00805f9b34fb"};
    const GPortRef fromDocument(GPortRef::kStackAddress, L"001122334455", L"", L"0042", nullptr, 0);
    const Case cases[] = {
        {"the name lost the prefix", renamed, SensorPort()},
        {"another address", moved, SensorPort()},
        {"no serial port", noSerialPort, SensorPort()},
        {"a port read from a document", Sensor(), fromDocument},
        {"a device the stack does not know", Sensor(), SensorPort("/org/bluez/hci0/dev_00_11_22_33_44_99")},
    };
    for (const Case& c : cases)
    {
        TraceCapture traces;
        stack.table[kSensorPath] = c.sensor;
        EXPECT_EQ(-1, OpenOn(-1, c.port)) << c.what;
        EXPECT_FALSE(device->IsOpen()) << c.what;
        EXPECT_EQ(0, stack.connectAttempts) << c.what;
        EXPECT_NE(std::wstring::npos, traces.Text().find(L"Error opening Bluetooth device with id 0042"))
            << c.what;
        device.reset();
    }
    EXPECT_EQ(0, CountQueuedMessages(kApplicationBrainID, 319));
}

TEST_F(BluetoothLink, AStackThatCannotConnectFailsTheOpen)
{
    TraceCapture traces;
    EXPECT_EQ(-1, OpenOn(-1));
    EXPECT_EQ(1, stack.connectAttempts);
    EXPECT_NE(std::wstring::npos, traces.Text().find(L"Error opening Bluetooth device with id 0042"));

    // Without a callback to hand the bytes to, no link is made.
    const GPortRef port = SensorPort();
    device->SetCallback(nullptr, nullptr);
    EXPECT_EQ(-1, device->Open(&port));
    EXPECT_EQ(1, stack.connectAttempts);
}

TEST_F(BluetoothLink, ReadingIsNotTheBindingsWay)
{
    const GPortRef port = SensorPort();
    device = std::make_unique<GBrightwingDevice>(60, nullptr, &port);
    unsigned char buffer[8];
    int length = 8;
    EXPECT_ASSERTION(device->GetBinding()->Read(buffer, &length, 8), "MSBTDeviceImp::Read");
    EXPECT_ASSERTION(device->GetBinding()->BytesAvailable(), "MSBTDeviceImp::BytesAvailable");
    EXPECT_EQ(0, device->GetBinding()->ClearIO());
}
} // namespace
