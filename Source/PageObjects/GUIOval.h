// The oval (page-object type 83): the ellipse inscribed in its bounds, with an
// edge of a chosen thickness and colour, filled or transparent.
#pragma once

#include "GUIOvalOrRect.h"

class GUIOval : public GUIOvalOrRect
{
public:
    // 2.0 by 1.0 in at the next object position, with the default options.
    explicit GUIOval(GStdObject* parent);
    ~GUIOval() override;

    const char* GetClassName() const override { return "GUIOval"; }

    // Always: the corners outside the ellipse show what lies below.
    bool IsBackgroundTransparent() const override;
    // The text of ZUZI_RMB_OVAL.
    std::wstring GetContextualMenuKey() const override;
    // The ellipse inscribed in the background area, filled unless the
    // content is transparent, then framed.
    void XDrawSelf(GXDrawingContext* context) override;

    // Shape kind 0, every apply flag set, a 3-point black edge and a
    // transparent white content.
    static SOvalAndRectOptions GetDefaultOptions();

protected:
    // The number, then the text of ZUZI_SPACE.
    std::wstring ThicknessText() const override;
    // "1" or "0", then the text of ZUZI_SPACE.
    std::wstring ContentTransparentText() const override;
};
