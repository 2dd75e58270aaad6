// The converters of the Tarvik's binary blocks: big-endian fields read from
// the bytes, each converter's width and scale, and the motion detector's
// range check around another converter.
#include "AssertionTesting.h"
#include "TestBrains.h"

#include "ZIVAInputStreamBinaryConverter.h"
#include "ZIVAInputStreamBinaryConverterUndersample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
class BinaryConverter : public ::testing::Test
{
protected:
    GApplicationBrain mBrain{TopLevelObjects(TopLevelObjects::kNone)};
};

// The factory returns a raw pointer that the caller has to delete; the unique_ptr takes it over
// here. Types without a converter trip an assertion in the factory instead of giving a plain null.
std::unique_ptr<ZIVAInputStreamBinaryConverter> Make(int type)
{
    return std::unique_ptr<ZIVAInputStreamBinaryConverter>(MakeInputStreamBinaryConverter(type));
}

// The value of the bytes, read at an odd offset of a larger buffer so that
// an aligned read through a cast would show.
double Value(ZIVAInputStreamBinaryConverter& converter, std::vector<unsigned char> bytes)
{
    // A filler byte on each side also catches a read that starts early or runs long: for 0x12 0x34
    // the converter sees AA 12 34 AA and must use just the middle two.
    std::vector<unsigned char> buffer(1, 0xAA);
    buffer.insert(buffer.end(), bytes.begin(), bytes.end());
    buffer.push_back(0xAA);
    return converter.GetValueFromPtr(buffer.data() + 1);
}
} // namespace

TEST_F(BinaryConverter, FieldsAreBigEndianWhateverTheHost)
{
    // The first four bytes copied as they lie would read 0x78563412 on a little-endian host. The
    // last four tell signed from unsigned: the same bits are 4294967294 or -2.
    const unsigned char bytes[] = {0x12, 0x34, 0x56, 0x78, 0xFF, 0xFF, 0xFF, 0xFE};
    EXPECT_EQ(0x1234u, PtrToUnsignedShort(bytes));
    EXPECT_EQ(0x12345678u, PtrToUnsignedInt(bytes));
    EXPECT_EQ(0x12345678, PtrToInteger(bytes));
    EXPECT_EQ(0xFFFFFFFEu, PtrToUnsignedInt(bytes + 4));
    EXPECT_EQ(-2, PtrToInteger(bytes + 4));
    EXPECT_EQ(0xFFFFu, PtrToUnsignedShort(bytes + 4));
}

TEST_F(BinaryConverter, EachProbeTypeGetsItsWidthAndScale)
{
    // The voltage types keep a 12-bit reading in the upper bits of two bytes: 0xFFF0 >> 4 is 4095,
    // full scale, and 0xFFFF gives the same because the low four bits are dropped. Type 3 spreads
    // those steps from -10 to 10. Type 1 is a signed count of 0.0001, so 0x2710, or 10000, is 1.0.
    const struct
    {
        int type;
        bool flag;
        std::vector<unsigned char> bytes;
        double value;
    } cases[] = {
        {2, false, {0xFF, 0xF0}, 5.0},
        {2, false, {0xFF, 0xFF}, 5.0},
        {2, false, {0x00, 0x00}, 0.0},
        {4, false, {0x80, 0x0F}, 2048 * (5.0 / 4095.0)},
        {5, false, {0x00, 0x10}, 5.0 / 4095.0},
        {3, false, {0xFF, 0xF0}, 10.0},
        {3, false, {0xFF, 0xFF}, 10.0},
        {3, false, {0x00, 0x00}, -10.0},
        {1, false, {0x00, 0x00, 0x27, 0x10}, 1.0},
        {1, false, {0xFF, 0xFF, 0xFF, 0xFF}, -0.0001},
        {7, true, {0x00, 0x00, 0x00, 0x0A}, 0.000004},
        {7, false, {0x00, 0x00, 0x00, 0x0A}, 10},
        {7, false, {0xFF, 0xFF, 0xFF, 0xFF}, 4294967295.0},
        {10, false, {0xFF, 0xFF, 0xFF, 0xFF}, 4294967295.0},
        {11, false, {0xFF, 0xFF, 0xFF, 0xFF}, -1},
        {11, false, {0x00, 0x01, 0x00, 0x00}, 65536},
        {6, false, {0x12, 0x34}, 4660},
    };
    for (const auto& c : cases)
    {
        auto converter = Make(c.type);
        ASSERT_TRUE(converter) << c.type;
        EXPECT_EQ(c.type, converter->GetType());
        // The length of each case's bytes doubles as its expected width, two or four.
        EXPECT_EQ(static_cast<int>(c.bytes.size()), converter->GetNumBytes()) << c.type;
        // The flag is off until set. It matters to type 7, which gives the plain count without it
        // and the count times 4e-7 with it: 10 becomes 0.000004.
        EXPECT_FALSE(converter->GetFlag());
        converter->SetFlag(c.flag);
        // The exact factors: the same double as the product written out.
        EXPECT_EQ(c.value, Value(*converter, c.bytes)) << c.type << " flag " << c.flag;
    }
}

