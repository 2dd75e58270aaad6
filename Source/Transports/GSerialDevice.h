// The transport of instruments on a serial port: it opens the port named by
// the port reference's display name exclusively, at 9600 baud, 8 data bits,
// no parity, one stop bit; reads return with what has come once the device
// falls silent for the read time-out; writes go one byte per system call.
// The system work lives in the platform twin of this file.
#pragma once

#include "GDeviceIO.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One serial port of the machine, as the port list reports it.
struct SSerInfo
{
    std::wstring devicePath;
    std::wstring portName;
    std::wstring friendlyName;
    int32_t isUSB = 0;
    std::wstring description;
};

// A port as the system reports it, before the list is finished: a text the
// system could not give is absent (and keeps the port off the list).
struct SSerPortFound
{
    std::wstring devicePath;
    std::wstring portName;
    std::optional<std::wstring> friendlyName;
    bool isUSB = false;
    std::optional<std::wstring> description;
};

class GSerialDevice : public GDeviceIO
{
public:
    GSerialDevice(int type, GStdObject* owner, const GPortRef* portRef);
    ~GSerialDevice() override;

    const char* GetClassName() const override { return "GSerialDevice"; }
    // Opens the port again when it is open already (the line is set up
    // anew). -1 when another thread or instance holds the port, or the port
    // cannot be opened; the port is then left to others.
    int Open(const GPortRef* portRef) override;
    bool IsFastLink() override { return false; }

    // Sets the baud rate, keeping the rest of the line; a rate the system
    // has no setting for changes nothing. Always 0.
    virtual int SetBaudRate(int baudRate);
    // The input queue's size; the system's queues are fixed here, so 0.
    virtual int SetQueueSizes(int inputQueueSize);
    // Parity 0 none, 1 odd, 2 even; data bits 0..3 for 5..8; stop bits 0
    // one, 1 one and a half (two here), 2 two; a code outside these leaves
    // that setting. -1 when the line cannot be read.
    virtual int SetLineParams(int parity, int dataBits, int stopBits);

    // The port names of the machine, in the system's order.
    static std::vector<std::wstring> GetAvailableDevices();
    static std::wstring GetDefaultPortName();
    // The machine's ports, finished; the fallback names when the system
    // gives no list at all.
    static void EnumerateSerialPorts(std::vector<SSerInfo>& ports);
    // Keeps the ports with both texts and fills in the texts left empty.
    static std::vector<SSerInfo> FinishSerialPorts(const std::vector<SSerPortFound>& found);
    // The name of each port that has one, without the device folder.
    static std::vector<std::wstring> PortNames(const std::vector<SSerInfo>& ports);

protected:
    bool OSInitialize() override;
    void OSTerminate() override;
    int OSOpen(const GPortRef* portRef) override;
    int OSClose() override;
    int OSBytesAvailable() override;
    // A maximum of 0 or less sets no limit beyond the length.
    int OSRead(unsigned char* buffer, int* length, int maximum) override;
    int OSWrite(const unsigned char* bytes, int* length) override;
    int OSClearIO() override;
    int OSSetTransferSize(uint16_t) override { return 0; }
    int OSGetStatus() override { return 0; }
    int OSSetTextMode(unsigned char) override { return 0; }

    // False when the system gives no port list at all (the fallback names
    // are used then); failures on the way are traced.
    static bool OSEnumerateSerialPorts(std::vector<SSerPortFound>& found);
};
