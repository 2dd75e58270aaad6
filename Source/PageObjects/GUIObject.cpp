#include "GUIObject.h"

// Selection, fonts, bounds and the common document elements come with the
// page objects.
GUIObject::GUIObject(int type, GStdObject* parent) : GStdObject(type, parent)
{
    GStdObject::SetVisible(true);
}

GUIObject::~GUIObject() = default;

// The redraw request itself comes with the drawing of page objects.
void GUIObject::MarkStaleAndInvalidate()
{
    mDrawingStale = true;
}
