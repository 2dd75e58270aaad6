// The drawable, mouse-aware part of every page object: its rectangle on the
// page (inches, y downwards), the named hit areas that decide what the mouse
// does where, the virtual interface through which the page and the platform
// drive it, and its two-level drawing cache: a content bitmap that keeps what
// XDrawSelf drew until the content changes, and a composition bitmap rebuilt
// on every paint from it, the overlay and the selection frame.
//
// Every element is also a page object (GUIObject); several operations check
// it, fatally.
#pragma once

#include "GRealPoint.h"
#include "GRealRect.h"
#include "GXDrawingContextClient.h"
#include "GXElementArea.h"
#include "GXMouseResponder.h"
#include "PlatformRect.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class CWinXOffscreenBitmap;
class GDragInfo;
class GPage;
class GStdObject;
class GUIObject;
class GXPlatformDlg;
class GXMouseEvent;
class QMenu;
class QWidget;

class GXPageElement : public GXMouseResponder, public GXDrawingContextClient
{
public:
    // The owner is not kept. All-zero bounds, the ten standard areas (their
    // rectangles come with the first ResizeElementAreas), no bitmaps.
    explicit GXPageElement(GStdObject* owner);
    GXPageElement(const GXPageElement&) = delete;
    GXPageElement& operator=(const GXPageElement&) = delete;

