// Copying and pasting a graph with its data: a graph of three columns
// against time, its data set 4 columns x 1,000,000 rows. The copy puts the
// page-object text (with the data set) and the bitmap on the clipboard; the
// paste reads it back as coming from another document, so the data set and
// its columns are read and renumbered. The text's size is reported beside
// the times.
#include "BenchFixture.h"
#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GTopLevelObjectFactory.h"
#include "GUIGraphCartesian.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <list>
#include <string>
#include <vector>

namespace
{
constexpr std::uint32_t kRows = 1000000;

struct Fixture
{
    Fixture()
    {
        folder = std::filesystem::temp_directory_path() / "bench_page_clipboard";
        std::filesystem::remove_all(folder);
        app = BenchFixture::StartApplication("bench_page_clipboard", folder / "hives");
        frame = BenchFixture::StartMainFrame(app);
        brain = new GApplicationBrain(GTopLevelObjectFactory());
        BenchFixture::UseClassicNumbers(brain);
        Fill();
    }

    // One data set of four columns and a graph of the last three against
    // the first, alone on the current page.
    void Fill()
    {
        GDataWorld* world = brain->GetDataWorld();
        world->DeleteAllDataSets();
        GPage* page = brain->GetDocument()->GetCurrentPage();
        page->DeleteAllChildren();
        const std::vector<GColumn*> columns =
            BenchFixture::AddRunColumns(BenchFixture::AddDataSet(world), kRows);
        graph = new GUIGraphCartesian(page);
        graph->SetXBounds(GRealRect(1, 1, 6, 5));
        page->InsertObject(graph, 0, false);
        graph->SetBaseColumn(columns[0]->GetID(), false);
        for (int c = 1; c < BenchFixture::kRunColumns; ++c)
            graph->AddTrace(columns[c]->GetID(), columns[0]->GetID());
    }

    CWinTarn* app;
    CWinMainFrame* frame;
    GApplicationBrain* brain;
    GUIGraphCartesian* graph = nullptr;
    std::filesystem::path folder;
};

Fixture& GetFixture()
{
    static Fixture* fixture = new Fixture;
    return *fixture;
}

void BM_CopyGraphWithData(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    fixture.Fill();
    GPage* page = fixture.brain->GetDocument()->GetCurrentPage();
    for (auto _ : state)
        benchmark::DoNotOptimize(page->PageObjectsToClipboard({fixture.graph}));
    std::wstring text;
    page->OS_XGetClipboardText(text);
    state.counters["text_chars"] = static_cast<double>(text.size());
    state.counters["utf16_bytes"] = 2.0 * static_cast<double>(text.size() + 1);
}

void BM_PasteGraphWithData(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    fixture.Fill();
    GDocument* document = fixture.brain->GetDocument();
    GPage* page = document->GetCurrentPage();
    std::wstring text;
    page->PageObjectsToText({fixture.graph}, text);
    // From another document: the data set and its columns come along.
    document->SetFileIDString(L"another document");
    GDataWorld* world = fixture.brain->GetDataWorld();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(page->AcceptClipData(7, &text));
        state.PauseTiming();
        GMessenger::DeliverAllPendingMessages();
        // Back to the one graph and data set.
        while (page->GetChildCount() > 1)
            GStdObject::DeleteChildByID(page, page->GetChildPtrFromIndex(page->GetChildCount() - 1)->GetID());
        while (world->GetChildCount() > 1)
            GStdObject::DeleteChildByID(world,
                                        world->GetChildPtrFromIndex(world->GetChildCount() - 1)->GetID());
        state.ResumeTiming();
    }
    state.counters["text_chars"] = static_cast<double>(text.size());
    state.counters["cells_pasted"] = 4.0 * kRows;
}
} // namespace

BENCHMARK(BM_CopyGraphWithData)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_PasteGraphWithData)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
