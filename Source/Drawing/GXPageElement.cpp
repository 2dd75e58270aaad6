#include "GXPageElement.h"

#include "GUtils.h"
#include "GXDrawing.h"

#include <cmath>

GXPageElement::~GXPageElement()
{
    OS_XDisposeOSUIObject();
}

// Drawing comes with the drawing toolkit and each kind of page object.
void GXPageElement::XDraw(GXDrawingContext*) {}

void GXPageElement::SetXBounds(const GRealRect& bounds)
{
    const bool finite = std::isfinite(bounds.left) && std::isfinite(bounds.top) &&
                        std::isfinite(bounds.right) && std::isfinite(bounds.bottom);
    if (!GUtils::Assert(finite, "GXPageElement", "GXPageElement::SetXBounds", __LINE__))
        return;
    // Limited as edges read from a file are, so that bounds computed here
    // (a paste scaled to another page) are saved as they read back.
    mBounds = GRealRect(GUtils::LimitMagnitude(bounds.left), GUtils::LimitMagnitude(bounds.top),
                        GUtils::LimitMagnitude(bounds.right), GUtils::LimitMagnitude(bounds.bottom));
    mContentDirty = true;
}

void GXPageElement::SetBounds(GRealRect bounds, bool enforceMinimum)
{
    bounds.Normalize();
    if (enforceMinimum)
    {
        double minWidth = 0;
        double minHeight = 0;
        GetMinimumSize(minWidth, minHeight);
        const double width = bounds.right - bounds.left;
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
    }
    SetXBounds(bounds);
}

void GXPageElement::GetMinimumSize(double& width, double& height) const
{
    width = 0.1;
    height = 0.1;
}

double GXPageElement::GetResizeHandleSize() const
{
    return GXDrawing::ScreenPixelsToPoints(0.12);
}

// The named areas come with the drawing toolkit's element areas.
void GXPageElement::ResizeElementAreas(GXDrawingContext*) {}

GRealRect GXPageElement::GetElementAreaRect(const std::wstring&) const
{
    return GRealRect();
}

// The mouse comes with the drawing toolkit and each kind of page object.
void GXPageElement::XHandleMouseEvent(GXMouseEvent&) {}

// The window layer routes every event to the element that captures.
void GXPageElement::OS_XCaptureMouse(bool capture)
{
    mCapturesMouse = capture;
}

// Resizing by a handle, with the kind's minimum size, comes with the drawing
// toolkit; moving is the same for every kind.
void GXPageElement::XMoveOrResizeInMouseEvent(int kind, const GRealPoint& delta, bool)
{
    if (kind != -1)
        return;
    GRealRect bounds = GetXBounds();
    bounds.Offset(delta.x, delta.y);
    SetXBounds(bounds);
}

int GXPageElement::XGetCursor(const GXMouseEvent&)
{
    return 0;
}

std::wstring GXPageElement::XGetTooltip(const GXMouseEvent&)
{
    return std::wstring();
}

void GXPageElement::XAreaMouseDown(const GXMouseEvent&) {}

int GXPageElement::XAreaMouseDrag(const GXMouseEvent&, const GRealPoint&, const GRealPoint&, bool)
{
    return 9;
}

void GXPageElement::XAreaMouseUp(const GXMouseEvent&, const GRealPoint&, const GRealPoint&) {}

void GXPageElement::SetMousePosition(const GRealPoint& position)
{
    mMousePosition = position;
    MousePositionChanged();
}

// The page's repaint of the element's area comes with page drawing.
void GXPageElement::OS_XInvalidate()
{
    mContentDirty = true;
}
