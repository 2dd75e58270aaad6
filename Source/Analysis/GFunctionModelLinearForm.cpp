// GFunctionModel: whether a model is linear in its coefficients, and how.
// Such a model has one least-squares answer, which a fit solves for
// directly instead of searching.
#include "CAssertException.h"
#include "GFunctionModel.h"
#include "GTreeNode.h"
#include "SModelLinearForm.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// A sum that grows past this many terms (a power of a long sum) is left to
// the search.
constexpr std::size_t kMostTerms = 256;
// Whole powers of sums up to this are multiplied out.
constexpr double kMostExpandedPower = 16.0;
constexpr int kFirstCoefficientType = GTreeNode::kTypeCoefficient1;
constexpr int kLastCoefficientType = GTreeNode::kTypeCoefficient6;

// One term of a sum: factor * x^exponent * the product of its atoms (a
// coefficient-free subtree of the variable, raised to a power), standing
// alone (slot 0) or multiplied by coefficient slot - 1.
struct STerm
{
    int slot = 0;
    double exponent = 0.0;
    double factor = 0.0;
    std::vector<std::pair<const GTreeNode*, double>> atoms;
};

// A subtree as a sum of terms. Linear: some term has a coefficient;
// nonlinear: a coefficient stands where a sum of terms cannot hold it, and
// the terms mean nothing.
struct STermSum
{
    bool linear = false;
    bool nonlinear = false;
    std::vector<STerm> terms;
};

STermSum Nonlinear()
{
    STermSum sum;
    sum.nonlinear = true;
    return sum;
}

STermSum Constant(double value)
{
    STermSum sum;
    sum.terms.push_back({0, 0.0, value, {}});
    return sum;
}

STermSum Atom(const GTreeNode* node, double power)
{
    STermSum sum;
    sum.terms.push_back({0, 0.0, 1.0, {{node, power}}});
    return sum;
}

bool HasNodeOfTypes(const GTreeNode* node, int first, int last)
{
    if (!node)
        return false;
    if (node->GetNodeType() >= first && node->GetNodeType() <= last)
        return true;
    for (std::size_t i = 0; i < node->GetChildCount(); ++i)
        if (HasNodeOfTypes(node->GetChild(i), first, last))
            return true;
    return false;
}

bool HasCoefficient(const GTreeNode* node)
{
    return HasNodeOfTypes(node, kFirstCoefficientType, kLastCoefficientType);
}

bool HasVariable(const GTreeNode* node)
{
    bool contains = false;
    GTreeNode::ContainsVariable(node, contains);
    return contains;
}

// Terms of the same slot, exponent and atoms add up.
void Add(std::vector<STerm>& terms, STerm term)
{
    std::sort(term.atoms.begin(), term.atoms.end());
    for (STerm& t : terms)
        if (t.slot == term.slot && t.exponent == term.exponent && t.atoms == term.atoms)
        {
            t.factor += term.factor;
            return;
        }
    terms.push_back(std::move(term));
}

STermSum Sum(const STermSum& a, const STermSum& b, double sign)
{
    if (a.nonlinear || b.nonlinear)
        return Nonlinear();
    STermSum sum = a;
    sum.linear = a.linear || b.linear;
    for (STerm term : b.terms)
    {
        term.factor *= sign;
        Add(sum.terms, std::move(term));
    }
    return sum.terms.size() > kMostTerms ? Nonlinear() : sum;
}

