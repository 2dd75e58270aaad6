// The identity of one device port: its kind, where it is and what the user
// sees for it. A plain value, copied freely.
#pragma once

#include <istream>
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
    void SetPortType(int portType) { mPortType = portType; }
    std::wstring GetLocation() const { return mLocation; }
    std::wstring GetDisplayName() const { return mDisplayName; }

    // Carried for the calculator import only (the cable's link kind and the
    // calculator family found on the port); they do not take part in
    // equality and are not saved.
    int GetLinkKind() const { return mLinkKind; }
    void SetLinkKind(int kind) { mLinkKind = kind; }
    unsigned char GetDeviceKind() const { return mDeviceKind; }
    void SetDeviceKind(unsigned char kind) { mDeviceKind = kind; }

    bool operator==(const GPortRef& other) const
    {
        return mPortType == other.mPortType && mLocation == other.mLocation &&
               mDisplayName == other.mDisplayName;
    }

    // The PortRef element of the reference, on one line: its PortType,
    // Location and DisplayName attributes, values as they stand.
    void WriteToXDUDStream(std::wstring& text) const;
    // Reads a PortRef element from the stream, up to its first ">": each
    // attribute found replaces its member; missing ones leave theirs.
    void ProcessTag(std::wistream& stream);

private:
    int mPortType = kNoPort;
    std::wstring mLocation;
    std::wstring mDisplayName;
    int mLinkKind = 0;
    unsigned char mDeviceKind = 0;
};
