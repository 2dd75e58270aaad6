/*
 * Keeps an element's rectangle on the page, sorts mouse events by the named area under them,
 * carries out drags and drop targets, and steps the cached drawing. SetXBounds stores new bounds
 * and decides whether the cached content goes stale; stale content makes the next XDraw run
 * ResizeElementAreas, so area rectangles are as recent as that drawing and not as the last change
 * of bounds. Areas and event positions are element-local, while bounds are in page units. During
 * an internal drag, GDragInfo carries the target's id and the accepted kind from one DragOverPage
 * step to the next and on to DropOnPage.
 */
#include "GXPageElement.h"

#include "GApplicationBrain.h"
#include "GDragInfo.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GUIObject.h"
#include "GUtils.h"
#include "GXColor.h"
#include "GXDrawing.h"
#include "GXDrawingContext.h"
#include "GXMouseEvent.h"
#include "GXStClip.h"
#include "GXStPen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace
{
// One row of the table the constructor copies into mAreas. The lower priority number wins where
// areas overlap; kind 0 to 7 is a resize handle, -1 a move and -2 the background.
struct SStandardArea
{
    const wchar_t* name;
    std::int32_t priority;
    std::int32_t cursor;
    std::int32_t kind;
};

// In the order the constructor makes them.
constexpr SStandardArea kStandardAreas[] = {
    {L"GXE_ResizeTopLeft", 0, 1, 0},     {L"GXE_ResizeTop", 0, 11, 2},    {L"GXE_ResizeTopRight", 0, 2, 1},
    {L"GXE_ResizeRight", 0, 6, 7},       {L"GXE_ResizeBottomRight", 0, 4, 4},
    {L"GXE_ResizeBottom", 0, 12, 5},     {L"GXE_ResizeBottomLeft", 0, 3, 3},
    {L"GXE_ResizeLeft", 0, 5, 6},        {L"GXE_Move", 4, 16, -1},        {L"GXE_Background", 6, 0, -2},
};

// The GRealRect::ResizeByHandle handle of each resize kind 0 to 7.
constexpr int kHandleOfKind[8] = {8, 7, 4, 6, 0, 2, 5, 3};

// The eight handle areas in drawing order: clockwise from the top-left.
const wchar_t* const kHandleAreas[8] = {L"GXE_ResizeTopLeft",     L"GXE_ResizeTop",
                                        L"GXE_ResizeTopRight",    L"GXE_ResizeRight",
                                        L"GXE_ResizeBottomRight", L"GXE_ResizeBottom",
                                        L"GXE_ResizeBottomLeft",  L"GXE_ResizeLeft"};

// One NaN or infinite edge is enough to refuse a rectangle, because it would spread into widths,
// centres and comparisons made from it.
bool IsFinite(const GRealRect& r)
{
    return std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) && std::isfinite(r.bottom);
}

// Null both without an application brain and without a current page, so callers have a single
// pointer to test.
GPage* CurrentPage()
{
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->GetCurrentPage() : nullptr;
}

// An extent left after removing fixed margins: one that is (nearly) zero or
// inverted cannot carry a proportion, so it counts as 0.1.
void EnsureExtent(double& low, double& high)
{
    // Low 2 and high 1.5 become 2 and 2.1. XMoveOrResizeInMouseEvent divides by such an extent,
    // which must therefore not be zero.
    if (!(high - low >= 0.001))
        high = low + 0.1;
}
} // namespace

GXPageElement::GXPageElement(GStdObject*)
{
    for (const SStandardArea& standard : kStandardAreas)
        mAreas[standard.name] = GXElementArea(standard.priority, standard.cursor, standard.kind);
}

GXPageElement::~GXPageElement()
{
    OS_XDestroyOSUIObject();
    // The element owns mDragInfo. XDragEnded deletes it too and sets it to null, so a drag that
    // ended earlier is not freed twice.
    delete mDragInfo;
    mDragInfo = nullptr;
}

// GUIObject derives from this class, as LocalEvent's use of one shows, so this is a downcast. It
// gives null while this class's own constructor or destructor runs, when the derived part does not
// exist. The const_cast lets const members share it.
GUIObject* GXPageElement::AsPageObject(const char* function, int line) const
{
    auto* object = dynamic_cast<GUIObject*>(const_cast<GXPageElement*>(this));
    GUtils::Assert(object != nullptr, "GXPageElement", function, line);
    return object;
}

// --- Mouse ---

