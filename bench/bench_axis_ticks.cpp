// The ticks and labels of a category axis over a text column of a million
// rows: every row is a tick with its text. Its limit beside it: reading the
// same million row texts directly into a list.
#include "BenchBesideLimit.h"
#include "BenchFixture.h"
#include "GAxis.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GFileIO.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
using BenchBesideLimit::RunBesideLimit;

constexpr std::uint32_t kRows = 1'000'000;

GColumn* Names()
{
    static GColumn* column = []
    {
        GFileIO::InitTagTypes();
        auto* world = new GDataWorld(nullptr);
        GDataSet* dataSet = world->CreateDataSet(L"Run");
        GColumn* names = BenchFixture::AddColumn(dataSet, L"Sample");
        names->ReserveMoreCells(kRows);
        for (std::uint32_t row = 0; row < kRows; ++row)
            names->AppendText(L"Sample " + std::to_wstring(row % 5000));
        return names;
    }();
    return column;
}

void BM_CategoryAxisTicksAndLabels(benchmark::State& state)
{
    GColumn* names = Names();
    std::vector<double> ticks;
    std::vector<std::wstring> labels;
    std::vector<std::wstring> direct;
    int minors = 3;
    RunBesideLimit(
        state,
        [&]
        {
            GAxis::ComputeAxisTicks(0, 0, &ticks, &minors, false, names->GetID());
            labels = GAxis::BuildTickLabels(ticks, {names->GetID()}, false);
        },
        [&]
        {
            direct.clear();
            direct.reserve(kRows);
            std::wstring text;
            for (std::uint32_t row = 0; row < kRows; ++row)
            {
                names->GetRowText(row, text, false);
                direct.push_back(text);
            }
        });
    if (labels.size() != kRows || labels != direct)
        state.SkipWithError("the axis labels and the row texts differ");
}
BENCHMARK(BM_CategoryAxisTicksAndLabels)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
