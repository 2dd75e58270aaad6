// One mouse event as the page and its elements receive it; copied by value.
#pragma once

#include "GRealPoint.h"

#include <cstdint>
#include <string>

class GXMouseResponder;

class GXMouseEvent
{
public:
    bool shift = false;
    bool control = false;
    // Further modifiers, never set on this platform; B acts like control
    // when an element classifies the event.
    bool modifierA = false;
    bool modifierB = false;
    bool modifierC = false;
    bool modifierD = false;
    // The button of the event is down.
    bool buttonDown = false;
    // Page units: page coordinates as the page window builds the event,
    // local to the element once it is handed to one.
    GRealPoint position;
    // Screen pixels; -1 when unknown.
    std::int32_t screenX = -1;
    std::int32_t screenY = -1;
    // 0 for moves and releases, 1 a press, 2 a double press.
    std::int32_t clickCount = 0;
    // 0 none (a move), 1 left, 3 right.
    std::int32_t button = 1;
    // The cursor to show, from the area under the mouse; 53 is the target
    // element's own (its cursor query).
    std::int32_t cursor = 0;
    // What a drag starting in the area does: -2 nothing of the element's
    // own, -1 moves the element, 0 to 7 the resize handles, 9 the element
    // handles its own drag; page objects interpret kinds of their own.
    std::int32_t areaKind = -2;
    // The element that classified the event; borrowed.
    GXMouseResponder* target = nullptr;
    std::wstring areaName;
};
