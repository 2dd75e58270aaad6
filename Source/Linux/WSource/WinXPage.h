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

    // Draws the objects lying in the source rectangle (page units) scaled
    // into the destination rectangle (device pixels) with the painter, each
    // object through a drawing context made from the page's one for the
    // device's resolution, then the footer, when there is one, along the
    // destination's bottom. withBackgrounds draws the objects' backgrounds
    // as on screen.
    static void DrawPageToDC(QPainter* painter, const GRealRect& source, const GIntRect& destination,
                             const std::vector<GUIObject*>& objects, GXDrawingContext* context,
                             int resolution, const std::wstring& footer, bool withBackgrounds);

    // The drawer in use; Install(nullptr) brings the real one back. The
    // installed drawer stays the caller's; the one it replaces is returned.
    static WinXPage& Get();
    static WinXPage* Install(WinXPage* drawer);

protected:
    virtual void Draw(QPainter* painter, const GRealRect& source, const GIntRect& destination,
                      const std::vector<GUIObject*>& objects, GXDrawingContext* context, int resolution,
                      const std::wstring& footer, bool withBackgrounds);
};