void GXPageElement::XHandleMouseEvent(GXMouseEvent& event)
{
    // The classification goes into a copy, so the caller's event keeps its own cursor, area name
    // and target.
    GXMouseEvent classified = event;
    std::wstring name = FindAreaAt(classified.position);
    // Either modifier overrides the hit test: even a point on a resize handle is then reported as
    // a move, with the move area's cursor and kind.
    if (classified.control || classified.modifierB)
        name = L"GXE_Move";
    const GXElementArea area = GetElementArea(name);
    classified.cursor = area.cursor;
    classified.areaKind = area.kind;
    // Where the area takes no multiple clicks, a count of 2 or 3 is lowered to 1, while 0 stays 0.
    if (!area.multiClick)
        classified.clickCount = std::min(classified.clickCount, 1);
    classified.areaName = name;
    classified.target = this;
    if (GPage* page = CurrentPage())
        page->XHandleMouseEvent(classified);
}

void GXPageElement::XBoundsChangedByMouse(const GRealRect&, const GRealRect&) {}

void GXPageElement::XMouseDown(const GXMouseEvent&) {}

int GXPageElement::XMouseMoveWhileDown(const GXMouseEvent&, const GRealPoint&, const GRealPoint&, bool)
{
    return 9;
}

void GXPageElement::XMouseUp(const GXMouseEvent&, const GRealPoint&, const GRealPoint&) {}

int GXPageElement::XGetCursorForEvent(const GXMouseEvent&)
{
    return 0;
}

void GXPageElement::XMouseWheel(int, bool) {}

std::wstring GXPageElement::GetToolTipText(const GXMouseEvent& event)
{
    return GetElementArea(event.areaName).toolTip;
}

void GXPageElement::SetMousePosition(const GRealPoint& position)
{
    // Stored before the hook runs, so that an override of MousePositionChanged reads the new
    // position.
    mMousePosition = position;
    MousePositionChanged();
}

void GXPageElement::MousePositionChanged() {}

// Works on a copy of the bounds: take off the margins, move or resize, fit to the page, put the
// margins back, pin inside, then store through SetXBounds. A resize of an element that is not
// resizable skips the geometry but still repaints, stores the unchanged bounds and broadcasts.
void GXPageElement::XMoveOrResizeInMouseEvent(int kind, const GRealPoint& delta, bool keepAspect)
{
    GUIObject* object = AsPageObject("GXPageElement::XMoveOrResizeInMouseEvent", __LINE__);
    if (!object)
        return;
    double minWidth = 0.0;
    double minHeight = 0.0;
    GetMinimumSize(minWidth, minHeight);
    GRealRect r = mBounds;
    const GRealRect old = mBounds;
    GPage* page = CurrentPage();

    if (kind == -1 || object->IsResizable())
    {
        // With keepAspect the proportion applies to the part inside the fixed margins, so they
        // come off here and go back on after the resize. Otherwise they stay zero and the later
        // sums are unaffected.
        const GRealRect margins = keepAspect ? object->GetFixedMargins() : GRealRect();
        if (keepAspect)
        {
            r.top += margins.top;
            r.left += margins.left;
            r.right -= margins.right;
            r.bottom -= margins.bottom;
            EnsureExtent(r.top, r.bottom);
            EnsureExtent(r.left, r.right);
            minHeight -= margins.top + margins.bottom;
            // The minimum width is derived from the minimum height in the present proportion: an
            // inner part 4 wide and 2 high with a minimum height of 0.1 gives 4 * 0.1 / 2 = 0.2.
            minWidth = (r.right - r.left) * minHeight / (r.bottom - r.top);
        }
        // The area kinds and the handle numbers of ResizeByHandle differ, hence the table: kind 4,
        // the bottom-right handle, is handle 0. A kind outside -1 to 7 matches neither branch and
        // leaves the rectangle as it is.
        if (kind >= 0 && kind <= 7)
            r.ResizeByHandle(delta.x, delta.y, kHandleOfKind[kind], minWidth, minHeight, keepAspect);
        else if (kind == -1)
        {
            r.Offset(delta.x, delta.y);
            // SetXBoundsForSubordinate rebuilds an attached element's position from this offset.
            // If it did not follow the move, the element would jump back the next time its areas
            // are placed.
            mSubordinateOffset.x += delta.x;
            mSubordinateOffset.y += delta.y;
        }

        const GRealRect p = page ? page->GetXBounds() : r;
        if (kind != -1)
        {
            // Marked here as well, so that a resize step redraws the content even when SetXBounds
            // finds the device size unchanged.
            SetContentDirty(true);
            if (!keepAspect)
            {
                // Each edge is cut at the page on its own: on a page from 0 to 8, a right edge
                // dragged to 9 stops at 8 and the left edge stays where it is.
                r.left = std::max(r.left, p.left);
                r.top = std::max(r.top, p.top);
                r.right = std::min(r.right, p.right);
                r.bottom = std::min(r.bottom, p.bottom);
            }
            else
            {
                // Cutting single edges would break the proportion, so the excess is taken off by
                // another resize. Handle 4 is the top edge and 5 the left, so a positive delta
                // shrinks. An inner height of 10.5 with margins of 0.25 above and below is 11
                // tall; on a page 10 high the top edge gets a delta of 1.
                const double tall = (r.bottom - r.top) + margins.top + margins.bottom;
                if (p.bottom - p.top < tall)
                    r.ResizeByHandle(0.0, tall - (p.bottom - p.top), 4, minWidth, minHeight, true);
                // Measured after the height correction, which may already have narrowed the
                // rectangle along with it.
                const double wide = (r.right - r.left) + margins.left + margins.right;
                if (p.right - p.left < wide)
                    r.ResizeByHandle(wide - (p.right - p.left), 0.0, 5, minWidth, minHeight, true);
            }
        }
        if (keepAspect)
        {
            r.top -= margins.top;
            r.left -= margins.left;
            r.right += margins.right;
            r.bottom += margins.bottom;
        }
        // Pinned after the margins are back, so that the whole element and not just its inner part
        // lies on the page. A plain move has met no page limit before this line.
        r = r.PinInside(p);
    }

    // Covers the place left and the place taken. An attached element adds its parent's bounds,
    // because the parent's overlay draws the attached data.
    GRealRect repaint = old.Union(r);
    if (const int parentID = object->GetSubordinateToID())
        if (auto* parent = dynamic_cast<GXPageElement*>(GStdObject::GetObjectPtrFromID(parentID)))
            repaint = repaint.Union(parent->GetXBounds());
    if (page)
        page->OS_XInvalidateRect(repaint);

    // Objects attached at any depth can lie outside the rectangle just repainted, so each is
    // invalidated by itself.
    std::vector<GUIObject*> attached;
    object->GetDeepSubordinateObjects(attached);
    for (GUIObject* each : attached)
        if (GUtils::Assert(each != nullptr, "GXPageElement", "GXPageElement::XMoveOrResizeInMouseEvent", __LINE__))
            each->OS_XInvalidate();

    SetXBounds(r);
    // Passes mBounds and not r, since SetXBounds may have refused the rectangle or limited its
    // edges.
    XBoundsChangedByMouse(old, mBounds);
    int id = object->GetID();
    object->Broadcast(Msg::kElementMoved, &id);
}

