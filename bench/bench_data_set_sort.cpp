// Sorting a data set of four columns of 1,000,000 rows by one of them
// (GDataSet::Sort: the sort order of the key column, then every column
// rearranged in that order):
// - by a column of random numbers with one missing number (NaN) in twenty
//   and one blank row in a hundred, ascending and descending;
// - by a column that is in order already (sorting by time).
// The limit beside them is the same work on plain arrays: std::sort of
// (value, row) pairs with the missing numbers put last, then four 16-byte
// records per row gathered in the new order.
#include "BenchFixture.h"
#include "CWinTarn.h"
#include "GApplicationBrain.h"
#include "GCell.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace
{
constexpr std::uint32_t kRows = 1000000;
constexpr int kColumns = 4;

// The brain with a data world holding the data set, and a copy of each
// column's cells to put back before every sort.
struct Fixture
{
    Fixture()
    {
        app = BenchFixture::StartApplication("bench_data_set_sort", std::filesystem::temp_directory_path() /
                                                                        "bench_data_set_sort_hives");
        brain = new GApplicationBrain(NoTopLevelObjects());
        world = BenchFixture::AddDataWorld(brain);
        dataSet = BenchFixture::AddDataSet(world);
        saved = new GDataSet(nullptr);

        std::mt19937 random(29);
        std::uniform_real_distribution<double> value(-100.0, 100.0);
        std::uniform_int_distribution<int> percent(0, 99);
        const wchar_t* names[] = {L"Time", L"Key", L"Position", L"Temperature"};
        for (int c = 0; c < kColumns; ++c)
        {
            GColumn* column = BenchFixture::AddColumn(dataSet, names[c]);
            for (std::uint32_t row = 0; row < kRows; ++row)
            {
                if (c == 0)
                {
                    column->AppendValue(row * 0.001);
                    continue;
                }
                const int p = percent(random);
                if (p < 5)
                    column->AppendValue(std::numeric_limits<double>::quiet_NaN());
                else if (p == 5)
                    column->AppendCell(
                        GCell(std::numeric_limits<double>::quiet_NaN(), GCell::kBlank, GCell::kText));
                else
                    column->AppendValue(value(random));
            }
            auto* copy = new GColumn(saved);
            copy->CopyCells(*column);
            saved->InsertObject(copy, 0, false);
            ids.push_back(column->GetID());
        }
    }

    void Restore()
    {
        for (int c = 0; c < kColumns; ++c)
            dataSet->GetColumn(ids[c])->CopyCells(*saved->GetColumn(saved->GetChildIDVector()[c]));
    }

    CWinTarn* app;
    GApplicationBrain* brain;
    GDataWorld* world;
    GDataSet* dataSet;
    GDataSet* saved;
    std::vector<int> ids;
};

Fixture& GetFixture()
{
    static Fixture* fixture = new Fixture;
    return *fixture;
}

void SortBy(benchmark::State& state, int keyIndex, bool ascending)
{
    Fixture& fixture = GetFixture();
    for (auto _ : state)
    {
        state.PauseTiming();
        fixture.Restore();
        state.ResumeTiming();
        fixture.dataSet->Sort(fixture.ids[keyIndex], fixture.ids, ascending);
    }
    const GCellVector& cells = fixture.dataSet->GetColumn(fixture.ids[keyIndex])->GetCellStore();
    for (std::uint32_t row = 1; row < kRows; ++row)
    {
        const GCell previous = cells.GetCell(row - 1);
        const GCell cell = cells.GetCell(row);
        if (ascending ? cell.LessAscending(previous) : cell.LessDescending(previous))
        {
            state.SkipWithError("not in order");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_SortByRandomNumbersWithNaNAscending(benchmark::State& state)
{
    SortBy(state, 1, true);
}
BENCHMARK(BM_SortByRandomNumbersWithNaNAscending)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SortByRandomNumbersWithNaNDescending(benchmark::State& state)
{
    SortBy(state, 1, false);
}
BENCHMARK(BM_SortByRandomNumbersWithNaNDescending)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SortByAColumnInOrder(benchmark::State& state)
{
    SortBy(state, 0, true);
}
BENCHMARK(BM_SortByAColumnInOrder)->Unit(benchmark::kMillisecond)->Iterations(10);

// The floor: the same sort and gather on plain arrays.
void BM_LimitPlainArrays(benchmark::State& state)
{
    struct Record
    {
        double value;
        std::int64_t rest;
    };
    std::mt19937 random(29);
    std::uniform_real_distribution<double> value(-100.0, 100.0);
    std::uniform_int_distribution<int> percent(0, 99);
    std::vector<double> keys(kRows);
    for (double& key : keys)
        key = percent(random) < 6 ? std::numeric_limits<double>::quiet_NaN() : value(random);
    std::vector<std::vector<Record>> columns(kColumns, std::vector<Record>(kRows));
    for (auto& column : columns)
        for (std::uint32_t row = 0; row < kRows; ++row)
            column[row] = Record{keys[row], row};
    for (auto _ : state)
    {
        std::vector<std::pair<double, std::int32_t>> rows(kRows);
        for (std::uint32_t row = 0; row < kRows; ++row)
            rows[row] = {keys[row], static_cast<std::int32_t>(row)};
        const auto numbers =
            std::partition(rows.begin(), rows.end(), [](const auto& r) { return !std::isnan(r.first); });
        std::sort(rows.begin(), numbers, [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& column : columns)
        {
            std::vector<Record> gathered(kRows);
            for (std::uint32_t i = 0; i < kRows; ++i)
                gathered[i] = column[static_cast<std::size_t>(rows[i].second)];
            column.swap(gathered);
        }
        benchmark::DoNotOptimize(columns.front().data());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_LimitPlainArrays)->Unit(benchmark::kMillisecond)->Iterations(10);
} // namespace
