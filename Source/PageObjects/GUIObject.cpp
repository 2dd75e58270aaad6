#include "GUIObject.h"

// Selection, fonts, bounds and the common document elements come with the
// page objects.
GUIObject::GUIObject(int type, GStdObject* parent) : GStdObject(type, parent)
{
    GStdObject::SetVisible(true);
}

GUIObject::~GUIObject() = default;