    // --- The virtual interface, in its fixed order ---
    // Lets the platform side free both bitmaps first.
    ~GXPageElement() override;
    // Classifies the event (local position) by the area under it and hands
    // it to the current page's mouse entry with this element as target.
    void XHandleMouseEvent(GXMouseEvent& event) override;
    // Takes or gives back the mouse for the element's window (its own, else
    // its page's).
    void OS_XCaptureMouse(bool capture) override;
    // The end of every step of a mouse move or resize; nothing here.
    virtual void XBoundsChangedByMouse(const GRealRect& oldBounds, const GRealRect& newBounds);
    // Normalises the rectangle and, when enforceMinimum, widens it about its
    // centre (half the shortfall on each side, per axis) to the minimum
    // size; then SetXBounds.
    virtual void SetBounds(GRealRect bounds, bool enforceMinimum);
    // The rectangle widened about its centre, per axis, to the minimum size.
    GRealRect GrownToMinimum(GRealRect bounds) const;
    // The smallest width and height the kind can be given: 0.1 by 0.1.
    virtual void GetMinimumSize(double& width, double& height) const;
    // Narrower or lower than an inch; wider or higher than six.
    virtual bool IsSmall() const;
    virtual bool IsLarge() const;
    // Whether the element scales the font of what it draws by a factor of
    // its own (a gauge by its size), and the factor: false and 1.
    virtual bool XHasFontScale() const { return false; }
    virtual double XGetFontScale() const { return 1.0; }
    // Whether a resize keeps the proportions (the Control key does the
    // opposite), and the proportion kept: false and 1.
    virtual bool KeepsAspectRatio() const;
    virtual double GetAspectRatio() const;
    virtual GRealRect GetElementBounds() const;
    // An area of kind 9 handles its own drag: the press, each move (page
    // point, the previous one and whether it is the first; the answer is the
    // kind the page continues the drag with, 9 to keep it) and the release.
    virtual void XMouseDown(const GXMouseEvent& event);
    virtual int XMouseMoveWhileDown(const GXMouseEvent& event, const GRealPoint& point, const GRealPoint& last,
                                    bool firstMove);
    virtual void XMouseUp(const GXMouseEvent& event, const GRealPoint& point, const GRealPoint& last);
    // The cursor for an event whose area shows the element's own; the arrow.
    virtual int XGetCursorForEvent(const GXMouseEvent& event);
    // A scroll bar the element owns moved, the bar's id given; nothing here.
    virtual void XScrollBarChanged(int /*scrollBarID*/) {}
    // The mouse wheel turned over the element by signed lines (positive
    // towards the end), sideways when horizontal; nothing here.
    virtual void XMouseWheel(int lines, bool horizontal);
    // A query movie objects answer true; false here.
    virtual bool XElementQuery();
    // The string key of the right-button menu; empty here.
    virtual std::wstring GetContextualMenuKey() const;
    // The right-button menu of that key, which the caller deletes; null when
    // the key is unknown.
    virtual QMenu* OS_XGetContextualMenuPtr();
    // Hooks of graphs and tables; nothing here.
    virtual void XElementHookA(void* data);
    virtual void XElementHookB(void* data);
    virtual void XHandleKeyCommand(std::int32_t command);
    // Starts an in-place edit in the area (true); ends one, answering commit.
    virtual bool ActivateLocalEdit(const std::wstring& areaName);
    virtual bool DeactivateLocalEdit(bool commit);
    virtual void XElementHookC(void* first, void* second);
    // Moving by the arrow keys; not here.
    virtual bool CanNudge() const;
    virtual bool XNudge(std::int32_t direction);
    // Internal drag and drop: a drag enters, the drag this element started
    // ended, whether a drop is allowed in an area, a query, the drop itself,
    // and the drag leaving (which clears the drop highlight).
    virtual void XDragEnter(GDragInfo* info);
    virtual void XDragEnded(std::int32_t acceptedKind);
    virtual bool XDragOperationAllowedInArea(GDragInfo* info, const std::wstring& areaName,
                                             const GXMouseEvent& event);
    virtual bool XElementQueryWith(void* first, void* second);
    virtual bool XDragPerformDropInArea(GDragInfo* info, const std::wstring& areaName);
    virtual void XDragLeave(const GXMouseEvent& event, GDragInfo* info);
    // Frames the highlighted drop area in the dark display gray, 0.04 wide.
    virtual void XDrawDropHighlight(GXDrawingContext* context);
    // Highlights the named area as a drop target (redrawing when it changes),
    // or none.
    virtual void SetDropHighlight(const std::wstring& areaName);
    virtual void ClearDropHighlight();
    // Places the standard areas for the present size (first the bounds of an
    // element that follows its parent). Kinds with areas of their own call
    // this, then place theirs.
    virtual void ResizeElementAreas(GXDrawingContext* context);
    // The side of a resize handle: 0.12 in at 72 screen pixels per inch.
    virtual double GetHandleSize() const;
    virtual bool IsContentDirty() const;
    // Draws the content, element-local, into the content bitmap; nothing here.
    virtual void XDrawSelf(GXDrawingContext* context);
    // Brings the content bitmap, which holds the last drawing, up to date
    // with rows appended to the element's data since, drawing only what
    // they add; false (having changed nothing) when only a whole redraw can.
    // Nothing here.
    virtual bool XDrawAppended(GXDrawingContext* context);
    // The overlay drawn on every paint: the drop highlight and the data of
    // the attached objects, clipped to the element and to the repaint.
    virtual void XDrawAfterCachedBitmap(GXDrawingContext* context);
    // Graphs, movies and pictures follow the remembered mouse position.
    virtual void MousePositionChanged();
    // The tool tip of the area named in the event.
    virtual std::wstring GetToolTipText(const GXMouseEvent& event);
    virtual bool IsBackgroundTransparent() const;
    // The parts, element-local, that the element paints opaquely.
    virtual void XGetOpaqueClippingRectangles(std::vector<GRealRect>* rects, bool force);
    virtual bool IsSelected() const;
    // A platform hook of the page; nothing on this platform.
    virtual void OS_XPlatformHook(void* data);
    // What an attached object draws over its parent's drawing (an analysis
    // curve on its graph); nothing here.
    virtual void XDrawSubordinateData(GXDrawingContext* context);
    // The size an attached object wants: its present size here.
    virtual void XComputeNewExtents(GXDrawingContext* context, double& width, double& height);
    // Places an attached object at its offset from its parent's top-left.
    virtual void SetXBoundsForSubordinate(GXDrawingContext* context);
    virtual void GetSubordinateExtraSize(double& width, double& height) const;

    // --- Drawing-context client ---
    // Repaints the element through its bitmaps: the content when dirty, then
    // the composition with the overlay and the selection frame, copied to
    // the context's device.
    void XDraw(GXDrawingContext* context) override;
    GRealRect GetXBounds() const override { return mBounds; }
    // Stores the bounds. The cached content stays valid for a move by whole
    // pixels of an opaque element; anything else makes it stale. A
    // rectangle with an edge that is not a finite number is refused (traced).
    void SetXBounds(const GRealRect& bounds) override;

    // --- Areas ---
    // The area containing the element-local point with the lowest priority
    // number, the first in name order among equals; "GXE_Background" when
    // none contains it.
    std::wstring FindAreaAt(const GRealPoint& point) const;
    const std::map<std::wstring, GXElementArea>& GetElementAreas() const { return mAreas; }
    // The named area; the default area for a name the element does not have.
    GXElementArea GetElementArea(const std::wstring& name) const;
    // Adds or replaces the named area.
    void SetElementArea(const std::wstring& name, const GXElementArea& area);
    // The rectangle of the named area; all zero when the element has none.
    GRealRect GetElementAreaRect(const std::wstring& name) const;
    GRealRect GetBackgroundAreaRect() const { return GetElementAreaRect(L"GXE_Background"); }
    // Asks the platform to repaint the named area; nothing for an unknown name.
    void InvalidateArea(const std::wstring& name);
    const std::wstring& GetDropHighlightArea() const { return mDropHighlightArea; }

