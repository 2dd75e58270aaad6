// GNumericalMethods: the amplitude spectrum, with detrending, windows, zero
// padding and the complex transform.
//
// The spectrum is recomputed whole on every collected batch, so the transform
// is built for speed. The spectrum of N real samples comes from a complex
// transform of N/2 points. Up to 512 points that is a recursive radix-4
// decimation in time; above, the four-step split of n = R x C: R-point
// transforms down the columns, a few columns at once (one per vector lane),
// a twiddle, then C-point transforms along the rows, so that a large
// transform passes through memory twice instead of once per stage (with
// registers of two lanes, their steps from 64 points on are radix-8). Rows are
// padded by a cache line against cache-set conflicts down the columns. The
// rows of zeros that the padding adds are neither written nor read, and the
// amplitudes are taken from each row transform and its mirror row while
// both are in cache, so no whole transform is stored. The inner loops (GNumericalMethodsFFTKernels.inc) are built twice and the
// processor's best build runs. Roots of unity come from tables of about
// sqrt(N) entries (one complex product per root instead of a sine and a
// cosine). Working memory and tables are kept in the caller's workspace
// between spectra (see GFourierWorkspace); without one they last one call.
#include "GNumericalMethods.h"

#include "GFourierWorkspace.h"
#include "GNumericalMethodsFFTKernels.h"
#include "GTextUtils.h"
#include "GUtils.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace
{
constexpr double kTwoPi = 6.283185307179586476925286766559;
// Transforms of fewer points than this are done by the kernel alone.
constexpr unsigned kFourStepMinLog2 = 10;

unsigned Log2(std::size_t powerOfTwo)
{
    unsigned p = 0;
    while ((std::size_t{1} << p) < powerOfTwo)
        ++p;
    return p;
}

bool IsPowerOfTwo(std::size_t n)
{
    return n != 0 && (n & (n - 1)) == 0;
}

// The smallest power of two above n, doubled when fewer than a tenth of it
// would be padding.
std::size_t PaddedLength(std::size_t n)
{
    std::size_t padded = 1;
    while (padded <= n)
        padded *= 2;
    if (0.1 * static_cast<double>(padded) > static_cast<double>(padded - n))
        padded *= 2;
    return padded;
}

// The tables of a UnitRoots: high parts as (cosine, sine) pairs, the cosines
// and the sines of the low parts.
struct RootTables
{
    std::vector<double>* high;
    std::vector<double>* lowCos;
    std::vector<double>* lowSin;
};

// e^(2 pi i e / m) for every e below m, as the product of an entry of a
// table of high parts and one of low parts. The tables are made unless they
// hold the roots of m already (kept tables are emptied when m changes).
class UnitRoots
{
public:
    UnitRoots(std::size_t m, const RootTables& tables)
    {
        while ((std::size_t{1} << (2 * mShift)) < m)
            ++mShift;
        mLowCount = std::size_t{1} << mShift;
        mMask = mLowCount - 1;
        std::vector<double>& high = *tables.high;
        std::vector<double>& lowCos = *tables.lowCos;
        std::vector<double>& lowSin = *tables.lowSin;
        if (lowCos.size() != mLowCount || high.empty())
        {
            const std::size_t highCount = (m + mLowCount - 1) >> mShift;
            lowCos.resize(mLowCount);
            lowSin.resize(mLowCount);
            for (std::size_t k = 0; k < mLowCount; ++k)
                Root(k, m, lowCos[k], lowSin[k]);
            high.resize(2 * highCount);
            for (std::size_t k = 0; k < highCount; ++k)
                Root(k << mShift, m, high[2 * k], high[2 * k + 1]);
        }
        mHigh = high.data();
        mLowCos = lowCos.data();
        mLowSin = lowSin.data();
    }
    void Get(std::size_t e, double& c, double& s) const
    {
        const double* h = &mHigh[2 * (e >> mShift)];
        const std::size_t l = e & mMask;
        c = h[0] * mLowCos[l] - h[1] * mLowSin[l];
        s = h[0] * mLowSin[l] + h[1] * mLowCos[l];
    }
    SFourierRoots View() const { return {mHigh, mLowCos, mLowSin, mShift, mMask}; }
    // Each of values[k], k below count, times a + b cos(2 pi (first + k) / m).
    void ScaleByCosines(double* values, std::size_t first, std::size_t count, double a, double b) const
    {
        const double* lowCos = mLowCos;
        const double* lowSin = mLowSin;
        const std::size_t end = first + count;
        for (std::size_t e = first; e < end;)
        {
            // One entry of the high table at a time.
            const double hc = mHigh[2 * (e >> mShift)];
            const double hs = mHigh[2 * (e >> mShift) + 1];
            const std::size_t low = e & mMask;
            const std::size_t run = std::min(mLowCount - low, end - e);
            double* v = values + (e - first);
            for (std::size_t l = 0; l < run; ++l)
                v[l] *= a + b * (hc * lowCos[low + l] - hs * lowSin[low + l]);
            e += run;
        }
    }

private:
    static void Root(std::size_t e, std::size_t m, double& c, double& s)
    {
        const double angle = kTwoPi * (static_cast<double>(e) / static_cast<double>(m));
        c = std::cos(angle);
        s = std::sin(angle);
    }

    unsigned mShift = 0;
    std::size_t mLowCount = 1;
    std::size_t mMask = 0;
    const double* mHigh = nullptr;
    const double* mLowCos = nullptr;
    const double* mLowSin = nullptr;
};

// Tables of the workspace: the roots of the transform's n points, those of
// the 2n real values, the roots of a row and the factors of the rows of the
// amplitudes.
enum : unsigned
{
    kTransformRootTables = 0,
    kRealRootTables = 3,
    kRowRootTable = 6,
    kRowFactorTable = 7,
};
static_assert(kRowFactorTable < GFourierWorkspace::kTableCount);

RootTables WorkspaceRootTables(GFourierWorkspace& workspace, unsigned first, std::size_t points)
{
    return {&workspace.GetTable(first, points), &workspace.GetTable(first + 1, points),
            &workspace.GetTable(first + 2, points)};
}

// The roots of one radix-4 step of 2^log2n points: for k below n/4 the
// triple w^k, w^2k, w^3k with w = e^(2 pi i / n), six doubles per k, or with
// paired each double twice. Kept per thread once made (a few hundred
// kilobytes at most).
const double* StepRoots(unsigned log2n, bool paired)
{
    thread_local std::vector<std::vector<double>> tables[2] = {
        std::vector<std::vector<double>>(8 * sizeof(std::size_t)),
        std::vector<std::vector<double>>(8 * sizeof(std::size_t))};
    std::vector<double>& table = tables[paired ? 1 : 0][log2n];
    if (table.empty())
    {
        const std::size_t n = std::size_t{1} << log2n;
        std::vector<double> storage[3];
        const UnitRoots roots(n, {&storage[0], &storage[1], &storage[2]});
        const std::size_t copies = paired ? 2 : 1;
        table.resize(6 * copies * (n / 4));
        for (std::size_t k = 0; k < n / 4; ++k)
            for (std::size_t m = 1; m <= 3; ++m)
            {
                double c = 0;
                double s = 0;
                roots.Get(m * k, c, s);
                double* at = &table[copies * (6 * k + 2 * (m - 1))];
                for (std::size_t copy = 0; copy < copies; ++copy)
                {
                    at[copy] = c;
                    at[copies + copy] = s;
                }
            }
    }
    return table.data();
}

// The roots of one radix-8 step of 2^log2n points for registers of two
// lanes: for k below n/8 the roots w^k to w^7k with w = e^(2 pi i / n), each
// as its cosine twice and its sine twice, 28 doubles per k. Kept per thread
// as the radix-4 roots are.
const double* PairedEighthRoots(unsigned log2n)
{
    thread_local std::vector<std::vector<double>> tables(8 * sizeof(std::size_t));
    std::vector<double>& table = tables[log2n];
    if (table.empty())
    {
        const std::size_t n = std::size_t{1} << log2n;
        std::vector<double> storage[3];
        const UnitRoots roots(n, {&storage[0], &storage[1], &storage[2]});
        table.resize(28 * (n / 8));
        for (std::size_t k = 0; k < n / 8; ++k)
            for (std::size_t m = 1; m <= 7; ++m)
            {
                double c = 0;
                double s = 0;
                roots.Get(m * k, c, s);
                double* at = &table[28 * k + 4 * (m - 1)];
                at[0] = at[1] = c;
                at[2] = at[3] = s;
            }
    }
    return table.data();
}

// Where the values of a transform of n complex points stand (see
// SFourierLayout); above a thousand points the four-step split, its rows
// padded by a cache line so that walking down a column does not hit the same
// cache sets again and again.
SFourierLayout MakeLayout(std::size_t n)
{
    SFourierLayout layout;
    layout.n = n;
    layout.log2n = Log2(n);
    layout.fourStep = layout.log2n >= kFourStepMinLog2;
    if (layout.fourStep)
    {
        layout.log2Rows = layout.log2n / 2;
        layout.log2Columns = layout.log2n - layout.log2Rows;
        layout.rows = std::size_t{1} << layout.log2Rows;
        layout.columns = std::size_t{1} << layout.log2Columns;
        layout.inPitch = layout.columns + 4;
        layout.outPitch = layout.rows + 4;
    }
    else
    {
        layout.log2Rows = 0;
        layout.log2Columns = layout.log2n;
        layout.rows = 1;
        layout.columns = n;
        layout.inPitch = layout.outPitch = n;
    }
    return layout;
}

// In complex values.
std::size_t InputSize(const SFourierLayout& layout)
{
    return layout.rows * layout.inPitch;
}

std::size_t OutputSize(const SFourierLayout& layout)
{
    return layout.fourStep ? layout.columns * layout.outPitch : layout.n;
}

std::size_t InputIndex(const SFourierLayout& layout, std::size_t j)
{
    return (j >> layout.log2Columns) * layout.inPitch + (j & (layout.columns - 1));
}

std::size_t OutputIndex(const SFourierLayout& layout, std::size_t k)
{
    return layout.fourStep ? (k >> layout.log2Rows) * layout.outPitch + (k & (layout.rows - 1)) : k;
}

std::atomic<bool> sBaselineKernelsOnly{false};

// The kernels of the best build the processor runs.
const SFourierKernels& Kernels()
{
    static const SFourierKernels& best = []() -> const SFourierKernels&
    {
#if defined(DUNMAR_FFT_AVX2)
        if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
            if (const SFourierKernels* avx2 = FourierKernelsAVX2())
                return *avx2;
#endif
        return FourierKernelsBaseline();
    }();
    return sBaselineKernelsOnly.load(std::memory_order_relaxed) ? FourierKernelsBaseline() : best;
}

// The step roots of a job, indexed by the base-2 logarithm of the step.
struct StepRootArrays
{
    const double* single[8 * sizeof(std::size_t)] = {};
    const double* paired[8 * sizeof(std::size_t)] = {};
    const double* pairedEighths[8 * sizeof(std::size_t)] = {};
};

SFourierJob MakeJob(const SFourierLayout& layout, const UnitRoots& roots, StepRootArrays& stepRoots,
                    std::size_t filledRows, GFourierWorkspace& workspace)
{
    for (unsigned p = 4; p <= layout.log2Columns; ++p)
    {
        stepRoots.single[p] = StepRoots(p, false);
        stepRoots.paired[p] = StepRoots(p, true);
        if (p >= 6)
            stepRoots.pairedEighths[p] = PairedEighthRoots(p);
    }
    void* scratch = workspace.GetBlock(GFourierWorkspace::kScratchBlock,
                                       (FourierScratchBytes(layout) + sizeof(double) - 1) / sizeof(double));
    return {layout, roots.View(), stepRoots.single, stepRoots.paired, stepRoots.pairedEighths, scratch,
            filledRows};
}

// The transform of the values at in, placed as the layout says, into out; in
// is used as working space.
void Transform(const SFourierLayout& layout, double* in, double* out, GFourierWorkspace& workspace)
{
    const UnitRoots roots(layout.n, WorkspaceRootTables(workspace, kTransformRootTables, layout.n));
    StepRootArrays stepRoots;
    Kernels().transform(MakeJob(layout, roots, stepRoots, layout.rows, workspace), in, out);
}

// The amplitudes scale |X_k|, k below count (at most N/2), of N real values
// (N a power of two, at least 4) given as the N/2 complex values y[2j] +
// i y[2j+1] placed for a transform of N/2 points, of which the rows from
// filledRows on are zeros; in is used as working space.
void RealAmplitudes(const SFourierLayout& layout, double* in, std::size_t filledRows, std::size_t count,
                    double scale, std::vector<double>& amplitudes, GFourierWorkspace& workspace)
{
    const std::size_t half = layout.n;
    const std::size_t rowLength = layout.fourStep ? layout.rows : half;
    std::vector<double>& rowRoots = workspace.GetTable(kRowRootTable, half);
    std::vector<double>& rowFactors = workspace.GetTable(kRowFactorTable, half);
    if (rowRoots.empty())
    {
        const UnitRoots roots(2 * half, WorkspaceRootTables(workspace, kRealRootTables, half));
        rowRoots.resize(2 * rowLength);
        for (std::size_t k1 = 0; k1 < rowLength; ++k1)
            roots.Get(k1, rowRoots[2 * k1], rowRoots[2 * k1 + 1]);
        rowFactors.resize(2 * (half / rowLength));
        for (std::size_t k2 = 0; k2 < half / rowLength; ++k2)
            roots.Get(k2 * rowLength, rowFactors[2 * k2], rowFactors[2 * k2 + 1]);
    }
    amplitudes.resize(count);
    if (layout.fourStep)
    {
        const UnitRoots transformRoots(layout.n,
                                       WorkspaceRootTables(workspace, kTransformRootTables, layout.n));
        StepRootArrays stepRoots;
        Kernels().spectrum(MakeJob(layout, transformRoots, stepRoots, filledRows, workspace), in,
                           rowRoots.data(), rowFactors.data(), count, scale, amplitudes.data());
        return;
    }
    double* z = workspace.GetBlock(GFourierWorkspace::kOutputBlock, 2 * OutputSize(layout));
    Transform(layout, in, z, workspace);
    Kernels().amplitudes(layout, z, rowRoots.data(), rowFactors.data(), count, scale, amplitudes.data());
}

// The windows that ZUZI_FFT_WINDOW_TYPE names.
enum class EWindow
{
    kNone,
    kHann,
    kBartlett,
    kWelch,
};

EWindow WindowSetting()
{
    const std::wstring name = GTextUtils::GetStringByKey(L"ZUZI_FFT_WINDOW_TYPE");
    return name == L"Hann"       ? EWindow::kHann
           : name == L"Bartlett" ? EWindow::kBartlett
           : name == L"Welch"    ? EWindow::kWelch
                                 : EWindow::kNone;
}

// Samples first to first + count - 1 of a record of n, detrended and
// windowed in place; the public functions and the spectrum share these
// steps, so that both give the same numbers.
class SamplePreparation
{
public:
    SamplePreparation(int options, const std::vector<double>& x, const std::vector<double>& y, std::size_t n)
        : mX(x), mN(n), mHalf(static_cast<double>(n) * 0.5)
    {
        if (options & 1)
        {
            mDetrend = true;
            GUtils::CalculateLinearFitOfVectors(x, y, &mSlope, &mIntercept);
        }
        if (options & 2)
            mWindow = WindowSetting();
        if (mWindow == EWindow::kHann)
            mRoots.emplace(n, RootTables{&mRootStorage[0], &mRootStorage[1], &mRootStorage[2]});
    }

    void Apply(double* values, std::size_t first, std::size_t count) const
    {
        if (mDetrend)
        {
            const double* x = mX.data() + first;
            for (std::size_t k = 0; k < count; ++k)
                values[k] -= mSlope * x[k] + mIntercept;
        }
        switch (mWindow)
        {
        case EWindow::kHann:
            mRoots->ScaleByCosines(values, first, count, 0.5, -0.5);
            break;
        case EWindow::kBartlett:
            for (std::size_t k = 0; k < count; ++k)
                values[k] *= 1 - std::fabs((static_cast<double>(first + k) - mHalf) / mHalf);
            break;
        case EWindow::kWelch:
            for (std::size_t k = 0; k < count; ++k)
            {
                const double r = (static_cast<double>(first + k) - mHalf) / mHalf;
                values[k] *= 1 - r * r;
            }
            break;
        case EWindow::kNone:
            break;
        }
    }

    // The sum of the window's factors over the n samples (n without a
    // window): the height a sine of amplitude 2 gives its bin, so dividing
    // by it undoes both the number of samples and the window's loss.
    double Gain() const
    {
        const double n = static_cast<double>(mN);
        double sum = 0;
        switch (mWindow)
        {
        case EWindow::kNone:
            return n;
        case EWindow::kHann:
            // The cosines of a whole period of n >= 2 points sum to 0.
            return 0.5 * n;
        case EWindow::kBartlett:
            for (std::size_t k = 0; k < mN; ++k)
                sum += 1 - std::fabs((static_cast<double>(k) - mHalf) / mHalf);
            return sum;
        case EWindow::kWelch:
            for (std::size_t k = 0; k < mN; ++k)
            {
                const double r = (static_cast<double>(k) - mHalf) / mHalf;
                sum += 1 - r * r;
            }
            return sum;
        }
        return n;
    }

private:
    const std::vector<double>& mX;
    std::size_t mN;
    double mHalf;
    bool mDetrend = false;
    double mSlope = 0;
    double mIntercept = 0;
    EWindow mWindow = EWindow::kNone;
    std::vector<double> mRootStorage[3];
    std::optional<UnitRoots> mRoots;
};

// Places the first n values of y, prepared, as the complex values y[2j] +
// i y[2j+1], a row at a time (each row stays in cache while it is prepared),
// the last row that holds samples filled up with zeros. The rows below are
// left as they are: the transform takes them as zeros. Returns the number of
// rows that hold samples.
std::size_t PlaceSamples(const SFourierLayout& layout, const std::vector<double>& y, std::size_t n,
                         const SamplePreparation& preparation, double* in)
{
    const std::size_t rowValues = 2 * layout.columns;
    const std::size_t filledRows = std::min(layout.rows, (n + rowValues - 1) / rowValues);
    for (std::size_t row = 0; row < filledRows; ++row)
    {
        double* target = in + 2 * layout.inPitch * row;
        const std::size_t first = row * rowValues;
        const std::size_t copied = std::min(rowValues, n - first);
        std::copy(y.data() + first, y.data() + first + copied, target);
        preparation.Apply(target, first, copied);
        std::fill(target + copied, target + rowValues, 0.0);
    }
    return filledRows;
}
} // namespace

