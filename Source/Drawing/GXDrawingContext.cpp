#include "GXDrawingContext.h"

GRealRect gWindowPageRect;

// Painting on a device comes with the platform's drawing context.
void GXDrawingContext::OSRectangle(const GRealRect&) {}

void GXDrawingContext::OSMoveTo(const GRealPoint&) {}

void GXDrawingContext::OSLineTo(const GRealPoint&) {}

GXStPen::GXStPen(GXDrawingContext& context, const GXColor& lineColor, double lineWidth,
                 const GXColor& fillColor, bool noFill)
    : mContext(context), mPrevious(context.GetPen())
{
    mContext.OSSetPen(GXPenState{lineColor, lineWidth, fillColor, noFill});
}

GXStPen::~GXStPen()
{
    mContext.OSSetPen(mPrevious);
}