// --- Size ---

void GXPageElement::SetXBounds(const GRealRect& bounds)
{
    // Mouse arithmetic and the callers of other subsystems can still produce
    // such edges; the element keeps its place instead.
    if (!IsFinite(bounds))
    {
        GUtils::Trace(L"Bounds with an edge that is not a finite number were refused", "GXPageElement",
                      "GXPageElement::SetXBounds", __LINE__);
        return;
    }
    // Limited as edges read from a file are, so that bounds computed here
    // (a paste scaled to another page) are saved as they read back.
    const GRealRect limited(GUtils::LimitMagnitude(bounds.left), GUtils::LimitMagnitude(bounds.top),
                            GUtils::LimitMagnitude(bounds.right), GUtils::LimitMagnitude(bounds.bottom));
    GPage* current = CurrentPage();
    // Has to be compared before mBounds is overwritten. Without a current page there is no context
    // to ask; the answer is then false and the content goes stale.
    const bool sameDeviceSize = current && current->GetDrawingContext().SameDeviceSize(limited, mBounds);
    mBounds = limited;
    GUIObject* object = AsPageObject("GXPageElement::SetXBounds", __LINE__);
    OS_XBoundsChanged(object ? object->GetPage() : nullptr);
    // A move of an opaque element by whole pixels keeps its cached content.
    if (!sameDeviceSize || IsBackgroundTransparent())
        SetContentDirty(true);
    OS_XInvalidate();
}

void GXPageElement::SetBounds(GRealRect bounds, bool enforceMinimum)
{
    // Normalised first, because GrownToMinimum would read a negative width as a shortfall: edges 3
    // and 1 with a minimum of 0.1 would become 1.95 and 2.05 and lose the real width of 2.
    bounds.Normalize();
    SetXBounds(enforceMinimum ? GrownToMinimum(bounds) : bounds);
}

GRealRect GXPageElement::GrownToMinimum(GRealRect bounds) const
{
    double minWidth = 0;
    double minHeight = 0;
    GetMinimumSize(minWidth, minHeight);
    const double width = bounds.right - bounds.left;
    // A width of 0.04 against a minimum of 0.1 is 0.06 short, so each side moves out by 0.03 and
    // the centre stays put.
    if (width < minWidth)
    {
        bounds.left -= (minWidth - width) / 2.0;
        bounds.right += (minWidth - width) / 2.0;
    }
    const double height = bounds.bottom - bounds.top;
    if (height < minHeight)
    {
        bounds.top -= (minHeight - height) / 2.0;
        bounds.bottom += (minHeight - height) / 2.0;
    }
    return bounds;
}

