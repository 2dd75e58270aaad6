// The amplitude spectrum and its parts: the complex transform against a
// reference transform in long double (both kernel builds), the real spectrum
// of padded samples, the padding rule, windows, detrending and the index of
// the largest magnitude.
#include "GFourierWorkspace.h"
#include "GNumericalMethods.h"
#include "GNumericalMethodsFFTKernels.h"
#include "GTextUtils.h"

#include "AssertionTesting.h"
#include "OverriddenStringTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace
{
using Complex = std::complex<long double>;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// X_k = sum_j x_j e^(+2 pi i jk / n), n a power of two: a plain recursive
// radix-2 transform in long double, every root from the sine and cosine of
// its own angle.
std::vector<Complex> Transformed(const std::vector<Complex>& x, const std::vector<Complex>& roots)
{
    const std::size_t n = x.size();
    if (n == 1)
        return x;
    std::vector<Complex> even(n / 2);
    std::vector<Complex> odd(n / 2);
    for (std::size_t j = 0; j < n / 2; ++j)
    {
        even[j] = x[2 * j];
        odd[j] = x[2 * j + 1];
    }
    even = Transformed(even, roots);
    odd = Transformed(odd, roots);
    std::vector<Complex> result(n);
    const std::size_t stride = 2 * roots.size() / n;
    for (std::size_t k = 0; k < n / 2; ++k)
    {
        const Complex t = roots[k * stride] * odd[k];
        result[k] = even[k] + t;
        result[k + n / 2] = even[k] - t;
    }
    return result;
}

std::vector<Complex> Reference(const std::vector<Complex>& x)
{
    std::vector<Complex> roots(std::max<std::size_t>(x.size() / 2, 1));
    for (std::size_t k = 0; k < roots.size(); ++k)
        roots[k] = std::polar(1.0L, 2 * std::numbers::pi_v<long double> * k / x.size());
    return Transformed(x, roots);
}

// The amplitudes 2 |X_k| / gain, k below count, of the values padded to N,
// |X_0| / gain at 0 Hz.
std::vector<double> ReferenceAmplitudes(const std::vector<double>& values, std::size_t padded, std::size_t count,
                                        long double gain)
{
    std::vector<Complex> x(padded);
    for (std::size_t j = 0; j < values.size(); ++j)
        x[j] = values[j];
    const std::vector<Complex> transform = Reference(x);
    std::vector<double> amplitudes(count);
    for (std::size_t k = 0; k < count; ++k)
        amplitudes[k] = static_cast<double>((k == 0 ? 1 : 2) * std::abs(transform[k]) / gain);
    return amplitudes;
}

// Runs the check once on the kernels the processor gets and once on the
// baseline build.
template <class Check> void ForEachKernelBuild(Check check)
{
    for (bool baseline : {false, true})
    {
        SCOPED_TRACE(baseline ? "baseline kernels" : "best kernels");
        SetFourierBaselineKernelsOnly(baseline);
        check();
    }
    SetFourierBaselineKernelsOnly(false);
}

double LargestError(const std::vector<double>& actual, const std::vector<double>& expected)
{
    double error = actual.size() == expected.size() ? 0 : std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < actual.size() && i < expected.size(); ++i)
        error = std::max(error, std::fabs(actual[i] - expected[i]));
    return error;
}

