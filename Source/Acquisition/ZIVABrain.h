// The acquisition controller. Only what the preferences ask of it exists so far.
#pragma once

#include <string>

class ZIVABrain
{
public:
    virtual ~ZIVABrain() = default;
    // For every connected source that has a port: its type name, ";", its
    // port's text and ";".
    std::wstring GetAutoOpenPortNames() const;
};
