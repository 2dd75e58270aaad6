// The real HID and direct-USB layers (hidapi, libusb) with what needs no
// device: names that are no device, and handles that are not open, are
// refused without reaching anything.
#include "PlatformHID.h"
#include "PlatformUSBDirect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The real layers, whatever the test program installed.
class RealLayers : public ::testing::Test
{
protected:
    // Install hands back what was installed before, and null puts the real layer in its place.
    // Both old pointers are kept for TearDown.
    void SetUp() override
    {
        mHID = PlatformHID::Install(nullptr);
        mUSB = PlatformUSBDirect::Install(nullptr);
    }
    // Puts the earlier layers back, in reverse order, so that later tests in the program find what
    // they had.
    void TearDown() override
    {
        PlatformUSBDirect::Install(mUSB);
        PlatformHID::Install(mHID);
    }

private:
    PlatformHID* mHID = nullptr;
    PlatformUSBDirect* mUSB = nullptr;
};

TEST_F(RealLayers, DirectUSBRefusesNodesAndHandlesThatAreNoDevice)
{
    PlatformUSBDirect& usb = PlatformUSBDirect::Get();
    // In turn: nothing, no device part, device 0, bus 256, text after the device, another kind of
    // node, and a well-formed name at which no device is expected.
    for (const char* node : {"", "/dev/bus/usb/001", "/dev/bus/usb/001/000", "/dev/bus/usb/256/001",
                             "/dev/bus/usb/001/002/x", "/dev/hidraw0", "/dev/bus/usb/255/255"})
    {
        SCOPED_TRACE(node);
        int result = 1;
        EXPECT_EQ(nullptr, usb.Open(node, &result));
        EXPECT_NE(PlatformUSBDirect::kSuccess, result);
    }
    // The maker's placeholder vendor id has no devices.
    EXPECT_TRUE(usb.List(0xFFFE, 0, 8).empty());
    // With 0 as the last argument the list is empty too.
    EXPECT_TRUE(usb.List(0x2457, 0, 0).empty());

    // A handle that is not null but was never opened. The layer has to look it up among its open
    // ones and answer "not found" without using what it points to.
    int stray = 0;
    PlatformUSBDirect::Handle handle = &stray;
    unsigned char bytes[18] = {};
    // Starts at 7, so the 0 below proves that the failing call wrote it.
    int moved = 7;
    EXPECT_EQ(PlatformUSBDirect::kErrorNotFound, usb.GetDeviceDescriptor(handle, bytes, sizeof bytes, &moved));
    EXPECT_EQ(0, moved);
    // Starts with two entries, which the failing call must clear.
    std::vector<PlatformUSBDirect::Endpoint> endpoints(2);
    EXPECT_EQ(PlatformUSBDirect::kErrorNotFound, usb.GetEndpoints(handle, endpoints));
    EXPECT_TRUE(endpoints.empty());
    EXPECT_EQ(PlatformUSBDirect::kErrorNotFound, usb.GetStringDescriptor(handle, 1, 0x409, bytes, sizeof bytes, &moved));
    EXPECT_EQ(PlatformUSBDirect::kErrorNotFound, usb.BulkTransfer(handle, 0x81, bytes, sizeof bytes, &moved, 10));
    int last = 0;
    EXPECT_FALSE(usb.LastResult(handle, last));
    // Closing a stray or a null handle has no result to compare; it must simply return.
    usb.Close(handle);
    usb.Close(nullptr);
}

TEST_F(RealLayers, HIDRefusesPathsAndHandlesThatAreNoDevice)
{
    PlatformHID& hid = PlatformHID::Get();
    EXPECT_EQ(nullptr, hid.Open(""));
    EXPECT_EQ(nullptr, hid.Open("/nonexistent/hidraw9"));
    unsigned char bytes[9] = {};
    EXPECT_FALSE(hid.Write(nullptr, bytes, sizeof bytes));
    // A failed read is -1, which a caller can tell from a read of 0 bytes.
    EXPECT_EQ(-1, hid.Read(nullptr, bytes, sizeof bytes, 0));
    unsigned vendor = 0, product = 0;
    EXPECT_FALSE(hid.GetAttributes(nullptr, vendor, product));
    // Starts with old text to show that a failed call empties it.
    std::wstring text = L"stale";
    EXPECT_FALSE(hid.GetProductString(nullptr, text));
    EXPECT_EQ(L"", text);
    EXPECT_FALSE(hid.GetManufacturerString(nullptr, text));
    hid.Close(nullptr);
}
} // namespace
