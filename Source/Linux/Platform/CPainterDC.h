// The device context over a QPainter: draws on whatever the painter paints
// (a widget, an image, a PDF writer, a printer) and measures its device. Made
// over a paint device alone it only measures it and draws nothing.
#pragma once

#include "CDC.h"

class QPaintDevice;
class QPainter;

class CPainterDC : public CDC
{
public:
    // Both borrowed; the painter must be active on its device.
    explicit CPainterDC(QPainter* painter);
    explicit CPainterDC(QPaintDevice* device);

    QPainter* GetPainter() const { return mPainter; }

    int GetDeviceCaps(DeviceCap cap) const override;
    void SaveState() override;
    void RestoreState() override;
    void SetPen(const Pen& pen) override;
    void SetBrush(const Brush& brush) override;
    Pen GetPen() const override { return mState.pen; }
    Brush GetBrush() const override { return mState.brush; }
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
    void ResetWorldTransform() override;
    void SetTextColor(const PlatformRGB& color) override;
    PlatformRGB GetTextColor() const override { return mState.textColor; }
    // Lines and fills mix with what is below through the painter's
    // composition mode.
    int SetROP2(int rop) override;
    bool IsPrinting() const override;
    FontMetrics GetFontMetrics(const Font& font) const override;
    void MeasureText(const Font& font, const std::wstring& text, double* width, double* height) const override;
    void DrawText(const Font& font, const PlatformRGB& color, const std::wstring& text, double m11, double m12,
                  double m21, double m22, double dx, double dy) override;
    void TextOut(int x, int y, const std::wstring& text) override;

    // The measures of a font as every device here takes them: they depend on
    // the font alone.
    static FontMetrics MeasureFont(const Font& font);
    static void MeasureTextInFont(const Font& font, const std::wstring& text, double* width, double* height);
    void DrawImage(const PlatformRect& rect, const QImage& image) override;
    void DrawImageExactly(double left, double top, double right, double bottom, const QImage& image) override;
    void DrawImagePart(const PlatformRect& rect, const QImage& image, int sourceX, int sourceY) override;
    // Reads an image device (the page's bitmap); nothing on other devices.
    void CopyPixels(const PlatformRect& rect, QImage& into) const override;

private:
    // Pen and brush as the painter is told; the text colour is the pen's
    // colour only while text is drawn.
    struct State
    {
        Pen pen;
        Brush brush;
        PlatformRGB textColor;
        Selection selection;
    };
    void ApplyPen();
    void ApplyROP();
    void ApplyBrush();

    QPainter* mPainter = nullptr;
    QPaintDevice* mDevice = nullptr;
    State mState;
    std::vector<State> mSaved;
};