void SetFourierBaselineKernelsOnly(bool on)
{
    sBaselineKernelsOnly.store(on, std::memory_order_relaxed);
}

void GNumericalMethods::FFT(int options, const std::vector<double>& x, const std::vector<double>& y,
                            std::vector<double>& frequencies, std::vector<double>& amplitudes,
                            GFourierWorkspace* workspace)
{
    if (!workspace)
    {
        GFourierWorkspace forThisCall;
        FFT(options, x, y, frequencies, amplitudes, &forThisCall);
        return;
    }
    const std::size_t n = std::min(x.size(), y.size());
    if (!GUtils::Assert(n > 1, __FILE__, "GNumericalMethods::FFT", __LINE__))
        return;
    const double dt = std::fabs(x[1] - x[0]);
    if (dt == 0)
        return;
    if (!(dt > 0)) // not a number
    {
        frequencies.clear();
        amplitudes.clear();
        return;
    }

    // The samples, detrended and windowed, then padded with zeros, straight
    // into the transform's places. Only the first two x values count for the
    // spacing and the trend reads the first n, so no copy of x is made.
    const std::size_t padded = PaddedLength(n);
    const SFourierLayout layout = MakeLayout(padded / 2);
    double* in = workspace->GetBlock(GFourierWorkspace::kInputBlock, 2 * InputSize(layout));
    const SamplePreparation preparation(options, x, y, n);
    const std::size_t filledRows = PlaceSamples(layout, y, n, preparation, in);
    const std::size_t count = std::min(padded / 2, n);
    // A sine's amplitude whatever the number of samples, the padding and the
    // window: 2 |X_k| over the window's sum. The 0 Hz term has no mirror
    // frequency to share, so it is |X_0| over that sum, the (windowed) mean.
    RealAmplitudes(layout, in, filledRows, count, 2 / preparation.Gain(), amplitudes, *workspace);
    amplitudes[0] *= 0.5;
    frequencies.resize(count);
    Kernels().frequencies(static_cast<double>(padded) * dt, count, frequencies.data());
}

