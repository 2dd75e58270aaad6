// The SP1 and SP2 over HID: reports, identification, the wavelength table
// and window, integration time, lamps, scans and firmware update, against
// simulated devices.
#include "SpectrometerFixture.h"

#include "GQZTThread.h"
#include "OverriddenStringTables.h"
#include "Spec_HID.h"
#include "TraceCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace
{
const char kSP1Node[] = "/dev/hidraw1";
const char kSP2Node[] = "/dev/hidraw2";

// Builds an evenly spaced table, one value per pixel. Steps(256, 250, 3) runs from 250 to 250 +
// 3·255 = 1015. Each value is computed from its index rather than by repeated addition, so
// rounding does not build up along the table.
std::vector<double> Steps(int pixels, double first, double step)
{
    std::vector<double> values(static_cast<std::size_t>(pixels));
    for (int i = 0; i < pixels; ++i)
        values[static_cast<std::size_t>(i)] = first + step * i;
    return values;
}

// Lets a test work on two levels: through the layer, with the handles the fixture's helpers
// return, or directly on the SpecHID functions, with entries from Entry(). The layer's table knows
// nothing of the latter, so this class keeps their handles and closes them itself.
class SpecHIDTest : public SpectrometerFixture
{
protected:
    // An entry for the device level, opened as the layer opens it.
    SpecDevice Entry(const std::string& node, unsigned productID)
    {
        // Only the handle, the two ids and the path are filled in. Serial number, window and
        // wavelengths stay at their defaults until the test calls SpecHID_Identify and
        // SpecHID_ReadWavelengthTable. The vendor id is read from the setting at the time of the
        // call.
        SpecDevice entry;
        entry.handle = PlatformHID::Get().Open(node);
        entry.vendorID = static_cast<std::uint16_t>(GDeviceIDs::GetMakerUSBVendorID());
        entry.productID = static_cast<std::uint16_t>(productID);
        entry.devicePath = node;
        // The handle belongs to the fixture from here on: a test must not close it, and copies of
        // the returned entry share it.
        mOpened.push_back(entry.handle);
        return entry;
    }

    void TearDown() override
    {
        // The handles are closed before the base class tears down, while the simulated devices
        // that the fixture provides are still in place.
        for (SpecHandle handle : mOpened)
            SpecHID_Close(handle);
        SpectrometerFixture::TearDown();
    }

    // The command reports written since the mark, as (code, first argument).
    static std::vector<std::pair<int, int>> CommandsSince(const FakeHID::Device& device, std::size_t mark)
    {
        // Byte 0 of a report is the report id, so the command code is byte 1 and its first
        // argument byte 2. A mark equal to the number of written reports gives an empty list,
        // which is how tests show that nothing was sent.
        std::vector<std::pair<int, int>> commands;
        for (std::size_t i = mark; i < device.written.size(); ++i)
            commands.emplace_back(device.written[i][1], device.written[i][2]);
        return commands;
    }

private:
    std::vector<SpecHandle> mOpened;
};

// The maker's spectrometers are searched for under the maker's USB vendor
// id, a setting: without one no HID device is taken for them, and a device
// once taken is no longer present.
TEST_F(SpecHIDTest, TheMakersSpectrometersAreTakenOnlyUnderTheVendorIdSet)
{
    PlugSP("/dev/hidraw3", kSpecSP1ProductID);
    const int vendor = GDeviceIDs::GetMakerUSBVendorID();
    // The setting is static and so outlives the test; it is put back before the assertion below
    // that can end the test early.
    GDeviceIDs::SetMakerUSBVendorID(GDeviceIDs::kNoVendorID);
    EXPECT_TRUE(OpenAll().empty());
    // Naming the vendor id in the filter does not replace the setting: the search still finds
    // nothing.
    EXPECT_TRUE(OpenAll(static_cast<std::uint16_t>(vendor), 0).empty());
    GDeviceIDs::SetMakerUSBVendorID(vendor);
    const std::vector<SpecHandle> opened = OpenAll();
    ASSERT_EQ(1u, opened.size());
    std::uint16_t product = 0;
    Spec_GetProductID(opened[0], &product);
    EXPECT_EQ(kSpecSP1ProductID, product);

    GDeviceIDs::SetMakerUSBVendorID(GDeviceIDs::kNoVendorID);
    // The entry has a path but no handle: presence is judged without opening the device first, and
    // it changes with the vendor id setting alone.
    SpecDevice entry;
    entry.devicePath = "/dev/hidraw3";
    EXPECT_FALSE(SpecHID_IsPresent(entry));
    GDeviceIDs::SetMakerUSBVendorID(vendor);
    EXPECT_TRUE(SpecHID_IsPresent(entry));
}

// Follows one SP2 through the layer: opening, the refusal to scan before initialization, its
// identity, its window and one scan. The expected numbers come from the simulated device's default
// information reply, table and scan.
TEST_F(SpecHIDTest, OpeningAnSP2IdentifiesItAndCutsItsWindowFromItsTable)
{
    FakeHID::Device& sp2 = PlugSP(kSP2Node, 9);
    const std::vector<SpecHandle> handles = OpenAll();
    ASSERT_EQ(1u, handles.size());
    const SpecHandle device = handles[0];

    // Opening: the "opened" command, identification, the wavelength table;
    // 65-byte reports with report id 0.
    EXPECT_EQ((std::vector<std::uint8_t>{0x00, 0x01, 0x02}), sp2.Commands());
    for (const std::vector<unsigned char>& report : sp2.written)
    {
        ASSERT_EQ(65u, report.size());
        EXPECT_EQ(0, report[0]);
    }
    EXPECT_EQ(1, sp2.openHandles) << "the handle the layer keeps";

    // Not ready until initialized.
    int result = 0;
    Scan(device, &result);
    EXPECT_EQ(kSpecDeviceNotConnected, result);
    // The text starts as "stale" to show that the call overwrites it: before initialization the
    // serial number is answered with success and an empty string, not with an error.
    std::string text = "stale";
    EXPECT_EQ(kSpecSuccess, Spec_GetSerialNumber(device, text));
    EXPECT_EQ("", text);
    ASSERT_EQ(kSpecSuccess, Spec_InitializeSpectrometer(device));

    // Serial 0x01 0x02 0x03, version bytes 1 and 5.
    EXPECT_EQ(kSpecSuccess, Spec_GetSerialNumber(device, text));
    // The three serial bytes form one number, highest byte first: 1·65536 + 2·256 + 3 = 66051,
    // padded to eight digits.
    EXPECT_EQ("SP_00066051", text);
    EXPECT_EQ(kSpecSuccess, Spec_GetVersion(device, text));
    // The second version byte is padded to two digits, so 5 gives "1.05" and not "1.5".
    EXPECT_EQ("1.05", text);
    EXPECT_EQ(kSpecSuccess, Spec_GetName(device, text));
    EXPECT_EQ("SP2 Spectrometer", text);
    std::uint16_t product = 0;
    Spec_GetProductID(device, &product);
    EXPECT_EQ(9, product);

    // The upper limits 0x03B6 and 0x03E8: 380 to 1000 nm of 200 + 0.5·i.
    ASSERT_EQ(1241, Spec_GetNumberOfPixels(device));
    const std::vector<double> wavelengths = Wavelengths(device);
    EXPECT_DOUBLE_EQ(380, wavelengths.front());
    EXPECT_DOUBLE_EQ(1000, wavelengths.back());
    EXPECT_EQ(65535, Spec_GetMaximumIntensity(device));
    EXPECT_EQ(15, Spec_GetMinimumIntegrationTime(device));
    EXPECT_EQ(1000, Spec_GetMaximumIntegrationTime(device));
    EXPECT_EQ(30000, Spec_GetIntegrationTime(device)) << "30 ms from the information reply";
    EXPECT_FALSE(Spec_IsUVVisModel(device));

    // The window's pixels of the scan (pixel i reads 100 + i), less the
    // dark level (the mean of pixels 140 to 149), plus 1000.
    const double dark = 244.5;
    // Index 0 of the result is raw pixel 360, so the first value is 460 - 244.5 + 1000 = 1215.5
    // and the last, raw pixel 1600, is 2455.5. The dark pixels lie outside the window but still
    // have to be read for the dark level.
    const std::vector<double> spectrum = Scan(device);
    EXPECT_DOUBLE_EQ(100 + 360 - dark + 1000, spectrum.front());
    EXPECT_DOUBLE_EQ(100 + 1600 - dark + 1000, spectrum.back());
    // The usable maximum is lowered by the dark level of the last scan but does not include the
    // added 1000: 65535 - 244.5 = 65290.5.
    EXPECT_DOUBLE_EQ(65535 - dark, Spec_GetUsableMaximumIntensity(device));
}

// Works on entries directly, so the window's start, its length and the first dark pixel can be
// compared as raw pixel indexes, which the layer's functions do not return.
TEST_F(SpecHIDTest, TheWindowAndTheDarkPixelsFollowTheTableTheLimitsAndTheModes)
{
    // An empty table keeps the simulated device's default one, and empty settings leave the string
    // tables as they are. The window start and the dark start are indexes into the raw scan, not
    // into the window.
    struct Case
    {
        const char* name;
        unsigned product;
        std::vector<double> table;
        unsigned upperLimit;
        const char* settings;
        int windowStart;
        int pixels;
        int darkPixelStart;
        std::uint8_t tableCommand;
    };
    // For 250 + 3·i the window starts at pixel 50 (400 nm) and ends at pixel 250 (1000 nm), 201
    // pixels; without a limit it ends at pixel 255, 206 pixels. The dark pixels start at pixel 7,
    // at 271 nm the first one not below 270. From 270 nm on, pixel 43 lies at 399 and pixel 44 at
    // 402, so the window starts at 44 and ends at 243 (999 nm).
    const Case cases[] = {
        {"SP2", 9, {}, 1000, "", 360, 1241, 140, 0x02},
        {"SP1, 250 + 3·i", 6, {}, 1000, "", 50, 201, 7, 0x02},
        // No upper limit reported: the window runs to the table's end.
        {"SP1 without limits", 6, {}, 0, "", 50, 206, 7, 0x02},
        {"SP1 raw mode", 6, {}, 1000, "ZUZI_SPECTROMETER_SP2_RAWMODE \"yes\"", 0, 251, 251, 0x02},
        // Pixel 0 at 270 nm counts as not found: pixel 1 takes its place.
        {"SP1 from 270 nm", 6, Steps(256, 270, 3), 1000, "", 44, 200, 1, 0x02},
        {"SP2 2 nm mode", 9, {}, 1000, "ZUZI_SPECTROMETER_SP2_2NM_MODE \"yes\"", 180, 621, 70, 0x05},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The override lives for one pass of the loop. Declared outside it, the raw mode of one
        // case would still be in force for the next.
        std::optional<OverriddenStringTables> settings;
        if (*c.settings)
            settings.emplace(c.settings);
        const std::string node = std::string("/dev/hidraw-") + c.name;
        FakeHID::Device& device = PlugSP(node, c.product);
        if (!c.table.empty())
            device.wavelengthTable = FakeHID::SP1Table(c.table);
        // The information reply holds two limits as two-byte numbers, high byte first. The first
        // is set to zero so that the case's limit alone decides: 1000 is stored as 0x03, 0xE8. A
        // limit of 0 leaves both at zero.
        device.information[8] = device.information[9] = 0;
        device.information[10] = static_cast<unsigned char>(c.upperLimit >> 8);
        device.information[11] = static_cast<unsigned char>(c.upperLimit & 0xFF);

        SpecDevice entry = Entry(node, c.product);
        // Identification has to come first: it asks for the information reply with the limits, and
        // the window is cut by them when the table is read.
        ASSERT_EQ(kSpecSuccess, SpecHID_Identify(entry));
        ASSERT_EQ(kSpecSuccess, SpecHID_ReadWavelengthTable(entry));
        // The table's command is the last one sent. In 2 nm mode it is 0x05 instead of 0x02, so
        // the device itself delivers another table and the window's indexes change with it.
        EXPECT_EQ(c.tableCommand, device.Commands().back());
        EXPECT_EQ(c.windowStart, entry.windowStart);
        EXPECT_EQ(c.pixels, entry.pixels);
        EXPECT_EQ(static_cast<std::size_t>(c.pixels), entry.wavelengths.size());
        EXPECT_EQ(c.darkPixelStart, entry.darkPixelStart);
    }
}

// A refused table must leave the entry's wavelengths empty, not partly filled. Identification
// still succeeds, because the table is read in a step of its own.
TEST_F(SpecHIDTest, ATableThatIsNotAscendingWithinRangeLeavesTheDeviceWithoutOne)
{
    struct Case
    {
        const char* name;
        std::vector<double> table;
    };
    std::vector<double> falling = Steps(256, 250, 3);
    // Pixel 1 is at 253 nm, so pixel 2 becomes 252 and the order breaks at the third entry.
    falling[2] = falling[1] - 1;
    std::vector<double> far = Steps(256, 250, 3);
    far[10] = 2000.5;
    std::vector<double> farLast = Steps(256, 250, 3);
    // 2100 is beyond the range but still above its neighbour at 1012, so the table is ascending
    // and only the range could speak against it.
    farLast[255] = 2100;
    for (const Case& c : {Case{"third below second", falling}, Case{"above 2000 nm", far}})
    {
        SCOPED_TRACE(c.name);
        const std::string node = std::string("/dev/hidraw-") + c.name;
        PlugSP(node, 6).wavelengthTable = FakeHID::SP1Table(c.table);
        SpecDevice entry = Entry(node, 6);
        ASSERT_EQ(kSpecSuccess, SpecHID_Identify(entry));
        EXPECT_EQ(kSpecInvalidHandle, SpecHID_ReadWavelengthTable(entry));
        EXPECT_TRUE(entry.wavelengths.empty());
    }
    // Only the last pixel is not checked against the range.
    PlugSP("/dev/hidraw-last", 6).wavelengthTable = FakeHID::SP1Table(farLast);
    SpecDevice last = Entry("/dev/hidraw-last", 6);
    ASSERT_EQ(kSpecSuccess, SpecHID_Identify(last));
    EXPECT_EQ(kSpecSuccess, SpecHID_ReadWavelengthTable(last));
}

// A table that was refused does not keep the device out of the layer's table. The failure shows
// only when the wavelengths are asked for.
TEST_F(SpecHIDTest, ADeviceWithoutATableIsEnteredAndItsWavelengthsSayWhyNot)
{
    std::vector<double> falling = Steps(256, 250, 3);
    falling[2] = falling[1] - 1;
    PlugSP(kSP1Node, 6).wavelengthTable = FakeHID::SP1Table(falling);
    const std::vector<SpecHandle> handles = OpenAll();
    ASSERT_EQ(1u, handles.size());
    const SpecHandle device = handles[0];
    // Without wavelengths no window can be cut, so the count is not the 201 pixels that the
    // default limits would give for 250 + 3·i.
    EXPECT_EQ(256, Spec_GetNumberOfPixels(device)) << "the information reply's count";
    TraceCapture traces;
    double wavelength = 0;
    EXPECT_EQ(kSpecInvalidHandle, Spec_GetWavelengths(device, &wavelength));
    EXPECT_EQ(kSpecInvalidHandle, Spec_GetWavelengths(device, &wavelength));
    const std::wstring text = traces.Text();
    const std::wstring message =
        L"*** Spec_GetWavelengths: Wavelength measurement not found on Chromavane. Fatal error in init?";
    const std::size_t first = text.find(message);
    ASSERT_NE(std::wstring::npos, first) << text;
    // The search goes on one character after the first match, so it can succeed only on a second
    // copy of the message.
    EXPECT_NE(std::wstring::npos, text.find(message, first + 1)) << "traced on every call";
}

// The layer counts in microseconds and the device in whole milliseconds. The expected bytes pin
// down both the rounding and the byte order.
TEST_F(SpecHIDTest, IntegrationTimesAreSentInMillisecondsWithAcknowledgment)
{
    struct Case
    {
        unsigned product;
        int microseconds;
        unsigned char first;
        unsigned char second;
    };
    // Halves are rounded up: 30499 gives 30 and 30500 gives 31. The low byte goes first: 300 ms is
    // 0x012C, sent as 0x2C, 0x01.
    const Case cases[] = {
        {6, 30499, 30, 0},
        {6, 30500, 31, 0},
        {9, 300000, 0x2C, 0x01},
        {9, 15000, 15, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.microseconds);
        // The devices of earlier cases stay plugged in, so each case needs a path of its own.
        const std::string node = "/dev/hidraw-" + std::to_string(c.product) + "-" + std::to_string(c.microseconds);
        FakeHID::Device& device = PlugSP(node, c.product);
        SpecDevice entry = Entry(node, c.product);
        // The mark is taken after opening, so that whatever was written before does not count as
        // part of the call under test.
        const std::size_t mark = device.written.size();
        EXPECT_EQ(kSpecSuccess, SpecHID_SetIntegrationTime(entry, c.microseconds));
        ASSERT_EQ(mark + 1, device.written.size());
        EXPECT_EQ((std::vector<std::pair<int, int>>{{0x04, c.first}}), CommandsSince(device, mark));
        EXPECT_EQ(c.second, device.written.back()[3]);
        // A read that waits 4000 ms is one for a reply; the reads that flush old input use a
        // time-out of 0. The last time-out therefore tells that the call ended by waiting for its
        // answer.
        EXPECT_EQ(4000, device.readTimeouts.back()) << "the acknowledgment is read";
    }

    // A device that left gets nothing.
    FakeHID::Device& gone = PlugSP("/dev/hidraw-gone", 9);
    SpecDevice entry = Entry("/dev/hidraw-gone", 9);
    UnplugSP("/dev/hidraw-gone");
    const std::size_t mark = gone.written.size();
    EXPECT_EQ(kSpecDeviceNotConnected, SpecHID_SetIntegrationTime(entry, 20000));
    EXPECT_EQ(mark, gone.written.size());
}

// Lamp n is switched by command 0x40 + n, with argument 1 for on and 0 for off. An SP2 has its
// three lamps switched off first, an SP1 just the first one.
TEST_F(SpecHIDTest, LampsAreSwitchedOffInOrderThenTheChosenOneOn)
{
    struct Case
    {
        unsigned product;
        int lampType;
        int result;
        std::vector<std::pair<int, int>> commands;
    };
    // For an SP1 and lamp 2 the expected list holds no "off" for 0x42: the first lamp goes off,
    // then the second on. Types outside 0 to 3 are refused before any report is written, so their
    // lists are empty.
    const Case cases[] = {
        {9, 0, kSpecSuccess, {{0x41, 0}, {0x42, 0}, {0x43, 0}}},
        {9, 3, kSpecSuccess, {{0x41, 0}, {0x42, 0}, {0x43, 0}, {0x43, 1}}},
        {9, 1, kSpecSuccess, {{0x41, 0}, {0x42, 0}, {0x43, 0}, {0x41, 1}}},
        {6, 0, kSpecSuccess, {{0x41, 0}}},
        {6, 2, kSpecSuccess, {{0x41, 0}, {0x42, 1}}},
        {9, 4, kSpecInvalidParameter, {}},
        {9, -1, kSpecInvalidParameter, {}},
    };
    // The counter makes the paths unique; the lamp type could not, since 0 occurs for both
    // products.
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.lampType);
        const std::string node = "/dev/hidraw-lamp" + std::to_string(n++);
        FakeHID::Device& device = PlugSP(node, c.product);
        SpecDevice entry = Entry(node, c.product);
        const std::size_t mark = device.written.size();
        EXPECT_EQ(c.result, SpecHID_SetLamps(entry, c.lampType));
        EXPECT_EQ(c.commands, CommandsSince(device, mark));
    }

    // A lamp that cannot be switched off ends the sequence with its error.
    FakeHID::Device& failing = PlugSP("/dev/hidraw-failing", 9);
    SpecDevice entry = Entry("/dev/hidraw-failing", 9);
    // Three failures use up all the attempts of the first command. The simulated device records
    // failed writes too, so the three attempts can be counted.
    failing.failWrites = 3;
    const std::size_t mark = failing.written.size();
    EXPECT_EQ(kSpecTimeout, SpecHID_SetLamps(entry, 1));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0x41, 0}, {0x41, 0}, {0x41, 0}}), CommandsSince(failing, mark))
        << "three attempts, then nothing more";
}

