#include "GLinearLeastSquares.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>

namespace
{
using Matrix = Eigen::Matrix<long double, Eigen::Dynamic, Eigen::Dynamic>;
using Vector = Eigen::Matrix<long double, Eigen::Dynamic, 1>;

// Rows folded into the triangle at a time.
constexpr Eigen::Index kBlockRows = 512;
// A pivot of the unit-length columns at or below this fraction of the
// largest counts as zero.
constexpr long double kRankTolerance = 1e-13L;
} // namespace

// The triangle of the rows reduced so far (R of the QR of [A b], columns
// + 1 square; its last diagonal entry is the residual's length), and the
// block of rows still to be folded in.
struct GLinearLeastSquares::SState
{
    Matrix triangle;
    Eigen::Index triangleRows = 0;
    Matrix block;
    Eigen::Index blockRows = 0;
};

GLinearLeastSquares::GLinearLeastSquares(unsigned columns)
    : mState(std::make_unique<SState>()), mColumns(columns)
{
    const Eigen::Index width = static_cast<Eigen::Index>(columns) + 1;
    mState->triangle = Matrix::Zero(width, width);
    mState->block = Matrix::Zero(kBlockRows, width);
}

GLinearLeastSquares::~GLinearLeastSquares() = default;

void GLinearLeastSquares::AddRow(const long double* row, long double target)
{
    SState& s = *mState;
    for (unsigned k = 0; k < mColumns; ++k)
        s.block(s.blockRows, k) = row[k];
    s.block(s.blockRows, mColumns) = target;
    ++mRows;
    if (++s.blockRows == kBlockRows)
        Reduce();
}

void GLinearLeastSquares::Reduce()
{
    SState& s = *mState;
    if (s.blockRows == 0)
        return;
    const Eigen::Index width = static_cast<Eigen::Index>(mColumns) + 1;
    Matrix stacked(s.triangleRows + s.blockRows, width);
    stacked.topRows(s.triangleRows) = s.triangle.topRows(s.triangleRows);
    stacked.bottomRows(s.blockRows) = s.block.topRows(s.blockRows);
    const Eigen::HouseholderQR<Matrix> qr(stacked);
    s.triangleRows = std::min(width, stacked.rows());
    s.triangle.setZero();
    s.triangle.topRows(s.triangleRows) =
        qr.matrixQR().topRows(s.triangleRows).template triangularView<Eigen::Upper>();
    s.blockRows = 0;
}

bool GLinearLeastSquares::Solve()
{
    Reduce();
    const SState& s = *mState;
    const Eigen::Index m = static_cast<Eigen::Index>(mColumns);
    mRank = 0;
    mCoefficients.assign(mColumns, 0);
    mInverseNormal.assign(static_cast<std::size_t>(mColumns) * mColumns, 0);
    const Matrix r = s.triangle.topLeftCorner(m, m);
    const Vector z = s.triangle.col(m).head(m);
    const long double rest = s.triangle(m, m);
    mResidualSumOfSquares = rest * rest;
    if (m == 0)
        return true;
    // Unit-length columns: their lengths are those of A's columns, and the
    // rank test then does not depend on the units of the basis.
    Vector length(m);
    for (Eigen::Index k = 0; k < m; ++k)
    {
        length(k) = r.col(k).norm();
        if (!(length(k) > 0) || !std::isfinite(length(k)))
            return false;
    }
    const Matrix scaled = r * length.cwiseInverse().asDiagonal();
    Eigen::ColPivHouseholderQR<Matrix> pivoting(m, m);
    pivoting.setThreshold(kRankTolerance);
    pivoting.compute(scaled);
    mRank = static_cast<unsigned>(pivoting.rank());
    if (mRank < mColumns)
        return false;
    const Vector a = pivoting.solve(z).cwiseQuotient(length);
    // (A'A)^-1 = D^-1 P R2^-1 R2^-T P' D^-1, where scaled P = Q2 R2.
    const Matrix r2 = pivoting.matrixR().topLeftCorner(m, m).template triangularView<Eigen::Upper>();
    const Matrix inverse = r2.template triangularView<Eigen::Upper>().solve(Matrix::Identity(m, m));
    const Matrix permuted =
        pivoting.colsPermutation() * (inverse * inverse.transpose()) * pivoting.colsPermutation().transpose();
    const Matrix normal = length.cwiseInverse().asDiagonal() * permuted * length.cwiseInverse().asDiagonal();
    // The triangle is square: what the solution leaves of z is rounding,
    // counted all the same.
    mResidualSumOfSquares += (r * a - z).squaredNorm();
    for (Eigen::Index i = 0; i < m; ++i)
    {
        mCoefficients[static_cast<std::size_t>(i)] = a(i);
        for (Eigen::Index j = 0; j < m; ++j)
            mInverseNormal[static_cast<std::size_t>(i * m + j)] = normal(i, j);
    }
    return true;
}
