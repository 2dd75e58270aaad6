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

// The page's repaint of the element's area comes with page drawing.
void GXPageElement::OS_XInvalidate()
{
    mContentDirty = true;
}
