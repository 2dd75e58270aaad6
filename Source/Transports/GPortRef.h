// The identity of one device port: its kind, where it is, what the user sees
// for it and, for USB devices, which vendor and product they are. A plain
// value, copied freely; it owns its optional byte block and copies it deeply.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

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
    // The OS device name is the location. The block is copied when both the
    // bytes and their count are given.
    GPortRef(int portType, const std::wstring& location, const std::wstring& displayName, int vendorID = 0,
             int productID = 0, const unsigned char* bytes = nullptr, uint32_t byteCount = 0);
    GPortRef(int portType, const std::wstring& location, const std::wstring& osDeviceName,
             const std::wstring& displayName, const unsigned char* bytes, uint32_t byteCount);

    int GetPortType() const { return mPortType; }
    void SetPortType(int portType) { mPortType = portType; }
    std::wstring GetLocation() const { return mLocation; }
    std::wstring GetOSDeviceName() const { return mOSDeviceName; }
    std::wstring GetDisplayName() const { return mDisplayName; }
    int GetVendorID() const { return mVendorID; }
    int GetProductID() const { return mProductID; }
    void SetUSBIdentity(int vendorID, int productID)
    {
        mVendorID = vendorID;
        mProductID = productID;
    }
    // A further value carried with the reference: copied, never compared or
    // saved.
    int GetExtra() const { return mExtra; }
    void SetExtra(int extra) { mExtra = extra; }
    // The device stack's record of the device; null when there is none.
    const unsigned char* GetBytes() const { return mBytes.empty() ? nullptr : mBytes.data(); }
    uint32_t GetByteCount() const { return static_cast<uint32_t>(mBytes.size()); }

    // Carried for the calculator import only (the cable's link kind and the
    // calculator family found on the port); they do not take part in
    // equality and are not saved.
    int GetLinkKind() const { return mLinkKind; }
    void SetLinkKind(int kind) { mLinkKind = kind; }
    unsigned char GetDeviceKind() const { return mDeviceKind; }
    void SetDeviceKind(unsigned char kind) { mDeviceKind = kind; }

    // The same port: kind, the three names, the ids and the byte block.
    bool operator==(const GPortRef& other) const;
    bool operator!=(const GPortRef& other) const { return !(*this == other); }

    // The PortRef element of the reference, on one line: its PortType,
    // Location and DisplayName attributes, values as they stand.
    void WriteToXDUDStream(std::wstring& text) const;
    // Reads a PortRef element from the stream, up to its first ">": each
    // attribute found replaces its member; missing ones leave theirs.
    void ProcessTag(std::wistream& stream);

private:
    void CopyBytes(const unsigned char* bytes, uint32_t byteCount);

    int mPortType = kNoPort;
    std::wstring mLocation;
    // Never saved: the name the system or a device stack knows the device by.
    std::wstring mOSDeviceName;
    std::wstring mDisplayName;
    int mLinkKind = 0;
    unsigned char mDeviceKind = 0;
    int mVendorID = 0;
    int mProductID = 0;
    int mExtra = 0;
    std::vector<unsigned char> mBytes;
};
