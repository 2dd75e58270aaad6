/*
 * Turns an equation, built in or typed by the user, into a parsed tree with matching coefficient
 * vectors, evaluates it at x and writes it back as text. SetFunctionType and SetUserEquation both
 * start from Reset, because the later steps read the variable name, type and count that earlier
 * steps leave in the members. CalculateValue computes built-in types from fixed formulas and uses
 * their tree only for texts, while a user expression is evaluated from the tree itself.
 * mExpression keeps the equation in the default variable and the tree's nodes carry the names
 * shown. mCoefficientCount is the size the vectors are brought to, so code that changes it has to
 * follow with ResetCoefficients or FitVectorsToCount.
 */
#include "GFunctionModel.h"

#include "CAssertException.h"
#include "GDataSet.h"
#include "GMathEngine.h"
#include "GParser.h"
#include "GTextUtils.h"
#include "GTreeNode.h"
#include "GUtils.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Marks an x outside a formula's domain, whereas NaN marks a value that could not be computed at
// all.
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Beyond this exponent a built-in model's value is taken as out of range.
constexpr double kExponentLimit = 90.0;

// What a built-in type sets: its coefficient count, its invalid-data flags
// and its iteration limit (-1: left as it was).
struct SBuiltInType
{
    // Also the fewest coefficients CalculateValue accepts for the type before it indexes the
    // vector.
    int count;
    int invalidDataFlags;
    int fitIterationLimit;
};

// The row number is the model type, so the rows must stay in step with the cases of
// CalculateValue. Row 12, {2, 3, -1}, is a logarithm with two coefficients, both domain bits set
// (1 + 2) and the iteration limit left alone.
constexpr SBuiltInType kBuiltInTypes[GFunctionModel::kLastBuiltInType + 1] = {
    {1, -1, -1}, {2, -1, -1}, {3, -1, -1},  {4, -1, 600}, {5, -1, 600}, {6, -1, 600}, {2, 1, -1},
    {1, 1, -1},  {1, 1, -1},  {1, 1, -1},   {2, 1, -1},   {3, -1, -1},  {2, 3, -1},   {2, -1, -1},
    {2, 3, -1},  {3, -1, -1}, {4, -1, 500}, {2, -1, 100}, {4, -1, 100},
};

// Guards the indexing of kBuiltInTypes: kNoType (-1) and kUserExpression (1000) both fall outside
// the table.
bool IsBuiltIn(int type)
{
    return type >= 0 && type <= GFunctionModel::kLastBuiltInType;
}

std::wstring DefaultVariable()
{
    return GTextUtils::GetStringByKey(L"ZUZI_DEFAULT_EQ_VAR_SUB");
}

bool IsWholeNumber(double value)
{
    return std::floor(value) == value;
}

// c * x^p, or +infinity where the power has no real value or would
// overflow (the power models' common domain).
double PowerValue(double c, double x, double p)
{
    // With x = -2, a power of 3 gives c * -8, but a power of 0.5 gives infinity because it is not
    // whole. At x = 0 only negative powers are refused; a power of 0 gives c, since pow(0, 0) is
    // 1.
    if ((x == 0.0 && p < 0.0) || (x < 0.0 && !IsWholeNumber(p)) || p > kExponentLimit || p < -kExponentLimit)
        return kInfinity;
    return c * std::pow(x, p);
}

std::wstring TreeText(const GTreeNode* tree, bool showTimeOffset, bool symbolicOffset, double offset)
{
    std::wstring text;
    GTreeNode::TreeToString(tree, text, true, showTimeOffset, symbolicOffset, offset);
    return text;
}

std::vector<std::wstring> CoefficientNames(const GTreeNode* tree)
{
    std::vector<std::wstring> names;
    GTreeNode::GetCoefficientNames(tree, &names);
    return names;
}
} // namespace

GFunctionModel::GFunctionModel(GStdObject* parent) : GQZTData(67, parent)
{
    ++mBroadcastCount; // broadcasts from now on
    Initialize();
}

