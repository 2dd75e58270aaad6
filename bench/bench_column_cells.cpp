// Appending numbers to a column, the path of every collected point: 1e5, 1e6
// and 1e7 values, alone and with the minimum and maximum asked after every
// append (a graph autoscaling during a collection). bytes_per_cell counts the
// cell storage with its growth room, beside what a column of numbers may
// cost (bytes_per_cell_allowed: a tenth over the eight bytes of a double).
//
// Appending numbers while the cell that holds the maximum is edited every
// 10,000 points, beside the same without the edits (ratio allowed 1.5).
//
// Appending text cells (a column of dates or labels, as an import brings
// them): 1e4, 1e5 and 1e6 texts, beside the limit of the same texts pushed
// onto a vector of strings, in turns in the same run; the cost per text
// must not grow with the column.
#include "BenchBesideLimit.h"
#include "GColumn.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
constexpr double kBytesPerCellAllowed = 1.1 * 8;

// Times of a 1 kHz collection: three decimals, as a time column holds them.
double Time(std::int64_t i)
{
    return static_cast<double>(i) * 0.001;
}

void ReportCells(benchmark::State& state, const GColumn& column, std::int64_t count)
{
    state.SetItemsProcessed(state.iterations() * count);
    BenchBesideLimit::HoldToLimit(state, "bytes_per_cell",
                                  static_cast<double>(column.GetCellBytes()) / static_cast<double>(column.GetNumCells()),
                                  kBytesPerCellAllowed);
}

void BM_AppendValues(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    std::size_t bytes = 0;
    std::uint32_t cells = 0;
    for (auto _ : state)
    {
        GColumn column(nullptr);
        for (std::int64_t i = 0; i < count; ++i)
            column.AppendValue(Time(i));
        benchmark::DoNotOptimize(column.GetNumCells());
        state.PauseTiming();
        bytes = column.GetCellBytes();
        cells = column.GetNumCells();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
    BenchBesideLimit::HoldToLimit(state, "bytes_per_cell", static_cast<double>(bytes) / cells, kBytesPerCellAllowed);
}
BENCHMARK(BM_AppendValues)->Arg(100000)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

void BM_AppendValuesWithMinMaxQueries(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    double sum = 0;
    for (auto _ : state)
    {
        GColumn column(nullptr);
        double value = 0;
        for (std::int64_t i = 0; i < count; ++i)
        {
            // A sine-like wave so that the extremes keep moving.
            column.AppendValue(static_cast<double>((i * 7919) % 1000) - 500.0 + Time(i));
            column.GetMin(value, nullptr, false);
            sum += value;
            column.GetMax(value, nullptr, false);
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
        if (state.iterations() == 1)
            ReportCells(state, column, count);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AppendValuesWithMinMaxQueries)
    ->Arg(100000)
    ->Arg(1000000)
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond);

// A collection during which the user types over the cell that holds the
// maximum every 10,000 points, beside the same appends and queries without
// the edits (in turns in the same run): finding the maximum again must not
// cost a scan of the column, so the ratio stays near 1 however long it is.
void AppendWithQueries(std::int64_t count, bool edits, double& sum)
{
    GColumn column(nullptr);
    double value = 0;
    std::int32_t row = 0;
    for (std::int64_t i = 0; i < count; ++i)
    {
        column.AppendValue(Time(i));
        if (edits && i % 10000 == 9999)
        {
            column.GetMax(value, &row, false);
            column.SetValue(static_cast<std::uint32_t>(row), 0.0);
        }
        column.GetMax(value, nullptr, false);
        sum += value;
    }
}

void BM_AppendValuesWithEditsAndQueries(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    double sum = 0;
    BenchBesideLimit::RunBesideLimit(
        state, [&] { AppendWithQueries(count, true, sum); }, [&] { AppendWithQueries(count, false, sum); },
        1.5);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AppendValuesWithEditsAndQueries)
    ->Arg(100000)
    ->Arg(1000000)
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
// A date and time of a row, as a text column of a spreadsheet's export holds it.
std::wstring DateText(std::int64_t i)
{
    return L"2026-03-" + std::to_wstring(10 + i % 20) + L" 12:" + std::to_wstring(10 + i % 50) + L":" +
           std::to_wstring(10 + i % 49);
}

void BM_AppendTexts(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    std::vector<std::wstring> texts;
    for (std::int64_t i = 0; i < count; ++i)
        texts.push_back(DateText(i));
    std::size_t cells = 0;
    BenchBesideLimit::RunBesideLimit(
        state,
        [&]
        {
            GColumn column(nullptr);
            for (const std::wstring& text : texts)
                column.AppendText(text);
            cells = column.GetNumCells();
            benchmark::DoNotOptimize(cells);
        },
        [&]
        {
            std::vector<std::wstring> copies;
            for (const std::wstring& text : texts)
                copies.push_back(text);
            benchmark::DoNotOptimize(copies.data());
        });
    if (cells != static_cast<std::size_t>(count))
        state.SkipWithError("texts lost");
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AppendTexts)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
