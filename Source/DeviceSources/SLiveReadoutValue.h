// One live value of a column: the data of message 104 (latest value changed).
#pragma once

struct SLiveReadoutValue
{
    double value = 0.0;
    double secondaryValue = 0.0;
    int sourceID = 0;
    int channel = 0;
    int columnID = 0;
};
