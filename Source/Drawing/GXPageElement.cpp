#include "GXPageElement.h"

GXPageElement::~GXPageElement()
{
    OS_XDisposeOSUIObject();
}

// Drawing comes with the drawing toolkit and each kind of page object.
void GXPageElement::XDraw(GXDrawingContext*) {}

void GXPageElement::SetXBounds(const GRealRect& bounds)
{
    mBounds = bounds;
    mContentDirty = true;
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
