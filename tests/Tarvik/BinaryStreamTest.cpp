// The Tarvik's binary streams: block layouts from the sensors and the
// transport, records counted and read whole (packed records averaged, their
// times summed), and the non-real-time blocks of one column.
#include "AssertionTesting.h"
#include "StreamFixture.h"
#include "TraceCapture.h"

#include "ZIVAInputStreamBinaryConverter.h"
#include "ZIVATarvikNRTBinaryInputStream.h"
#include "ZIVATarvikRTBinaryInputStream.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<unsigned char>;
using Rows = std::vector<std::vector<double>>;

// High byte first, as the converters expect; bits above the lower sixteen are cut off by the
// casts.
void Put16(Bytes& bytes, unsigned value)
{
    bytes.push_back(static_cast<unsigned char>(value >> 8));
    bytes.push_back(static_cast<unsigned char>(value));
}

void Put32(Bytes& bytes, long long value)
{
    // Made unsigned so that the shifts are well defined for negative values too. Just the low 32
    // bits are written: 10000 becomes 00 00 27 10.
    const auto bits = static_cast<unsigned long>(value);
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<unsigned char>(bits >> shift));
}

// A block of two 5 V readings and the time (in 0.1 ms), with the trailing
// byte when there is one.
Bytes TwoVoltageBlock(unsigned first, unsigned second, long long time, bool trailing = true)
{
    // Two plus two plus four bytes make 8, or 9 with the trailing byte.
    Bytes bytes;
    Put16(bytes, first);
    Put16(bytes, second);
    Put32(bytes, time);
    if (trailing)
        bytes.push_back(0x5A);
    return bytes;
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The types in block order. A wrapped converter reports the type of the one inside, so wrapping
// does not show here.
std::vector<int> Types(const ZIVATarvikBinaryInputStream& stream)
{
    std::vector<int> types;
    for (const ZIVAInputStreamBinaryConverter* converter : stream.GetConverters())
        types.push_back(converter->GetType());
    return types;
}
} // namespace

TEST_F(StreamTest, BlocksHoldEachSensorsValueThenTheTimeAndATrailingByteButOnUSB)
{
    for (const int transport : {kSerial, kUSB})
    {
        ZIVATarvikRTBinaryInputStream stream(&Source(transport));
        EXPECT_EQ(0, stream.GetBlockSize()) << "no converters, no block";
        // The stream adds the time itself, as a converter of type 1 after the sensors, so two
        // sensors give three converters.
        stream.SetupConverters({Sensor(2, 1), Sensor(2, 2)});
        EXPECT_EQ((std::vector<int>{2, 2, 1}), Types(stream));
        EXPECT_EQ(transport == kSerial, stream.HasTrailingByte());
        EXPECT_EQ(transport == kSerial ? 9 : 8, stream.GetBlockSize());

        // This replaces the earlier set instead of adding to it. The block is 2 + 2 + 2 for the
        // sensors and 4 for the time, 10 bytes, or 11 on serial.
        stream.SetupConvertersForSelectedSensors({Sensor(2, 1), Sensor(7, 5, 1), Sensor(6, 6, 1)}, true);
        EXPECT_EQ((std::vector<int>{2, 2, 6, 1}), Types(stream)) << "the photogate is not streamed";
        EXPECT_EQ(transport == kSerial ? 11 : 10, stream.GetBlockSize());

        // Every counter and reading type has its width.
        stream.SetupConverters({Sensor(3), Sensor(4), Sensor(5), Sensor(6), Sensor(7), Sensor(10), Sensor(11)});
        // Types 3 to 6 take two bytes each; 7, 10, 11 and the time take four: 24 bytes, or 25 on
        // serial.
        EXPECT_EQ(2 + 2 + 2 + 2 + 4 + 4 + 4 + 4 + (transport == kSerial ? 1 : 0), stream.GetBlockSize());
    }
}

TEST_F(StreamTest, ASourceWithoutATransportHasTheTrailingByte)
{
    // A null source is allowed; the block is then laid out as on serial, 2 + 4 + 1 bytes.
    ZIVATarvikRTBinaryInputStream sourceless(nullptr);
    sourceless.SetupConverters({Sensor(2)});
    EXPECT_TRUE(sourceless.HasTrailingByte());
    EXPECT_EQ(7, sourceless.GetBlockSize());
}

