// The settings of a power meter's remote logging run, as the remote set-up
// dialog edits them in place for its caller.
#pragma once

#include "ZIVAWattsUpSource.h"

#include <string>
#include <vector>

struct SWURemoteSetupRecord
{
    // The object ID of the power-meter source.
    int sourceID = 0;
    // 0 stop, 1 overwrite, 2 condense when the meter's memory is full.
    int memoryFullMode = 0;
    // Seconds between readings.
    double interval = 1.0;
    // The channels to record.
    WU_ChannelMap channelMap;
    // The name beside each channel's box, in channel order.
    std::vector<std::wstring> channelNames;
};
