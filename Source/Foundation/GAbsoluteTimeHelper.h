// Ticks of time-of-day axes on calendar boundaries, labelled with dates and
// times, from a table of intervals kept in the string table.
#pragma once

#include "SIntervalTableEntry.h"

#include <string>
#include <vector>

class GAbsoluteTimeHelper
{
public:
    // The first interval in table order whose span lies below the visible
    // span; null when none does. Loads the table on first use.
    static const SIntervalTableEntry* DetermineIntervalsBasedOnSpan(double span);
    // Ticks of the column's axis from minimum to maximum (in the column's
    // time unit): values, labels, the label naming the day or days shown and
    // the minor count. False, with the outputs unchanged, without a column or
    // an output, for equal or non-finite ends, or without a suitable interval.
    static bool ComputeTimeOfDayTicks(int columnID, double minimum, double maximum,
                                      std::vector<double>* ticks, std::vector<std::wstring>* labels,
                                      std::wstring* extendedLabel, int* minorCount);
    // Forgets the table: the next lookup reads it again (tests and tools).
    static void DiscardIntervalTable();

    // Ticks beyond this many are not made.
    static constexpr size_t kMaxTicks = 1000;

private:
    static void LoadIntervalTable();

    static std::vector<SIntervalTableEntry> sIntervalTable;
};
