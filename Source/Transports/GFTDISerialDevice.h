// The serial transport of the instruments behind FTDI USB-serial adapters
// (Ohaus balances, Watts up? power meters), and the process-wide registry of
// the adapters seen: which instrument answered on each, whether a source has
// it open, and whether it vanished while open. Polling the registry finds
// new adapters, identifies the instrument on each by a version query, and
// drops adapters that were unplugged.
#pragma once

#include "GSerialDevice.h"

#include <string>
#include <vector>

class GFTDISerialDevice : public GSerialDevice
{
public:
    enum
    {
        kType = 64,
        kVendorID = 0x0403,
        kProductID = 0x6001
    };
    // The instrument kinds of the registry.
    enum
    {
        kNotIdentified = 0,
        kBalance = 1,
        kPowerMeter = 2,
        kUnpluggedInUse = 3
    };
    // Which records GetAvailableDevices lists.
    enum
    {
        kOnlyInUse = 0,
        kOnlyNotInUse = 1,
        kAll = 2
    };

    GFTDISerialDevice(GStdObject* owner, const GPortRef* portRef);
    // A transport deleted while open gives its port back to the registry.
    ~GFTDISerialDevice() override;

    const char* GetClassName() const override { return "GFTDISerialDevice"; }
    // The serial open; on success the registry's record of the port is
    // marked in use. The serial hooks and line settings are the serial
    // port's own.
    int Open(const GPortRef* portRef) override;
    // Marks the port's record not in use (which prunes the registry), then
    // the serial close.
    int Close() override;

    // 2400 baud, 7 data bits, no parity, one stop bit, reads that take only
    // what is there. 0.
    int ConfigureForBalance();
    // 115200 baud, 8 data bits, no parity, one stop bit, 2 s read time-out.
    // 0.
    int ConfigureForMeter();

    // Polls the registry, then writes to the list (emptied first) the port
    // names of the records of that kind, in the order found: selection 0
    // only ports in use, 1 only ports not in use, 2 all. Returns the list.
    static std::vector<std::wstring>& GetAvailableDevices(std::vector<std::wstring>& list, int kind,
                                                          int selection);
    // Identifies the instrument behind the port: a port the registry knows
    // gives its recorded kind at once; any other is opened and asked, and
    // recorded with the kind found (0 when it did not answer or could not be
    // opened; the next polls ask it again, a few times). 0, or the open's
    // failure.
    static int IdentifyPort(const std::wstring& portName, int* kind);
    // The names of the list the registry does not know.
    static std::vector<std::wstring> GetNonFTDIPorts(const std::vector<std::wstring>& names);
    // The serial ports of FTDI adapters attached now, in the order of the
    // machine's serial port list.
    static std::vector<std::wstring> GetPresentPorts();

protected:
    // The serial port names of the attached FTDI adapters, in any order.
    static std::vector<std::wstring> OSGetFTDIPortNames();

private:
    // Writes the command, then looks through what came for the expected
    // bytes until 700 ms have passed by the millisecond clock.
    bool Query(const char* command, const std::string& expected);
    // Opens the port and asks which instrument is behind it: the kind, 0
    // when none answered. 0, or the open's failure.
    static int AskInstrument(const std::wstring& portName, int* kind);
    // Identifies every present port the registry does not know, and asks
    // again those that did not answer (up to three times in all), then
    // prunes.
    static void PollForNewDevices();
    // Records of ports no longer present become unplugged; those not in use
    // go.
    static void PruneDevices();
    static void MarkInUse(const std::wstring& portName, bool inUse);
};
