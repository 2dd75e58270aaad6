/*
 * Turns each drawing or state call into one line of text appended to mCalls, so a test can compare
 * the order and arguments of what was drawn. The overloads of Text give colours, rectangles and
 * point lists one fixed spelling. Pen and brush are also kept as real values, with a stack behind
 * save and restore, while clip, transform and text colour exist only as lines. Polylines works
 * backwards, parsing the logged lines into points, so it depends on the exact spelling that
 * Polyline writes.
 */
#include "RecordingDC.h"

#include "CPainterDC.h"

#include "GTextUtils.h"

#include <QImage>

#include <sstream>

namespace
{
std::string Text(const PlatformRGB& c)
{
    return "rgb(" + std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue) + ")";
}

// Writes the four edges, not a position and size: left, top, right, bottom.
std::string Text(const PlatformRect& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

// Each point brings its own leading space, so callers add none after the call's name; an empty
// list leaves the bare name.
std::string Text(const std::vector<GIntPoint>& points)
{
    std::string text;
    for (const GIntPoint& p : points)
        text += " (" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return text;
}
} // namespace

int RecordingDC::GetDeviceCaps(DeviceCap cap) const
{
    switch (cap)
    {
    case LOGPIXELSX:
        return mXPerInch;
    case LOGPIXELSY:
        return mYPerInch;
    case HORZRES:
        return mWidth;
    case VERTRES:
        return mHeight;
    }
    // Any other capability reads as 0.
    return 0;
}

void RecordingDC::SaveState()
{
    mSaved.emplace_back(mPen, mBrush);
    mCalls.push_back("save");
}

// A restore without a matching save leaves pen and brush as they are, but is still logged.
void RecordingDC::RestoreState()
{
    if (!mSaved.empty())
    {
        mPen = mSaved.back().first;
        mBrush = mSaved.back().second;
        mSaved.pop_back();
    }
    mCalls.push_back("restore");
}

void RecordingDC::SetPen(const Pen& pen)
{
    mPen = pen;
    // Style 1 is left out of the line: a black pen of width 2 gives "pen rgb(0,0,0) 2", and with
    // style 3 "pen rgb(0,0,0) 2 style 3".
    mCalls.push_back(pen.empty ? "pen none"
                               : "pen " + Text(pen.color) + " " + std::to_string(pen.width) +
                                     (pen.style == 1 ? std::string() : " style " + std::to_string(pen.style)));
}

void RecordingDC::SetBrush(const Brush& brush)
{
    mBrush = brush;
    mCalls.push_back(brush.empty ? "brush none" : "brush " + Text(brush.color));
}

void RecordingDC::FillRect(const PlatformRect& rect)
{
    mCalls.push_back("fill " + Text(rect));
}

void RecordingDC::FillPolygonSmooth(const std::vector<GIntPoint>& points, const PlatformRGB& color)
{
    mCalls.push_back("smooth polygon" + Text(points) + " " + Text(color));
}

void RecordingDC::FillEllipseSmooth(double x, double y, double width, double height, const PlatformRGB& color)
{
    std::ostringstream out;
    // The classic locale keeps the decimal point and leaves out digit grouping, whatever the
    // global locale. The stream's default precision gives six significant digits, so 1234.5678 is
    // logged as 1234.57.
    out.imbue(std::locale::classic());
    out << "smooth ellipse " << x << " " << y << " " << width << " " << height << " " << Text(color);
    mCalls.push_back(out.str());
}

void RecordingDC::ArcSmooth(double x, double y, double width, double height, double startDegrees,
                            double sweepDegrees, double lineWidth, const PlatformRGB& color)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << "smooth arc " << x << " " << y << " " << width << " " << height << " from " << startDegrees
        << " through " << sweepDegrees << " width " << lineWidth << " " << Text(color);
    mCalls.push_back(out.str());
}

