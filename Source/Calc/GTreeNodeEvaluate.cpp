// GTreeNode: evaluation of a tree over whole columns (calculated columns,
// through the column functions of GMathEngine) and at one x (models, curve
// fits, unit conversions, with their own small set of functions and strict
// domain checks).
#include "GTreeNode.h"

#include "CAssertException.h"
#include "GCurveFitException.h"
#include "GDocument.h"
#include "GMathEngine.h"
#include "GParser.h"
#include "GTreeValue.h"
#include "GUtils.h"
#include "SColumnValues.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <latch>
#include <limits>
#include <new>
#include <numbers>
#include <thread>
#include <utility>

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A coefficient node the caller gave no value for: the node cannot be
// evaluated, as with a domain error, rather than reading past the list.
struct MissingCoefficient
{
};

// The rows a column reference reads on this thread: all of them, except in
// one part of an evaluation split over threads.
struct SRowWindow
{
    std::size_t begin = 0;
    std::size_t end = std::numeric_limits<std::size_t>::max();
};
thread_local SRowWindow tRowWindow;
// Set while this thread evaluates a tree, so that only the outermost call
// considers splitting it.
thread_local bool tEvaluating = false;

// Marks this thread as evaluating, and for one part of a split evaluation
// sets its rows, until the end of the scope.
class StEvaluating
{
public:
    StEvaluating() : mWasEvaluating(tEvaluating), mWasWindow(tRowWindow) { tEvaluating = true; }
    explicit StEvaluating(SRowWindow window) : StEvaluating() { tRowWindow = window; }
    ~StEvaluating()
    {
        tEvaluating = mWasEvaluating;
        tRowWindow = mWasWindow;
    }
    StEvaluating(const StEvaluating&) = delete;
    StEvaluating& operator=(const StEvaluating&) = delete;

private:
    bool mWasEvaluating;
    SRowWindow mWasWindow;
};

// Below this many rows a split costs more than it saves.
constexpr std::size_t kRowsWorthSplitting = 1u << 16;
constexpr std::size_t kLeastRowsPerPart = 1u << 15;

// Whether row i of the result depends on row i of the columns alone: only
// numbers, column references, the four operators, negation, parentheses and
// the trigonometric functions. `columnIDs` gets the columns read; `nodes`
// counts the nodes that compute something.
bool IsRowByRow(const GTreeNode* node, std::vector<double>* columnIDs, int* nodes)
{
    if (!node)
        return true;
    switch (node->GetNodeType())
    {
    case GTreeNode::kTypeNumber:
        return true;
    case GTreeNode::kTypeColumn:
        columnIDs->push_back(std::trunc(node->GetValue()));
        return true;
    case GTreeNode::kTypeAdd:
    case GTreeNode::kTypeSubtract:
    case GTreeNode::kTypeMultiply:
    case GTreeNode::kTypeDivide:
    case GTreeNode::kTypeNegation:
    case GTreeNode::kTypeParentheses:
    case GTreeNode::kTypeSin:
    case GTreeNode::kTypeCos:
    case GTreeNode::kTypeTan:
    case GTreeNode::kTypeAsin:
    case GTreeNode::kTypeAcos:
    case GTreeNode::kTypeAtan:
    case GTreeNode::kTypeSinh:
    case GTreeNode::kTypeCosh:
    case GTreeNode::kTypeTanh:
        break;
    default:
        return false;
    }
    ++*nodes;
    const int arity = GTreeNode::GetArity(node->GetNodeType());
    for (int i = 0; i < arity; ++i)
        if (!IsRowByRow(node->GetChild(static_cast<std::size_t>(i)), columnIDs, nodes))
            return false;
    return true;
}