// An override takes effect in mouse resizes, in SetBounds when it enforces the minimum, and in
// KeptOnPage, which all ask here.
void GXPageElement::GetMinimumSize(double& width, double& height) const
{
    width = 0.1;
    height = 0.1;
}

bool GXPageElement::IsSmall() const
{
    return mBounds.Width() < 1.0 || mBounds.Height() < 1.0;
}

// Not the opposite of IsSmall: 3 by 3 is neither, and 0.5 by 8 is both.
bool GXPageElement::IsLarge() const
{
    return mBounds.Width() > 6.0 || mBounds.Height() > 6.0;
}

bool GXPageElement::KeepsAspectRatio() const
{
    return false;
}

double GXPageElement::GetAspectRatio() const
{
    return 1.0;
}

GRealRect GXPageElement::GetElementBounds() const
{
    return GetXBounds();
}

double GXPageElement::GetHandleSize() const
{
    return GXDrawing::ScreenPixelsToPoints(0.12);
}

void GXPageElement::ConstrainToPage()
{
    GApplicationBrain* brain = GetAppBrain();
    GPage* page = brain ? brain->GetCurrentPage() : nullptr;
    // A missing current page fails the check here, so a caller that can run without one tests
    // CurrentPage first, as SetXBoundsForSubordinate does.
    if (!GUtils::Assert(page != nullptr, "GXPageElement", "GXPageElement::ConstrainToPage", __LINE__))
        return;
    ConstrainToPage(page->GetXBounds());
}

void GXPageElement::ConstrainToPage(const GRealRect& page)
{
    // KeptOnPage also grows an element that is below its minimum, so the result can differ from
    // mBounds even when the element already lies on the page.
    const GRealRect pinned = KeptOnPage(mBounds, page);
    // An element larger than the page is pinned flush right and bottom by
    // moves there and back, which round: one already pinned stays put rather
    // than creeping by a rounding step at every paste or open.
    constexpr double kRoundingSlack = 1e-9;
    const auto near = [](double a, double b) { return std::fabs(a - b) <= kRoundingSlack; };
    if (!near(pinned.left, mBounds.left) || !near(pinned.top, mBounds.top) || !near(pinned.right, mBounds.right) ||
        !near(pinned.bottom, mBounds.bottom))
        SetBounds(pinned, true);
}

GRealRect GXPageElement::KeptOnPage(GRealRect bounds, const GRealRect& page) const
{
    // Grown to its minimum before it is pinned: growing afterwards, about
    // its centre, could take it off the page again.
    bounds.Normalize();
    const GRealRect kept = GrownToMinimum(bounds).PinInside(page);
    // Edges far off the page swallow the growth in rounding, and the pinned
    // element comes out below its minimum: grown again where it now lies.
    return GrownToMinimum(kept).PinInside(page);
}

GRealRect GXPageElement::PageToLocal(const GRealRect& rect) const
{
    // Only the origin changes: for an element at left 2, top 3, the page rectangle from (2.5, 3.5)
    // to (4, 5) becomes (0.5, 0.5) to (2, 2).
    GRealRect local = rect;
    local.Offset(-mBounds.left, -mBounds.top);
    return local;
}

GRealRect GXPageElement::LocalToPage(const GRealRect& rect) const
{
    GRealRect page = rect;
    page.Offset(mBounds.left, mBounds.top);
    return page;
}

// --- Areas ---

