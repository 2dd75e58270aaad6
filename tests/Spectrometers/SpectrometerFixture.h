// The spectrometer layer over simulated devices: HID spectrometers (FakeHID,
// shown in a device listing of the test's while plugged in) and Ocean Optics
// spectrometers (FakeUSBDirect). Waits are recorded instead of slept; every
// device is closed after each test.
#pragma once

#include "FakeHID.h"
#include "FakeUSBDirect.h"
#include "GDeviceIDs.h"
#include "ScopedDeviceListing.h"
#include "Spec_Middleware_Common.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The fakes are members and are installed by address, so they must be taken out again before the
// fixture is destroyed. SetUp and TearDown form that pair.
class SpectrometerFixture : public ::testing::Test
{
protected:
    // Install returns the implementation that was active before, and TearDown puts it back.
    void SetUp() override
    {
        mHIDBefore = PlatformHID::Install(&hid);
        mUSBBefore = PlatformUSBDirect::Install(&usb);
        Waits().clear();
        Spec_SetWaitForTesting(&RecordWait);
    }

    void TearDown() override
    {
        // Devices are closed while the fakes are still installed, so the closing calls reach the
        // fakes that opened them.
        Spec_CloseAllSpectrometers();
        Spec_SetWaitForTesting(nullptr);
        Spec_SetLockTimeoutForTesting(0);
        PlatformUSBDirect::Install(mUSBBefore);
        PlatformHID::Install(mHIDBefore);
    }

    // The waits the layer made (ms), in order.
    static std::vector<unsigned>& Waits()
    {
        // Static because the recording function is passed as a plain function pointer and has no
        // fixture to write to. The list therefore outlives a test, and SetUp clears it.
        static std::vector<unsigned> waits;
        return waits;
    }

    // A device needs two entries under the same node: the fake that answers reads and the listing
    // in which it is found. UnplugSP must undo both.
    FakeHID::Device& PlugSP(const std::string& node, unsigned productID)
    {
        FakeHID::Device& device = hid.Plug(node, productID);
        PlatformDevice listed;
        listed.deviceNode = node;
        listed.vendor = static_cast<unsigned>(GDeviceIDs::GetMakerUSBVendorID());
        listed.product = productID;
        listed.hardwareID = PlatformDeviceEnum::MakeHardwareID("HID", listed.vendor, productID, 0x100);
        listing.devices["hidraw"].push_back(listed);
        return device;
    }

    void UnplugSP(const std::string& node)
    {
        hid.Unplug(node);
        std::vector<PlatformDevice>& listed = listing.devices["hidraw"];
        for (auto device = listed.begin(); device != listed.end(); ++device)
            if (device->deviceNode == node)
            {
                // Erasing invalidates the loop's iterators, so the loop ends at once; one entry
                // goes per call.
                listed.erase(device);
                break;
            }
    }

    // Opens every device (no filter, capacity 4).
    std::vector<SpecHandle> OpenAll(std::uint16_t vendorID = 0, std::uint16_t productID = 0)
    {
        SpecHandle handles[kSpecMaxDevices] = {};
        // Goes in as the capacity of the array and comes back as the number of handles filled in.
        int count = kSpecMaxDevices;
        EXPECT_EQ(kSpecSuccess, Spec_OpenAllSpectrometers(vendorID, productID, handles, &count));
        return std::vector<SpecHandle>(handles, handles + count);
    }

    // Opens and initializes the one device expected.
    SpecHandle OpenOne()
    {
        const std::vector<SpecHandle> handles = OpenAll();
        EXPECT_EQ(1u, handles.size());
        // Returns null after recording the failure, so a caller must check before using the
        // handle.
        if (handles.size() != 1)
            return nullptr;
        EXPECT_EQ(kSpecSuccess, Spec_InitializeSpectrometer(handles[0]));
        return handles[0];
    }

    std::vector<double> Scan(SpecHandle device, int* result = nullptr)
    {
        // Filled with -1 so that pixels the read leaves unwritten stand out.
        std::vector<double> spectrum(static_cast<std::size_t>(Spec_GetNumberOfPixels(device)), -1);
        const int answer = Spec_GetScan(device, spectrum.data());
        // A caller that passes a result judges the answer itself, so failing scans can be tested;
        // without one, anything but success fails the test.
        if (result)
            *result = answer;
        else
            EXPECT_EQ(kSpecSuccess, answer);
        return spectrum;
    }

    std::vector<double> Wavelengths(SpecHandle device)
    {
        std::vector<double> wavelengths(static_cast<std::size_t>(Spec_GetNumberOfPixels(device)), -1);
        EXPECT_EQ(kSpecSuccess, Spec_GetWavelengths(device, wavelengths.data()));
        return wavelengths;
    }

    FakeHID hid;
    FakeUSBDirect usb;
    ScopedDeviceListing listing;

private:
    static void RecordWait(unsigned milliseconds) { Waits().push_back(milliseconds); }

    PlatformHID* mHIDBefore = nullptr;
    PlatformUSBDirect* mUSBBefore = nullptr;
};
