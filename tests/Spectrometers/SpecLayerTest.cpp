// The spectrometer access layer: the device table, settings and the scan
// pipeline (unpacking, bad pixels, dark level, window and binning, averaging,
// boxcar), wavelengths and the reference operations, over simulated devices.
#include "SpectrometerFixture.h"

#include "Spec_OceanOptics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
typedef std::vector<unsigned char> Bytes;

// For n from 0 to 9 the last part has three digits: Node(0) ends in "010" and Node(9) in "019".
std::string Node(int n)
{
    return "/dev/bus/usb/001/0" + std::to_string(10 + n);
}

// Adds a shortcut for tests that need one USB device. Tests with several devices, or with one that
// must be prepared before it is opened, plug them in themselves.
class SpecLayerTest : public SpectrometerFixture
{
protected:
    // A device plugged in, opened and initialized.
    SpecHandle OpenUSB(std::uint16_t product, const std::vector<std::uint16_t>& pixels = {},
                       FakeUSBDirect::Device** device = nullptr)
    {
        // The path is always Node(0), so a test that needs this path again has to unplug the
        // device and close its entry first.
        FakeUSBDirect::Device& plugged = usb.Plug(Node(0), product, "USB0X0001");
        if (!pixels.empty())
        {
            // The scan is filled with zeros to its raw length before the given pixels are copied
            // over its start. A shorter list leaves zeros behind it; a longer one must not be
            // passed, since the copy does not grow the vector.
            plugged.pixels.assign(static_cast<std::size_t>(plugged.RawPixels()), 0);
            std::copy(pixels.begin(), pixels.end(), plugged.pixels.begin());
        }
        // The pointer is set before opening, and through it the test changes pixels and reads the
        // log while the layer has the device open.
        if (device)
            *device = &plugged;
        return OpenOne();
    }
};

// Four USB devices fill the table before the HID device gets its turn. The counts of open handles
// show whether handles opened during a search and not entered are closed again.
TEST_F(SpecLayerTest, TheTableHoldsFourDevicesAndEntersEachOnce)
{
    for (int i = 0; i < 4; ++i)
        usb.Plug(Node(i), i % 2 ? 0x1002 : 0x1022, "USB0X000" + std::to_string(i));
    PlugSP("/dev/hidraw1", 9);

    const std::vector<SpecHandle> first = OpenAll();
    ASSERT_EQ(4u, first.size());
    EXPECT_EQ(4, usb.OpenHandles());
    EXPECT_EQ(0, hid.OpenHandles()) << "the fifth device is not entered";
    for (SpecHandle handle : first)
    {
        std::uint16_t product = 0;
        Spec_GetProductID(handle, &product);
        EXPECT_NE(9, product);
    }

    // Again: the same handles, no new entry, no handle left open.
    EXPECT_EQ(first, OpenAll());
    EXPECT_EQ(4, usb.OpenHandles());
    EXPECT_EQ(0, hid.OpenHandles());

    // Filters: the USB2000s only; a capacity of one.
    EXPECT_EQ(2u, OpenAll(0x2457, 0x1002).size());
    SpecHandle one = nullptr;
    // The count goes in as the capacity of the array and comes back as the number of handles
    // written. Here there is room for just one of the four.
    int count = 1;
    Spec_OpenAllSpectrometers(0, 0, &one, &count);
    EXPECT_EQ(1, count);
    EXPECT_EQ(first[0], one);

    // A free entry takes the SP2, once, however often the table is opened.
    usb.Unplug(Node(3));
    ASSERT_EQ(kSpecSuccess, Spec_CloseSpectrometer(first[3]));
    EXPECT_EQ(3, usb.OpenHandles());
    EXPECT_EQ(4u, OpenAll().size());
    // The second search meets an SP2 that already has an entry. It must be recognized, so the HID
    // handles stay at one.
    EXPECT_EQ(4u, OpenAll().size());
    EXPECT_EQ(1, hid.OpenHandles());
    EXPECT_EQ(3, usb.OpenHandles());

    // Closing all frees the table.
    Spec_CloseAllSpectrometers();
    EXPECT_EQ(0, usb.OpenHandles());
    EXPECT_EQ(0, hid.OpenHandles());
    EXPECT_EQ(kSpecInvalidHandle, Spec_InitializeSpectrometer(first[0]));
}

