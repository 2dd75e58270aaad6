// GNumericalMethods: the Levenberg-Marquardt step of the curve fits, with the
// curvature and gradient of chi-square, Gauss-Jordan elimination and the
// spreading of the covariance over all coefficients.
//
// The step solves (alpha + lambda diag(alpha)) da = beta for the adjusted
// coefficients and keeps the trial only when it lowers chi-square. What a fit
// needs between its steps (how many coefficients it adjusts and the best
// chi-square so far) lives here, so fits run one at a time, on the main thread.
#include "GNumericalMethods.h"

#include "GFunctionModel.h"
#include "GUtils.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

namespace
{
int sFittedCount = 0;
double sBestChiSquare = 0.0;

int CountAdjusted(const int* ia, int ma)
{
    int count = 0;
    for (int l = 0; l < ma; ++l)
        if (ia[l])
            ++count;
    return count;
}
} // namespace

bool GNumericalMethods::LevenbergMarquardtStep(const double* x, const double* y, const double* sigma, int ndata,
                                               double* a, const int* ia, int ma, double** covariance, double** alpha,
                                               double* chiSquare, GFunctionModel* model, double* lambda, double* atry,
                                               double* beta, double* da, double** oneda)
{
    const unsigned pointCount = ndata > 0 ? static_cast<unsigned>(ndata) : 0u;
    const unsigned coefficientCount = ma > 0 ? static_cast<unsigned>(ma) : 0u;

    if (*lambda < 0.0)
    {
        // The start of a fit. A model failing part-way leaves lambda, alpha,
        // beta and chi-square as the caller had them.
        double startChiSquare = 0.0;
        if (!LevenbergMarquardtCoefficients(x, y, sigma, pointCount, a, ia, coefficientCount, alpha, beta,
                                            &startChiSquare, model))
            return false;
        sFittedCount = CountAdjusted(ia, ma);
        *lambda = 0.001;
        *chiSquare = startChiSquare;
        sBestChiSquare = startChiSquare;
        for (int l = 0; l < ma; ++l)
            atry[l] = a[l];
    }

    const int mfit = sFittedCount;
    for (int j = 0; j < mfit; ++j)
    {
        for (int k = 0; k < mfit; ++k)
            covariance[j][k] = alpha[j][k];
        covariance[j][j] = alpha[j][j] * (1.0 + *lambda);
        oneda[j][0] = beta[j];
    }
    GaussJordan(covariance, mfit, oneda, 0);
    for (int j = 0; j < mfit; ++j)
        da[j] = oneda[j][0];

    if (*lambda == 0.0)
    {
        CovarianceSort(covariance, ma, ia, mfit);
        CovarianceSort(alpha, ma, ia, mfit);
        return true;
    }

    for (int l = 0, j = 0; l < ma; ++l)
        if (ia[l])
            atry[l] = a[l] + da[j++];

    // The trial's sums go to the covariance matrix and da. A failing model
    // leaves chi-square as it was, so that no partial sum is ever taken for
    // the fit's error or compared with other fits.
    double trialChiSquare = 0.0;
    if (!LevenbergMarquardtCoefficients(x, y, sigma, pointCount, atry, ia, coefficientCount, covariance, da,
                                        &trialChiSquare, model))
        return false;

    if (trialChiSquare < sBestChiSquare)
    {
        *lambda *= 0.1;
        sBestChiSquare = trialChiSquare;
        *chiSquare = trialChiSquare;
        for (int j = 0; j < mfit; ++j)
        {
            for (int k = 0; k < mfit; ++k)
                alpha[j][k] = covariance[j][k];
            beta[j] = da[j];
        }
        for (int l = 0; l < ma; ++l)
            a[l] = atry[l];
    }
    else
    {
        // Also a NaN chi-square (a singular system): the trial is dropped.
        *lambda *= 10.0;
        *chiSquare = sBestChiSquare;
    }
    return true;
}

