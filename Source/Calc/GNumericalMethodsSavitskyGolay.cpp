// GNumericalMethods: LU decomposition and solving, and the Savitzky-Golay
// weights that the smoothing and derivative column functions convolve with.
//
// The weights come from the normal equations of the least-squares polynomial
// over the window: A[i][j] = sum over the window's offsets k of k^(i + j - 2),
// solved for the unit vector of the wanted power. The systems are at most
// 7 x 7, so plain fixed arrays do.
#include "GNumericalMethods.h"

#include "GUtils.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace
{
constexpr double kTinyPivot = 1.1e-99;
// Orders above this make the normal equations too ill-conditioned to use.
constexpr int kMaxPolynomialOrder = 6;
} // namespace

void GNumericalMethods::luDecomposition(double** a, int n, int* indx, int* d)
{
    *d = 1;
    if (n <= 0)
        return;
    // Implicit pivoting: each row is compared as if scaled to a largest entry
    // of 1.
    std::vector<double> scale(n + 1, 1.0);
    for (int i = 1; i <= n; ++i)
    {
        double big = 0.0;
        bool zeroRow = true;
        for (int j = 1; j <= n; ++j)
        {
            if (a[i][j] != 0.0)
                zeroRow = false;
            big = std::max(big, std::fabs(a[i][j]));
        }
        if (!GUtils::Assert(!zeroRow, __FILE__, "GNumericalMethods::luDecomposition", __LINE__,
                            L"Singular matrix: a row of zeros"))
            return;
        if (big > 0.0)
            scale[i] = 1.0 / big;
    }

    for (int j = 1; j <= n; ++j)
    {
        for (int i = 1; i < j; ++i)
        {
            double sum = a[i][j];
            for (int k = 1; k < i; ++k)
                sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
        }
        double big = 0.0;
        int pivot = j;
        for (int i = j; i <= n; ++i)
        {
            double sum = a[i][j];
            for (int k = 1; k < j; ++k)
                sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
            // Among equal scaled magnitudes the last row wins.
            const double candidate = scale[i] * std::fabs(sum);
            if (candidate >= big)
            {
                big = candidate;
                pivot = i;
            }
        }
        if (pivot != j)
        {
            for (int k = 1; k <= n; ++k)
                std::swap(a[pivot][k], a[j][k]);
            *d = -*d;
            scale[pivot] = scale[j];
        }
        indx[j] = pivot;
        // A singular matrix goes on with a tiny pivot instead of dividing by 0.
        if (a[j][j] == 0.0)
            a[j][j] = kTinyPivot;
        if (j < n)
            for (int i = j + 1; i <= n; ++i)
                a[i][j] /= a[j][j];
    }
}

void GNumericalMethods::luBackSubstitution(double** a, int n, const int* indx, double* b)
{
    // Forward: unscramble the permutation while solving L y = b, starting the
    // sums at the first non-zero entry of b.
    int first = 0;
    for (int i = 1; i <= n; ++i)
    {
        const int p = indx[i];
        double sum = b[p];
        b[p] = b[i];
        if (first != 0)
        {
            for (int j = first; j < i; ++j)
                sum -= a[i][j] * b[j];
        }
        else if (sum != 0.0)
        {
            first = i;
        }
        b[i] = sum;
    }
    for (int i = n; i >= 1; --i)
    {
        double sum = b[i];
        for (int j = i + 1; j <= n; ++j)
            sum -= a[i][j] * b[j];
        b[i] = sum / a[i][i];
    }
}

void GNumericalMethods::SavitskyGolay(double* w, int np, int nl, int nr, int ld, int m)
{
    // A negative derivative or order would address the system outside its
    // arrays; the window must hold at least as many points as the polynomial
    // has coefficients.
    if (!w || nl < 0 || nr < 0 || ld < 0 || m < 0 || ld > m || m > kMaxPolynomialOrder ||
        static_cast<long long>(nl) + nr < m || static_cast<long long>(np) < static_cast<long long>(nl) + nr + 1)
        return;

    const int n = m + 1;
    double storage[kMaxPolynomialOrder + 2][kMaxPolynomialOrder + 2] = {};
    double* rows[kMaxPolynomialOrder + 2];
    for (int i = 0; i <= n; ++i)
        rows[i] = storage[i];

    // Each power sum sits on an anti-diagonal of A: A[i][j] with i + j - 2 = p.
    for (int p = 0; p <= 2 * m; ++p)
    {
        double sum = p == 0 ? 1.0 : 0.0;
        for (int k = 1; k <= nr; ++k)
            sum += std::pow(static_cast<double>(k), p);
        for (int k = 1; k <= nl; ++k)
            sum += std::pow(static_cast<double>(-k), p);
        const int reach = std::min(p, 2 * m - p);
        for (int q = -reach; q <= reach; q += 2)
            rows[1 + (p + q) / 2][1 + (p - q) / 2] = sum;
    }

    int indx[kMaxPolynomialOrder + 2] = {};
    int parity = 1;
    luDecomposition(rows, n, indx, &parity);

    double b[kMaxPolynomialOrder + 2] = {};
    b[ld + 1] = 1.0;
    luBackSubstitution(rows, n, indx, b);

    // b is row ld + 1 of the inverse normal matrix, so the value at offset k
    // contributes sum over t of b[t + 1] k^t to the polynomial's x^ld
    // coefficient.
    for (int k = -nl; k <= nr; ++k)
    {
        double sum = b[1];
        double power = 1.0;
        for (int t = 1; t <= m; ++t)
        {
            power *= k;
            sum += b[t + 1] * power;
        }
        w[k + nl + 1] = sum;
    }
}
