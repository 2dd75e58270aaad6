// Numerical kernels of the expression engine over caller-owned data: the
// amplitude spectrum of evenly spaced samples and its parts, the
// Levenberg-Marquardt step of curve fits, LU solving and Savitzky-Golay weights.
#pragma once

#include <vector>

class GFourierWorkspace;
class GFunctionModel;

class GNumericalMethods
{
public:
    // --- Amplitude spectrum ---
    // Options: 1 removes the least-squares line, 2 applies the window that
    // ZUZI_FFT_WINDOW_TYPE names. The first min(|x|, |y|) samples (at least
    // two) are taken as spaced by |x[1] - x[0]|; they are zero-padded to N
    // values (see ZeroPadComplex) and transformed. Out: frequency i / (N dt)
    // and amplitude 2 |X_i| / W for i below N / 2, where W is the sum of the
    // window over the samples (their number without a window), so that a
    // sine on a frequency of the list reads its amplitude; at 0 Hz |X_0| / W,
    // the magnitude of the (windowed) mean. Equal first x values leave
    // the outputs alone; a spacing that is not a number empties them. The
    // working memory and tables are kept in the workspace when one is given
    // (spectra of one size in a row reuse them), else freed on return.
    static void FFT(int options, const std::vector<double>& x, const std::vector<double>& y,
                    std::vector<double>& frequencies, std::vector<double>& amplitudes,
                    GFourierWorkspace* workspace = nullptr);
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

    // --- Levenberg-Marquardt least squares ---
    // Arrays are zero-based and the caller's; matrices are arrays of row
    // pointers, at least ma x ma. Coefficient l is adjusted where ia[l] is
    // non-zero; the adjusted ones are numbered 0 .. mfit - 1 in the order of a.
    // One step of a fit that minimises chi^2 = sum ((y - f(x; a)) / sigma)^2
    // with the model's values and derivatives. A negative lambda starts a fit
    // at a (counts mfit, sets lambda to 0.001 and keeps chi^2 as the best so
    // far); a lambda of 0 only leaves the covariance and the curvature in the
    // layout of all coefficients; otherwise a trial step is taken and kept
    // when its chi^2 is below the best (lambda / 10), else dropped (lambda *
    // 10, chi^2 the best). False when the model could not give its values: then
    // lambda, a, alpha, beta and chi^2 are as they were on entry. The fit's
    // state is kept between calls: one fit at a time.
    static bool LevenbergMarquardtStep(const double* x, const double* y, const double* sigma, int ndata, double* a,
                                       const int* ia, int ma, double** covariance, double** alpha, double* chiSquare,
                                       GFunctionModel* model, double* lambda, double* atry, double* beta, double* da,
                                       double** oneda);
    // The curvature alpha (mfit x mfit, both triangles), the gradient beta and
    // chi^2 for the coefficients a. False when the model fails at a point;
    // alpha, beta and chi^2 are then left as they were.
    static bool LevenbergMarquardtCoefficients(const double* x, const double* y, const double* sigma, unsigned ndata,
                                               const double* a, const int* ia, unsigned ma, double** alpha,
                                               double* beta, double* chiSquare, GFunctionModel* model);
    // Gauss-Jordan elimination with full pivoting, in place: the n x n matrix
    // becomes its inverse and the right-hand sides b[i][0 .. lastColumn] the
    // solutions. A singular matrix is not detected (non-finite results); when
    // no pivot can be chosen (only NaN left) inverse and solutions become NaN.
    static void GaussJordan(double** matrix, int n, double** b, int lastColumn);
    // Spreads an mfit x mfit matrix over the ma x ma layout of all
    // coefficients: held coefficients get zero rows and columns.
    static void CovarianceSort(double** matrix, int ma, const int* ia, int mfit);

    // --- LU solving and Savitzky-Golay weights ---
    // Matrices and vectors here are indexed from 1 to n (callers allocate
    // n + 1; row and column 0 are unused).
    // Crout's decomposition with implicit partial pivoting of a row-wise
    // permutation of a, in place; indx[j] is the row exchanged with row j and
    // d the parity (+1 or -1) of the exchanges. A zero pivot becomes 1.1e-99;
    // a row of zeros fails an internal check.
    static void luDecomposition(double** a, int n, int* indx, int* d);
    // Solves a x = b for a decomposed by luDecomposition; b becomes x.
    static void luBackSubstitution(double** a, int n, const int* indx, double* b);
    // The weights w[1 .. nl + nr + 1], for the offsets -nl .. nr, of the
    // least-squares polynomial of order m over the window, giving its
    // coefficient of x^ld at offset 0 (the ld-th derivative divided by ld!).
    // Refused, leaving w untouched, unless np >= nl + nr + 1, nl and nr >= 0,
    // 0 <= ld <= m <= 6 and m <= nl + nr.
    static void SavitskyGolay(double* w, int np, int nl, int nr, int ld, int m);
};
