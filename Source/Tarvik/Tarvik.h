// The vocabulary of the Tarvik interface's protocol. Only the channel
// numbering of old documents exists so far.
#pragma once

namespace Tarvik
{
// The channel index (1 to 6) of a channel number of the old 3.1 document
// format: numbers below 2 give 1, numbers above 10 the number minus 6, the
// others themselves. A result outside 1 to 6 is an internal error.
int ConvertFromOld31ChannelNumToIndex(unsigned channelNumber);
} // namespace Tarvik
