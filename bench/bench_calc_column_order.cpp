// Calculated columns that use one another: 2,000 columns of 100 rows over a
// column X, in a chain (each column the one before plus one) or a fan (each
// the mean of the two before it). Timed: an edit of a cell of X, which
// recomputes every column, and opening the saved document, which computes
// every column read (the open and the heartbeat after it). The goal: at
// most a second (goal_ms).
//
// The limits, in the same run: for the edit, one column's computation 2,000
// times (the last column, which no other uses, computed over and over); for
// the open, the open of the same document with only its last column left
// calculated, and that column then computed 2,000 times: the reading of
// the file and as many computations as there are columns. The open also
// reads and parses every equation, whose names are each looked up among the
// data set's columns (a pass over them): within 6 times the twin.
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
#include "GSourceServer.h"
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
    GDocument* document = f.brain->GetDocument();
    const auto file = [&f, shape](const char* kind)
    { return GFileRef((f.folder / (kind + std::to_string(shape) + ".tvrk")).wstring(), 0); };
    const GFileRef calculated = file("Calculated-");
    document->DoSaveCurrentFile(0, false, &calculated, L"", false, true);
    // The twin: every column but the last keeps its values without its equation.
    GDataSet* run = f.brain->GetDataWorld()->GetDataSet(std::wstring(L"Run"));
    for (int i = 1; i < columns; ++i)
        if (GColumn* column = run ? run->GetColumnByName(Fixture::Name(i)) : nullptr)
        {
            const int source = column->GetDataSourceID();
            column->SetDataSourceID(0);
            GStdObject::DeleteChildByID(f.brain->GetSourceServer(), source);
        }
    const GFileRef plain = file("Plain-");
    document->DoSaveCurrentFile(0, false, &plain, L"", false, true);
    const auto open = [&](const GFileRef& which)
    {
        document->SetModified(false);
        if (!document->OpenFile(&which, false, L"", false))
            state.SkipWithError("not opened");
        GMessenger::DeliverAllPendingMessages();
        GDataSet* opened = f.brain->GetDataWorld()->GetDataSet(std::wstring(L"Run"));
        f.last = opened ? opened->GetColumnByName(Fixture::Name(columns)) : nullptr;
        f.lastSource = f.last ? dynamic_cast<GCalcColumnSource*>(f.last->GetDataSourcePtr()) : nullptr;
    };
    bool computed = true;
    BenchBesideLimit::RunBesideLimit(
        state,
        [&]
        {
            open(calculated);
            computed = computed && f.lastSource && f.last->GetNumCells() == kRows;
        },
        [&]
        {
            open(plain);
            if (f.lastSource)
                OneColumnTimesAll(f, columns);
        },
        6);
    if (!computed)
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
