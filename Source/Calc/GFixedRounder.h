// Rounds numbers as writing them in fixed notation with a given number of
// decimals and reading them back would; the step sequences round every
// value so. The buffers are kept from value to value.
#pragma once

#include <string>

class GFixedRounder
{
public:
    explicit GFixedRounder(int decimals);

    // False when the text does not read back as a number.
    bool Round(double value, double* result);

private:
    int mDecimals;
    // The largest double has 309 digits before the point.
    char mNarrow[1500];
    std::wstring mWide;
};
