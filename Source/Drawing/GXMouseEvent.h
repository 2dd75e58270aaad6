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
    // 1 single, 2 or more double, 0 for moves and releases.
    int clickCount = 0;
    // 0 none (a move), 1 left, 3 right.
    int button = 0;
    // The cursor to show; 53 is the target element's own (its cursor query).
    int cursor = 0;
    // What part of an element lies under the mouse: -2 none, -1 the body
    // (a drag moves), 0 to 7 the resize handles, 8 a helper's close box,
    // 9 an area that handles its own drag.
    int areaKind = -2;
    GXMouseResponder* target = nullptr;
    std::wstring areaName;
};
