// The inner loops of the amplitude spectrum, built twice: for the baseline
// processor and, on x86-64, for processors with AVX2 and FMA, picked at run
// time. Plain data crosses between the two builds: the caller makes every
// table and all working memory.
#pragma once

#include <cstddef>

// Where the values of a transform of n = 2^log2n complex points stand. Small
// transforms (one row) read and write them contiguously. Large ones split n
// into rows x columns, value C j1 + j2 in row j1 and column j2, read the
// input row by row and write the output as C rows of R values, X[k1 + R k2]
// in row k2. Pitches are in complex values.
struct SFourierLayout
{
    std::size_t n;
    unsigned log2n;
    unsigned log2Rows;
    unsigned log2Columns;
    std::size_t rows;
    std::size_t columns;
    std::size_t inPitch;
    std::size_t outPitch;
    bool fourStep;
};

// e^(2 pi i e / m) = high[e >> shift] x low[e & mask]; high holds (cosine,
// sine) pairs, the low table its cosines and sines apart.
struct SFourierRoots
{
    const double* high;
    const double* lowCos;
    const double* lowSin;
    unsigned shift;
    std::size_t mask;
};

// One transform: the layout, the roots of n, the roots of each radix-4 step
// indexed by the base-2 logarithm of its length (w^k, w^2k, w^3k per k, as
// cosine and sine; in pairedStepRoots each of these doubles twice, ready for
// registers of two lanes), those of each radix-8 step of 64 points or more
// that registers of two lanes take (pairedEighthRoots: w^k to w^7k per k,
// paired the same way), and working memory of FourierScratchBytes,
// aligned to 64 bytes. Of a four-step layout's input only the first
// filledRows rows are read: the rows below are taken as zeros (the padding
// of a spectrum), so they need not be written.
struct SFourierJob
{
    SFourierLayout layout;
    SFourierRoots roots;
    const double* const* stepRoots;
    const double* const* pairedStepRoots;
    const double* const* pairedEighthRoots;
    void* scratch;
    std::size_t filledRows;
};

std::size_t FourierScratchBytes(const SFourierLayout& layout);

// The kernels of one build.
struct SFourierKernels
{
    // The complex values (real, imaginary pairs) at in, placed as the layout
    // says, transformed into out; in is used as working space.
    void (*transform)(const SFourierJob& job, double* in, double* out);
    // From z, the transform of N/2 = n complex values y[2j] + i y[2j+1],
    // the amplitudes scale |X_k| of the N real values for k below count: row
    // k2 of the output (R values, or n for a small transform) is turned by
    // rowFactors[k2] and its value k1 by rowRoots[k1] (pairs, the roots
    // e^(2 pi i k / N)).
    void (*amplitudes)(const SFourierLayout& layout, const double* z, const double* rowRoots,
                       const double* rowFactors, std::size_t count, double scale, double* amplitudes);
    // For a four-step layout: the transform and the amplitudes together, the
    // rows of the transform turned into amplitudes while they are in cache,
    // so that no whole transform is stored (rowRoots, rowFactors and scale as
    // for amplitudes); in is used as working space.
    void (*spectrum)(const SFourierJob& job, double* in, const double* rowRoots, const double* rowFactors,
                     std::size_t count, double scale, double* amplitudes);
    // frequencies[i] = i / span for i below count, each a correctly rounded
    // quotient.
    void (*frequencies)(double span, std::size_t count, double* frequencies);
};

const SFourierKernels& FourierKernelsBaseline();
// Null when this build has no AVX2 kernels.
const SFourierKernels* FourierKernelsAVX2();
// Spectra run on the baseline kernels while it is on, whatever the processor
// has (tests check both builds).
void SetFourierBaselineKernelsOnly(bool on);