    // --- Internal drag and drop ---
    // The source's side, from its own mouse handling while it drags: one
    // step of the drag over the page, and the release, which always ends
    // the drag (XDragEnded).
    void DragOverPage(const GXMouseEvent& event, GDragInfo* info);
    void DropOnPage(const GXMouseEvent& event, GDragInfo* info);
    // The target's side (local positions): a drag arrives (answers 0), moves
    // over the element (answers the kind accepted there, 0 for none),
    // leaves, and is released (true when data was dropped).
    int DragEnter(const GXMouseEvent& event, GDragInfo* info);
    int DragOver(const GXMouseEvent& event, GDragInfo* info);
    void DragLeave(const GXMouseEvent& event, GDragInfo* info);
    bool XAcceptDrop(const GXMouseEvent& event, GDragInfo* info);
    // The drop area at the local point: among the areas that accept some
    // kind and contain it (edges included), the lowest priority number, the
    // first in name order among equals; empty when none.
    std::wstring FindDropAreaAt(const GRealPoint& point) const;

    // Carried with the element: one of its two id lists by the flag, and
    // the distinct shape values of all its areas in ascending order.
    std::vector<std::int32_t>& GetIDList(bool second) { return second ? mSecondIDList : mFirstIDList; }
    std::vector<std::int32_t> GetAreaShapes() const;

    // --- Place ---
    GRealPoint PageToLocal(const GRealPoint& point) const
    {
        return GRealPoint(point.x - mBounds.left, point.y - mBounds.top);
    }
    GRealPoint LocalToPage(const GRealPoint& point) const
    {
        return GRealPoint(point.x + mBounds.left, point.y + mBounds.top);
    }
    GRealRect PageToLocal(const GRealRect& rect) const;
    GRealRect LocalToPage(const GRealRect& rect) const;
    // Moves the element, never resizing it, onto the current page: the
    // right and bottom edges win for an element larger than the page.
    void ConstrainToPage();
    // The same onto a page with the given bounds.
    void ConstrainToPage(const GRealRect& page);
    // Where the element would be with the given bounds kept on the page:
    // grown to its minimum, then moved inside.
    GRealRect KeptOnPage(GRealRect bounds, const GRealRect& page) const;
    // One step of a mouse drag: kind -1 moves by the delta, 0 to 7 move the
    // edges of that resize handle (keepAspect keeps the proportions outside
    // the fixed margins), kept on the current page; the old and new bounds
    // are repainted and 264 is broadcast. Virtual so that the page's doubles
    // can follow the steps.
    virtual void XMoveOrResizeInMouseEvent(int kind, const GRealPoint& delta, bool keepAspect);
    // Asks for a redraw of the current page at the next heartbeat; any
    // number of requests before it give one redraw.
    void XDelayedInvalidate();
    // The selection frame: the gray band between the element's edge and its
    // background area, and the raised resize handles unless locked.
    void XDrawBounds(GXDrawingContext* context);

    // --- Mouse ---
    bool OSHasCapturedMouse() const { return mMouseCaptured; }
    // The remembered mouse position, local to the element ((-1, -1): none);
    // setting it runs MousePositionChanged.
    GRealPoint GetMousePosition() const { return mMousePosition; }
    void SetMousePosition(const GRealPoint& position);
    // The dialog that shows the element in a preview of its own (a preview
    // graph), null for elements on pages: the page offers it each mouse
    // event on the element before and after handling it.
    virtual GXPlatformDlg* GetPreviewHost() const { return nullptr; }

