// Ocean Optics spectrometers over USB: pipes, identity, command bytes,
// spectra at full and high speed, the information slots and the USB status,
// against simulated devices.
#include "SpectrometerFixture.h"

#include "Spec_OceanOptics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
const char kNode[] = "/dev/bus/usb/001/005";

typedef std::vector<unsigned char> Bytes;

// Works below the layer's device table: tests get a bare SpecDevice and call the SpecOO_ functions
// on it directly. Handles opened this way are closed here.
class SpecOceanOpticsTest : public SpectrometerFixture
{
protected:
    // An entry for the device level with its pipes read (and its identity
    // when asked), opened as the layer opens it.
    SpecDevice Entry(const std::string& node, bool identify = true)
    {
        SpecDevice entry;
        entry.handle = PlatformUSBDirect::Get().Open(node);
        // Noted before any check, so TearDown closes the handle even when the test stops early.
        // The returned entry is a copy carrying the same handle.
        mOpened.push_back(entry.handle);
        EXPECT_EQ(kSpecSuccess, SpecOO_ReadPipes(entry));
        // Tests that look at the pipes alone, or expect identification to fail, pass false,
        // because a failure here would count against the test.
        if (identify)
        {
            EXPECT_EQ(kSpecSuccess, SpecOO_Identify(entry));
        }
        return entry;
    }

    void TearDown() override
    {
        // Closed before the base fixture is taken down, while its simulated devices are still in
        // place.
        for (SpecHandle handle : mOpened)
            SpecOO_Close(handle);
        SpectrometerFixture::TearDown();
    }

private:
    std::vector<SpecHandle> mOpened;
};

TEST_F(SpecOceanOpticsTest, PipesAreTheEndpointsPlacesInTheList)
{
    usb.Plug("/dev/bus/usb/001/002", 0x1022, "USB4C01234");
    usb.Plug("/dev/bus/usb/001/003", 0x1002, "USB2G1234");
    const SpecDevice usb4000 = Entry("/dev/bus/usb/001/002", false);
    EXPECT_EQ(0x2457, usb4000.vendorID);
    EXPECT_EQ(0x1022, usb4000.productID);
    // 0x01 OUT, 0x82, 0x86, 0x81 IN.
    EXPECT_EQ(0, usb4000.commandPipe);
    // A pipe is a zero-based place in the endpoint list, not an address: 0x82 stands second, so it
    // is 1. On the USB2000 below the same address stands third and becomes 2.
    EXPECT_EQ(1, usb4000.spectrumPipe);
    EXPECT_EQ(2, usb4000.highSpeedPipe);
    EXPECT_EQ(3, usb4000.replyPipe);
    // 0x02 OUT, 0x87, 0x82 IN: no high-speed pipe.
    const SpecDevice usb2000 = Entry("/dev/bus/usb/001/003", false);
    EXPECT_EQ(0, usb2000.commandPipe);
    EXPECT_EQ(1, usb2000.replyPipe);
    EXPECT_EQ(2, usb2000.spectrumPipe);
    // -1 marks a missing pipe, since 0 is a valid place.
    EXPECT_EQ(-1, usb2000.highSpeedPipe);
}

TEST_F(SpecOceanOpticsTest, IntegrationTimesAreSentInTheFamilysUnitWithinItsRange)
{
    struct Case
    {
        std::uint16_t product;
        int microseconds;
        int result;
        Bytes sent;
    };
    // The USB4000 takes microseconds in four bytes, low byte first: 100000 is 0x000186A0, sent as
    // A0 86 01 00. The others take whole milliseconds in two bytes: 3499 becomes 3, and 1000000
    // becomes 1000, or 0x03E8, sent as E8 03. An empty list means the value is refused before
    // anything is sent.
    const Case cases[] = {
        {0x1022, 100000, kSpecSuccess, {0x02, 0xA0, 0x86, 0x01, 0x00}},
        {0x1022, 10, kSpecSuccess, {0x02, 0x0A, 0x00, 0x00, 0x00}},
        {0x1022, 9, kSpecInvalidParameter, {}},
        {0x1022, 65535001, kSpecInvalidParameter, {}},
        {0x1002, 3499, kSpecSuccess, {0x02, 0x03, 0x00}},
        {0x1002, 2400, kSpecInvalidParameter, {}},
        {0x1014, 1000000, kSpecSuccess, {0x02, 0xE8, 0x03}},
        // 65,536 ms taken to 16 bits is 0.
        {0x1024, 65536000, kSpecInvalidParameter, {}},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.microseconds);
        // Each case gets a node of its own, such as 010 and then 011, so devices plugged by
        // earlier cases do not answer for it.
        const std::string node = "/dev/bus/usb/002/0" + std::to_string(10 + n++);
        FakeUSBDirect::Device& device = usb.Plug(node, c.product, "USB0X0001");
        SpecDevice entry = Entry(node);
        // Identification has already sent commands, so the check counts from here.
        const std::size_t before = device.Sent().size();
        EXPECT_EQ(c.result, SpecOO_SetIntegrationTime(entry, c.microseconds));
        const std::vector<Bytes> sent = device.Sent();
        if (c.sent.empty())
            EXPECT_EQ(before, sent.size()) << "nothing sent";
        else
        {
            ASSERT_EQ(before + 1, sent.size());
            EXPECT_EQ(c.sent, sent.back());
        }
    }
}