void GXPageElement::ResizeElementAreas(GXDrawingContext* context)
{
    // Must come before the width and height are read, because an attached element can get new
    // bounds here.
    SetXBoundsForSubordinate(context);
    const double w = mBounds.Width();
    const double h = mBounds.Height();
    const double s = GetHandleSize();
    GUIObject* object = AsPageObject("GXPageElement::ResizeElementAreas", __LINE__);
    const bool resizable = object && object->IsResizable();
    if (resizable)
    {
        mAreas[L"GXE_ResizeTopLeft"].rect = GRealRect(0, 0, s, s);
        // Handles lie inside the element and are centred on their side: with a width of 4 and a
        // handle of 0.2, this one spans 1.9 to 2.1.
        mAreas[L"GXE_ResizeTop"].rect = GRealRect((w - s) / 2, 0, (w + s) / 2, s);
        mAreas[L"GXE_ResizeTopRight"].rect = GRealRect(w - s, 0, w, s);
        mAreas[L"GXE_ResizeRight"].rect = GRealRect(w - s, (h - s) / 2, w, (h + s) / 2);
        mAreas[L"GXE_ResizeBottomRight"].rect = GRealRect(w - s, h - s, w, h);
        mAreas[L"GXE_ResizeBottom"].rect = GRealRect((w - s) / 2, h - s, (w + s) / 2, h);
        mAreas[L"GXE_ResizeBottomLeft"].rect = GRealRect(0, h - s, s, h);
        mAreas[L"GXE_ResizeLeft"].rect = GRealRect(0, (h - s) / 2, s, (h + s) / 2);
        // Set in by half a handle on each side; XDrawBounds paints the band left over. The handles
        // overlap this rectangle and win there by their lower priority number.
        mAreas[L"GXE_Background"].rect = GRealRect(s / 2, s / 2, w - s / 2, h - s / 2);
    }
    else
    {
        // In the order of kHandleAreas, which the loop relies on to pair points with names. Each
        // handle shrinks to a point and takes kind -2, which makes XDrawBounds leave out its
        // panel.
        const GRealPoint points[8] = {{0, 0}, {w / 2, 0}, {w, 0},     {w, h / 2},
                                      {w, h}, {w / 2, h}, {0, h},     {0, h / 2}};
        for (int i = 0; i < 8; ++i)
        {
            GXElementArea& area = mAreas[kHandleAreas[i]];
            area.kind = -2;
            area.rect = GRealRect(points[i], points[i]);
        }
        mAreas[L"GXE_Background"].rect = GRealRect(0, 0, w, h);
    }
    // Covers the whole element and outranks the background, 4 against 6, so a point inside that
    // hits no lower-numbered area is reported as a move.
    mAreas[L"GXE_Move"].rect = GRealRect(0, 0, w, h);
    OS_XAreasResized();
}

std::wstring GXPageElement::FindAreaAt(const GRealPoint& point) const
{
    std::wstring best = L"GXE_Background";
    // The search starts from the background's own number, so with the standard 6 an area numbered
    // 6 or higher is not chosen even where it contains the point.
    std::int32_t bestPriority = GetElementArea(best).priority;
    for (const auto& [name, area] : mAreas)
        if (area.rect.Contains(point) && area.priority < bestPriority)
        {
            best = name;
            bestPriority = area.priority;
        }
    return best;
}

GXElementArea GXPageElement::GetElementArea(const std::wstring& name) const
{
    const auto found = mAreas.find(name);
    return found == mAreas.end() ? GXElementArea() : found->second;
}

void GXPageElement::SetElementArea(const std::wstring& name, const GXElementArea& area)
{
    mAreas[name] = area;
}

GRealRect GXPageElement::GetElementAreaRect(const std::wstring& name) const
{
    const auto found = mAreas.find(name);
    return found == mAreas.end() ? GRealRect() : found->second.rect;
}

void GXPageElement::InvalidateArea(const std::wstring& name)
{
    // Uses find because mAreas[name] would add an empty area for an unknown name, which later hit
    // tests would then go through.
    const auto found = mAreas.find(name);
    if (found != mAreas.end())
        OS_XInvalidateArea(found->second.rect);
}

std::vector<std::int32_t> GXPageElement::GetAreaShapes() const
{
    // The set removes duplicates and sorts: areas with shapes {5, 2} and {2, 9} give 2, 5, 9.
    std::set<std::int32_t> values;
    for (const auto& [name, area] : mAreas)
        values.insert(area.shapes.begin(), area.shapes.end());
    return std::vector<std::int32_t>(values.begin(), values.end());
}

// --- Hooks with nothing to do here ---

bool GXPageElement::XElementQuery()
{
    return false;
}

std::wstring GXPageElement::GetContextualMenuKey() const
{
    return std::wstring();
}

void GXPageElement::XElementHookA(void*) {}

void GXPageElement::XElementHookB(void*) {}

void GXPageElement::XHandleKeyCommand(std::int32_t) {}

bool GXPageElement::ActivateLocalEdit(const std::wstring&)
{
    return true;
}

bool GXPageElement::DeactivateLocalEdit(bool commit)
{
    return commit;
}

void GXPageElement::XElementHookC(void*, void*) {}

bool GXPageElement::CanNudge() const
{
    return false;
}

bool GXPageElement::XNudge(std::int32_t)
{
    return false;
}

bool GXPageElement::XElementQueryWith(void*, void*)
{
    return false;
}

bool GXPageElement::IsBackgroundTransparent() const
{
    return false;
}

bool GXPageElement::IsSelected() const
{
    return false;
}

void GXPageElement::OS_XPlatformHook(void*) {}

bool GXPageElement::IsContentDirty() const
{
    return mContentDirty;
}

// --- Drag and drop ---

void GXPageElement::XDragEnter(GDragInfo*) {}