    // --- Cached drawing ---
    void SetContentDirty(bool dirty)
    {
        mContentDirty = dirty;
        mContentAppendedOnly = false;
    }
    // The content is stale only by rows appended to its data: the next
    // drawing first offers XDrawAppended the chance to extend it. Any other
    // staleness before that drawing makes it a whole redraw.
    void MarkContentAppended();
    // How many drawings extended the kept content instead of redrawing it.
    int GetExtendedDrawingCount() const { return mExtendedDrawings; }
    // The top-left corner's offset from that of the object this one hangs on.
    GRealPoint GetSubordinateOffset() const { return mSubordinateOffset; }
    void SetSubordinateOffset(const GRealPoint& offset) { mSubordinateOffset = offset; }
    // Set when the background transparency changes; the next XDraw hands it
    // to the bitmaps.
    bool IsTransparencyChanged() const { return mTransparencyChanged; }
    void SetTransparencyChanged(bool changed) { mTransparencyChanged = changed; }
    // The element shows in a platform window of its own (borrowed).
    bool HasOwnWindow() const { return mHasOwnWindow; }
    QWidget* GetOwnWindow() const { return mOwnWindow; }
    void SetOwnWindow(QWidget* window)
    {
        mOwnWindow = window;
        mHasOwnWindow = window != nullptr;
    }
    GDragInfo* GetDragInfo() const { return mDragInfo; }

    // --- Platform side ---
    // Makes the content and composition bitmaps; the page-object factory
    // calls it on every object it makes.
    void OS_XInitializeOSUIObject(GStdObject* parent);
    // Deletes both bitmaps; first thing the destructor does. The element
    // then draws nothing.
    void OS_XDestroyOSUIObject();
    // Frees what the bitmaps hold (not the bitmaps); the next paint makes it again.
    void OS_XFreeOffscreenBitmaps();
    bool OSHasOffscreenBitmaps() const { return mContentBitmap && mCompositionBitmap; }
    // Whether either bitmap holds an image now.
    bool OSHoldsBitmapImages() const;
    // Asks for a repaint of the element on the current page (or of its own
    // window); nothing without a current page.
    void OS_XInvalidate();
    // For XDrawAppended: draw(context) paints into a scratch bitmap of the
    // content's size that holds the kept underlay in the area (content
    // pixels), and only that area of it then replaces the content's. What
    // is drawn outside the area is dropped, so a drawing can start before it
    // and give exactly the pixels a whole drawing would inside it. False,
    // drawing nothing, without content or a kept underlay of its size.
    bool OS_XDrawOverContent(GXDrawingContext* context, const PlatformRect& area,
                             const std::function<void(GXDrawingContext*)>& draw);
    // For XDrawSelf of an element that may extend its drawing later: the
    // content as drawn so far is kept as what the extensions draw over.
    // Without it (a whole drawing that did not keep it) OS_XDrawOverContent
    // refuses.
    void OS_XKeepUnderlay(GXDrawingContext* context);
    // The platform's repaint of an area's rectangle; nothing on this platform.
    void OS_XInvalidateArea(const GRealRect& rect);
    // The cursor of an internal drag of the named thing: one column's, or
    // that of several.
    void OS_XSetDragCursor(const GXMouseEvent& event, GDragInfo* info, const std::wstring& name);
    // Called at fixed points for other platforms; nothing on this one.
    void OS_XBoundsChanged(GPage* page);
    void OS_XAreasResized();
    void OS_XContentDrawn(GXDrawingContext* context);
    void OS_XSubordinateAttached();
    void OS_XSubordinateDetached();
    void OS_XSelectionChanged(bool selected);
    void OS_XVisibilityChanged(bool visible);

protected:
    // The element as a page object, checked (fatal when it is not one).
    GUIObject* AsPageObject(const char* function, int line) const;

    GRealRect mBounds;
    std::map<std::wstring, GXElementArea> mAreas;
    bool mMouseCaptured = false;
    bool mHasOwnWindow = false;
    QWidget* mOwnWindow = nullptr;
    bool mContentDirty = false;
    bool mContentAppendedOnly = false;
    int mExtendedDrawings = 0;
    CWinXOffscreenBitmap* mContentBitmap = nullptr;
    CWinXOffscreenBitmap* mCompositionBitmap = nullptr;
    CWinXOffscreenBitmap* mUnderlayBitmap = nullptr;
    bool mUnderlayKept = false;
    GRealPoint mSubordinateOffset;
    std::vector<std::int32_t> mFirstIDList;
    std::vector<std::int32_t> mSecondIDList;
    std::wstring mDropHighlightArea;
    GDragInfo* mDragInfo = nullptr;
    bool mTransparencyChanged = false;

private:
    // The steps of XDraw on this platform.
    void OS_XRedrawContent(GXDrawingContext* context);
    // XDrawAppended over the kept content bitmap; false when there is none
    // of the element's present size or the element cannot extend it.
    bool OS_XExtendContent(GXDrawingContext* context);
    void OS_XPrepareContent(GXDrawingContext* context);
    void OS_XCompose(GXDrawingContext* context);
    void OS_XReleaseContent();
    void OS_XSyncTransparency();
    GRealPoint mMousePosition{-1.0, -1.0};
};
