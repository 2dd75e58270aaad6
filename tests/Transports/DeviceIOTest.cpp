// The transport base over the real named device mutex: opening, owning the
// device across threads and program instances, the public byte operations
// and their pieces, the settings messages, and the programming errors.
#include "AssertionTesting.h"
#include "ChildProcess.h"
#include "GDeviceIO.h"
#include "PlatformMutex.h"
#include "RecordingTransport.h"
#include "TraceCapture.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <thread>
#include <unistd.h>

namespace
{
// Drives a recording transport, whose hooks note each call in place of real device work, through
// the base class's open, lock, read, write and message paths. Every test builds its transports
// over the fixture's one port, so they contend for the same named mutex. That mutex belongs to a
// thread, not to a transport object: a second transport on the holding thread gets in, while other
// threads and child processes are refused. Ownership checks therefore run through the thread
// helper or a child, and compare small integer answers on the test's own thread.
class DeviceIO : public ::testing::Test
{
protected:
    // A location of this test and process alone, so that test programs
    // running side by side never share a device mutex.
    DeviceIO()
        : mLocation(L"dunmar-test-" + std::to_wstring(::getpid()) + L"-" +
                    std::to_wstring(reinterpret_cast<uintptr_t>(this))),
          mPort(GPortRef::kSerial, mLocation, mLocation)
    {
    }
    // The transports are locals of the test bodies, so they are destroyed before the fixture and
    // the name is removed only after their holds are gone.
    ~DeviceIO() override { PlatformMutex::RemoveSharedName(GDeviceIO::GetMutexName(mLocation)); }

    // Runs the body on a thread of its own and returns its answer.
    template <class Body> static int OnOtherThread(Body body)
    {
        // Starts at a value that no body here is expected to answer. It is read only after the
        // join, so the captured reference stays valid and the two threads never touch it at once.
        int answer = -2;
        std::thread worker([&] { answer = body(); });
        worker.join();
        return answer;
    }

