// A graph of a fast collection: one trace of 1,000,000 points drawn as the
// graph's content onto a 1920 by 1080 image (19.2 by 10.8 inches at 100
// pixels per inch). Its content drawing must fit a 16 ms frame; beside it,
// in the same run and in turns with it, a plain QPainter polyline of the
// same device points. The collection tick appends 100 points to the trace
// and draws the content again, which must fetch and convert only those.
#include "BenchBesideLimit.h"
#include "BenchFixture.h"
#include "CPainterDC.h"
#include "GDocument.h"
#include "GPage.h"
#include "GTopLevelObjectFactory.h"
#include "GUIGraphCartesian.h"
#include "GXDrawingContext.h"
#include "SColumnRowRange.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <vector>

namespace
{
// Measures drawing a million-point trace into an off-screen image in three situations: unchanged
// data, a y column whose cache was just dropped, and 100 newly appended rows. The benchmarks share
// one application, graph and pair of columns, made on first use. Each drawing goes through
// DrawContent, which lays the graph out and paints it through a context mapping inches to pixels.
// The collection benchmark lengthens the shared columns, so whatever runs after it sees more rows.
constexpr std::uint32_t kPoints = 1000000;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// The value stays between 1.5 and 8.5, inside the fixture's value axis of 0 to 10. The fast term
// makes neighbouring points jump, so the trace is not a smooth line. Rows past kPoints simply
// continue the wave.
double Wave(std::uint32_t i)
{
    const double t = static_cast<double>(i) / kPoints;
    return 5.0 + 3.0 * std::sin(t * 30.0) + 0.5 * std::sin(i * 1.7);
}

// The context only borrows the device, so the caller's device must stay alive while the context
// draws.
GXDrawingContext ImageContext(CDC* device)
{
    GXDrawingContext context(true);
    // Maps 19.2 by 10.8 logical units onto 1920 by 1080 pixels, 100 pixels per unit, which the
    // resolution below has to match.
    context.SetTransformation(GRealRect(0, 0, kWidth / 100.0, kHeight / 100.0), GRealRect(0, 0, kWidth, kHeight));
    context.mResolution = 100;
    context.mDeviceContext = device;
    return context;
}

struct Fixture
{
    // The order matters: the application and main frame exist before the brain, and the columns
    // are filled before the graph takes them as a trace. Leftovers of an earlier run are removed
    // first.
    Fixture()
    {
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "bench_graph_trace";
        std::filesystem::remove_all(folder);
        app = BenchFixture::StartApplication("bench_graph_trace", folder / "hives");
        frame = BenchFixture::StartMainFrame(app);
        brain = new GApplicationBrain(GTopLevelObjectFactory());
        BenchFixture::UseClassicNumbers(brain);
        GDataSet* set = BenchFixture::AddDataSet(brain->GetDataWorld(), L"Run 1");
        x = BenchFixture::AddColumn(set, L"Time", L"s");
        y = BenchFixture::AddColumn(set, L"Position", L"m");
        x->ReserveMoreCells(kPoints);
        y->ReserveMoreCells(kPoints);
        for (std::uint32_t i = 0; i < kPoints; ++i)
        {
            x->AppendValue(i * 0.001);
            y->AppendValue(Wave(i));
        }
        y->SetPointStyle(0);
        GPage* page = brain->GetDocument()->GetCurrentPage();
        graph = new GUIGraphCartesian(page);
        page->InsertObject(graph, 0, false);
        graph->SetXBounds(GRealRect(0, 0, kWidth / 100.0, kHeight / 100.0));
        graph->AddTrace(y->GetID(), x->GetID());
        graph->SetXMin(0);
        // The data ends at 999.999, so the axis leaves room for 100,000 more rows, or 1,000 ticks
        // of 100. Appended points therefore land inside the plot without a change of axis.
        graph->SetXMax(1100);
        graph->SetValueAxisMin(0);
        graph->SetValueAxisMax(10);
    }

