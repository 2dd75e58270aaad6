// Drawing page objects onto a device other than the page window: a printed
// sheet or the bitmap copy of objects. Tests install a drawer of their own
// that records what it is asked to draw.
#pragma once

#include "GIntRect.h"
#include "GRealRect.h"

#include <string>
#include <vector>

class GUIObject;
class GXDrawingContext;
class QPainter;

class WinXPage
{
public:
    WinXPage() = default;
    virtual ~WinXPage() = default;
    WinXPage(const WinXPage&) = delete;
    WinXPage& operator=(const WinXPage&) = delete;

    // Draws the visible objects of the page rectangle (page units) into the
    // device rectangle (pixels) with the painter, straight from their
    // content (no cached bitmaps, so the output has the device's
    // resolution). A footer, when given, is laid out centred at the bottom
    // of the page rectangle in 10 points (footerInPageRect) or of the
    // printable page in 7 points, and twice its height is kept free at the
    // device rectangle's bottom; the page is fitted, centred and in
    // proportion, into what is left.
    static void DrawPageToDC(QPainter* painter, const GRealRect& pageRect, const GIntRect& deviceRect,
                             const std::vector<GUIObject*>& objects, GXDrawingContext* context,
                             int resolution, const std::wstring& footer, bool footerInPageRect);

    // The drawer in use; Install(nullptr) brings the real one back. The
    // installed drawer stays the caller's; the one it replaces is returned.
    static WinXPage& Get();
    static WinXPage* Install(WinXPage* drawer);

protected:
    virtual void Draw(QPainter* painter, const GRealRect& pageRect, const GIntRect& deviceRect,
                      const std::vector<GUIObject*>& objects, GXDrawingContext* context, int resolution,
                      const std::wstring& footer, bool footerInPageRect);
};
