// What the user waits for after opening a large document: a page with a graph
// of four traces of 1,000,000 rows each against time and a table of the data
// set is opened (untimed) in a main window shown at 1920 by 1080, the
// messages the open posted are delivered and the window system's events
// handled, among them the page window's paint at the window's size: the
// first paint of the opened page (`median_ms`, messages and paint together;
// `paint_ms` from the start of that paint on). Were the window not painted
// whole by then, the page is painted as its window paints itself, and that
// counts too. It must stay within `goal_ms`.
//
// A zoom's redraw (BM_ZoomRedraw): the same page, its graph's X axis set to
// the middle half of the run and back by turns, each time redrawn and
// painted as its window paints itself; it must stay within 200 ms. The
// memory of a page of four traces of 10,000,000 rows and their table
// (BM_PageMemory, in a fresh process: this program run with --page-memory):
// the resident size the data set, the graph and the table added once the
// page was painted, beside the bytes of the cells (5 columns of 8 bytes a
// row); `memory_ratio` must stay within 1.5.
//
// Beside it, in the same run and in turns with it, the limit: the same page
// redrawn once one 1,000,000-point trace has dropped its cached points, the
// graph drawing its four traces again with one of them fetched and converted
// anew (`limit_ms`).
#include "BenchBesideLimit.h"
#include "BenchFixture.h"
#include "CWinXPage.h"
#include "GColumn.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GFileRef.h"
#include "GPage.h"
#include "GTopLevelObjectFactory.h"
#include "GUIGraphCartesian.h"
#include "GUITable.h"

#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr std::uint32_t kRows = 1000000;
constexpr int kTraces = 4;
// The main window; the page window is what its frame leaves.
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

// The paint events a window gets: how many, what they cover and when the
// first began.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget* window) : mWindow(window) { window->installEventFilter(this); }
    ~PaintWatch() override { mWindow->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == mWindow && event->type() == QEvent::Paint)
        {
            if (paints++ == 0)
                firstStart = Clock::now();
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
    bool PaintedWhole() const { return paints > 0 && painted.contains(mWindow->rect()); }

    int paints = 0;
    QRegion painted;
    Clock::time_point firstStart;

private:
    QWidget* mWindow;
};

// Painted as the page window paints itself, at its size.
void PaintPage(GPage* page, QImage& image)
{
    const QWidget* window = page->OSGetWindow()->GetWindow();
    if (image.size() != window->size())
        image = QImage(window->size(), QImage::Format_RGB32);
    QPainter painter(&image);
    page->OSGetWindow()->OnDraw(&painter, QRect(QPoint(0, 0), window->size()));
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
}

// Time and four signals of the rows, a graph of the signals against time on
// the left two thirds of the window's page and a table of all five on the
// right, scaled to the run as a graph is at the end of a collection (its
// axes laid out by a first paint). The graph.
GUIGraphCartesian* BuildPage(GApplicationBrain* brain, std::uint32_t rows)
{
    GDataWorld* world = brain->GetDataWorld();
    world->DeleteAllDataSets();
    GDataSet* set = BenchFixture::AddDataSet(world, L"Run 1");
    GColumn* time = BenchFixture::AddColumn(set, L"Time", L"s");
    time->ReserveMoreCells(rows);
    for (std::uint32_t i = 0; i < rows; ++i)
        time->AppendValue(i * 0.001);
    std::vector<GColumn*> signals;
    for (int t = 0; t < kTraces; ++t)
    {
        GColumn* y = BenchFixture::AddColumn(set, (L"Signal " + std::to_wstring(t + 1)).c_str(), L"V");
        y->ReserveMoreCells(rows);
        for (std::uint32_t i = 0; i < rows; ++i)
            y->AppendValue(5.0 + 3.0 * std::sin(i * 0.0003 * (t + 1)) + 0.5 * std::sin(i * 1.7));
        signals.push_back(y);
    }
    GPage* page = brain->GetDocument()->GetCurrentPage();
    page->DeleteAllChildren();
    const GRealRect shape = page->GetXBounds();
    const double w = shape.Width();
    const double h = shape.Height();
    auto* graph = dynamic_cast<GUIGraphCartesian*>(GDocument::CreateGUIObjectOfType(70, page));
    page->InsertObject(graph, 0, false);
    graph->SetXBounds(GRealRect(0.01 * w, 0.02 * h, 0.68 * w, 0.98 * h));
    graph->SetBaseColumnID(time->GetID(), false);
    for (GColumn* y : signals)
        graph->AddTrace(y->GetID(), time->GetID());
    auto* table = dynamic_cast<GUITable*>(GDocument::CreateGUIObjectOfType(73, page));
    page->InsertObject(table, 0, false);
    table->SetXBounds(GRealRect(0.69 * w, 0.02 * h, 0.99 * w, 0.98 * h));
    table->InsertColumn(time->GetID(), 0, true);
    for (GColumn* y : signals)
        table->InsertColumn(y->GetID(), 0, true);
    graph->DoAutoscale(5, nullptr);
    BenchFixture::Settle();
    return graph;
}

