// The page a collection shows, from its first tick: one graph of four
// traces over time beside a table of the same five columns, on a 1920 by
// 1080 page painted by its page window. The run holds 10,000 or 1,000,000
// points when the page first shows it (painted once, as the page stands
// when the collection starts); each tick then appends 30 rows to every
// column, the columns announce them as a collection does, and the page is
// repainted. Every repaint must fit a 16 ms frame: `worst_ms` (the slowest
// tick) and `first_ms` stand beside `frame_ms`; `ratio` is worst_ms over the
// frame. Each size has a page, a graph and a table of its own.
#include "BenchBesideLimit.h"
#include "BenchFixture.h"
#include "CWinXPage.h"
#include "GDocument.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GTopLevelObjectFactory.h"
#include "GUIGraphCartesian.h"
#include "GUITable.h"
#include "SColumnRowRange.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kTraces = 4;
constexpr std::uint32_t kRowsPerTick = 30;
constexpr int kTicks = 60;
// A timed collection reserves its run's rows in its columns when it starts.
constexpr std::uint32_t kRowsAppended = kTicks * kRowsPerTick;
constexpr double kFrameMs = 16;

double Trace(int trace, std::uint32_t row)
{
    return 5.0 + 3.0 * std::sin(row * 0.0003 * (trace + 1)) + 0.5 * std::sin(row * 1.7);
}

struct Application
{
    Application()
    {
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "bench_collection_page";
        std::filesystem::remove_all(folder);
        app = BenchFixture::StartApplication("bench_collection_page", folder / "hives");
        BenchFixture::StartMainFrame(app);
        brain = new GApplicationBrain(GTopLevelObjectFactory());
        BenchFixture::UseClassicNumbers(brain);
    }
    CWinTarn* app = nullptr;
    GApplicationBrain* brain = nullptr;
};

Application& GetApplication()
{
    static Application* application = new Application;
    return *application;
}

// A run of `points` rows shown on a page of its own.
struct Run
{
    Run(Application& application, std::uint32_t points)
    {
        GDocument* document = application.brain->GetDocument();
        page = document->CreatePage();
        document->InsertObject(page, 0, false);
        // Shown, as the page a collection draws on is.
        document->SetCurrentPageIndex(document->GetPageNumber(page->GetID()) - 1, true);
        page->SetXBounds(GRealRect(0, 0, kWidth / 100.0, kHeight / 100.0));
        const std::wstring name = L"Run " + std::to_wstring(points);
        GDataSet* set = BenchFixture::AddDataSet(application.brain->GetDataWorld(), name.c_str());
        time = BenchFixture::AddColumn(set, L"Time", L"s");
        time->ReserveMoreCells(points + kRowsAppended);
        for (std::uint32_t row = 0; row < points; ++row)
            time->AppendValue(row * 0.001);
        // Made as the document makes them, with their off-screen bitmaps.
        auto* graph = dynamic_cast<GUIGraphCartesian*>(GDocument::CreateGUIObjectOfType(70, page));
        page->InsertObject(graph, 0, false);
        graph->SetXBounds(GRealRect(0.2, 0.2, 11.8, 10.6));
        auto* table = dynamic_cast<GUITable*>(GDocument::CreateGUIObjectOfType(73, page));
        page->InsertObject(table, 0, false);
        table->SetXBounds(GRealRect(12.0, 0.2, 19.0, 10.6));
        table->InsertColumn(time->GetID(), 0, true);
        for (int t = 0; t < kTraces; ++t)
        {
            GColumn* y = BenchFixture::AddColumn(set, (L"Signal " + std::to_wstring(t + 1)).c_str(), L"V");
            y->ReserveMoreCells(points + kRowsAppended);
            for (std::uint32_t row = 0; row < points; ++row)
                y->AppendValue(Trace(t, row));
            y->SetPointStyle(0);
            graph->AddTrace(y->GetID(), time->GetID());
            table->InsertColumn(y->GetID(), 0, true);
            columns.push_back(y);
        }
        graph->SetXMin(0);
        graph->SetXMax(points * 0.0012 + 1);
        graph->SetValueAxisMin(0);
        graph->SetValueAxisMax(10);
    }

    void Paint(QImage& image) const
    {
        QPainter painter(&image);
        page->OSGetWindow()->OnDraw(&painter, QRect(0, 0, kWidth, kHeight));
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }

    // One tick: the rows appended, announced column by column, the page
    // repainted.
    void Tick(QImage& image)
    {
        const std::uint32_t first = time->GetNumCells();
        for (std::uint32_t row = first; row < first + kRowsPerTick; ++row)
        {
            time->AppendValue(row * 0.001);
            for (int t = 0; t < kTraces; ++t)
                columns[t]->AppendValue(Trace(t, row));
        }
        for (GColumn* column : {time, columns[0], columns[1], columns[2], columns[3]})
        {
            SColumnRowRange appended{column->GetID(), static_cast<std::int32_t>(first),
                                     static_cast<std::int32_t>(first + kRowsPerTick - 1), true};
            column->Broadcast(95, &appended);
        }
        GMessenger::DeliverAllPendingMessages();
        Paint(image);
    }

    GPage* page = nullptr;
    GColumn* time = nullptr;
    std::vector<GColumn*> columns;
};

void BM_CollectionPageEveryTick(benchmark::State& state)
{
    Application& application = GetApplication();
    Run run(application, static_cast<std::uint32_t>(state.range(0)));
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    run.Paint(image); // the page as the collection finds it
    using Clock = std::chrono::steady_clock;
    std::vector<double> tickSeconds;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        run.Tick(image);
        tickSeconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        state.SetIterationTime(tickSeconds.back());
    }
    const double worst = *std::max_element(tickSeconds.begin(), tickSeconds.end()) * 1000;
    state.counters["first_ms"] = tickSeconds.front() * 1000;
    state.counters["worst_ms"] = worst;
    state.counters["median_ms"] = BenchBesideLimit::Median(tickSeconds) * 1000;
    state.counters["frame_ms"] = kFrameMs;
    BenchBesideLimit::HoldToLimit(state, "ratio", worst / kFrameMs, 1);
}
BENCHMARK(BM_CollectionPageEveryTick)
    ->Arg(10000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kTicks);
} // namespace
