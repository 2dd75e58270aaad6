// Byte buffers: growth, copying and appending, and the ring that keeps the
// newest bytes, alone and shared between threads under its lock.
#include "GBuffer.h"
#include "GCircularBuffer.h"
#include "GQZTThread.h"
#include "SPriorityMutex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Plain buffers are checked through their length, their reserve and their bytes, the last read by
// length because the data need not end in a zero. The ring tests are sequences of writes and reads
// whose counters carry on from step to step, so a step cannot be moved or dropped without changing
// the later numbers. Where threads share a ring, the test creates the mutex, attaches its lock
// record with SetLock and destroys the mutex once the other threads are done.
std::string Contents(const GBuffer& buffer)
{
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
}

// Takes everything out with a single Read, so the ring is empty afterwards. The 256 bytes are more
// than the small rings used with it can hold.
std::string ReadAll(GCircularBuffer& ring)
{
    char bytes[256];
    const int n = ring.Read(bytes, sizeof bytes);
    return std::string(bytes, static_cast<size_t>(n));
}
} // namespace

TEST(BufferTest, GrowthFollowsPowersOfTwoFrom256)
{
    struct Case
    {
        uint32_t request;
        uint32_t reserve;
    };
    // The reserve is the smallest power of two that holds the request, but at least 256: 257 gives
    // 512 and 1025 gives 2048. Above 2^31 the next power does not fit into 32 bits, so the request
    // itself is returned.
    const Case cases[] = {{1, 256},
                          {256, 256},
                          {257, 512},
                          {300, 512},
                          {1025, 2048},
                          {1u << 31, 1u << 31},
                          {(1u << 31) + 1, (1u << 31) + 1},
                          {UINT32_MAX, UINT32_MAX}};
    GBuffer policy;
    for (const Case& c : cases)
        EXPECT_EQ(policy.GetGrowthSize(c.request), c.reserve) << c.request;

    GBuffer empty;
    EXPECT_EQ(empty.GetReserve(), 0u);
    EXPECT_EQ(empty.GetData(), nullptr);
    empty.GrowReserveTo(300);
    EXPECT_EQ(empty.GetReserve(), 512u);
    empty.GrowReserveTo(100);
    EXPECT_EQ(empty.GetReserve(), 512u) << "never shrinks";
    GBuffer initial(256);
    EXPECT_EQ(initial.GetReserve(), 256u);
    EXPECT_EQ(initial.GetLength(), 0u);
}

TEST(BufferTest, AppendGrowsAndKeepsTheContents)
{
    GBuffer buffer(16);
    std::string expected;
    for (int i = 0; i < 100; ++i)
    {
        const std::string piece = "piece " + std::to_string(i) + ";";
        expected += piece;
        EXPECT_EQ(buffer.Append(piece.data(), static_cast<uint32_t>(piece.size())), expected.size());
    }
    EXPECT_EQ(Contents(buffer), expected);
    // Ten pieces of 8 bytes and ninety of 9 make 890 bytes, for which the next power of two is
    // 1024.
    EXPECT_EQ(buffer.GetReserve(), 1024u);

    // Append normally returns the new length; a refused call returns 0 although the buffer still
    // holds its bytes.
    EXPECT_EQ(buffer.Append(nullptr, 5), 0u);
    EXPECT_EQ(buffer.Append("x", 0), 0u);
    EXPECT_EQ(Contents(buffer), expected) << "a null or empty append changes nothing";

    buffer.Clear();
    EXPECT_EQ(buffer.GetLength(), 0u);
    EXPECT_EQ(buffer.GetReserve(), 1024u) << "Clear keeps the memory";
    buffer.Release();
    EXPECT_EQ(buffer.GetReserve(), 0u);
    EXPECT_EQ(buffer.GetData(), nullptr);
}

TEST(BufferTest, CopyAssignCompareAndAppendBuffers)
{
    GBuffer a("hello", 5);
    GBuffer b(a);
    EXPECT_TRUE(a == b);
    b.Append("!", 1);
    EXPECT_FALSE(a == b);
    a = b;
    EXPECT_EQ(Contents(a), "hello!");
    // Self-assignment must not release or clear the bytes before they are copied.
    a = a;
    EXPECT_EQ(Contents(a), "hello!");
    a += b;
    EXPECT_EQ(Contents(a), "hello!hello!");
    a += a;
    EXPECT_EQ(Contents(a), "hello!hello!") << "appending to itself with += does nothing";

    // Bytes taken from the buffer itself survive the growth they cause.
    GBuffer self("0123456789", 10);
    self.GrowReserveTo(10);
    self.AppendBuffer(self);
    EXPECT_EQ(Contents(self), "01234567890123456789");
    // The source starts at byte 5 of the same memory and overlaps the first ten bytes it is copied
    // to, so the bytes must be moved with that overlap in mind.
    self.SetData(self.GetData() + 5, 10);
    EXPECT_EQ(Contents(self), "5678901234");

    GBuffer empty;
    EXPECT_TRUE(empty == GBuffer(0));
    b.SetBuffer(empty);
    EXPECT_EQ(b.GetLength(), 0u);
}

