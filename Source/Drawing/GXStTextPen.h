// Draws and measures text in one font on a drawing context's device for one
// drawing step: at a point (rotated by the font's rotation about it),
// justified in a rectangle, or as styled text laid out in a rectangle with
// line breaks, tabs, substitute fonts and right-to-left lines. Positions and
// sizes are logical; sizes come back as x = width, y = height.
#pragma once

#include "GFontSpec.h"
#include "GRealPoint.h"
#include "GRealRect.h"

#include <string>

class GStyledText;
class GXDrawingContext;

// A font's measures in device pixels.
struct SFontMetrics
{
    int emHeight = 0;
    int ascent = 0;
    int descent = 0;
    int lineSpacing = 0;
    double fontSize = 0.0;
};

class GXStTextPen
{
public:
    GXStTextPen(GXDrawingContext* context, const GFontSpec& spec);
    ~GXStTextPen();
    GXStTextPen(const GXStTextPen&) = delete;
    GXStTextPen& operator=(const GXStTextPen&) = delete;

    // The text in the pen's font with its top-left corner at the point,
    // rotated about it, clipped to the rectangle. A mirrored font draws from
    // the clip's right edge leftwards instead.
    void OSDrawSingleFontRunAtPoint(const std::wstring& text, const GRealPoint& point, const GRealRect& clip);
    // The box that holds the text as drawn (rotated); 0 by 0 for no text.
    GRealPoint OSGetDrawSingleFontRunAtPointExtent(const std::wstring& text);
    SFontMetrics OSGetFontMetrics() const;

    // As OSDrawSingleFontRunAtPoint; text with characters that need the
    // substitute Unicode font is laid out as styled text.
    void OSDrawAtPoint(const std::wstring& text, const GRealPoint& point, const GRealRect& clip);
    GRealPoint OSGetDrawAtPointExtent(const std::wstring& text);
    // One block of text placed in the rectangle by the font's
    // justifications.
    void OSDrawInRect(const std::wstring& text, const GRealRect& rect, const GRealRect& clip);

    // The text when it is at most width wide, else its longest beginning
    // that fits with an ellipsis after it (the ellipsis alone when nothing
    // more fits): what a narrow cell or header shows of a longer text.
    std::wstring ElideRight(const std::wstring& text, double width);

    // Styled text laid out in the rectangle from its top; characters outside
    // every run take the pen's own font.
    void OSDrawStyledRunsInRect(const GStyledText& text, const GRealRect& rect, const GRealRect& clip);
    // The width (0.1 inch more than the widest line) and height the laid-out
    // text needs.
    GRealPoint OSGetDrawInRectExtent(const GStyledText& text, const GRealRect& rect);

private:
    struct SResources;

    void OSCreate();
    void OSDestroy();

    GXDrawingContext* mContext;
    GFontSpec mSpec;
    SResources* mResources = nullptr;
};
