#include "GXStTextPen.h"

#include "GUtils.h"
#include "GXDrawingContext.h"

GXStTextPen::GXStTextPen(GXDrawingContext* context, const GFontSpec& spec) : mContext(context), mSpec(spec)
{
    if (!GUtils::Assert(mContext != nullptr && mContext->mDeviceContext != nullptr, __FILE__,
                        "GXStTextPen::GXStTextPen", __LINE__))
        return;
    OSCreate();
}

GXStTextPen::~GXStTextPen()
{
    OSDestroy();
}
