// How a model that is linear in its coefficients makes its value:
// y = offset(x) + sum over k of a[k] * basis[k](x), the offset and each basis
// a sum of terms. A term is factor * x^exponent times its atoms: subtrees of
// the model's equation without coefficients that are no power of x (sin(x),
// exp(-x/5)), each raised to a power. Without atoms (the polynomials, the
// proportional and reciprocal models, a user equation built of powers of
// x) the form is polynomial. Atoms point into the model's tree: a form
// lasts as long as the model's equation.
#pragma once

#include <utility>
#include <vector>

class GTreeNode;

struct SModelLinearTerm
{
    double exponent = 0.0;
    double factor = 0.0;
    std::vector<std::pair<const GTreeNode*, double>> atoms;
};

struct SModelLinearForm
{
    bool polynomial = false;
    // One sum per coefficient.
    std::vector<std::vector<SModelLinearTerm>> basis;
    // The part no coefficient multiplies.
    std::vector<SModelLinearTerm> offset;
};
