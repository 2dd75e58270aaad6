// Evaluating equations. A calculated column 2*!1.+sin(!2.) (six nodes) over
// two columns of 1,000,000 rows in radians, beside a hand-written loop that
// computes the same into a vector from the same doubles (goal: within 3
// times) and beside muparser's bulk evaluation of the same expression (goal:
// faster, beside its use of every core and beside it held to one thread).
// A model A*exp(B*x) at 1,000,000 x values one by one, as curve fits and unit
// conversions evaluate, beside the expression written inline (goal: within 4
// times).
#include "BenchBesideLimit.h"
#include "GDocument.h"
#include "GTreeNode.h"
#include "GTreeValue.h"
#include "SColumnValues.h"

#include <benchmark/benchmark.h>

#ifdef DUNMAR_HAVE_MUPARSER
#include <muParser.h>
#include <omp.h>
#endif

#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

namespace
{
using BenchBesideLimit::RunBesideLimit;
constexpr std::size_t kRows = 1'000'000;

// Two columns of measured-looking values, a few missing.
const std::vector<SColumnValues>& Columns()
{
    static const std::vector<SColumnValues> columns = []
    {
        std::vector<SColumnValues> made{{1, {}}, {2, {}}};
        made[0].values.resize(kRows);
        made[1].values.resize(kRows);
        for (std::size_t i = 0; i < kRows; ++i)
        {
            made[0].values[i] = 0.001 * static_cast<double>(i);
            made[1].values[i] =
                i % 1000 == 999 ? std::nan("") : 3.0 * std::cos(1e-4 * static_cast<double>(i));
        }
        return made;
    }();
    return columns;
}

// 2*!1.+sin(!2.), as the parser builds it.
std::shared_ptr<GTreeNode> ColumnEquation()
{
    auto* product = new GTreeNode(GTreeNode::kTypeMultiply, 0, "");
    product->AddChild(new GTreeNode(GTreeNode::kTypeNumber, 2, ""));
    product->AddChild(new GTreeNode(GTreeNode::kTypeColumn, 1, "!1."));
    auto* sine = new GTreeNode(GTreeNode::kTypeSin, 0, "");
    sine->AddChild(new GTreeNode(GTreeNode::kTypeColumn, 2, "!2."));
    auto* sum = new GTreeNode(GTreeNode::kTypeAdd, 0, "");
    sum->AddChild(product);
    sum->AddChild(sine);
    return GTreeNode::ShareTree(sum);
}

// A*exp(B*x), as a model's equation.
std::shared_ptr<GTreeNode> ModelEquation()
{
    auto* inner = new GTreeNode(GTreeNode::kTypeMultiply, 0, "");
    inner->AddChild(new GTreeNode(GTreeNode::kTypeCoefficient2, 0, "B"));
    inner->AddChild(new GTreeNode(GTreeNode::kTypeVariable, 0, "x"));
    auto* exponential = new GTreeNode(GTreeNode::kTypeExp, 0, "");
    exponential->AddChild(inner);
    auto* model = new GTreeNode(GTreeNode::kTypeMultiply, 0, "");
    model->AddChild(new GTreeNode(GTreeNode::kTypeCoefficient1, 0, "A"));
    model->AddChild(exponential);
    return GTreeNode::ShareTree(model);
}

// Into a new vector, as the evaluation gives a new column.
void HandWritten()
{
    const std::vector<double>& a = Columns()[0].values;
    const std::vector<double>& b = Columns()[1].values;
    std::vector<double> out;
    out.reserve(kRows);
    for (std::size_t i = 0; i < kRows; ++i)
        out.push_back(2.0 * a[i] + (std::isfinite(b[i]) ? std::sin(b[i]) : std::nan("")));
    benchmark::DoNotOptimize(out.data());
}

void Evaluate(const GTreeNode* tree)
{
    GTreeValue result;
    GTreeNode::EvaluateTree(tree, Columns(), &result);
    benchmark::DoNotOptimize(result.Values.data());
}

void BM_EquationOverColumns(benchmark::State& state)
{
    GDocument::SetUseRadians(true);
    const std::shared_ptr<GTreeNode> tree = ColumnEquation();
    RunBesideLimit(
        state, [&] { Evaluate(tree.get()); }, [&] { HandWritten(); }, 3.0);
}
BENCHMARK(BM_EquationOverColumns)->Unit(benchmark::kMillisecond)->Iterations(21)->UseManualTime();

void BM_EquationBesideMuparser(benchmark::State& state)
{
#ifdef DUNMAR_HAVE_MUPARSER
    GDocument::SetUseRadians(true);
    const std::shared_ptr<GTreeNode> tree = ColumnEquation();
    // Bulk mode reads its variables from arrays of the bulk's length.
    std::vector<double> a = Columns()[0].values;
    std::vector<double> b = Columns()[1].values;
    std::vector<double> out(kRows);
    // Its bulk mode spreads over the machine's cores (OpenMP), as ours
    // splits a long column; argument 1 holds it to one thread.
    const int threads = omp_get_max_threads();
    if (state.range(0) == 1)
        omp_set_num_threads(1);
    mu::Parser parser;
    parser.DefineVar("a", a.data());
    parser.DefineVar("b", b.data());
    parser.SetExpr("2*a+sin(b)");
    RunBesideLimit(
        state, [&] { Evaluate(tree.get()); },
        [&]
        {
            parser.Eval(out.data(), static_cast<int>(kRows));
            benchmark::DoNotOptimize(out.data());
        },
        1.0);
    omp_set_num_threads(threads);
#else
    state.SkipWithError("muparser is not installed (scripts/setup --bench installs libmuparser-dev)");
#endif
}
BENCHMARK(BM_EquationBesideMuparser)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(21)->UseManualTime();

void BM_ModelAtX(benchmark::State& state)
{
    const std::shared_ptr<GTreeNode> model = ModelEquation();
    const std::vector<double>& x = Columns()[0].values;
    const std::vector<double> coefficients{3.0, 0.5};
    std::vector<double> out(kRows);
    RunBesideLimit(
        state,
        [&]
        {
            for (std::size_t i = 0; i < kRows; ++i)
            {
                out[i] = std::nan("");
                GTreeNode::EvaluateTreeAtX(model.get(), x[i], coefficients, &out[i]);
            }
            benchmark::DoNotOptimize(out.data());
        },
        [&]
        {
            const double a = coefficients[0];
            const double b = coefficients[1];
            for (std::size_t i = 0; i < kRows; ++i)
                out[i] = a * std::exp(b * x[i]);
            benchmark::DoNotOptimize(out.data());
        },
        4.0);
}
BENCHMARK(BM_ModelAtX)->Unit(benchmark::kMillisecond)->Iterations(21)->UseManualTime();
} // namespace
