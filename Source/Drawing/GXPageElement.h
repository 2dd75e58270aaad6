// The drawable, mouse-aware part of every page object: its bounds in page
// units, its cached drawing (two off-screen bitmaps of the platform, made
// when the element is created and freed while its page is hidden) and its
// offset from the object it hangs on. Element areas, local edits and the
// mouse come with the drawing toolkit.
#pragma once

#include "GRealPoint.h"
#include "GRealRect.h"
#include "GXDrawingContextClient.h"
#include "GXMouseResponder.h"

#include <functional>
#include <string>

class CWinXOffscreenBitmap;
class GXMouseEvent;
class GStdObject;

class GXPageElement : public GXMouseResponder, public GXDrawingContextClient
{
public:
    GXPageElement() = default;
    // Releases the platform side.
    ~GXPageElement() override;
    GXPageElement(const GXPageElement&) = delete;
    GXPageElement& operator=(const GXPageElement&) = delete;

    // --- Drawing-context client ---
    void XDraw(GXDrawingContext* context) override;
    GRealRect GetXBounds() const override { return mBounds; }
    // Stores the bounds; the cached drawing is stale. Every edge must be a
    // finite number (internal error otherwise, and nothing changes).
    void SetXBounds(const GRealRect& bounds) override;

    // --- Size ---
    // Normalises the rectangle and, when enforceMinimum, widens it about its
    // centre (half the shortfall on each side, per axis) to the minimum
    // size; then SetXBounds.
    virtual void SetBounds(GRealRect bounds, bool enforceMinimum);
    // The smallest width and height the kind can be given: 0.1 by 0.1.
    virtual void GetMinimumSize(double& width, double& height) const;
    // The side of a resize handle, 0.12 in at 72 pixels per inch.
    virtual double GetResizeHandleSize() const;
    // Recomputes the element's named areas for the drawing context.
    virtual void ResizeElementAreas(GXDrawingContext* context);
    // Moves the element so that it lies within its page; nothing for an
    // element that is on no page.
    virtual void ConstrainToPage() {}
    // The rectangle, local to the element, of the named area; all zero when
    // the element has no such area.
    virtual GRealRect GetElementAreaRect(const std::wstring& name) const;

    // --- Mouse ---
    void XHandleMouseEvent(GXMouseEvent& event) override;
    // The point, local to the element, in page coordinates.
    GRealPoint LocalToPage(const GRealPoint& point) const
    {
        return GRealPoint(point.x + mBounds.left, point.y + mBounds.top);
    }
    // Takes (true) or gives back all mouse events of the page window.
    void OS_XCaptureMouse(bool capture);
    bool OSHasCapturedMouse() const { return mCapturesMouse; }
    // A drag of the page: kind -1 moves the element by the delta, 0 to 7
    // move the edges of that resize handle, keeping the proportions when
    // asked.
    virtual void XMoveOrResizeInMouseEvent(int kind, const GRealPoint& delta, bool keepProportions);
    // The cursor of the event's area, asked for an event whose cursor is 53
    // (the element's own): the arrow in the base.
    virtual int XGetCursor(const GXMouseEvent& event);
    // The tooltip of the area named in the event; empty when it has none.
    virtual std::wstring XGetTooltip(const GXMouseEvent& event);
    // An area of kind 9 handles its own drag: the press, each move (with the
    // page point, the previous one and whether it is the first; the answer
    // is the area kind the page continues with) and the release.
    virtual void XAreaMouseDown(const GXMouseEvent& event);
    virtual int XAreaMouseDrag(const GXMouseEvent& event, const GRealPoint& point, const GRealPoint& last,
                               bool firstMove);
    virtual void XAreaMouseUp(const GXMouseEvent& event, const GRealPoint& point, const GRealPoint& last);
    // The remembered mouse position, local to the element ((-1, -1): none);
    // setting it runs the mouse-position hook.
    GRealPoint GetMousePosition() const { return mMousePosition; }
    void SetMousePosition(const GRealPoint& position);
    // An outside owner of the element (a graph shown in a preview) is
    // offered each event before the page handles it (after false; true
    // consumes it) and told of it again afterwards (after true).
    using HostingHook = std::function<bool(GXMouseEvent& event, bool after)>;
    void SetHostingHook(HostingHook hook) { mHostingHook = std::move(hook); }
    const HostingHook& GetHostingHook() const { return mHostingHook; }

    // --- Cached drawing ---
    bool IsContentDirty() const { return mContentDirty; }
    void SetContentDirty(bool dirty) { mContentDirty = dirty; }
    // The offset of the top-left corner from that of the object this one
    // hangs on.
    GRealPoint GetSubordinateOffset() const { return mSubordinateOffset; }
    void SetSubordinateOffset(const GRealPoint& offset) { mSubordinateOffset = offset; }

    // --- Platform side ---
    // Makes the element's content and composition off-screen bitmaps; the
    // page-object factory calls it on every object it makes.
    void OS_XInitializeOSUIObject(GStdObject* parent);
    // Frees what the bitmaps hold (not the bitmaps); the next paint makes it again.
    void OS_XFreeOffscreenBitmaps();
    bool OSHasOffscreenBitmaps() const { return mContentBitmap && mCompositionBitmap; }
    // Asks for a redraw of the element.
    void OS_XInvalidate();

protected:
    // Graphs, movies and pictures follow the pointer; nothing in the base.
    virtual void MousePositionChanged() {}

    GRealRect mBounds;
    bool mContentDirty = false;
    GRealPoint mSubordinateOffset;

private:
    void OS_XDisposeOSUIObject();

    bool mCapturesMouse = false;
    GRealPoint mMousePosition{-1.0, -1.0};
    HostingHook mHostingHook;

    CWinXOffscreenBitmap* mContentBitmap = nullptr;
    CWinXOffscreenBitmap* mCompositionBitmap = nullptr;
};