// Four devices, of which one can be used: the first cannot be opened, the second has no failure
// set but a product id that is not taken, and the third opens but does not answer.
TEST_F(SpecLayerTest, DevicesThatCannotBeOpenedOrIdentifiedArePassedOver)
{
    usb.Plug(Node(0), 0x1022, "USB4C0001").openFails = true;
    usb.Plug(Node(1), 0x1016, "HR40001");
    FakeUSBDirect::Device& noPipes = usb.Plug(Node(2), 0x1022, "USB4C0002");
    // The count is set high so that the failures outlast any retries while the device is being
    // identified.
    noPipes.failTransfers = 100;
    usb.Plug(Node(3), 0x1002, "USB2G0003");
    const std::vector<SpecHandle> handles = OpenAll();
    ASSERT_EQ(1u, handles.size());
    std::string serial;
    Spec_GetSerialNumber(handles[0], serial);
    EXPECT_EQ("USB2G0003", serial);
    // The third device was opened before it failed, so a count of one shows that its handle was
    // closed again.
    EXPECT_EQ(1, usb.OpenHandles());
}

// OpenOne has already initialized the device. The second call reports that, but it is not a
// failure that unsets anything: the device is not started again, and a scan still works.
TEST_F(SpecLayerTest, InitializingTwiceAnswers85AndLeavesTheDeviceReady)
{
    FakeUSBDirect::Device& device = usb.Plug(Node(0), 0x1022, "USB4C01234");
    const SpecHandle handle = OpenOne();
    ASSERT_NE(nullptr, handle);
    EXPECT_EQ(1, device.initializations);
    EXPECT_EQ(kSpecAlreadyInitialized, Spec_InitializeSpectrometer(handle));
    EXPECT_EQ(1, device.initializations) << "started once";
    Scan(handle);
}

// Changing the time makes the measured dark level worthless, so three things belong together: the
// new time is sent, one spectrum is dropped, and the dark level is forgotten.
TEST_F(SpecLayerTest, IntegrationTimesHaveAFloorAndAreSentOnlyWhenTheyChange)
{
    FakeUSBDirect::Device* device = nullptr;
    const SpecHandle handle = OpenUSB(0x1022, {}, &device);
    ASSERT_NE(nullptr, handle);
    // The time held after initialization is one below 32 ms, so a request for exactly 32000 counts
    // as a change and is sent.
    EXPECT_EQ(31999, Spec_GetIntegrationTime(handle));
    Scan(handle);
    EXPECT_GT(32000, Spec_GetUsableMaximumIntensity(handle)) << "a dark level was measured";

    device->log.clear();
    // 1000 is raised to the floor of 3000 µs, which is 0x0BB8 and goes out low byte first: B8 0B
    // 00 00.
    EXPECT_EQ(kSpecSuccess, Spec_SetIntegrationTime(handle, 1000));
    EXPECT_EQ(3000, Spec_GetIntegrationTime(handle));
    // Sent, then one spectrum read and dropped.
    ASSERT_EQ(2u, device->Sent().size());
    EXPECT_EQ((Bytes{0x02, 0xB8, 0x0B, 0x00, 0x00}), device->Sent()[0]);
    EXPECT_EQ(Bytes{0x09}, device->Sent()[1]);
    EXPECT_DOUBLE_EQ(32000, Spec_GetUsableMaximumIntensity(handle)) << "the dark level is reset";

    device->log.clear();
    EXPECT_EQ(kSpecSuccess, Spec_SetIntegrationTime(handle, 3000));
    // The floor is applied before the comparison: 2999 becomes 3000, equals the stored time, and
    // nothing is sent.
    EXPECT_EQ(kSpecSuccess, Spec_SetIntegrationTime(handle, 2999));
    EXPECT_TRUE(device->Sent().empty()) << "the same value again";

    // A value the device refuses is not stored.
    EXPECT_EQ(kSpecInvalidParameter, Spec_SetIntegrationTime(handle, 70000000));
    EXPECT_EQ(3000, Spec_GetIntegrationTime(handle));
}

TEST_F(SpecLayerTest, StoredSettingsKeepToTheirRange)
{
    const SpecHandle handle = OpenUSB(0x1002);
    ASSERT_NE(nullptr, handle);
    struct Case
    {
        int scans;
        int boxcar;
        int storedScans;
        int storedBoxcar;
    };
    // Scans are held at 1 or more, since the sum is divided by their number, and the boxcar at 0
    // or more, where 0 means no smoothing. Valid values pass unchanged.
    for (const Case& c : {Case{0, -2, 1, 0}, Case{-5, 0, 1, 0}, Case{7, 3, 7, 3}})
    {
        Spec_SetScansToAverage(handle, c.scans);
        Spec_SetBoxcarWidth(handle, c.boxcar);
        EXPECT_EQ(c.storedScans, Spec_GetScansToAverage(handle));
        EXPECT_EQ(c.storedBoxcar, Spec_GetBoxcarWidth(handle));
    }
    EXPECT_EQ(1, Spec_GetMinimumIntegrationTime(handle));
    EXPECT_EQ(1000, Spec_GetMaximumIntegrationTime(handle));
    EXPECT_EQ(4095, Spec_GetMaximumIntensity(handle));
}

