// The receive buffer of the device input streams, filled through the
// source's raw I/O, and the Tarvik's text records cut from it.
#include "AssertionTesting.h"
#include "GMessenger.h"
#include "StreamFixture.h"
#include "TraceCapture.h"

#include "ZIVATarvikTextInputStream.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
using Rows = std::vector<std::vector<double>>;

// The string is built from the pointer and the count, not by stopping at the first 0, so a zero
// byte left inside the unread data would show up in a comparison.
std::string Unread(const ZIVAInputStream& stream)
{
    return std::string(reinterpret_cast<const char*>(stream.GetStartOfData()),
                       static_cast<size_t>(stream.GetByteCount()));
}

// The invariants every stream keeps: the unread data and the 0 after it
// lie in the buffer.
void ExpectSound(const ZIVAInputStream& stream)
{
    EXPECT_GE(stream.GetStartOffset(), 0);
    EXPECT_GE(stream.GetByteCount(), 0);
    // The extra 1 is the place of the closing 0: with the start at 0, 49999 unread bytes occupy
    // 50000 places.
    EXPECT_LE(stream.GetStartOffset() + stream.GetByteCount() + 1, ZIVAInputStream::kCapacity);
    EXPECT_EQ(0, *stream.GetEndOfData());
}
} // namespace

TEST_F(StreamTest, AnAppendTakesWhatFitsAndLeavesTheRestAtTheTransport)
{
    ZIVATarvikTextInputStream stream(&Source());
    std::string bytes;
    // 20000 records of 3 bytes make 60000 bytes, more than the buffer can hold in one append.
    for (int i = 0; i < 20000; ++i)
        bytes += "{1}";
    Send(bytes);

    // The result is a status, not a byte count: 0 also stands for a read that took 49999 bytes.
    EXPECT_EQ(0, stream.AppendAvailableBytes());
    EXPECT_EQ(49999, stream.GetByteCount());
    EXPECT_EQ(0, stream.GetFreeSpace());
    // 16666 whole records take 49998 bytes; the last byte that fits is the opening brace of the
    // next record, which isn't counted until its closing brace arrives.
    EXPECT_EQ(16666, stream.GetNumBlocks());
    EXPECT_EQ(10001u, mDevice.incoming.size());
    ExpectSound(stream);

    // A full buffer reads nothing until records are taken.
    EXPECT_EQ(0, stream.AppendAvailableBytes());
    EXPECT_EQ(10001u, mDevice.incoming.size());

    // Taking records makes room: the unread data moves to the front.
    std::vector<double> values;
    // Each record taken frees 3 bytes, so 1000 of them make room for 3000. The vector is replaced
    // on each call and ends up holding just the last record.
    for (int i = 0; i < 1000; ++i)
        stream.ProcessNextRecord(values);
    EXPECT_EQ(std::vector<double>{1}, values);
    EXPECT_EQ(0, stream.AppendAvailableBytes());
    EXPECT_EQ(0, stream.GetStartOffset());
    EXPECT_EQ(49999, stream.GetByteCount());
    // The freed 3000 bytes are refilled from the transport: 10001 - 3000 = 7001.
    EXPECT_EQ(7001u, mDevice.incoming.size());
    ExpectSound(stream);
}

TEST_F(StreamTest, AFailedReadLeavesTheBufferAsItWas)
{
    ZIVATarvikTextInputStream stream(&Source());
    Send("{1,2}{3");
    stream.AppendAvailableBytes();
    mDevice.failReads = true;
    // This brace would complete the second record, so the block count staying at 1 below shows
    // that nothing of the failed read was taken in.
    Send("}");
    EXPECT_EQ(-1, stream.AppendAvailableBytes());
    EXPECT_EQ("{1,2}{3", Unread(stream));
    EXPECT_EQ(1, stream.GetNumBlocks());
    ExpectSound(stream);
    std::vector<double> values;
    // A record that was complete before the failure can still be taken afterwards.
    EXPECT_EQ(2, stream.ProcessNextRecord(values));
    EXPECT_EQ((std::vector<double>{1, 2}), values);
    EXPECT_EQ("{3", Unread(stream));
}

