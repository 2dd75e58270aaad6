/*
 * Holds a device's clipping narrowed for as long as the object lives.
 */
#include "GXStClip.h"

#include "GUtils.h"
#include "GXDrawingContext.h"

GXStClip::GXStClip(GXDrawingContext* context, const GRealRect& rect, bool)
    : mContext(context)
{
    // The destructor still runs after this return, with mDevice null.
    if (!GUtils::Assert(mContext != nullptr && mContext->mDeviceContext != nullptr, __FILE__,
                        "GXStClip::GXStClip", __LINE__))
        return;
    const double pixel = mContext->DeviceToLogicalDistance(1.0);
    const GRealPoint& o = mContext->mOriginOffset;
    // The origin offset is added to every edge.
    OSCreate(GRealRect(rect.left + o.x, rect.top + o.y, rect.right + pixel + o.x, rect.bottom + pixel + o.y));
}

GXStClip::~GXStClip()
{
    OSRestore();
}
