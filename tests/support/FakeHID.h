// HID spectrometers for tests, in place of hidapi: an SP1 (8-byte reports)
// or an SP2 (64-byte reports) answers the commands of its protocol from a
// small model: the 16-byte information reply, the wavelength tables (normal
// and 2 nm), 14-bit big-endian (SP1) or 16-bit little-endian (SP2) scans and
// dark scans, acknowledgments of integration time and lamps, the firmware
// mode with its echo of each record's check byte. Tests script writes that
// fail, reads that time out, a device that stays silent and unplugging. It
// records every output report byte for byte, and the time-out of every read
// and the priority of the thread that waits in it.
//
// The device listing (PlatformDeviceEnum) is the test's own business: a
// device is present to the layer when the listing shows its node.
//
// Install it with PlatformHID::Install for the time it is used.
#pragma once

#include "PlatformHID.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class FakeHID : public PlatformHID
{
public:
    struct Device
    {
        std::string path;
        unsigned vendorID = 0;
        unsigned productID = 0;
        std::wstring productString;
        std::wstring manufacturerString;
        bool attributesFail = false;
        bool productStringFails = false;
        bool manufacturerStringFails = false;
        bool openFails = false;
        // The reply to the information command.
        std::array<unsigned char, 16> information{};
        // The wavelength tables as the device sends them (normal, 2 nm).
        std::vector<unsigned char> wavelengthTable;
        std::vector<unsigned char> wavelengthTable2nm;
        // The bytes each scan command answers, by command code.
        std::map<std::uint8_t, std::vector<unsigned char>> scans;
        // Scripted trouble: the next writes fail, the next reads that wait
        // time out, no command is answered, the device has left.
        int failWrites = 0;
        int timeoutReads = 0;
        bool silent = false;
        bool plugged = true;
        // Firmware mode (after 0xF3): data reports, one echo per record; the
        // echo is the record's check byte unless set here.
        bool firmwareMode = false;
        std::optional<unsigned char> echo;
        // What the device holds: lamps 1 to 3 (on/off), the last integration
        // time command's argument bytes.
        std::array<bool, 3> lamps{};
        std::array<unsigned char, 2> integrationTime{};

        // Every output report written, and the time-out of every read, in order.
        std::vector<std::vector<unsigned char>> written;
        std::vector<int> readTimeouts;
        // The calling thread's priority level at each read that waits.
        std::vector<int> readPriorities;
        // Input reports waiting.
        std::deque<std::vector<unsigned char>> input;
        int openHandles = 0;
        int firmwareReports = 0;

        std::size_t Payload() const { return productID == 9 ? 64 : 8; }
        // The command codes written (byte 1 of each report), in order.
        std::vector<std::uint8_t> Commands() const;
        // Queues bytes as input reports of the device's size.
        void Queue(const std::vector<unsigned char>& bytes);
    };

    FakeHID() = default;
    ~FakeHID() override = default;
    FakeHID(const FakeHID&) = delete;
    FakeHID& operator=(const FakeHID&) = delete;

    // Plugs in an SP1 (product 6) or SP2 (9) of the maker's vendor id at the
    // node, with its model (see the encoders below): serial number 0x010203,
    // version 1.05, upper limits 950 and 1000 nm, integration time 30 ms.
    // SP1: 256 raw pixels at 250 + 3·i nm; SP2: 1792 at 200 + 0.5·i nm (2 nm
    // mode 896 at 200 + i nm); every scan pixel i reads 100 + i, every dark
    // pixel 50.
    Device& Plug(const std::string& path, unsigned productID);
    Device& At(const std::string& path);
    void Unplug(const std::string& path);

    // Model data as the devices send it.
    static std::vector<unsigned char> SP1Table(const std::vector<double>& nanometres);
    static std::vector<unsigned char> SP2Table(const std::vector<double>& nanometres);
    static std::vector<unsigned char> SP1Scan(const std::vector<unsigned>& values);
    static std::vector<unsigned char> SP2Scan(const std::vector<unsigned>& values);

    Handle Open(const std::string& path) override;
    void Close(Handle device) override;
    bool Write(Handle device, const unsigned char* report, std::size_t length) override;
    int Read(Handle device, unsigned char* buffer, std::size_t size, int timeoutMs) override;
    bool GetAttributes(Handle device, unsigned& vendorID, unsigned& productID) override;
    bool GetProductString(Handle device, std::wstring& text) override;
    bool GetManufacturerString(Handle device, std::wstring& text) override;

    // Handles open now, over all devices.
    int OpenHandles() const;

private:
    struct OpenDevice
    {
        Device* device = nullptr;
        bool open = true;
    };
    Device* DeviceOf(Handle handle) const;
    void Answer(Device& device, const std::vector<unsigned char>& report);

    mutable std::recursive_mutex mLock;
    std::map<std::string, std::unique_ptr<Device>> mDevices;
    std::vector<std::unique_ptr<OpenDevice>> mHandles;
};
