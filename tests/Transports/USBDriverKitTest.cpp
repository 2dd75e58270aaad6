// The USB driver kit binding over a simulated kit: attach and detach turn
// into the controller's messages and the device table, the pipe listener
// delivers a peer's packets and stops, the pipes read and write, the kit is
// registered at set-up and released at shut-down; and the libusb kit starts
// and ends without a device.
#include "ChildProcess.h"
#include "GDeviceIDs.h"
#include "GMessenger.h"
#include "GPortRef.h"
#include "GQZTThread.h"
#include "GStdObject.h"
#include "GTextUtils.h"
#include "GUSBBulkPipeDevice.h"
#include "GUtils.h"
#include "Jungo.h"
#include "PlatformMutex.h"
#include "ScopedEnvironment.h"
#include "SimulatedUSBKit.h"
#include "TestFolder.h"
#include "TraceCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
typedef PlatformUSBKit::DeviceHandle Handle;
// In USB endpoint addresses the top bit marks the direction towards the host, so 0x82 and 2 are
// the in and out sides of endpoint number 2.
const int kReadPipe = 0x82;
const int kWritePipe = 2;
// The throughput test depends on this size: 10000 packets of 64 bytes make the 640000 bytes of one
// log line.
const int kPacketSize = 64;
const int kUSBTarvikType = 50;

using Clock = std::chrono::steady_clock;

long long MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Builds the name as the kit binding must: the handle in decimal, then the suffix from the string
// table. Location and display name are both compared with it.
std::wstring PortName(Handle handle)
{
    return std::to_wstring(handle) + GTextUtils::GetStringByKey(L"ZUZI_USB_PORT_SUFFIX");
}

// A message queued for the acquisition controller with its port.
struct QueuedPort
{
    int message = 0;
    GPortRef port;
    std::string poster;
    std::string file;
    bool ownsData = false;
};

// What waits in the messenger's queue for object 4 (the kit's threads have
// ended their callbacks when the simulated kit returns).
std::vector<QueuedPort> QueuedPorts()
{
    std::vector<QueuedPort> ports;
    for (const SPendingMessage& record : GMessenger::sPendingMessages)
    {
        if (record.target != 4)
            continue;
        // The port is copied out of the record, so the result stays usable after the queue is
        // cleared or delivered. A message without data keeps the default port, which ExpectKitPort
        // then rejects.
        QueuedPort queued;
        queued.message = record.message;
        if (record.data)
            queued.port = *static_cast<const GPortRef*>(record.data);
        queued.poster = record.function;
        queued.file = record.file;
        queued.ownsData = record.ownsData;
        ports.push_back(queued);
    }
    return ports;
}

// The port reference every kit message carries for the handle.
void ExpectKitPort(const QueuedPort& queued, int message, Handle handle, const std::string& poster)
{
    EXPECT_EQ(message, queued.message);
    EXPECT_EQ(GPortRef::kUSB, queued.port.GetPortType());
    EXPECT_EQ(PortName(handle), queued.port.GetLocation());
    EXPECT_EQ(PortName(handle), queued.port.GetDisplayName());
    EXPECT_EQ(GDeviceIDs::GetMakerUSBVendorID(), queued.port.GetVendorID());
    EXPECT_EQ(GDeviceIDs::kTarvikProductID, queued.port.GetProductID());
    EXPECT_EQ(poster, queued.poster);
    EXPECT_NE(std::string::npos, queued.file.find("Jungo")) << queued.file;
    // The message must own its port, since that is what makes the messenger delete it after
    // delivery.
    EXPECT_TRUE(queued.ownsData);
}

// The simulated kit installed and set up for one test; whatever is still
// attached is unplugged and the kit shut down at the end.
class USBDriverKit : public ::testing::Test
{
protected:
    USBDriverKit()
    {
        // The message queue and the throughput count are shared by the whole program, so both are
        // reset before the kit can add to them.
        GMessenger::ClearPendingMessages();
        Jungo::ResetThroughputCount();
        // By now the members are constructed, so the set-up already finds the simulated kit
        // installed.
        mSetUp = Jungo::SetUpKit();
    }
    ~USBDriverKit() override
    {
        // Devices are unplugged while the kit is still set up. Each unplugging posts a message, so
        // the queue is cleared last, or the next test would find it.
        for (Handle handle : Jungo::GetAttachedHandles())
            mKit.Unplug(handle);
        Jungo::ShutDownKit();
        GMessenger::ClearPendingMessages();
    }

    SimulatedUSBKit mKit;
    // Declared after mKit so that it is constructed later and destroyed earlier: the kit outlives
    // its installation.
    ScopedUSBKit mInstalled{mKit};
    bool mSetUp = false;
};

// The far end of a device's pipes: a peer program on a new device that the
// kit plugs in.
class PipePeer
{
public:
    PipePeer(SimulatedUSBKit& kit, const std::vector<std::string>& scenario)
    {
        int peerEnd = -1;
        // Plugging in runs the attach callback and hands back both the handle and the descriptor
        // of the far end. The descriptor stays -1 when there is none, and then no peer is started.
        mAccepted = kit.PlugIn(0, &mHandle, &peerEnd);
        mLogPath = MakeTemporaryFile("/tmp/usbpipe-peer-XXXXXX");
        if (peerEnd >= 0)
        {
            mChild = StartPeerProgram(PeerProgramPath("peer_usbpipe"), peerEnd, mLogPath, scenario);
            // The peer alone holds its end: its close is the unplugging.
            ::close(peerEnd);
        }
    }
    ~PipePeer()
    {
        // The peer is ended before its log is removed, so it is no longer writing when the file
        // goes.
        End();
        if (!mLogPath.empty())
            std::remove(mLogPath.c_str());
    }
    // A copy would kill and wait for the same process a second time and remove the same log.
    PipePeer(const PipePeer&) = delete;
    PipePeer& operator=(const PipePeer&) = delete;