void GNumericalMethods::FFTCopyDataAndInterpolate(const std::vector<double>& x, const std::vector<double>& y,
                                                  double* dt, std::vector<double>* xOut,
                                                  std::vector<double>* yOut)
{
    const std::size_t n = std::min(x.size(), y.size());
    if (!GUtils::Assert(dt && xOut && yOut, __FILE__, "GNumericalMethods::FFTCopyDataAndInterpolate",
                        __LINE__) ||
        !GUtils::Assert(n > 1, __FILE__, "GNumericalMethods::FFTCopyDataAndInterpolate", __LINE__))
        return;
    *dt = std::fabs(x[1] - x[0]);
    if (*dt > 0)
    {
        xOut->assign(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n));
        yOut->assign(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(n));
    }
}

void GNumericalMethods::DetrendAndWindow(int options, const std::vector<double>& x, std::vector<double>& y)
{
    if (options & 1)
        Detrend(x, y);
    if (options & 2)
        ApplyWindow(y);
}

void GNumericalMethods::Detrend(const std::vector<double>& x, std::vector<double>& y)
{
    const std::size_t n = std::min(x.size(), y.size());
    SamplePreparation(1, x, y, n).Apply(y.data(), 0, n);
}

void GNumericalMethods::ApplyWindow(std::vector<double>& y)
{
    SamplePreparation(2, y, y, y.size()).Apply(y.data(), 0, y.size());
}