GFunctionModel::~GFunctionModel()
{
    DeleteTrees();
}

// --- Set-up ---

void GFunctionModel::Initialize()
{
    mLinear = false;
    mModelType = kNoType;
    mCoefficientCount = 1;
    mCoefficients.clear();
    mUncertainties.clear();
    mParameterNames.clear();
    mCoefficientTags.clear();
    mExpression.clear();
    mVariableName = DefaultVariable();
    // The tree pointers are dropped here without being freed, so a model that owns trees must go
    // through DeleteTrees first, as Reset does.
    mDerivativeTrees.clear();
    mExpressionTree = nullptr;
    mFitFlags.clear();
    mPower = 1.0;
    mDegree = 1.0;
    mInvalidDataFlags = 0;
    mFitErrorCode = 0;
    mInitialized = false;
    mFitIterationLimit = 100;
    mTimeOffsetOn = false;
    mTimeOffset = 0.0;
    // A centred form holds only for the coefficients its fit gave, so it goes when they are reset
    // here.
    mCentredPowers.clear();
    mCentredCoefficients.clear();
    // Comes last because it sizes the vectors from mCoefficientCount, set to 1 above.
    ResetCoefficients();
}

void GFunctionModel::DeleteTrees()
{
    GTreeNode::DeleteTree(mExpressionTree);
    // Cleared after the delete so that a later call, such as the destructor's after a Reset, does
    // not free the same tree twice.
    mExpressionTree = nullptr;
    for (GTreeNode* tree : mDerivativeTrees)
        GTreeNode::DeleteTree(tree);
    mDerivativeTrees.clear();
}

void GFunctionModel::Reset()
{
    DeleteTrees();
    Initialize();
}

void GFunctionModel::SetFunctionType(int type, double power, const std::wstring& variableName)
{
    mInitialized = false;
    Reset();
    // Has to follow Reset, which puts the default variable back. No tree exists at this point, so
    // only the name is stored.
    SetVariableName(variableName);
    // The built-in equations are consecutive strings starting at ZUZI_EQ1, in type order; type 3
    // reads the third string after the first.
    std::wstring text = GTextUtils::GetStringByIndex(GTextUtils::GetStringIndexByKey(L"ZUZI_EQ1") + type);
    const bool fixedPower = type == 7 || type == 10;
    // The exponent is written into the text as a number before parsing, so the parser does not see
    // the placeholder and the power does not become a coefficient to fit.
    if (fixedPower)
        text = GTextUtils::ReplaceAll(text, GTextUtils::GetStringByKey(L"ZUZI_CURVE_FIT_N"),
                                      GTextUtils::ConvertNumberToString(power, 3, 0, false));
    mExpression = text;
    // There is still no tree, so in a data set the model is named from the mExpression stored just
    // above.
    SetModelType(type);
    if (fixedPower)
    {
        mPower = power;
        if (power < 0.0)
            mInvalidDataFlags |= kInvalidAtZero;
    }
    ResetCoefficients();
    if (GTreeNode* tree = GParser::ParseFunctionEquation(text, DefaultVariable()))
    {
        // Assigned directly because SetExpressionTree would turn the model into a user expression.
        // If the text does not parse, the model still evaluates from its formula and shows
        // mExpression.
        mExpressionTree = tree;
        std::vector<std::wstring> names = CoefficientNames(tree);
        // The text was parsed in the default variable; this writes the requested one into the tree
        // and renames any coefficient that clashes with it.
        FixCoefficientAndVariableConflict(tree, names, mVariableName);
    }
    mInitialized = true;
}

void GFunctionModel::SetUserEquation(const std::wstring& equation, const std::wstring& variableName,
                                     bool useVariableName)
{
    mInitialized = false;
    // Also restores the default variable, which is therefore the one the equation is parsed in
    // when useVariableName is false.
    Reset();
    SetModelType(kUserExpression);
    if (useVariableName)
        SetVariableName(variableName);
    // When parsing fails the type stays kUserExpression with one coefficient, an empty expression
    // and no tree, and CalculateValue answers NaN.
    if (GTreeNode* tree = GParser::ParseFunctionEquation(equation, mVariableName))
        SetExpressionTree(tree, equation);
    mInitialized = true;
}