TEST(FourierTransform, MatchesTheReferenceAtEverySizeInBothKernelBuilds)
{
    // The kernel alone, its radix-2 and radix-8 ends, and the four-step split
    // with square and oblong shapes, its rows and columns from 32 to 1,024
    // points: the baseline build takes radix-8 steps from 64 points on, one
    // upon another from 512, down to 8 points, or to 16 points done whole,
    // or to a last radix-4 step (256). The largest size (512 x 1,024) is
    // checked at some values only, each summed directly.
    constexpr unsigned kLargest = 524288;
    ForEachKernelBuild(
        []
        {
            std::mt19937_64 random(5);
            std::uniform_real_distribution<double> value(-1.0, 1.0);
            for (unsigned size : {1u, 2u, 4u, 8u, 16u, 32u, 64u, 512u, 1024u, 2048u, 8192u, 65536u, kLargest})
            {
                std::vector<double> data(2 * size);
                std::vector<Complex> x(size);
                for (unsigned j = 0; j < size; ++j)
                {
                    data[2 * j] = value(random);
                    data[2 * j + 1] = value(random);
                    x[j] = Complex(data[2 * j], data[2 * j + 1]);
                }
                GNumericalMethods::FourierTransform(data.data(), size);
                long double error = 0;
                if (size == kLargest)
                {
                    std::vector<Complex> roots(size);
                    for (unsigned j = 0; j < size; ++j)
                        roots[j] = std::polar(1.0L, 2 * std::numbers::pi_v<long double> * j / size);
                    for (unsigned k :
                         {0u, 1u, 7u, 511u, 512u, 1023u, 1024u, 4097u, 65535u, 262144u, 300001u, 524287u})
                    {
                        Complex expected = 0;
                        for (unsigned j = 0; j < size; ++j)
                            expected += x[j] * roots[static_cast<std::uint64_t>(j) * k % size];
                        error = std::max(error, std::abs(Complex(data[2 * k], data[2 * k + 1]) - expected));
                    }
                }
                else
                {
                    const std::vector<Complex> expected = Reference(x);
                    for (unsigned k = 0; k < size; ++k)
                        error =
                            std::max(error, std::abs(Complex(data[2 * k], data[2 * k + 1]) - expected[k]));
                }
                // Sums of `size` values of magnitude up to sqrt(2).
                EXPECT_LT(static_cast<double>(error), 1e-14 * std::sqrt(static_cast<double>(size)) * 8)
                    << size << " points";
            }
        });
}

TEST(FFT, TwoEqualSamplesGiveTheDocumentedSpectrum)
{
    std::vector<double> frequencies;
    std::vector<double> amplitudes;
    GNumericalMethods::FFT(0, {0, 1}, {1, 1}, frequencies, amplitudes);
    ASSERT_EQ(2u, frequencies.size());
    ASSERT_EQ(2u, amplitudes.size());
    EXPECT_DOUBLE_EQ(0.0, frequencies[0]);
    EXPECT_DOUBLE_EQ(0.25, frequencies[1]);
    // X_0 = 2 and X_1 = 1 - i over the two samples: the mean, and 2 |X_1| / 2.
    EXPECT_NEAR(1.0, amplitudes[0], 1e-15);
    EXPECT_NEAR(std::sqrt(2.0), amplitudes[1], 1e-15);
}

// 100 samples 0.01 s apart of 2 sin(2 pi f t), f = 19.53125 Hz (bin 25 of the
// 128-point transform); with options 3 also a line 0.5 + 3t that the trend
// removal takes away before the Hann window. The amplitudes 2 |X_k| over the
// window's sum (100 samples, 50 for the Hann window) of bins 22 to 28 were
// computed apart, by a direct sum in double precision (numpy): the sine on
// bin 25 reads its amplitude, 2, within the leakage of the plain samples.
TEST(FFT, ASampledSinePeaksAtItsFrequencyAsTheReferenceSays)
{
    const struct
    {
        int options;
        double offset;
        double slope;
        std::vector<double> bins22to28;
    } cases[] = {
        {0,
         0,
         0,
         {0.248884993165123, 0.411316933414749, 0.525713192452496, 1.99787269404119, 0.511968334810844,
          0.390193220032176, 0.230189871170721}},
        {3,
         0.5,
         3,
         {0.0533203458240721, 0.277244329287142, 1.32670055658913, 2.0000040480761, 1.32671063862682,
          0.277229356361803, 0.0533083623475674}},
    };
    ForEachKernelBuild(
        [&]
        {
            for (const auto& c : cases)
            {
                SCOPED_TRACE(c.options);
                std::vector<double> x(100);
                std::vector<double> y(100);
                for (int i = 0; i < 100; ++i)
                {
                    x[i] = i * 0.01;
                    y[i] = 2 * std::sin(2 * std::numbers::pi * 19.53125 * x[i]) + c.offset + c.slope * x[i];
                }
                std::vector<double> frequencies;
                std::vector<double> amplitudes;
                GNumericalMethods::FFT(c.options, x, y, frequencies, amplitudes);
                ASSERT_EQ(64u, amplitudes.size());
                EXPECT_EQ(25, GNumericalMethods::IndexOfLargestMagnitude(amplitudes, true));
                EXPECT_DOUBLE_EQ(19.53125, frequencies[25]);
                for (int k = 22; k <= 28; ++k)
                    EXPECT_NEAR(c.bins22to28[k - 22], amplitudes[k], 1e-12) << "bin " << k;
            }
        });
}

