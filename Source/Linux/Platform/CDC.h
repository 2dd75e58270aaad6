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

#include <cmath>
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

    // A line: its colour, width in pixels (0 and 1 both one pixel) and style
    // (2 dashed, 3 dotted, 4 dash-dot, 5 dash-dot-dot, anything else solid);
    // an empty pen draws no lines.
    struct Pen
    {
        PlatformRGB color;
        int width = 0;
        bool empty = false;
        int style = 1;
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
    // The pen and brush set now.
    virtual Pen GetPen() const = 0;
    virtual Brush GetBrush() const = 0;
    // Connects the points with the pen; the last point itself is left out,
    // so that a following line starts there without overdrawing it.
    virtual void Polyline(const std::vector<GIntPoint>& points) = 0;
    // Fills the closed shape with the brush and frames it with the pen.
    virtual void Polygon(const std::vector<GIntPoint>& points) = 0;
    // The right and bottom edges are outside the shape: (0, 0, 2, 2) covers
    // four pixels. Filled with the brush, framed with the pen.
    virtual void Rectangle(const PlatformRect& rect) = 0;
    virtual void Ellipse(const PlatformRect& rect) = 0;
    // The pixels of the rectangle (as Rectangle) filled with the brush, no
    // frame.
    virtual void FillRect(const PlatformRect& rect) = 0;
    // Anti-aliased shapes in their own colour, whatever the pen and brush:
    // a polygon filled by the alternate rule, an ellipse filled inside the
    // box (x, y, width, height), and an arc of that ellipse from the start
    // angle through the sweep (degrees, clockwise) with a line of the width.
    virtual void FillPolygonSmooth(const std::vector<GIntPoint>& points, const PlatformRGB& color) = 0;
    virtual void FillEllipseSmooth(double x, double y, double width, double height, const PlatformRGB& color) = 0;
    virtual void ArcSmooth(double x, double y, double width, double height, double startDegrees,
                           double sweepDegrees, double lineWidth, const PlatformRGB& color) = 0;
    virtual void SetPixel(int x, int y, const PlatformRGB& color) = 0;
    // Further drawing stays inside the present clip and the rectangle.
    virtual void IntersectClipRect(const PlatformRect& rect) = 0;
    // Maps drawn coordinates (x, y) to (m11 x + m21 y + dx, m12 x + m22 y + dy).
    virtual void SetWorldTransform(double m11, double m12, double m21, double m22, double dx, double dy) = 0;
    virtual void ResetWorldTransform() = 0;
    // A font: a family, a size in pixels and three styles. Fonts are
    // measured and drawn without hinting, so that text measures the same on
    // every machine.
    struct Font
    {
        std::wstring family;
        double pixelSize = 0.0;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strikeout = false;
    };
    // In pixels.
    struct FontMetrics
    {
        double emHeight = 0.0;
        double ascent = 0.0;
        double descent = 0.0;
        double lineSpacing = 0.0;
    };
    virtual FontMetrics GetFontMetrics(const Font& font) const = 0;
    // The width and height in pixels the text takes in the font, trailing
    // spaces included; each line feed starts a line one line spacing lower.
    virtual void MeasureText(const Font& font, const std::wstring& text, double* width, double* height) const = 0;
    // Draws the text with its top-left corner at the origin of the transform
    // (x, y) -> (m11 x + m21 y + dx, m12 x + m22 y + dy), which applies on
    // top of the device's own; anti-aliased.
    virtual void DrawText(const Font& font, const PlatformRGB& color, const std::wstring& text, double m11,
                          double m12, double m21, double m22, double dx, double dy) = 0;

    // Text with its top-left corner at the point, in the present font.
    virtual void SetTextColor(const PlatformRGB& color) = 0;
    virtual PlatformRGB GetTextColor() const { return PlatformRGB(); }

    // What the window layer's owner-drawn controls read and set: the font
    // selected for their text (none at first), the background colour they
    // fill with (white at first) and the mix of lines and fills with what is
    // on the device, as a raster-operation code (kRopCopyPen at first).
    // SaveState keeps them too.
    enum : int
    {
        kRopBlack = 1,
        kRopNotMergePen = 2,
        kRopMaskNotPen = 3,
        kRopNotCopyPen = 4,
        kRopMaskPenNot = 5,
        kRopNot = 6,
        kRopXorPen = 7,
        kRopNotMaskPen = 8,
        kRopMaskPen = 9,
        kRopNotXorPen = 10,
        kRopNop = 11,
        kRopMergeNotPen = 12,
        kRopCopyPen = 13,
        kRopMergePenNot = 14,
        kRopMergePen = 15,
        kRopWhite = 16
    };
    void SelectFont(const Font& font)
    {
        mSelection.font = font;
        mSelection.hasFont = true;
    }
    bool HasFont() const { return mSelection.hasFont; }
    const Font& GetFont() const { return mSelection.font; }
    void SetBkColor(const PlatformRGB& color) { mSelection.background = color; }
    PlatformRGB GetBkColor() const { return mSelection.background; }
    // The previous code.
    virtual int SetROP2(int rop)
    {
        const int previous = mSelection.rop;
        mSelection.rop = rop;
        return previous;
    }
    int GetROP2() const { return mSelection.rop; }
    // Draws on a printer or a PDF writer.
    virtual bool IsPrinting() const { return false; }

    virtual void TextOut(int x, int y, const std::wstring& text) = 0;
    // The image scaled into the rectangle.
    virtual void DrawImage(const PlatformRect& rect, const QImage& image) = 0;
    // The image scaled into a rectangle of fractional pixels: its edges are
    // not moved to whole pixels, so that every part of the image lies where
    // the exact scale puts it. A device that cannot place it so draws it
    // into the pixels the rectangle covers.
    virtual void DrawImageExactly(double left, double top, double right, double bottom, const QImage& image)
    {
        DrawImage(PlatformRect{static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)),
                               static_cast<int>(std::lround(right)), static_cast<int>(std::lround(bottom))},
                  image);
    }
    // The part of the image the size of the rectangle, from (sourceX,
    // sourceY), into it; the image may have a painter of its own on it.
    virtual void DrawImagePart(const PlatformRect& rect, const QImage& image, int sourceX, int sourceY) = 0;
    // Copies the device's pixels under the rectangle into the image (its
    // top-left corner at the rectangle's); nothing on a device whose pixels
    // cannot be read.
    virtual void CopyPixels(const PlatformRect& /*rect*/, QImage& /*into*/) const {}

protected:
    struct Selection
    {
        bool hasFont = false;
        Font font;
        PlatformRGB background{255, 255, 255};
        int rop = kRopCopyPen;
    };
    Selection mSelection;
};
