// The answer of message 325: the valid range of the latest run's time (or
// events-with-entry) column, and that column's ID.
#pragma once

struct SColumnValidRange
{
    double minimum = 0.0;
    double maximum = 0.0;
    int columnID = 0;
    // The asking graph's show-base-error-bars switch; the answer leaves it.
    bool showBaseErrorBars = false;
};