TEST(FFT, LongRecordsMatchTheReferenceSpectrumOfTheirPaddedSamples)
{
    // Four-step splits, whose samples are laid out row by row and whose
    // amplitudes come from pairs of mirror rows: 1,000 samples pad to 2,048
    // (32 x 32, half of the rows zeros, fewer amplitudes than the transform
    // has points), 3,000 to 4,096 (32 x 64), 30,000 to 65,536 (128 x 256,
    // more than half of the rows zeros, the amplitudes cut short) and 40,000
    // to 65,536 (a quarter of the rows zeros). With options 3 the trend removal
    // and the window follow the row offsets: the reference detrends and
    // windows the samples as they stand.
    const struct
    {
        std::size_t n;
        std::size_t padded;
    } cases[] = {{1000, 2048}, {3000, 4096}, {30000, 65536}, {40000, 65536}};
    ForEachKernelBuild(
        [&]
        {
            std::mt19937_64 random(9);
            std::normal_distribution<double> noise(0.0, 1.0);
            for (int options : {0, 3})
                for (const auto& c : cases)
                {
                    SCOPED_TRACE(options);
                    std::vector<double> x(c.n);
                    std::vector<double> y(c.n);
                    for (std::size_t i = 0; i < c.n; ++i)
                    {
                        x[i] = 0.5 + static_cast<double>(i) * 0.002;
                        y[i] = std::cos(0.01 * static_cast<double>(i)) + noise(random) + 2 + 0.75 * x[i];
                    }
                    std::vector<double> frequencies;
                    std::vector<double> amplitudes;
                    GNumericalMethods::FFT(options, x, y, frequencies, amplitudes);
                    std::vector<double> prepared = y;
                    GNumericalMethods::DetrendAndWindow(options, x, prepared);
                    // The window's sum, or the number of samples without one.
                    std::vector<double> window(c.n, 1.0);
                    if (options & 2)
                        GNumericalMethods::ApplyWindow(window);
                    long double gain = 0;
                    for (double factor : window)
                        gain += factor;
                    const std::size_t count = std::min(c.padded / 2, c.n);
                    ASSERT_EQ(count, amplitudes.size()) << c.n;
                    ASSERT_EQ(count, frequencies.size()) << c.n;
                    EXPECT_LT(LargestError(amplitudes, ReferenceAmplitudes(prepared, c.padded, count, gain)), 1e-12)
                        << c.n;
                    const double dt = x[1] - x[0];
                    for (std::size_t i : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{3},
                                          std::size_t{4}, std::size_t{5}, count - 1})
                        EXPECT_EQ(static_cast<double>(i) / (static_cast<double>(c.padded) * dt),
                                  frequencies[i]);
                }
        });
}

