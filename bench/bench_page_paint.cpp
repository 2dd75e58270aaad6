// The view's repaint after a collection tick: a page of ten graphs, each a
// trace of 100,000 points, painted by its page window into a 1920 by 1080
// image through the page's off-screen bitmap. Each tick appends 100 rows to
// every column, tells each graph, and paints the page; beside it, in turns
// with it, a bare QPainter fill of the same image. The page must be painted
// within a 16 ms frame.
#include "BenchBesideLimit.h"
#include "BenchFixture.h"
#include "CWinXPage.h"
#include "GDocument.h"
#include "GPage.h"
#include "GTopLevelObjectFactory.h"
#include "GUIGraphCartesian.h"
#include "SColumnRowRange.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <vector>

namespace
{
// Rows in each column before the first tick. The constructor reserves twice this, so 100,000 more
// rows, or 1,000 ticks of 100, fit in the space reserved.
constexpr std::uint32_t kPoints = 100000;
constexpr int kGraphs = 10;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// Stays between 1.5 and 8.5, inside the value axis of 0 to 10 set on each graph. The slow term
// differs from graph to graph; the fast one makes neighbouring rows jump, so a trace is not a
// smooth line.
double Wave(int graph, std::uint32_t i)
{
    return 5.0 + 3.0 * std::sin(i * 0.0003 * (graph + 1)) + 0.5 * std::sin(i * 1.7);
}

struct Fixture
{
    Fixture()
    {
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "bench_page_paint";
        // Cleared before the application starts, so that hives left by an earlier run do not carry
        // over into this one.
        std::filesystem::remove_all(folder);
        app = BenchFixture::StartApplication("bench_page_paint", folder / "hives");
        BenchFixture::StartMainFrame(app);
        brain = new GApplicationBrain(GTopLevelObjectFactory());
        BenchFixture::UseClassicNumbers(brain);
        GDataSet* set = BenchFixture::AddDataSet(brain->GetDataWorld(), L"Run 1");
        time = BenchFixture::AddColumn(set, L"Time", L"s");
        time->ReserveMoreCells(2 * kPoints);
        for (std::uint32_t i = 0; i < kPoints; ++i)
            time->AppendValue(i * 0.001);
        page = brain->GetDocument()->GetCurrentPage();
        // 100 pixels to the unit: 1920 by 1080 becomes a page of 19.2 by 10.8, and each graph gets
        // 3.84 by 5.4.
        page->SetXBounds(GRealRect(0, 0, kWidth / 100.0, kHeight / 100.0));
        // Five across, two down.
        const double width = kWidth / 100.0 / 5;
        const double height = kHeight / 100.0 / 2;
        for (int g = 0; g < kGraphs; ++g)
        {
            GColumn* y = BenchFixture::AddColumn(set, (L"Signal " + std::to_wstring(g + 1)).c_str(), L"V");
            y->ReserveMoreCells(2 * kPoints);
            for (std::uint32_t i = 0; i < kPoints; ++i)
                y->AppendValue(Wave(g, i));
            y->SetPointStyle(0);
            // Made as the document makes it, with its off-screen bitmaps.
            auto* graph = dynamic_cast<GUIGraphCartesian*>(GDocument::CreateGUIObjectOfType(70, page));
            page->InsertObject(graph, 0, false);
            // Graph 7, for example, is in column 2 of row 1: left 7.68, top 5.4.
            const double left = (g % 5) * width;
            const double top = (g / 5) * height;
            graph->SetXBounds(GRealRect(left, top, left + width, top + height));
            graph->AddTrace(y->GetID(), time->GetID());
            graph->SetXMin(0);
            // The axis ends at 120 while the first rows end at 99.999. A tick adds 0.1, so 200
            // ticks fit before new points pass the right edge.
            graph->SetXMax(kPoints * 0.0012);
            graph->SetValueAxisMin(0);
            graph->SetValueAxisMax(10);
            columns.push_back(y);
            graphs.push_back(graph);
        }
    }

    CWinTarn* app = nullptr;
    GApplicationBrain* brain = nullptr;
    GPage* page = nullptr;
    GColumn* time = nullptr;
    // columns[g] is the signal that graphs[g] draws; both benchmarks rely on this shared index.
    std::vector<GColumn*> columns;
    std::vector<GUIGraphCartesian*> graphs;
};

Fixture& GetFixture()
{
    // Built on the first call and never deleted. Both benchmarks share it, so rows appended by one
    // are still there for the other.
    static Fixture* fixture = new Fixture;
    return *fixture;
}

void PaintPage(Fixture& fixture, QImage& image)
{
    QPainter painter(&image);
    fixture.page->OSGetWindow()->OnDraw(&painter, QRect(0, 0, kWidth, kHeight));
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
}

void Fill(QImage& image)
{
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, kWidth, kHeight), Qt::white);
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
}

void BM_PageRepaintAfterCollectionTick(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QImage plain(kWidth, kHeight, QImage::Format_RGB32);
    PaintPage(fixture, image); // every cache and bitmap made once
    // Read from the column rather than taken from kPoints, so a repeated run goes on after the
    // rows already appended and time keeps rising.
    std::uint32_t next = fixture.time->GetNumCells();
    using Clock = std::chrono::steady_clock;
    std::vector<double> tickSeconds;
    std::vector<double> fillSeconds;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        // The first new row of this tick, kept because next moves on while appending.
        const std::uint32_t first = next;
        for (int k = 0; k < 100; ++k, ++next)
        {
            fixture.time->AppendValue(next * 0.001);
            for (int g = 0; g < kGraphs; ++g)
                fixture.columns[g]->AppendValue(Wave(g, next));
        }
        for (int g = 0; g < kGraphs; ++g)
        {
            // Both ends are inclusive, hence next - 1: the first tick covers rows 100000 to
            // 100099. It is built after all the columns have grown, so the rows it names exist in
            // time and signal alike.
            SColumnRowRange appended{fixture.columns[g]->GetID(), static_cast<std::int32_t>(first),
                                     static_cast<std::int32_t>(next - 1), true};
            fixture.graphs[g]->Message(95, &appended);
        }
        PaintPage(fixture, image);
        tickSeconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        // Only this manual time is reported for the iteration, so the fill below does not count
        // towards it.
        state.SetIterationTime(tickSeconds.back());
        const Clock::time_point fillStart = Clock::now();
        Fill(plain);
        fillSeconds.push_back(std::chrono::duration<double>(Clock::now() - fillStart).count());
    }
    state.counters["median_ms"] = BenchBesideLimit::Median(tickSeconds) * 1000;
    state.counters["fill_ms"] = BenchBesideLimit::Median(fillSeconds) * 1000;
    state.counters["frame_ms"] = 16;
    state.SetLabel("limit a 16 ms frame; beside it: a bare fill of the same image");
}
BENCHMARK(BM_PageRepaintAfterCollectionTick)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

// The first paint of the page: every trace fetched and converted, every
// graph's bitmap drawn.
void BM_PageFirstPaint(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state)
    {
        // Dropped in every iteration, inside the timed loop; otherwise later paints could reuse
        // the points cached by the one before.
        for (int g = 0; g < kGraphs; ++g)
            fixture.graphs[g]->InvalidateColumnCache(fixture.columns[g]->GetID());
        PaintPage(fixture, image);
    }
}
BENCHMARK(BM_PageFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace
