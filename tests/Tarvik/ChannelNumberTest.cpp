// The interface's channels: old documents' channel numbers, indexes and the
// IDs on the wire, their names, the sample periods the interface takes, and
// the flags of each probe type.
#include "AssertionTesting.h"

#include "GTextUtils.h"
#include "Tarvik.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// The tests feed tables of inputs and expected answers to the Tarvik channel functions, and use
// EXPECT_ASSERTION for inputs that must stop with an internal error. Three numberings meet here:
// the old documents' numbers, the indexes 1 to 6 used by callers, and the IDs sent to the
// interface. The first test turns old numbers into indexes, and the later ones start from an
// index. Names, sample periods and probe-type flags are checked in the same table style, with the
// input printed on failure to identify the row.
TEST(TarvikChannels, OldChannelNumbersBecomeChannelIndexes)
{
    const struct
    {
        unsigned number;
        // Several old numbers share an index: 0 and 1 both give 1, while 5 and 11 both give 5, and
        // 6 and 12 both give 6.
        int index;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}, {5, 5}, {6, 6}, {11, 5}, {12, 6}};
    for (const auto& c : cases)
        EXPECT_EQ(c.index, Tarvik::ConvertFromOld31ChannelNumToIndex(c.number)) << c.number;
}

TEST(TarvikChannels, NumbersThatNameNoChannelAreAnInternalError)
{
    // 7 and 10 are the two ends of the gap between 6 and 11, and 13 is just past 12. 4294967295 is
    // what -1 becomes as a 32-bit unsigned, so a range check made after conversion to a signed
    // type must still refuse it.
    for (unsigned number : {7u, 10u, 13u, 4294967295u})
        EXPECT_ASSERTION(Tarvik::ConvertFromOld31ChannelNumToIndex(number),
                         "Tarvik::ConvertFromOld31ChannelNumToIndex");
}

TEST(TarvikChannels, IndexesMapToTheIDsOnTheWire)
{
    const struct
    {
        int index;
        int id;
        // Exactly one of the two is true in each row: 1 to 4 are analog, 5 and 6 digital.
        bool analog, digital;
    } cases[] = {{1, 1, true, false},  {2, 2, true, false},   {3, 3, true, false},
                 {4, 4, true, false},  {5, 11, false, true},  {6, 12, false, true}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.id, Tarvik::ConvertChannelIndexToID(c.index)) << c.index;
        EXPECT_EQ(c.analog, Tarvik::IsAnalogChannelIndex(c.index)) << c.index;
        EXPECT_EQ(c.digital, Tarvik::IsDigitalChannelIndex(c.index)) << c.index;
        EXPECT_TRUE(Tarvik::IsValidChannelIndex(c.index)) << c.index;
    }
    // Digital channels have a second ID besides 11 and 12; the digital query commands carry this
    // one.
    EXPECT_EQ(41, Tarvik::ConvertChannelIndexToDigitalChannelID(5));
    EXPECT_EQ(42, Tarvik::ConvertChannelIndexToDigitalChannelID(6));
    // 11 is the ID of index 5 but no index itself, so an ID passed where an index belongs is
    // caught. The predicates answer false here, while the converters below assert.
    for (int index : {-1, 0, 7, 11})
    {
        EXPECT_FALSE(Tarvik::IsValidChannelIndex(index)) << index;
        EXPECT_FALSE(Tarvik::IsAnalogChannelIndex(index)) << index;
        EXPECT_FALSE(Tarvik::IsDigitalChannelIndex(index)) << index;
    }
}

TEST(TarvikChannels, IndexesThatNameNoChannelAreAnInternalError)
{
    EXPECT_ASSERTION(Tarvik::ConvertChannelIndexToID(7), "Tarvik::ConvertChannelIndexToID");
    EXPECT_ASSERTION(Tarvik::ConvertChannelIndexToID(0), "Tarvik::ConvertChannelIndexToID");
    // 3 is a valid index but an analog channel, so it has no digital ID.
    EXPECT_ASSERTION(Tarvik::ConvertChannelIndexToDigitalChannelID(3),
                     "Tarvik::ConvertChannelIndexToDigitalChannelID");
    EXPECT_ASSERTION(Tarvik::GetChannelLongName(7), "Tarvik::GetChannelLongName");
}

