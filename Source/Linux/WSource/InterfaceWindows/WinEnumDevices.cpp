/*
 * Lists attached devices by filtering what the platform layer reports. The HID, USB and link-cable
 * searches ask PlatformDeviceEnum for a snapshot and turn the matching nodes into wide paths,
 * while the two Bluetooth searches build port references from names and addresses. The path
 * searches count only what they add, so with appending the result can be smaller than the list.
 * The Bluetooth searches empty their list first and share the name and address helpers, so both
 * give ports of the same form. The search through PlatformWlnk must open a context, discover, end
 * discovery, read the records and close, in that order.
 */
#include "WinEnumDevices.h"

#include "GCheckedNumbers.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "PlatformBluetooth.h"
#include "PlatformDeviceEnum.h"
#include "PlatformDeviceLibraries.h"
#include "WUtils.h"

#include <algorithm>
#include <cstdio>
#include <cwctype>
#include <optional>

const wchar_t kHIDInterfaceClass[] = L"{4D1E55B2-F16F-11CF-88CB-001111000030}";
const wchar_t kLinkCableInterfaceClass[] = L"{55F99880-AAEA-48A6-84A1-0F881EC35799}";

namespace
{
// The room a device path and its hardware id have, terminator included.
const size_t kPathRoom = 260;
// A search that ends sooner without a device means the stack failed.
const uint32_t kStackFailureMs = 1000;
// Together with the pause length this makes a discovery of 30 x 500 ms, about 15 seconds, during
// which the caller waits.
const int kWlnkPauses = 30;
const unsigned kWlnkPauseMs = 500;

// The casts to unsigned char keep bytes above 127 from reaching towlower as negative values.
bool BeginsWithIgnoringCase(const std::string& text, const std::string& prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::towlower(static_cast<unsigned char>(text[i])) !=
            std::towlower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// A null prefix accepts any name, and so does an empty one. For a name shorter than the prefix,
// compare takes just the characters there are and finds them unequal, so no length check has to
// come first.
bool BeginsWith(const std::wstring& name, const wchar_t* prefix)
{
    if (!prefix)
        return true;
    const std::wstring start(prefix);
    return name.compare(0, start.size(), start) == 0 && name.size() >= start.size();
}

// A device path the system reports may be of any length: one that does not
// fit the room a path has is passed over.
bool PathFits(const std::string& path)
{
    if (path.size() + 1 < kPathRoom)
        return true;
    GUtils::Trace(L"Device path too long, device passed over: " + GTextUtils::ConvertNarrowToWide(path),
                  __FILE__, "WinEnumDevices", __LINE__);
    return false;
}

// Two digits per byte keep leading zeros, so the address has 12 digits: the bytes 00 1A 7D 00 00
// 05 give "001a7d000005".
std::wstring HexAddress(const unsigned char* mostSignificantFirst)
{
    std::string text;
    for (int i = 0; i < 6; ++i)
        text += GCheckedNumbers::Digits(mostSignificantFirst[i], 16, 2);
    return GTextUtils::ConvertNarrowToWide(text);
}
} // namespace

int WinEnumDevices(const std::wstring& interfaceClass, unsigned vendorID, unsigned productID,
                   std::vector<std::wstring>& devicePaths, bool append)
{
    // Emptied before the system is asked, so a failed enumeration leaves an empty list, or the
    // caller's own entries when appending.
    if (!append)
        devicePaths.clear();
    // The class is compared exactly, letter case included; a text that differs in any way selects
    // the USB devices.
    const bool hid = interfaceClass == kHIDInterfaceClass;
    const std::optional<std::vector<PlatformDevice>> devices =
        PlatformDeviceEnum::Get().Devices(hid ? "hidraw" : "usb");
    if (!devices)
        return 0;
    std::string prefix;
    // For vendor 0x0451 and product 0xE001 this gives "USB\VID_0451&PID_e001". The format writes
    // lower-case hexadecimal digits, which is one reason the match below must ignore case.
    GCheckedNumbers::Format(&prefix, "%s\\VID_%04x&PID_%04x", hid ? "HID" : "USB", vendorID, productID);
    int added = 0;
    for (const PlatformDevice& device : *devices)
    {
        if (!PathFits(device.deviceNode))
            continue;
        // Cut to 259 characters, which leaves room for the terminator. The prefix is 21 characters
        // long for four-digit ids, so the cut does not change the match.
        const std::string hardwareID = device.hardwareID.substr(0, kPathRoom - 1);
        // Only a device with a node can be opened.
        if (BeginsWithIgnoringCase(hardwareID, prefix) && !device.deviceNode.empty())
        {
            devicePaths.push_back(GTextUtils::ConvertNarrowToWide(device.deviceNode));
            ++added;
        }
    }
    return added;
}

int EnumHIDDevices(unsigned vendorID, unsigned productID, std::vector<std::wstring>& devicePaths, bool append)
{
    return WinEnumDevices(kHIDInterfaceClass, vendorID, productID, devicePaths, append);
}

// The table is built at the first call and lives until the program ends, so the reference may be
// kept and can serve as the default argument of EnumLinkCableDevices.
const std::vector<std::pair<unsigned, unsigned>>& LinkCableUSBIDs()
{
    // The USB link cable, then the calculators with a USB port of their own
    // (TI-84 Plus, TI-89 Titanium, TI-84 Plus Silver Edition).
    static const std::vector<std::pair<unsigned, unsigned>> cables = {
        {0x0451, 0xE001}, {0x0451, 0xE003}, {0x0451, 0xE004}, {0x0451, 0xE008}};
    return cables;
}

// Matches the numeric vendor and product pair instead of the hardware id text. The list is not
// emptied here, so a caller that wants only link cables must pass an empty one.
int EnumLinkCableDevices(std::vector<std::wstring>& devicePaths,
                         const std::vector<std::pair<unsigned, unsigned>>& cables)
{
    if (cables.empty())
        return 0;
    const std::optional<std::vector<PlatformDevice>> devices = PlatformDeviceEnum::Get().Devices("usb");
    if (!devices)
        return 0;
    int added = 0;
    for (const PlatformDevice& device : *devices)
    {
        const bool cable = std::find(cables.begin(), cables.end(),
                                     std::make_pair(device.vendor, device.product)) != cables.end();
        if (cable && !device.deviceNode.empty())
        {
            devicePaths.push_back(GTextUtils::ConvertNarrowToWide(device.deviceNode));
            ++added;
        }
    }
    return added;
}

std::wstring BluetoothNameLessPrefix(const std::wstring& name, const wchar_t* prefix)
{
    if (!prefix)
        return name;
    // Signed, because the difference can fall below zero. "ABC 123" less "ABC" leaves 7 - (3 + 1)
    // = 3 characters, "123"; "ABC" alone gives -1 and "ABC " gives 0, and both return the whole
    // name. The prefix itself is not compared here: callers check it with BeginsWith first.
    const long rest = static_cast<long>(name.size()) - (static_cast<long>(std::wstring(prefix).size()) + 1);
    return rest > 0 ? name.substr(name.size() - static_cast<size_t>(rest)) : name;
}

int EnumBluetoothDevicesMS(const wchar_t* prefix, std::vector<GPortRef>& ports)
{
    // Emptied first, so that a failed or empty search leaves no old entries.
    ports.clear();
    std::vector<PlatformBluetoothDevice> devices;
    const uint32_t start = GTimeUtils::GetMilliseconds();
    const bool searched = PlatformBluetooth::Get().Search(devices);
    // The unsigned difference stays right when the millisecond counter wraps during the search.
    const uint32_t took = GTimeUtils::GetMilliseconds() - start;
    if (!searched)
        return -1;
    // No devices after 400 ms counts as a failed stack (-1), no devices after 5000 ms as an empty
    // neighbourhood (0). Devices that were found but do not match the prefix also end in 0.
    if (devices.empty())
        return took < kStackFailureMs ? -1 : 0;
    int added = 0;
    for (const PlatformBluetoothDevice& device : devices)
    {
        const std::wstring name = WUtils::UTF8ToWide(device.name);
        if (!BeginsWith(name, prefix))
            continue;
        const std::string& path = device.objectPath;
        // The block is a copy of the object path with its zero byte, and its size counts that
        // zero.
        std::vector<unsigned char> block(path.begin(), path.end());
        block.push_back(0);
        ports.emplace_back(GPortRef::kStackAddress, HexAddress(device.address.data()),
                           BluetoothNameLessPrefix(name, prefix), L"", block.data(),
                           static_cast<uint32_t>(block.size()));
        ++added;
    }
    return added;
}

int EnumBluetoothDevicesWlnk(const wchar_t* prefix, std::vector<GPortRef>& ports)
{
    ports.clear();
    PlatformWlnk& library = PlatformWlnk::Get();
    const PlatformWlnk::Context context = library.OpenDeviceContext();
    if (!context)
        return 0;
    // Discovery runs for the whole time even when devices turn up early, and it is ended before
    // the records are counted and read.
    library.BeginDiscovery(context);
    for (int pause = 0; pause < kWlnkPauses; ++pause)
        library.DiscoveryPause(kWlnkPauseMs);
    library.EndDiscovery(context);

    int added = 0;
    const int count = library.DeviceCount(context);
    for (int index = 0; index < count; ++index)
    {
        unsigned char record[PlatformWlnk::kDeviceRecordSize] = {};
        if (!library.DeviceRecord(context, index, record))
            continue;
        // The name ends at its first zero byte, or with the record.
        const char* nameStart = reinterpret_cast<const char*>(record + 11);
        const char* recordEnd = reinterpret_cast<const char*>(record + sizeof record);
        const std::wstring name =
            GTextUtils::ConvertNarrowToWide(std::string(nameStart, std::find(nameStart, recordEnd, '\0')));
        if (!BeginsWith(name, prefix))
            continue;
        // The record holds the address in bytes 4 to 9 with the least significant first, so it is
        // turned round here for HexAddress.
        const unsigned char address[6] = {record[9], record[8], record[7], record[6], record[5], record[4]};
        ports.emplace_back(GPortRef::kStackAddress, HexAddress(address),
                           BluetoothNameLessPrefix(name, prefix), L"", record,
                           static_cast<uint32_t>(sizeof record));
        ++added;
    }
    // Reached also when records were skipped, since the loop above has no early return; a new one
    // would have to close the context too.
    library.CloseDeviceContext(context);
    return added;
}
