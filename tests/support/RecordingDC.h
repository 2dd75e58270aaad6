// A device context that draws nothing: it lists the calls made on it, one
// text line each, and reports the device metrics the test chooses.
#pragma once

#include "CDC.h"

#include <string>
#include <vector>

class RecordingDC : public CDC
{
public:
    RecordingDC(int xPerInch = 72, int yPerInch = 72, int width = 720, int height = 540)
        : mXPerInch(xPerInch), mYPerInch(yPerInch), mWidth(width), mHeight(height)
    {
    }

    int GetDeviceCaps(DeviceCap cap) const override;
    void SaveState() override;
    void RestoreState() override;
    void SetPen(const Pen& pen) override;
    void SetBrush(const Brush& brush) override;
    Pen GetPen() const override { return mPen; }
    Brush GetBrush() const override { return mBrush; }
    void Polyline(const std::vector<GIntPoint>& points) override;
    void Polygon(const std::vector<GIntPoint>& points) override;
    void Rectangle(const PlatformRect& rect) override;
    void Ellipse(const PlatformRect& rect) override;
    void FillRect(const PlatformRect& rect) override;
    void FillPolygonSmooth(const std::vector<GIntPoint>& points, const PlatformRGB& color) override;
    void FillEllipseSmooth(double x, double y, double width, double height, const PlatformRGB& color) override;
    void ArcSmooth(double x, double y, double width, double height, double startDegrees, double sweepDegrees,
                   double lineWidth, const PlatformRGB& color) override;
    void SetPixel(int x, int y, const PlatformRGB& color) override;
    void IntersectClipRect(const PlatformRect& rect) override;
    void SetWorldTransform(double m11, double m12, double m21, double m22, double dx, double dy) override;
    void ResetWorldTransform() override { mCalls.push_back("reset transform"); }
    void SetTextColor(const PlatformRGB& color) override;
    // Fonts measure as on a real device; text drawn is listed.
    FontMetrics GetFontMetrics(const Font& font) const override;
    void MeasureText(const Font& font, const std::wstring& text, double* width, double* height) const override;
    void DrawText(const Font& font, const PlatformRGB& color, const std::wstring& text, double m11, double m12,
                  double m21, double m22, double dx, double dy) override;
    void TextOut(int x, int y, const std::wstring& text) override;
    void DrawImage(const PlatformRect& rect, const QImage& image) override;
    // Recorded as the image of the part's size drawn into the rectangle.
    void DrawImagePart(const PlatformRect& rect, const QImage& image, int sourceX, int sourceY) override;

    // "polyline" calls whose points all have the same y (horizontal) or the
    // same x (vertical), as their points.
    std::vector<std::vector<GIntPoint>> Polylines(bool horizontal) const;

    int mXPerInch;
    int mYPerInch;
    int mWidth;
    int mHeight;
    std::vector<std::string> mCalls;
    Pen mPen;
    Brush mBrush;

private:
    std::vector<std::pair<Pen, Brush>> mSaved;
};
