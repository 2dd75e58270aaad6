// What takes the mouse: pages and page elements.
#pragma once

class GXMouseEvent;

class GXMouseResponder
{
public:
    virtual ~GXMouseResponder() = default;

    virtual void XHandleMouseEvent(GXMouseEvent& event) = 0;
    // Takes (or gives back) all mouse events; nothing in the base.
    virtual void XCaptureMouse(bool /*capture*/) {}
};
