/*
 * Turns window messages and direct calls into calls of the OS hooks, which derived classes can
 * override. Showing and hiding ask the platform for the current visibility instead of keeping a
 * flag here. Placement passes through ConstrainBounds first, which depends on the size that
 * SetResizable recorded.
 */
#include "GUtilityWindow.h"

#include "GDrawing.h"
#include "GMessageIds.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

GUtilityWindow::GUtilityWindow(int type, GStdObject* parent) : GStdObject(type, parent) {}

GUtilityWindow::~GUtilityWindow()
{
    OSReleaseWindow();
}

int GUtilityWindow::Message(int message, void* data)
{
    switch (message)
    {
    case Msg::kShowWindow:
    case Msg::kShowPage:
        Show();
        return 0;
    case Msg::kHideWindow:
    case Msg::kHidePage:
        Hide();
        return 0;
    case Msg::kToggleWindow:
        ToggleShown();
        return 0;
    case Msg::kActivateWindow:
        Activate();
        return 0;
    case Msg::kDeactivateWindow:
        Deactivate();
        return 0;
    case Msg::kUpdateWindowActivation:
        UpdateActivation();
        return 0;
    case Msg::kUpdateWindowControls:
        OSUpdateControls();
        return 0;
    default:
        return GStdObject::Message(message, data);
    }
}

void GUtilityWindow::Show()
{
    if (!OSIsVisible())
        OSShow();
}

void GUtilityWindow::ActivateAndShow()
{
    OSActivate();
    OSShow();
}

void GUtilityWindow::Hide()
{
    if (OSIsVisible())
        OSHide();
}

void GUtilityWindow::Activate()
{
    OSActivate();
}

void GUtilityWindow::Deactivate()
{
    OSDeactivate();
}

void GUtilityWindow::Enable()
{
    OSEnable();
}

void GUtilityWindow::Disable()
{
    OSDisable();
}

GIntRect GUtilityWindow::GetBounds()
{
    return OSGetBounds();
}

void GUtilityWindow::SetBounds(const GIntRect& rect)
{
    // ConstrainBounds is virtual, so a derived window's own placement rule also applies here.
    OSSetBounds(ConstrainBounds(rect));
}

void GUtilityWindow::HandleGraphMouseEvent(const GXMouseEvent&, GUIGraph2D*) {}

GIntRect GUtilityWindow::ConstrainBounds(const GIntRect& rect)
{
    // Rectangles can come from documents: the arithmetic is 64-bit and the
    // result is kept within int.
    std::int64_t left = rect.left;
    std::int64_t top = rect.top;
    std::int64_t right = rect.right;
    std::int64_t bottom = rect.bottom;
    // The requested right and bottom are dropped here, before the screen checks, so those checks
    // work with the fixed size.
    if (!mResizable)
    {
        right = left + mFixedSize.right;
        bottom = top + mFixedSize.bottom;
    }
    const GIntRect screen = GDrawing::OSGetScreenRect();
    // With a screen bottom of 1080, a top of 900 and a bottom of 1100 give a height of 200 and
    // become 880 and 1080. A height of 1200 gives a top of -120, as the top edge is not checked.
    if (bottom >= screen.bottom)
    {
        // The height is taken as a positive distance, so an upside-down rectangle that reaches the
        // edge comes out upright.
        const std::int64_t height = bottom >= top ? bottom - top : top - bottom;
        top = screen.bottom - height;
        bottom = top + height;
    }
    if (right >= screen.right)
    {
        const std::int64_t width = right >= left ? right - left : left - right;
        left = screen.right - width;
        right = left + width;
    }
    const auto clamp = [](std::int64_t value)
    { return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX)); };
    return GIntRect(clamp(left), clamp(top), clamp(right), clamp(bottom));
}

void GUtilityWindow::SetResizable(bool resizable)
{
    mResizable = resizable;
    if (resizable)
        return;
    // The size is measured once, at this call, so the window should already be bound and sized; an
    // empty rectangle would fix the size at zero. Calling again with false measures anew.
    const GIntRect bounds = GetBounds();
    mFixedSize = GIntRect();
    mFixedSize.right = bounds.right - bounds.left;
    mFixedSize.bottom = bounds.bottom - bounds.top;
}

void GUtilityWindow::ToggleShown()
{
    if (OSIsVisible())
        Hide();
    else
        Show();
}

void GUtilityWindow::UpdateActivation()
{
    // The base hook answers true, so deactivation happens here only when a derived class overrides
    // it.
    if (OSCanActivate())
        OSActivate();
    else
        OSDeactivate();
}

bool GUtilityWindow::OSCanActivate()
{
    return true;
}

void GUtilityWindow::OSActivate() {}

void GUtilityWindow::OSDeactivate() {}

void GUtilityWindow::OSUpdateControls() {}

// Each derived class deletes its platform window in its own destructor.
void GUtilityWindow::OSReleaseWindow() {}