TEST_F(StreamTest, SensorsThatSendNoValueGetNoConverter)
{
    ZIVATarvikRTBinaryInputStream stream(&Source());
    TraceCapture traces;
    // A digital output, whatever its type, sends nothing; types without a
    // converter are left out with a trace rather than ending the program.
    stream.SetupConverters({Sensor(12, 5, 2), Sensor(4, 6, 2), Sensor(2, 1), Sensor(0, 2), Sensor(8, 5, 1),
                            Sensor(9, 6, 1), Sensor(13, 3), Sensor(14, 4), Sensor(99, 4)});
    // Out of nine sensors one is left, followed by the time. The two digital outputs are dropped
    // although type 4 does have a converter.
    EXPECT_EQ((std::vector<int>{2, 1}), Types(stream));
    EXPECT_NE(std::wstring::npos, traces.Text().find(L"No binary converter for probe type 13"));

    stream.SetupConvertersForSelectedSensors({Sensor(13, 3), Sensor(4, 1), Sensor(10, 5, 1)}, false);
    // With false, the type 4 sensor on channel 1 is left out as well, though the factory knows its
    // type; with true, in the test above, sensors on channels 1 and 2 were kept.
    EXPECT_EQ((std::vector<int>{10, 1}), Types(stream));

    // Adding a single sensor appends it behind the time, so the time is no longer the last value
    // of the block. The unknown type added next leaves the layout alone.
    stream.AddProbeConverterForSensor(Sensor(11, 6, 1));
    stream.AddProbeConverterForSensor(Sensor(13, 3));
    EXPECT_EQ((std::vector<int>{10, 1, 11}), Types(stream));
    EXPECT_EQ(4 + 4 + 4 + 1, stream.GetBlockSize());
}

TEST_F(StreamTest, PackedRecordsAverageTheSensorsAndSumTheTimes)
{
    ZIVATarvikRTBinaryInputStream stream(&Source());
    stream.SetupConverters({Sensor(2, 1), Sensor(2, 2)});
    // With true the first record of a run is a single block and packing starts with the second;
    // with false the first record is packed too.
    stream.SetPacking(4, true);
    stream.ResetForNewRun();
    EXPECT_EQ(1, stream.GetBlocksPerRecord()) << "the first record of a run is one block";
    EXPECT_EQ(9, stream.GetBytesPerRecord());

    const Bytes next = TwoVoltageBlock(0xFFF0, 0xFFF0, 10000);
    // This sends 5 * 9 + 8 = 53 bytes. The first 9 are the first record, the next 36 a packed
    // record of four blocks, and the last 8 are one byte short of a block.
    Send(TwoVoltageBlock(0x8000, 0x0000, 2) + TwoVoltageBlock(0xFFF0, 0x0000, 10000) +
         TwoVoltageBlock(0x0000, 0xFFF0, 10000) + TwoVoltageBlock(0xFFF0, 0x0000, 10000) +
         TwoVoltageBlock(0x0000, 0xFFF0, 10000) + Bytes(next.begin(), next.begin() + 8));
    EXPECT_EQ(0, stream.AppendAvailableBytes());
    // The count is of whole records, not of single blocks: two here, although five blocks have
    // arrived.
    EXPECT_EQ(2, stream.GetNumBlocks());

    Rows rows;
    EXPECT_EQ(2, stream.ProcessAllRecords(rows));
    ASSERT_EQ(2u, rows.size());
    // 0x8000 holds the reading 2048, and a time of 2 is 0.0002. One block is neither averaged nor
    // summed.
    EXPECT_EQ((std::vector<double>{2048 * (5.0 / 4095.0), 0.0, 0.0002}), rows[0]);
    // Each sensor reads 5 V in two blocks and 0 V in the other two, so the mean is 2.5. The four
    // times of 1.0 add up to 4.0, since each counts its own stretch of time.
    EXPECT_EQ((std::vector<double>{2.5, 2.5, 4.0}), rows[1]);
    // Reading the first record switches the size from one block to four, so the byte count of a
    // record is not constant within a run.
    EXPECT_EQ(4, stream.GetBlocksPerRecord());
    EXPECT_EQ(36, stream.GetBytesPerRecord());
    EXPECT_EQ(8, stream.GetByteCount()) << "a part of the next block waits";
    EXPECT_EQ(0, stream.GetNumBlocks());

    // A new run starts with a single block again.
    stream.ResetForNewRun();
    // The eight waiting bytes belong to the old run. Left in place, they would shift every block
    // of the new one.
    EXPECT_EQ(0, stream.GetByteCount());
    Send(TwoVoltageBlock(0, 0, 1));
    stream.AppendAvailableBytes();
    EXPECT_EQ(1, stream.GetNumBlocks());
}