struct Fixture
{
    Fixture()
    {
        std::filesystem::remove_all(Folder());
        BenchFixture::UseScreenOfSize(Folder(), kWidth, kHeight);
        app = BenchFixture::StartApplication("bench_page_first_paint", Folder() / "hives");
        CWinMainFrame* frame = BenchFixture::StartMainFrame(app);
        // Shown as the program starts, before the brain measures the view:
        // maximised on the screen, the pages take the window's shape.
        frame->showMaximized();
        BenchFixture::Settle();
        brain = new GApplicationBrain(GTopLevelObjectFactory());
        BenchFixture::Settle();
        BenchFixture::UseClassicNumbers(brain);
        WriteDocument();
    }

    // The page BuildPage makes, painted once and autoscaled again, saved as
    // the program saves it.
    void WriteDocument()
    {
        GUIGraphCartesian* graph = BuildPage(brain, kRows);
        QImage image;
        PaintPage(brain->GetDocument()->GetCurrentPage(), image);
        graph->DoAutoscale(5, nullptr);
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
    QImage image;
    std::vector<double> firsts, paints, limits;
    int paintedBySystem = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        if (!fixture.Open())
            state.SkipWithError("not opened");
        GPage* page = fixture.Page();
        if (!page->OSGetWindow() || !page->OSGetWindow()->GetWindow())
        {
            state.SkipWithError("no page window");
            break;
        }
        auto watch = std::make_unique<PaintWatch>(page->OSGetWindow()->GetWindow());
        state.ResumeTiming();

        // The window system paints the shown page window as the messages
        // are delivered: that paint is the first one the user sees, and
        // painting the page once more afterwards would count a second.
        const Clock::time_point start = Clock::now();
        BenchFixture::Settle();
        Clock::time_point paintStart = watch->firstStart;
        if (watch->PaintedWhole())
            ++paintedBySystem;
        else
        {
            paintStart = Clock::now();
            PaintPage(page, image);
        }
        paints.push_back(Seconds(paintStart));
        firsts.push_back(Seconds(start));
        state.SetIterationTime(firsts.back());
        watch.reset();

        // The limit: one trace's cached points dropped (the first signal),
        // the graph redrawn.
        GUIGraph2D* graph = GraphOf(page);
        const std::vector<int> columns = fixture.brain->GetDataWorld()->GetColumnIDs();
        if (!graph || columns.size() < 2)
            state.SkipWithError("no graph");
        const Clock::time_point limitStart = Clock::now();
        if (graph && columns.size() >= 2)
        {
            graph->InvalidateColumnCache(columns[1]);
            graph->InvalidateAndRedraw();
        }
        PaintPage(page, image);
        limits.push_back(Seconds(limitStart));
    }
    state.counters["median_ms"] = BenchBesideLimit::Median(firsts) * 1000;
    state.counters["paint_ms"] = BenchBesideLimit::Median(paints) * 1000;
    state.counters["limit_ms"] = BenchBesideLimit::Median(limits) * 1000;
    state.counters["goal_ms"] = kGoalMilliseconds;
    // How many of the first paints were the window system's.
    state.counters["system_paints"] = paintedBySystem;
    const QSize size = image.size();
    state.counters["window_px"] = static_cast<double>(size.width()) * size.height();
    state.SetLabel("goal: 100 ms; limit: the graph redrawn with one trace's points fetched anew");
}
BENCHMARK(BM_BigPageFirstPaintAfterOpen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_ZoomRedraw(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    if (!fixture.Open())
        state.SkipWithError("not opened");
    GPage* page = fixture.Page();
    QImage image;
    BenchFixture::Settle();
    PaintPage(page, image);
    GUIGraph2D* graph = GraphOf(page);
    if (!graph)
    {
        state.SkipWithError("no graph");
        return;
    }
    const double last = (kRows - 1) * 0.001;
    std::vector<double> redraws;
    bool zoomed = false;
    for (auto _ : state)
    {
        zoomed = !zoomed;
        const Clock::time_point start = Clock::now();
        graph->SetXMin(zoomed ? last / 4 : 0);
        graph->SetXMax(zoomed ? 3 * last / 4 : last);
        graph->InvalidateAndRedraw();
        BenchFixture::Settle();
        PaintPage(page, image);
        redraws.push_back(Seconds(start));
        state.SetIterationTime(redraws.back());
    }
    BenchBesideLimit::HoldToLimit(state, "median_ms", BenchBesideLimit::Median(redraws) * 1000, 200);
}
BENCHMARK(BM_ZoomRedraw)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);

