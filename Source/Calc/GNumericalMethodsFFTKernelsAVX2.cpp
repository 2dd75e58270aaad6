// GNumericalMethods: the kernels of the amplitude spectrum for processors
// with AVX2 and FMA. The build compiles this file for them (DUNMAR_FFT_AVX2)
// on x86-64 only; elsewhere it holds nothing and the baseline kernels run.
#include "GNumericalMethodsFFTKernels.h"

#if defined(DUNMAR_FFT_AVX2) && defined(__AVX2__)

#include <cmath>
#include <cstring>

#include "GNumericalMethodsFFTKernels.inc"

const SFourierKernels* FourierKernelsAVX2()
{
    static const SFourierKernels kernels{&Transform, &Amplitudes, &Spectrum, &Frequencies};
    return &kernels;
}

#else

const SFourierKernels* FourierKernelsAVX2()
{
    return nullptr;
}

#endif
