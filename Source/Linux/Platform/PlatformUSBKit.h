// The USB driver kit as the program calls it: devices that match an entry
// are announced to an attach callback and their removal to a detach
// callback, both on the kit's own thread; an announced device is reached by
// its kit handle, its interface is selected, and its bulk pipes are read,
// written and halted. Here the kit is libusb-1.0. Tests install a kit of
// their own.
//
// Statuses: 0 for success, otherwise one of the error codes below (libusb's
// own codes, kept as unsigned 32-bit values).
#pragma once

#include <cstdint>
#include <string>

class PlatformUSBKit
{
public:
    // A device the kit announced: numbers counted from 1 and never reused in
    // a run; 0 is no device.
    typedef std::uint32_t DeviceHandle;
    // One registration of WDU_Init; 0 is none.
    typedef std::uintptr_t Registration;
    // An event the program signals; null is none.
    typedef void* Event;

    // The devices a registration is about.
    struct MatchEntry
    {
        std::uint16_t vendorID = 0;
        std::uint16_t productID = 0;
    };
    // What the kit tells of an arriving device: its active interface.
    struct DeviceInfo
    {
        std::uint32_t interfaceNumber = 0;
        std::uint32_t alternateSetting = 0;
    };
    // Called on the kit's thread; true when the program takes the device.
    typedef bool (*AttachCallback)(DeviceHandle device, const DeviceInfo* info, void* context);
    typedef void (*DetachCallback)(DeviceHandle device, void* context);

    static constexpr std::uint32_t kStatusSuccess = 0;
    static constexpr std::uint32_t kStatusIOError = static_cast<std::uint32_t>(-1);
    static constexpr std::uint32_t kStatusAccessDenied = static_cast<std::uint32_t>(-3);
    static constexpr std::uint32_t kStatusNoDevice = static_cast<std::uint32_t>(-4);
    static constexpr std::uint32_t kStatusTimeout = static_cast<std::uint32_t>(-7);
    static constexpr std::uint32_t kStatusPipeError = static_cast<std::uint32_t>(-9);
    // A transfer ended by a halt of its pipe.
    static constexpr std::uint32_t kStatusHalted = static_cast<std::uint32_t>(-10);
    static constexpr std::uint32_t kStatusNotSupported = static_cast<std::uint32_t>(-12);

    virtual ~PlatformUSBKit();

    // Starts the kit and announces every matching device, those plugged in
    // already first, on one thread of the kit that runs until WDU_Uninit. A
    // device the program cannot open (no access to it) is traced and not
    // announced. *registration is 0 unless the status is 0.
    virtual std::uint32_t WDU_Init(Registration* registration, const MatchEntry& match, AttachCallback attach,
                                   DetachCallback detach, void* context);
    // Ends the registration: no announcement follows; its devices are closed
    // once no transfer uses them.
    virtual void WDU_Uninit(Registration registration);
    // Claims the interface (a kernel driver on it is detached) and selects
    // the alternate setting.
    virtual std::uint32_t WDU_SetInterface(DeviceHandle device, std::uint32_t interfaceNumber,
                                           std::uint32_t alternateSetting);
    // A bulk transfer on the pipe (the endpoint address; reads use its IN
    // direction). A time-out of 0 reads until data comes, the transfer
    // fails, or the pipe is halted. *transferred is the bytes moved. Options
    // and the set-up packet are for other transfer types and not used.
    virtual std::uint32_t WDU_Transfer(DeviceHandle device, std::uint32_t pipe, bool read,
                                       std::uint32_t options, void* buffer, std::uint32_t size,
                                       std::uint32_t* transferred, const unsigned char* setupPacket,
                                       std::uint32_t timeoutMs);
    // Ends a read that waits on the pipe within 100 ms; later reads of the
    // pipe fail at once until ClearHalt.
    virtual std::uint32_t WDU_HaltTransfer(DeviceHandle device, std::uint32_t pipe);
    virtual void ClearHalt(DeviceHandle device, std::uint32_t pipe);

    virtual Event OsEventCreate();
    virtual void OsEventSignal(Event event);
    virtual void OsEventClose(Event event);

    // libusb's version, "major.minor.micro".
    static std::wstring Version();

    // The kit in use; Install(nullptr) brings libusb back. The installed kit
    // stays the caller's.
    static PlatformUSBKit& Get();
    static void Install(PlatformUSBKit* kit);
};