// A long row-by-row equation evaluated in parts of its rows, one part per
// thread, into one column. False, leaving `result` alone, when the tree is
// not worth splitting or a part did not give its rows; the caller then
// evaluates it whole, which also reports any fault the usual way.
bool EvaluateInParts(const GTreeNode* tree, const std::vector<SColumnValues>& columns, GTreeValue* result)
{
    std::vector<double> ids;
    int nodes = 0;
    if (!IsRowByRow(tree, &ids, &nodes) || nodes == 0 || ids.empty())
        return false;
    // Every column read must be there: the result is as long as the shortest.
    std::size_t rows = std::numeric_limits<std::size_t>::max();
    for (double id : ids)
    {
        const auto found = std::find_if(columns.begin(), columns.end(),
                                        [id](const SColumnValues& column)
                                        { return static_cast<double>(column.columnID) == id; });
        if (found == columns.end())
            return false;
        rows = std::min(rows, found->values.size());
    }
    const std::size_t hardware = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t parts = std::min<std::size_t>({hardware, rows / kLeastRowsPerPart, 16});
    if (rows < kRowsWorthSplitting || parts < 2)
        return false;

    // The result's one block, which each part fills with its rows: no part's
    // column grows to the whole and nothing is copied twice. This thread
    // makes the block while the other parts are evaluated.
    std::vector<double> whole;
    bool made = false;
    std::latch wholeMade(1);
    std::vector<char> done(parts, 0);
    std::int32_t columnID = 0;
    const auto evaluatePart = [&](std::size_t part)
    {
        const std::size_t begin = rows * part / parts;
        const std::size_t end = rows * (part + 1) / parts;
        try
        {
            GTreeValue value;
            {
                StEvaluating evaluating({begin, end});
                GTreeNode::RecursiveEvaluateTree(tree, columns, &value);
            }
            wholeMade.wait();
            if (made && !value.IsScalar && !value.IsText && value.Values.size() == end - begin)
            {
                std::memcpy(whole.data() + begin, value.Values.data(), (end - begin) * sizeof(double));
                if (part == 0)
                    columnID = value.ColumnID;
                done[part] = 1;
            }
        }
        catch (...)
        {
            // The part counts as failed.
        }
    };
    {
        std::vector<std::thread> threads;
        threads.reserve(parts - 1);
        try
        {
            for (std::size_t part = 1; part < parts; ++part)
                threads.emplace_back(evaluatePart, part);
        }
        catch (...)
        {
            // No thread to spare: the parts not started count as failed.
        }
        try
        {
            whole.resize(rows);
            made = true;
        }
        catch (const std::bad_alloc&)
        {
            // No room: every part fails.
        }
        wholeMade.count_down();
        evaluatePart(0);
        for (std::thread& thread : threads)
            thread.join();
    }
    if (std::find(done.begin(), done.end(), 0) != done.end())
        return false;

    *result = GTreeValue();
    result->IsScalar = false;
    result->ColumnID = columnID;
    result->Values = std::move(whole);
    return true;
}

// A failed step: its code, and the value it leaves (its preset).
double Fail(int& code, int failure, double preset)
{
    code = failure;
    return preset;
}

// Out of the step's way: the trace's text would weigh on every node's call.
[[gnu::noinline, gnu::cold]] void TraceBadNodeAtX()
{
    GUtils::Trace(L"Bad Node in EvaluateTreeAtX", __FILE__, "GTreeNode::RecursiveEvaluateTreeAtX", __LINE__);
}

double Sin(double x)
{
    return std::sin(x);
}
double Cos(double x)
{
    return std::cos(x);
}
double Tan(double x)
{
    return std::tan(x);
}
double Sinh(double x)
{
    return std::sinh(x);
}
double Cosh(double x)
{
    return std::cosh(x);
}
double Tanh(double x)
{
    return std::tanh(x);
}
double Asin(double x)
{
    return std::asin(x);
}
double Acos(double x)
{
    return std::acos(x);
}
double Atan(double x)
{
    return std::atan(x);
}
} // namespace

std::shared_ptr<GTreeNode> GTreeNode::ShareTree(GTreeNode* root)
{
    if (!root)
        return nullptr;
    return std::shared_ptr<GTreeNode>(root, &GTreeNode::DeleteTree);
}

// --- Over columns ---

void GTreeNode::EvaluateTree(const GTreeNode* tree, const std::vector<SColumnValues>& columns,
                             GTreeValue* result)
{
    if (!GUtils::Assert(result != nullptr, __FILE__, "GTreeNode::EvaluateTree", __LINE__))
        return;
    if (!tEvaluating && EvaluateInParts(tree, columns, result))
        return;
    StEvaluating evaluating;
    // The caller's value stays whole until the evaluation has succeeded; a
    // fresh value (what callers pass) costs nothing to copy.
    GTreeValue working = *result;
    try
    {
        RecursiveEvaluateTree(tree, columns, &working);
    }
    catch (const CAssertException&)
    {
        throw;
    }
    catch (...)
    {
        return;
    }
    *result = std::move(working);
}

