// GXPageElement: the two off-screen bitmaps, mouse capture, repaint
// requests and the right-button menu on this platform.
#include "GXPageElement.h"

#include "CDC.h"
#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "CWinXOffscreenBitmap.h"
#include "CWinXPage.h"
#include "GApplicationBrain.h"
#include "GDrawing.h"
#include "GPage.h"
#include "GUIObject.h"
#include "GUtils.h"
#include "GXDrawingContext.h"

#include <QMenu>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
GPage* CurrentPage()
{
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->GetCurrentPage() : nullptr;
}

// The view of a context without a device rectangle of its own: a large
// screen's worth.
constexpr std::int32_t kLargestShownSide = 16384;

bool IsEmpty(const PlatformRect& rect)
{
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

PlatformRect Intersection(const PlatformRect& a, const PlatformRect& b)
{
    return PlatformRect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                        std::min(a.bottom, b.bottom)};
}

// The part of the element's device rectangle that the context's device
// shows (the page window's client area): all its bitmaps hold. Empty when
// none is shown.
PlatformRect ShownPart(const GXDrawingContext& context, const PlatformRect& element)
{
    const GRealRect& device = context.mDeviceRect;
    PlatformRect view{0, 0, kLargestShownSide, kLargestShownSide};
    if (device.Width() > 0.0 && device.Height() > 0.0)
        view = PlatformRect{GDrawing::ClampToWhole<std::int32_t>(std::floor(device.left)),
                            GDrawing::ClampToWhole<std::int32_t>(std::floor(device.top)),
                            GDrawing::ClampToWhole<std::int32_t>(std::ceil(device.right)),
                            GDrawing::ClampToWhole<std::int32_t>(std::ceil(device.bottom))};
    const PlatformRect shown = Intersection(element, view);
    return IsEmpty(shown) ? PlatformRect{} : shown;
}

long long PixelsOf(const PlatformRect& rect)
{
    return IsEmpty(rect) ? 0 : (std::int64_t{rect.right} - rect.left) * (std::int64_t{rect.bottom} - rect.top);
}

// The rectangle counted from the element's top-left.
PlatformRect FromElement(const PlatformRect& rect, const PlatformRect& element)
{
    return PlatformRect{rect.left - element.left, rect.top - element.top, rect.right - element.left,
                        rect.bottom - element.top};
}

// For the scope, the context draws the element on the device with its
// top-left at (x, y) of the device: element drawing is in element-local
// units, whose (0, 0) the page's mapping puts at the device's (0, 0).
class StElementOnDevice
{
public:
    StElementOnDevice(GXDrawingContext* context, CDC* device, std::int32_t x, std::int32_t y) : mContext(context)
    {
        mContext->Save();
        mContext->mDeviceContext = device;
        mContext->mDeviceRect.Offset(x, y);
    }
    ~StElementOnDevice() { mContext->Restore(); }
    StElementOnDevice(const StElementOnDevice&) = delete;
    StElementOnDevice& operator=(const StElementOnDevice&) = delete;

private:
    GXDrawingContext* mContext;
};

// The element (with its content, or only what goes over it) drawn straight
// onto the context's device, within the device rectangle: when its bitmaps
// cannot be had. What the two bitmaps would have held, drawn in their
// order; a transparent element's background is the page under it already.
void DrawWithoutBitmaps(GXPageElement& self, GXDrawingContext* context, const PlatformRect& element,
                        const PlatformRect& within, bool content)
{
    CDC* page = context->mDeviceContext;
    if (!page || IsEmpty(within))
        return;
    page->SaveState();
    page->IntersectClipRect(within);
    {
        StElementOnDevice onPage(context, page, element.left, element.top);
        if (content)
            self.XDrawSelf(context);
        self.XDrawAfterCachedBitmap(context);
        if (self.IsSelected())
            self.XDrawBounds(context);
    }
    page->RestoreState();
}
} // namespace

void GXPageElement::OS_XInitializeOSUIObject(GStdObject*)
{
    if (!mContentBitmap)
        mContentBitmap = new CWinXOffscreenBitmap;
    GUtils::Assert(dynamic_cast<GUIObject*>(this) != nullptr, __FILE__, "GXPageElement::OS_XInitializeOSUIObject",
                   __LINE__);
    const bool transparent = IsBackgroundTransparent();
    mContentBitmap->SetCopyBackground(transparent);
    mContentBitmap->SetInElementBudget(true);
    if (!mCompositionBitmap)
        mCompositionBitmap = new CWinXOffscreenBitmap;
    mCompositionBitmap->SetCopyBackground(transparent);
    mCompositionBitmap->SetInElementBudget(true);
}

void GXPageElement::OS_XDestroyOSUIObject()
{
    delete mUnderlayBitmap;
    mUnderlayBitmap = nullptr;
    mUnderlayKept = false;
    delete mContentBitmap;
    mContentBitmap = nullptr;
    delete mCompositionBitmap;
    mCompositionBitmap = nullptr;
}