// A kept workspace holds its memory from one spectrum to the next and makes
// its tables again when the size changes; a spectrum without one frees what
// it used.
TEST(FFT, AKeptWorkspaceGivesTheSpectraOfAFreshOneWhateverTheSizesInTurn)
{
    ForEachKernelBuild(
        []
        {
            std::mt19937_64 random(3);
            std::normal_distribution<double> noise(0.0, 1.0);
            GFourierWorkspace workspace;
            std::size_t keptBytes = 0;
            // Four-step and small layouts, growing and shrinking.
            for (std::size_t n : {40000u, 40001u, 3000u, 100u, 40000u, 1000u, 5u})
            {
                SCOPED_TRACE(n);
                std::vector<double> x(n);
                std::vector<double> y(n);
                for (std::size_t i = 0; i < n; ++i)
                {
                    x[i] = static_cast<double>(i) * 0.01;
                    y[i] = std::sin(0.3 * static_cast<double>(i)) + noise(random);
                }
                std::vector<double> frequencies, amplitudes, freshFrequencies, freshAmplitudes;
                const std::size_t before = GFourierWorkspace::GetBlockBytesOfAll();
                GNumericalMethods::FFT(3, x, y, freshFrequencies, freshAmplitudes);
                EXPECT_EQ(before, GFourierWorkspace::GetBlockBytesOfAll());
                GNumericalMethods::FFT(3, x, y, frequencies, amplitudes, &workspace);
                EXPECT_EQ(freshFrequencies, frequencies);
                EXPECT_EQ(freshAmplitudes, amplitudes);
                // 40,001 samples pad as 40,000 do: nothing new is asked for.
                if (n == 40001)
                {
                    EXPECT_EQ(keptBytes, workspace.GetBlockBytes());
                }
                keptBytes = workspace.GetBlockBytes();
                EXPECT_LT(0u, keptBytes);
            }
            workspace.Release();
            EXPECT_EQ(0u, workspace.GetBlockBytes());
        });
}

TEST(FFT, ThePaddingAndTheNumberOfTermsFollowTheSampleCount)
{
    const struct
    {
        std::size_t n;
        unsigned padded;
        unsigned padCount;
        std::size_t terms; // min(N / 2, n)
    } cases[] = {
        {2, 4, 2, 2},         {100, 128, 28, 64},    {120, 256, 136, 120},
        {128, 256, 128, 128}, {900, 1024, 124, 512}, {1000, 2048, 1048, 1000},
    };
    for (const auto& c : cases)
    {
        std::vector<double> buffer(c.n, 1.0);
        unsigned padded = 0;
        unsigned padCount = 0;
        GNumericalMethods::ZeroPadComplex(buffer, &padded, &padCount);
        EXPECT_EQ(c.padded, padded) << c.n;
        EXPECT_EQ(c.padCount, padCount) << c.n;
        ASSERT_EQ(2u * c.padded, buffer.size()) << c.n;
        for (std::size_t i = 0; i < buffer.size(); ++i)
            ASSERT_EQ(i < 2 * c.n && i % 2 == 0 ? 1.0 : 0.0, buffer[i]) << c.n << " at " << i;

        std::vector<double> x(c.n);
        for (std::size_t i = 0; i < c.n; ++i)
            x[i] = static_cast<double>(i);
        std::vector<double> frequencies;
        std::vector<double> amplitudes;
        GNumericalMethods::FFT(0, x, std::vector<double>(c.n, 1.0), frequencies, amplitudes);
        EXPECT_EQ(c.terms, amplitudes.size()) << c.n;
        EXPECT_EQ(c.terms, frequencies.size()) << c.n;
    }

    // Real values become complex ones in place.
    std::vector<double> buffer{3, 4};
    GNumericalMethods::ZeroPadComplex(buffer, nullptr, nullptr);
    EXPECT_EQ((std::vector<double>{3, 0, 4, 0, 0, 0, 0, 0}), buffer);
}

