// The program-wide screen and page geometry.
#pragma once

#include "GIntRect.h"

class GDrawing
{
public:
    // The primary screen as read now: left 0, top 0, right the horizontal
    // resolution - 1, bottom the vertical resolution - 1.
    static GIntRect OSGetScreenRect();
};