// The steps share one simulated device and build on each other: failure counts are used up by the
// calls, and "silent" stays set until it is cleared.
TEST_F(SpecHIDTest, TransfersAreRetriedAndTimeOutsAnswered)
{
    FakeHID::Device& device = PlugSP(kSP1Node, 6);
    SpecDevice entry = Entry(kSP1Node, 6);

    // Two failed writes: the third attempt of the information command works.
    device.failWrites = 2;
    EXPECT_EQ(kSpecSuccess, SpecHID_Identify(entry));
    EXPECT_EQ((std::vector<std::uint8_t>{0x01, 0x01, 0x01}), device.Commands());
    EXPECT_EQ("SP_00066051", entry.serialNumber);

    // Three: the identification fails with the time-out; its fields stay
    // those of the attributes and strings.
    SpecDevice second = Entry(kSP1Node, 6);
    // The strings are read before the information command is sent, so name and description are
    // already set when the command gives up, while the serial number, which comes with the reply,
    // is not.
    device.failWrites = 3;
    EXPECT_EQ(kSpecTimeout, SpecHID_Identify(second));
    EXPECT_EQ("", second.serialNumber);
    EXPECT_EQ("SP1 Spectrometer", second.name);
    EXPECT_EQ("Dunmar Instruments", second.description);

    // A reply that never comes times out after 4000 ms, every attempt;
    // flushing before a command does not wait.
    device.readTimeouts.clear();
    device.silent = true;
    EXPECT_EQ(kSpecTimeout, SpecHID_ReadInformation(second));
    int waits = 0;
    for (int timeout : device.readTimeouts)
    {
        EXPECT_TRUE(timeout == 0 || timeout == 4000) << timeout;
        waits += timeout == 4000;
    }
    EXPECT_EQ(3, waits);

    // A device that fails while being read answers 1167.
    device.silent = false;
    // The flag is cleared directly, so the entry's open handle stays and it is the read on it that
    // fails.
    device.plugged = false;
    unsigned char byte = 0;
    EXPECT_EQ(kSpecDeviceNotConnected, SpecHID_ReadBytes(entry, &byte, 1));

    // Strings that cannot be read answer 87.
    FakeHID::Device& nameless = PlugSP("/dev/hidraw-nameless", 9);
    nameless.productStringFails = true;
    SpecDevice third = Entry("/dev/hidraw-nameless", 9);
    EXPECT_EQ(kSpecInvalidParameter, SpecHID_Identify(third));
}

