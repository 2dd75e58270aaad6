#pragma once
// Comparing rows of numbers in tests, where a missing reading is NaN.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Element-wise equality where NaN equals NaN.
inline ::testing::AssertionResult SameValues(const std::vector<double>& expected, const std::vector<double>& actual)
{
    bool same = expected.size() == actual.size();
    for (size_t i = 0; same && i < expected.size(); ++i)
        same = (std::isnan(expected[i]) && std::isnan(actual[i])) || std::fabs(expected[i] - actual[i]) < 1e-9;
    if (same)
        return ::testing::AssertionSuccess();
    auto text = [](const std::vector<double>& values)
    {
        std::string out = "[";
        for (double v : values)
            out += std::to_string(v) + " ";
        return out + "]";
    };
    return ::testing::AssertionFailure() << "expected " << text(expected) << " got " << text(actual);
}
