// The USB identifiers by which the program recognises devices. Every match
// table, the USB driver kit's match entry, the HID spectrometers' search and
// the udev rule that gives users access to the devices take the maker's
// vendor id from here.
//
// The maker's own USB vendor id is a setting, read once at start:
// ZUZI_MAKER_USB_VENDOR_ID under the program's key path of the
// administrator's settings file (/etc/xdg), else of UserSettings.txt in the
// support folder, as four hexadecimal digits ("0x" may lead). It is empty
// by default: then no device of the maker is recognised, and the diagnostic
// log says so once.
#pragma once

#include <string>

struct GDeviceIDs
{
    // No vendor id: the setting is empty or not a USB vendor id.
    static constexpr int kNoVendorID = -1;
    // The setting's key, in both files.
    static constexpr const wchar_t* kMakerUSBVendorIDKey = L"ZUZI_MAKER_USB_VENDOR_ID";

    // The maker's own USB vendor id, shared by all its USB products;
    // kNoVendorID while none is set.
    static int GetMakerUSBVendorID();
    // True only when a vendor id is set and the given one is it.
    static bool IsMakerUSBVendorID(int vendorID);
    // Reads the setting (the administrator's value wins) and keeps it.
    // Returns the id kept.
    static int ReadMakerUSBVendorID();
    // Without a vendor id, says in the diagnostic log, once a run, that the
    // maker's USB devices need the setting (nothing while the log is off).
    static void LogMissingMakerUSBVendorID();
    // Keeps the id given (kNoVendorID for none).
    static void SetMakerUSBVendorID(int vendorID);
    // The vendor id a setting's text names: one to four hexadecimal digits,
    // "0x" before them allowed, blanks around them ignored; 0 is no vendor.
    // kNoVendorID for an empty or any other text.
    static int ParseUSBVendorID(const std::wstring& text);

    // The maker's product ids under that vendor id.
    static constexpr int kTarvikProductID = 1;
    // The product number by which NI-DAQmx names the Probetrix among its
    // devices.
    static constexpr int kProbetrixNIProductNumber = 0x72CC;

private:
    // The administrator's value of the setting; empty when there is none.
    static std::wstring OSReadAdministratorSetting(const std::wstring& key);
};
