// Channel numbers of old documents turned into the interface's channel indexes.
#include "AssertionTesting.h"

#include "Tarvik.h"

#include <gtest/gtest.h>

TEST(TarvikChannels, OldChannelNumbersBecomeChannelIndexes)
{
    const struct
    {
        unsigned number;
        int index;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}, {5, 5}, {6, 6}, {11, 5}, {12, 6}};
    for (const auto& c : cases)
        EXPECT_EQ(c.index, Tarvik::ConvertFromOld31ChannelNumToIndex(c.number)) << c.number;
}

TEST(TarvikChannels, NumbersThatNameNoChannelAreAnInternalError)
{
    for (unsigned number : {7u, 10u, 13u, 4294967295u})
        EXPECT_ASSERTION(Tarvik::ConvertFromOld31ChannelNumToIndex(number),
                         "Tarvik::ConvertFromOld31ChannelNumToIndex");
}
