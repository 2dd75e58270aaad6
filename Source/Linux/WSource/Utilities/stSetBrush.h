// Sets the brush of a device context for as long as it lives and puts
// the previous one back when it goes, also when drawing ends early. Nested
// savers restore in reverse order, leaving the device context as it was.
#pragma once

#include "CDC.h"

class stSetBrush
{
public:
    // The device context is borrowed; a null one is an internal error and
    // changes nothing.
    stSetBrush(CDC* dc, const CDC::Brush& brush);
    virtual ~stSetBrush();
    stSetBrush(const stSetBrush&) = delete;
    stSetBrush& operator=(const stSetBrush&) = delete;

private:
    CDC* mDC;
    CDC::Brush mPrevious{};
};