void GFunctionModel::SetModelType(int type)
{
    mModelType = type;
    if (IsBuiltIn(type))
    {
        const SBuiltInType& row = kBuiltInTypes[type];
        mLinear = false;
        mCoefficientCount = row.count;
        // A negative table entry keeps the present flags, which are 0 after a Reset.
        if (row.invalidDataFlags >= 0)
            mInvalidDataFlags = row.invalidDataFlags;
        if (row.fitIterationLimit >= 0)
            mFitIterationLimit = row.fitIterationLimit;
    }
    else if (type == kUserExpression)
    {
        mLinear = false;
        // Provisional: BuildDerivativeTrees replaces it with the number of coefficients found in
        // the tree.
        mCoefficientCount = 1;
    }

    mCoefficientTags.assign(GetCoefficientCount(), std::wstring());
    const wchar_t* firstTag = type == 1    ? L"ZUZI_LINEAR_TAG_NAME1"
                              : type == 17 ? L"ZUZI_NORMGAUSSIAN_TAG_NAME1"
                                           : nullptr;
    const wchar_t* secondTag = type == 1    ? L"ZUZI_LINEAR_TAG_NAME2"
                               : type == 17 ? L"ZUZI_NORMGAUSSIAN_TAG_NAME2"
                                            : nullptr;
    if (firstTag && mCoefficientTags.size() >= 2)
    {
        mCoefficientTags[0] = GTextUtils::GetStringByKey(firstTag);
        mCoefficientTags[1] = GTextUtils::GetStringByKey(secondTag);
    }
    ResetCoefficients();

    auto* dataSet = dynamic_cast<GDataSet*>(GetParent());
    if (!dataSet)
        return;
    std::wstring name = GetEquationString(true, true);
    // A model without an equation yet keeps the name it has.
    if (name.empty())
        return;
    // Finding this model itself under the name is no clash; without that test, setting the same
    // type again would give it a new unique name.
    if (const GQZTData* other = dataSet->GetDataObjectByName(name); other && other != this)
        name = dataSet->MakeUniqueDataObjectName(name, std::wstring());
    SetName(name, true);
}

void GFunctionModel::SetExpressionTree(GTreeNode* tree, const std::wstring& equation)
{
    // A tree replaced goes with its derivatives.
    if (tree != mExpressionTree)
        DeleteTrees();
    // Must be in place before SetModelType, which names the model from the tree's text.
    mExpressionTree = tree;
    SetExpression(equation);
    SetModelType(kUserExpression);
    if (tree)
        RenameVariableNodes(tree, mVariableName);
    // Has to follow SetModelType, which sets the count back to 1. For A*t+B this makes the count
    // 2, and ResetCoefficients then sizes the vectors to match.
    BuildDerivativeTrees();
    ResetCoefficients();
}

void GFunctionModel::BuildDerivativeTrees()
{
    for (GTreeNode* tree : mDerivativeTrees)
        GTreeNode::DeleteTree(tree);
    mDerivativeTrees.clear();
    std::vector<GTreeNode*> leaves;
    GTreeNode::GetCoefficientNodes(mExpressionTree, leaves);
    // The vectors still have their old length after this; the caller brings them to the new count.
    mCoefficientCount = static_cast<int>(leaves.size());
    GMathEngine::BuildPartialDerivativeTrees(leaves, mDerivativeTrees);
}

void GFunctionModel::ResetCoefficients()
{
    const unsigned count = GetCoefficientCount();
    mCoefficients.assign(count, 1.0);
    mFitFlags.assign(count, 1);
    mUncertainties.assign(count, 0.0);
}