TEST_F(StreamTest, ABufferFullWithoutARecordIsACommunicationFault)
{
    // Two records, then the start of one that never ends: the records are
    // taken, and the bytes after them fill the buffer without completing
    // one. Waiting for its end would wait for ever.
    ZIVATarvikTextInputStream stream(&Source());
    // 60007 bytes in all. The first append takes 49999 of them and succeeds, because two complete
    // records are there to be taken.
    Send("{1}{2}{" + std::string(60000, '7'));
    TraceCapture trace;
    EXPECT_EQ(0, stream.AppendAvailableBytes());
    std::vector<double> values;
    ASSERT_EQ(1, stream.ProcessNextRecord(values));
    EXPECT_EQ(std::vector<double>{1}, values);
    ASSERT_EQ(1, stream.ProcessNextRecord(values));
    EXPECT_EQ(std::vector<double>{2}, values);
    // The two records freed 6 bytes. This append fills them with more digits, which leaves a full
    // buffer with no complete record, and that is reported as -1.
    EXPECT_EQ(-1, stream.AppendAvailableBytes());
    EXPECT_NE(std::wstring::npos, trace.Text().find(L"HandleTroubleCommunicating is posting"));
    EXPECT_EQ(0, stream.GetByteCount()) << "the bytes were no record";
    EXPECT_EQ(0, stream.GetNumBlocks());
    ExpectSound(stream);
    // The fault handling posts a message; it is cleared here so that it doesn't stay pending after
    // this test.
    GMessenger::ClearPendingMessages();
}

TEST_F(StreamTest, NothingWaitingOrNoOpenTransportReadsNothing)
{
    StreamSource& source = Source();
    ZIVATarvikTextInputStream stream(&source);
    EXPECT_EQ(0, stream.AppendAvailableBytes());
    source.GetDeviceIO()->Close();
    // The bytes are queued at the device, but with the transport closed the append must return 0
    // and not -1.
    Send("{1}");
    EXPECT_EQ(0, stream.AppendAvailableBytes());
    EXPECT_EQ(0, stream.GetByteCount());

    ZIVATarvikTextInputStream sourceless(nullptr);
    EXPECT_EQ(0, sourceless.AppendAvailableBytes());
    sourceless.SendCommandToSource("g\r");
    EXPECT_EQ(0, sourceless.GetNumBlocks());
}

TEST_F(StreamTest, TextRecordsAreTakenBlockByBlockAsTheyComplete)
{
    ZIVATarvikTextInputStream stream(&Source());
    Send("{1,2}{3}{4");
    stream.AppendAvailableBytes();
    EXPECT_EQ(2, stream.GetNumBlocks());
    std::vector<double> values;
    EXPECT_EQ(2, stream.ProcessNextRecord(values));
    EXPECT_EQ((std::vector<double>{1, 2}), values);
    EXPECT_EQ(1, stream.ProcessNextRecord(values));
    EXPECT_EQ(std::vector<double>{3}, values);
    EXPECT_EQ("{4", Unread(stream));
    EXPECT_EQ(0, stream.GetNumBlocks());
    // With no complete record the call returns 0 and empties the vector, so the 3 from the call
    // before doesn't linger; the partial record stays unread.
    EXPECT_EQ(0, stream.ProcessNextRecord(values));
    EXPECT_TRUE(values.empty());
    EXPECT_EQ("{4", Unread(stream));

    Send("5}");
    stream.AppendAvailableBytes();
    EXPECT_EQ(1, stream.GetNumBlocks());
    EXPECT_EQ(1, stream.ProcessNextRecord(values));
    // The digits on either side of the read boundary join into one number: "{4" and "5}" give 45,
    // not 4 and 5.
    EXPECT_EQ(std::vector<double>{45}, values);

    // The last record taken empties the buffer: the next append writes
    // from the front.
    EXPECT_EQ(0, stream.GetByteCount());
    EXPECT_EQ(0, stream.GetStartOffset());
    // The line break before the brace belongs to no record and is skipped when the record is
    // taken.
    Send("\r\n{7}");
    stream.AppendAvailableBytes();
    EXPECT_EQ(0, stream.GetStartOffset());
    EXPECT_EQ(1, stream.ProcessNextRecord(values));
    EXPECT_EQ(std::vector<double>{7}, values);
    ExpectSound(stream);
}

