// One mouse event as the page and its elements receive it.
#pragma once

#include "GRealPoint.h"

#include <string>

class GXMouseResponder;

class GXMouseEvent
{
public:
    bool shift = false;
    bool control = false;
    bool buttonDown = false;
    // In the target's local coordinates (inches).
    GRealPoint position;
    // In device pixels.
    GRealPoint devicePosition;
    int clickCount = 0;
    // 0 left, 1 right, 3 middle.
    int button = 0;
    int cursor = 0;
    // -2 to 9: what part of an element lies under the mouse.
    int areaKind = -2;
    GXMouseResponder* target = nullptr;
    std::wstring areaName;
};
