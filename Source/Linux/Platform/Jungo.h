// The binding of the USB driver kit through which the Tarvik interface is
// reached on USB. The application sets the kit up once at start, before any
// USB device is opened, and shuts it down when the brain is deleted. Until
// the kit binding is built for this platform the stand-in reports the kit
// absent. Tests install a binding of their own to see what the program asks
// of it.
#pragma once

class Jungo
{
public:
    virtual ~Jungo();
    // Registers the maker's USB devices and the attach and detach callbacks
    // with the kit; false when there is no kit.
    virtual bool SetUpKit();
    virtual void ShutDownKit();

    // The binding in use; Install(nullptr) brings the stand-in back. The
    // installed binding stays the caller's.
    static Jungo& Get();
    static void Install(Jungo* binding);
};