void GNumericalMethods::ZeroPadComplex(std::vector<double>& buffer, unsigned* complexCount,
                                       unsigned* padCount)
{
    const std::size_t n = buffer.size();
    const int first = n <= static_cast<std::size_t>(std::numeric_limits<int>::max())
                          ? NextPowerOfTwoAbove(static_cast<int>(n))
                          : 0;
    int count = first;
    if (count > 0 && 0.1 * count > static_cast<double>(static_cast<std::size_t>(count) - n))
        count = NextPowerOfTwoAbove(count);
    if (!GUtils::Assert(count > 0, __FILE__, "GNumericalMethods::ZeroPadComplex", __LINE__))
        return;
    const std::size_t total = static_cast<std::size_t>(count);
    buffer.resize(2 * total, 0.0);
    for (std::size_t k = n; k-- > 0;)
    {
        buffer[2 * k] = buffer[k];
        buffer[2 * k + 1] = 0.0;
    }
    if (complexCount)
        *complexCount = static_cast<unsigned>(total);
    if (padCount)
        *padCount = static_cast<unsigned>(total - n);
}

int GNumericalMethods::NextPowerOfTwoAbove(int a)
{
    if (a < 0)
        return 0;
    int power = 1;
    while (power <= a)
    {
        if (power > std::numeric_limits<int>::max() / 2)
            return 0;
        power *= 2;
    }
    return power;
}