TEST_F(BinaryConverter, APhotogateWithoutAnEventIsMissing)
{
    auto converter = Make(7);
    converter->SetFlag(true);
    // With the flag on, all ones mean that no event came, while without it the same bytes are the
    // count 4294967295. NaN equals nothing, itself included, hence isnan.
    EXPECT_TRUE(std::isnan(Value(*converter, {0xFF, 0xFF, 0xFF, 0xFF})));
    // One below the marker is still a real count, about 1718 after scaling.
    EXPECT_DOUBLE_EQ(0xFFFFFFFEu * 4e-7, Value(*converter, {0xFF, 0xFF, 0xFF, 0xFE}));
}

TEST_F(BinaryConverter, TheUndersampledMotionDetectorKeepsReadingsFrom20To60000)
{
    // The wrapper reports the type and width of the converter inside it, so a block's layout is
    // the same with or without it. The factor is only kept: 4660 below comes out as 4660.
    ZIVAInputStreamBinaryConverterUndersample wrapper(MakeInputStreamBinaryConverter(6), 4);
    EXPECT_EQ(6, wrapper.GetType());
    EXPECT_EQ(2, wrapper.GetNumBytes());
    EXPECT_EQ(4, wrapper.GetFactor());
    const struct
    {
        // Both limits belong to the range, so each is tried together with its neighbour outside:
        // 19 and 20, 60000 and 60001.
        unsigned reading;
        bool missing;
    } cases[] = {{0, true}, {19, true}, {20, false}, {4660, false}, {60000, false}, {60001, true}, {65535, true}};
    for (const auto& c : cases)
    {
        // High byte first, as the converters read it: 60000 is 0xEA60 and becomes 0xEA, 0x60. The
        // casts keep the low eight bits.
        const double value =
            Value(wrapper, {static_cast<unsigned char>(c.reading >> 8), static_cast<unsigned char>(c.reading)});
        if (c.missing)
            EXPECT_TRUE(std::isnan(value)) << c.reading;
        else
            EXPECT_EQ(c.reading, value) << c.reading;
    }
    // The flag reaches the converter that reads the values.
    wrapper.SetFlag(true);
    EXPECT_TRUE(wrapper.GetWrapped()->GetFlag());
}

TEST_F(BinaryConverter, TheBaseAndUnknownTypesHaveNoValue)
{
    // The base class accepts any type number but reads no bytes, so it adds nothing to a block's
    // size.
    ZIVAInputStreamBinaryConverter base(9);
    const unsigned char bytes[4] = {1, 2, 3, 4};
    EXPECT_EQ(9, base.GetType());
    EXPECT_EQ(0, base.GetNumBytes());
    EXPECT_TRUE(std::isnan(base.GetValueFromPtr(bytes)));
    // Code that meets a type it does not know has to ask this first, because making a converter
    // for an unknown type asserts.
    for (int type : {1, 2, 3, 4, 5, 6, 7, 10, 11})
        EXPECT_TRUE(HasInputStreamBinaryConverter(type)) << type;
    for (int type : {-1, 0, 8, 9, 12, 13, 14, 99})
        EXPECT_FALSE(HasInputStreamBinaryConverter(type)) << type;
    EXPECT_ASSERTION(MakeInputStreamBinaryConverter(13), "MakeInputStreamBinaryConverter");
}
