/*
 * Adds to the shared edge and content settings what is particular to the rectangle: its drawing,
 * its menu text and number texts set between blanks.
 */
#include "GUIRect.h"

#include "GTextUtils.h"
#include "GXDrawingContext.h"
#include "GXStPen.h"

GUIRect::GUIRect(GStdObject* parent) : GUIOvalOrRect(82, parent, 1, GFileIO::kTagPageRectangle) {}

GUIRect::~GUIRect() = default;

SOvalAndRectOptions GUIRect::GetDefaultOptions()
{
    return DefaultOptions(1);
}

bool GUIRect::IsBackgroundTransparent() const
{
    return IsContentTransparent();
}

std::wstring GUIRect::GetContextualMenuKey() const
{
    return GTextUtils::GetStringByKey(L"ZUZI_RMB_RECTANGLE");
}

void GUIRect::XDrawSelf(GXDrawingContext* context)
{
    if (!context)
        return;
    // The thickness goes from points to inches, 3 points being 3 / 72 = 0.0417; the final 1 leaves
    // the interior unpainted.
    GXStPen pen(context, GetEdgeColor(), GetEdgeThickness() / 72.0, 1, GetContentColor(),
                IsContentTransparent() ? 1 : 0);
    pen.OSRectangle(GetBackgroundAreaRect());
}

std::wstring GUIRect::ThicknessText() const
{
    return L" " + GTextUtils::ConvertIntToString(GetEdgeThickness()) + L" ";
}

std::wstring GUIRect::ContentTransparentText() const
{
    return IsContentTransparent() ? L" 1 " : L" 0 ";
}