    // Must stay declared before the port, which is built from it: members are initialised in
    // declaration order.
    std::wstring mLocation;
    GPortRef mPort;
};

TEST_F(DeviceIO, OpenTakesTheDeviceAndAnAlreadyOpenTransportIsLeftAlone)
{
    RecordingTransport transport(mPort);
    EXPECT_FALSE(transport.Lock(1)) << "no mutex before the opening";
    EXPECT_FALSE(transport.Unlock());
    ASSERT_EQ(0, transport.Open(&mPort));
    EXPECT_TRUE(transport.IsOpen());
    EXPECT_TRUE(transport.HasMutex());
    EXPECT_EQ(0, transport.Open(&mPort));
    EXPECT_EQ(1u, transport.Calls().size()) << "the second open calls no hook";

    EXPECT_EQ(0, transport.Close());
    EXPECT_FALSE(transport.IsOpen());
    EXPECT_FALSE(transport.HasMutex());
    EXPECT_FALSE(transport.Lock(1));
}

TEST_F(DeviceIO, AFailedOpenAnswersItsResultAndKeepsNoHoldOfThePort)
{
    TraceCapture traces;
    // Held by pointer so that it can be deleted midway through the test, before the worker tries
    // the port.
    auto failing = std::make_unique<RecordingTransport>(mPort);
    // A value other than the usual -1 shows that the hook's own result is passed through
    // unchanged.
    failing->mOpenResult = -7;
    EXPECT_EQ(-7, failing->Open(&mPort));
    EXPECT_FALSE(failing->IsOpen());
    EXPECT_FALSE(failing->HasMutex());
    EXPECT_NE(std::wstring::npos, traces.Text().find(L"Error opening device"));
    failing.reset();

    // This has to be another thread: the owning thread may open a port it already holds, so a
    // leftover hold would go unnoticed here.
    EXPECT_EQ(0, OnOtherThread([&] {
                  RecordingTransport other(mPort);
                  return other.Open(&mPort);
              })) << "a worker opens the port after the failed open's transport was deleted";
}

TEST_F(DeviceIO, APortHeldByOneThreadOrInstanceIsRefusedToOthersUntilClosed)
{
    RecordingTransport owner(mPort);
    ASSERT_EQ(0, owner.Open(&mPort));
    // Answers 0 for opened, 1 for refused with a trace, 5 for a success that left the transport
    // closed, and 6 for a refusal without a trace. The local transport is destroyed on return,
    // which gives the port back before the next call.
    const auto openElsewhere = [&] {
        RecordingTransport other(mPort);
        TraceCapture traces;
        const int result = other.Open(&mPort);
        if (result == 0 && !other.IsOpen())
            return 5;
        if (result != 0 && traces.Text().find(L"Error opening device") == std::wstring::npos)
            return 6;
        return result == 0 ? 0 : 1;
    };
    EXPECT_EQ(1, OnOtherThread(openElsewhere)) << "another thread";
    EXPECT_EQ(1, RunInChild(openElsewhere)) << "another program instance";
    {
        // Never closed explicitly: the end of the scope destroys it while it is open, and the
        // owner's hold must survive that.
        RecordingTransport second(mPort);
        EXPECT_EQ(0, second.Open(&mPort)) << "the owning thread opens the port again";
    }
    EXPECT_EQ(1, OnOtherThread(openElsewhere)) << "closing the second gave up its own holds only";

    ASSERT_EQ(0, owner.Close());
    EXPECT_EQ(0, OnOtherThread(openElsewhere));
    EXPECT_EQ(0, RunInChild(openElsewhere));
}

TEST_F(DeviceIO, TheDeviceIsHandedToAWorkerAndBack)
{
    RecordingTransport transport(mPort);
    ASSERT_EQ(0, transport.Open(&mPort));
    // Opening leaves the device held by this thread, so the worker could not lock it without this.
    ASSERT_TRUE(transport.Unlock());
    std::thread::id worker;
    EXPECT_EQ(0, OnOtherThread([&] {
                  worker = std::this_thread::get_id();
                  if (!transport.Lock(1))
                      return 1;
                  unsigned char buffer[4];
                  int length = 4;
                  const int read = transport.Read(buffer, &length, 4);
                  const int waiting = transport.BytesAvailable();
                  // Each wrong answer becomes a code instead of an expectation, so the test's
                  // thread reports it: 1 for no lock, 2 for a wrong operation, 3 for a failed
                  // unlock.
                  if (read != 0 || length != 4 || buffer[3] != 3 || waiting != 7 || transport.ClearIO() != 0)
                      return 2;
                  return transport.Unlock() ? 0 : 3;
              }));
    const auto calls = transport.Calls();
    // The open is entry 0, followed by the worker's read, available count and clear as entries 1
    // to 3.
    ASSERT_EQ(4u, calls.size());
    EXPECT_EQ("OSRead", calls[1].hook);
    EXPECT_EQ(worker, calls[1].thread);
    EXPECT_EQ("OSClearIO", calls[3].hook);

    EXPECT_TRUE(transport.Lock(1)) << "the opening thread takes the device back";
    EXPECT_EQ(0, transport.Close());
}

TEST_F(DeviceIO, WritesGoInPiecesOfAtMost1024Bytes)
{
    struct Case
    {
        const char* name;
        int bytes;
        // Pieces are counted from 1, and 0 means that none fails. With 2, the second 1024 bytes
        // are still recorded as attempted, but the last 452 are never sent.
        int failingPiece;
        int emptyPiece;
        int result;
        std::vector<int> pieces;
    };
    const Case cases[] = {
        {"three pieces", 2500, 0, 0, 0, {1024, 1024, 452}},
        {"the second fails", 2500, 2, 0, -1, {1024, 1024}},
        {"nothing to write", 0, 0, 0, 0, {}},
        {"a piece taken with nothing written", 2500, 0, 2, -1, {1024, 1024}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RecordingTransport transport(mPort);
        transport.mFailingPiece = c.failingPiece;
        transport.mEmptyPiece = c.emptyPiece;
        ASSERT_EQ(0, transport.Open(&mPort));
        // The extra byte keeps the vector from being empty in the zero-length case, where its data
        // pointer could otherwise be null.
        std::vector<unsigned char> bytes(static_cast<size_t>(c.bytes) + 1, 0x55);
        int length = c.bytes;
        TraceCapture traces;
        EXPECT_EQ(c.result, transport.Write(bytes.data(), &length));
        EXPECT_EQ(c.bytes, length) << "the caller's count is left as it was";
        EXPECT_EQ(c.pieces, transport.WrittenPieces());
        // Only the piece that takes nothing is expected to leave this trace; a failing hook gives
        // the same -1 without it.
        EXPECT_EQ(c.emptyPiece != 0, traces.Text().find(L"Error writing device") != std::wstring::npos);
    }

    RecordingTransport transport(mPort);
    ASSERT_EQ(0, transport.Open(&mPort));
    EXPECT_EQ(0, transport.Write("GET\n"));
    EXPECT_EQ(std::vector<int>{4}, transport.WrittenPieces()) << "a text goes without its terminator";
}

TEST_F(DeviceIO, SettingsMessagesReachTheirHooks)
{
    RecordingTransport transport(mPort);
    // No open comes first: settings are accepted on a closed transport. A null value switches the
    // mode on, and a byte of 0 switches it off.
    EXPECT_EQ(0, transport.Message(339, nullptr));
    EXPECT_TRUE(transport.IsTextMode());
    EXPECT_EQ(1, transport.mTextModeSeen);
    unsigned char off = 0;
    EXPECT_EQ(0, transport.Message(339, &off));
    EXPECT_FALSE(transport.IsTextMode());
    EXPECT_EQ(0, transport.mTextModeSeen);

    EXPECT_EQ(0, transport.Message(340, nullptr));
    EXPECT_TRUE(transport.IsBinaryPackets());
    EXPECT_EQ(0, transport.Message(340, &off));
    EXPECT_FALSE(transport.IsBinaryPackets());

    int32_t perGroup = 4;
    // The qualified call runs the base version directly, so the test compares against whatever the
    // base answers and fixes no number of its own.
    EXPECT_EQ(transport.GStdObject::Message(341, &perGroup), transport.Message(341, &perGroup))
        << "the group size also reaches the object base";
    EXPECT_EQ(4, transport.GetValuesPerGroup());
    EXPECT_EQ(transport.GStdObject::Message(341, nullptr), transport.Message(341, nullptr));
    EXPECT_EQ(4, transport.GetValuesPerGroup()) << "no value keeps the group size";

    EXPECT_EQ(-1, transport.Message(343, nullptr));
    EXPECT_EQ(-1, transport.mTransferSizeSeen);
    uint16_t size = 512;
    EXPECT_EQ(0, transport.Message(343, &size));
    EXPECT_EQ(512, transport.mTransferSizeSeen);

    transport.mStatus = 9;
    EXPECT_EQ(9, transport.Message(344, nullptr));
}

TEST_F(DeviceIO, ProgrammingErrorsAreFatal)
{
    EXPECT_ASSERTION(GDeviceIO(47, nullptr, nullptr), "GDeviceIO::GDeviceIO");
    // The plain base class opens, but its read hook has no device behind it, so the failure is
    // expected in the hook and not in the public read.
    EXPECT_ASSERTION(
        {
            GDeviceIO bare(47, nullptr, &mPort);
            bare.Open(&mPort);
            unsigned char buffer[2];
            int length = 2;
            bare.Read(buffer, &length, 2);
        },
        "GDeviceIO::OSRead");
    EXPECT_ASSERTION(
        {
            RecordingTransport closed(mPort);
            closed.ClearIO();
        },
        "GDeviceIO::ClearIO");
}

// A device that a worker still holds is busy, not a programming error: each
// operation from another thread is refused with -1, reads nothing, runs no
// hook and says so in the trace; once the worker lets go it works again.
TEST_F(DeviceIO, AnOperationOnADeviceHeldByAnotherThreadIsRefused)
{
    RecordingTransport transport(mPort);
    ASSERT_EQ(0, transport.Open(&mPort));
    ASSERT_TRUE(transport.Unlock());
    // One promise tells the test that the worker has tried the lock, the other keeps the worker
    // waiting until the checks are done. No sleeps are needed.
    std::promise<void> taken;
    std::promise<void> release;
    std::thread worker([&] {
        transport.Lock(1);
        taken.set_value();
        release.get_future().wait();
        // The worker has to unlock by itself, because the hold belongs to its thread.
        transport.Unlock();
    });
    taken.get_future().wait();

    TraceCapture traces;
    const size_t callsBefore = transport.Calls().size();
    // From here to the join use only non-fatal checks: an early return would destroy a thread
    // still joinable, which ends the program.
    EXPECT_EQ(-1, transport.BytesAvailable());
    unsigned char buffer[4] = {};
    // Starts at 4 so that the 0 checked below must have been written by the refused read.
    int length = 4;
    EXPECT_EQ(-1, transport.Read(buffer, &length, 4));
    EXPECT_EQ(0, length) << "nothing was read";
    EXPECT_EQ(-1, transport.Write("x"));
    EXPECT_EQ(-1, transport.ClearIO());
    EXPECT_EQ(callsBefore, transport.Calls().size()) << "no hook ran";
    EXPECT_NE(std::wstring::npos, traces.Text().find(L"The device is held by another thread"));

    release.set_value();
    // Joining first guarantees that the worker's unlock has finished before this thread asks for
    // the device.
    worker.join();
    EXPECT_TRUE(transport.Lock(1));
    EXPECT_EQ(0, transport.Write("x"));
    EXPECT_EQ(0, transport.Close());
}
} // namespace