TEST_F(SpecOceanOpticsTest, SerialNumbersAreReadUntilTheyLookFinished)
{
    struct Case
    {
        const char* name;
        std::uint16_t product;
        std::vector<std::string> replies;
        std::string serialNumber;
        std::vector<unsigned> waits;
        Bytes command;
    };
    // Each reply that does not look finished costs one wait of 400 before the next try. The last
    // case never gets a finished one: after 17 waits the text is kept as it stands, and
    // identification still succeeds.
    const Case cases[] = {
        {"leading blanks", 0x1002, {"   USB2G1234"}, "USB2G1234", {}, {0x08}},
        {"a placeholder first", 0x1002, {"0W000000", "USB2G1234"}, "USB2G1234", {400}, {0x08}},
        {"not letters or digits first", 0x1002, {"U.B2G1234", "U", "USB2G1234"}, "USB2G1234", {400, 400}, {0x08}},
        // The USB4000's reply echoes the command and slot.
        {"USB4000 slot 0", 0x1022, {"USB4C01234"}, "USB4C01234", {}, {0x05, 0x00}},
        {"cut to 15 characters", 0x1022, {"USB4C0123456789ABC"}, "USB4C0123456789", {}, {0x05, 0x00}},
        {"never finished", 0x1002, std::vector<std::string>(20, "0W1"), "0W1", std::vector<unsigned>(17, 400), {0x08}},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string node = "/dev/bus/usb/003/0" + std::to_string(10 + n++);
        FakeUSBDirect::Device& device = usb.Plug(node, c.product, "unused");
        // Queued before Entry(), which reads the serial number; these replies take the place of
        // the one given to Plug.
        device.serialReplies.assign(c.replies.begin(), c.replies.end());
        // The record of waits is shared by the cases, so it starts empty for each.
        Waits().clear();
        const SpecDevice entry = Entry(node);
        EXPECT_EQ(c.serialNumber, entry.serialNumber);
        EXPECT_EQ(c.waits, Waits());
        // The serial number command is the last one identification sends, which is why the end of
        // the log is enough.
        EXPECT_EQ(c.command, device.Sent().back());
    }

    // A serial number that cannot be read fails the identification.
    FakeUSBDirect::Device& failing = usb.Plug("/dev/bus/usb/003/099", 0x1002, "USB2G1234");
    // The failure is set for the USB2000's command endpoint. Entry() reads only the pipes here, so
    // it is the serial number command that meets it.
    failing.failTransfers = 1;
    failing.failEndpoint = 0x02;
    SpecDevice entry = Entry("/dev/bus/usb/003/099", false);
    EXPECT_EQ(kSpecUSBRequestFailed, SpecOO_Identify(entry));
}