void GFunctionModel::FitVectorsToCount()
{
    // Unlike ResetCoefficients this keeps the entries already there: growing from 2 to 3 adds one
    // default entry, and shrinking cuts the surplus from the end.
    const unsigned count = GetCoefficientCount();
    mCoefficients.resize(count, 1.0);
    mUncertainties.resize(count, 0.0);
    mFitFlags.resize(count, 1);
    mCoefficientTags.resize(count);
}

void GFunctionModel::SanitizeCoefficients()
{
    for (double& c : mCoefficients)
        if (!std::isfinite(c))
            c = 1.0;
}

void GFunctionModel::NormalizeSineCoefficients(bool radians)
{
    if (mCoefficients.size() < 3)
        return;
    double& amplitude = mCoefficients[0];
    double& frequency = mCoefficients[1];
    double& phase = mCoefficients[2];
    // Uses sin(-u) = -sin(u): all three signs flip and the curve stays the same. This runs before
    // the amplitude test because it can itself make the amplitude negative. In degrees, (-2, -3,
    // 30) becomes (2, 3, -30), and the wrap below makes the phase 330.
    if (frequency < 0.0)
    {
        amplitude = -amplitude;
        frequency = -frequency;
        phase = -phase;
    }
    // Uses -sin(u) = sin(u + half a turn), so a negative amplitude becomes a phase shift.
    if (amplitude < 0.0)
    {
        amplitude = -amplitude;
        phase += radians ? std::numbers::pi : 180.0;
    }
    const double turn = 2.0 * std::numbers::pi;
    double p = radians ? phase : phase * std::numbers::pi / 180.0;
    // floor rather than truncation, so negative phases wrap upwards: -30 degrees is -0.083 of a
    // turn, floor gives -1, and one whole turn is added.
    p -= turn * std::floor(p / turn);
    // Rounding can leave a tiny negative phase one full turn up.
    if (p >= turn)
        p -= turn;
    phase = radians ? p : p * 180.0 / std::numbers::pi;
}

// --- Evaluation ---

double GFunctionModel::Coefficient(std::size_t k) const
{
    return k < mCoefficients.size() ? mCoefficients[k] : kNaN;
}

