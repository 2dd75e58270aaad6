// The main-window model: the application's main frame and the view that
// hosts the current page, the floating windows and the toolbars.
#pragma once

#include "GIntRect.h"
#include "GStdObject.h"

class GMainWindow : public GStdObject
{
public:
    explicit GMainWindow(GStdObject* parent);
    ~GMainWindow() override;

    // The main view's client rectangle in screen coordinates.
    virtual GIntRect OSGetClientRect();
};
