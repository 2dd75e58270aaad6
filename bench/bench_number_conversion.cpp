// Formatting and parsing numbers: every table cell, readout and saved value
// goes through these, so a column of a million values costs a million calls.
#include "GApplicationBrain.h"
#include "GTextUtils.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
std::vector<double> Values()
{
    std::vector<double> values;
    for (int i = 0; i < 1000; ++i)
        values.push_back((i - 500) * 0.12345678 + i * 1e-7);
    return values;
}

void BM_ConvertNumberToString(benchmark::State& state)
{
    GApplicationBrain brain;
    const std::vector<double> values = Values();
    const int type = static_cast<int>(state.range(0));
    for (auto _ : state)
        for (double v : values)
            benchmark::DoNotOptimize(GTextUtils::ConvertNumberToString(v, 4, type, false));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_ConvertNumberToString)->Arg(0)->Arg(1)->Arg(2)->Arg(4);

void BM_ConvertStringToNumber(benchmark::State& state)
{
    GApplicationBrain brain;
    std::vector<std::wstring> texts;
    for (double v : Values())
        texts.push_back(GTextUtils::ConvertNumberToString(v, 3, 0, false));
    for (auto _ : state)
        for (const std::wstring& text : texts)
            benchmark::DoNotOptimize(GTextUtils::ConvertStringToNumber(text));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
}
BENCHMARK(BM_ConvertStringToNumber);
} // namespace
