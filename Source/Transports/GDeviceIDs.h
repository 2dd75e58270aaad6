// The USB identifiers by which the program recognises devices. Every match
// table, the USB driver kit's match entry and the udev rule that gives users
// access to the devices read them from here (the build reads the vendor id
// of this file for the rule: keep the one-line form).
//
// The values are placeholders: real devices are recognised only once the
// real values stand here.
#pragma once

struct GDeviceIDs
{
    // The maker's own USB vendor id, shared by all its USB products.
    static constexpr int kMakerUSBVendorID = 0xFFFE;
    // The maker's product ids under that vendor id.
    static constexpr int kTarvikProductID = 1;
    // The product number by which NI-DAQmx names the Probetrix among its
    // devices.
    static constexpr int kProbetrixNIProductNumber = 0x72CC;
};
