#include "GUIMeter.h"

#include "GApplicationBrain.h"
#include "GPage.h"

// Columns, values and units come with the meters.
GUIMeter::GUIMeter(int type, GStdObject* parent) : GUIObject(type, parent) {}

GUIMeter::~GUIMeter() = default;

bool GUIMeter::IsEnableAudioMetersMenu()
{
    GPage* page = GetCurrentPage(false);
    if (!page)
        return false;
    bool anyMeter = false;
    for (GUIObject* object : page->GetGUIObjectPtrVector())
        if (dynamic_cast<GUIMeter*>(object))
        {
            if (object->IsSelected())
                return true;
            anyMeter = true;
        }
    // No meter is selected: the command reads them all.
    return anyMeter;
}
