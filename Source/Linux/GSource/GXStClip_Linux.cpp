/*
 * Narrows the device's clip to a logical rectangle; the device is remembered so that OSRestore
 * restores that one, whatever the context holds by then.
 */
#include "GXStClip.h"

#include "CDC.h"
#include "GUtils.h"
#include "GXDrawingContext.h"

void GXStClip::OSCreate(const GRealRect& logical)
{
    mDevice = mContext->mDeviceContext;
    mDevice->SaveState();
    mDevice->IntersectClipRect(mContext->LogicalToDevice(logical));
}

void GXStClip::OSRestore()
{
    if (!GUtils::Assert(mDevice != nullptr, __FILE__, "GXStClip::~GXStClip", __LINE__))
        return;
    mDevice->RestoreState();
    mDevice = nullptr;
}