// The width counts the pixels on either side, so a width of 2 takes the mean of five. Near the
// ends the missing pixels are left out and the sum is divided by those that remain.
TEST_F(SpecLayerTest, TheBoxcarIsACentredMeanCutAtTheEnds)
{
    // A USB2000 whose dark pixels (3 to 24) read 0: pixel i reads i for i
    // from 25 on.
    std::vector<std::uint16_t> pixels(2048, 0);
    // With dark pixels of 0 nothing is subtracted, so the expected means can be written with the
    // raw values. Pixels 0 to 2 lie before the dark range and may hold values of their own.
    for (int i = 25; i < 2048; ++i)
        pixels[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(i);
    pixels[0] = 30;
    pixels[1] = 60;
    pixels[2] = 90;
    const SpecHandle handle = OpenUSB(0x1002, pixels);
    ASSERT_NE(nullptr, handle);
    Spec_SetBoxcarWidth(handle, 2);
    const std::vector<double> spectrum = Scan(handle);
    ASSERT_EQ(2048u, spectrum.size());
    EXPECT_DOUBLE_EQ((30 + 60 + 90) / 3.0, spectrum[0]);
    EXPECT_DOUBLE_EQ((30 + 60 + 90 + 0) / 4.0, spectrum[1]);
    // Pixel 2 is the first with a full window, pixels 0 to 4. Pixels 3 and 4 are dark pixels that
    // read 0, but they count in the divisor.
    EXPECT_DOUBLE_EQ((30 + 60 + 90 + 0 + 0) / 5.0, spectrum[2]);
    EXPECT_DOUBLE_EQ((998 + 999 + 1000 + 1001 + 1002) / 5.0, spectrum[1000]);
    EXPECT_DOUBLE_EQ((2045 + 2046 + 2047) / 3.0, spectrum[2047]);
    EXPECT_DOUBLE_EQ((2044 + 2045 + 2046 + 2047) / 4.0, spectrum[2046]);
}

// Pixels 0 to 5 get the value of pixel 6 before the dark level is subtracted, so the first seven
// results are equal.
TEST_F(SpecLayerTest, ScansAreAveragedAndUSB4000EdgePixelsTakePixelSix)
{
    // 9, 9, 9, 9, 9, 9, 500, then 0 up to the last dark pixel (18), then 200.
    std::vector<std::uint16_t> pixels(3840, 200);
    for (int i = 0; i < 19; ++i)
        pixels[static_cast<std::size_t>(i)] = i < 6 ? 9 : i == 6 ? 500 : 0;
    FakeUSBDirect::Device* device = nullptr;
    const SpecHandle handle = OpenUSB(0x1022, pixels, &device);
    ASSERT_NE(nullptr, handle);
    // The dark range is pixels 6 to 18, thirteen in all. Pixel 6 reads 500 and the rest 0, which
    // gives a level of about 38.46.
    const double dark = 500.0 / 13;
    std::vector<double> spectrum = Scan(handle);
    for (int i = 0; i < 7; ++i)
        EXPECT_DOUBLE_EQ(500 - dark, spectrum[static_cast<std::size_t>(i)]) << i;
    // Pixel 10 reads 0, and 0 - 38.46 is negative; the result is held at 0.
    EXPECT_DOUBLE_EQ(0, spectrum[10]);
    EXPECT_DOUBLE_EQ(200 - dark, spectrum[3839]);
    EXPECT_DOUBLE_EQ(32000 - dark, Spec_GetUsableMaximumIntensity(handle));

    // Three scans averaged: three spectra, their mean.
    Spec_SetScansToAverage(handle, 3);
    // The log is cleared so that the spectrum requests of the first scan are not counted with the
    // three of the averaged one.
    device->log.clear();
    std::vector<double> out(3840);
    ASSERT_EQ(kSpecSuccess, Spec_GetScan(handle, out.data()));
    int spectra = 0;
    for (const Bytes& sent : device->Sent())
        spectra += sent == Bytes{0x09};
    EXPECT_EQ(3, spectra);
    EXPECT_DOUBLE_EQ(200 - dark, out[3839]);
    // The level is itself a mean over three scans, so rounding may leave it slightly off; an exact
    // comparison would be too strict here.
    EXPECT_NEAR(dark, 32000 - Spec_GetUsableMaximumIntensity(handle), 1e-9) << "the mean dark level";
}

// Both devices have a dark level of 100 and a pixel of 90. The USB device holds the negative
// result at 0, while the SP2 keeps it visible by adding 1000: 90 - 100 + 1000 = 990.
TEST_F(SpecLayerTest, TheDarkLevelIsSubtractedByModel)
{
    // A USB2000 whose dark pixels 3 to 24 read 100: 90 becomes 0, 150 50.
    std::vector<std::uint16_t> pixels(2048, 0);
    for (int i = 3; i <= 24; ++i)
        pixels[static_cast<std::size_t>(i)] = 100;
    pixels[30] = 90;
    pixels[31] = 150;
    const SpecHandle usb2000 = OpenUSB(0x1002, pixels);
    ASSERT_NE(nullptr, usb2000);
    const std::vector<double> spectrum = Scan(usb2000);
    EXPECT_DOUBLE_EQ(0, spectrum[30]);
    EXPECT_DOUBLE_EQ(50, spectrum[31]);
    // The first device has to go completely, unplugged and closed, so that the SP2 is the one
    // OpenOne finds.
    usb.Unplug(Node(0));
    Spec_CloseSpectrometer(usb2000);

    // An SP2 whose dark pixels (140 to 149) read 100: 90 becomes 990.
    FakeHID::Device& sp2 = PlugSP("/dev/hidraw1", 9);
    std::vector<unsigned> values(1792, 500);
    for (int i = 140; i < 150; ++i)
        values[static_cast<std::size_t>(i)] = 100;
    // Raw pixel 360 is the first of the SP2's window and so becomes index 0 of the spectrum. The
    // pixel after it reads 500 and gives 500 - 100 + 1000 = 1400.
    values[360] = 90;
    sp2.scans[0x40] = FakeHID::SP2Scan(values);
    const SpecHandle handle = OpenOne();
    ASSERT_NE(nullptr, handle);
    const std::vector<double> sp2Spectrum = Scan(handle);
    EXPECT_DOUBLE_EQ(990, sp2Spectrum[0]);
    EXPECT_DOUBLE_EQ(1400, sp2Spectrum[1]);

    // The dark scan's command.
    std::vector<double> dark(sp2Spectrum.size());
    EXPECT_EQ(kSpecSuccess, Spec_GetDarkScan(handle, dark.data()));
    EXPECT_EQ(0xA0, sp2.Commands().back());
}

// The bad pixels must be repaired before the dark level is taken and before raw pixels are
// combined into reported ones; the expected numbers hold only in that order.
TEST_F(SpecLayerTest, BadPixelRunsAreFilledFromTheirNeighbours)
{
    // A USB650 with a raw pixel every nanometre from 349.7 nm: reported
    // pixel 0 is the mean of raw pixels 0 and 1, pixel j (from 1) raw pixel
    // j + 1.
    FakeUSBDirect::Device& device = usb.Plug(Node(0), 0x1014, "USB6B0001");
    device.coefficients[0] = "3.497E+02";
    device.coefficients[1] = "1";
    device.badPixelCount = "6";
    // Two runs and one entry beyond the scan, which is ignored. Run 0 to 1 has no left neighbour
    // and takes pixel 2. Run 10 to 12 is filled on a straight line between 100 and 140: 110, 120,
    // 130.
    device.badPixels = {0, 1, 10, 11, 12, 5000};
    device.pixels.assign(2048, 0);
    // The bad pixels read far more than their neighbours, so one left unrepaired would stand out
    // in the results.
    device.pixels[0] = device.pixels[1] = device.pixels[10] = device.pixels[11] = device.pixels[12] = 4000;
    device.pixels[2] = 50;
    device.pixels[9] = 100;
    device.pixels[13] = 140;
    const SpecHandle handle = OpenOne();
    ASSERT_NE(nullptr, handle);
    ASSERT_EQ(651, Spec_GetNumberOfPixels(handle));
    const std::vector<double> spectrum = Scan(handle);
    // The dark level: raw pixels 3 to 24 after the repair.
    const double dark = (100 + 110 + 120 + 130 + 140) / 22.0;
    EXPECT_DOUBLE_EQ(50 - dark, spectrum[0]) << "the run from pixel 0 takes the pixel after it";
    EXPECT_DOUBLE_EQ(50 - dark, spectrum[1]);
    EXPECT_DOUBLE_EQ(100 - dark, spectrum[8]);
    EXPECT_DOUBLE_EQ(110 - dark, spectrum[9]);
    EXPECT_DOUBLE_EQ(120 - dark, spectrum[10]);
    EXPECT_DOUBLE_EQ(130 - dark, spectrum[11]);
    EXPECT_DOUBLE_EQ(140 - dark, spectrum[12]);

    // A list whose first entry is beyond the scan is read again; beyond it
    // twice, it is taken as empty.
    usb.Unplug(Node(0));
    Spec_CloseSpectrometer(handle);
    FakeUSBDirect::Device& again = usb.Plug(Node(1), 0x1024, "USB3B0002");
    again.badPixelCount = "2";
    // The replies are given out in turn, one for each reading of the list. 3000 is beyond the 2048
    // pixels of the scan, so the first reply is turned down and the second one kept.
    again.badPixelReplies = {{3000, 3001}, {7, 8}};
    FakeUSBDirect::Device& never = usb.Plug(Node(2), 0x1024, "USB3B0003");
    never.badPixelCount = "2";
    // The third reply would be valid. That the list ends up empty shows that it is read twice and
    // no more.
    never.badPixelReplies = {{3000, 3001}, {3000, 3001}, {7, 8}};
    const std::vector<SpecHandle> handles = OpenAll();
    ASSERT_EQ(2u, handles.size());
    for (SpecHandle opened : handles)
        ASSERT_EQ(kSpecSuccess, Spec_InitializeSpectrometer(opened));
    // The entry is reached through its lock, since the layer has no function that returns the bad
    // pixels. Both locks are held until the end of the test.
    SpecDeviceLock first(handles[0]);
    ASSERT_TRUE(first.Locked());
    EXPECT_EQ((std::vector<std::uint16_t>{7, 8}), first.Entry()->badPixels);
    SpecDeviceLock second(handles[1]);
    EXPECT_TRUE(second.Entry()->badPixels.empty());
    EXPECT_EQ(0, second.Entry()->badPixelCount);
}

// Two models report wavelengths on a fixed grid, two straight from the polynomial. The cases also
// cover when a device counts as a UV model, which follows from its table and not from its product
// id.
TEST_F(SpecLayerTest, WavelengthsFollowTheModel)
{
    struct Case
    {
        const char* name;
        std::uint16_t product;
        const char* c0;
        const char* c1;
        int pixels;
        double first;
        double second;
        double last;
        bool uv;
    };
    // The grid steps are 2 nm and 1 nm: (1000 - 350) / 2 + 1 = 326 pixels and 1000 - 350 + 1 =
    // 651. With UV coefficients the 326 pixels start at 210 and end at 210 + 2·325 = 860.
    const Case cases[] = {
        {"USB325", 0x1024, "3.4E+02", "0.36", 326, 350, 352, 1000, false},
        {"USB325, UV", 0x1024, "2.0E+02", "0.36", 326, 210, 212, 860, true},
        {"USB650", 0x1014, "3.4E+02", "0.36", 651, 350, 351, 1000, false},
        {"USB2000: the polynomial", 0x1002, "3.4E+02", "0.5", 2048, 340, 340.5, 340 + 0.5 * 2047, false},
        {"USB4000, UV", 0x1022, "1.8E+02", "0.25", 3840, 180, 180.25, 180 + 0.25 * 3839, true},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FakeUSBDirect::Device& device = usb.Plug(Node(n), c.product, "USB0X000" + std::to_string(n));
        ++n;
        device.coefficients[0] = c.c0;
        device.coefficients[1] = c.c1;
        const SpecHandle handle = OpenOne();
        ASSERT_NE(nullptr, handle);
        EXPECT_FALSE(Spec_IsUVVisModel(handle)) << "no table yet";
        ASSERT_EQ(c.pixels, Spec_GetNumberOfPixels(handle));
        const std::vector<double> wavelengths = Wavelengths(handle);
        EXPECT_DOUBLE_EQ(c.first, wavelengths[0]);
        EXPECT_DOUBLE_EQ(c.second, wavelengths[1]);
        EXPECT_DOUBLE_EQ(c.last, wavelengths.back());
        EXPECT_EQ(c.uv, Spec_IsUVVisModel(handle));
        // The coefficients are read once.
        Wavelengths(handle);
        // The log has not been cleared since the device was plugged in, so it covers both calls.
        // Four queries, for slots 1 to 4, mean that the second call was answered from the stored
        // table; reading again would make eight.
        int queries = 0;
        for (const Bytes& sent : device.Sent())
            queries += sent.size() == 2 && sent[0] == 0x05 && sent[1] >= 1 && sent[1] <= 4;
        EXPECT_EQ(4, queries);
        // With the device gone and its entry closed, the next case again has a single device for
        // OpenOne.
        usb.Unplug(device.path);
        Spec_CloseSpectrometer(handle);
    }

    // A slot without a number leaves the device without wavelengths.
    FakeUSBDirect::Device& broken = usb.Plug(Node(9), 0x1002, "USB2G0009");
    // Index 2 is the third coefficient. One slot that cannot be read as a number spoils the whole
    // polynomial, even though the first two are valid.
    broken.coefficients[2] = "none";
    const SpecHandle handle = OpenOne();
    std::vector<double> wavelengths(2048);
    EXPECT_EQ(kSpecInvalidParameter, Spec_GetWavelengths(handle, wavelengths.data()));
}

// The entry of a device that left stays in the table: operations answer "not connected", and a
// search lists nothing. Closing still succeeds and releases the handle, and from then on the same
// value is unknown.
TEST_F(SpecLayerTest, AnUnpluggedDeviceAnswers1167UntilItsEntryIsClosed)
{
    usb.Plug(Node(0), 0x1022, "USB4C01234");
    const SpecHandle handle = OpenOne();
    ASSERT_NE(nullptr, handle);
    Scan(handle);
    usb.Unplug(Node(0));
    int result = 0;
    Scan(handle, &result);
    EXPECT_EQ(kSpecDeviceNotConnected, result);
    EXPECT_TRUE(OpenAll().empty());
    Scan(handle, &result);
    EXPECT_EQ(kSpecDeviceNotConnected, result);
    EXPECT_EQ(kSpecDeviceNotConnected, Spec_SetIntegrationTime(handle, 20000));
    // The device is no longer ready, so the serial number is answered as before initialization:
    // success and an empty text.
    std::string serial = "stale";
    EXPECT_EQ(kSpecSuccess, Spec_GetSerialNumber(handle, serial));
    EXPECT_EQ("", serial) << "not ready";

    EXPECT_EQ(kSpecSuccess, Spec_CloseSpectrometer(handle));
    EXPECT_EQ(0, usb.OpenHandles());
    Scan(handle, &result);
    EXPECT_EQ(kSpecInvalidHandle, result);
}

TEST_F(SpecLayerTest, AnUnknownHandleAnswers6AndNeutralValues)
{
    usb.Plug(Node(0), 0x1022, "USB4C01234");
    const SpecHandle open = OpenOne();
    ASSERT_NE(nullptr, open);
    // A null handle and a pointer that no opening call gave out must be answered alike. A real
    // device is open at the same time, so the table is not empty during the search.
    int unrelated = 0;
    for (SpecHandle handle : {static_cast<SpecHandle>(nullptr), static_cast<SpecHandle>(&unrelated)})
    {
        double values[4] = {};
        std::string text = "stale";
        EXPECT_EQ(kSpecInvalidHandle, Spec_InitializeSpectrometer(handle));
        EXPECT_EQ(kSpecInvalidHandle, Spec_CloseSpectrometer(handle));
        EXPECT_EQ(kSpecInvalidHandle, Spec_GetWavelengths(handle, values));
        EXPECT_EQ(kSpecInvalidHandle, Spec_GetScan(handle, values));
        EXPECT_EQ(kSpecInvalidHandle, Spec_GetDarkScan(handle, values));
        EXPECT_EQ(kSpecInvalidHandle, Spec_SetIntegrationTime(handle, 5000));
        EXPECT_EQ(kSpecInvalidHandle, Spec_SetStrobeEnable(handle, 1));
        EXPECT_EQ(kSpecInvalidHandle, Spec_SetLampType(handle, 1));
        EXPECT_EQ(kSpecInvalidHandle, Spec_EnterFirmwareUpdate(handle, 0));
        EXPECT_EQ(kSpecInvalidHandle, Spec_FinishFirmwareUpdate(handle, "1.0"));
        EXPECT_EQ(kSpecInvalidHandle, Spec_AcquireDevice(handle, 10));
        EXPECT_EQ(kSpecInvalidHandle, Spec_GetName(handle, text));
        EXPECT_EQ("", text);
        EXPECT_EQ(kSpecInvalidHandle, Spec_GetSerialNumber(handle, text));
        EXPECT_EQ(kSpecInvalidHandle, Spec_GetVersion(handle, text));
        EXPECT_EQ(0, Spec_GetNumberOfPixels(handle));
        EXPECT_EQ(0, Spec_GetMaximumIntensity(handle));
        EXPECT_EQ(0.0, Spec_GetUsableMaximumIntensity(handle));
        // The limits of the integration time are the exception among the neutral values: 10 and
        // 1000 ms instead of 0, so a caller still gets a usable range.
        EXPECT_EQ(10, Spec_GetMinimumIntegrationTime(handle));
        EXPECT_EQ(1000, Spec_GetMaximumIntegrationTime(handle));
        EXPECT_EQ(0, Spec_GetIntegrationTime(handle));
        EXPECT_EQ(0, Spec_GetBoxcarWidth(handle));
        EXPECT_EQ(0, Spec_GetScansToAverage(handle));
        EXPECT_FALSE(Spec_IsUVVisModel(handle));
        // The product id is written only for a known handle. A caller has to set the variable
        // beforehand to be able to tell.
        std::uint16_t product = 77;
        Spec_GetProductID(handle, &product);
        EXPECT_EQ(77, product);
        // The setters return nothing; the calls only have to come back without harm.
        Spec_SetBoxcarWidth(handle, 5);
        Spec_SetScansToAverage(handle, 5);
    }
    // Firmware steps are the SP's: an Ocean Optics device answers 6.
    const unsigned char record[33] = {};
    EXPECT_EQ(kSpecInvalidHandle, Spec_WriteFirmwareRecords(open, record, 33));
    EXPECT_EQ(kSpecInvalidHandle, Spec_EnterFirmwareUpdate(open, 0));
}

// A lamp needs time to settle, so the switch is followed by a wait of 200 ms and a spectrum that
// is read and dropped, in which the old light may still be present.
TEST_F(SpecLayerTest, StrobeSwitchesTheLampWaitsAndDropsAScan)
{
    FakeUSBDirect::Device* device = nullptr;
    const SpecHandle handle = OpenUSB(0x1022, {}, &device);
    ASSERT_NE(nullptr, handle);
    Scan(handle);
    device->log.clear();
    Waits().clear();
    EXPECT_EQ(kSpecSuccess, Spec_SetLampType(handle, 1));
    EXPECT_EQ((std::vector<Bytes>{{0x03, 0xFF, 0xFF}, {0x09}}), device->Sent());
    EXPECT_EQ(std::vector<unsigned>{200}, Waits());
    device->log.clear();
    // Not every value other than 0 means on: 3 sends the "off" bytes, while 1 above sent 0xFF,
    // 0xFF.
    EXPECT_EQ(kSpecSuccess, Spec_SetStrobeEnable(handle, 3));
    EXPECT_EQ((Bytes{0x03, 0x00, 0x00}), device->Sent().front());
}

// Goes through the steps in the order they need: no stored spectra, the dark reference, the
// reference, then samples. The pixels are replaced between the steps, and the dark pixels are set
// back to 0 each time so that the device's own dark level stays 0.
TEST_F(SpecLayerTest, ReferencesAndProcessedSpectra)
{
    // A USB4000 with a flat 2000 (dark pixels 0), wavelengths 300 + 0.25·i.
    std::vector<std::uint16_t> pixels(3840, 2000);
    for (int i = 0; i < 19; ++i)
        pixels[static_cast<std::size_t>(i)] = 0;
    FakeUSBDirect::Device* device = nullptr;
    const SpecHandle handle = OpenUSB(0x1022, pixels, &device);
    ASSERT_NE(nullptr, handle);
    // This has to happen before the wavelengths are first asked for, since the coefficients are
    // read once. Pixel 400 then lies at 300 + 0.25·400 = 400 nm, the first pixel inside the range.
    device->coefficients[0] = "300";

    SpecSettings settings;
    settings.integrationTimeMs = 20;
    settings.boxcar = 0;
    settings.scansToAverage = 1;
    settings.lowWavelength = 400;
    settings.highWavelength = 500;

    // Without stored spectra: the reference is full scale.
    std::vector<double> values(3840);
    ASSERT_EQ(kSpecSuccess, Spec_GetProcessedSpectrum(handle, settings, false, 1, values.data(), 3840));
    EXPECT_TRUE(std::isnan(values[0])) << "outside the range";
    // Kind 1 is a percentage: 2000 of a usable maximum of 32000 is 6.25.
    EXPECT_DOUBLE_EQ(100 * 2000 / 32000.0, values[400]);
    EXPECT_EQ(20000, Spec_GetIntegrationTime(handle));
    // The capacity must cover the whole spectrum of 3840 pixels, not just the part inside the
    // range.
    EXPECT_EQ(kSpecInvalidParameter, Spec_GetProcessedSpectrum(handle, settings, false, 1, values.data(), 3839));
    EXPECT_EQ(kSpecInvalidParameter, Spec_GetProcessedSpectrum(handle, settings, true, 1, values.data(), 3840))
        << "no stored spectra yet";

    // Dark with the lamp off at the shortest time, at least four scans;
    // then the reference.
    device->log.clear();
    ASSERT_EQ(kSpecSuccess, Spec_TakeDarkReference(handle, settings));
    const std::vector<Bytes> sent = device->Sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ((Bytes{0x03, 0x00, 0x00}), sent.front());
    // Switching the lamp ends with a dropped spectrum, so the lamp command is the last but one.
    EXPECT_EQ((Bytes{0x03, 0xFF, 0xFF}), sent[sent.size() - 2]) << "the lamp on again";
    // The settings ask for one scan and 20 ms; the dark reference uses four scans and the floor of
    // 3000 µs instead, and both stay set on the device.
    EXPECT_EQ(4, Spec_GetScansToAverage(handle));
    EXPECT_EQ(3000, Spec_GetIntegrationTime(handle));
    device->pixels.assign(3840, 3000);
    for (int i = 0; i < 19; ++i)
        device->pixels[static_cast<std::size_t>(i)] = 0;
    ASSERT_EQ(kSpecSuccess, Spec_TakeReference(handle, settings));

    // The sample at 2500 against dark 2000 and reference 3000: half.
    device->pixels.assign(3840, 2500);
    for (int i = 0; i < 19; ++i)
        device->pixels[static_cast<std::size_t>(i)] = 0;
    struct Case
    {
        int kind;
        double value;
    };
    // (2500 - 2000) / (3000 - 2000) = 0.5. Kind 0 turns this into absorbance, 2 - log10(50), about
    // 0.301; kind 1 gives it in percent and kind 2 as a fraction.
    for (const Case& c : {Case{0, 2 - std::log10(50.0)}, Case{1, 50}, Case{2, 0.5}})
    {
        SCOPED_TRACE(c.kind);
        ASSERT_EQ(kSpecSuccess, Spec_GetProcessedSpectrum(handle, settings, true, c.kind, values.data(), 3840));
        EXPECT_DOUBLE_EQ(c.value, values[400]);
    }
    // Read at wavelengths: on a pixel, between two, beyond the last.
    device->pixels[401] = 2750;
    std::vector<double> at;
    ASSERT_EQ(kSpecSuccess,
              Spec_GetProcessedValuesAtWavelengths(handle, settings, true, 2, {400.25, 400.125, 2000}, at));
    ASSERT_EQ(3u, at.size());
    EXPECT_DOUBLE_EQ(0.75, at[0]);
    EXPECT_DOUBLE_EQ(0.625, at[1]);
    EXPECT_TRUE(std::isnan(at[2])) << "the last pixel lies outside the range";

    // A sample at the dark level: absorbance at most 3.
    device->pixels.assign(3840, 2000);
    for (int i = 0; i < 19; ++i)
        device->pixels[static_cast<std::size_t>(i)] = 0;
    ASSERT_EQ(kSpecSuccess, Spec_GetProcessedSpectrum(handle, settings, true, 0, values.data(), 3840));
    EXPECT_DOUBLE_EQ(3, values[400]);
}

// The simulated device does not react to the integration time by itself. The progress callback
// sets its pixels for the time just announced, which works because the callback comes before the
// scan at that time.
TEST_F(SpecLayerTest, TheIntegrationTimeSearchHalvesItsStepUntilThePeakFits)
{
    // The peak grows with the integration time: 64 counts per ms.
    FakeUSBDirect::Device* device = nullptr;
    const SpecHandle handle = OpenUSB(0x1002, {}, &device);
    ASSERT_NE(nullptr, handle);
    SpecSettings settings;
    settings.boxcar = 0;
    struct Progress
    {
        std::vector<int> times;
        FakeUSBDirect::Device* device;
    } progress{{}, device};
    // The callback is a plain function pointer, so the lambda cannot capture anything; the list
    // and the device reach it through the context pointer.
    const SpecProgressCallback callback = [](int milliseconds, void* context)
    {
        auto* seen = static_cast<Progress*>(context);
        seen->times.push_back(milliseconds);
        // 500 ms gives 3200 counts, too few, so the search has to go up. From 640 ms on the peak
        // stays at 4095, as in a saturated detector, and the search has to come down.
        const auto peak = static_cast<std::uint16_t>(std::min(4095, milliseconds * 64 / 10));
        seen->device->pixels.assign(2048, 0);
        seen->device->pixels[1000] = peak;
    };
    int found = 0;
    ASSERT_EQ(kSpecSuccess, Spec_FindIntegrationTime(handle, settings, &found, callback, &progress));
    // Targets 0.85 and 0.95 of 4095: 3480.75 to 3890.25 counts, 544 to 607 ms.
    ASSERT_FALSE(progress.times.empty());
    EXPECT_EQ(500, progress.times.front());
    // The last time announced is the one returned, so the result was really measured and not just
    // computed.
    EXPECT_EQ(found, progress.times.back());
    EXPECT_GE(found * 64 / 10, 3481);
    EXPECT_LE(found * 64 / 10, 3890);
    // The search works in milliseconds and the device entry in microseconds. The time found is
    // left set on the device.
    EXPECT_EQ(found * 1000, Spec_GetIntegrationTime(handle));
    EXPECT_EQ(1, Spec_GetScansToAverage(handle));
}
} // namespace
