#include "RecordingDC.h"

#include "GTextUtils.h"

#include <QImage>

#include <sstream>

namespace
{
std::string Text(const PlatformRGB& c)
{
    return "rgb(" + std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue) + ")";
}

std::string Text(const PlatformRect& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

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
    return 0;
}

void RecordingDC::SetPen(const Pen& pen)
{
    mCalls.push_back(pen.empty ? "pen none" : "pen " + Text(pen.color) + " " + std::to_string(pen.width));
}

void RecordingDC::SetBrush(const Brush& brush)
{
    mCalls.push_back(brush.empty ? "brush none" : "brush " + Text(brush.color));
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
    mCalls.push_back("text " + std::to_string(x) + "," + std::to_string(y) + " " +
                     GTextUtils::ConvertWideToNarrow(text));
}

void RecordingDC::DrawImage(const PlatformRect& rect, const QImage& image)
{
    mCalls.push_back("image " + Text(rect) + " " + std::to_string(image.width()) + "x" +
                     std::to_string(image.height()));
}
