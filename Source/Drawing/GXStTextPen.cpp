/*
 * Ties the font resources to the object's lifetime and shortens text by measuring it with the pen
 * itself.
 */
#include "GXStTextPen.h"

#include "GFittedValueText.h"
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

std::wstring GXStTextPen::ElideRight(const std::wstring& text, double width)
{
    // Candidates are measured as OSDrawAtPoint draws them, substitute font included, so the fit
    // matches the drawing.
    return GFittedValueText::ElideRight(text, width,
                                        [this](const std::wstring& part) { return OSGetDrawAtPointExtent(part).x; });
}
