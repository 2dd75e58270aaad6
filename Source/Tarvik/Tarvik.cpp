#include "Tarvik.h"

#include "GUtils.h"

int Tarvik::ConvertFromOld31ChannelNumToIndex(unsigned channelNumber)
{
    unsigned index = channelNumber;
    if (channelNumber < 2)
        index = 1;
    else if (channelNumber > 10)
        index = channelNumber - 6;
    GUtils::Assert(index >= 1 && index <= 6, __FILE__, "Tarvik::ConvertFromOld31ChannelNumToIndex", __LINE__);
    return static_cast<int>(index);
}
