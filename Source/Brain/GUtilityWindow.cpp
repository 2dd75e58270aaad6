#include "GUtilityWindow.h"

#include "GDrawing.h"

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
    case 164:
    case 575:
        Show();
        return 0;
    case 165:
    case 576:
        Hide();
        return 0;
    case 166:
        ToggleShown();
        return 0;
    case 167:
        Activate();
        return 0;
    case 168:
        Deactivate();
        return 0;
    case 171:
        UpdateActivation();
        return 0;
    case 338:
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
    OSSetBounds(ConstrainBounds(rect));
}

void GUtilityWindow::HandleGraphMouseEvent(const GXMouseEvent&, GUIGraph2D*) {}

GIntRect GUtilityWindow::ConstrainBounds(const GIntRect& rect)
{
    GIntRect bounds = rect;
    if (!mResizable)
    {
        bounds.right = bounds.left + mFixedSize.right;
        bounds.bottom = bounds.top + mFixedSize.bottom;
    }
    const GIntRect screen = GDrawing::OSGetScreenRect();
    if (bounds.bottom >= screen.bottom)
    {
        const int height = std::abs(bounds.bottom - bounds.top);
        bounds.top = screen.bottom - height;
        bounds.bottom = bounds.top + height;
    }
    if (bounds.right >= screen.right)
    {
        const int width = std::abs(bounds.right - bounds.left);
        bounds.left = screen.right - width;
        bounds.right = bounds.left + width;
    }
    return bounds;
}

void GUtilityWindow::SetResizable(bool resizable)
{
    mResizable = resizable;
    if (resizable)
        return;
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
