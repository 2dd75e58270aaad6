// The Garmin receivers attached by USB. So far only their listing, which the
// acquisition controller asks for.
#pragma once

#include <string>
#include <vector>

class GUSBGarminDevice
{
public:
    // The device texts of the receivers found; written to the list and
    // returned.
    static std::vector<std::wstring>& OSGetAvailableDevices(std::vector<std::wstring>& list);
};
