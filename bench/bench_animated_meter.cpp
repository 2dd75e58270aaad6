// The animated meter drawn with its trace and footprints (every 10th row,
// with one arrow) over two columns of 1,000,000 rows, onto an image at 100
// pixels per inch. Beside it, in the same run and in turns with it, its
// limit: a plain loop over the same rows that reads the same cells and draws
// the same segments, dots and arrows into the same image. The meter must
// walk the rows once, not look each row up from the first: `ratio` (the
// medians' quotient) must stay within `ratio_allowed`.
#include "BenchBesideLimit.h"
#include "BenchFixture.h"
#include "CPainterDC.h"
#include "GDocument.h"
#include "GDrawing.h"
#include "GPage.h"
#include "GTopLevelObjectFactory.h"
#include "GUIAnimatedMeter.h"
#include "GXDrawingContext.h"
#include "GXStClip.h"
#include "GXStPen.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <vector>

namespace
{
constexpr std::uint32_t kRows = 1000000;
constexpr int kInterval = 10;
constexpr double kRatioAllowed = 1.5;
constexpr int kWidth = 500;
constexpr int kHeight = 400;

struct Fixture
{
    Fixture()
    {
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "bench_animated_meter";
        std::filesystem::remove_all(folder);
        app = BenchFixture::StartApplication("bench_animated_meter", folder / "hives");
        frame = BenchFixture::StartMainFrame(app);
        brain = new GApplicationBrain(GTopLevelObjectFactory());
        BenchFixture::UseClassicNumbers(brain);
        GDataSet* set = BenchFixture::AddDataSet(brain->GetDataWorld());
        x = BenchFixture::AddColumn(set, L"X");
        y = BenchFixture::AddColumn(set, L"Y");
        // A path that winds through the whole space.
        for (std::uint32_t row = 0; row < kRows; ++row)
        {
            const double t = row * 1e-4;
            x->AppendValue(40.0 * std::sin(t));
            y->AppendValue(40.0 * std::cos(1.3 * t));
        }
        GPage* page = brain->GetDocument()->GetCurrentPage();
        meter = new GUIAnimatedMeter(page);
        page->InsertObject(meter, 0, false);
        meter->SetXBounds(GRealRect(0.2, 0.2, 4.8, 3.8));
        SGUIAnimatedMeterDlgOptions options = meter->GetSGUIAnimatedMeterDlgOptions();
        options.point.fixedX = options.point.fixedY = false;
        options.point.xColumnID = x->GetID();
        options.point.yColumnID = y->GetID();
        options.vector1.x = 5.0;
        options.vector1.y = 3.0;
        options.vector1.vectorDefined = true;
        options.trace = options.footprints = true;
        options.footprintInterval = kInterval;
        options.symmetric = false;
        meter->SetSGUIAnimatedMeterDlgOptions(options);
    }

    CWinTarn* app = nullptr;
    CWinMainFrame* frame = nullptr;
    GApplicationBrain* brain = nullptr;
    GColumn* x = nullptr;
    GColumn* y = nullptr;
    GUIAnimatedMeter* meter = nullptr;
};

Fixture& GetFixture()
{
    static Fixture* fixture = new Fixture;
    return *fixture;
}

template <typename Draw> void OnImage(QImage& image, GUIAnimatedMeter* meter, Draw draw)
{
    image.fill(Qt::white);
    QPainter painter(&image);
    CPainterDC device(&painter);
    GXDrawingContext context(true);
    context.SetTransformation(GRealRect(0, 0, kWidth / 100.0, kHeight / 100.0), GRealRect(0, 0, kWidth, kHeight));
    context.mResolution = 100;
    context.mDeviceContext = &device;
    meter->ResizeElementAreas(&context);
    draw(context);
    context.mDeviceContext = nullptr;
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
}

// What the meter draws, with the rows read and drawn in one plain loop: the
// background, the trace, the footprints with the arrow, the point and the
// arrow at the latest values.
void DrawPlainly(GUIAnimatedMeter* meter, const GColumn* x, const GColumn* y, GXDrawingContext& context)
{
    const GRealRect area = meter->GetBackgroundAreaRect();
    const GXColor white = GXColor::GetStandardColor(41);
    const GXColor black = GXColor::GetStandardColor(46);
    {
        GXStPen pen(&context, white, 0.0, 1, white, 0);
        pen.OSRectangle(area);
    }
    GXStClip clip(&context, area);
    const GArrow& arrow = meter->GetArrows().front();
    const double aspect = (meter->GetVerticalMax() - meter->GetVerticalMin()) /
                          (meter->GetHorizontalMax() - meter->GetHorizontalMin());
    auto dot = [&](const GRealPoint& local, double diameter)
    {
        GXStPen pen(&context, black, 0.0, 1, black, 0);
        pen.OSOval(GRealRect(local.x - diameter / 2, local.y - diameter / 2, local.x + diameter / 2,
                             local.y + diameter / 2));
    };
    auto vector = [&](double px, double py)
    {
        const GRealPoint tail = meter->SpaceToLocal(GRealPoint(px, py));
        const GRealPoint tip =
            meter->SpaceToLocal(GRealPoint(px + arrow.scale * arrow.x, py + arrow.scale * arrow.y * aspect));
        GUIAnimatedMeter::DrawVectorArrow(&context, tip, tail, GDrawing::sArrowheadSize, arrow.color, false);
    };
    const double pixel = context.DeviceToLogicalDistance(1.0);
    {
        GXStPen pen(&context, black, 0.0, 1, black, 1);
        for (std::uint32_t row = 0; row < kRows; ++row)
        {
            const GRealPoint local = meter->SpaceToLocal(GRealPoint(x->GetValueAt(row), y->GetValueAt(row)));
            if (row == 0)
                pen.MoveTo(local);
            else
                pen.LineTo(local);
        }
    }
    for (std::uint32_t row = 0; row < kRows; row += kInterval)
    {
        const double px = x->GetValueAt(row);
        const double py = y->GetValueAt(row);
        dot(meter->SpaceToLocal(GRealPoint(px, py)), 4 * pixel);
        vector(px, py);
    }
    const double px = x->GetValueAt(kRows - 1);
    const double py = y->GetValueAt(kRows - 1);
    dot(meter->SpaceToLocal(GRealPoint(px, py)), 12 * pixel);
    vector(px, py);
}

void BM_AnimatedMeterTraceAndFootprintsMillionRows(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    BenchBesideLimit::RunBesideLimit(
        state, [&] { OnImage(image, fixture.meter, [&](GXDrawingContext& c) { fixture.meter->XDrawSelf(&c); }); },
        [&]
        {
            OnImage(image, fixture.meter,
                    [&](GXDrawingContext& c) { DrawPlainly(fixture.meter, fixture.x, fixture.y, c); });
        },
        kRatioAllowed);
    state.counters["rows"] = kRows;
    state.SetLabel("limit: a plain loop drawing the same rows");
}
BENCHMARK(BM_AnimatedMeterTraceAndFootprintsMillionRows)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
} // namespace
