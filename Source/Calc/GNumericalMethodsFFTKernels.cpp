// GNumericalMethods: the kernels of the amplitude spectrum for the baseline
// processor.
#include "GNumericalMethodsFFTKernels.h"

#include <cmath>
#include <cstring>

#include "GNumericalMethodsFFTKernels.inc"

std::size_t FourierScratchBytes(const SFourierLayout& layout)
{
    // Two arrays: of n complex values for a small transform, of a row's or a
    // column's worth of complex lanes (64 bytes at the widest) otherwise.
    return layout.fourStep ? 2 * layout.columns * 64 : 2 * layout.n * 2 * sizeof(double);
}

const SFourierKernels& FourierKernelsBaseline()
{
    static const SFourierKernels kernels{&Transform, &Amplitudes};
    return kernels;
}
