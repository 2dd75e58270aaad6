// Linear least squares: the coefficients a that make |A a - b| least, for a
// design matrix A whose rows come one at a time, with the inverse of the
// normal matrix (A'A)^-1, from which the coefficients' uncertainties come,
// and the residual sum of squares.
//
// The rows (with b beside them) are reduced as they come, in blocks, by
// Householder reflections, so memory stays a few blocks whatever the number
// of rows; the triangle left is solved by a column-pivoting QR whose rank
// says whether the columns determine every coefficient. Everything is in
// long double: fits whose certified answers need more digits than a double
// holds in its intermediate sums (the fifth-degree polynomials of wildly
// scattered data) keep about three more. Eigen does the factorisations.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

class GLinearLeastSquares
{
public:
    explicit GLinearLeastSquares(unsigned columns);
    ~GLinearLeastSquares();
    GLinearLeastSquares(const GLinearLeastSquares&) = delete;
    GLinearLeastSquares& operator=(const GLinearLeastSquares&) = delete;

    // One row of A (columns values) and its value of b.
    void AddRow(const long double* row, long double target);
    std::size_t GetRowCount() const { return mRows; }

    // Solves; false when the rank is below the number of columns (dependent
    // columns, or columns too nearly dependent to tell apart: a pivot below
    // a ten-trillionth of the largest, the columns taken at unit length).
    bool Solve();
    unsigned GetRank() const { return mRank; }
    // After a successful Solve.
    const std::vector<long double>& GetCoefficients() const { return mCoefficients; }
    // (A'A)^-1 entry (i, j).
    long double GetInverseNormal(unsigned i, unsigned j) const { return mInverseNormal[i * mColumns + j]; }
    long double GetResidualSumOfSquares() const { return mResidualSumOfSquares; }

private:
    // Folds the rows waiting in the block into the triangle.
    void Reduce();

    struct SState;
    std::unique_ptr<SState> mState;
    unsigned mColumns = 0;
    std::size_t mRows = 0;
    unsigned mRank = 0;
    std::vector<long double> mCoefficients;
    std::vector<long double> mInverseNormal;
    long double mResidualSumOfSquares = 0;
};
