// The base of the floating windows (data browser, replay and the like): a
// portable object bound to at most one platform window. Only what the
// application brain asks of it exists so far; without a platform window a
// utility window is hidden and has an empty rectangle.
#pragma once

#include "GIntRect.h"
#include "GStdObject.h"

class GUtilityWindow : public GStdObject
{
public:
    GUtilityWindow(int type, GStdObject* parent);
    ~GUtilityWindow() override;

    const char* GetClassName() const override { return "GUtilityWindow"; }

    // The platform window's rectangle in screen pixels.
    GIntRect GetBounds() { return OSGetBounds(); }
    void SetBounds(const GIntRect& rect) { OSSetBounds(rect); }

    // True only while the platform window exists and shows.
    virtual bool OSIsVisible();
    virtual GIntRect OSGetBounds();
    virtual void OSSetBounds(const GIntRect& rect);
};
