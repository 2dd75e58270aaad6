// A drawing context at 100 device pixels per inch over a white image, and a
// check for drawn pixels near a page point: for the analysis boxes' tests.
#pragma once

#include "CPainterDC.h"
#include "GRealPoint.h"
#include "GRealRect.h"
#include "GXDrawingContext.h"

#include <QImage>
#include <QPainter>

#include <cmath>

struct ImageDrawing
{
    ImageDrawing(int width = 1000, int height = 750)
    {
        painter.fillRect(image.rect(), Qt::white);
        context.SetTransformation(GRealRect(0, 0, width / 100.0, height / 100.0),
                                  GRealRect(0, 0, width, height));
        context.mResolution = 100;
        context.mDeviceContext = &device;
    }
    QImage image{1000, 750, QImage::Format_RGB32};
    QPainter painter{&image};
    CPainterDC device{&painter};
    GXDrawingContext context{true};
};

// Whether a pixel within one of the page point (at 100 per inch) is drawn.
inline bool DarkNear(const QImage& image, const GRealPoint& point)
{
    const int cx = static_cast<int>(std::lround(point.x * 100));
    const int cy = static_cast<int>(std::lround(point.y * 100));
    for (int y = cy - 1; y <= cy + 1; ++y)
        for (int x = cx - 1; x <= cx + 1; ++x)
            if (image.valid(x, y) && qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}
