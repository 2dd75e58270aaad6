// GXPageElement: the two off-screen bitmaps, mouse capture, repaint
// requests and the right-button menu on this platform.
#include "GXPageElement.h"

#include "CDC.h"
#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "CWinXOffscreenBitmap.h"
#include "CWinXPage.h"
#include "GApplicationBrain.h"
#include "GPage.h"
#include "GUIObject.h"
#include "GUtils.h"
#include "GXDrawingContext.h"

#include <QMenu>
#include <QImage>
#include <QWidget>

#include <algorithm>

namespace
{
GPage* CurrentPage()
{
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->GetCurrentPage() : nullptr;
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
    if (!mCompositionBitmap)
        mCompositionBitmap = new CWinXOffscreenBitmap;
    mCompositionBitmap->SetCopyBackground(transparent);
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
    // A bitmap that cannot be made (an enormous element) leaves the content
    // out; the composition then leaves the element out.
    mUnderlayKept = false;
    if (!mContentBitmap->Initialize(context->LogicalToDevice(mBounds), context->mDeviceContext, true))
        return;
    CDC* page = context->mDeviceContext;
    context->mDeviceContext = mContentBitmap->GetMemoryDC();
    XDrawSelf(context);
    context->mDeviceContext = page;
}

bool GXPageElement::OS_XExtendContent(GXDrawingContext* context)
{
    if (!mContentBitmap || !mContentBitmap->HasImage())
        return false;
    const PlatformRect device = context->LogicalToDevice(mBounds);
    if (!mContentBitmap->HasImageOfSize(device.right - device.left, device.bottom - device.top) ||
        !mContentBitmap->MakeDC(context->mDeviceContext))
        return false;
    CDC* page = context->mDeviceContext;
    context->mDeviceContext = mContentBitmap->GetMemoryDC();
    const bool extended = XDrawAppended(context);
    context->mDeviceContext = page;
    return extended;
}

bool GXPageElement::OS_XDrawOverContent(GXDrawingContext* context, const PlatformRect& area,
                                        const std::function<void(GXDrawingContext*)>& draw)
{
    // The composition bitmap is the scratch: each paint composes afresh.
    if (!mContentBitmap || !mCompositionBitmap || !mUnderlayBitmap || !mUnderlayKept ||
        !mContentBitmap->HasImage() || !context->mDeviceContext)
        return false;
    const QImage& content = mContentBitmap->GetImageConst();
    if (!mUnderlayBitmap->HasImageOfSize(content.width(), content.height()))
        return false;
    const QRect part = QRect(area.left, area.top, area.right - area.left, area.bottom - area.top) & content.rect();
    if (part.isEmpty())
        return true;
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
        mUnderlayBitmap = new CWinXOffscreenBitmap;
    mUnderlayKept = mUnderlayBitmap->CopyImageOf(*mContentBitmap);
}

void GXPageElement::OS_XPrepareContent(GXDrawingContext* context)
{
    if (mContentBitmap)
        mContentBitmap->MakeDC(context->mDeviceContext);
}

void GXPageElement::OS_XCompose(GXDrawingContext* context)
{
    if (!mCompositionBitmap || !mContentBitmap || !mContentBitmap->HasImage())
        return;
    const PlatformRect device = context->LogicalToDevice(mBounds);
    if (!mCompositionBitmap->InitializeWith(device, context->mDeviceContext, *mContentBitmap))
        return;
    CDC* page = context->mDeviceContext;
    CDC* composition = mCompositionBitmap->GetMemoryDC();
    context->mDeviceContext = composition;
    XDrawAfterCachedBitmap(context);
    if (IsSelected())
        XDrawBounds(context);
    context->mDeviceContext = page;

    if (IsSelected())
        mCompositionBitmap->CopyTo(page, device, 0, 0);
    else
    {
        // Only the background area: the band of half a handle around an
        // unselected element stays as the page drew it.
        const GRealRect background = GetBackgroundAreaRect();
        const GIntPoint inset = context->LogicalToDevice(GRealPoint(background.left, background.top));
        const GIntPoint origin = context->LogicalToDevice(GRealPoint(0.0, 0.0));
        const int bx = inset.x - origin.x;
        const int by = inset.y - origin.y;
        const PlatformRect inside{device.left + bx, device.top + by, device.right - bx, device.bottom - by};
        mCompositionBitmap->CopyTo(page, inside, bx, by);
    }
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
