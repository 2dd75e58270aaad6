// The two (minimum, maximum) pairs an axis editor keeps: the one for a
// linear axis and the one for a logarithmic axis. The axis's record fills
// the pair of its present state; the other starts at its default, so that
// turning the log box on shows limits a log axis can take, and turning it
// off again shows what was shown before.
#pragma once

struct SAxisLimitPairs
{
    double linear[2] = {0.0, 100.0};
    double logarithmic[2] = {1.0, 1000000.0};

    void Fill(bool log, double minimum, double maximum)
    {
        linear[0] = 0.0;
        linear[1] = 100.0;
        logarithmic[0] = 1.0;
        logarithmic[1] = 1000000.0;
        double* pair = Of(log);
        pair[0] = minimum;
        pair[1] = maximum;
    }
    double* Of(bool log) { return log ? logarithmic : linear; }
};
