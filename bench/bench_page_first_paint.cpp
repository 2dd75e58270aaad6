// What the user waits for after opening a large document: a page with a graph
// of four traces of 1,000,000 rows each against time and a table of the data
// set is opened (untimed), the messages the open posted are delivered and the
// page is painted by its page window into a 1920 by 1080 image, the first
// paint of the opened page (`median_ms`, messages and paint together;
// `paint_ms` the paint alone). It must stay within `goal_ms`.
//
// Beside it, in the same run and in turns with it, the limit: the same page
// repainted once one 1,000,000-point trace has dropped its cached drawing,
// the cost of converting and drawing that trace alone (`limit_ms`).
#include "BenchBesideLimit.h"
#include "BenchFixture.h"
#include "CWinXPage.h"
#include "GDocument.h"
#include "GFileRef.h"
#include "GPage.h"
#include "GTopLevelObjectFactory.h"
#include "GUIGraphCartesian.h"
#include "GUITable.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <vector>

namespace
{
constexpr std::uint32_t kRows = 1000000;
constexpr int kTraces = 4;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr double kGoalMilliseconds = 100;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::filesystem::path Folder()
{
    return std::filesystem::temp_directory_path() / "bench_page_first_paint";
}

std::filesystem::path DocumentPath()
{
    return Folder() / "Big page.tvrk";
}

struct Fixture
{
    Fixture()
    {
        std::filesystem::remove_all(Folder());
        app = BenchFixture::StartApplication("bench_page_first_paint", Folder() / "hives");
        BenchFixture::StartMainFrame(app);
        brain = new GApplicationBrain(GTopLevelObjectFactory());
        BenchFixture::UseClassicNumbers(brain);
        WriteDocument();
    }

    // Time and four signals, a graph of the signals against time on the
    // upper part of a 19.2 by 10.8 inch page and a table of all five below
    // it, saved as the program saves it.
    void WriteDocument()
    {
        GDataWorld* world = brain->GetDataWorld();
        world->DeleteAllDataSets();
        GDataSet* set = BenchFixture::AddDataSet(world, L"Run 1");
        GColumn* time = BenchFixture::AddColumn(set, L"Time", L"s");
        time->ReserveMoreCells(kRows);
        for (std::uint32_t i = 0; i < kRows; ++i)
            time->AppendValue(i * 0.001);
        std::vector<GColumn*> signals;
        for (int t = 0; t < kTraces; ++t)
        {
            GColumn* y = BenchFixture::AddColumn(set, (L"Signal " + std::to_wstring(t + 1)).c_str(), L"V");
            y->ReserveMoreCells(kRows);
            for (std::uint32_t i = 0; i < kRows; ++i)
                y->AppendValue(5.0 + 3.0 * std::sin(i * 0.0003 * (t + 1)) + 0.5 * std::sin(i * 1.7));
            signals.push_back(y);
        }
        GPage* page = brain->GetDocument()->GetCurrentPage();
        page->DeleteAllChildren();
        page->SetXBounds(GRealRect(0, 0, kWidth / 100.0, kHeight / 100.0));
        auto* graph = dynamic_cast<GUIGraphCartesian*>(GDocument::CreateGUIObjectOfType(70, page));
        page->InsertObject(graph, 0, false);
        graph->SetXBounds(GRealRect(0.2, 0.2, 13.0, 10.6));
        graph->SetBaseColumnID(time->GetID(), false);
        for (GColumn* y : signals)
            graph->AddTrace(y->GetID(), time->GetID());
        auto* table = dynamic_cast<GUITable*>(GDocument::CreateGUIObjectOfType(73, page));
        page->InsertObject(table, 0, false);
        table->SetXBounds(GRealRect(13.2, 0.2, 19.0, 10.6));
        table->InsertColumn(time->GetID(), 0, true);
        for (GColumn* y : signals)
            table->InsertColumn(y->GetID(), 0, true);
        const GFileRef file(DocumentPath().wstring(), 0);
        brain->GetDocument()->DoSaveCurrentFile(0, false, &file, L"", true, true);
    }

    // Opens the document afresh: its page and objects are new, nothing of
    // their drawing is cached yet.
    bool Open()
    {
        GDocument* document = brain->GetDocument();
        document->SetModified(false);
        const GFileRef file(DocumentPath().wstring(), 0);
        return document->OpenFile(&file, false, L"", false);
    }

    GPage* Page() { return brain->GetDocument()->GetCurrentPage(); }

    CWinTarn* app = nullptr;
    GApplicationBrain* brain = nullptr;
};

Fixture& GetFixture()
{
    static Fixture* fixture = new Fixture;
    return *fixture;
}

void PaintPage(GPage* page, QImage& image)
{
    QPainter painter(&image);
    page->OSGetWindow()->OnDraw(&painter, QRect(0, 0, kWidth, kHeight));
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
}

// The first graph of the page, and one of its traces' columns.
GUIGraph2D* GraphOf(GPage* page)
{
    for (int i = 0; i < page->GetChildCount(); ++i)
        if (auto* graph = dynamic_cast<GUIGraph2D*>(page->GetChildPtrFromIndex(i)))
            return graph;
    return nullptr;
}

void BM_BigPageFirstPaintAfterOpen(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    std::vector<double> firsts, paints, limits;
    for (auto _ : state)
    {
        state.PauseTiming();
        if (!fixture.Open())
            state.SkipWithError("not opened");
        GPage* page = fixture.Page();
        if (!page->OSGetWindow())
            state.SkipWithError("no page window");
        state.ResumeTiming();

        const Clock::time_point start = Clock::now();
        BenchFixture::Settle();
        const Clock::time_point paintStart = Clock::now();
        PaintPage(page, image);
        paints.push_back(Seconds(paintStart));
        firsts.push_back(Seconds(start));
        state.SetIterationTime(firsts.back());

        // The limit: one trace's cached drawing dropped (the first signal),
        // the page repainted.
        GUIGraph2D* graph = GraphOf(page);
        const std::vector<int> columns = fixture.brain->GetDataWorld()->GetColumnIDs();
        if (!graph || columns.size() < 2)
            state.SkipWithError("no graph");
        const Clock::time_point limitStart = Clock::now();
        if (graph && columns.size() >= 2)
            graph->InvalidateColumnCache(columns[1]);
        PaintPage(page, image);
        limits.push_back(Seconds(limitStart));
    }
    state.counters["median_ms"] = BenchBesideLimit::Median(firsts) * 1000;
    state.counters["paint_ms"] = BenchBesideLimit::Median(paints) * 1000;
    state.counters["limit_ms"] = BenchBesideLimit::Median(limits) * 1000;
    state.counters["goal_ms"] = kGoalMilliseconds;
    state.SetLabel("goal: 100 ms; limit: one trace's cached drawing dropped, the page repainted");
}
BENCHMARK(BM_BigPageFirstPaintAfterOpen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
} // namespace
