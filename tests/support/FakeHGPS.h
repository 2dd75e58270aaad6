// The HGPS SDK for tests: devices with names, hiding flags, serial port
// names, reading records, error codes and information texts, and a log of
// every call by ordinal ("13 1" for a reading of device handle 1). Device
// handles are the device's index + 1. It installs itself while it lives.
#pragma once

#include "PlatformDeviceLibraries.h"

#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

// Each call is logged first and then answered from plain fields that a test sets directly. The
// mutex is not recursive and Log takes it for itself, so a method logs before it takes the lock.
// Code that already holds the lock must look devices up with AtLocked, since At would lock a
// second time.
class FakeHGPS : public PlatformHGPS
{
public:
    struct Device
    {
        std::string name;
        bool hiddenFromPorts = false;
        bool hiddenFromPoll = false;
        // Empty: ordinal 18 answers non-zero.
        std::string serialPort;
        // Zeros until a test fills it, for instance with PutDouble and PutInt.
        unsigned char record[kReadingSize] = {};
        // Ordinal 13's answer (the record is copied when 0).
        int positionResult = 0;
        // Empty: ordinal 14 answers non-zero.
        std::string infoText;
        bool open = false;
    };

    // The destructor installs nullptr, not whatever was installed before, so the lifetimes of two
    // such objects should not overlap.
    FakeHGPS() { Install(this); }
    ~FakeHGPS() override { Install(nullptr); }

    // The reference stays valid while more devices are added, because a deque does not move its
    // elements when it grows at the end. The first device added gets handle 1, the second handle
    // 2.
    Device& Add(const std::string& name)
    {
        std::lock_guard<std::mutex> lock(mLock);
        devices.emplace_back();
        devices.back().name = name;
        return devices.back();
    }
    std::vector<std::string> Calls()
    {
        std::lock_guard<std::mutex> lock(mLock);
        return calls;
    }

    // A record's fields at their offsets.
    static void PutDouble(unsigned char* record, int offset, double value)
    {
        // memcpy allows an unaligned offset, and the bytes are in the host's order. The caller
        // must keep the whole value inside the record.
        std::memcpy(record + offset, &value, sizeof value);
    }
    static void PutInt(unsigned char* record, int offset, std::int32_t value)
    {
        std::memcpy(record + offset, &value, sizeof value);
    }

    void Open() override { Log("1"); }
    void Close() override { Log("2"); }
    void GetVersion(int* a, int* b, int* c, int* d) override
    {
        Log("3");
        *a = version[0];
        *b = version[1];
        *c = version[2];
        *d = version[3];
    }
    bool CreateDeviceList(Handle* list) override
    {
        Log("5");
        *list = kList;
        // The list handle is filled in even when the answer is false.
        return listAvailable;
    }
    int GetDeviceCount(Handle) override
    {
        Log("6");
        std::lock_guard<std::mutex> lock(mLock);
        return static_cast<int>(devices.size());
    }
    Handle GetDevice(Handle, int index) override
    {
        Log("7 " + std::to_string(index));
        // The index is not checked: with two devices, index 2 gives handle 3, for which At finds
        // no device.
        return static_cast<Handle>(index + 1);
    }
    void FreeDeviceList(Handle) override { Log("8"); }
    int OpenDevice(Handle device) override
    {
        Log("9 " + std::to_string(device));
        Device* found = At(device);
        // A refused open is still in the log but leaves the device's flag as it was.
        if (!found || refuseOpen)
            return 1;
        found->open = true;
        return 0;
    }
    bool IsHiddenFromPorts(Handle device) override
    {
        Log("10 " + std::to_string(device));
        Device* found = At(device);
        // A handle without a device counts as hidden.
        return !found || found->hiddenFromPorts;
    }
    bool IsHiddenFromPoll(Handle device) override
    {
        Log("11 " + std::to_string(device));
        Device* found = At(device);
        return !found || found->hiddenFromPoll;
    }
    int CloseDevice(Handle device) override
    {
        Log("12 " + std::to_string(device));
        // Closing an unknown handle, or one that was not open, also answers 0.
        if (Device* found = At(device))
            found->open = false;
        return 0;
    }
    int GetPosition(Handle device, unsigned char* record, int timeoutMs) override
    {
        Log("13 " + std::to_string(device) + " " + std::to_string(timeoutMs));
        std::lock_guard<std::mutex> lock(mLock);
        Device* found = AtLocked(device);
        // An unknown handle answers 99 and, like a non-zero positionResult, leaves the caller's
        // record untouched. The time-out is only logged; nothing waits for it.
        if (!found)
            return 99;
        if (found->positionResult == 0)
            std::memcpy(record, found->record, kReadingSize);
        return found->positionResult;
    }
    int GetInfoText(Handle device, char* buffer, int size) override
    {
        Log("14 " + std::to_string(device) + " " + std::to_string(size));
        Device* found = At(device);
        if (!found || found->infoText.empty())
            return 1;
        std::strncpy(buffer, found->infoText.c_str(), static_cast<std::size_t>(size) - 1);
        return 0;
    }
    int ClearDevice(Handle device) override
    {
        Log("15 " + std::to_string(device));
        return 0;
    }
    Handle FindDevice(const char* name) override
    {
        Log(std::string("16 ") + name);
        std::lock_guard<std::mutex> lock(mLock);
        // Names may repeat: the first device added wins. The 0 for "not found" cannot clash with a
        // device, since handles start at 1.
        for (std::size_t i = 0; i < devices.size(); ++i)
            if (devices[i].name == name)
                return static_cast<Handle>(i + 1);
        return 0;
    }
    int GetDeviceName(Handle device, char* buffer, int size) override
    {
        Log("17 " + std::to_string(device));
        // An unknown handle becomes an empty text, so it gets the same answer as a device without
        // a name.
        return Copy(At(device) ? At(device)->name : std::string(), buffer, size);
    }
    int GetSerialPortName(Handle device, char* buffer, int size) override
    {
        Log("18 " + std::to_string(device));
        return Copy(At(device) ? At(device)->serialPort : std::string(), buffer, size);
    }

    bool listAvailable = true;
    bool refuseOpen = false;
    int version[4] = {1, 2, 3, 4};
    std::deque<Device> devices;
    std::vector<std::string> calls;

private:
    // Only handed out: the methods that take a list handle ignore its value.
    static constexpr Handle kList = 0x100;

    void Log(const std::string& call)
    {
        std::lock_guard<std::mutex> lock(mLock);
        calls.push_back(call);
    }
    Device* At(Handle device)
    {
        std::lock_guard<std::mutex> lock(mLock);
        return AtLocked(device);
    }
    Device* AtLocked(Handle device)
    {
        // With two devices, handles 1 and 2 are found, while 0 and 3 give nullptr.
        return device >= 1 && device <= devices.size() ? &devices[device - 1] : nullptr;
    }
    static int Copy(const std::string& text, char* buffer, int size)
    {
        // An empty text leaves the buffer untouched.
        if (text.empty())
            return 1;
        std::strncpy(buffer, text.c_str(), static_cast<std::size_t>(size) - 1);
        return 0;
    }

    std::mutex mLock;
};