TEST_F(StreamTest, PackingBelowTwoIsOneBlockPerRecordFromTheStart)
{
    ZIVATarvikRTBinaryInputStream stream(&Source(kUSB));
    stream.SetupConverters({Sensor(2, 1), Sensor(2, 2)});
    for (const int packing : {0, 1})
    {
        // Packing 0 is taken as 1, and with one block per record the request for a single first
        // block has no meaning and is dropped.
        stream.SetPacking(packing, true);
        stream.ResetForNewRun();
        EXPECT_EQ(1, stream.GetPacking());
        EXPECT_FALSE(stream.IsPackedAfterFirst());
        // True straight after the reset, as no first record has to be treated differently.
        EXPECT_TRUE(stream.IsFirstRecordRead());
        Send(TwoVoltageBlock(0xFFF0, 0, 10000, false) + TwoVoltageBlock(0, 0xFFF0, 20000, false));
        stream.AppendAvailableBytes();
        Rows rows;
        EXPECT_EQ(2, stream.ProcessAllRecords(rows));
        EXPECT_EQ((Rows{{5.0, 0.0, 1.0}, {0.0, 5.0, 2.0}}), rows);
    }
    // Packed from the first record: the first record is four blocks too.
    stream.SetPacking(4, false);
    stream.ResetForNewRun();
    // Three of the four blocks a record needs, 24 of 32 bytes, count as nothing; the fourth
    // completes it.
    Send(TwoVoltageBlock(0, 0, 1, false) + TwoVoltageBlock(0, 0, 1, false) + TwoVoltageBlock(0, 0, 1, false));
    stream.AppendAvailableBytes();
    EXPECT_EQ(0, stream.GetNumBlocks());
    Send(TwoVoltageBlock(0, 0, 1, false));
    stream.AppendAvailableBytes();
    EXPECT_EQ(1, stream.GetNumBlocks());
}

TEST_F(StreamTest, TimeFirstMovesTheTimeToTheFront)
{
    ZIVATarvikRTBinaryInputStream stream(&Source());
    stream.SetupConverters({Sensor(2, 1), Sensor(3, 2)});
    stream.SetTimeFirst(true);
    Send(TwoVoltageBlock(0xFFF0, 0x0000, 25000));
    stream.AppendAvailableBytes();
    std::vector<double> values;
    EXPECT_EQ(3, stream.ProcessNextRecord(values));
    // The time 25000 is 2.5 and moves ahead of the sensors, which keep their own order: 0xFFF0 is
    // 5 V on type 2, and 0 is -10 on type 3.
    EXPECT_EQ((std::vector<double>{2.5, 5.0, -10.0}), values);
    // Without a whole record the vector is emptied, so a caller cannot take the last record's
    // values for new ones.
    EXPECT_EQ(0, stream.ProcessNextRecord(values));
    EXPECT_TRUE(values.empty());
}

