/*
 * Selects a pen on construction, gathers line points in a buffer and draws them before the old
 * tools return.
 */
#include "GXStPen.h"

#include "GUtils.h"
#include "GXDrawingContext.h"

GXStPen::GXStPen(GXDrawingContext* context, const GXColor& lineColor, double lineWidth, int lineStyle,
                 const GXColor& fillColor, int fillMode)
    : mContext(context)
{
    mPendingPoints.reserve(1024);
    if (!GUtils::Assert(mContext != nullptr && mContext->mDeviceContext != nullptr, __FILE__,
                        "GXStPen::GXStPen", __LINE__))
        return;
    OSCreate(lineColor, lineWidth, lineStyle, fillColor, fillMode);
}

GXStPen::~GXStPen()
{
    // Must precede OSRestore, while this pen is still selected.
    OSCommitLines();
    OSRestore();
}

void GXStPen::MoveTo(const GRealPoint& point)
{
    OSCommitLines();
    mPendingPoints.push_back(point);
}

void GXStPen::LineTo(const GRealPoint& point)
{
    mPendingPoints.push_back(point);
    // Converting at the reserved 1024 points keeps the buffer from growing.
    if (mPendingPoints.size() >= 1024)
        OSConvertPendingPoints();
}