    Handle GetHandle() const { return mHandle; }
    bool Accepted() const { return mAccepted; }
    // Kills the peer and waits for it: its end of the pipes is closed then.
    void End()
    {
        // Resetting mChild to -1 makes a second call harmless, so a test may end the peer early
        // and leave the destructor to call this again.
        if (mChild > 0)
        {
            ::kill(mChild, SIGKILL);
            // The wait matters as much as the kill: only when the process has ended are its
            // descriptors surely closed, and only then does the device count as gone.
            WaitForChild(mChild);
            mChild = -1;
        }
    }
    bool WaitForLog(const std::string& text) const
    {
        // Tries 2000 times with 5 ms between, so it gives up after ten seconds at the earliest.
        // The log is read afresh each time because the peer is still adding to it.
        for (int i = 0; i < 2000; ++i)
        {
            std::ifstream in(mLogPath);
            std::stringstream log;
            log << in.rdbuf();
            if (log.str().find(text) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

private:
    Handle mHandle = 0;
    bool mAccepted = false;
    std::string mLogPath;
    pid_t mChild = -1;
};

// A bulk-pipe transport whose data callback records the packets and the
// context they came with.
class RecordingBulkPipe : public GUSBBulkPipeDevice
{
public:
    explicit RecordingBulkPipe(Handle device) : GUSBBulkPipeDevice(kUSBTarvikType, nullptr, &sPort)
    {
        // The listener's record is filled in by hand with the kit's own read and halt functions,
        // so the listener can be tested without opening the transport.
        mReadPipe = kReadPipe;
        mWritePipe = kWritePipe;
        mListener.read = Jungo::PipeRead;
        mListener.halt = Jungo::PipeHalt;
        mListener.device = device;
        mListener.bufferSize = kPacketSize;
        mListener.callback = Record;
        // The callback gets this pointer back and has no other way to reach the object.
        mListener.context = this;
        mListener.readPipe = mReadPipe;
        mListener.writePipe = mWritePipe;
    }
    // Must happen in this destructor: the listener's thread calls back into the packet list, the
    // lock and the condition, which are destroyed right after this body.
    ~RecordingBulkPipe() override { Jungo::StopPipeListener(&mListener); }

    bool Start() { return Jungo::StartPipeListener(&mListener); }
    void Stop() { Jungo::StopPipeListener(&mListener); }
    // A stop by the owner clears the thread pointer, so null is checked first. A listener that
    // ended by itself still has its thread object, which then answers false.
    bool ListenerRunning() const { return mListener.thread && mListener.thread->IsRunning(); }

    bool WaitForPackets(size_t count, int milliseconds = 20000)
    {
        std::unique_lock<std::mutex> lock(mLock);
        // The condition is tested before waiting as well, so packets that came before this call
        // count. It answers false when the time runs out with too few.
        return mArrived.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                 [&] { return mPackets.size() >= count; });
    }
    std::vector<std::vector<unsigned char>> Packets() const
    {
        // Copied under the lock, because the listener's thread may be adding packets.
        std::lock_guard<std::mutex> lock(mLock);
        return mPackets;
    }
    size_t PacketCount() const
    {
        std::lock_guard<std::mutex> lock(mLock);
        return mPackets.size();
    }
    SPipeListener mListener;
    // The packet whose callback stops the listener; 0 for none.
    size_t mStopInCallbackAt = 0;

private:
    static int Record(const unsigned char* data, int count, void* context)
    {
        auto* self = static_cast<RecordingBulkPipe*>(context);
        // The pointer is compared before it is used, so a wrong context is counted and never
        // dereferenced. A test must therefore set sCurrent before it starts the listener.
        if (self != sCurrent)
        {
            ++sStrayContexts;
            return 0;
        }
        // The decision is made under the lock but carried out after it is released, so the
        // listener is never stopped with mLock held. Equality makes the stop happen at one packet
        // only, and 0 never matches because the new packet is already in the list.
        bool stopNow = false;
        {
            std::lock_guard<std::mutex> lock(self->mLock);
            self->mPackets.emplace_back(data, data + count);
            stopNow = self->mPackets.size() == self->mStopInCallbackAt;
        }
        // The transport's handler may stop the listener from its callback.
        if (stopNow)
            Jungo::StopPipeListener(&self->mListener);
        // Waiting threads are notified after a stop asked for here, not before it.
        self->mArrived.notify_all();
        return 0;
    }

public:
    // The transport the callbacks must name; any other context is counted.
    static inline RecordingBulkPipe* sCurrent = nullptr;
    // Atomic because listener threads raise it while the test's thread resets and reads it.
    static inline std::atomic<int> sStrayContexts{0};

private:
    // Static because its address goes to the base constructor, which runs before any ordinary
    // member of this class exists.
    static inline const GPortRef sPort{GPortRef::kUSB, L"dunmar-usb-test", L"dunmar-usb-test"};
    // Mutable so that the const readers can take the lock.
    mutable std::mutex mLock;
    std::condition_variable mArrived;
    std::vector<std::vector<unsigned char>> mPackets;
};

// Packet i of the peer's numbering.
bool IsNumberedPacket(const std::vector<unsigned char>& packet, unsigned number)
{
    if (packet.size() != static_cast<size_t>(kPacketSize))
        return false;
    // The number is stored with its highest byte first: bytes 0, 0, 3, 231 read as 3 * 256 + 231 =
    // 999.
    const unsigned read = (unsigned(packet[0]) << 24) | (unsigned(packet[1]) << 16) |
                          (unsigned(packet[2]) << 8) | unsigned(packet[3]);
    if (read != number)
        return false;
    // The rest of the packet depends on its number too, as the low eight bits of number + k. In
    // packet 300, byte 4 is 304 - 256 = 48, so bytes mixed in from another packet show up.
    for (int k = 4; k < kPacketSize; ++k)
        if (packet[k] != static_cast<unsigned char>(number + static_cast<unsigned>(k)))
            return false;
    return true;
}

// Digits at the position, which moves past them; false when there are none.
bool SkipDigits(const std::wstring& text, size_t& at)
{
    // Remembering the start lets the result tell "moved past some digits" from "found none".
    const size_t start = at;
    while (at < text.size() && text[at] >= L'0' && text[at] <= L'9')
        ++at;
    return at > start;
}

bool SkipText(const std::wstring& text, size_t& at, const std::wstring& expected)
{
    // The position moves only on a match and so never passes the end of the text. That matters
    // because compare throws for a position beyond the end.
    if (text.compare(at, expected.size(), expected) != 0)
        return false;
    at += expected.size();
    return true;
}

// The lines "Tarvik USB read in 640000 bytes in <n> milliseconds; 64 byte
// packet freq = <n>.<n> hz." in the text.
int CountThroughputLines(const std::wstring& text)
{
    const std::wstring start = L"Tarvik USB read in 640000 bytes in ";
    int lines = 0;
    // The search goes on one character after each find, whether or not the rest of the line
    // fitted, so one malformed line does not hide later ones.
    for (size_t found = text.find(start); found != std::wstring::npos; found = text.find(start, found + 1))
    {
        size_t at = found + start.size();
        // The order is essential: each step starts where the one before stopped, and && ends the
        // chain at the first part that does not fit. A line counts only when it matches through to
        // " hz.".
        if (SkipDigits(text, at) && SkipText(text, at, L" milliseconds; 64 byte packet freq = ") &&
            SkipDigits(text, at) && SkipText(text, at, L".") && SkipDigits(text, at) &&
            SkipText(text, at, L" hz."))
            ++lines;
    }
    return lines;
}

// "major.minor.micro"
bool IsVersionText(const std::wstring& text)
{
    size_t at = 0;
    // The last condition refuses trailing text: "1.0.26" passes and "1.0.26a" does not.
    return SkipDigits(text, at) && SkipText(text, at, L".") && SkipDigits(text, at) &&
           SkipText(text, at, L".") && SkipDigits(text, at) && at == text.size();
}

// ---------------------------------------------------------------------------
// Attach and detach

TEST_F(USBDriverKit, AttachAcceptsRefusesAndPostsAsTheInterfaceAndItsSelectionSay)
{
    ASSERT_TRUE(mSetUp);
    struct Case
    {
        const char* name;
        std::uint32_t interfaceNumber;
        std::uint32_t selectionStatus;
        bool accepted;
        bool selected; // reached the interface selection: signal and post
    };
    // The interface number is checked before anything is selected, so another interface leaves no
    // trace. A failed selection is different: the device stays out of the table, yet the event is
    // signalled and message 316 is posted.
    const Case cases[] = {
        {"accepted", 0, PlatformUSBKit::kStatusSuccess, true, true},
        {"another interface", 1, PlatformUSBKit::kStatusSuccess, false, false},
        {"interface not selected", 0, PlatformUSBKit::kStatusIOError, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GMessenger::ClearPendingMessages();
        mKit.SetInterfaceStatus(c.selectionStatus);
        // The simulated kit's counts run on through all rows, so each row compares with what it
        // found at its start.
        const size_t selectionsBefore = mKit.SetInterfaceCalls().size();
        const int signalsBefore = mKit.EventSignals();
        Handle handle = 0;
        EXPECT_EQ(c.accepted, mKit.PlugIn(c.interfaceNumber, &handle));

        const std::vector<Handle> attached = Jungo::GetAttachedHandles();
        // Both sides are truth values: an accepted device must be the only one in the table, and a
        // refused one must make the comparison false.
        EXPECT_EQ(c.accepted, attached == std::vector<Handle>{handle});
        if (!c.accepted)
        {
            EXPECT_TRUE(attached.empty());
        }
        EXPECT_EQ(signalsBefore + (c.selected ? 1 : 0), mKit.EventSignals());
        const std::vector<SimulatedUSBKit::SetInterfaceCall> selections = mKit.SetInterfaceCalls();
        ASSERT_EQ(selectionsBefore + (c.selected ? 1 : 0), selections.size());
        if (c.selected)
        {
            EXPECT_EQ(handle, selections.back().device);
            EXPECT_EQ(0u, selections.back().interfaceNumber);
            EXPECT_EQ(0u, selections.back().alternateSetting);
            // The kit's context keeps the status of the last selection, including one that failed.
            EXPECT_EQ(c.selectionStatus, Jungo::GetKitContext().lastStatus.load());
        }
        const std::vector<QueuedPort> posted = QueuedPorts();
        ASSERT_EQ(c.selected ? 1u : 0u, posted.size());
        if (c.selected)
            ExpectKitPort(posted[0], 316, handle, "Jungo::DeviceAttach");

        // Empties the table for the next row. The detach message this posts is cleared at the top
        // of the loop.
        if (c.accepted)
            mKit.Unplug(handle);
    }
}

TEST_F(USBDriverKit, AttachedHandlesKeepTableOrderAndTheFirstFreeEntryIsTaken)
{
    ASSERT_TRUE(mSetUp);
    Handle first = 0, second = 0, third = 0, fourth = 0;
    ASSERT_TRUE(mKit.PlugIn(0, &first));
    ASSERT_TRUE(mKit.PlugIn(0, &second));
    ASSERT_TRUE(mKit.PlugIn(0, &third));
    EXPECT_EQ((std::vector<Handle>{first, second, third}), Jungo::GetAttachedHandles());
    mKit.Unplug(second);
    ASSERT_TRUE(mKit.PlugIn(0, &fourth));
    EXPECT_NE(second, fourth) << "handles are never reused";
    // The order is that of the table's entries, not of arrival: the fourth device took the entry
    // the second one left, between the first and the third.
    EXPECT_EQ((std::vector<Handle>{first, fourth, third}), Jungo::GetAttachedHandles());
}

TEST_F(USBDriverKit, The129thDeviceIsRefusedWithoutAMessage)
{
    ASSERT_TRUE(mSetUp);
    std::vector<Handle> handles;
    for (int i = 0; i < SJungoKitContext::kDeviceHandleCount; ++i)
    {
        Handle handle = 0;
        ASSERT_TRUE(mKit.PlugIn(0, &handle)) << i;
        handles.push_back(handle);
    }
    EXPECT_EQ(handles, Jungo::GetAttachedHandles());
    ASSERT_EQ(128u, QueuedPorts().size());
    // Taken with the table full, so the equal counts below show that the refusal comes before any
    // selection, signal or message.
    const size_t selections = mKit.SetInterfaceCalls().size();
    const int signals = mKit.EventSignals();

    Handle refused = 0;
    EXPECT_FALSE(mKit.PlugIn(0, &refused));
    EXPECT_EQ(handles, Jungo::GetAttachedHandles());
    EXPECT_EQ(128u, QueuedPorts().size());
    EXPECT_EQ(selections, mKit.SetInterfaceCalls().size());
    EXPECT_EQ(signals, mKit.EventSignals());

    // A free entry takes the next device again.
    mKit.Unplug(handles[5]);
    Handle next = 0;
    EXPECT_TRUE(mKit.PlugIn(0, &next));
    // Index 5 can be used directly only because every entry is taken again; with gaps, positions
    // in this list would not match those in the table.
    EXPECT_EQ(next, Jungo::GetAttachedHandles()[5]);
}

TEST_F(USBDriverKit, AttachesOnManyThreadsAtOnceNeverShareAnEntry)
{
    ASSERT_TRUE(mSetUp);
    const int threads = 8;
    // 128 entries over 8 threads gives 16 each, so the table is filled exactly and a single lost
    // or doubled entry changes the totals.
    const int perThread = SJungoKitContext::kDeviceHandleCount / threads;
    std::atomic<int> accepted{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> kitThreads;
    for (int t = 0; t < threads; ++t)
        kitThreads.emplace_back(
            [&, t]
            {
                // The threads wait here until all are created, so that their attaches overlap and
                // do not run one after the other.
                while (!go)
                    std::this_thread::yield();
                PlatformUSBKit::DeviceInfo info;
                // The callback is called directly, past the simulated kit. The handles do not
                // overlap: thread 0 uses 1000 to 1015 and thread 7 uses 1112 to 1127.
                for (int i = 0; i < perThread; ++i)
                    if (Jungo::DeviceAttach(static_cast<Handle>(1000 + t * perThread + i), &info,
                                            &Jungo::GetKitContext()))
                        ++accepted;
            });
    go = true;
    for (std::thread& thread : kitThreads)
        thread.join();
    EXPECT_EQ(SJungoKitContext::kDeviceHandleCount, accepted.load());
    const std::vector<Handle> attached = Jungo::GetAttachedHandles();
    // The set drops repeated handles, so two threads writing to one entry, or one handle stored
    // twice, would leave fewer than 128.
    EXPECT_EQ(static_cast<size_t>(SJungoKitContext::kDeviceHandleCount),
              std::set<Handle>(attached.begin(), attached.end()).size())
        << "every device has an entry of its own";
    // These handles were never given out by the simulated kit, so they are detached the way they
    // came, through the callback.
    for (Handle handle : attached)
        Jungo::DeviceDetach(handle, &Jungo::GetKitContext());
    EXPECT_TRUE(Jungo::GetAttachedHandles().empty());
}

TEST_F(USBDriverKit, DetachClearsTheEntryAndPostsEachTimeEvenForAHandleGone)
{
    ASSERT_TRUE(mSetUp);
    Handle kept = 0, leaving = 0;
    ASSERT_TRUE(mKit.PlugIn(0, &kept));
    ASSERT_TRUE(mKit.PlugIn(0, &leaving));
    // Drops the two attach messages, so the counts below are of detaches alone.
    GMessenger::ClearPendingMessages();

    mKit.Unplug(leaving);
    EXPECT_EQ(std::vector<Handle>{kept}, Jungo::GetAttachedHandles());
    std::vector<QueuedPort> posted = QueuedPorts();
    ASSERT_EQ(1u, posted.size());
    ExpectKitPort(posted[0], 317, leaving, "Jungo::DeviceDetach");

    // The handle is no longer in the table. The detach must leave the other device's entry alone
    // and still post its message.
    mKit.Unplug(leaving);
    EXPECT_EQ(std::vector<Handle>{kept}, Jungo::GetAttachedHandles());
    posted = QueuedPorts();
    ASSERT_EQ(2u, posted.size()) << "the second detach is posted too";
    ExpectKitPort(posted[1], 317, leaving, "Jungo::DeviceDetach");
}

// Object 4 as the messenger delivers to it.
class ControllerPorts : public GStdObject
{
public:
    ControllerPorts() : GStdObject(4, nullptr) {}
    int Message(int message, void* data) override
    {
        // Copies the port, because the messenger deletes the original once the message is
        // delivered.
        if ((message == 316 || message == 317) && data)
            mPorts.emplace_back(message, *static_cast<const GPortRef*>(data));
        return 0;
    }
    std::vector<std::pair<int, GPortRef>> mPorts;
};

TEST_F(USBDriverKit, TheControllerReceivesThePortsAndTheMessengerDeletesThem)
{
    ASSERT_TRUE(mSetUp);
    ControllerPorts controller;
    // The kit posts to object 4, so nothing would arrive here if the object had been given another
    // ID.
    ASSERT_EQ(4, controller.GetID());
    Handle handle = 0;
    mKit.SetInterfaceStatus(PlatformUSBKit::kStatusIOError);
    EXPECT_FALSE(mKit.PlugIn(0, &handle));
    mKit.SetInterfaceStatus(PlatformUSBKit::kStatusSuccess);
    ASSERT_TRUE(mKit.PlugIn(0, &handle));
    mKit.Unplug(handle);
    // The messages were only queued until now; this hands them to the controller on the test's own
    // thread.
    GMessenger::DeliverAllPendingMessages();
    EXPECT_TRUE(QueuedPorts().empty());
    // Three messages from two plug-ins and one unplugging: the refused selection also posted a
    // 316, and the order of posting is kept.
    ASSERT_EQ(3u, controller.mPorts.size());
    EXPECT_EQ(316, controller.mPorts[0].first);
    EXPECT_EQ(316, controller.mPorts[1].first);
    EXPECT_EQ(317, controller.mPorts[2].first);
    EXPECT_EQ(PortName(handle), controller.mPorts[2].second.GetDisplayName());
    EXPECT_EQ(GDeviceIDs::GetMakerUSBVendorID(), controller.mPorts[2].second.GetVendorID());
}

// ---------------------------------------------------------------------------
// The pipe listener and the pipes

TEST_F(USBDriverKit, AThousandPacketsReachTheCallbackInOrderWithTheTransport)
{
    ASSERT_TRUE(mSetUp);
    PipePeer peer(mKit, {"send", "1000"});
    ASSERT_TRUE(peer.Accepted());
    RecordingBulkPipe transport(peer.GetHandle());
    // Set before Start, because the first packet may come at once and would otherwise be counted
    // as having a stray context.
    RecordingBulkPipe::sCurrent = &transport;
    RecordingBulkPipe::sStrayContexts = 0;
    ASSERT_TRUE(transport.Start());
    ASSERT_TRUE(transport.WaitForPackets(1000)) << transport.PacketCount();
    transport.Stop();
    const std::vector<std::vector<unsigned char>> packets = transport.Packets();
    ASSERT_EQ(1000u, packets.size());
    // Checking each number against its position finds lost, repeated and swapped packets, which
    // the count alone would miss.
    for (unsigned i = 0; i < packets.size(); ++i)
        ASSERT_TRUE(IsNumberedPacket(packets[i], i)) << "packet " << i;
    EXPECT_EQ(0, RecordingBulkPipe::sStrayContexts.load());
    RecordingBulkPipe::sCurrent = nullptr;
}

TEST_F(USBDriverKit, StoppingWhileAReadWaitsReturnsAfterTheHaltWithNothingDeliveredAfter)
{
    ASSERT_TRUE(mSetUp);
    {
        SCOPED_TRACE("a silent device");
        PipePeer peer(mKit, {"silent"});
        // Declared after the peer, so it is destroyed first: the listener has stopped before the
        // peer's end of the pipes closes.
        RecordingBulkPipe transport(peer.GetHandle());
        RecordingBulkPipe::sCurrent = &transport;
        ASSERT_TRUE(transport.Start());
        // Gives the listener time to be waiting inside a read, which is the state this stop has to
        // break.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        const Clock::time_point start = Clock::now();
        transport.Stop();
        EXPECT_LT(MillisecondsSince(start), 1000) << "the halted read ends within its slice";
        // The owner's stop waits for the thread and deletes it, so a null pointer here means it
        // has fully ended.
        EXPECT_EQ(nullptr, transport.mListener.thread);
        EXPECT_EQ(0u, transport.PacketCount());

        // A listener started again reads on: the halt that ended the last
        // one is gone.
        ASSERT_TRUE(transport.Start());
        // A halt left over from the last stop would make the first read fail and end the listener
        // well within this time.
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        EXPECT_TRUE(transport.ListenerRunning());
        transport.Stop();
    }
    {
        SCOPED_TRACE("a device that keeps sending");
        // Far more packets than can be sent during the test, so the stream cannot end by itself
        // before the stop does.
        PipePeer peer(mKit, {"send", "100000000"});
        RecordingBulkPipe transport(peer.GetHandle());
        RecordingBulkPipe::sCurrent = &transport;
        ASSERT_TRUE(transport.Start());
        ASSERT_TRUE(transport.WaitForPackets(200));
        transport.Stop();
        // The count is taken right after Stop returns and compared again 200 ms later, with the
        // peer still sending; a callback running on after the stop would raise it.
        const size_t stopped = transport.PacketCount();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(stopped, transport.PacketCount()) << "no packet after the stop";
    }
    RecordingBulkPipe::sCurrent = nullptr;
}

TEST_F(USBDriverKit, AListenerWhoseDeviceClosedEndsByItselfAndStopsAtOnce)
{
    ASSERT_TRUE(mSetUp);
    PipePeer peer(mKit, {"close", "3"});
    RecordingBulkPipe transport(peer.GetHandle());
    RecordingBulkPipe::sCurrent = &transport;
    ASSERT_TRUE(transport.Start());
    ASSERT_TRUE(transport.WaitForPackets(3));
    // Waits until the peer reports the close, so the loop below times only how long the listener
    // takes to notice it.
    ASSERT_TRUE(peer.WaitForLog("closed"));
    // Up to 400 waits of 5 ms, so two seconds at least before it is taken as still running.
    for (int i = 0; i < 400 && transport.ListenerRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(transport.ListenerRunning()) << "the failed read ended the listener";
    const Clock::time_point start = Clock::now();
    // The listener has ended, but its thread object remains, and this call is still the one that
    // clears it away.
    transport.Stop();
    EXPECT_LT(MillisecondsSince(start), 500) << "no read is left to end";
    EXPECT_EQ(3u, transport.PacketCount());
    RecordingBulkPipe::sCurrent = nullptr;
}

TEST_F(USBDriverKit, AStopFromTheListenersCallbackEndsItAndTheOwnersStopCompletesIt)
{
    ASSERT_TRUE(mSetUp);
    PipePeer peer(mKit, {"send", "1000"});
    ASSERT_TRUE(peer.Accepted());
    RecordingBulkPipe transport(peer.GetHandle());
    RecordingBulkPipe::sCurrent = &transport;
    // Set before Start, because the listener's thread reads it with each packet. The fifth
    // callback then stops the listener from the listener's own thread.
    transport.mStopInCallbackAt = 5;
    ASSERT_TRUE(transport.Start());
    ASSERT_TRUE(transport.WaitForPackets(5));
    // The packet count may reach five before the callback has returned, so the end of the thread
    // is waited for separately.
    for (int i = 0; i < 2000 && transport.ListenerRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(transport.ListenerRunning()) << "the listener ended after the stop it asked for";
    // Its thread object stays the owner's to wait for and delete.
    ASSERT_NE(nullptr, transport.mListener.thread);
    // A thread cannot wait for its own end, so the stop inside the callback could only ask for it.
    // This one, from the owner, waits and clears the pointer.
    transport.Stop();
    EXPECT_EQ(nullptr, transport.mListener.thread);
    EXPECT_EQ(5u, transport.PacketCount()) << "nothing delivered after the stop";
    RecordingBulkPipe::sCurrent = nullptr;
}

TEST_F(USBDriverKit, WithLoggingOnEvery640000BytesWriteOneThroughputLine)
{
    ASSERT_TRUE(mSetUp);
    TestFolder home;
    ScopedEnvironment environment;
    // HOME is changed before the log is opened, so that the log goes under the test's folder and
    // not the user's own.
    environment.Set("HOME", home.Path().string());
    const std::wstring log = GUtils::OpenLogFile();
    ASSERT_FALSE(log.empty());
    struct Case
    {
        const char* packets;
        size_t count;
        int lines;
    };
    // The first read only starts the count.
    for (const Case& c : {Case{"10000", 10000, 0}, Case{"10001", 10001, 1}})
    {
        SCOPED_TRACE(c.packets);
        // The count belongs to the kit and not to a listener, so the first row's bytes would
        // otherwise run into the second row.
        Jungo::ResetThroughputCount();
        TraceCapture traces;
        PipePeer peer(mKit, {"send", c.packets});
        RecordingBulkPipe transport(peer.GetHandle());
        RecordingBulkPipe::sCurrent = &transport;
        ASSERT_TRUE(transport.Start());
        ASSERT_TRUE(transport.WaitForPackets(c.count)) << transport.PacketCount();
        // The listener writes the line from its own thread, so it is stopped before the text is
        // read.
        transport.Stop();
        const std::wstring text = traces.Text();
        EXPECT_EQ(c.lines, CountThroughputLines(text)) << GTextUtils::ConvertWideToNarrow(text);
        if (c.lines > 0)
        {
            EXPECT_NE(std::wstring::npos, text.find(L"Jungo::PipeListenHandler"));
        }
    }
    // Closed before the file is removed at the end.
    GUtils::CloseLogFile();
    RecordingBulkPipe::sCurrent = nullptr;
    std::filesystem::remove(std::filesystem::path(log));
}

TEST_F(USBDriverKit, PipesReadAndWriteTheDeviceAndFailWhenItIsGone)
{
    ASSERT_TRUE(mSetUp);
    {
        SCOPED_TRACE("read");
        PipePeer peer(mKit, {"send", "2"});
        unsigned char buffer[kPacketSize] = {};
        // Read without a listener, straight from the pipe, so this thread gets packet 0 itself.
        ASSERT_EQ(kPacketSize, Jungo::PipeRead(peer.GetHandle(), buffer, kPacketSize, kReadPipe));
        EXPECT_TRUE(IsNumberedPacket(std::vector<unsigned char>(buffer, buffer + kPacketSize), 0));
        EXPECT_EQ(PlatformUSBKit::kStatusSuccess, Jungo::PipeHalt(peer.GetHandle(), kReadPipe));
        // The peer sent two packets and only one was read, so it is the halt that fails this read.
        // A halt lasts until it is cleared, as a listener's start does.
        EXPECT_EQ(-1, Jungo::PipeRead(peer.GetHandle(), buffer, kPacketSize, kReadPipe)) << "a halted pipe";
        EXPECT_EQ(-1, Jungo::PipeRead(999999, buffer, kPacketSize, kReadPipe)) << "no such device";
        EXPECT_NE(PlatformUSBKit::kStatusSuccess, Jungo::PipeHalt(999999, kReadPipe));
    }
    {
        SCOPED_TRACE("write");
        PipePeer peer(mKit, {"echo"});
        RecordingBulkPipe transport(peer.GetHandle());
        RecordingBulkPipe::sCurrent = &transport;
        ASSERT_TRUE(transport.Start());
        std::vector<unsigned char> packet(kPacketSize);
        // The bytes fall from 200 to 137, so an echo that is shifted or reordered would not
        // compare equal.
        for (int k = 0; k < kPacketSize; ++k)
            packet[k] = static_cast<unsigned char>(200 - k);
        EXPECT_EQ(kPacketSize, Jungo::PipeWrite(peer.GetHandle(), packet.data(), kPacketSize, kWritePipe));
        // A short write must come back as a packet of five bytes: it is neither padded to 64 nor
        // joined to the one before.
        EXPECT_EQ(5, Jungo::PipeWrite(peer.GetHandle(), packet.data(), 5, kWritePipe));
        ASSERT_TRUE(transport.WaitForPackets(2));
        const std::vector<std::vector<unsigned char>> echoed = transport.Packets();
        EXPECT_EQ(packet, echoed[0]);
        EXPECT_EQ(std::vector<unsigned char>(packet.begin(), packet.begin() + 5), echoed[1]);

        // End waits for the peer to be gone, so the next write meets a closed pipe and not one
        // about to close.
        peer.End();
        EXPECT_EQ(-1, Jungo::PipeWrite(peer.GetHandle(), packet.data(), kPacketSize, kWritePipe));
        EXPECT_EQ(-1, Jungo::PipeWrite(999999, packet.data(), kPacketSize, kWritePipe));
        transport.Stop();
    }
    RecordingBulkPipe::sCurrent = nullptr;
}

TEST_F(USBDriverKit, OneProgramAndOneKitHaveNoSecondDriverToChoose)
{
    EXPECT_FALSE(Jungo::IsWow64());
}

// ---------------------------------------------------------------------------
// The transport base

class ProbedBulkPipe : public GUSBBulkPipeDevice
{
public:
    explicit ProbedBulkPipe(const GPortRef& port) : GUSBBulkPipeDevice(kUSBTarvikType, nullptr, &port) {}
    std::vector<int> HookAnswers()
    {
        unsigned char buffer[8] = {};
        int length = 8;
        // Called ahead of the list because its length is an output as well: 8 goes in and must
        // come back as 0, and it is then set again for the write.
        const int read = OSRead(buffer, &length, 8);
        EXPECT_EQ(0, length) << "nothing was read";
        length = 8;
        // A braced list is evaluated from left to right, so the hooks run in the order written,
        // with open before close.
        return {OSOpen(&mPortRef), OSBytesAvailable(), read, OSWrite(buffer, &length), OSClearIO(),
                OSClose(),         OSPipeControl(1, 2)};
    }
};

TEST(USBBulkPipeDevice, HooksAnswerZeroAndPipesStartAtZero)
{
    TraceCapture traces;
    // The process ID in the location keeps runs at the same time apart, since the name of the
    // shared mutex is derived from the location. That name is removed at the end, or it would
    // outlive the test.
    const GPortRef port(GPortRef::kUSB, L"dunmar-bulk-" + std::to_wstring(::getpid()), L"1 USB");
    ProbedBulkPipe device(port);
    EXPECT_EQ(0, device.GetReadPipe());
    EXPECT_EQ(0, device.GetWritePipe());
    EXPECT_EQ(std::string("GUSBBulkPipeDevice"), device.GetClassName());
    EXPECT_EQ(std::vector<int>(7, 0), device.HookAnswers());
    EXPECT_EQ(std::wstring::npos, traces.Text().find(L"OSInitialize() returned false")) << "it initialises";
    PlatformMutex::RemoveSharedName(GDeviceIO::GetMutexName(port.GetLocation()));
}

TEST(USBBulkPipeDevice, TheDestructorClosesAnOpenDevice)
{
    const GPortRef port(GPortRef::kUSB, L"dunmar-bulk-open-" + std::to_wstring(::getpid()), L"2 USB");
    // Held by pointer so that the test can destroy the device at a chosen moment, while it is
    // still open.
    auto device = std::make_unique<GUSBBulkPipeDevice>(kUSBTarvikType, nullptr, &port);
    ASSERT_EQ(0, device->Open(&port));
    ASSERT_TRUE(device->IsOpen());
    device.reset();
    // Neither a success nor the usual -1, so an answer that was never written cannot pass for a
    // result.
    int answer = -2;
    // Opened from another thread, because a lock still held by this one might let the same thread
    // in again and hide a missing release.
    std::thread other(
        [&]
        {
            GUSBBulkPipeDevice again(kUSBTarvikType, nullptr, &port);
            answer = again.Open(&port);
        });
    // The answer is a plain variable, so it may be read only once the thread has ended.
    other.join();
    EXPECT_EQ(0, answer) << "another thread opens the port after the deletion";
    PlatformMutex::RemoveSharedName(GDeviceIO::GetMutexName(port.GetLocation()));
}

// ---------------------------------------------------------------------------
// Set-up and shut-down

TEST(USBDriverKitSetUp, RegistersTheTarvikOnceAndShutDownReleasesIt)
{
    SimulatedUSBKit kit;
    ScopedUSBKit installed(kit);
    ASSERT_TRUE(Jungo::SetUpKit());
    EXPECT_EQ(1, kit.OpenEvents()) << "the attach event";
    // The simulated kit writes down each registration as text, so this checks the vendor and
    // product numbers as well as the number of calls.
    const std::string entry = "init " + std::to_string(GDeviceIDs::GetMakerUSBVendorID()) + " " +
                              std::to_string(GDeviceIDs::kTarvikProductID);
    EXPECT_EQ(std::vector<std::string>{entry}, kit.Registrations());
    EXPECT_EQ(1, GDeviceIDs::kTarvikProductID);

    Handle handle = 0;
    ASSERT_TRUE(kit.PlugIn(0, &handle));
    // Called with a device still attached, to show that the shut-down also empties the device
    // table.
    Jungo::ShutDownKit();
    EXPECT_EQ((std::vector<std::string>{entry, "uninit"}), kit.Registrations());
    EXPECT_EQ(0, kit.OpenEvents());
    EXPECT_TRUE(Jungo::GetAttachedHandles().empty()) << "the kit closed its devices";
    Jungo::ShutDownKit();
    EXPECT_EQ(2u, kit.Registrations().size()) << "nothing left to release";
    // This test has no fixture to clean up after it, and its plug-in posted to the queue that
    // later tests read.
    GMessenger::ClearPendingMessages();
}

TEST(USBDriverKitSetUp, AKitThatCannotStartLeavesNothingBehind)
{
    SimulatedUSBKit kit;
    kit.SetInitStatus(PlatformUSBKit::kStatusAccessDenied);
    ScopedUSBKit installed(kit);
    TraceCapture traces;
    EXPECT_FALSE(Jungo::SetUpKit());
    EXPECT_NE(std::wstring::npos, traces.Text().find(L"did not start"));
    // No registration was recorded, so the shut-down below must not add an "uninit" for one that
    // never succeeded.
    EXPECT_TRUE(kit.Registrations().empty());
    // The set-up opens the attach event, so a failed start has to close it again.
    EXPECT_EQ(0, kit.OpenEvents());
    Jungo::ShutDownKit();
    EXPECT_TRUE(kit.Registrations().empty());
}

// The libusb kit with a match entry no device has: it starts (where libusb
// can start at all), announces nothing, and its event thread ends.
bool AnnouncedAny = false;

// Returns false, as a callback does to refuse a device; the flag alone tells the test that it was
// called.
bool RecordAttach(Handle, const PlatformUSBKit::DeviceInfo*, void*)
{
    AnnouncedAny = true;
    return false;
}

void RecordDetach(Handle, void*)
{
    AnnouncedAny = true;
}

// On Linux this folder has one entry for each thread of the process, so the count includes threads
// that libusb starts itself.
size_t ThreadCount()
{
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
    {
        (void)entry;
        ++count;
    }
    return count;
}

TEST(LibusbKit, StartsAndEndsWithoutAnnouncingAnything)
{
    PlatformUSBKit libusb;
    const size_t threadsBefore = ThreadCount();
    PlatformUSBKit::MatchEntry nothing;
    nothing.vendorID = 0;
    nothing.productID = 0;
    // Starts at a value other than 0, so that a failed start is seen to reset it and a successful
    // one to set it.
    PlatformUSBKit::Registration registration = 99;
    TraceCapture traces;
    const std::uint32_t status = libusb.WDU_Init(&registration, nothing, RecordAttach, RecordDetach, nullptr);
    if (status != PlatformUSBKit::kStatusSuccess)
    {
        EXPECT_EQ(0u, registration);
        EXPECT_FALSE(AnnouncedAny);
        // A machine without usable USB access skips the rest, but only after the failed start has
        // been checked for leaving no registration and announcing nothing.
        GTEST_SKIP() << "libusb cannot start here (status " << static_cast<int>(status) << ")";
    }
    EXPECT_NE(0u, registration);
    // Leaves time for a device to be announced wrongly and for the event thread to show in the
    // count.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_GT(ThreadCount(), threadsBefore) << "the event thread runs";
    libusb.WDU_Uninit(registration);
    EXPECT_FALSE(AnnouncedAny);
    // At most as many as before, not exactly as many, so a thread that was counted earlier and has
    // ended since does not fail the test.
    EXPECT_LE(ThreadCount(), threadsBefore) << "the event thread (and libusb's own) ended";
    libusb.WDU_Uninit(registration); // a second end does nothing
    // With the kit ended, device 1 is unknown, and both the selection and the transfer must say so
    // without touching libusb's closed state.
    EXPECT_EQ(PlatformUSBKit::kStatusNoDevice, libusb.WDU_SetInterface(1, 0, 0));
    unsigned char buffer[4] = {};
    // Set to 7 so that the 0 expected below must have been written by the failed transfer.
    std::uint32_t moved = 7;
    EXPECT_EQ(PlatformUSBKit::kStatusNoDevice,
              libusb.WDU_Transfer(1, kReadPipe, true, 0, buffer, 4, &moved, nullptr, 0));
    EXPECT_EQ(0u, moved);
    EXPECT_TRUE(IsVersionText(PlatformUSBKit::Version()));
}
} // namespace