double GFunctionModel::CalculateValue(double x)
{
    double result = kNaN;
    // A failed fit leaves the model without a value at every x, whatever its coefficients hold.
    if (mFitErrorCode != 0)
        return result;
    // Taken off before the centred form and the formulas, so both work in shifted x: with an
    // offset of 100, x = 105 is evaluated at 5.
    if (mTimeOffsetOn)
        x -= mTimeOffset;
    // SetCoefficients accepts a vector of any length, and the formulas below index it without a
    // check.
    if (IsBuiltIn(mModelType) &&
        mCoefficients.size() < static_cast<std::size_t>(kBuiltInTypes[mModelType].count))
        return result;
    if (HasCentredForm())
    {
        // Evaluated in long double by Horner's rule, from the highest power down. With centre 10,
        // half-width 5 and powers {1, 2, 3}, x = 12 gives u = 0.4 and ((3 * 0.4) + 2) * 0.4 + 1 =
        // 2.28.
        const long double u = (static_cast<long double>(x) - mCentre) / mHalfWidth;
        long double sum = 0;
        for (std::size_t j = mCentredPowers.size(); j-- > 0;)
            sum = sum * u + mCentredPowers[j];
        return static_cast<double>(sum);
    }
    const auto c = [this](std::size_t k) { return mCoefficients[k]; };
    switch (mModelType)
    {
    case 0:
        return c(0) * x;
    case 1:
        return c(0) * x + c(1);
    case 2:
        return (c(0) * x + c(1)) * x + c(2);
    case 3:
    case 4:
    case 5:
    {
        // Here c(0) is the constant term and the powers rise with the index, the reverse of types
        // 1 and 2, where c(0) belongs to the highest power. {1, 2, 3, 4} at x = 2 runs through 8,
        // 22 and 48, then adds c(0) for 49.
        result = 0.0;
        for (std::size_t k = mCoefficients.size() - 1; k >= 1; --k)
            result = (result + c(k)) * x;
        return result + c(0);
    }
    case 6:
        return PowerValue(c(0), x, c(1));
    case 7:
        return PowerValue(c(0), x, mPower);
    case 8:
        return x == 0.0 ? kInfinity : c(0) / x;
    case 9:
        return x == 0.0 ? kInfinity : c(0) / (x * x);
    case 10:
        // A positive power would divide by zero here; a power of 0 passes and gives c(0) + c(1).
        if (x == 0.0 && mPower > 0.0)
            return kInfinity;
        return c(0) * std::pow(x, -mPower) + c(1);
    case 11:
    case 15:
    {
        double t = -c(1) * x;
        if (t > kExponentLimit)
            return kInfinity;
        // A far decayed tail is a valid value, so it is clamped instead of refused: exp(-90) is
        // about 8e-40, which leaves type 11 practically at c(2).
        t = std::max(t, -kExponentLimit);
        return mModelType == 11 ? c(0) * std::exp(t) + c(2) : c(0) * (1.0 - std::exp(t)) + c(2);
    }
    case 12:
    case 14:
    {
        // The domain test is on the product, not on x alone: a negative c(1) with a negative x
        // still has a logarithm.
        const double t = c(1) * x;
        if (t <= 0.0)
            return kInfinity;
        return c(0) * (mModelType == 12 ? std::log(t) : std::log10(t));
    }
    case 13:
    {
        const double t = c(1) * x;
        if (t > kExponentLimit || t < -kExponentLimit)
            return kInfinity;
        return c(0) * std::pow(10.0, t);
    }
    case 16:
        return c(0) * GMathEngine::CallWithAngleArgument(c(1) * x + c(2),
                                                         static_cast<double (*)(double)>(std::sin)) +
               c(3);
    case 17:
    {
        // The normal density: c(0) is the standard deviation and c(1) the mean. Its area is fixed
        // at 1, so there is no amplitude coefficient; with sigma 1 the peak is about 0.399.
        const double sigma = c(0);
        if (sigma == 0.0)
            return kInfinity;
        const double d = x - c(1);
        const double e = std::max(-(d * d) / (2.0 * sigma * sigma), -kExponentLimit);
        return std::exp(e) / (std::sqrt(2.0 * std::numbers::pi) * sigma);
    }
    case 18:
    {
        // Not a standard deviation: the exponent has no factor 2, so at one width from the centre
        // c(1) the peak has fallen to 1/e, about 0.37 of c(0), above the base c(3).
        const double width = c(2);
        if (width == 0.0)
            return kInfinity;
        const double d = x - c(1);
        const double e = std::max(-(d * d) / (width * width), -kExponentLimit);
        return c(0) * std::exp(e) + c(3);
    }
    case kUserExpression:
        // Without a tree the result stays the NaN it started as.
        if (mExpressionTree)
            GTreeNode::EvaluateTreeAtX(mExpressionTree, x, mCoefficients, &result);
        return result;
    default:
        return result;
    }
}

// --- Names and texts ---

void GFunctionModel::SetVariableName(const std::wstring& name)
{
    // mExpression needs no change, as it is kept in the default variable; only the tree's node
    // names follow.
    mVariableName = name;
    if (mExpressionTree)
    {
        std::vector<std::wstring> names = CoefficientNames(mExpressionTree);
        FixCoefficientAndVariableConflict(mExpressionTree, names, name);
    }
}

void GFunctionModel::SetExpression(const std::wstring& equation)
{
    // The equation is parsed on a temporary tree of its own, so mExpressionTree is not touched; a
    // text that does not parse stores an empty expression.
    mExpression = RestoreDefaultVariable(equation, mVariableName);
}

