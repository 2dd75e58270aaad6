// A graph trace of a fast collection drawn through the scoped pen: 1,000,000
// points by MoveTo and LineTo and the commit onto a 1,000 by 700 image. The
// pen's run must stay within a 16 ms frame; beside it, the same device
// points through a plain QPainter::drawPolyline.
#include "CPainterDC.h"
#include "GXDrawingContext.h"
#include "GXStPen.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr int kPoints = 1000000;
constexpr int kWidth = 1000;
constexpr int kHeight = 700;

// A noisy wave across the image, in inches at 100 pixels per inch.
const std::vector<GRealPoint>& Trace()
{
    static const std::vector<GRealPoint> trace = []
    {
        std::vector<GRealPoint> points;
        points.reserve(kPoints);
        for (int i = 0; i < kPoints; ++i)
        {
            const double t = static_cast<double>(i) / kPoints;
            points.emplace_back(t * 9.9, 3.5 + 2.5 * std::sin(t * 30.0) + 0.4 * std::sin(i * 1.7));
        }
        return points;
    }();
    return trace;
}

void SetUp(GXDrawingContext& context, CDC* device)
{
    context.SetTransformation(GRealRect(0, 0, kWidth / 100.0, kHeight / 100.0), GRealRect(0, 0, kWidth, kHeight));
    context.mResolution = 100;
    context.mDeviceContext = device;
}

void BM_PenTraceMillionPoints(benchmark::State& state)
{
    const std::vector<GRealPoint>& trace = Trace();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state)
    {
        image.fill(Qt::white);
        QPainter painter(&image);
        CPainterDC device(&painter);
        GXDrawingContext context(true);
        SetUp(context, &device);
        {
            GXStPen pen(&context, GXColor(0, 0, 0xFFFF), 0.0, 1, GXColor(), 1);
            pen.MoveTo(trace[0]);
            for (int i = 1; i < kPoints; ++i)
                pen.LineTo(trace[i]);
        }
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel("limit 16 ms (one frame)");
}
BENCHMARK(BM_PenTraceMillionPoints)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainPolylineMillionPoints(benchmark::State& state)
{
    const std::vector<GRealPoint>& trace = Trace();
    GXDrawingContext context(true);
    SetUp(context, nullptr);
    QPolygon points;
    points.reserve(kPoints);
    for (const GRealPoint& p : trace)
    {
        const GIntPoint d = context.LogicalToDevice(p);
        points.append(QPoint(d.x, d.y));
    }
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state)
    {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(QColor(0, 0, 255), 0));
        painter.drawPolyline(points);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel("the same device points, plain QPainter");
}
BENCHMARK(BM_PlainPolylineMillionPoints)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
