/*
 * Passes a scroll bar's range, position, drawing and mouse input on to a platform bar that
 * OSCreate makes and OSDestroy or the destructor deletes. The scroll position outlives that bar in
 * mSavedPosition, so a bar destroyed and created again comes back where it stood. Without a
 * platform bar most calls quietly do nothing.
 */
#include "GXScrollBar.h"

#include "CWinSmartScrollBar.h"
#include "GUIObject.h"
#include "GUtils.h"
#include "GXDrawingContext.h"
#include "GXPageElement.h"

#include <algorithm>

GXScrollBar::~GXScrollBar()
{
    delete mPlatformBar;
}

void GXScrollBar::OSCreate(GXPageElement* owner, std::int32_t notificationID, bool horizontal)
{
    // A repeated call replaces the bar; the new one starts at mSavedPosition, which holds the old
    // bar's own position only if OSDestroy ran first.
    delete mPlatformBar;
    mOwner = owner;
    mPlatformBar = new CWinSmartScrollBar;
    mPlatformBar->SetOwner(dynamic_cast<GUIObject*>(owner));
    mPlatformBar->SetHorizontal(horizontal);
    mPlatformBar->SetID(notificationID);
    mPlatformBar->SetPosition(mSavedPosition);
}

void GXScrollBar::OSDestroy()
{
    if (!mPlatformBar)
        return;
    // Read before the delete, since the bar may have moved through mouse input that SetPosition
    // never saw.
    mSavedPosition = mPlatformBar->GetPosition();
    delete mPlatformBar;
    mPlatformBar = nullptr;
}

void GXScrollBar::OSSetBounds(GXDrawingContext* /*context*/, const GRealRect& rect)
{
    if (!GUtils::Assert(mPlatformBar != nullptr, __FILE__, "GXScrollBar::OSSetBounds", __LINE__))
        return;
    mPlatformBar->SetBounds(rect);
}

void GXScrollBar::OSSetRange(std::int32_t minimum, std::int32_t maximum, std::int32_t page)
{
    if (!mPlatformBar)
        return;
    // Taken in 64 bits because the difference can overflow 32. The page is then cut to the span:
    // range 0 to 30 with page 50 passes 30.
    const std::int64_t span = static_cast<std::int64_t>(maximum) - minimum;
    const std::int32_t limited = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::min<std::int64_t>(page, span), INT32_MIN, INT32_MAX));
    mPlatformBar->SetRange(minimum, maximum, limited);
}

void GXScrollBar::SetPosition(std::uint32_t position)
{
    if (mPlatformBar)
        mPlatformBar->SetPosition(position);
    mSavedPosition = position;
}

std::uint32_t GXScrollBar::GetPosition() const
{
    return mPlatformBar ? mPlatformBar->GetPosition() : 0;
}

void GXScrollBar::OSSetEnabled(bool enabled)
{
    if (mPlatformBar)
        mPlatformBar->SetEnabled(enabled);
}

bool GXScrollBar::OSIsEnabled() const
{
    return mPlatformBar && mPlatformBar->IsEnabled();
}

void GXScrollBar::OSDraw(GXDrawingContext* context)
{
    if (!GUtils::Assert(context != nullptr && context->mDeviceContext != nullptr, __FILE__,
                        "GXScrollBar::OSDraw", __LINE__))
        return;
    if (!mHidden && mPlatformBar)
        mPlatformBar->Draw(context);
}

std::pair<GRealRect, GRealRect> GXScrollBar::OSGetDrawnLook(const GXDrawingContext* context) const
{
    if (mHidden || !mPlatformBar || !context)
        return {};
    // The thumb is worked out for the length of one device pixel in logical units, so it depends
    // on the context's scale.
    return {mPlatformBar->GetBounds(), mPlatformBar->ThumbRectFor(context->DeviceToLogicalDistance(1.0))};
}

void GXScrollBar::OSMouseDown(const GXMouseEvent& event)
{
    if (mPlatformBar && mPlatformBar->IsEnabled())
        mPlatformBar->MouseDown(event);
}

void GXScrollBar::OSMouseDrag(const GXMouseEvent& event)
{
    if (mPlatformBar && mPlatformBar->IsEnabled())
        mPlatformBar->MouseDrag(event);
}

void GXScrollBar::OSMouseUp(const GXMouseEvent& event)
{
    // The release point counts as a last drag, which a disabled bar ignores.
    OSMouseDrag(event);
    // Even a bar disabled while held must hear the release, or its repeat
    // would run on.
    if (mPlatformBar)
        mPlatformBar->MouseUp(event);
}

void GXScrollBar::OSDrawingHook(GXDrawingContext* /*context*/) {}
