// Copying and pasting a graph with its data: a graph of three columns
// against time, its data set 4 columns x 1,000,000 rows. The copy puts the
// page-object text (with the data set) and the bitmap on the clipboard; the
// paste reads it back from the clipboard as coming from another document, so
// the data set and its columns are read and renumbered.
//
// Beside them, in the same run and in turns with them, their limits: saving
// the same data set through the document writer into a file (for the copy)
// and opening that file (for the paste). `ratio` is the median of the path's
// times over the median of the limit's, `ratio_allowed` what it must stay
// within. The copy's memory: the peak resident size it added (copy_peak_MB)
// beside the bytes it put on the clipboard (clipboard_MB), their ratio
// (peak_ratio) and what that must stay within, for the graph as the user
// copies it: shown, so drawn once by the page window. undrawn_peak_ratio is
// the same for a graph never drawn, whose copy builds the traces' drawing
// for its bitmap (and keeps it for the window), held to the same.
#include "BenchBesideLimit.h"
#include "BenchFixture.h"
#include "CWinChildView.h"
#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "CWinXPage.h"
#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GFileRef.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GQZTStream.h"
#include "GTextUtils.h"
#include "GTopLevelObjectFactory.h"
#include "GUIGraphCartesian.h"
#include "PlatformClipboard.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <list>
#include <string>
#include <vector>

namespace
{
constexpr std::uint32_t kRows = 1000000;
constexpr double kCopyRatioAllowed = 1.5;
constexpr double kPasteRatioAllowed = 1.5;
constexpr double kPeakRatioAllowed = 1.5;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> seconds)
{
    std::sort(seconds.begin(), seconds.end());
    const std::size_t n = seconds.size();
    return n == 0 ? 0 : n % 2 == 1 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2;
}

// A field of /proc/self/status in MB ("VmRSS", "VmHWM").
double StatusMB(const char* field)
{
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(field) + ":";
    for (std::string line; std::getline(status, line);)
        if (line.rfind(prefix, 0) == 0)
            return std::strtod(line.c_str() + prefix.size(), nullptr) * 1024 / 1e6;
    return 0;
}

// Resets the peak resident size to the present size.
void ResetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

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
        dataSet = BenchFixture::AddDataSet(world);
        const std::vector<GColumn*> columns = BenchFixture::AddRunColumns(dataSet, kRows);
        graph = dynamic_cast<GUIGraphCartesian*>(GDocument::CreateGUIObjectOfType(70, page));
        graph->SetXBounds(GRealRect(1, 1, 6, 5));
        page->InsertObject(graph, 0, false);
        graph->SetBaseColumnID(columns[0]->GetID(), false);
        for (int c = 1; c < BenchFixture::kRunColumns; ++c)
            graph->AddTrace(columns[c]->GetID(), columns[0]->GetID());
    }

    std::wstring DocumentPath() const { return (folder / "data_set.tvrk").wstring(); }

    // The limit of the copy: the data set saved through the document writer.
    void SaveDataSet()
    {
        GFileRef ref(DocumentPath(), 0);
        ref.OSOpenFStream(GFileRef::kOut, false);
        std::wostream& stream = *ref.GetStream();
        stream.precision(12);
        GFileIO::sNestingDepth = 0;
        dataSet->WriteToXDUDStream(stream);
        ref.CloseFStream();
    }

    // The limit of the paste: that file opened; the rows read.
    std::uint32_t OpenDataSet()
    {
        GFileRef ref(DocumentPath(), 0);
        ref.OSOpenFStream(GFileRef::kIn, false);
        GFileIO reader(*ref.GetStream(), 0, L"bench");
        reader.GetNextTag(); // DataSet
        auto* read = new GDataSet(brain->GetDataWorld());
        read->ReadFromFile(reader);
        std::uint32_t rows = 0;
        for (int id : read->GetColumnIDs(true))
            rows += read->GetColumn(id)->GetNumCells();
        ref.CloseFStream();
        delete read;
        return rows;
    }

    // The bytes of page-object text the clipboard holds.
    static double ClipboardBytes()
    {
        QByteArray bytes;
        if (PlatformClipboard::Open(nullptr))
        {
            PlatformClipboard::GetByteArray(CWinChildView::GetGUIObjectsClipboardFormat(), &bytes);
            PlatformClipboard::Close();
        }
        return static_cast<double>(bytes.size());
    }

    CWinTarn* app;
    CWinMainFrame* frame;
    GApplicationBrain* brain;
    GDataSet* dataSet = nullptr;
    GUIGraphCartesian* graph = nullptr;
    std::filesystem::path folder;
};

Fixture& GetFixture()
{
    static Fixture* fixture = new Fixture;
    return *fixture;
}

void Report(benchmark::State& state, const std::vector<double>& path, const std::vector<double>& limit,
            double allowed)
{
    state.counters["median_ms"] = Median(path) * 1000;
    state.counters["limit_ms"] = Median(limit) * 1000;
    BenchBesideLimit::HoldToLimit(state, "ratio", Median(path) / Median(limit), allowed);
}

