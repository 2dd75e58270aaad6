// The numerical kernels of the expression engine: static routines that the
// functions of the equation language and the generated columns share.
#pragma once

#include <vector>

class GMathEngine
{
public:
    // An evenly stepped sequence: (ceil(first) - 1) empty rows (NaN), then
    // value k = start + k * increment for k from 0 to trunc(count) - 1, each
    // followed by ceil(gap) empty rows. Every value is rounded to as many
    // decimal places as the more precise of start and increment has, so that
    // no binary error builds up (0.3, not 0.30000000000000004). A value that
    // cannot be written and read back as a number (an overflow) ends the
    // sequence.
    static std::vector<double> step(double start, double increment, double count, double first, double gap);
};
