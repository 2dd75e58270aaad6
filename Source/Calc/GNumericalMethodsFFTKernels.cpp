// GNumericalMethods: the kernels of the amplitude spectrum for the baseline
// processor.
#include "GNumericalMethodsFFTKernels.h"

#include <cmath>
#include <cstring>

#include "GNumericalMethodsFFTKernels.inc"

std::size_t FourierScratchBytes(const SFourierLayout& layout)
{
    // Two arrays of n complex values for a small transform; otherwise five of
    // a row's worth of complex lanes (64 bytes at the widest; a row is at
    // least as long as a column) and two of 8 amplitudes per column.
    return layout.fourStep ? 5 * layout.columns * 64 + 2 * 8 * layout.columns * sizeof(double)
                           : 2 * layout.n * 2 * sizeof(double);
}

const SFourierKernels& FourierKernelsBaseline()
{
    static const SFourierKernels kernels{&Transform, &Amplitudes, &Spectrum, &Frequencies};
    return kernels;
}