std::wstring GFunctionModel::GetEquationString(bool compact, bool offsetAsName) const
{
    if (!mExpressionTree)
        return mExpression;
    std::wstring text = GMathEngine::ConvertEquationToInternalForm(
        TreeText(mExpressionTree, mTimeOffsetOn, offsetAsName, mTimeOffset));
    if (compact)
        text = FormatEquationForDisplay(text, mVariableName);
    return text;
}

std::wstring GFunctionModel::GetShortName() const
{
    const unsigned first = GTextUtils::GetStringIndexByKey(L"ZUZI_SHORT_EQ1");
    const unsigned end = GTextUtils::GetStringIndexByKey(L"ZUZI_LAST_SHORT_EQU");
    // Signed and wide because kNoType is -1: the sum then lies one below first and falls through
    // to the general name, where unsigned arithmetic could wrap.
    const long long index = static_cast<long long>(first) + mModelType;
    if (index >= first && index < end)
        return GTextUtils::GetStringByIndex(static_cast<unsigned>(index));
    return GTextUtils::GetStringByKey(L"ZUZI_FIT");
}

std::vector<std::wstring> GFunctionModel::GetParameterNames() const
{
    if (!mExpressionTree)
        return {};
    std::vector<std::wstring> names = CoefficientNames(mExpressionTree);
    // Tags pair with names by position, so they are added only when both lists have the same
    // length; otherwise the names are returned bare.
    if (names.size() == mCoefficientTags.size())
        for (std::size_t k = 0; k < names.size(); ++k)
            names[k] += mCoefficientTags[k];
    return names;
}

std::vector<std::wstring> GFunctionModel::GetCoefficientStrings(int precision, bool decimalPlaces,
                                                                bool withUncertainty) const
{
    const int format = decimalPlaces ? 1 : 2;
    std::vector<std::wstring> texts;
    // Runs to the coefficient count rather than the vector's size, so an entry missing from a
    // vector is written as NaN and the list keeps its length.
    for (unsigned k = 0; k < GetCoefficientCount(); ++k)
    {
        std::wstring text = GTextUtils::ConvertNumberToString(Coefficient(k), precision, format, false);
        if (withUncertainty)
        {
            const double uncertainty = k < mUncertainties.size() ? mUncertainties[k] : kNaN;
            text += L" +/- " + GTextUtils::ConvertNumberToString(uncertainty, precision, format, false);
        }
        texts.push_back(text);
    }
    return texts;
}

// --- Static name helpers ---

void GFunctionModel::FixCoefficientAndVariableConflict(GTreeNode* tree, std::vector<std::wstring>& names,
                                                       const std::wstring& variableName)
{
    if (!tree)
        return;
    // Changes the caller's list, which must be in the order GetCoefficientNodes returns, since
    // names[p] goes to coefficients[p].
    RenameConflictingCoefficients(names, variableName);
    std::vector<GTreeNode*> coefficients;
    GTreeNode::GetCoefficientNodes(tree, coefficients);
    for (std::size_t p = 0; p < coefficients.size(); ++p)
    {
        // The node type tells one coefficient from another, which is how its other occurrences are
        // found even while names still clash.
        const int type = coefficients[p]->GetNodeType();
        if (!GUtils::Assert(p < names.size(), __FILE__, "GFunctionModel::FixCoefficientAndVariableConflict",
                            __LINE__))
            break;
        // Every occurrence of the coefficient takes the name, not only the
        // first: the equation is written back from the tree.
        std::vector<GTreeNode*> occurrences;
        GTreeNode::GetNodesOfType(type, tree, occurrences);
        const std::string name = GTextUtils::ConvertWideToNarrow(names[p]);
        for (GTreeNode* node : occurrences)
            node->SetName(name);
    }
    RenameVariableNodes(tree, variableName);
}

void GFunctionModel::RenameConflictingCoefficients(std::vector<std::wstring>& names,
                                                   const std::wstring& variableName)
{
    for (std::wstring& name : names)
    {
        if (name != variableName)
            continue;
        for (int k = 1;; ++k)
        {
            // The whole list is searched, including names already changed. With variable A, {A, B,
            // A1} becomes {A2, B, A1}, and {A, A} becomes {A1, A2}.
            const std::wstring candidate = variableName + GTextUtils::ConvertIntToString(k);
            if (std::find(names.begin(), names.end(), candidate) == names.end())
            {
                name = candidate;
                break;
            }
        }
    }
}

