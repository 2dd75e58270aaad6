// The peak and valley finder of a data window, one row at a time: a row at
// or above the high threshold opens a high stretch, one at or below the low
// threshold a low stretch; a stretch of more than its first row closes with
// its extreme. Kept row by row so that sliding windows can keep a scan.
#pragma once

#include <cstddef>
#include <vector>

struct SExtremaScan
{
    double high = 0;
    double low = 0;
    enum State
    {
        kOutside,
        kLow,
        kHigh
    } state = kOutside;
    std::size_t regionStart = 0;
    std::size_t candidate = 0;

    // The stretch a row opens, if any.
    void Enter(std::size_t i, double y)
    {
        if (y >= high)
            state = kHigh;
        else if (y <= low)
            state = kLow;
        else
        {
            state = kOutside;
            return;
        }
        regionStart = candidate = i;
    }
    // closed(isPeak, extreme) for a stretch row i closes with an extreme.
    template <class Closed> void Step(const std::vector<double>& values, std::size_t i, Closed closed)
    {
        const double y = values[i];
        switch (state)
        {
        case kOutside:
            Enter(i, y);
            break;
        case kLow:
            if (y <= low)
            {
                if (values[candidate] > y)
                    candidate = i;
            }
            else
            {
                if (candidate != regionStart)
                    closed(false, candidate);
                state = kOutside;
                if (y >= high)
                    Enter(i, y);
            }
            break;
        case kHigh:
            if (y >= high)
            {
                if (values[candidate] < y)
                    candidate = i;
            }
            else
            {
                if (candidate != regionStart)
                    closed(true, candidate);
                state = kOutside;
                if (y <= low)
                    Enter(i, y);
            }
            break;
        }
    }
};