void GTreeNode::RecursiveEvaluateTree(const GTreeNode* node, const std::vector<SColumnValues>& columns,
                                      GTreeValue* result)
{
    if (!node)
        return;
    const int type = node->mNodeType;

    // Every argument the node type takes, each into a fresh value: a missing
    // or failing one is the scalar 0. All are evaluated, used or not.
    std::array<GTreeValue, 7> a;
    const int arity = GetArity(type);
    for (int i = 0; i < arity && i < static_cast<int>(a.size()); ++i)
        EvaluateTree(node->GetChild(static_cast<std::size_t>(i)), columns, &a[static_cast<std::size_t>(i)]);

    using M = GMathEngine;
    GTreeValue value;
    if (const M::SFunction* function = M::FindFunction(type))
    {
        *result = function->routine(*node, a.data());
        return;
    }
    switch (type)
    {
    case kTypeAdd:
        value = std::move(a[0]) + std::move(a[1]);
        break;
    case kTypeSubtract:
        value = std::move(a[0]) - std::move(a[1]);
        break;
    case kTypeMultiply:
        value = std::move(a[0]) * std::move(a[1]);
        break;
    case kTypeDivide:
        value = std::move(a[0]) / std::move(a[1]);
        break;
    case kTypePower:
        value = M::tv_power(a[0], a[1]);
        break;
    // The node types below write into the result themselves.
    case kTypeNumber:
        result->IsScalar = true;
        result->Scalar = node->mValue;
        return;
    case kTypeColumn:
    {
        // The ID is the value truncated toward zero; compared as a double so
        // that a value no ID can hold (NaN, out of range) matches no record.
        result->IsScalar = false;
        const double id = std::trunc(node->mValue);
        for (const SColumnValues& column : columns)
        {
            if (static_cast<double>(column.columnID) == id)
            {
                // The only copy of column values in an evaluation: the rows
                // of this thread's part.
                const std::size_t size = column.values.size();
                const std::size_t begin = std::min(tRowWindow.begin, size);
                const std::size_t end = std::min(tRowWindow.end, size);
                result->Values.assign(column.values.begin() + static_cast<std::ptrdiff_t>(begin),
                                      column.values.begin() + static_cast<std::ptrdiff_t>(end));
                result->ColumnID = column.columnID;
                break;
            }
        }
        return;
    }
    case kTypeParentheses:
        *result = std::move(a[0]);
        return;
    case kTypeNegation:
        if (a[0].IsScalar)
        {
            result->IsScalar = true;
            result->Scalar = -a[0].Scalar;
        }
        else
        {
            result->IsScalar = false;
            std::vector<double>& source = a[0].Values;
            for (double& element : source)
                element = -element;
            // The child's values are ours: a fresh result takes them over.
            if (result->Values.empty())
                result->Values = std::move(source);
            else
                result->Values.insert(result->Values.end(), source.begin(), source.end());
        }
        return;
    default:
        // Coefficients, the variable and unknown codes mean nothing over columns.
        GUtils::Trace(L"Bad Node in EvaluateTree", __FILE__, "GTreeNode::RecursiveEvaluateTree", __LINE__);
        return;
    }
    *result = std::move(value);
}

// --- At one x ---
// Models are evaluated millions of times in a fit: each node's step reports
// a failure by its code rather than by an exception, and its children are
// stepped directly. The observable rules stay those of a child evaluated by
// EvaluateTreeAtX into a NaN preset: a failing child gives its parent NaN.

void GTreeNode::EvaluateTreeAtX(const GTreeNode* tree, double x, const std::vector<double>& coefficients,
                                double* result)
{
    // Checked before the assertion is called: a fit calls this millions of times.
    if (result == nullptr)
    {
        GUtils::Assert(false, __FILE__, "GTreeNode::EvaluateTreeAtX", __LINE__);
        return;
    }
    double working = *result;
    try
    {
        int code = kStepDone;
        working = StepAtX(tree, x, coefficients, working, code);
        if (code != kStepDone)
            return;
    }
    catch (const CAssertException&)
    {
        throw;
    }
    catch (...)
    {
        return;
    }
    *result = working;
}

void GTreeNode::RecursiveEvaluateTreeAtX(const GTreeNode* node, double x,
                                         const std::vector<double>& coefficients, double* result)
{
    int code = kStepDone;
    const double value = StepAtX(node, x, coefficients, *result, code);
    if (code == kStepMissingCoefficient)
        throw MissingCoefficient{};
    if (code != kStepDone)
        throw GCurveFitException(code);
    *result = value;
}

