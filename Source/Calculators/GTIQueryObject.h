// A calculator's identity as its own USB port reports it when asked: the
// numbered attributes the source keeps. Everything starts at zero or empty.
#pragma once

#include <cstdint>
#include <string>

class GTIQueryObject
{
public:
    GTIQueryObject();
    virtual ~GTIQueryObject();

    // Attribute 1: its low byte is the calculator's machine id.
    std::uint32_t attribute1 = 0;
    std::uint16_t attribute4 = 0;
    std::uint32_t attribute11 = 0;
    // Attribute 2: the calculator's name as the import shows it.
    std::string attribute2Text;
    std::string attribute3Text;
};