TEST_F(SpecOceanOpticsTest, NameVersionAndDescriptionComeFromTheStringDescriptors)
{
    struct Case
    {
        std::wstring manufacturer;
        std::wstring product;
        std::string name;
        std::string version;
        std::string description;
    };
    const std::wstring longWord(40, L'N');
    // The manufacturer string splits at its first blank into name and version, so "Ocean Optics
    // 2.05" gives "Ocean" and "Optics 2.05". The description is the product string up to its last
    // blank, or all of it when there is none. The long inputs show the limits: 31 characters for
    // the name, 15 for the version and 33 for the description.
    const Case cases[] = {
        {L"OceanOptics 2.05", L"USB4000 Miniature Spectrometer", "OceanOptics", "2.05", "USB4000 Miniature"},
        {L"Ocean Optics 2.05", L"Spectrometer", "Ocean", "Optics 2.05", "Spectrometer"},
        {L"OceanOptics", longWord, "OceanOptics", "", std::string(33, 'N')},
        {longWord + L" 1.2345678901234567", L"A B", std::string(31, 'N'), "1.2345678901234", "A"},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string node = "/dev/bus/usb/004/0" + std::to_string(10 + n++);
        FakeUSBDirect::Device& device = usb.Plug(node, 0x1022, "USB4C01234");
        device.manufacturer = c.manufacturer;
        device.product = c.product;
        const SpecDevice entry = Entry(node);
        EXPECT_EQ(c.name, entry.name);
        EXPECT_EQ(c.version, entry.version);
        EXPECT_EQ(c.description, entry.description);

        // Each string: 6 bytes for its length L, then L - 1 + 10 bytes, in
        // language 27.
        std::vector<FakeUSBDirect::Request> strings;
        // The log holds other kinds of request too, so the string reads are picked out in order:
        // two for the manufacturer, then two for the product.
        for (const FakeUSBDirect::Request& request : device.log)
            if (request.kind == "string")
                strings.push_back(request);
        // Stops the test on a wrong count, since the lines below index into the list.
        ASSERT_EQ(4u, strings.size());
        // A string descriptor has two header bytes and two bytes per character. "OceanOptics 2.05"
        // has 16 characters, so its length is 34 and the second read asks for 43.
        const std::size_t length = 2 + 2 * c.manufacturer.size();
        EXPECT_EQ(1, strings[0].index);
        EXPECT_EQ(6u, strings[0].size);
        EXPECT_EQ(length - 1 + 10, strings[1].size);
        EXPECT_EQ(2, strings[2].index);
        for (const FakeUSBDirect::Request& request : strings)
            EXPECT_EQ(27, request.language);
    }

    // Strings that cannot be read leave their fields empty.
    FakeUSBDirect::Device& mute = usb.Plug("/dev/bus/usb/004/099", 0x1022, "USB4C01234");
    // Only the descriptors fail. The serial number comes by a command instead, so identification
    // still succeeds and fills it in.
    mute.stringsFail = true;
    const SpecDevice entry = Entry("/dev/bus/usb/004/099");
    EXPECT_EQ("", entry.name);
    EXPECT_EQ("", entry.description);
    EXPECT_EQ("USB4C01234", entry.serialNumber);
}

TEST_F(SpecOceanOpticsTest, SpectraComeFromTheSpeedsPipes)
{
    struct Case
    {
        const char* name;
        std::uint16_t product;
        bool highSpeed;
        std::vector<std::pair<std::uint8_t, std::size_t>> reads;
    };
    // Each pair is an endpoint and the bytes asked of it. A USB4000 spectrum is 7681 bytes, 3840
    // pixels of two bytes and one more; at high speed the first 2048 come from 0x86 and the other
    // 5633 from 0x82. The USB2000's 4097 bytes are 2048 pixels and one more. The 16 bytes from
    // 0x81 are the status reply.
    const Case cases[] = {
        {"USB4000 at high speed", 0x1022, true, {{0x81, 16}, {0x86, 2048}, {0x82, 5633}, {0x86, 2048}, {0x82, 5633}}},
        {"USB4000 at full speed", 0x1012, false, {{0x81, 16}, {0x82, 7681}, {0x82, 7681}}},
        {"USB2000", 0x1002, false, {{0x82, 4097}, {0x82, 4097}}},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string node = "/dev/bus/usb/005/0" + std::to_string(10 + n++);
        FakeUSBDirect::Device& device = usb.Plug(node, c.product, "USB0X0001");
        device.highSpeed = c.highSpeed;
        SpecDevice entry = Entry(node);
        // Drops the identification traffic, so the log holds just the two scans.
        device.log.clear();
        // Room for the longest spectrum in the table, 7681 bytes.
        Bytes bytes(2 * 3840 + 1);
        // The status is asked once, on the first scan.
        ASSERT_EQ(kSpecSuccess, SpecOO_ReadRawScan(entry, bytes.data()));
        ASSERT_EQ(kSpecSuccess, SpecOO_ReadRawScan(entry, bytes.data()));
        EXPECT_EQ(c.reads, device.Received());
        // Two scans send 0x09 twice. The USB4000 family sends the status request 0xFE ahead of the
        // first, making three.
        const std::size_t requests = c.product == 0x1002 ? 2 : 3;
        ASSERT_EQ(requests, device.Sent().size());
        EXPECT_EQ(Bytes{0x09}, device.Sent().back());
        if (c.product != 0x1002)
        {
            EXPECT_EQ(Bytes{0xFE}, device.Sent().front());
        }
        // The speed found by the status request is kept in the entry: 2 for high, 1 for full. It
        // stays 0 on the USB2000, which is not asked.
        EXPECT_EQ(c.highSpeed ? 2 : c.product == 0x1002 ? 0 : 1, entry.usbSpeed);
    }
}