TEST_F(StreamTest, FlagsAndUndersamplingReachTheRecords)
{
    ZIVATarvikRTBinaryInputStream stream(&Source());
    stream.SetupConverters({Sensor(7, 5, 1), Sensor(6, 6, 1)});
    // The index is the converter's place in the block, here the photogate's, not its channel or
    // type.
    stream.SetConverterFlag(0, true);
    // Only converters of type 6 are wrapped; the photogate and the time stay as they were.
    stream.WrapConvertersWithUndersample(6, 2);
    EXPECT_EQ((std::vector<int>{7, 6, 1}), Types(stream));
    EXPECT_EQ(4 + 2 + 4 + 1, stream.GetBlockSize());
    Bytes bytes;
    // The first block has a photogate count of 10 and a distance of 19, one below the accepted
    // range. The second has the no-event marker and 60000, the highest distance accepted, so each
    // record is missing exactly one of the two.
    Put32(bytes, 10);
    Put16(bytes, 19);
    Put32(bytes, 1);
    bytes.push_back(0);
    Put32(bytes, 0xFFFFFFFF);
    Put16(bytes, 60000);
    Put32(bytes, 2);
    bytes.push_back(0);
    Send(bytes);
    stream.AppendAvailableBytes();
    Rows rows;
    stream.ProcessAllRecords(rows);
    ASSERT_EQ(2u, rows.size());
    EXPECT_DOUBLE_EQ(0.000004, rows[0][0]);
    EXPECT_TRUE(std::isnan(rows[0][1]));
    EXPECT_TRUE(std::isnan(rows[1][0]));
    EXPECT_EQ(60000, rows[1][1]);
    // There are three converters, so 3 is the first index out of range.
    EXPECT_ASSERTION(stream.SetConverterFlag(3, true), "ZIVATarvikBinaryInputStream::SetConverterFlag");
}

TEST_F(StreamTest, ShortAndEmptyLayoutsGiveNoRecord)
{
    ZIVATarvikRTBinaryInputStream stream(&Source());
    // Filled beforehand so that the failed read can be seen to empty it.
    std::vector<double> values{1, 2};
    Send("abc");
    stream.AppendAvailableBytes();
    // The block size is zero without converters, so the count has to be settled without dividing
    // by it.
    EXPECT_EQ(0, stream.GetNumBlocks()) << "no converters";
    EXPECT_EQ(0, stream.ProcessNextRecord(values));
    EXPECT_TRUE(values.empty());

    stream.SetupConverters({Sensor(2, 1), Sensor(2, 2)});
    Send(TwoVoltageBlock(1, 2, 3));
    stream.AppendAvailableBytes();
    EXPECT_EQ(1, stream.GetNumBlocks());
    // A new layout empties the buffer; a record waits for all its blocks.
    stream.SetPacking(3, false);
    // Changing the packing dropped the block that was waiting. The nine bytes at the end prove it:
    // kept, there would be eighteen, still too few for a record of 27.
    Send(TwoVoltageBlock(1, 2, 3));
    stream.AppendAvailableBytes();
    EXPECT_EQ(0, stream.GetNumBlocks());
    EXPECT_EQ(0, stream.ProcessNextRecord(values));
    EXPECT_EQ(9, stream.GetByteCount());
}

TEST_F(StreamTest, NonRealTimeBlocksCarryOneColumnsPoints)
{
    for (const int transport : {kSerial, kUSB})
    {
        ZIVATarvikNRTBinaryInputStream stream(&Source(transport));
        stream.SetupConverters({Sensor(2, 1), Sensor(2, 2)});
        // The column is an index into the converters, so 1 is the second sensor. It has to be set
        // before the points per block, as that call makes the layout from the column current at
        // the time.
        stream.SetColumn(1);
        stream.SetPointsPerBlock(10);
        const int size = transport == kSerial ? 21 : 20;
        EXPECT_EQ(size, stream.GetBlockSize());

        Bytes block;
        // Multiplying by 0x10 puts i into the upper twelve bits, so point i reads i * 5 / 4095.
        for (unsigned i = 0; i < 10; ++i)
            Put16(block, i * 0x10);
        if (transport == kSerial)
            block.push_back(0x0D);
        // Three bytes short of a block, so nothing may be read yet and the part received has to
        // wait.
        Send(Bytes(block.begin(), block.end() - 3));
        stream.AppendAvailableBytes();
        EXPECT_EQ(0, stream.GetNumBlocks());
        std::vector<double> values{7};
        EXPECT_FALSE(stream.ReadOneBinaryBlock(values));
        EXPECT_EQ(0, stream.ProcessNextRecord(values));
        EXPECT_TRUE(values.empty());

        // The missing end of the first block arrives together with a whole second one, so the
        // first is put together from two deliveries.
        Send(Bytes(block.end() - 3, block.end()) + block);
        stream.AppendAvailableBytes();
        EXPECT_EQ(2, stream.GetNumBlocks());
        for (int record = 0; record < 2; ++record)
        {
            // Each read replaces the vector's contents; values added to the old ones would make
            // the second read twenty long.
            EXPECT_EQ(10, stream.ProcessNextRecord(values));
            for (int i = 0; i < 10; ++i)
                EXPECT_EQ(i * (5.0 / 4095.0), values[static_cast<size_t>(i)]) << i;
        }
        EXPECT_EQ(0, stream.GetByteCount());
        // The layout outlasts the emptied buffer: the next fetch's block
        // is read the same way.
        EXPECT_EQ(size, stream.GetBlockSize());
    }
}