void GXPageElement::OS_XFreeOffscreenBitmaps()
{
    if (mUnderlayBitmap)
        mUnderlayBitmap->Free();
    mUnderlayKept = false;
    if (mContentBitmap)
        mContentBitmap->Free();
    if (mCompositionBitmap)
        mCompositionBitmap->Free();
}

bool GXPageElement::OSHoldsBitmapImages() const
{
    return (mContentBitmap && mContentBitmap->HasImage()) ||
           (mCompositionBitmap && mCompositionBitmap->HasImage());
}

void GXPageElement::OS_XCaptureMouse(bool capture)
{
    mMouseCaptured = capture;
    QWidget* window = nullptr;
    if (mHasOwnWindow)
        window = mOwnWindow;
    else if (GPage* page = CurrentPage(); page && page->OSGetWindow())
        window = page->OSGetWindow()->GetWindow();
    if (!GUtils::Assert(window != nullptr, __FILE__, "GXPageElement::OS_XCaptureMouse", __LINE__))
        return;
    if (capture)
        window->grabMouse();
    else if (QWidget::mouseGrabber() == window)
        window->releaseMouse();
}

void GXPageElement::OS_XInvalidate()
{
    GPage* page = CurrentPage();
    if (!page)
        return;
    if (!mHasOwnWindow)
        page->OS_XInvalidateRect(mBounds);
    else if (mOwnWindow)
        mOwnWindow->update();
}

void GXPageElement::OS_XRedrawContent(GXDrawingContext* context)
{
    if (!mContentBitmap)
        return;
    // A bitmap that cannot be had (none of the element shown, or past the
    // elements' budget) leaves the content out: the composition then draws
    // the element itself.
    mUnderlayKept = false;
    const PlatformRect element = context->LogicalToDevice(mBounds);
    const PlatformRect shown = ShownPart(*context, element);
    mContentBitmap->SetHeldPart(FromElement(shown, element));
    // Past the paint's allowance the element gives its content bitmap back
    // and draws straight onto the page.
    if (!CWinXOffscreenBitmap::TakeFromPaint(PixelsOf(shown)))
    {
        mContentBitmap->Free();
        return;
    }
    if (!mContentBitmap->Initialize(shown, context->mDeviceContext, true))
        return;
    StElementOnDevice onBitmap(context, mContentBitmap->GetMemoryDC(), element.left - shown.left,
                               element.top - shown.top);
    XDrawSelf(context);
}

bool GXPageElement::OS_XExtendContent(GXDrawingContext* context)
{
    if (!mContentBitmap || !mContentBitmap->HasImage())
        return false;
    const PlatformRect element = context->LogicalToDevice(mBounds);
    const PlatformRect shown = ShownPart(*context, element);
    if (!(FromElement(shown, element) == mContentBitmap->GetHeldPart()) ||
        !mContentBitmap->HasImageOfSize(shown.right - shown.left, shown.bottom - shown.top) ||
        !mContentBitmap->IsForDeviceOf(context->mDeviceContext) ||
        !mContentBitmap->MakeDC(context->mDeviceContext))
        return false;
    StElementOnDevice onBitmap(context, mContentBitmap->GetMemoryDC(), element.left - shown.left,
                               element.top - shown.top);
    return XDrawAppended(context);
}

bool GXPageElement::OS_XDrawOverContent(GXDrawingContext* context, const PlatformRect& area,
                                        const std::function<void(GXDrawingContext*)>& draw)
{
    // The composition bitmap is the scratch: each paint composes afresh.
    if (!mContentBitmap || !mCompositionBitmap || !mUnderlayBitmap || !mUnderlayKept ||
        !mContentBitmap->HasImage() || !context->mDeviceContext)
        return false;
    const QSize content = mContentBitmap->GetSize();
    if (!mUnderlayBitmap->HasImageOfSize(content.width(), content.height()) ||
        mUnderlayBitmap->GetPixelRatio() != mContentBitmap->GetPixelRatio())
        return false;
    const QRect part =
        QRect(area.left, area.top, area.right - area.left, area.bottom - area.top) & QRect(QPoint(), content);
    if (part.isEmpty())
        return true;
    if (!CWinXOffscreenBitmap::TakeFromPaint(static_cast<long long>(part.width()) * part.height()))
        return false;
    if (!mCompositionBitmap->BeginScratch(content.width(), content.height(), part, mUnderlayBitmap->GetImageConst()))
        return false;
    CDC* target = context->mDeviceContext;
    context->mDeviceContext = mCompositionBitmap->GetMemoryDC();
    draw(context);
    context->mDeviceContext = target;
    mCompositionBitmap->FreeDC();
    mContentBitmap->ReplacePart(mCompositionBitmap->GetImageConst(), part);
    return true;
}

void GXPageElement::OS_XKeepUnderlay(GXDrawingContext* context)
{
    // Only while drawing the content bitmap (not a printed page).
    if (!mContentBitmap || !mContentBitmap->HasImage() || !context ||
        context->mDeviceContext != mContentBitmap->GetMemoryDC())
        return;
    if (!mUnderlayBitmap)
    {
        mUnderlayBitmap = new CWinXOffscreenBitmap;
        mUnderlayBitmap->SetInElementBudget(true);
    }
    const QSize content = mContentBitmap->GetSize();
    mUnderlayKept = CWinXOffscreenBitmap::TakeFromPaint(static_cast<long long>(content.width()) * content.height()) &&
                    mUnderlayBitmap->CopyImageOf(*mContentBitmap);
}

