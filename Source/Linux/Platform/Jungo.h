// The binding of the USB driver kit through which the Tarvik interface is
// reached on USB. It keeps the table of attached devices, turns the kit's
// attach and detach notices into messages 316 and 317 for the acquisition
// controller, runs one listener thread per open device that reads its bulk
// IN pipe and hands every packet to the transport, and writes to the bulk
// OUT pipe.
//
// The application sets the kit up once at start, before any USB device is
// opened, and shuts it down when the brain is deleted. The kit itself is
// PlatformUSBKit, which tests replace.
#pragma once

#include "PlatformUSBKit.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class GQZTThread;

// The user data the kit hands to the attach and detach callbacks: one
// process-wide record. The kit's threads write the device table while other
// threads take snapshots of it, so its entries are atomic.
struct SJungoKitContext
{
    static constexpr int kDeviceHandleCount = 128;

    // The interface the program claims, and its alternate setting.
    std::uint32_t interfaceNumber = 0;
    std::uint32_t alternateSetting = 0;
    // Attached devices; 0 marks a free entry.
    std::array<std::atomic<PlatformUSBKit::DeviceHandle>, kDeviceHandleCount> deviceHandles{};
    // Signalled after every attach that reached the interface selection.
    PlatformUSBKit::Event attachEvent = nullptr;
    // The status of the last interface selection.
    std::atomic<std::uint32_t> lastStatus{0};
};

// The listener of one open device; the transport owns and fills it.
struct SPipeListener
{
    // Reads one transfer from a pipe: the bytes read, or -1.
    typedef int (*ReadFunction)(PlatformUSBKit::DeviceHandle device, unsigned char* buffer, int size,
                                int pipe);
    // Halts a pipe's transfer: the kit's status.
    typedef std::uint32_t (*HaltFunction)(PlatformUSBKit::DeviceHandle device, int pipe);
    // Handed every read that returned data, with the byte count and the
    // context; its answer is not used.
    typedef int (*DataCallback)(const unsigned char* data, int count, void* context);

    ReadFunction read = nullptr;
    HaltFunction halt = nullptr;
    PlatformUSBKit::DeviceHandle device = 0;
    int bufferSize = 64;
    DataCallback callback = nullptr;
    void* context = nullptr;
    // Set to ask the listener to end; read on the listener's thread.
    std::atomic<bool> stop{false};
    // The running listener, or null; the record owns it.
    GQZTThread* thread = nullptr;
    int readPipe = 0;
    int writePipe = 0;
};

class Jungo
{
public:
    // Registers the maker's Tarvik (one match entry) and the attach and
    // detach callbacks with the kit; false when the kit cannot start (then
    // no USB interface of the kit is ever announced).
    static bool SetUpKit();
    // Ends the registration; nothing when there is none.
    static void ShutDownKit();

    // The kit's callbacks, on a kit thread; the context is the kit context.
    static bool DeviceAttach(PlatformUSBKit::DeviceHandle device, const PlatformUSBKit::DeviceInfo* info,
                             void* context);
    static void DeviceDetach(PlatformUSBKit::DeviceHandle device, void* context);

    // The non-zero entries of the process's device table, in table order.
    static std::vector<PlatformUSBKit::DeviceHandle> GetAttachedHandles();
    // The Location and DisplayName of a kit device's port: the handle in
    // decimal followed by the text of ZUZI_USB_PORT_SUFFIX.
    static std::wstring GetPortName(PlatformUSBKit::DeviceHandle device);
    // The process-wide kit context.
    static SJungoKitContext& GetKitContext();

    // Starts the listener thread of the record at time-critical priority
    // (best effort); whether it started. A listener the record still runs
    // is stopped first.
    static bool StartPipeListener(SPipeListener* listener);
    // Ends the listener and waits for it; at once when it has none or it
    // ended by itself. Called from the listener's own callback it only asks
    // it to end: a later call from the owner waits for it and deletes it.
    static void StopPipeListener(SPipeListener* listener);

    // Waits until data comes: the bytes read, or -1 on a kit error (also a
    // halt of the pipe).
    static int PipeRead(PlatformUSBKit::DeviceHandle device, unsigned char* buffer, int size, int pipe);
    // The bytes written, or -1 on a kit error (the device gone, or not
    // taking data for a second).
    static int PipeWrite(PlatformUSBKit::DeviceHandle device, const unsigned char* data, int length,
                         int pipe);
    // Ends a read waiting on the pipe; the kit's status.
    static std::uint32_t PipeHalt(PlatformUSBKit::DeviceHandle device, int pipe);
    // One program and one kit here: there is no second driver to choose.
    static bool IsWow64();

    // Starts the listeners' throughput count afresh, as at process start.
    static void ResetThroughputCount();

private:
    // The listener's thread body.
    static int PipeListenHandler(void* listener);
    static void CountThroughput(int bytes);
};
