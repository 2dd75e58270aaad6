// Message 327 to the acquisition controller: show the sensor in other units.
#pragma once

#include <string>

class ZIVASensor;

struct SUnitsChangeRequest
{
    // Not owned.
    ZIVASensor* sensor = nullptr;
    std::wstring currentUnits;
    // The unit's own name, not its displayed one.
    std::wstring newUnits;
};
