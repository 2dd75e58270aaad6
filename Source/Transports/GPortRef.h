// The identity of one device port: its kind, where it is and what the user
// sees for it. A plain value, copied freely.
#pragma once

#include <string>

class GPortRef
{
public:
    enum
    {
        kNoPort = -1,
        kSerial = 0,
        kUSB = 2,
        kStackAddress = 3
    };

    GPortRef() = default;
    GPortRef(int portType, const std::wstring& location, const std::wstring& displayName)
        : mPortType(portType), mLocation(location), mDisplayName(displayName)
    {
    }

    int GetPortType() const { return mPortType; }
    std::wstring GetLocation() const { return mLocation; }
    std::wstring GetDisplayName() const { return mDisplayName; }

    bool operator==(const GPortRef& other) const = default;

private:
    int mPortType = kNoPort;
    std::wstring mLocation;
    std::wstring mDisplayName;
};