TEST_F(SpecOceanOpticsTest, StartUpDiscardsTheUSB2000sFirstSpectrum)
{
    FakeUSBDirect::Device& usb2000 = usb.Plug("/dev/bus/usb/006/002", 0x1002, "USB2G1234");
    FakeUSBDirect::Device& usb4000 = usb.Plug("/dev/bus/usb/006/003", 0x1022, "USB4C01234");
    SpecDevice first = Entry("/dev/bus/usb/006/002");
    SpecDevice second = Entry("/dev/bus/usb/006/003");
    // Cleared after both entries are identified, so what follows is start-up traffic alone.
    usb2000.log.clear();
    usb4000.log.clear();
    EXPECT_EQ(kSpecSuccess, SpecOO_Initialize(first));
    EXPECT_EQ(kSpecSuccess, SpecOO_Initialize(second));
    EXPECT_EQ(std::vector<Bytes>{Bytes{0x01}}, usb2000.Sent());
    // The USB2000's spectrum is read after the start-up command without a 0x09 request having been
    // sent. The USB4000 gets the same command and nothing is read from it.
    EXPECT_EQ((std::vector<std::pair<std::uint8_t, std::size_t>>{{0x82, 4097}}), usb2000.Received());
    EXPECT_EQ(std::vector<Bytes>{Bytes{0x01}}, usb4000.Sent());
    EXPECT_TRUE(usb4000.Received().empty());
}

TEST_F(SpecOceanOpticsTest, BadPixelBlocksAreReadOnlyForACountAboveZero)
{
    struct Case
    {
        const char* name;
        std::uint16_t product;
        std::string count;
        std::vector<std::uint16_t> list;
        int expectedCount;
        std::vector<Bytes> sent;
    };
    // The full exchange: the count is asked from slot 17, then four blocks whose second byte rises
    // in steps of 0x40. All four are read even for a count of 2.
    const std::vector<Bytes> blocks = {{0x05, 17}, {0x6D, 0x00, 0x00}, {0x6D, 0x40, 0x00}, {0x6D, 0x80, 0x00}, {0x6D, 0xC0, 0x00}};
    // A count that is not a number is taken as 0, so no block is asked for. The USB4000 case
    // offers three bad pixels to show that they are ignored and that not even the count is
    // requested.
    const Case cases[] = {
        {"none", 0x1014, "0", {}, 0, {{0x05, 17}}},
        {"three", 0x1014, "3", {5, 6, 700}, 3, blocks},
        {"USB325", 0x1024, "2", {9, 10}, 2, blocks},
        {"not a number", 0x1014, "x", {}, 0, {{0x05, 17}}},
        {"USB4000: none asked", 0x1022, "3", {1, 2, 3}, 0, {}},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string node = "/dev/bus/usb/007/0" + std::to_string(10 + n++);
        FakeUSBDirect::Device& device = usb.Plug(node, c.product, "USB0X0001");
        device.badPixelCount = c.count;
        device.badPixels = c.list;
        SpecDevice entry = Entry(node);
        device.log.clear();
        // Starts at -1 so that a count of 0 must have been written by the call.
        int count = -1;
        std::uint16_t list[kSpecMaxBadPixels];
        EXPECT_EQ(kSpecSuccess, SpecOO_ReadBadPixels(entry, count, list));
        EXPECT_EQ(c.expectedCount, count);
        EXPECT_EQ(c.sent, device.Sent());
        // The array is not initialised, so only the places the count covers may be compared.
        for (int i = 0; i < c.expectedCount; ++i)
            EXPECT_EQ(c.list[static_cast<std::size_t>(i)], list[i]);
    }
}

