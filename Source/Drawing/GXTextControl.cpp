/*
 * Draws the text within its bounds, using a font copy so mFont keeps its justification.
 */
#include "GXTextControl.h"

#include "GXStTextPen.h"

void GXTextControl::XDraw(GXDrawingContext* context)
{
    if (!context || mText.empty())
        return;
    GFontSpec font = mFont;
    font.justification = 1;
    GXStTextPen pen(context, font);
    pen.OSDrawInRect(mText, mBounds, mBounds);
}
