// What takes the mouse: pages and page elements.
#pragma once

class GXMouseEvent;

class GXMouseResponder
{
public:
    virtual ~GXMouseResponder() = default;

    // Every mouse event aimed at the responder; nothing by default.
    virtual void XHandleMouseEvent(GXMouseEvent& /*event*/) {}
    // Takes (true) or gives back (false) all mouse events; nothing by default.
    virtual void OS_XCaptureMouse(bool /*capture*/) {}
};