// The peak resident size one copy of the graph adds, in MB; false when it
// was not copied.
bool CopyGraph(Fixture& fixture, GPage* page, double& peakGain)
{
    // What an earlier copy left on the clipboard is not this copy's.
    QGuiApplication::clipboard()->clear();
    ResetPeakResident();
    const double before = StatusMB("VmRSS");
    const bool copied = page->PageObjectsToClipboard({fixture.graph});
    peakGain = std::max(peakGain, StatusMB("VmHWM") - before);
    return copied;
}

void BM_CopyGraphWithData(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    fixture.Fill();
    GPage* page = fixture.brain->GetDocument()->GetCurrentPage();
    // A graph never drawn: the copy's bitmap builds the traces' drawing
    // (kept for the window), which a graph the user sees and selects to copy
    // already has.
    double undrawnPeakGain = 0;
    CopyGraph(fixture, page, undrawnPeakGain);
    fixture.Fill();
    {
        // A new graph shown on the page, whole, in a window of 1600 x 1000
        // pixels, its messages delivered first as the window's loop does.
        page->SetXBounds(GRealRect(0, 0, 16, 10));
        BenchFixture::Settle();
        QImage image(1600, 1000, QImage::Format_RGB32);
        QPainter painter(&image);
        page->OSGetWindow()->OnDraw(&painter, QRect(0, 0, image.width(), image.height()));
    }
    std::vector<double> copies, saves;
    double peakGain = 0;
    for (auto _ : state)
    {
        Clock::time_point start = Clock::now();
        const bool copied = CopyGraph(fixture, page, peakGain);
        copies.push_back(Seconds(start));
        state.SetIterationTime(copies.back());
        if (!copied)
            state.SkipWithError("not copied");
        start = Clock::now();
        fixture.SaveDataSet();
        saves.push_back(Seconds(start));
    }
    Report(state, copies, saves, kCopyRatioAllowed);
    const double clipboardMB = Fixture::ClipboardBytes() / 1e6;
    state.counters["clipboard_MB"] = clipboardMB;
    state.counters["copy_peak_MB"] = peakGain;
    BenchBesideLimit::HoldToLimit(state, "peak_ratio", clipboardMB > 0 ? peakGain / clipboardMB : 0, kPeakRatioAllowed);
    BenchBesideLimit::HoldToLimit(state, "undrawn_peak_ratio", clipboardMB > 0 ? undrawnPeakGain / clipboardMB : 0,
                                  kPeakRatioAllowed);
}

void BM_PasteGraphWithData(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    fixture.Fill();
    GDocument* document = fixture.brain->GetDocument();
    GPage* page = document->GetCurrentPage();
    page->PageObjectsToClipboard({fixture.graph});
    fixture.SaveDataSet();
    // From another document: the data set and its columns come along.
    document->SetFileIDString(L"another document");
    GDataWorld* world = fixture.brain->GetDataWorld();
    std::vector<double> pastes, opens;
    std::uint32_t rows = 0;
    std::uint32_t pastedCells = 0;
    for (auto _ : state)
    {
        const std::size_t dataSets = static_cast<std::size_t>(world->GetChildCount());
        Clock::time_point start = Clock::now();
        page->PasteFromClipboard();
        pastes.push_back(Seconds(start));
        state.SetIterationTime(pastes.back());
        if (static_cast<std::size_t>(world->GetChildCount()) != dataSets + 1)
            state.SkipWithError("no data set pasted");
        // Every cell came over, not only a data set.
        pastedCells = 0;
        if (auto* pasted = dynamic_cast<GDataSet*>(world->GetChildPtrFromIndex(world->GetChildCount() - 1)))
            for (int id : pasted->GetColumnIDs(true))
                pastedCells += pasted->GetColumn(id)->GetNumCells();
        if (pastedCells != 4 * kRows)
            state.SkipWithError("the paste lost cells");
        GMessenger::DeliverAllPendingMessages();
        // Back to the one graph and data set.
        while (page->GetChildCount() > 1)
            GStdObject::DeleteChildByID(page, page->GetChildPtrFromIndex(page->GetChildCount() - 1)->GetID());
        while (world->GetChildCount() > 1)
            GStdObject::DeleteChildByID(world,
                                        world->GetChildPtrFromIndex(world->GetChildCount() - 1)->GetID());
        fixture.brain->ClearUndoAndRedo();
        start = Clock::now();
        rows = fixture.OpenDataSet();
        opens.push_back(Seconds(start));
    }
    if (rows != 4 * kRows)
        state.SkipWithError("the limit lost rows");
    Report(state, pastes, opens, kPasteRatioAllowed);
    state.counters["clipboard_MB"] = Fixture::ClipboardBytes() / 1e6;
    state.counters["cells_pasted"] = pastedCells;
}
} // namespace

BENCHMARK(BM_CopyGraphWithData)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_PasteGraphWithData)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