// The drag this element started is over: its cursor, its data and its look
// go back to normal.
void GXPageElement::XDragEnded(std::int32_t)
{
    GApplicationBrain::OSSetCursorType(0);
    delete mDragInfo;
    mDragInfo = nullptr;
    std::fputs("Cleaning up\n", stdout);
    std::fflush(stdout);
    SetContentDirty(true);
    OS_XInvalidate();
}

bool GXPageElement::XDragOperationAllowedInArea(GDragInfo*, const std::wstring&, const GXMouseEvent&)
{
    return false;
}

bool GXPageElement::XDragPerformDropInArea(GDragInfo*, const std::wstring&)
{
    return false;
}

void GXPageElement::XDragLeave(const GXMouseEvent&, GDragInfo*)
{
    ClearDropHighlight();
}

namespace
{
// The front-most element of the current page under the page point.
GUIObject* DragTargetAt(const GRealPoint& point)
{
    GPage* page = CurrentPage();
    return page ? page->GetTopObjectAtPoint(point) : nullptr;
}

GXMouseEvent LocalEvent(const GXMouseEvent& event, const GRealPoint& pagePoint, const GXPageElement& element)
{
    // Only the copy's position changes, so the source's event stays in the source's own
    // coordinates.
    GXMouseEvent local = event;
    local.position = element.PageToLocal(pagePoint);
    return local;
}
} // namespace

void GXPageElement::DragOverPage(const GXMouseEvent& event, GDragInfo* info)
{
    if (!info)
        return;
    // The event is local to the element that started the drag, so it passes through page units to
    // reach the target: (1, 1) in a source at (2, 3) is (3, 4) on the page and (0, 1) in a target
    // at (3, 3).
    const GRealPoint point = LocalToPage(event.position);
    GUIObject* target = DragTargetAt(point);
    // The previous target may have been deleted meanwhile; then it is simply
    // not told that the drag left it.
    GUIObject* previous = nullptr;
    // Both -1 and 0 count as no target; 0 is what a step over empty page stores below.
    if (info->targetID != -1 && info->targetID != 0)
        previous = dynamic_cast<GUIObject*>(GStdObject::GetObjectPtrFromID(info->targetID));
    // Only a step that stays on the same target asks it for the accepted kind. A step that changes
    // targets sends the leave, then the enter, and acceptedKind keeps its former value until the
    // next step.
    if (target && target->GetID() == info->targetID)
    {
        info->acceptedKind = target->DragOver(LocalEvent(event, point, *target), info);
    }
    else if (target)
    {
        if (previous)
            previous->DragLeave(event, info);
        info->targetID = target->GetID();
        target->DragEnter(event, info);
    }
    else
    {
        if (previous)
            previous->DragLeave(event, info);
        info->targetID = 0;
    }
}

void GXPageElement::DropOnPage(const GXMouseEvent& event, GDragInfo* info)
{
    if (info)
    {
        const GRealPoint point = LocalToPage(event.position);
        GUIObject* target = DragTargetAt(point);
        if (target && info->acceptedKind != 0)
            target->XAcceptDrop(LocalEvent(event, point, *target), info);
    }
    // Runs even without info or a target, so the drag state is always cleared. When info is this
    // element's own mDragInfo it is deleted in there, and the caller must not use it afterwards.
    XDragEnded(info ? info->acceptedKind : 0);
}

int GXPageElement::DragEnter(const GXMouseEvent&, GDragInfo* info)
{
    XDragEnter(info);
    return 0;
}

int GXPageElement::DragOver(const GXMouseEvent& event, GDragInfo* info)
{
    const std::wstring name = FindDropAreaAt(event.position);
    if (name.empty() || !info)
        return 0;
    const std::int32_t kind = GetElementArea(name).acceptDropKind;
    if (!info->OffersKind(kind))
    {
        ClearDropHighlight();
        return 0;
    }
    // The highlight depends on the offered kind alone: an area that takes the kind but refuses the
    // operation is framed as well, and the answer is 0.
    SetDropHighlight(name);
    return XDragOperationAllowedInArea(info, name, event) ? kind : 0;
}

void GXPageElement::DragLeave(const GXMouseEvent&, GDragInfo*)
{
    ClearDropHighlight();
}

// The kind accepted may still be the previous target's when the release
// comes before this element answered a drag step, so the drop is checked
// here again: only an area under the point that takes one of the offered
// kinds and allows the operation receives it.
bool GXPageElement::XAcceptDrop(const GXMouseEvent& event, GDragInfo* info)
{
    const std::wstring name = FindDropAreaAt(event.position);
    bool dropped = false;
    // The null test stands first because the later conditions call through info or hand it on.
    if (info && !name.empty() && info->OffersKind(GetElementArea(name).acceptDropKind) &&
        XDragOperationAllowedInArea(info, name, event))
        dropped = XDragPerformDropInArea(info, name);
    // The highlight goes and the content is redrawn whether or not anything was dropped.
    ClearDropHighlight();
    SetContentDirty(true);
    OS_XInvalidate();
    return dropped;
}