TEST(FFT, NextPowerOfTwoIsStrictlyAbove)
{
    const int max = std::numeric_limits<int>::max();
    const std::pair<int, int> cases[] = {{-5, 0},
                                         {-1, 0},
                                         {0, 1},
                                         {1, 2},
                                         {2, 4},
                                         {3, 4},
                                         {100, 128},
                                         {128, 256},
                                         {129, 256},
                                         {1 << 29, 1 << 30},
                                         {(1 << 30) - 1, 1 << 30},
                                         {1 << 30, 0},
                                         {max, 0}};
    for (const auto& [a, expected] : cases)
        EXPECT_EQ(expected, GNumericalMethods::NextPowerOfTwoAbove(a)) << a;
}

TEST(FFT, TheSpacingComesFromTheFirstTwoXValues)
{
    // Equal first values: nothing is computed and the outputs stay as they were.
    std::vector<double> frequencies{7};
    std::vector<double> amplitudes{8};
    GNumericalMethods::FFT(0, {2, 2, 5}, {1, 2, 3}, frequencies, amplitudes);
    EXPECT_EQ(std::vector<double>{7}, frequencies);
    EXPECT_EQ(std::vector<double>{8}, amplitudes);
    // A spacing that is not a number gives no spectrum.
    GNumericalMethods::FFT(0, {kNaN, 1, 2}, {1, 2, 3}, frequencies, amplitudes);
    EXPECT_TRUE(frequencies.empty());
    EXPECT_TRUE(amplitudes.empty());
    // Only the first two x values count, and x running backwards counts the same.
    std::vector<double> backwardsF, backwardsA, forwardsF, forwardsA;
    GNumericalMethods::FFT(0, {1, 0.5, 100, -3}, {1, 2, 0, 1}, backwardsF, backwardsA);
    GNumericalMethods::FFT(0, {0, 0.5, 1, 1.5}, {1, 2, 0, 1}, forwardsF, forwardsA);
    EXPECT_EQ(forwardsF, backwardsF);
    EXPECT_EQ(forwardsA, backwardsA);
    EXPECT_DOUBLE_EQ(0.25, forwardsF[1]); // 1 / (8 x 0.5)

    double dt = 0;
    std::vector<double> xCopy{9};
    std::vector<double> yCopy{9};
    GNumericalMethods::FFTCopyDataAndInterpolate({0, 0.5, 1}, {4, 5}, &dt, &xCopy, &yCopy);
    EXPECT_EQ(0.5, dt);
    EXPECT_EQ((std::vector<double>{0, 0.5}), xCopy);
    EXPECT_EQ((std::vector<double>{4, 5}), yCopy);
    GNumericalMethods::FFTCopyDataAndInterpolate({3, 3, 1}, {4, 5, 6}, &dt, &xCopy, &yCopy);
    EXPECT_EQ(0, dt);
    EXPECT_EQ((std::vector<double>{0, 0.5}), xCopy);

    EXPECT_ASSERTION(GNumericalMethods::FFT(0, {1}, {1, 2}, frequencies, amplitudes),
                     "GNumericalMethods::FFT");
    EXPECT_ASSERTION(GNumericalMethods::FFTCopyDataAndInterpolate({0, 1}, {0, 1}, &dt, nullptr, &yCopy),
                     "GNumericalMethods::FFTCopyDataAndInterpolate");
}

std::vector<double> Windowed(std::size_t n)
{
    std::vector<double> y(n, 1.0);
    GNumericalMethods::ApplyWindow(y);
    return y;
}