    CWinTarn* app = nullptr;
    CWinMainFrame* frame = nullptr;
    GApplicationBrain* brain = nullptr;
    GColumn* x = nullptr;
    GColumn* y = nullptr;
    GUIGraphCartesian* graph = nullptr;
};

Fixture& GetFixture()
{
    // Never deleted, so the objects last until the process ends and no teardown runs at exit.
    static Fixture* fixture = new Fixture;
    return *fixture;
}

void DrawContent(GUIGraph2D* graph, QImage& image)
{
    image.fill(Qt::white);
    QPainter painter(&image);
    CPainterDC device(&painter);
    GXDrawingContext context = ImageContext(&device);
    // The element areas are laid out for this context before drawing; DevicePoints does the same
    // before it converts points.
    graph->ResizeElementAreas(&context);
    graph->XDrawSelf(&context);
    // The device is a local of this function, so the context drops its pointer before both go out
    // of scope.
    context.mDeviceContext = nullptr;
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
}

// The same device points as the graph's trace, through a plain polyline.
QPolygon DevicePoints(Fixture& fixture)
{
    // The image only gives the context a device to work with; nothing here draws on it, so its
    // size need not match the graph.
    QImage scratch(16, 16, QImage::Format_RGB32);
    QPainter painter(&scratch);
    CPainterDC device(&painter);
    GXDrawingContext context = ImageContext(&device);
    fixture.graph->ResizeElementAreas(&context);
    QPolygon points;
    points.reserve(kPoints);
    const GRealRect bounds = fixture.graph->GetXBounds();
    for (std::uint32_t i = 0; i < kPoints; ++i)
    {
        // DataToLocal gives a position relative to the graph, so the graph's left and top are
        // added before the conversion to pixels. The x and y formulas must stay those that filled
        // the columns, or the two sides would draw different points.
        GRealPoint p = fixture.graph->DataToLocal(GRealPoint(i * 0.001, Wave(i)), false);
        p.x += bounds.left;
        p.y += bounds.top;
        const GIntPoint d = context.LogicalToDevice(p);
        points.append(QPoint(d.x, d.y));
    }
    return points;
}

void DrawPolyline(const QPolygon& points, QImage& image)
{
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // A pen of width 0 is cosmetic in Qt: one pixel wide whatever the transformation.
    painter.setPen(QPen(QColor(0, 0, 255), 0));
    painter.drawPolyline(points);
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
}

void BM_GraphContentMillionPointTrace(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    // Drawn once untimed, so the timed drawings do not include the first fetch of the points. The
    // polyline's points are likewise converted beforehand.
    DrawContent(fixture.graph, image);
    const QPolygon points = DevicePoints(fixture);
    QImage plain(kWidth, kHeight, QImage::Format_RGB32);
    BenchBesideLimit::RunBesideLimit(
        state, [&] { DrawContent(fixture.graph, image); }, [&] { DrawPolyline(points, plain); });
    state.counters["frame_ms"] = 16;
    state.SetLabel("limit 16 ms; beside it: a plain polyline of the same points");
}
BENCHMARK(BM_GraphContentMillionPointTrace)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

// The first drawing fetches and converts every point.
void BM_GraphContentMillionPointTraceRebuilt(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state)
    {
        // Dropped before each drawing, since otherwise only the first iteration would have to
        // rebuild; only the y column is invalidated.
        fixture.graph->InvalidateColumnCache(fixture.y->GetID());
        DrawContent(fixture.graph, image);
    }
}
BENCHMARK(BM_GraphContentMillionPointTraceRebuilt)->Unit(benchmark::kMillisecond)->Iterations(10);

// A collection tick: 100 rows appended, the column's broadcast, the content
// drawn again.
void BM_GraphCollectionTickOnMillionPoints(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    DrawContent(fixture.graph, image);
    // Read from the column, not taken from kPoints, because an earlier run may already have
    // appended rows.
    std::uint32_t next = fixture.y->GetNumCells();
    for (auto _ : state)
    {
        const std::uint32_t first = next;
        for (int k = 0; k < 100; ++k, ++next)
        {
            fixture.x->AppendValue(next * 0.001);
            fixture.y->AppendValue(Wave(next));
        }
        // Both row numbers are inclusive, hence the minus one: a first tick starting at row
        // 1,000,000 leaves next at 1,000,100 and reports rows 1,000,000 to 1,000,099. The rows are
        // appended before the graph is told of them.
        SColumnRowRange appended{fixture.y->GetID(), static_cast<std::int32_t>(first),
                                 static_cast<std::int32_t>(next - 1), true};
        fixture.graph->Message(95, &appended);
        DrawContent(fixture.graph, image);
    }
    state.SetLabel("100 points appended, then the content drawn");
}
BENCHMARK(BM_GraphCollectionTickOnMillionPoints)->Unit(benchmark::kMillisecond)->Iterations(30);
} // namespace
