// The data of message 360: the collection settings changed the length of a
// time-based run. Lengths are in the record's time unit before and after.
#pragma once

struct SCollectionLengthChange
{
    // The latest run's time column, 0 when it has none.
    int timeColumnID = 0;
    double oldLength = 0.0;
    double newLength = 0.0;
};
