// Numerical kernels of the expression engine that work on plain vectors: the
// amplitude spectrum of evenly spaced samples and its parts.
#pragma once

#include <vector>

class GNumericalMethods
{
public:
    // --- Amplitude spectrum ---
    // Options: 1 removes the least-squares line, 2 applies the window that
    // ZUZI_FFT_WINDOW_TYPE names. The first min(|x|, |y|) samples (at least
    // two) are taken as spaced by |x[1] - x[0]|; they are zero-padded to N
    // values (see ZeroPadComplex) and transformed. Out: frequency i / (N dt)
    // and amplitude 2 |X_i| / N for i below N / 2. Equal first x values leave
    // the outputs alone; a spacing that is not a number empties them.
    static void FFT(int options, const std::vector<double>& x, const std::vector<double>& y,
                    std::vector<double>& frequencies, std::vector<double>& amplitudes);
    // dt = |x[1] - x[0]|; when dt > 0 the outputs become x and y cut to their
    // common length, else they are left alone. The outputs must be given and
    // the inputs hold at least two pairs.
    static void FFTCopyDataAndInterpolate(const std::vector<double>& x, const std::vector<double>& y,
                                          double* dt, std::vector<double>* xOut, std::vector<double>* yOut);
    // Option 1 detrends, then option 2 windows.
    static void DetrendAndWindow(int options, const std::vector<double>& x, std::vector<double>& y);
    // Subtracts the least-squares line through (x, y) from y; nothing when no
    // line can be fitted.
    static void Detrend(const std::vector<double>& x, std::vector<double>& y);
    // Multiplies y by the window that ZUZI_FFT_WINDOW_TYPE names ("Hann",
    // "Bartlett" or "Welch"); any other name leaves y as it is.
    static void ApplyWindow(std::vector<double>& y);
    // The n real values of the buffer become n complex values (real, 0)
    // followed by complex zeros up to N = NextPowerOfTwoAbove(n), doubled when
    // fewer than a tenth of N would be padding. Out: N and N - n.
    static void ZeroPadComplex(std::vector<double>& buffer, unsigned* complexCount, unsigned* padCount);
    // The smallest power of two strictly above a (so 2a for a power of two, 1
    // for 0); 0 for a negative a or when no int power of two lies above it.
    static int NextPowerOfTwoAbove(int a);
    // In place, the complex transform X_k = sum_j x_j e^(+2 pi i jk / N) of N
    // complex values stored as (real, imaginary) pairs; N is a power of two.
    static void FourierTransform(double* data, unsigned complexCount);
    // The index of the first entry of largest magnitude, from index 1 when
    // fromSecond; -1 when no magnitude exceeds 0.
    static int IndexOfLargestMagnitude(const std::vector<double>& values, bool fromSecond);
};