TEST(BufferTest, CopyToIsClampedToTheLength)
{
    GBuffer buffer("abcdef", 6);
    char target[16];
    // The dashes show which bytes a copy left alone.
    std::memset(target, '-', sizeof target);
    void* destination = target;
    EXPECT_EQ(buffer.CopyTo(&destination, 4), 4u);
    EXPECT_EQ(std::string(target, 6), "abcd--");
    std::memset(target, '-', sizeof target);
    // The same destination is used again and the text starts at the front of the target, so CopyTo
    // does not advance the caller's pointer.
    EXPECT_EQ(buffer.CopyTo(&destination, 12), 6u) << "never reads past the bytes in use";
    EXPECT_EQ(std::string(target, 8), "abcdef--");
    // A missing pointer to the destination and a null destination behind it are both refused with
    // 0.
    EXPECT_EQ(buffer.CopyTo(nullptr, 3), 0u);
    void* none = nullptr;
    EXPECT_EQ(buffer.CopyTo(&none, 3), 0u);
}

TEST(BufferTest, RingKeepsTheNewestBytes)
{
    GCircularBuffer ring(10);
    EXPECT_TRUE(ring.Write("0123456789", 10));
    EXPECT_EQ(ring.GetNumBytesAvailable(), 10) << "exactly full drops nothing";
    EXPECT_EQ(ring.GetOverwrittenBytes(), 0u);
    EXPECT_TRUE(ring.Write("abc", 3));
    EXPECT_EQ(ring.GetNumBytesAvailable(), 10);
    EXPECT_EQ(ring.GetOverwrittenBytes(), 3u) << "the three oldest were never read";
    EXPECT_EQ(ReadAll(ring), "3456789abc");
    EXPECT_EQ(ring.GetTotalBytesWritten(), 13);

    // Wrap-around in both branches, and a write larger than the ring.
    EXPECT_TRUE(ring.Write("ABCDEFG", 7));
    EXPECT_EQ(ReadAll(ring), "ABCDEFG");
    EXPECT_TRUE(ring.Write("hijklmn", 7));
    EXPECT_TRUE(ring.Write("op", 2));
    EXPECT_EQ(ReadAll(ring), "hijklmnop");
    EXPECT_EQ(ring.GetOverwrittenBytes(), 3u) << "read bytes make room without loss";
    // Nineteen bytes go into an empty ring of ten: the first nine are lost, which brings the count
    // from 3 to 12, and the last ten remain.
    EXPECT_TRUE(ring.Write("the quick brown fox", 19));
    EXPECT_EQ(ring.GetOverwrittenBytes(), 12u);
    EXPECT_EQ(ReadAll(ring), " brown fox");
    EXPECT_EQ(ReadAll(ring), "");
    EXPECT_TRUE(ring.Clear());
    EXPECT_EQ(ring.GetOverwrittenBytes(), 12u) << "emptying keeps the count";
}

TEST(BufferTest, RingReadsPeeksAndClears)
{
    GCircularBuffer ring(8);
    ring.Write("abcdef", 6);
    char bytes[8] = {};
    EXPECT_EQ(ring.Read(bytes, 2), 2);
    EXPECT_EQ(std::string(bytes, 2), "ab");
    // Four bytes were left after the read, so these four fill the ring of eight exactly and
    // nothing is overwritten.
    ring.Write("ghij", 4); // wraps
    // The offset counts from the oldest unread byte. Of the eight in "cdefghij", skipping two
    // leaves six, although eight were asked for.
    EXPECT_EQ(ring.Peek(bytes, 2, 8), 6);
    EXPECT_EQ(std::string(bytes, 6), "efghij");
    EXPECT_EQ(ring.Peek(bytes, 7, 3), 1);
    EXPECT_EQ(bytes[0], 'j');
    EXPECT_EQ(ring.Peek(bytes, 8, 3), 0) << "offset at the end";
    EXPECT_EQ(ring.Peek(bytes, 20, 3), 0) << "offset beyond the end";
    EXPECT_EQ(ring.GetNumBytesAvailable(), 8) << "peeking removes nothing";

    EXPECT_TRUE(ring.Clear());
    EXPECT_EQ(ring.GetNumBytesAvailable(), 0);
    EXPECT_EQ(ring.GetTotalBytesWritten(), 10) << "the total stays";
}