// A scan is retried as a whole: when its reply times out, the command is sent again instead of
// reading on.
TEST_F(SpecHIDTest, ScansRunAtRaisedPriorityAndAreRetried)
{
    FakeHID::Device& device = PlugSP(kSP2Node, 9);
    SpecDevice entry = Entry(kSP2Node, 9);
    ASSERT_EQ(kSpecSuccess, SpecHID_Identify(entry));
    const int before = GQZTThread::OSGetCurrentThreadPriority();

    // Identification has read from the device too, before the priority was raised; those reads
    // must not be in the list that is checked for priority 3.
    device.readPriorities.clear();
    device.timeoutReads = 1;
    const std::size_t mark = device.written.size();
    // An SP2 scan has 1792 raw pixels of two bytes. ReadRawScan gets no size, so the caller has to
    // provide room for the whole scan.
    std::vector<unsigned char> bytes(2 * 1792);
    EXPECT_EQ(kSpecSuccess, SpecHID_ReadRawScan(entry, false, bytes.data()));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0x40, 0}, {0x40, 0}}), CommandsSince(device, mark))
        << "the first reply timed out";
    // Pixel 0 reads 100 and an SP2 sends the low byte first, so the first byte is 100.
    EXPECT_EQ(100, bytes[0]);
    EXPECT_EQ(before, GQZTThread::OSGetCurrentThreadPriority()) << "the caller's priority is back";
    ASSERT_FALSE(device.readPriorities.empty());
    for (int priority : device.readPriorities)
        EXPECT_EQ(3, priority);

    // The dark scan's command; four attempts at most.
    EXPECT_EQ(kSpecSuccess, SpecHID_ReadRawScan(entry, true, bytes.data()));
    EXPECT_EQ(0xA0, device.Commands().back());
    EXPECT_EQ(50, bytes[0]);
    // Four time-outs use up all the attempts of a scan, one more than the three that other
    // commands get.
    device.timeoutReads = 4;
    const std::size_t failing = device.written.size();
    EXPECT_EQ(kSpecTimeout, SpecHID_ReadRawScan(entry, false, bytes.data()));
    EXPECT_EQ(failing + 4, device.written.size());
}

