// What can be drawn on a drawing context: pages and page elements. The
// bounds are in page units (inches).
#pragma once

#include "GRealRect.h"

class GXDrawingContext;

class GXDrawingContextClient
{
public:
    virtual ~GXDrawingContextClient() = default;

    // Draws; nothing by default.
    virtual void XDraw(GXDrawingContext* /*context*/) {}
    // The client's rectangle; all zero by default.
    virtual GRealRect GetXBounds() const { return GRealRect(); }
    // Sets it; nothing by default.
    virtual void SetXBounds(const GRealRect& /*bounds*/) {}
};
