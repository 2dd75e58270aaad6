// USB devices the program drives itself, without the interface kit of
// PlatformUSBKit (the Tarvik's): spectrometers, and any other device that is
// reached directly by its descriptors and endpoints. Devices are listed by
// vendor and product and named by their device node ("/dev/bus/usb/001/004",
// as the device listing of WinEnumDevices gives them too); an open device has
// its interface 0 claimed (a kernel driver on it detached) and is asked for
// its descriptors and moved through its endpoints. Every call is complete
// when it returns: a transfer that times out is cancelled before the call
// answers, so nothing is left pending into a caller's buffer. Here this is
// libusb-1.0. Tests install devices of their own.
//
// Results: 0 for success, otherwise one of the error codes below (libusb's
// own codes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class PlatformUSBDirect
{
public:
    // An open device; null is none.
    typedef void* Handle;

    static constexpr int kSuccess = 0;
    static constexpr int kErrorIO = -1;
    static constexpr int kErrorInvalidParameter = -2;
    static constexpr int kErrorAccess = -3;
    static constexpr int kErrorNoDevice = -4;
    static constexpr int kErrorNotFound = -5;
    static constexpr int kErrorBusy = -6;
    static constexpr int kErrorTimeout = -7;
    static constexpr int kErrorOverflow = -8;
    // The endpoint stalled (or a control request was refused).
    static constexpr int kErrorPipe = -9;
    static constexpr int kErrorInterrupted = -10;
    static constexpr int kErrorNoMemory = -11;
    static constexpr int kErrorNotSupported = -12;
    static constexpr int kErrorOther = -99;

    // The length of the standard USB device descriptor.
    static constexpr std::size_t kDeviceDescriptorLength = 18;

    // An endpoint of the active interface: its address (bit 7 set for IN,
    // bits 0 to 3 its number), its attributes (bits 0 and 1 the transfer
    // type: 2 bulk, 3 interrupt) and its largest packet.
    struct Endpoint
    {
        std::uint8_t address = 0;
        std::uint8_t attributes = 0;
        std::uint16_t maxPacketSize = 0;
    };

    virtual ~PlatformUSBDirect();

    // The device nodes of the attached devices of the vendor and product (any
    // product for 0), in bus order (bus number, then the port path), at most
    // capacity of them. Taken from what the system knows of the devices; the
    // devices themselves are not asked.
    virtual std::vector<std::string> List(std::uint16_t vendorID, std::uint16_t productID, std::size_t capacity);
    // Opens the device of the node and claims its interface 0; null when that
    // fails, with the error in *result when given.
    virtual Handle Open(const std::string& path, int* result = nullptr);
    // Releases the interface and closes the device; also for a device that
    // has gone.
    virtual void Close(Handle device);
    // Asks the device for its device descriptor (a control request on the
    // wire, so that a device that stopped answering fails here); at most
    // size bytes, *transferred the bytes received.
    virtual int GetDeviceDescriptor(Handle device, unsigned char* buffer, std::size_t size, int* transferred);
    // The endpoints of the active interface, in the order the configuration
    // lists them.
    virtual int GetEndpoints(Handle device, std::vector<Endpoint>& endpoints);
    // Asks the device for the string descriptor of the index in the language
    // (the raw descriptor: length, type, then UTF-16 characters); at most size
    // bytes, *transferred the bytes received.
    virtual int GetStringDescriptor(Handle device, std::uint8_t index, std::uint16_t language,
                                    unsigned char* buffer, std::size_t size, int* transferred);
    // A bulk transfer on the endpoint (its address: reads are on IN
    // addresses); *transferred the bytes moved, also when it failed or timed
    // out part of the way.
    virtual int BulkTransfer(Handle device, std::uint8_t endpoint, unsigned char* buffer, std::size_t size,
                             int* transferred, unsigned timeoutMs);
    // An interrupt transfer on the endpoint, as BulkTransfer; a read gives
    // at most one packet of the endpoint.
    virtual int InterruptTransfer(Handle device, std::uint8_t endpoint, unsigned char* buffer, std::size_t size,
                                  int* transferred, unsigned timeoutMs);
    // The endpoints of interface 0 of the device at the node, from what the
    // system knows of it: the device is neither opened nor asked.
    virtual int GetEndpointsOf(const std::string& path, std::vector<Endpoint>& endpoints);
    // The result of the device's last request or transfer; false for a
    // handle that is not open.
    virtual bool LastResult(Handle device, int& result);

    // The devices in use; Install(nullptr) brings libusb back. The installed
    // object stays the caller's; the one it replaces is returned.
    static PlatformUSBDirect& Get();
    static PlatformUSBDirect* Install(PlatformUSBDirect* usb);
};