// A field of /proc/self/status in MB ("VmRSS").
double StatusMB(const char* field)
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    char line[256];
    double kB = 0;
    const std::size_t length = std::strlen(field);
    while (status && std::fgets(line, sizeof line, status))
        if (std::strncmp(line, field, length) == 0 && line[length] == ':')
            kB = std::strtod(line + length + 1, nullptr);
    if (status)
        std::fclose(status);
    return kB / 1024;
}

// The child: a page of four traces of `rows` rows against time and their
// table, painted once; prints the resident MB it added and the cells' MB.
int PageMemory(std::uint32_t rows)
{
    const std::filesystem::path folder = Folder() / "memory";
    std::filesystem::remove_all(folder);
    BenchFixture::UseScreenOfSize(folder, kWidth, kHeight);
    CWinTarn* app = BenchFixture::StartApplication("bench_page_first_paint", folder / "hives");
    CWinMainFrame* frame = BenchFixture::StartMainFrame(app);
    frame->showMaximized();
    BenchFixture::Settle();
    auto* brain = new GApplicationBrain(GTopLevelObjectFactory());
    BenchFixture::Settle();
    BenchFixture::UseClassicNumbers(brain);
    GDataWorld* world = brain->GetDataWorld();
    world->DeleteAllDataSets();
    GPage* page = brain->GetDocument()->GetCurrentPage();
    page->DeleteAllChildren();
    BenchFixture::Settle();
    QImage image;
    PaintPage(page, image);
    const double before = StatusMB("VmRSS");
    BuildPage(brain, rows);
    PaintPage(page, image);
    BenchFixture::Settle();
    const double after = StatusMB("VmRSS");
    std::printf("%f %f\n", after - before, 5.0 * 8 * rows / (1024 * 1024));
    std::fflush(stdout);
    std::_Exit(0);
}

void BM_PageMemory(benchmark::State& state)
{
    const auto rows = static_cast<std::uint32_t>(state.range(0));
    double added = 0, cells = 0;
    for (auto _ : state)
    {
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        const std::string command = "'" + self + "' --page-memory " + std::to_string(rows);
        std::FILE* child = ::popen(command.c_str(), "r");
        if (!child || std::fscanf(child, "%lf %lf", &added, &cells) != 2)
            state.SkipWithError("the child did not paint the page");
        if (child)
            ::pclose(child);
    }
    state.counters["added_MB"] = added;
    state.counters["cells_MB"] = cells;
    BenchBesideLimit::HoldToLimit(state, "memory_ratio", cells > 0 ? added / cells : 0, 1.5);
}
BENCHMARK(BM_PageMemory)->Arg(10000000)->Unit(benchmark::kMillisecond)->Iterations(1);