double GTreeNode::StepAtX(const GTreeNode* node, double x, const std::vector<double>& coefficients,
                          double preset, int& code)
{
    if (!node)
        return preset;
    const int type = node->mNodeType;
    const GTreeNodeChildren& children = node->mChildren;
    // A child that fails, or is missing, leaves NaN. The leaves most
    // equations are made of are read here without a step of their own.
    auto child = [&](std::size_t index)
    {
        double value = kNaN;
        const GTreeNode* item = index < children.size() ? children[index] : nullptr;
        if (!item)
            return value;
        if (item->mNodeType == kTypeNumber)
            return item->mValue;
        if (item->mNodeType == kTypeVariable)
            return x;
        const auto coefficient = static_cast<std::size_t>(item->mNodeType - kTypeCoefficient1);
        if (coefficient < 6 && coefficient < coefficients.size())
            return coefficients[coefficient];
        // A failure leaves the preset, NaN; its code concerns no one here.
        int failed = kStepDone;
        return StepAtX(item, x, coefficients, value, failed);
    };
    // NaN passes every check below: the comparisons are false for it.
    switch (type)
    {
    case kTypeAdd:
    case kTypeSubtract:
    case kTypeMultiply:
    case kTypeDivide:
    case kTypePower:
    {
        const double a = child(0);
        const double b = child(1);
        switch (type)
        {
        case kTypeAdd:
            return a + b;
        case kTypeSubtract:
            return a - b;
        case kTypeMultiply:
            return a * b;
        case kTypeDivide:
            if (b == 0.0)
                return Fail(code, GCurveFitException::kDivisionByZero, preset);
            return a / b;
        default:
            break;
        }
        // The power.
        if (b < 0.0 && a == 0.0)
            return Fail(code, GCurveFitException::kDivisionByZero, preset);
        if (std::floor(b) < b && a < 0.0)
            return Fail(code, GCurveFitException::kNegativeToFractionalPower, preset);
        return GUtils::LimitMagnitude(std::pow(a, b));
    }
    case kTypeSin:
        return GMathEngine::CallWithAngleArgument(child(0), Sin);
    case kTypeCos:
        return GMathEngine::CallWithAngleArgument(child(0), Cos);
    case kTypeTan:
        return GMathEngine::CallWithAngleArgument(child(0), Tan);
    case kTypeSinh:
        return GMathEngine::CallWithAngleArgument(child(0), Sinh);
    case kTypeCosh:
        return GMathEngine::CallWithAngleArgument(child(0), Cosh);
    case kTypeTanh:
        return GMathEngine::CallWithAngleArgument(child(0), Tanh);
    case kTypeExp:
        return std::exp(child(0));
    case kTypeLn:
    case kTypeLog:
    {
        const double a = child(0);
        if (a <= 0.0)
            return Fail(code, GCurveFitException::kLogarithmOrRootDomain, preset);
        return type == kTypeLn ? std::log(a) : std::log10(a);
    }
    case kTypeAsin:
    case kTypeAcos:
    {
        const double a = child(0);
        if (a < -1.0 || a > 1.0)
            return Fail(code, GCurveFitException::kInverseSineOrCosineDomain, preset);
        return GMathEngine::CallWithAngleResult(a, type == kTypeAsin ? Asin : Acos);
    }
    case kTypeAtan:
        return GMathEngine::CallWithAngleResult(child(0), Atan);
    case kTypeSqrt:
    {
        const double a = child(0);
        if (a < 0.0)
            return Fail(code, GCurveFitException::kLogarithmOrRootDomain, preset);
        return std::sqrt(a);
    }
    case kTypeCoefficient1:
    case kTypeCoefficient2:
    case kTypeCoefficient3:
    case kTypeCoefficient4:
    case kTypeCoefficient5:
    case kTypeCoefficient6:
    {
        const auto index = static_cast<std::size_t>(type - kTypeCoefficient1);
        if (index >= coefficients.size())
            return Fail(code, kStepMissingCoefficient, preset);
        return coefficients[index];
    }
    case kTypeVariable:
        return x;
    case kTypeNumber:
        return node->mValue;
    case kTypeParentheses:
        return children.empty() ? preset : child(0);
    case kTypeNegation:
        // Without a child the preset's sign is reversed.
        return children.empty() ? -preset : -child(0);
    case kTypeAtan2:
    {
        // The two-argument arctangent of (y, x), in the document's angle unit.
        const double y = child(0);
        const double xValue = child(1);
        if (!std::isfinite(y) || !std::isfinite(xValue))
            return kNaN;
        const double angle = std::atan2(y, xValue);
        return GDocument::UseRadians() ? angle : angle * 180.0 / std::numbers::pi;
    }
    default:
        // The column functions and column references have no value at one
        // x: the result stays as it was.
        TraceBadNodeAtX();
        return preset;
    }
}

void GTreeNode::EvaluateAtXInPlace(const GTreeNode* tree, double& number)
{
    double result = number;
    EvaluateTreeAtX(tree, number, {}, &result);
    number = result;
}

void GTreeNode::EvaluateAtXForEach(const GTreeNode* tree, std::vector<double>& numbers)
{
    for (double& number : numbers)
        EvaluateAtXInPlace(tree, number);
}