STermSum Product(const STermSum& a, const STermSum& b)
{
    if (a.nonlinear || b.nonlinear || (a.linear && b.linear))
        return Nonlinear();
    STermSum product;
    product.linear = a.linear || b.linear;
    for (const STerm& s : a.terms)
        for (const STerm& t : b.terms)
        {
            STerm term{s.slot != 0 ? s.slot : t.slot, s.exponent + t.exponent, s.factor * t.factor, s.atoms};
            term.atoms.insert(term.atoms.end(), t.atoms.begin(), t.atoms.end());
            // An atom met twice is one atom raised to the sum of its powers.
            std::sort(term.atoms.begin(), term.atoms.end());
            std::vector<std::pair<const GTreeNode*, double>> merged;
            for (const auto& atom : term.atoms)
                if (!merged.empty() && merged.back().first == atom.first)
                    merged.back().second += atom.second;
                else
                    merged.push_back(atom);
            term.atoms = std::move(merged);
            Add(product.terms, std::move(term));
            if (product.terms.size() > kMostTerms)
                return Nonlinear();
        }
    return product;
}

// A coefficient-free sum raised to the constant power p: a single term by
// its exponents, a sum by repeated products for a small whole p, anything
// else as an atom of the whole node.
STermSum Power(const GTreeNode* node, const STermSum& base, double p)
{
    if (base.terms.size() == 1)
    {
        STerm term = base.terms[0];
        const double factor = std::pow(term.factor, p);
        if (std::isfinite(factor))
        {
            term.factor = factor;
            term.exponent *= p;
            for (auto& atom : term.atoms)
                atom.second *= p;
            STermSum power;
            power.terms.push_back(std::move(term));
            return power;
        }
    }
    if (p >= 0 && p <= kMostExpandedPower && p == std::floor(p))
    {
        STermSum power = Constant(1.0);
        for (int k = 0; k < static_cast<int>(p); ++k)
        {
            power = Product(power, base);
            if (power.nonlinear)
                return Atom(node, 1.0);
        }
        return power;
    }
    return Atom(node, 1.0);
}

STermSum Analyse(const GTreeNode* node, unsigned coefficientCount)
{
    if (!node)
        return Nonlinear();
    const int type = node->GetNodeType();
    if (type >= kFirstCoefficientType && type <= kLastCoefficientType)
    {
        const int k = type - kFirstCoefficientType;
        if (static_cast<unsigned>(k) >= coefficientCount)
            return Nonlinear();
        STermSum sum;
        sum.linear = true;
        sum.terms.push_back({k + 1, 0.0, 1.0, {}});
        return sum;
    }
    if (type == GTreeNode::kTypeVariable)
    {
        STermSum sum;
        sum.terms.push_back({0, 1.0, 1.0, {}});
        return sum;
    }
    const bool coefficients = HasCoefficient(node);
    if (!coefficients && !HasVariable(node))
    {
        // A number, a constant, a function of them.
        double value = kNaN;
        GTreeNode::EvaluateTreeAtX(node, 0.0, {}, &value);
        return std::isfinite(value) ? Constant(value) : Atom(node, 1.0);
    }
    const GTreeNode* a = node->GetChild(0);
    const GTreeNode* b = node->GetChild(1);
    switch (type)
    {
    case GTreeNode::kTypeParentheses:
        return Analyse(a, coefficientCount);
    case GTreeNode::kTypeNegation:
        return Product(Constant(-1.0), Analyse(a, coefficientCount));
    case GTreeNode::kTypeAdd:
        return Sum(Analyse(a, coefficientCount), Analyse(b, coefficientCount), 1.0);
    case GTreeNode::kTypeSubtract:
        return Sum(Analyse(a, coefficientCount), Analyse(b, coefficientCount), -1.0);
    case GTreeNode::kTypeMultiply:
        return Product(Analyse(a, coefficientCount), Analyse(b, coefficientCount));
    case GTreeNode::kTypeDivide:
    {
        if (HasCoefficient(b))
            return Nonlinear();
        const STermSum denominator = Analyse(b, coefficientCount);
        // A single term is divided by through its exponents; any other
        // denominator is one atom.
        const STermSum reciprocal = denominator.terms.size() == 1 && denominator.terms[0].factor != 0
                                        ? Power(b, denominator, -1.0)
                                        : Atom(b, -1.0);
        return Product(Analyse(a, coefficientCount), reciprocal);
    }
    case GTreeNode::kTypePower:
    {
        if (HasCoefficient(b) || HasVariable(b))
            return coefficients ? Nonlinear() : Atom(node, 1.0);
        double p = kNaN;
        GTreeNode::EvaluateTreeAtX(b, 0.0, {}, &p);
        if (!std::isfinite(p))
            return coefficients ? Nonlinear() : Atom(node, 1.0);
        const STermSum base = Analyse(a, coefficientCount);
        if (base.linear)
            return p == 1.0 ? base : p == 0.0 ? Constant(1.0) : Nonlinear();
        return base.nonlinear ? base : Power(node, base, p);
    }
    default:
        // A function of the variable alone is an atom; of a coefficient,
        // nonlinear.
        return coefficients ? Nonlinear() : Atom(node, 1.0);
    }
}

