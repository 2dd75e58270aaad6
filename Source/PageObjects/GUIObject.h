// The base of every object that lives on a page: graphs, the data table,
// text boxes, meters and the rest.
#pragma once

#include "GStdObject.h"

class GUIObject : public GStdObject
{
public:
    // Made by the page's factory with the page as parent; visible.
    GUIObject(int type, GStdObject* parent);
    ~GUIObject() override;

    const char* GetClassName() const override { return "GUIObject"; }

    // Marks the cached drawing stale and asks for a redraw.
    void MarkStaleAndInvalidate();
    bool IsDrawingStale() const { return mDrawingStale; }

protected:
    bool mDrawingStale = false;
};
