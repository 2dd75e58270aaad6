// The data table drawn as the page shows it: a 7 by 6 inch table of a sensor
// run (4 columns of 1,000,000 rows) scrolled to the end, laid out and drawn
// onto an image at 100 pixels per inch. Beside it, in the same run and in
// turns with it, its limit: the same table over a run of 1,000 rows scrolled
// to its end, which draws as many cells. The drawing must follow the rows in
// view, not the length of the columns: `ratio` (the medians' quotient) must
// stay within `ratio_allowed`.
#include "BenchBesideLimit.h"
#include "BenchFixture.h"
#include "CPainterDC.h"
#include "GDocument.h"
#include "GPage.h"
#include "GTopLevelObjectFactory.h"
#include "GUITable.h"
#include "GXDrawingContext.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

namespace
{
constexpr std::uint32_t kLongRows = 1000000;
constexpr std::uint32_t kShortRows = 1000;
constexpr double kRatioAllowed = 1.5;
constexpr int kWidth = 800;
constexpr int kHeight = 700;

struct Fixture
{
    Fixture()
    {
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "bench_table_draw";
        std::filesystem::remove_all(folder);
        app = BenchFixture::StartApplication("bench_table_draw", folder / "hives");
        frame = BenchFixture::StartMainFrame(app);
        brain = new GApplicationBrain(GTopLevelObjectFactory());
        BenchFixture::UseClassicNumbers(brain);
        GPage* page = brain->GetDocument()->GetCurrentPage();
        longTable = AddTable(page, L"Run 1", kLongRows);
        shortTable = AddTable(page, L"Run 2", kShortRows);
    }

    GUITable* AddTable(GPage* page, const wchar_t* name, std::uint32_t rows)
    {
        GDataSet* set = BenchFixture::AddDataSet(brain->GetDataWorld(), name);
        auto* table = new GUITable(page);
        page->InsertObject(table, 0, false);
        table->SetXBounds(GRealRect(0.5, 0.5, 7.5, 6.5));
        for (GColumn* column : BenchFixture::AddRunColumns(set, rows))
            table->InsertColumn(column->GetID(), 0, true);
        return table;
    }

    CWinTarn* app = nullptr;
    CWinMainFrame* frame = nullptr;
    GApplicationBrain* brain = nullptr;
    GUITable* longTable = nullptr;
    GUITable* shortTable = nullptr;
};

Fixture& GetFixture()
{
    static Fixture* fixture = new Fixture;
    return *fixture;
}

// Lays the table out, scrolls it to its last row and draws it.
void DrawAtEnd(GUITable* table, QImage& image)
{
    image.fill(Qt::white);
    QPainter painter(&image);
    CPainterDC device(&painter);
    GXDrawingContext context(true);
    context.SetTransformation(GRealRect(0, 0, kWidth / 100.0, kHeight / 100.0),
                              GRealRect(0, 0, kWidth, kHeight));
    context.mResolution = 100;
    context.mDeviceContext = &device;
    table->ResizeElementAreas(&context);
    table->EnsureRowIsVisible(table->GetRowCount());
    table->ResizeElementAreas(&context);
    table->XDrawSelf(&context);
    context.mDeviceContext = nullptr;
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
}

void BM_TableDrawMillionRowsAtEnd(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    BenchBesideLimit::RunBesideLimit(
        state, [&] { DrawAtEnd(fixture.longTable, image); }, [&] { DrawAtEnd(fixture.shortTable, image); },
        kRatioAllowed);
    state.counters["start_row"] = fixture.longTable->GetStartIndex();
    state.SetLabel("limit: the same view over 1,000 rows");
}
BENCHMARK(BM_TableDrawMillionRowsAtEnd)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);
} // namespace
