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
    void SaveState() override { mCalls.push_back("save"); }
    void RestoreState() override { mCalls.push_back("restore"); }
    void SetPen(const Pen& pen) override;
    void SetBrush(const Brush& brush) override;
    void Polyline(const std::vector<GIntPoint>& points) override;
    void Polygon(const std::vector<GIntPoint>& points) override;
    void Rectangle(const PlatformRect& rect) override;
    void Ellipse(const PlatformRect& rect) override;
    void SetPixel(int x, int y, const PlatformRGB& color) override;
    void IntersectClipRect(const PlatformRect& rect) override;
    void SetWorldTransform(double m11, double m12, double m21, double m22, double dx, double dy) override;
    void ResetWorldTransform() override { mCalls.push_back("reset transform"); }
    void SetTextColor(const PlatformRGB& color) override;
    void TextOut(int x, int y, const std::wstring& text) override;
    void DrawImage(const PlatformRect& rect, const QImage& image) override;

    int mXPerInch;
    int mYPerInch;
    int mWidth;
    int mHeight;
    std::vector<std::string> mCalls;
};
