// The curve-fit box's direct solution of a model linear in its
// coefficients; the search for every other model is in
// GUIHelperDataCurveFit.cpp.
#include "GUIHelperDataCurveFit.h"

#include "GFunctionModel.h"
#include "GLinearLeastSquares.h"
#include "SModelLinearForm.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
using Matrix = Eigen::Matrix<long double, Eigen::Dynamic, Eigen::Dynamic>;
using Vector = Eigen::Matrix<long double, Eigen::Dynamic, 1>;

// Above this degree a polynomial is solved as any other linear model.
constexpr double kMostCentredDegree = 32;

std::size_t CountDistinct(const std::vector<double>& x, std::size_t n)
{
    std::vector<double> sorted(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n));
    std::sort(sorted.begin(), sorted.end());
    return static_cast<std::size_t>(std::unique(sorted.begin(), sorted.end()) - sorted.begin());
}

// The matrix M whose column j holds the power coefficients (row d for x^d)
// of basis j, when every basis is a polynomial of whole powers 0..D with
// D + 1 bases and M is invertible: then the bases span every polynomial of
// degree D, and the fit may be solved in any shifted and scaled x. Empty
// otherwise.
Matrix CentrablePowers(const std::vector<const std::vector<SModelLinearTerm>*>& bases)
{
    const Eigen::Index count = static_cast<Eigen::Index>(bases.size());
    double degree = -1;
    for (const auto* basis : bases)
        for (const SModelLinearTerm& term : *basis)
        {
            if (!term.atoms.empty() || term.exponent < 0 || term.exponent != std::floor(term.exponent) ||
                term.exponent > kMostCentredDegree)
                return {};
            degree = std::max(degree, term.exponent);
        }
    if (count == 0 || degree + 1 != static_cast<double>(count))
        return {};
    Matrix powers = Matrix::Zero(count, count);
    for (Eigen::Index j = 0; j < count; ++j)
        for (const SModelLinearTerm& term : *bases[static_cast<std::size_t>(j)])
            powers(static_cast<Eigen::Index>(term.exponent), j) += term.factor;
    if (Eigen::FullPivLU<Matrix>(powers).rank() < count)
        return {};
    return powers;
}
} // namespace

