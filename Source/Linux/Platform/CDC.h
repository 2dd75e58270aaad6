// The device context: what the drawing toolkit's OS twins draw with and
// measure a device by. Coordinates are device pixels. Lines and fills are
// drawn without anti-aliasing, so what lands on a pixel is exact.
//
// CPainterDC draws through a QPainter (a widget, an image, a PDF writer or a
// printer); tests record the calls instead.
#pragma once

#include "CObject.h"
#include "GIntRect.h"
#include "PlatformRGB.h"
#include "PlatformRect.h"

#include <string>
#include <vector>

class QImage;

class CDC : public CObject
{
public:
    // What GetDeviceCaps reports.
    enum DeviceCap
    {
        // Pixels per inch, horizontally and vertically.
        LOGPIXELSX,
        LOGPIXELSY,
        // Width and height of the drawable area in pixels.
        HORZRES,
        VERTRES
    };

    // A line: its colour and width in pixels (0 and 1 both one pixel); an
    // empty pen draws no lines.
    struct Pen
    {
        PlatformRGB color;
        int width = 0;
        bool empty = false;
    };
    // A fill; an empty brush fills nothing.
    struct Brush
    {
        PlatformRGB color;
        bool empty = true;
    };

    virtual int GetDeviceCaps(DeviceCap cap) const = 0;

    // Keeps pen, brush, clip, transform and text colour; RestoreState brings
    // the last kept ones back (nothing when none are kept).
    virtual void SaveState() = 0;
    virtual void RestoreState() = 0;

    virtual void SetPen(const Pen& pen) = 0;
    virtual void SetBrush(const Brush& brush) = 0;
    // Connects the points with the pen; the last point itself is left out,
    // so that a following line starts there without overdrawing it.
    virtual void Polyline(const std::vector<GIntPoint>& points) = 0;
    // Fills the closed shape with the brush and frames it with the pen.
    virtual void Polygon(const std::vector<GIntPoint>& points) = 0;
    // The right and bottom edges are outside the shape: (0, 0, 2, 2) covers
    // four pixels. Filled with the brush, framed with the pen.
    virtual void Rectangle(const PlatformRect& rect) = 0;
    virtual void Ellipse(const PlatformRect& rect) = 0;
    virtual void SetPixel(int x, int y, const PlatformRGB& color) = 0;
    // Further drawing stays inside the present clip and the rectangle.
    virtual void IntersectClipRect(const PlatformRect& rect) = 0;
    // Maps drawn coordinates (x, y) to (m11 x + m21 y + dx, m12 x + m22 y + dy).
    virtual void SetWorldTransform(double m11, double m12, double m21, double m22, double dx, double dy) = 0;
    virtual void ResetWorldTransform() = 0;
    // Text with its top-left corner at the point, in the present font.
    virtual void SetTextColor(const PlatformRGB& color) = 0;
    virtual void TextOut(int x, int y, const std::wstring& text) = 0;
    // The image scaled into the rectangle.
    virtual void DrawImage(const PlatformRect& rect, const QImage& image) = 0;
};