std::vector<SModelLinearTerm> Monomial(double exponent)
{
    return {SModelLinearTerm{exponent, 1.0, {}}};
}
} // namespace

bool GFunctionModel::GetLinearForm(SModelLinearForm* form) const
{
    if (!form)
        return false;
    *form = SModelLinearForm();
    form->polynomial = true;
    switch (mModelType)
    {
    case 0:
        form->basis = {Monomial(1)};
        return true;
    case 1:
        form->basis = {Monomial(1), Monomial(0)};
        return true;
    case 2:
        form->basis = {Monomial(2), Monomial(1), Monomial(0)};
        return true;
    case 3:
    case 4:
    case 5:
        for (unsigned k = 0; k < GetCoefficientCount(); ++k)
            form->basis.push_back(Monomial(k));
        return true;
    case 7:
        // The power as the model's values use it.
        form->basis = {Monomial(std::clamp(mPower, -90.0, 90.0))};
        return true;
    case 8:
        form->basis = {Monomial(-1)};
        return true;
    case 9:
        form->basis = {Monomial(-2)};
        return true;
    case 10:
        form->basis = {Monomial(-mPower), Monomial(0)};
        return true;
    case kUserExpression:
        break;
    default:
        return false;
    }
    if (!mExpressionTree)
        return false;
    const STermSum sum = Analyse(mExpressionTree, GetCoefficientCount());
    if (sum.nonlinear)
        return false;
    form->basis.assign(GetCoefficientCount(), {});
    for (const STerm& term : sum.terms)
    {
        if (term.factor == 0)
            continue;
        if (!term.atoms.empty())
            form->polynomial = false;
        SModelLinearTerm out{term.exponent, term.factor, term.atoms};
        (term.slot == 0 ? form->offset : form->basis[static_cast<std::size_t>(term.slot - 1)]).push_back(out);
    }
    return true;
}

long double GFunctionModel::EvaluateLinearTerms(const std::vector<SModelLinearTerm>& terms, double x)
{
    long double sum = 0;
    for (const SModelLinearTerm& term : terms)
    {
        long double value = term.factor;
        if (term.exponent != 0)
            value *= std::pow(static_cast<long double>(x), static_cast<long double>(term.exponent));
        for (const auto& [atom, power] : term.atoms)
        {
            double a = kNaN;
            GTreeNode::EvaluateTreeAtX(atom, x, {}, &a);
            value *= power == 1 ? static_cast<long double>(a)
                                : std::pow(static_cast<long double>(a), static_cast<long double>(power));
        }
        sum += value;
    }
    return sum;
}

void GFunctionModel::SetCentredForm(double centre, double halfWidth, const std::vector<double>& powers)
{
    mCentre = centre;
    mHalfWidth = halfWidth;
    mCentredPowers = powers;
    mCentredCoefficients = mCoefficients;
}

bool GFunctionModel::HasCentredForm() const
{
    return !mCentredPowers.empty() && mCoefficients == mCentredCoefficients;
}