TEST(FFTWindows, TheSettingNamesTheWindow)
{
    const double r = std::sqrt(0.5);
    const struct
    {
        std::string setting;
        std::vector<double> factors; // n = 8
    } cases[] = {
        {"Hann", {0, (1 - r) / 2, 0.5, (1 + r) / 2, 1, (1 + r) / 2, 0.5, (1 - r) / 2}},
        {"Bartlett", {0, 0.25, 0.5, 0.75, 1, 0.75, 0.5, 0.25}},
        {"Welch", {0, 0.4375, 0.75, 0.9375, 1, 0.9375, 0.75, 0.4375}},
        {"", std::vector<double>(8, 1.0)},
        {"hann", std::vector<double>(8, 1.0)},
        {"Hamming", std::vector<double>(8, 1.0)},
    };
    for (const auto& c : cases)
    {
        OverriddenStringTables tables("ZUZI_FFT_WINDOW_TYPE \"" + c.setting + "\"");
        const std::vector<double> y = Windowed(8);
        ASSERT_EQ(8u, y.size());
        for (std::size_t i = 0; i < 8; ++i)
            EXPECT_NEAR(c.factors[i], y[i], 1e-15) << c.setting << " at " << i;
    }
}

TEST(FFTWindows, TheShippedHannWindowHoldsForLongRecords)
{
    ASSERT_EQ(L"Hann", GTextUtils::GetStringByKey(L"ZUZI_FFT_WINDOW_TYPE"));
    for (std::size_t n : {1000u, 100002u})
    {
        const std::vector<double> y = Windowed(n);
        EXPECT_EQ(0.0, y[0]) << n;
        EXPECT_DOUBLE_EQ(1.0, y[n / 2]) << n;
        for (std::size_t i : {std::size_t{1}, n / 4, n / 3, n - 1})
            EXPECT_NEAR(
                (1 - std::cos(2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n))) * 0.5,
                y[i], 1e-15)
                << n << " at " << i;
    }
    EXPECT_TRUE(Windowed(0).empty());
}

TEST(FFTDetrend, TheLeastSquaresLineGoesBeforeTheWindow)
{
    const std::vector<double> x{0, 1, 2, 3, 4, 5, 6, 7};
    std::vector<double> line(8);
    for (std::size_t i = 0; i < 8; ++i)
        line[i] = 3 + 2 * x[i];

    std::vector<double> y = line;
    GNumericalMethods::Detrend(x, y);
    for (double v : y)
        EXPECT_NEAR(0.0, v, 1e-13);

    // The line through the points, not through the ends.
    y = {0, 1, 0, 1};
    GNumericalMethods::Detrend({0, 1, 2, 3}, y);
    EXPECT_NEAR(-0.2, y[0], 1e-15);
    EXPECT_NEAR(0.6, y[1], 1e-15);
    EXPECT_NEAR(-0.6, y[2], 1e-15);
    EXPECT_NEAR(0.2, y[3], 1e-15);

    // No line through a single x: nothing is subtracted.
    y = {1, 2, 3};
    GNumericalMethods::Detrend({4, 4, 4}, y);
    EXPECT_EQ((std::vector<double>{1, 2, 3}), y);

    // Options: 1 detrends, 2 windows, 3 detrends first (a line vanishes).
    const std::vector<double> hann = Windowed(8);
    for (int options : {0, 1, 2, 3})
    {
        y = line;
        GNumericalMethods::DetrendAndWindow(options, x, y);
        for (std::size_t i = 0; i < 8; ++i)
        {
            const double expected = (options & 1) ? 0.0 : (options & 2) ? line[i] * hann[i] : line[i];
            EXPECT_NEAR(expected, y[i], 1e-13) << options << " at " << i;
        }
    }
}

TEST(FFT, IndexOfLargestMagnitude)
{
    const struct
    {
        std::vector<double> values;
        bool fromSecond;
        int index;
    } cases[] = {
        {{5, -7, 7}, false, 1},      {{0, 0}, false, -1},        {{}, false, -1},
        {{9, 1, -2}, false, 0},      {{9, 1, -2}, true, 2},      {{9}, true, -1},
        {{kNaN, 2, kNaN}, false, 1}, {{-0.0, 1e-300}, false, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.index, GNumericalMethods::IndexOfLargestMagnitude(c.values, c.fromSecond));
}
} // namespace