TEST_F(SpecOceanOpticsTest, TheLastUSBStatusIsNamed)
{
    FakeUSBDirect::Device& device = usb.Plug(kNode, 0x1022, "USB4C01234");
    // Opened through the layer, not with Entry(), because Spec_GetLastUSBStatus takes the layer's
    // handle.
    const std::vector<SpecHandle> handles = OpenAll();
    ASSERT_EQ(1u, handles.size());
    struct Case
    {
        int result;
        std::uint32_t status;
        const char* name;
    };
    // Transfer results are turned into driver status codes. Results without a closer match share
    // one: the I/O and the access error both give 0x80000500.
    const Case cases[] = {
        {PlatformUSBDirect::kSuccess, 0x00000000, "USBD_STATUS_SUCCESS"},
        {PlatformUSBDirect::kErrorTimeout, 0x00010000, "USBD_STATUS_CANCELED"},
        {PlatformUSBDirect::kErrorPipe, 0xC0000004, "USBD_STATUS_STALL_PID"},
        {PlatformUSBDirect::kErrorNoDevice, 0xC0000005, "USBD_STATUS_DEV_NOT_RESPONDING"},
        {PlatformUSBDirect::kErrorOverflow, 0xC000000C, "USBD_STATUS_BUFFER_OVERRUN"},
        {PlatformUSBDirect::kErrorIO, 0x80000500, "USBD_STATUS_REQUEST_FAILED"},
        {PlatformUSBDirect::kErrorAccess, 0x80000500, "USBD_STATUS_REQUEST_FAILED"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Sets the result directly, so no transfer has to fail for a status to be there.
        device.lastResult = c.result;
        char name[64] = "stale";
        EXPECT_EQ(c.status, Spec_GetLastUSBStatus(handles[0], name, sizeof name));
        EXPECT_STREQ(c.name, name);
    }
    // The name is cut to the buffer less one.
    device.lastResult = PlatformUSBDirect::kErrorNoDevice;
    // Eight bytes leave room for seven characters and the closing null, hence "USBD_ST".
    char shortName[8];
    EXPECT_EQ(0xC0000005u, Spec_GetLastUSBStatus(handles[0], shortName, sizeof shortName));
    EXPECT_STREQ("USBD_ST", shortName);
    // The name buffer may be left out; the status is still returned.
    EXPECT_EQ(0xC0000005u, Spec_GetLastUSBStatus(handles[0]));

    // The name table also knows codes that none of the results above lead to, and has a fixed text
    // for unknown ones.
    EXPECT_STREQ("USBD_STATUS_ENDPOINT_HALTED", SpecOO_StatusName(0xC0000030));
    EXPECT_STREQ("USBD_STATUS_FRAME_CONTROL_NOT_OWNED", SpecOO_StatusName(0xC0000D00));
    EXPECT_STREQ("Unknown Error", SpecOO_StatusName(0x12345678));
    // A null handle gives the layer's error code in the same unsigned return value, so callers
    // must tell it apart from a USB status.
    EXPECT_EQ(static_cast<std::uint32_t>(kSpecInvalidHandle), Spec_GetLastUSBStatus(nullptr));

    // SP devices have no USB status of their own.
    PlugSP("/dev/hidraw1", 9);
    SpecHandle all[kSpecMaxDevices];
    // Goes in as the room in the array and comes back as the number opened. The vendor ID keeps
    // the spectrometer plugged in above out of the result, so it is 1.
    int count = kSpecMaxDevices;
    Spec_OpenAllSpectrometers(static_cast<std::uint16_t>(GDeviceIDs::GetMakerUSBVendorID()), 0, all, &count);
    ASSERT_EQ(1, count);
    EXPECT_EQ(0u, Spec_GetLastUSBStatus(all[0]));
}

TEST_F(SpecOceanOpticsTest, FailedAndTimedOutTransfersAnswerTheDriverCode)
{
    FakeUSBDirect::Device& device = usb.Plug(kNode, 0x1022, "USB4C01234");
    const SpecHandle handle = OpenOne();
    ASSERT_NE(nullptr, handle);
    // The first scan also asks for the USB status. Getting that over with here means the failures
    // below hit the scan's own command and spectrum.
    Scan(handle);

    struct Case
    {
        const char* name;
        int failTransfers;
        int timeoutTransfers;
        std::uint8_t endpoint;
    };
    // Endpoint 0x82 carries spectrum data at either speed and 0x01 carries the commands. A failure
    // and a timeout must give the same code, so callers cannot tell them apart.
    const Case cases[] = {
        {"spectrum fails", 1, 0, 0x82},
        {"spectrum times out", 0, 1, 0x82},
        {"command fails", 1, 0, 0x01},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // All three settings are written for every case, so nothing is carried over from the one
        // before.
        device.failTransfers = c.failTransfers;
        device.timeoutTransfers = c.timeoutTransfers;
        device.failEndpoint = c.endpoint;
        int result = 0;
        Scan(handle, &result);
        EXPECT_EQ(kSpecUSBRequestFailed, result);
    }
    device.failEndpoint = 0;
    // Scans again on the same handle, without closing or reopening after the failures.
    Scan(handle);
}
} // namespace
