// Sets the pen of a device context for as long as it lives and puts
// the previous one back when it goes, also when drawing ends early. Nested
// savers restore in reverse order, leaving the device context as it was.
#pragma once

#include "CDC.h"

class stSetPen
{
public:
    // The device context is borrowed; a null one is an internal error and
    // changes nothing.
    stSetPen(CDC* dc, const CDC::Pen& pen);
    virtual ~stSetPen();
    stSetPen(const stSetPen&) = delete;
    stSetPen& operator=(const stSetPen&) = delete;

private:
    CDC* mDC;
    CDC::Pen mPrevious{};
};
