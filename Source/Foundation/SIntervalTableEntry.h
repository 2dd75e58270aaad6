// One interval of time-of-day axes, read from an entry text of pairs
// name='value': the spans it serves, the tick step, the minor ticks, the
// alignment of the first tick and the label formats.
#pragma once

#include <string>

struct SIntervalTableEntry
{
    // The defaults, then the pairs of the text; a malformed text leaves the
    // defaults.
    explicit SIntervalTableEntry(const std::wstring& text = std::wstring());

    double span = 1.0;           // serves visible spans greater than this, in seconds
    int majorUnit = 4;           // interval unit of the ticks (0 year ... 7 millisecond)
    double majorMultiple = 1.0;  // major units between ticks
    int minorCount = 0;          // minor ticks per major interval
    int alignmentUnit = 4;       // alignment unit of the first tick (0 to 18)
    std::wstring format;         // date-format keys of the tick labels
    std::wstring extendedFormat; // date-format keys of the label that names the days
};
