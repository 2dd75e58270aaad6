/*
 * Draws an ellipse page object from the edge and content settings it inherits, and renders two of
 * those settings as text.
 */
#include "GUIOval.h"

#include "GTextUtils.h"
#include "GXDrawingContext.h"
#include "GXStPen.h"

GUIOval::GUIOval(GStdObject* parent) : GUIOvalOrRect(83, parent, 0, GFileIO::kTagPageOval) {}

GUIOval::~GUIOval() = default;

SOvalAndRectOptions GUIOval::GetDefaultOptions()
{
    return DefaultOptions(0);
}

bool GUIOval::IsBackgroundTransparent() const
{
    // Fixed answer: the flag set through SetBackgroundTransparent has no effect on it.
    return true;
}

std::wstring GUIOval::GetContextualMenuKey() const
{
    return GTextUtils::GetStringByKey(L"ZUZI_RMB_OVAL");
}

void GUIOval::XDrawSelf(GXDrawingContext* context)
{
    if (!context)
        return;
    // Thickness is divided by 72, points to inches, so 36 gives 0.5.
    GXStPen pen(context, GetEdgeColor(), GetEdgeThickness() / 72.0, 1, GetContentColor(),
                IsContentTransparent() ? 1 : 0);
    pen.OSOval(GetBackgroundAreaRect());
}

std::wstring GUIOval::ThicknessText() const
{
    // Unscaled, unlike in drawing: 3 gives "3" plus the separator string.
    return GTextUtils::ConvertIntToString(GetEdgeThickness()) + GTextUtils::GetStringByKey(L"ZUZI_SPACE");
}

std::wstring GUIOval::ContentTransparentText() const
{
    return (IsContentTransparent() ? L"1" : L"0") + GTextUtils::GetStringByKey(L"ZUZI_SPACE");
}
