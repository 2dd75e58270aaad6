// The rectangle (page-object type 82): its bounds, with an edge of a chosen
// thickness and colour, filled or transparent.
#pragma once

#include "GUIOvalOrRect.h"

class GUIRect : public GUIOvalOrRect
{
public:
    // 2.0 by 1.0 in at the next object position, with the default options.
    explicit GUIRect(GStdObject* parent);
    ~GUIRect() override;

    const char* GetClassName() const override { return "GUIRect"; }

    // Whether the content is transparent.
    bool IsBackgroundTransparent() const override;
    // The text of ZUZI_RMB_RECTANGLE.
    std::wstring GetContextualMenuKey() const override;
    // The background area, filled unless the content is transparent, then
    // framed.
    void XDrawSelf(GXDrawingContext* context) override;

    // Shape kind 1, every apply flag set, a 3-point black edge and a
    // transparent white content.
    static SOvalAndRectOptions GetDefaultOptions();

protected:
    // The number between two blanks.
    std::wstring ThicknessText() const override;
    // " 1 " or " 0 ".
    std::wstring ContentTransparentText() const override;
};