// The names stand in channel order after the first channel's key.
TEST(TarvikChannels, NamesComeFromTheStringTablesInChannelOrder)
{
    const unsigned longFirst = GTextUtils::GetStringIndexByKey(L"ZUZI_TARVIK_FULL_NAMES_CH1");
    const unsigned shortFirst = GTextUtils::GetStringIndexByKey(L"ZUZI_TARVIK_SHORT_NAMES_CH1");
    // Channel 3 stands two entries after the first. The next check finds the same name by its own
    // key, so reordering the string table breaks one of the two.
    EXPECT_EQ(GTextUtils::GetStringByIndex(longFirst + 2), Tarvik::GetChannelLongName(3));
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_TARVIK_FULL_NAMES_CH3"), Tarvik::GetChannelLongName(3));
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_TARVIK_SHORT_NAMES_DIG2"), Tarvik::GetChannelShortName(6));
    // A set drops duplicates, so six long and six short names reach 12 only if no two are equal,
    // not even the long and short name of one channel.
    std::set<std::wstring> names;
    for (int index = 1; index <= 6; ++index)
    {
        EXPECT_EQ(GTextUtils::GetStringByIndex(shortFirst + static_cast<unsigned>(index - 1)),
                  Tarvik::GetChannelShortName(index));
        names.insert(Tarvik::GetChannelLongName(index));
        names.insert(Tarvik::GetChannelShortName(index));
    }
    EXPECT_EQ(12u, names.size()) << "every channel has names of its own";
}

TEST(TarvikChannels, PeriodsBecomeTheNearestTheInterfaceTakes)
{
    const struct
    {
        double period;
        // Expected values show the steps: nothing below 0.00002, hundredths of a millisecond up to
        // 0.00005, then tenths, with halves rounded up (0.00125 gives 0.0013). 0.00006 already
        // goes to 0.0001, although 0.00005 is closer. Zero and negative periods give the minimum.
        double legal;
    } cases[] = {{0.00001, 0.00002},  {0.000034, 0.00003}, {0.000045, 0.00005}, {0.00005, 0.00005},
                 {0.000055, 0.0001},  {0.00006, 0.0001},   {0.0001, 0.0001},    {0.00123, 0.0012},
                 {0.00125, 0.0013},   {0.00035, 0.0004},   {0.05, 0.05},        {-1, 0.00002},
                 {0.0, 0.00002},      {12.34567, 12.3457}};
    // Decimal fractions are not exact in a double, so the comparison allows 1e-12, far less than
    // the smallest step.
    for (const auto& c : cases)
        EXPECT_NEAR(c.legal, Tarvik::NearestLegalPeriod(c.period), 1e-12) << c.period;
}

TEST(TarvikChannels, ProbeTypesAnswerTheirFlagsAndUnknownTypesNone)
{
    const struct
    {
        int type;
        // The flags are independent data: types 4 and 5 drop the first point without being
        // streamed, and only 7, 8 and 9 are queried.
        bool streamed, digitalQuery, dropFirstPoint, queryTimes;
    } cases[] = {{0, false, false, false, false}, {1, true, false, true, false},   {2, true, false, true, false},
                 {3, true, false, true, false},   {4, false, false, true, false},  {5, false, false, true, false},
                 {6, true, false, true, false},   {7, false, true, false, true},   {8, false, true, false, true},
                 {9, false, true, false, true},   {10, true, false, true, false},  {11, true, false, true, false},
                 {12, false, false, false, false}, {13, false, false, false, false}, {14, false, false, false, false},
                 {99, false, false, false, false}, {-1, false, false, false, false}};
    for (const auto& c : cases)
    {
        // The result is a reference, so types outside the table, such as 99 and -1, still need a
        // flags object with everything false.
        const Tarvik::ProbeTypeFlags& flags = Tarvik::ProbeTypeTraits(c.type);
        EXPECT_EQ(c.streamed, flags.Streamed) << c.type;
        EXPECT_EQ(c.digitalQuery, flags.DigitalQuery) << c.type;
        EXPECT_EQ(c.dropFirstPoint, flags.DropFirstPoint) << c.type;
        EXPECT_EQ(c.queryTimes, flags.QueryTimes) << c.type;
    }
}
