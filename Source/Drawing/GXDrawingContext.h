// The drawing context: maps a logical rectangle (inches) onto a device and
// carries what the drawers of pages and page elements need. Only the fields
// exist so far; the conversions come with the drawing layer.
#pragma once

#include "GRealPoint.h"
#include "GRealRect.h"

class GXDrawingContext
{
public:
    // drawBackgrounds: true for the screen, false while a page is printed or
    // copied.
    explicit GXDrawingContext(bool drawBackgrounds) : mDrawBackgrounds(drawBackgrounds) {}

    GRealRect mLogicalRect;
    GRealRect mDeviceRect;
    double mXScale = 1.0;
    double mYScale = 1.0;
    // The platform device context drawn on; borrowed.
    void* mDeviceContext = nullptr;
    bool mDrawBackgrounds;
    GRealPoint mOriginOffset;
    int mResolution = 0;
    // The logical rectangle being repainted; all zero means everything.
    GRealRect mUpdateRect;
};

// The bounds new pages take (page units): the usable screen rectangle from
// the brain's start-up on, until the document fills the window anew.
extern GRealRect gWindowPageRect;