bool GNumericalMethods::LevenbergMarquardtCoefficients(const double* x, const double* y, const double* sigma,
                                                       unsigned ndata, const double* a, const int* ia, unsigned ma,
                                                       double** alpha, double* beta, double* chiSquare,
                                                       GFunctionModel* model)
{
    if (!GUtils::Assert(model != nullptr, __FILE__, "GNumericalMethods::LevenbergMarquardtCoefficients", __LINE__))
        return false;
    // The sums run in the work arrays, over the adjusted coefficients only,
    // and reach the caller's arrays at the end: the refinement of a fit runs
    // this over every point of a trace many times.
    std::vector<unsigned> fitted;
    for (unsigned l = 0; l < ma; ++l)
        if (ia[l])
            fitted.push_back(l);
    const std::size_t mfit = fitted.size();
    std::vector<double> dyda(ma, 0.0);
    std::vector<double> fittedDerivatives(mfit, 0.0);
    std::vector<double> curvature(mfit * mfit, 0.0);
    std::vector<double> gradient(mfit, 0.0);
    double sum = 0.0;

    for (unsigned i = 0; i < ndata; ++i)
    {
        double value = 0.0;
        if (!model->CalculateValueAndDerivatives(x[i], a, &value, dyda.data(), static_cast<int>(ma)))
            return false;
        const double weight = 1.0 / (sigma[i] * sigma[i]);
        const double residual = y[i] - value;
        for (std::size_t j = 0; j < mfit; ++j)
            fittedDerivatives[j] = dyda[fitted[j]];
        for (std::size_t j = 0; j < mfit; ++j)
        {
            const double weighted = fittedDerivatives[j] * weight;
            double* row = curvature.data() + j * mfit;
            for (std::size_t k = 0; k <= j; ++k)
                row[k] += weighted * fittedDerivatives[k];
            gradient[j] += residual * weighted;
        }
        sum += residual * residual * weight;
    }

    for (std::size_t j = 0; j < mfit; ++j)
    {
        for (std::size_t k = 0; k <= j; ++k)
            alpha[j][k] = alpha[k][j] = curvature[j * mfit + k];
        beta[j] = gradient[j];
    }
    *chiSquare = sum;
    return true;
}

void GNumericalMethods::GaussJordan(double** matrix, int n, double** b, int lastColumn)
{
    if (n <= 0)
        return;
    // Per column: how often it was the pivot's; per pass: the pivot's place.
    std::vector<int> pivotCount(n + 1, 0);
    std::vector<int> pivotRows(n + 1, 0);
    std::vector<int> pivotColumns(n + 1, 0);

    for (int pass = 0; pass < n; ++pass)
    {
        double big = 0.0;
        int row = -1;
        int column = -1;
        for (int j = 0; j < n; ++j)
        {
            if (pivotCount[j] == 1)
                continue;
            for (int k = 0; k < n; ++k)
            {
                if (pivotCount[k] != 0)
                    continue;
                const double magnitude = std::fabs(matrix[j][k]);
                if (magnitude >= big)
                {
                    big = magnitude;
                    row = j;
                    column = k;
                }
            }
        }
        if (row < 0)
        {
            // Only NaN is left (a model whose derivative is NaN): there is
            // no solution to give.
            const double nan = std::numeric_limits<double>::quiet_NaN();
            for (int i = 0; i < n; ++i)
            {
                for (int k = 0; k < n; ++k)
                    matrix[i][k] = nan;
                for (int k = 0; k <= lastColumn; ++k)
                    b[i][k] = nan;
            }
            return;
        }
        ++pivotCount[column];

        // The pivot moves onto the diagonal by a row exchange; the matching
        // column exchange is made at the end.
        if (row != column)
        {
            for (int k = 0; k < n; ++k)
                std::swap(matrix[row][k], matrix[column][k]);
            for (int k = 0; k <= lastColumn; ++k)
                std::swap(b[row][k], b[column][k]);
        }
        pivotRows[pass] = row;
        pivotColumns[pass] = column;

        double* pivotRow = matrix[column];
        double* pivotRhs = b[column];
        const double inverse = 1.0 / pivotRow[column];
        pivotRow[column] = 1.0;
        for (int k = 0; k < n; ++k)
            pivotRow[k] *= inverse;
        for (int k = 0; k <= lastColumn; ++k)
            pivotRhs[k] *= inverse;

        for (int i = 0; i < n; ++i)
        {
            if (i == column)
                continue;
            double* current = matrix[i];
            const double factor = current[column];
            current[column] = 0.0;
            for (int k = 0; k < n; ++k)
                current[k] -= pivotRow[k] * factor;
            for (int k = 0; k <= lastColumn; ++k)
                b[i][k] -= pivotRhs[k] * factor;
        }
    }

    for (int pass = n - 1; pass >= 0; --pass)
    {
        if (pivotRows[pass] == pivotColumns[pass])
            continue;
        for (int i = 0; i < n; ++i)
            std::swap(matrix[i][pivotRows[pass]], matrix[i][pivotColumns[pass]]);
    }
}

void GNumericalMethods::CovarianceSort(double** matrix, int ma, const int* ia, int mfit)
{
    for (int i = mfit; i < ma; ++i)
        for (int j = 0; j <= i; ++j)
            matrix[i][j] = matrix[j][i] = 0.0;

    int k = mfit - 1;
    for (int j = ma - 1; j >= 0; --j)
    {
        if (!ia[j])
            continue;
        if (k != j)
        {
            for (int i = 0; i < ma; ++i)
                std::swap(matrix[i][k], matrix[i][j]);
            for (int i = 0; i < ma; ++i)
                std::swap(matrix[k][i], matrix[j][i]);
        }
        --k;
    }
}
