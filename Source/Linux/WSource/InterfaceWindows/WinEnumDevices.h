// Which devices of a kind are attached now, for the families the USB driver
// kit and the serial ports do not serve: HID and USB devices by vendor and
// product (spectrometers), the calculator maker's USB link cables, and
// Bluetooth devices found through the system's stack or the maker's wireless
// library.
#pragma once

#include "GPortRef.h"

#include <string>
#include <utility>
#include <vector>

// The device-interface class of human-interface devices; any other class
// stands for USB devices.
extern const wchar_t kHIDInterfaceClass[];
// The class of the calculator maker's USB link driver.
extern const wchar_t kLinkCableInterfaceClass[];

// Adds to the list (emptied first unless appending) the device paths of the
// present devices of the class whose hardware id begins with
// "HID\VID_vvvv&PID_pppp" (the HID class) or "USB\VID_vvvv&PID_pppp",
// compared without regard to case. The number of paths added.
int WinEnumDevices(const std::wstring& interfaceClass, unsigned vendorID, unsigned productID,
                   std::vector<std::wstring>& devicePaths, bool append);
// WinEnumDevices with the HID class.
int EnumHIDDevices(unsigned vendorID, unsigned productID, std::vector<std::wstring>& devicePaths,
                   bool append);

// The (vendor, product) pairs of the calculator maker's USB link cable and
// of the calculators that have a USB port of their own.
const std::vector<std::pair<unsigned, unsigned>>& LinkCableUSBIDs();
// Appends the device paths of the present link cables (of the table given);
// the number appended.
int EnumLinkCableDevices(std::vector<std::wstring>& devicePaths,
                         const std::vector<std::pair<unsigned, unsigned>>& cables = LinkCableUSBIDs());

// The device name less the prefix and the one separator after it; the whole
// name when nothing would be left, or without a prefix.
std::wstring BluetoothNameLessPrefix(const std::wstring& name, const wchar_t* prefix);

// Searches through the system's Bluetooth stack and fills the list (emptied
// first) with a port reference per device whose name begins with the prefix
// (any device without one): location the address as 12 lower-case
// hexadecimal digits, most significant byte first; OS device name the name
// less the prefix; the byte block the stack's object path, zero-terminated.
// The number added, or -1 when the stack failed at once.
int EnumBluetoothDevicesMS(const wchar_t* prefix, std::vector<GPortRef>& ports);
// The same through the maker's wireless library (its 260-byte device record
// as the byte block); 0 at once without the library.
int EnumBluetoothDevicesWlnk(const wchar_t* prefix, std::vector<GPortRef>& ports);