TEST_F(StreamTest, NonRealTimePackedFieldsAverageButTimesAddUp)
{
    ZIVATarvikNRTBinaryInputStream stream(&Source(kUSB));
    stream.SetupConverters({Sensor(2, 1)});
    stream.SetPacking(2, false);
    // Two points of two packed fields each, 8 bytes. The fields of a point lie side by side: 5 V
    // and 0 V average to 2.5, then 5 V twice gives 5.
    Bytes bytes;
    Put16(bytes, 0xFFF0);
    Put16(bytes, 0x0000);
    Put16(bytes, 0xFFF0);
    Put16(bytes, 0xFFF0);
    stream.SetColumn(0);
    stream.SetPointsPerBlock(2);
    Send(bytes);
    stream.AppendAvailableBytes();
    std::vector<double> values;
    EXPECT_EQ(2, stream.ProcessNextRecord(values));
    EXPECT_EQ((std::vector<double>{2.5, 5.0}), values);

    // Column 1 is the time that follows the one sensor. Its two fields, 1.0 and 3.0, are added to
    // 4.0 and not averaged to 2.0.
    stream.SetColumn(1);
    stream.SetPointsPerBlock(1);
    Bytes times;
    Put32(times, 10000);
    Put32(times, 30000);
    Send(times);
    stream.AppendAvailableBytes();
    EXPECT_EQ(1, stream.ProcessNextRecord(values));
    EXPECT_EQ(std::vector<double>{4.0}, values);
}

TEST_F(StreamTest, AColumnWithoutAConverterGivesNoRecord)
{
    ZIVATarvikNRTBinaryInputStream stream(&Source());
    stream.SetupConverters({Sensor(2, 1)});
    TraceCapture traces;
    // One sensor and the time make columns 0 and 1, so 5 has no converter. The layout then has
    // size zero, and however many bytes arrive, none count as a block.
    stream.SetColumn(5);
    stream.SetPointsPerBlock(10);
    EXPECT_EQ(0, stream.GetBlockSize());
    Send(Bytes(40, 0x11));
    stream.AppendAvailableBytes();
    EXPECT_EQ(0, stream.GetNumBlocks());
    std::vector<double> values{1};
    EXPECT_FALSE(stream.ReadOneBinaryBlock(values));
    EXPECT_TRUE(values.empty());
    EXPECT_NE(std::wstring::npos, traces.Text().find(L"No converter for column 5"));

    // A column changed after the layout was made: the block is passed over
    // without a value.
    stream.SetColumn(0);
    // Two points of two bytes and the trailing byte make 5. The new layout also drops the 40 bytes
    // left from before, or the next count would be 9 instead of 1.
    stream.SetPointsPerBlock(2);
    Send(Bytes(5, 0x22));
    stream.AppendAvailableBytes();
    ASSERT_EQ(1, stream.GetNumBlocks());
    // Changing the column alone leaves both the layout and the waiting block as they are.
    stream.SetColumn(-1);
    EXPECT_EQ(0, stream.ProcessNextRecord(values));
    EXPECT_TRUE(values.empty());
    // The block is used up although it gave no value, so a reader cannot get stuck on the same
    // bytes.
    EXPECT_EQ(0, stream.GetByteCount());
}
