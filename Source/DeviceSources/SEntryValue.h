// One column's value of an entry: the data of message 105 is a list of them.
#pragma once

struct SEntryValue
{
    double value = 0.0;
    int columnID = 0;
};