std::wstring GXPageElement::FindDropAreaAt(const GRealPoint& point) const
{
    const GXElementArea* best = nullptr;
    const std::wstring* bestName = nullptr;
    for (const auto& [name, area] : mAreas)
    {
        if (area.acceptDropKind == 0 || !area.rect.Contains(point))
            continue;
        // There is no starting priority to beat, so an area numbered 8 can be found here though
        // FindAreaAt would pass it over. The strict comparison keeps the first name among equals.
        if (!best || area.priority < best->priority)
        {
            best = &area;
            bestName = &name;
        }
    }
    return bestName ? *bestName : std::wstring();
}

void GXPageElement::SetDropHighlight(const std::wstring& areaName)
{
    // DragOver calls this at each step, so without the early return a drag resting on one area
    // would ask for a repaint at every mouse move.
    if (areaName == mDropHighlightArea)
        return;
    mDropHighlightArea = areaName;
    OS_XInvalidate();
}

void GXPageElement::ClearDropHighlight()
{
    mDropHighlightArea.clear();
    OS_XInvalidate();
}

// --- Drawing ---

void GXPageElement::XDraw(GXDrawingContext* context)
{
    if (!GUtils::Assert(context != nullptr && context->mDeviceContext != nullptr, "GXPageElement",
                        "GXPageElement::XDraw", __LINE__))
        return;
    // Done before the content is drawn or reused, so that this paint already works with bitmaps of
    // the new transparency.
    if (mTransparencyChanged)
    {
        OS_XSyncTransparency();
        mTransparencyChanged = false;
    }
    // IsContentDirty is virtual, so an override can report staleness while mContentDirty is false.
    // The flag is tested again below, and such an element gets a whole redraw.
    if (IsContentDirty())
    {
        // Comes before the flags are read: for an attached element it can end in SetXBounds, whose
        // SetContentDirty(true) clears mContentAppendedOnly and so turns an extension into a whole
        // redraw.
        ResizeElementAreas(context);
        // Stale only by appended rows: the kept drawing is extended when
        // the element can.
        if (mContentDirty && mContentAppendedOnly && OS_XExtendContent(context))
            ++mExtendedDrawings;
        else
            OS_XRedrawContent(context);
    }
    else
        OS_XPrepareContent(context);
    // Cleared after the drawing, so that staleness raised while placing areas does not cause
    // another redraw at the next paint. Staleness raised by the steps after this one is kept.
    mContentDirty = false;
    mContentAppendedOnly = false;
    OS_XContentDrawn(context);
    OS_XCompose(context);
    OS_XReleaseContent();
}

void GXPageElement::XDrawSelf(GXDrawingContext*) {}

bool GXPageElement::XDrawAppended(GXDrawingContext*)
{
    return false;
}

void GXPageElement::MarkContentAppended()
{
    // Content that is already stale is left alone: a pending whole redraw must not be downgraded
    // to an extension, and a pending extension covers these rows too.
    if (mContentDirty)
        return;
    // Set directly, because SetContentDirty would clear mContentAppendedOnly.
    mContentDirty = true;
    mContentAppendedOnly = true;
}

void GXPageElement::XDrawAfterCachedBitmap(GXDrawingContext* context)
{
    GUIObject* object = AsPageObject("GXPageElement::XDrawAfterCachedBitmap", __LINE__);
    // Element-local: the element itself, narrowed to the part being
    // repainted (which the context gives in page units).
    GRealRect clip(0.0, 0.0, mBounds.Width(), mBounds.Height());
    // An empty update rectangle sets no limit, and the clip stays the whole element.
    if (!context->mUpdateRect.IsEmpty())
    {
        GRealRect update = PageToLocal(context->mUpdateRect);
        update.Normalize();
        // A repaint that lies wholly beside the element needs no overlay. The comparisons are
        // strict, so one that only touches an edge goes on.
        if (update.right < clip.left || update.left > clip.right || update.bottom < clip.top ||
            update.top > clip.bottom)
            return;
        clip = clip.Intersect(update);
    }
    // Lives to the end of the function, so the clip also holds for what the attached objects draw
    // below.
    GXStClip scoped(context, clip);
    XDrawDropHighlight(context);
    if (mHasOwnWindow || !object)
        return;
    std::vector<GUIObject*> attached;
    object->GetSubordinateObjects(attached, 0);
    for (GUIObject* each : attached)
    {
        auto* element = each ? dynamic_cast<GXPageElement*>(GStdObject::GetObjectPtrFromID(each->GetID())) : nullptr;
        if (GUtils::Assert(element != nullptr, "GXPageElement", "GXPageElement::XDrawAfterCachedBitmap", __LINE__))
            element->XDrawSubordinateData(context);
    }
}