std::vector<std::vector<GIntPoint>> RecordingDC::Polylines(bool horizontal) const
{
    std::vector<std::vector<GIntPoint>> lines;
    for (const std::string& call : mCalls)
    {
        // Matches only at the start of the line, so the other calls, "smooth polygon" and
        // "polygon" among them, are passed over.
        if (call.rfind("polyline", 0) != 0)
            continue;
        std::vector<GIntPoint> points;
        // 8 is the length of "polyline"; changing that word in Polyline means changing this too.
        std::istringstream in(call.substr(8));
        // In a locale that groups digits with commas, "10,500" could be read as one number instead
        // of x and y.
        in.imbue(std::locale::classic());
        char open, comma, close;
        GIntPoint p;
        // Takes one "(x,y)" a turn and ends when the text runs out.
        while (in >> open >> p.x >> comma >> p.y >> close)
            points.push_back(p);
        // Every point is compared with the first. " (0,5) (10,5)" is horizontal only; a single
        // point counts as both horizontal and vertical, and an empty polyline as neither.
        bool straight = !points.empty();
        for (const GIntPoint& q : points)
            straight = straight && (horizontal ? q.y == points.front().y : q.x == points.front().x);
        if (straight)
            lines.push_back(points);
    }
    return lines;
}

void RecordingDC::Polyline(const std::vector<GIntPoint>& points)
{
    mCalls.push_back("polyline" + Text(points));
}

void RecordingDC::Polygon(const std::vector<GIntPoint>& points)
{
    mCalls.push_back("polygon" + Text(points));
}

void RecordingDC::Rectangle(const PlatformRect& rect)
{
    mCalls.push_back("rectangle " + Text(rect));
}

void RecordingDC::Ellipse(const PlatformRect& rect)
{
    mCalls.push_back("ellipse " + Text(rect));
}

void RecordingDC::SetPixel(int x, int y, const PlatformRGB& color)
{
    mCalls.push_back("pixel " + std::to_string(x) + "," + std::to_string(y) + " " + Text(color));
}

void RecordingDC::IntersectClipRect(const PlatformRect& rect)
{
    mCalls.push_back("clip " + Text(rect));
}

void RecordingDC::SetWorldTransform(double m11, double m12, double m21, double m22, double dx, double dy)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << "transform " << m11 << " " << m12 << " " << m21 << " " << m22 << " " << dx << " " << dy;
    mCalls.push_back(out.str());
}

void RecordingDC::SetTextColor(const PlatformRGB& color)
{
    mCalls.push_back("text color " + Text(color));
}

void RecordingDC::TextOut(int x, int y, const std::wstring& text)
{
    // The text comes last, so spaces within it cannot be mistaken for further fields. A search for
    // lines starting with "text " also finds those of SetTextColor.
    mCalls.push_back("text " + std::to_string(x) + "," + std::to_string(y) + " " +
                     GTextUtils::ConvertWideToNarrow(text));
}

void RecordingDC::DrawImage(const PlatformRect& rect, const QImage& image)
{
    mCalls.push_back("image " + Text(rect) + " " + std::to_string(image.width()) + "x" +
                     std::to_string(image.height()));
}

void RecordingDC::DrawImagePart(const PlatformRect& rect, const QImage&, int, int)
{
    // The size is taken from the rectangle, not from the image: (10,20,110,70) is logged as
    // 100x50, the same line DrawImage gives for an image of that size.
    mCalls.push_back("image " + Text(rect) + " " + std::to_string(rect.right - rect.left) + "x" +
                     std::to_string(rect.bottom - rect.top));
}

CDC::FontMetrics RecordingDC::GetFontMetrics(const Font& font) const
{
    // Measuring is passed to CPainterDC and adds no line to the log.
    return CPainterDC::MeasureFont(font);
}

void RecordingDC::MeasureText(const Font& font, const std::wstring& text, double* width, double* height) const
{
    CPainterDC::MeasureTextInFont(font, text, width, height);
}

void RecordingDC::DrawText(const Font& font, const PlatformRGB& color, const std::wstring& text, double m11,
                           double m12, double m21, double m22, double dx, double dy)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    // Style words appear only when set, so a plain font goes straight from pixel size to colour.
    // The six numbers after "at" are the transform, with the offset last: unscaled text moved by
    // 5,6 ends in "at 1 0 0 1 5 6".
    out << "draw text \"" << GTextUtils::ConvertWideToNarrow(text) << "\" " << GTextUtils::ConvertWideToNarrow(font.family)
        << " " << font.pixelSize << (font.bold ? " bold" : "") << (font.italic ? " italic" : "")
        << (font.underline ? " underline" : "") << " " << Text(color) << " at " << m11 << " " << m12 << " " << m21
        << " " << m22 << " " << dx << " " << dy;
    mCalls.push_back(out.str());
}