// A CSV of four columns of 1,000,000 rows opened as the command line and
// File > Open take it (imported into a new experiment, whose page graphs
// it), then the page's first paint: a file whose first column is dates and
// times (a column of texts, graphed by row) beside, in turns with it, the
// same file with a column of seconds. `ratio` is the medians' quotient and
// must stay within `ratio_allowed` (2): a column of texts on the graph costs
// about what a column of numbers does, whatever the rows.
std::filesystem::path WriteCSV(const char* name, bool dated)
{
    const std::filesystem::path path = Folder() / name;
    if (std::filesystem::exists(path))
        return path;
    std::string text = dated ? "Date,Position,Velocity,Temperature\n" : "Time,Position,Velocity,Temperature\n";
    char field[160];
    for (std::uint32_t row = 0; row < kRows; ++row)
    {
        const double t = row * 0.001;
        if (dated)
            std::snprintf(field, sizeof field, "2026-%02u-%02u %02u:%02u:%02u", 1 + row / 86400 / 28 % 12,
                          1 + row / 86400 % 28, row / 3600 % 24, row / 60 % 60, row % 60);
        else
            std::snprintf(field, sizeof field, "%.17g", t);
        text += field;
        std::snprintf(field, sizeof field, ",%.17g,%.17g,%.17g\n", 0.5 + 0.25 * std::sin(t), 0.25 * std::cos(t),
                      std::round((21.5 + std::sin(t / 10)) * 1000) / 1000);
        text += field;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file)
    {
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    return path;
}

void BM_DatedCSVOpenAndFirstPaint(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    const std::filesystem::path numeric = WriteCSV("numeric.csv", false);
    const std::filesystem::path dated = WriteCSV("dated.csv", true);
    QImage image;
    // Opened, its messages delivered and the page painted as the user sees
    // it; the seconds taken.
    auto openAndPaint = [&](const std::filesystem::path& path)
    {
        GDocument* document = fixture.brain->GetDocument();
        document->SetModified(false);
        const GFileRef file(path.wstring(), 0);
        const Clock::time_point start = Clock::now();
        const bool opened = document->OpenFile(&file, false, L"", false);
        GPage* page = fixture.Page();
        std::unique_ptr<PaintWatch> watch;
        if (page->OSGetWindow() && page->OSGetWindow()->GetWindow())
            watch = std::make_unique<PaintWatch>(page->OSGetWindow()->GetWindow());
        BenchFixture::Settle();
        if (!watch || !watch->PaintedWhole())
            PaintPage(page, image);
        const double seconds = Seconds(start);
        GDataWorld* world = fixture.brain->GetDataWorld();
        std::uint32_t cells = 0;
        for (int id : world->GetColumnIDs())
            cells += world->GetColumn(id)->GetNumCells();
        if (!opened || cells != 4 * kRows)
        {
            const std::string error = "not imported whole: " + std::to_string(cells) + " cells";
            state.SkipWithError(error.c_str());
        }
        return seconds;
    };
    openAndPaint(dated);
    std::vector<double> dates, numbers;
    for (auto _ : state)
    {
        dates.push_back(openAndPaint(dated));
        state.SetIterationTime(dates.back());
        numbers.push_back(openAndPaint(numeric));
    }
    state.counters["median_ms"] = BenchBesideLimit::Median(dates) * 1000;
    state.counters["limit_ms"] = BenchBesideLimit::Median(numbers) * 1000;
    BenchBesideLimit::HoldToLimit(state, "ratio", BenchBesideLimit::Median(dates) / BenchBesideLimit::Median(numbers),
                                  2.0);
    state.SetLabel("limit: the same CSV with a column of seconds for the dates");
}
BENCHMARK(BM_DatedCSVOpenAndFirstPaint)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--page-memory") == 0)
        return PageMemory(static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10)));
    return BenchFixture::RunBenchmarks(argc, argv);
}