TEST_F(StreamTest, AllRecordsAreRowsAndBadBlocksAreEmptyRowsTakenOnce)
{
    const struct
    {
        const char* bytes;
        // One row per closed block, in order of arrival. A block that can't be read keeps its
        // place as an empty row: in "{1{2}{3}" the first block runs to the first closing brace and
        // is bad as a whole, so the 2 isn't rescued.
        Rows rows;
        // An unclosed block such as "{7" is kept because its end may still arrive, while text
        // outside braces, such as "tail", is dropped.
        const char* left;
    } cases[] = {
        {"{1}{}{2}", {{1}, {}, {2}}, ""},
        {"{1,x}{2}", {{}, {2}}, ""},
        {"{1{2}{3}", {{}, {3}}, ""},
        {"junk{5}\r\n{6}{7", {{5}, {6}}, "{7"},
        {"}{8}", {{8}}, ""},
        {"{9}tail", {{9}}, ""},
    };
    for (const auto& c : cases)
    {
        ZIVATarvikTextInputStream stream(&Source());
        Send(c.bytes);
        stream.AppendAvailableBytes();
        Rows rows;
        EXPECT_EQ(static_cast<int>(c.rows.size()), stream.ProcessAllRecords(rows)) << c.bytes;
        EXPECT_EQ(c.rows, rows) << c.bytes;
        EXPECT_EQ(c.left, Unread(stream)) << c.bytes;
        // Nothing is presented again.
        EXPECT_EQ(0, stream.ProcessAllRecords(rows)) << c.bytes;
        ExpectSound(stream);
    }
}

TEST_F(StreamTest, ZeroBytesInTextAreDroppedAsTheyArrive)
{
    ZIVATarvikTextInputStream stream(&Source());
    // The explicit length is needed because construction from the bare literal would stop at the
    // first 0. The 12 bytes include the literal's own closing 0.
    Send(std::string("\0{1}{2\0,3}\0", 12));
    stream.AppendAvailableBytes();
    EXPECT_EQ(2, stream.GetNumBlocks());
    Rows rows;
    stream.ProcessAllRecords(rows);
    // Dropping the zero inside the second block closes the gap, so "{2", 0, ",3}" reads as {2,3}
    // and not as a bad block.
    EXPECT_EQ((Rows{{1}, {2, 3}}), rows);
}

TEST_F(StreamTest, ConsumingMarksBytesAndRecordsRead)
{
    ZIVATarvikTextInputStream stream(&Source());
    Send("{1}{2}{3}");
    stream.AppendAvailableBytes();
    // The caller passes both the new start and the number of records it has passed over: here 3
    // bytes and 1 record.
    stream.SetStartOfDataPointer(stream.GetStartOfData() + 3, 1);
    EXPECT_EQ("{2}{3}", Unread(stream));
    EXPECT_EQ(2, stream.GetNumBlocks());
    // Consuming only moves the start forward; the remaining bytes stay in place until the buffer
    // is compacted.
    EXPECT_EQ(3, stream.GetStartOffset());
    stream.CompactBuffer();
    EXPECT_EQ(0, stream.GetStartOffset());
    EXPECT_EQ("{2}{3}", Unread(stream));
    ExpectSound(stream);
    stream.SetStartOfDataPointer(stream.GetEndOfData(), 2);
    EXPECT_EQ(0, stream.GetByteCount());
    EXPECT_EQ(0, stream.GetNumBlocks());
    // Once everything is consumed the start returns to 0 without a call to CompactBuffer.
    EXPECT_EQ(0, stream.GetStartOffset());
}

TEST_F(StreamTest, CommandsGoToTheSourceAsTheyStand)
{
    StreamSource& source = Source();
    ZIVATarvikTextInputStream stream(&source);
    stream.SendCommandToSource("g\r");
    EXPECT_EQ("g\r", mDevice.written);
    // The transport goes after the interface is told to save power; then
    // nothing is sent and nothing fails.
    source.DeleteDevice();
    stream.SendCommandToSource("g\r");
    // The second "g\r" is absent: what follows the first was written by DeleteDevice before the
    // transport went.
    EXPECT_EQ("g\rs{102,0}\r", mDevice.written);
    EXPECT_EQ(0, stream.AppendAvailableBytes());
}

TEST_F(StreamTest, TheBaseHasNoRecordFormat)
{
    ZIVAInputStream stream(nullptr);
    std::vector<double> values;
    // The base class asserts in both calls, so a derived stream has to supply its own way of
    // counting and reading records.
    EXPECT_ASSERTION(stream.ProcessNextRecord(values), "ZIVAInputStream::ProcessNextRecord");
    EXPECT_ASSERTION(stream.CountBlocks(), "ZIVAInputStream::CountBlocks");
}