// An SP1 sends the high byte first, so each word is 0xC123. Without its top bits it is 0x0123 =
// 291.
TEST_F(SpecHIDTest, FourteenBitSP1WordsLoseTheirTopBits)
{
    FakeHID::Device& device = PlugSP(kSP1Node, 6);
    // Every pixel 0xC1 0x23, but the dark pixels (from pixel 7) read 0.
    std::vector<unsigned char> scan;
    for (int i = 0; i < 256; ++i)
    {
        // Zeros in the ten dark pixels make the dark level 0, so the unpacked word reaches the
        // result unchanged. These pixels lie before the window, which starts at pixel 50.
        const bool dark = i >= 7 && i < 17;
        scan.push_back(dark ? 0 : 0xC1);
        scan.push_back(dark ? 0 : 0x23);
    }
    device.scans[0x40] = scan;
    const SpecHandle handle = OpenOne();
    ASSERT_NE(nullptr, handle);
    for (double value : Scan(handle))
        ASSERT_DOUBLE_EQ(291, value);
}

TEST_F(SpecHIDTest, TheDarkLevelOfAnSPUsesOnlyPixelsInsideTheScan)
{
    // Window 400 to 900 nm of 400 + 2·i: pixels 0 to 250; the dark pixels
    // start at 251, five pixels before the scan ends.
    FakeHID::Device& device = PlugSP(kSP1Node, 6);
    device.wavelengthTable = FakeHID::SP1Table(Steps(256, 400, 2));
    device.information[8] = device.information[9] = 0;
    // 0x0384 is 900, the upper end of the window: 400 + 2·250 = 900, so pixel 250 is the last one
    // in it.
    device.information[10] = 0x03;
    device.information[11] = 0x84;
    // The mean has to be taken over the five pixels that exist: 200 / 5 = 40, and 100 - 40 = 60.
    // Dividing the same sum by ten would give 20 and a spectrum of 80.
    std::vector<unsigned> values(256, 100);
    for (int i = 251; i < 256; ++i)
        values[static_cast<std::size_t>(i)] = 40;
    device.scans[0x40] = FakeHID::SP1Scan(values);
    const SpecHandle handle = OpenOne();
    ASSERT_NE(nullptr, handle);
    const std::vector<double> spectrum = Scan(handle);
    ASSERT_EQ(251u, spectrum.size());
    EXPECT_DOUBLE_EQ(60, spectrum.front());
    EXPECT_DOUBLE_EQ(1023 - 40, Spec_GetUsableMaximumIntensity(handle));
}

