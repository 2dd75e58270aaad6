// The serial transport of the instruments behind FTDI USB-serial adapters
// (Ohaus balances, Watts up? power meters). So far only what the acquisition
// controller asks of the family: the adapters found and the instrument on
// one of them.
#pragma once

#include <string>
#include <vector>

class GFTDISerialDevice
{
public:
    // The port names of the adapters whose instrument is of the kind (1 Ohaus,
    // 2 Watts up?); written to the list and returned. The adapters' registry
    // comes with the family: none so far.
    static std::vector<std::wstring>& GetAvailableDevices(std::vector<std::wstring>& list, int kind, bool flag);
    // Asks the instrument behind the port: 0 with its kind when it answered,
    // any other result when it did not (so far none answers).
    static int IdentifyPort(const std::wstring& displayName, int* kind);
};
