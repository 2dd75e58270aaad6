// The wait cursor while it lives; the arrow comes back on every way out,
// exceptions included.
#pragma once

#include "GApplicationBrain.h"

class StWaitCursor
{
public:
    StWaitCursor() { GApplicationBrain::OSSetCursorType(49); }
    ~StWaitCursor() { GApplicationBrain::OSSetCursorType(0); }
    StWaitCursor(const StWaitCursor&) = delete;
    StWaitCursor& operator=(const StWaitCursor&) = delete;
};
