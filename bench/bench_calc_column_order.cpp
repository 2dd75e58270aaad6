// Calculated columns that use one another: 2,000 columns of 100 rows over a
// column X, in a chain (each column the one before plus one) or a fan (each
// the mean of the two before it). Timed: an edit of a cell of X, which
// recomputes every column, and opening the saved document, which computes
// every column read (the open and the heartbeat after it).
//
// The limit, in the same run: one column's computation 2,000 times (the
// last column, which no other uses, computed over and over); the goal is
// at most one second, a ratio near 1 for the edit, the open adding its
// reading of the file.
#include "BenchBesideLimit.h"
#include "BenchFixture.h"
#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "GApplicationBrain.h"
#include "GCalcColumnSource.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GMessenger.h"
#include "GTopLevelObjectFactory.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace
{
constexpr int kRows = 100;

struct Fixture
{
    Fixture()
    {
        folder = std::filesystem::temp_directory_path() / "bench_calc_column_order";
        std::filesystem::remove_all(folder);
        app = BenchFixture::StartApplication("bench_calc_column_order", folder / "hives");
        frame = BenchFixture::StartMainFrame(app);
        brain = new GApplicationBrain(GTopLevelObjectFactory());
        BenchFixture::UseClassicNumbers(brain);
    }

    static std::wstring Name(int i) { return L"C" + std::to_wstring(i); }
    static std::wstring Quoted(const std::wstring& name) { return L"\"" + name + L"\""; }

    // The data set of X and the columns of the shape (0 chain, 1 fan), each
    // computed as it is made.
    void Make(int shape, int columns)
    {
        GDataWorld* world = brain->GetDataWorld();
        world->DeleteAllDataSets();
        GMessenger::DeliverAllPendingMessages();
        GDataSet* run = BenchFixture::AddDataSet(world, L"Run");
        x = BenchFixture::AddColumn(run, L"X");
        for (int row = 0; row < kRows; ++row)
            x->AppendValue(row * 0.5);
        for (int i = 1; i <= columns; ++i)
        {
            const std::wstring before = i == 1 ? L"X" : Name(i - 1);
            const std::wstring equation =
                shape == 0 || i <= 2 ? Quoted(before) + L"+1"
                                     : L"(" + Quoted(before) + L"+" + Quoted(Name(i - 2)) + L")/2";
            last = run->AddNewNamedColumn(Name(i), Name(i), L"", equation);
        }
        lastSource = dynamic_cast<GCalcColumnSource*>(last->GetDataSourcePtr());
    }

    CWinTarn* app;
    CWinMainFrame* frame;
    GApplicationBrain* brain;
    std::filesystem::path folder;
    GColumn* x = nullptr;
    GColumn* last = nullptr;
    GCalcColumnSource* lastSource = nullptr;
};

Fixture& GetFixture()
{
    static Fixture* fixture = new Fixture;
    return *fixture;
}

// The last column computed once for every column of the shape.
void OneColumnTimesAll(Fixture& f, int columns)
{
    for (int i = 0; i < columns; ++i)
        f.lastSource->FilterData(nullptr);
}

void BM_EditBelowCalculatedColumns(benchmark::State& state)
{
    Fixture& f = GetFixture();
    const int shape = static_cast<int>(state.range(0));
    const int columns = static_cast<int>(state.range(1));
    f.Make(shape, columns);
    if (!f.lastSource)
        return state.SkipWithError("no calculated column");
    double value = 0;
    BenchBesideLimit::RunBesideLimit(
        state,
        [&]
        {
            f.x->SetValue(3, ++value);
            f.x->Broadcast(94, f.x);
        },
        [&] { OneColumnTimesAll(f, columns); }, 1.5);
    // The edit reached the last column.
    const double expected = shape == 0 ? value + columns : 0;
    if (shape == 0 && f.last->GetValueAt(3) != expected)
        state.SkipWithError("the edit did not reach the last column");
    state.counters["goal_ms"] = 1000;
}
BENCHMARK(BM_EditBelowCalculatedColumns)
    ->ArgNames({"fan", "columns"})
    ->Args({0, 2000})
    ->Args({1, 2000})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

void BM_OpenCalculatedColumns(benchmark::State& state)
{
    Fixture& f = GetFixture();
    const int shape = static_cast<int>(state.range(0));
    const int columns = static_cast<int>(state.range(1));
    f.Make(shape, columns);
    const GFileRef file((f.folder / ("Shape-" + std::to_string(shape) + ".tvrk")).wstring(), 0);
    GDocument* document = f.brain->GetDocument();
    document->DoSaveCurrentFile(0, false, &file, L"", false, true);
    BenchBesideLimit::RunBesideLimit(
        state,
        [&]
        {
            document->SetModified(false);
            if (!document->OpenFile(&file, false, L"", false))
                state.SkipWithError("not opened");
            GMessenger::DeliverAllPendingMessages();
        },
        [&]
        {
            GDataSet* run = f.brain->GetDataWorld()->GetDataSet(std::wstring(L"Run"));
            f.last = run ? run->GetColumnByName(Fixture::Name(columns)) : nullptr;
            f.lastSource = f.last ? dynamic_cast<GCalcColumnSource*>(f.last->GetDataSourcePtr()) : nullptr;
            if (f.lastSource)
                OneColumnTimesAll(f, columns);
        },
        3);
    if (!f.lastSource || f.last->GetNumCells() != kRows)
        state.SkipWithError("the columns did not come back computed");
    state.counters["goal_ms"] = 1000;
}
BENCHMARK(BM_OpenCalculatedColumns)
    ->ArgNames({"fan", "columns"})
    ->Args({0, 2000})
    ->Args({1, 2000})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
} // namespace