void GXPageElement::XDrawDropHighlight(GXDrawingContext* context)
{
    if (mDropHighlightArea.empty())
        return;
    GXStPen pen(context, gDarkDisplayGray, 0.04, 1, gDarkDisplayGray, 1);
    pen.OSRectangle(GetElementAreaRect(mDropHighlightArea));
}

void GXPageElement::XDrawBounds(GXDrawingContext* context)
{
    const GRealRect b = GetBackgroundAreaRect();
    const GRealRect e(0.0, 0.0, mBounds.Width(), mBounds.Height());
    {
        const GXColor gray = GXColor::GetStandardColor(43);
        GXStPen pen(context, gray, 0.0, 1, gray, 0);
        // The four strips share their corners, which are painted twice in the same gray. For an
        // element 4 by 3 with a background set in by 0.1, they are the top 0.1, the right from
        // 3.9, the bottom from 2.9 and the left 0.1.
        pen.OSRectangle(GRealRect(e.left, e.top, e.right, b.top));
        pen.OSRectangle(GRealRect(b.right, e.top, e.right, e.bottom));
        pen.OSRectangle(GRealRect(e.left, b.bottom, e.right, e.bottom));
        pen.OSRectangle(GRealRect(e.left, e.top, b.left, e.bottom));
    }
    GUIObject* object = AsPageObject("GXPageElement::XDrawBounds", __LINE__);
    if (!object || object->IsLocked())
        return;
    for (const wchar_t* name : kHandleAreas)
    {
        const GXElementArea area = GetElementArea(name);
        if (area.kind != -2)
            GXDrawing::XDrawRaisedPanel(context, area.rect);
    }
}

void GXPageElement::XGetOpaqueClippingRectangles(std::vector<GRealRect>* rects, bool force)
{
    if (!GUtils::Assert(rects != nullptr, "GXPageElement", "GXPageElement::XGetOpaqueClippingRectangles",
                        __LINE__))
        return;
    rects->clear();
    // Unselected or forced, only an opaque background counts. A selected element reports its whole
    // rectangle, frame included, even when its background is transparent.
    if (!IsSelected() || force)
    {
        if (!IsBackgroundTransparent())
            rects->push_back(GetBackgroundAreaRect());
    }
    else
        rects->push_back(GRealRect(0.0, 0.0, mBounds.Width(), mBounds.Height()));
}

void GXPageElement::XDrawSubordinateData(GXDrawingContext*) {}

void GXPageElement::XComputeNewExtents(GXDrawingContext*, double& width, double& height)
{
    width = mBounds.Width();
    height = mBounds.Height();
}

void GXPageElement::GetSubordinateExtraSize(double& width, double& height) const
{
    width = 0.0;
    height = 0.0;
}

void GXPageElement::SetXBoundsForSubordinate(GXDrawingContext* context)
{
    GUIObject* object = AsPageObject("GXPageElement::SetXBoundsForSubordinate", __LINE__);
    // Unattached objects, and attached ones that do not follow their parent by offset, keep the
    // bounds they have.
    if (!object || object->GetSubordinateToID() == 0 || !object->FollowsParentByOffset())
        return;
    auto* parent = dynamic_cast<GXPageElement*>(GStdObject::GetObjectPtrFromID(object->GetSubordinateToID()));
    if (!parent)
        return;
    double w = 0.0;
    double h = 0.0;
    XComputeNewExtents(context, w, h);
    double ew = 0.0;
    double eh = 0.0;
    GetSubordinateExtraSize(ew, eh);
    const GRealRect p = parent->GetXBounds();
    // With the parent's left at 2, an offset of 0.5, a wanted width of 3 and an extra 0.2, the
    // element spans 2.5 to 5.7.
    const double left = p.left + mSubordinateOffset.x;
    const double top = p.top + mSubordinateOffset.y;
    SetXBounds(GRealRect(left, top, left + w + ew, top + h + eh));
    // Areas are also placed while no page is current (a page arranged
    // before it is shown): the object then keeps its place.
    if (CurrentPage())
        ConstrainToPage();
    // Posted as a message and not done at once, because this can run in the middle of XDraw,
    // through ResizeElementAreas.
    XDelayedInvalidate();
}

void GXPageElement::XDelayedInvalidate()
{
    SPendingMessage record;
    record.target = 2;
    record.message = Msg::kInvalidateCurrentPage;
    GMessenger::PostAsyncMessage(record, "GXPageElement::XDelayedInvalidate", "GXPageElement", __LINE__);
}
