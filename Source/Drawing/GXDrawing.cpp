#include "GXDrawing.h"

#include "GDrawing.h"

double GXDrawing::ScreenPixelsToPoints(double d)
{
    const double perInch = GDrawing::sScreenPixelsPerInch;
    // An unmeasured or nonsensical screen counts as 72 per inch.
    if (!(perInch > 0.0))
        return d;
    return d * 72.0 / perInch;
}