TEST(BufferTest, ALockRecordWithoutMutexRefusesEverything)
{
    GCircularBuffer ring(8);
    ring.Write("abc", 3);
    // The record has no mutex yet, so locking fails and each operation gives its failure value. A
    // result of 0 can therefore mean a refused lock as well as an empty ring.
    SPriorityMutex lock;
    ring.SetLock(&lock);
    char bytes[8];
    EXPECT_FALSE(ring.Write("def", 3));
    EXPECT_EQ(ring.Read(bytes, 8), 0);
    EXPECT_EQ(ring.Peek(bytes, 0, 8), 0);
    EXPECT_EQ(ring.GetNumBytesAvailable(), 0);
    EXPECT_FALSE(ring.Clear());
    // Without a lock record the ring works unlocked again, which lets the test see the bytes.
    ring.SetLock(nullptr);
    EXPECT_EQ(ReadAll(ring), "abc") << "nothing changed";
}

TEST(BufferTest, ALockHeldElsewhereTimesOutAndRestoresThePriority)
{
    SPriorityMutex lock;
    lock.priorityLevel = GQZTThread::kPriorityHighest;
    lock.mutex = GQZTThread::OSCreateMutex(L"");
    GCircularBuffer ring(8);
    ring.SetLock(&lock);
    // The main thread holds the mutex while another thread tries for it, so that attempt has to
    // run into its timeout.
    ASSERT_TRUE(GQZTThread::OSLockMutex(lock.mutex));
    std::thread(
        [&]
        {
            int saved = -1;
            EXPECT_FALSE(lock.Lock(50, saved));
            // The thread's former priority is handed back even when the lock is not obtained.
            EXPECT_EQ(saved, 1);
            EXPECT_EQ(GQZTThread::OSGetCurrentThreadPriority(), 1) << "restored after the failure";
        })
        .join();
    // Released before the second thread starts, which must get the lock at once.
    GQZTThread::OSReleaseMutex(lock.mutex);

    std::thread(
        [&]
        {
            int saved = -1;
            ASSERT_TRUE(lock.Lock(50, saved));
            EXPECT_EQ(GQZTThread::OSGetCurrentThreadPriority(), 3) << "raised while holding";
            // Unlock needs the value saved by Lock to put the thread's priority back from 3 to 1.
            lock.Unlock(saved);
            EXPECT_EQ(GQZTThread::OSGetCurrentThreadPriority(), 1);
            // Write takes and releases the lock by itself and must leave the priority as it found
            // it.
            EXPECT_TRUE(ring.Write("x", 1));
            EXPECT_EQ(GQZTThread::OSGetCurrentThreadPriority(), 1);
        })
        .join();
    GQZTThread::OSDestroyMutex(lock.mutex);
}

namespace
{
// State of the producer, owned by the test and passed through the thread's data pointer. The field
// next is both the number of bytes written and the source of the next value.
struct Stream
{
    GCircularBuffer* ring;
    int next = 0;
    int total = 0;
};

// Writes at most 50 bytes a call and returns 0 while some are left, so 500 bytes take at least ten
// calls; -1 reports that all are written.
int Produce(void* data)
{
    auto* stream = static_cast<Stream*>(data);
    for (int i = 0; i < 50 && stream->next < stream->total; ++i)
    {
        const unsigned char byte = static_cast<unsigned char>(stream->next % 251);
        // Advances only after a successful write, so a byte refused because the lock was busy is
        // tried again and the sequence has no gap.
        if (stream->ring->Write(&byte, 1))
            ++stream->next;
    }
    return stream->next < stream->total ? 0 : -1;
}
} // namespace

TEST(BufferTest, AReaderThreadAndTheMainThreadShareTheRing)
{
    SPriorityMutex lock;
    lock.priorityLevel = GQZTThread::kPriorityAboveNormal;
    lock.mutex = GQZTThread::OSCreateMutex(L"");
    // Larger than the 500 bytes sent, so a slow reader cannot cause any to be overwritten.
    GCircularBuffer ring(4096);
    ring.SetLock(&lock);
    Stream stream{&ring, 0, 500};
    GQZTThread reader(Produce, nullptr, nullptr, nullptr, nullptr, &stream, 0, false);
    ASSERT_TRUE(reader.OSStart(GQZTThread::kPriorityAboveNormal));

    std::vector<unsigned char> received;
    while (static_cast<int>(received.size()) < stream.total)
    {
        unsigned char bytes[64];
        const int n = ring.Read(bytes, sizeof bytes);
        received.insert(received.end(), bytes, bytes + n);
        // Nothing was read, because the ring was empty or the lock was not obtained; yielding
        // gives the producer a chance to run.
        if (n == 0)
            GQZTThread::OSYield();
    }
    // The thread uses the stream, the ring and the mutex, so it is stopped before the mutex is
    // destroyed and the locals go away.
    reader.Stop();
    // The values repeat after 251, so byte 251 is 0 again. That period does not divide evenly into
    // the 64-byte reads, so a lost or repeated block would show.
    for (int i = 0; i < stream.total; ++i)
        ASSERT_EQ(received[static_cast<size_t>(i)], i % 251) << i;
    EXPECT_EQ(ring.GetTotalBytesWritten(), stream.total);
    GQZTThread::OSDestroyMutex(lock.mutex);
}