bool GUIHelperDataCurveFit::DoLinearModelFit(const SModelLinearForm& form, const std::vector<double>& x,
                                             const std::vector<double>& y)
{
    GFunctionModel* model = GetFunctionModel();
    if (!model)
        return false;
    const std::size_t n = std::min(x.size(), y.size());
    const unsigned m = model->GetCoefficientCount();
    if (form.basis.size() != m)
        return false;
    std::vector<double> a = model->GetCoefficients();
    a.resize(m, 1.0);
    std::vector<int> flags = model->GetFitFlags();
    flags.resize(m, 1);

    // A coefficient the model holds joins the part no coefficient moves.
    std::vector<SModelLinearTerm> offset = form.offset;
    std::vector<unsigned> free;
    std::vector<const std::vector<SModelLinearTerm>*> bases;
    for (unsigned k = 0; k < m; ++k)
    {
        if (flags[k] != 0)
        {
            free.push_back(k);
            bases.push_back(&form.basis[k]);
            continue;
        }
        for (SModelLinearTerm term : form.basis[k])
        {
            term.factor *= a[k];
            offset.push_back(std::move(term));
        }
    }
    const Eigen::Index f = static_cast<Eigen::Index>(free.size());
    // Rows at fewer distinct x than coefficients can never decide them all:
    // said as such, never a fit that only looks valid.
    if (CountDistinct(x, n) < free.size())
    {
        model->SetFitErrorCode(GFunctionModel::kFitErrorTooFewDistinctX);
        return false;
    }

    // A polynomial is solved in u = (x - centre) / half-width, in [-1, 1]:
    // its powers of u stay far from dependent where powers of x far from 0
    // are nearly one column (x shifted by 3.6e9 leaves nothing of them).
    const Matrix powers = CentrablePowers(bases);
    const bool centred = powers.size() != 0;
    long double centre = 0;
    long double halfWidth = 1;
    if (centred)
    {
        // Rounded to doubles, so that the model's centred form (below) uses
        // the very values the fit did.
        const auto [lo, hi] = std::minmax_element(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n));
        centre = static_cast<double>((static_cast<long double>(*lo) + *hi) / 2);
        if (*hi > *lo)
            halfWidth = static_cast<double>((static_cast<long double>(*hi) - *lo) / 2);
    }
    // The values left to the coefficients; centred, less their mean (the
    // constant power takes it back). Worked out in each of the two passes
    // rather than kept: the points may be millions.
    const auto target = [&](std::size_t i)
    { return static_cast<long double>(y[i]) - GFunctionModel::EvaluateLinearTerms(offset, x[i]); };
    long double mean = 0;
    for (std::size_t i = 0; i < n; ++i)
    {
        const long double value = target(i);
        if (!std::isfinite(value))
        {
            model->SetFitErrorCode(GFunctionModel::kFitErrorCannotEvaluate);
            return false;
        }
        mean += value;
    }
    mean = centred && n > 0 ? mean / static_cast<long double>(n) : 0;

    GLinearLeastSquares solver(static_cast<unsigned>(f));
    std::vector<long double> row(static_cast<std::size_t>(f));
    for (std::size_t i = 0; i < n; ++i)
    {
        if (centred)
        {
            const long double u = (static_cast<long double>(x[i]) - centre) / halfWidth;
            long double power = 1;
            for (long double& entry : row)
            {
                entry = power;
                power *= u;
            }
        }
        else
            for (Eigen::Index j = 0; j < f; ++j)
            {
                row[static_cast<std::size_t>(j)] =
                    GFunctionModel::EvaluateLinearTerms(*bases[static_cast<std::size_t>(j)], x[i]);
                if (!std::isfinite(row[static_cast<std::size_t>(j)]))
                {
                    model->SetFitErrorCode(GFunctionModel::kFitErrorCannotEvaluate);
                    return false;
                }
            }
        solver.AddRow(row.data(), target(i) - mean);
    }
    if (!solver.Solve())
    {
        model->SetFitErrorCode(GFunctionModel::kFitErrorDependentCoefficients);
        return false;
    }

    Vector solution(f);
    Matrix covariance(f, f);
    std::vector<double> centredPowers;
    for (Eigen::Index i = 0; i < f; ++i)
    {
        solution(i) = solver.GetCoefficients()[static_cast<std::size_t>(i)];
        for (Eigen::Index j = 0; j < f; ++j)
            covariance(i, j) = solver.GetInverseNormal(static_cast<unsigned>(i), static_cast<unsigned>(j));
    }
    if (centred)
    {
        // The mean taken off the values goes back to the constant power.
        solution(0) += mean;
        // The model's own values come from this form while its coefficients
        // stay; only a model that is the polynomial and nothing else has it.
        if (offset.empty())
            for (Eigen::Index j = 0; j < f; ++j)
                centredPowers.push_back(static_cast<double>(solution(j)));
        // Back to the user's x: the polynomial sum of g[j] u^j has power
        // coefficients p = T g, T(d, j) = C(j, d) (-centre)^(j - d) / halfWidth^j,
        // and the model's coefficients a satisfy M a = p; so a = M^-1 T g,
        // and its covariance is taken through the same matrix.
        Matrix toPowers = Matrix::Zero(f, f);
        for (Eigen::Index j = 0; j < f; ++j)
        {
            const long double scale = std::pow(halfWidth, -static_cast<long double>(j));
            long double binomial = 1;
            for (Eigen::Index d = 0; d <= j; ++d)
            {
                toPowers(d, j) = binomial * std::pow(-centre, static_cast<long double>(j - d)) * scale;
                binomial = binomial * static_cast<long double>(j - d) / static_cast<long double>(d + 1);
            }
        }
        const Matrix back = powers.fullPivLu().solve(toPowers);
        solution = back * solution;
        covariance = back * covariance * back.transpose();
    }

    // With unit weights the residual sum is chi-square: the RMSE of n - m
    // degrees of freedom, and the uncertainties scaled by it, as the search
    // gives them.
    const long double chi = solver.GetResidualSumOfSquares();
    const long double variance = n > m ? chi / static_cast<long double>(n - m) : 1;
    std::vector<double> uncertainties(m, 0.0);
    for (Eigen::Index j = 0; j < f; ++j)
    {
        const unsigned k = free[static_cast<std::size_t>(j)];
        a[k] = static_cast<double>(solution(j));
        uncertainties[k] = static_cast<double>(std::sqrt(std::fabs(covariance(j, j)) * variance));
    }
    const double error = static_cast<double>(n > m ? std::sqrt(variance) : std::sqrt(chi));
    if (!std::all_of(a.begin(), a.end(), [](double v) { return std::isfinite(v); }) ||
        !std::all_of(uncertainties.begin(), uncertainties.end(), [](double v) { return std::isfinite(v); }) ||
        !std::isfinite(error))
    {
        model->SetFitErrorCode(GFunctionModel::kFitErrorTooLarge);
        return false;
    }
    model->SetCoefficients(a);
    model->SetUncertainties(uncertainties);
    model->SetCentredForm(static_cast<double>(centre), static_cast<double>(halfWidth), centredPowers);
    mFitError = error;
    return true;
}
