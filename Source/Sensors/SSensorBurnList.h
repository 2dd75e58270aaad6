// One entry of the catalogue's burn table: the factory-default smart-sensor
// memory images of one sensor type, in catalogue order.
#pragma once

#include <array>
#include <string>
#include <vector>

struct SSensorBurnList
{
    using Image = std::array<unsigned char, 128>;

    std::wstring idName;
    std::vector<Image> images;
};