void GNumericalMethods::FourierTransform(double* data, unsigned complexCount)
{
    if (!GUtils::Assert(data && IsPowerOfTwo(complexCount), __FILE__, "GNumericalMethods::FourierTransform",
                        __LINE__))
        return;
    const SFourierLayout layout = MakeLayout(complexCount);
    GFourierWorkspace workspace;
    double* in = workspace.GetBlock(GFourierWorkspace::kInputBlock, 2 * InputSize(layout));
    for (std::size_t j = 0; j < layout.n; ++j)
    {
        in[2 * InputIndex(layout, j)] = data[2 * j];
        in[2 * InputIndex(layout, j) + 1] = data[2 * j + 1];
    }
    double* out = workspace.GetBlock(GFourierWorkspace::kOutputBlock, 2 * OutputSize(layout));
    Transform(layout, in, out, workspace);
    for (std::size_t k = 0; k < layout.n; ++k)
    {
        data[2 * k] = out[2 * OutputIndex(layout, k)];
        data[2 * k + 1] = out[2 * OutputIndex(layout, k) + 1];
    }
}

int GNumericalMethods::IndexOfLargestMagnitude(const std::vector<double>& values, bool fromSecond)
{
    int best = -1;
    double largest = 0;
    for (std::size_t i = fromSecond ? 1 : 0; i < values.size(); ++i)
        if (std::fabs(values[i]) > largest)
        {
            largest = std::fabs(values[i]);
            best = static_cast<int>(i);
        }
    return best;
}
