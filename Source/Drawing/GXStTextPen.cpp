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

std::wstring GXStTextPen::ElideRight(const std::wstring& text, double width)
{
    if (OSGetDrawAtPointExtent(text).x <= width)
        return text;
    const std::wstring ellipsis = L"\u2026";
    // The widths grow with the length: the longest fitting beginning is
    // found by halving.
    std::size_t fits = 0;
    std::size_t tooLong = text.size();
    while (tooLong - fits > 1)
    {
        const std::size_t middle = fits + (tooLong - fits) / 2;
        if (OSGetDrawAtPointExtent(text.substr(0, middle) + ellipsis).x <= width)
            fits = middle;
        else
            tooLong = middle;
    }
    return text.substr(0, fits) + ellipsis;
}