// A record is 33 bytes: 32 of data and a check byte. Mark, echo and failure count are set anew
// before the steps that depend on them.
TEST_F(SpecHIDTest, FirmwareRecordsAreSentAndTheirEchoesChecked)
{
    FakeHID::Device& device = PlugSP(kSP1Node, 6);
    PlugSP(kSP2Node, 9);
    // The SP2 is plugged in as well, but the product filter keeps it out, so the handle is surely
    // the SP1's.
    const std::vector<SpecHandle> handles = OpenAll(0, 6);
    ASSERT_EQ(1u, handles.size());
    const SpecHandle sp1 = handles[0];

    // A block that is not whole records: refused before anything is sent.
    std::vector<unsigned char> records(66);
    // Every byte has a different value, 1 to 66, so a piece sent twice, left out or out of order
    // shows up in the comparison.
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i] = static_cast<unsigned char>(i + 1);
    std::size_t mark = device.written.size();
    EXPECT_EQ(kSpecInvalidParameter, Spec_WriteFirmwareRecords(sp1, records.data(), 34));
    EXPECT_EQ(mark, device.written.size());

    EXPECT_EQ(kSpecSuccess, Spec_EnterFirmwareUpdate(sp1, 12345));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0xF3, 0x3F}}), CommandsSince(device, mark));

    // Two records: four data reports of 8 bytes and one check-byte report
    // each, a 10 ms pause, the echo.
    mark = device.written.size();
    Waits().clear();
    EXPECT_EQ(kSpecSuccess, Spec_WriteFirmwareRecords(sp1, records.data(), 66));
    ASSERT_EQ(mark + 10, device.written.size());
    for (int record = 0; record < 2; ++record)
    {
        for (int piece = 0; piece < 4; ++piece)
        {
            // Five reports belong to a record, so piece p of record r is report 5·r + p after the
            // mark. Its eight bytes follow the report id and come from offset 33·r + 8·p of the
            // block.
            const std::vector<unsigned char>& report = device.written[mark + static_cast<std::size_t>(record * 5 + piece)];
            EXPECT_EQ(0, report[0]);
            for (int i = 0; i < 8; ++i)
                EXPECT_EQ(records[static_cast<std::size_t>(record * 33 + piece * 8 + i)], report[static_cast<std::size_t>(1 + i)]);
        }
        const std::vector<unsigned char>& check = device.written[mark + static_cast<std::size_t>(record * 5 + 4)];
        // The check byte is taken from the record as it is: 33 for the first record and 66 for the
        // second. The rest of the report is zero.
        EXPECT_EQ((std::vector<unsigned char>{0, records[static_cast<std::size_t>(record * 33 + 32)], 0, 0, 0, 0, 0, 0, 0}),
                  check);
    }
    EXPECT_EQ((std::vector<unsigned>{10, 10}), Waits());

    // An echo other than the check byte, "no answer" (0xFF) too: 87.
    for (unsigned char echo : {0x12, 0xFF})
    {
        SCOPED_TRACE(static_cast<int>(echo));
        device.echo = echo;
        EXPECT_EQ(kSpecInvalidParameter, Spec_WriteFirmwareRecords(sp1, records.data(), 66));
    }
    // Without a fixed echo the simulated device answers with the check byte again, so the next
    // failure can come only from the writes.
    device.echo.reset();

    // A record that cannot be sent ends the update with the failure; the
    // next record is not sent.
    device.failWrites = 3;
    mark = device.written.size();
    EXPECT_EQ(kSpecTimeout, Spec_WriteFirmwareRecords(sp1, records.data(), 66));
    EXPECT_EQ(mark + 3, device.written.size());

    // Finishing keeps the new version and has the next integration time sent.
    device.Queue({0x00, 0x00});
    EXPECT_EQ(kSpecSuccess, Spec_FinishFirmwareUpdate(sp1, "2.00 of a long version text"));
    std::string version;
    Spec_GetVersion(sp1, version);
    // The version is cut to 15 characters, the last of them the space after "long".
    EXPECT_EQ("2.00 of a long ", version);
    // The layer sends an integration time only when it differs from the stored one. With 29999
    // stored instead of 30000, asking for the usual 30 ms again does reach the device.
    EXPECT_EQ(29999, Spec_GetIntegrationTime(sp1));
}

// Opening again while the device is away lists nothing but does not free its entry. The old handle
// therefore keeps its meaning, "not connected", and turns into an invalid one only on closing.
TEST_F(SpecHIDTest, AnUnpluggedSPAnswers1167UntilItsEntryIsClosed)
{
    PlugSP(kSP2Node, 9);
    const SpecHandle device = OpenOne();
    ASSERT_NE(nullptr, device);
    Scan(device);
    UnplugSP(kSP2Node);

    int result = 0;
    Scan(device, &result);
    EXPECT_EQ(kSpecDeviceNotConnected, result);
    EXPECT_EQ(kSpecDeviceNotConnected, Spec_SetIntegrationTime(device, 50000));
    EXPECT_TRUE(OpenAll().empty()) << "an absent device is not listed";
    Scan(device, &result);
    EXPECT_EQ(kSpecDeviceNotConnected, result);

    EXPECT_EQ(kSpecSuccess, Spec_CloseSpectrometer(device));
    EXPECT_EQ(0, hid.OpenHandles()) << "the handle of a device that left is closed too";
    Scan(device, &result);
    EXPECT_EQ(kSpecInvalidHandle, result);
}
} // namespace