void GXPageElement::OS_XPrepareContent(GXDrawingContext* context)
{
    if (!mContentBitmap)
        return;
    // The part shown is another (the element moved partly out of the view
    // or into it, the view changed), the content went or the window went to
    // a screen of another pixel density: drawn anew.
    const PlatformRect element = context->LogicalToDevice(mBounds);
    const PlatformRect shown = ShownPart(*context, element);
    if (!IsEmpty(shown) &&
        (!mContentBitmap->HasImage() || !(FromElement(shown, element) == mContentBitmap->GetHeldPart()) ||
         !mContentBitmap->IsForDeviceOf(context->mDeviceContext)))
    {
        OS_XRedrawContent(context);
        return;
    }
    mContentBitmap->MakeDC(context->mDeviceContext);
}

void GXPageElement::OS_XCompose(GXDrawingContext* context)
{
    if (!mCompositionBitmap || !mContentBitmap)
        return;
    const PlatformRect element = context->LogicalToDevice(mBounds);
    const PlatformRect shown = ShownPart(*context, element);
    if (IsEmpty(shown))
        return;
    // What goes to the page: a selected element whole; of an unselected
    // one only the background area, so that the band of half a handle
    // around it stays as the page drew it.
    PlatformRect copied = shown;
    if (!IsSelected())
    {
        const GRealRect background = GetBackgroundAreaRect();
        const GIntPoint inset = context->LogicalToDevice(GRealPoint(background.left, background.top));
        const GIntPoint origin = context->LogicalToDevice(GRealPoint(0.0, 0.0));
        const std::int32_t bx = inset.x - origin.x;
        const std::int32_t by = inset.y - origin.y;
        copied = Intersection(
            shown, PlatformRect{element.left + bx, element.top + by, element.right - bx, element.bottom - by});
    }
    CDC* page = context->mDeviceContext;
    // Composing takes a pass over the part shown; past the paint's
    // allowance the element draws straight onto the page (its bitmaps
    // given back, so that the next paint does not compose them either).
    if (mContentBitmap->HasImage() && !CWinXOffscreenBitmap::TakeFromPaint(PixelsOf(shown)))
        OS_XFreeOffscreenBitmaps();
    if (!mContentBitmap->HasImage())
    {
        DrawWithoutBitmaps(*this, context, element, copied, true);
        return;
    }
    if (!mCompositionBitmap->InitializeWith(shown, page, *mContentBitmap))
    {
        // The kept content, then what the composition would have added.
        if (!IsEmpty(copied))
            mContentBitmap->CopyTo(page, copied, copied.left - shown.left, copied.top - shown.top);
        DrawWithoutBitmaps(*this, context, element, copied, false);
        return;
    }
    {
        StElementOnDevice onBitmap(context, mCompositionBitmap->GetMemoryDC(), element.left - shown.left,
                                   element.top - shown.top);
        XDrawAfterCachedBitmap(context);
        if (IsSelected())
            XDrawBounds(context);
    }
    if (!IsEmpty(copied))
        mCompositionBitmap->CopyTo(page, copied, copied.left - shown.left, copied.top - shown.top);
    mCompositionBitmap->FreeDC();
}

void GXPageElement::OS_XReleaseContent()
{
    if (mContentBitmap)
        mContentBitmap->FreeDC();
}

void GXPageElement::OS_XSyncTransparency()
{
    if (!mContentBitmap || !mCompositionBitmap)
        return;
    const bool transparent = IsBackgroundTransparent();
    mContentBitmap->SetCopyBackground(transparent);
    mCompositionBitmap->SetCopyBackground(transparent);
}

QMenu* GXPageElement::OS_XGetContextualMenuPtr()
{
    CWinTarn* app = CWinTarn::GetApp();
    CWinMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    if (!frame)
        return nullptr;
    return frame->BuildPopupMenu(GetContextualMenuKey());
}

// One dragged column shows the column cursor; anything else (several
// columns) the multi-column one.
void GXPageElement::OS_XSetDragCursor(const GXMouseEvent&, GDragInfo*, const std::wstring& name)
{
    GApplicationBrain::OSSetCursorType(name == L"column" ? 23 : 29);
}

// Repaints cover the element's whole bounds on this platform.
void GXPageElement::OS_XInvalidateArea(const GRealRect&) {}

void GXPageElement::OS_XBoundsChanged(GPage*) {}

void GXPageElement::OS_XAreasResized() {}

void GXPageElement::OS_XContentDrawn(GXDrawingContext*) {}

void GXPageElement::OS_XSubordinateAttached() {}

void GXPageElement::OS_XSubordinateDetached() {}

void GXPageElement::OS_XSelectionChanged(bool) {}

void GXPageElement::OS_XVisibilityChanged(bool) {}
