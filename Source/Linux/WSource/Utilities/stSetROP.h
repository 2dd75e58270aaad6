// Sets the mix mode of lines and fills (a raster-operation code) of a device
// context for as long as it lives and puts the previous one back when it
// goes, also when drawing ends early. Nested savers restore in reverse
// order, leaving the device context as it was.
#pragma once

#include "CDC.h"

class stSetROP
{
public:
    // The device context is borrowed; a null one is an internal error and
    // changes nothing.
    stSetROP(CDC* dc, int rop);
    virtual ~stSetROP();
    stSetROP(const stSetROP&) = delete;
    stSetROP& operator=(const stSetROP&) = delete;

private:
    CDC* mDC;
    int mPrevious{};
};
