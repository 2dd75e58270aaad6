// Directly driven USB devices for tests, in place of libusb: Ocean Optics
// spectrometers that answer their command bytes from a small model. A
// USB2000-family device (USB2000, USB650, USB325) sends its spectrum in
// 64-pixel blocks of a low-byte packet and a high-byte packet and its status
// big-endian; a USB4000-family device sends 16-bit little-endian pixels and,
// on a high-speed port, the first 2048 bytes of a spectrum on its high-speed
// endpoint. The model holds the serial number (with a queue of replies for
// re-reads), the four wavelength coefficients, the bad-pixel count and list,
// the string descriptors and the endpoint list. Tests script transfers that
// fail or time out, an open that fails, and unplugging. Every request is
// logged, OUT transfers byte for byte.
//
// Install it with PlatformUSBDirect::Install for the time it is used.
#pragma once

#include "PlatformUSBDirect.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class FakeUSBDirect : public PlatformUSBDirect
{
public:
    // One request as the device saw it.
    struct Request
    {
        // "descriptor", "string", "out" or "in".
        std::string kind;
        std::uint8_t endpoint = 0;
        // What was sent (out), or how many bytes were asked for (in,
        // descriptor, string).
        std::vector<unsigned char> bytes;
        std::size_t size = 0;
        // The string descriptor's index and language.
        std::uint8_t index = 0;
        std::uint16_t language = 0;
    };

    struct Device
    {
        std::string path;
        std::uint16_t vendorID = 0x2457;
        std::uint16_t productID = 0;
        std::vector<Endpoint> endpoints;
        // The device descriptor's first byte (its length).
        unsigned char descriptorLength = 18;
        std::wstring manufacturer = L"OceanOptics 2.05";
        std::wstring product = L"Miniature Spectrometer";
        bool stringsFail = false;
        // The serial number's text, and replies (raw text) the serial
        // command answers first, one per read.
        std::string serialNumber;
        std::deque<std::string> serialReplies;
        // The texts of information slots 1 to 4.
        std::string coefficients[4] = {"3.400000E+02", "2.500000E-01", "0", "0"};
        // The text of slot 17, and the bad-pixel list (up to 128) and the
        // lists answered first, one per complete read of the four blocks.
        std::string badPixelCount = "0";
        std::vector<std::uint16_t> badPixels;
        std::deque<std::vector<std::uint16_t>> badPixelReplies;
        bool highSpeed = false;
        // The pixels of every spectrum (raw pixel count of the family).
        std::vector<std::uint16_t> pixels;
        bool plugged = true;
        bool openFails = false;
        // The next transfers (bulk) fail or time out.
        int failTransfers = 0;
        int timeoutTransfers = 0;
        // Only the endpoint given fails (0: any).
        std::uint8_t failEndpoint = 0;
        // Requests are logged (benchmarks turn this off).
        bool logging = true;

        // What the device holds: the last integration-time and strobe
        // commands, whether it was initialized.
        std::vector<unsigned char> integrationTime;
        std::vector<unsigned char> strobe;
        int initializations = 0;

        std::vector<Request> log;
        int openHandles = 0;
        int lastResult = 0;

        // The OUT transfers' bytes, in order.
        std::vector<std::vector<unsigned char>> Sent() const;
        // The IN transfers as (endpoint, size), in order.
        std::vector<std::pair<std::uint8_t, std::size_t>> Received() const;

        // Pending reply and spectrum bytes.
        std::vector<unsigned char> reply;
        std::vector<unsigned char> spectrum;
        std::size_t spectrumAt = 0;
        // The spectrum bytes of the pixels they were made from.
        std::vector<std::uint16_t> encodedPixels;
        std::vector<unsigned char> encoded;
        int RawPixels() const;
        bool USB4000Family() const;
    };

    FakeUSBDirect() = default;
    ~FakeUSBDirect() override = default;
    FakeUSBDirect(const FakeUSBDirect&) = delete;
    FakeUSBDirect& operator=(const FakeUSBDirect&) = delete;

    // Plugs in a device of the product at the node ("/dev/bus/usb/001/002")
    // with its family's endpoints (USB4000: 0x01 OUT, 0x82, 0x86, 0x81 IN;
    // USB2000: 0x02 OUT, 0x87, 0x82 IN), the serial number given and pixels
    // reading 1000 + i % 100.
    Device& Plug(const std::string& path, std::uint16_t productID, const std::string& serialNumber);
    Device& At(const std::string& path);
    void Unplug(const std::string& path);

    std::vector<std::string> List(std::uint16_t vendorID, std::uint16_t productID, std::size_t capacity) override;
    Handle Open(const std::string& path, int* result = nullptr) override;
    void Close(Handle device) override;
    int GetDeviceDescriptor(Handle device, unsigned char* buffer, std::size_t size, int* transferred) override;
    int GetEndpoints(Handle device, std::vector<Endpoint>& endpoints) override;
    int GetStringDescriptor(Handle device, std::uint8_t index, std::uint16_t language, unsigned char* buffer,
                            std::size_t size, int* transferred) override;
    int BulkTransfer(Handle device, std::uint8_t endpoint, unsigned char* buffer, std::size_t size,
                     int* transferred, unsigned timeoutMs) override;
    bool LastResult(Handle device, int& result) override;

    int OpenHandles() const;

private:
    struct OpenDevice
    {
        Device* device = nullptr;
        bool open = true;
    };
    Device* DeviceOf(Handle handle) const;
    void Command(Device& device, const std::vector<unsigned char>& bytes);

    mutable std::recursive_mutex mLock;
    std::map<std::string, std::unique_ptr<Device>> mDevices;
    std::vector<std::unique_ptr<OpenDevice>> mHandles;
};