void GFunctionModel::RenameVariableNodes(GTreeNode* tree, const std::wstring& variableName)
{
    // Found by node type, not by name, so a coefficient that happens to share the variable's name
    // is left alone.
    std::vector<GTreeNode*> nodes;
    GTreeNode::GetNodesOfType(GTreeNode::kTypeVariable, tree, nodes);
    const std::string name = GTextUtils::ConvertWideToNarrow(variableName);
    for (GTreeNode* node : nodes)
        node->SetName(name);
}

std::wstring GFunctionModel::SubstituteVariable(const std::wstring& equation,
                                                const std::wstring& variableName)
{
    GTreeNode* tree = GParser::ParseFunctionEquation(equation, DefaultVariable());
    if (!tree)
        return std::wstring();
    std::vector<std::wstring> names = CoefficientNames(tree);
    FixCoefficientAndVariableConflict(tree, names, variableName);
    // The tree was made here from plain text, so no time offset is written into it.
    std::wstring text = GMathEngine::ConvertEquationToInternalForm(TreeText(tree, false, false, 0.0));
    text = FormatEquationForDisplay(text, variableName);
    GTreeNode::DeleteTree(tree);
    return text;
}

std::wstring GFunctionModel::RestoreDefaultVariable(const std::wstring& equation,
                                                    const std::wstring& variableName)
{
    GTreeNode* tree = GParser::ParseFunctionEquation(equation, variableName);
    if (!tree)
        return std::wstring();
    std::vector<std::wstring> names = CoefficientNames(tree);
    // A coefficient named like the default variable gets a number suffix; otherwise the stored
    // text would read as the variable when parsed again.
    FixCoefficientAndVariableConflict(tree, names, DefaultVariable());
    // Not passed through FormatEquationForDisplay, so the stored text keeps its multiplication
    // signs for later parsing.
    const std::wstring text = GMathEngine::ConvertEquationToInternalForm(TreeText(tree, false, false, 0.0));
    GTreeNode::DeleteTree(tree);
    return text;
}

std::wstring GFunctionModel::FormatEquationForDisplay(const std::wstring& equation,
                                                      const std::wstring& variableName)
{
    // Function names are hidden first so that their letters are not taken for factors or the
    // variable, and put back at the end.
    std::wstring text = GMathEngine::HideFunctionNames(equation);
    if (text.size() > 2 && variableName.size() == 1)
    {
        const std::wstring lowerVariable = GUtils::ConvertToLowercase(variableName);
        // Case is ignored, so T in the text also matches the variable t.
        const auto isVariable = [&](wchar_t c)
        { return c == variableName[0] || GUtils::ConvertToLowercase(std::wstring(1, c)) == lowerVariable; };
        // The test looks back two characters, and the shortest text that can join is three long,
        // such as A*t.
        std::size_t i = 2;
        while (i < text.size())
        {
            // The factor must be a single letter or digit other than the variable, with no letter,
            // digit or quote before it. A*t+B*t becomes At+Bt, while 12*t keeps its sign because 1
            // precedes the 2, and t*t keeps it because the factor is the variable.
            const bool joins =
                isVariable(text[i]) && text[i - 1] == L'*' && GMathEngine::IsAlphaNumericChar(text[i - 2]) &&
                !isVariable(text[i - 2]) &&
                (i < 3 || (!GMathEngine::IsAlphaNumericChar(text[i - 3]) && text[i - 3] != L'"'));
            if (joins)
            {
                // The variable moves to i - 1; the scan goes on after it.
                text.erase(i - 1, 1);
                continue;
            }
            ++i;
        }
    }
    return GMathEngine::RestoreFunctionNames(text);
}
