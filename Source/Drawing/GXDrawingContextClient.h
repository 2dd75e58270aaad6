// What can be drawn on a drawing context: pages and page elements. The
// bounds are in page units (inches).
#pragma once

#include "GRealRect.h"

class GXDrawingContext;

class GXDrawingContextClient
{
public:
    virtual ~GXDrawingContextClient() = default;

    virtual void XDraw(GXDrawingContext* context) = 0;
    virtual GRealRect GetXBounds() const = 0;
    virtual void SetXBounds(const GRealRect& bounds) = 0;
};
