// Narrows the clipping of a drawing context's device to a logical rectangle
// for one drawing step; the device's whole state comes back when it ends.
// Pens and clips end in the reverse order of their making.
#pragma once

#include "GRealRect.h"

class CDC;
class GXDrawingContext;

class GXStClip
{
public:
    // The rectangle's right and bottom edges are drawn on: the clip reaches
    // one device pixel beyond them. The third argument is not used here.
    GXStClip(GXDrawingContext* context, const GRealRect& rect, bool unused = false);
    ~GXStClip();
    GXStClip(const GXStClip&) = delete;
    GXStClip& operator=(const GXStClip&) = delete;

private:
    void OSCreate(const GRealRect& logical);
    void OSRestore();

    GXDrawingContext* mContext;
    // The device whose state was kept; null when nothing was.
    CDC* mDevice = nullptr;
};
