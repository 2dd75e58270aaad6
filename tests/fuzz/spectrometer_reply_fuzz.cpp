// Replies of spectrometers (bytes from a device): the access layer opens,
// identifies, initializes and scans one simulated SP1, SP2 or Ocean Optics
// device whose every reply comes from the input: the information reply, the
// wavelength table, string descriptors, serial-number, coefficient and
// bad-pixel replies, status and scan data. Whatever the device sends, the
// layer keeps its texts within their fields, gives binned models their
// fixed wavelength grid, gives an SP device an ascending table, and answers
// spectra of finite values; it never reads or writes past a buffer.
//
// The input: byte 0 picks the model (and, bit 3, an Ocean Optics device
// whose descriptor is not a standard one), byte 1 the scans to average and
// the boxcar; the rest is what the device sends, read after read. A read
// when nothing is left times out.
#include "FuzzSupport.h"
#include "GDeviceIDs.h"
#include "TestMakerVendor.h"
#include "PlatformHID.h"
#include "PlatformUSBDirect.h"
#include "ScopedDeviceListing.h"
#include "Spec_Middleware_Common.h"
#include "Spec_OceanOptics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{
const char kHIDNode[] = "/dev/hidraw0";
const char kUSBNode[] = "/dev/bus/usb/001/002";

// What the device sends, in order.
struct Replies
{
    // Points into the input of the current run and owns nothing, so it is valid only until that
    // run returns.
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    // Never passes size, because Take adds only what it handed out; this keeps size - at from
    // wrapping around.
    std::size_t at = 0;

    // Copies the next bytes and returns how many there were, which may be fewer than wanted. With
    // size 10 and at 8, a request for 64 yields 2 bytes and the next request yields 0.
    std::size_t Take(unsigned char* buffer, std::size_t wanted)
    {
        const std::size_t taken = std::min(wanted, size - at);
        if (taken > 0)
            std::memcpy(buffer, data + at, taken);
        at += taken;
        return taken;
    }
    // Builds a text from one length byte and up to 47 characters. A length byte of 200 asks for
    // 200 % 48 = 8 characters, and fewer come back if the input ends first. Each byte becomes one
    // character from 0 to 255, so zeros can occur inside the text.
    std::wstring Text()
    {
        unsigned char length = 0;
        if (Take(&length, 1) == 0)
            return std::wstring();
        std::wstring text;
        unsigned char c = 0;
        for (unsigned i = 0; i < length % 48 && Take(&c, 1) == 1; ++i)
            text += static_cast<wchar_t>(c);
        return text;
    }
};

// Shared by both simulated buses and read through one cursor, so the order in which the access
// layer asks decides which input bytes answer which request.
Replies sReplies;
// The one device of each kind.
int sHIDDevice = 0;
// Only the address is used, as the handle that Open gives out and other calls compare with; the
// value is never read.
int sUSBDevice = 0;

class FuzzHID : public PlatformHID
{
public:
    unsigned productID = 6;

    Handle Open(const std::string& path) override { return path == kHIDNode ? &sHIDDevice : nullptr; }
    void Close(Handle) override {}
    bool Write(Handle device, const unsigned char* report, std::size_t length) override
    {
        // The report's contents are dropped: what a command says has no influence on the replies
        // that follow.
        return device == &sHIDDevice && report && length > 0;
    }
    int Read(Handle device, unsigned char* buffer, std::size_t size, int timeoutMs) override
    {
        // Nothing waits before a command: the flush finds nothing.
        if (device != &sHIDDevice || timeoutMs == 0)
            return 0;
        // A short count is passed on as it is, and 0 means that the input is used up.
        return static_cast<int>(sReplies.Take(buffer, size));
    }
    bool GetAttributes(Handle, unsigned& vendorID, unsigned& product) override
    {
        vendorID = static_cast<unsigned>(GDeviceIDs::GetMakerUSBVendorID());
        product = productID;
        return true;
    }
    bool GetProductString(Handle, std::wstring& text) override
    {
        // Takes its bytes from the same sequence as the reports, so asking for a string shifts
        // every later reply. An exhausted input gives an empty text, still reported as success.
        text = sReplies.Text();
        return true;
    }
    bool GetManufacturerString(Handle, std::wstring& text) override
    {
        text = sReplies.Text();
        return true;
    }
};

class FuzzUSB : public PlatformUSBDirect
{
public:
    std::uint16_t productID = 0x1002;
    // An SP model is not on the bus as an Ocean Optics device.
    bool plugged = true;
    bool standardDescriptor = true;
    // The result of the latest transfer or descriptor call, kept because LastResult must report it
    // afterwards. Open leaves it unchanged.
    int last = kSuccess;

    std::vector<std::string> List(std::uint16_t vendorID, std::uint16_t, std::size_t capacity) override
    {
        // An empty list is how an SP run keeps this bus out of the way; only one of the two buses
        // has a device in any run.
        if (!plugged || vendorID != kSpecOceanOpticsVendorID || capacity == 0)
            return {};
        return {kUSBNode};
    }
    Handle Open(const std::string& path, int* result) override
    {
        if (result)
            *result = path == kUSBNode ? kSuccess : kErrorNoDevice;
        return path == kUSBNode ? &sUSBDevice : nullptr;
    }
    void Close(Handle) override {}
    int GetDeviceDescriptor(Handle, unsigned char* buffer, std::size_t size, int* transferred) override
    {
        unsigned char descriptor[kDeviceDescriptorLength] = {18, 1, 0, 2, 0xFF, 0, 0, 64,
                                                             0x57, 0x24, 0, 0, 0, 1, 1, 2, 0, 1};
        // Only the length byte changes for the non-standard case; the number of bytes transferred
        // stays the same.
        descriptor[0] = standardDescriptor ? 18 : 9;
        // The product goes in low byte first, as USB descriptors store it: 0x1002 becomes 0x02,
        // then 0x10.
        descriptor[10] = static_cast<unsigned char>(productID & 0xFF);
        descriptor[11] = static_cast<unsigned char>(productID >> 8);
        // A caller's buffer shorter than the descriptor gets only the part that fits.
        const std::size_t n = std::min(size, sizeof descriptor);
        std::memcpy(buffer, descriptor, n);
        *transferred = static_cast<int>(n);
        return last = kSuccess;
    }
    int GetEndpoints(Handle, std::vector<Endpoint>& endpoints) override
    {
        // These two models get four endpoints and the others three, at different addresses.
        const bool usb4000 = productID == kSpecUSB4000ProductID || productID == kSpecUSB4000LikeProductID;
        const std::vector<std::uint8_t> addresses =
            usb4000 ? std::vector<std::uint8_t>{0x01, 0x81, 0x82, 0x86} : std::vector<std::uint8_t>{0x02, 0x87, 0x82};
        endpoints.clear();
        for (const std::uint8_t address : addresses)
        {
            Endpoint endpoint;
            endpoint.address = address;
            endpoint.attributes = 2;
            endpoint.maxPacketSize = 64;
            endpoints.push_back(endpoint);
        }
        return last = kSuccess;
    }
    int GetStringDescriptor(Handle, std::uint8_t, std::uint16_t, unsigned char* buffer, std::size_t size,
                            int* transferred) override
    {
        *transferred = static_cast<int>(sReplies.Take(buffer, size));
        // Any byte at all counts as success here, unlike in BulkTransfer, so a truncated string
        // descriptor reaches the access layer as a valid reply.
        return last = *transferred > 0 ? kSuccess : kErrorTimeout;
    }
    int BulkTransfer(Handle, std::uint8_t endpoint, unsigned char* buffer, std::size_t size, int* transferred,
                     unsigned) override
    {
        // In USB the top bit of an endpoint address marks the direction to the host. Without it
        // this is a write, reported as fully sent while its data is ignored.
        if (!(endpoint & 0x80))
        {
            *transferred = static_cast<int>(size);
            return last = kSuccess;
        }
        *transferred = static_cast<int>(sReplies.Take(buffer, size));
        // A partial read reports a timeout, yet the bytes that did arrive are in the buffer and
        // counted in transferred.
        return last = static_cast<std::size_t>(*transferred) == size ? kSuccess : kErrorTimeout;
    }
    bool LastResult(Handle, int& result) override
    {
        result = last;
        return true;
    }
};

// Stands in for the access layer's waits, so that a run does not sleep.
void NoWait(unsigned)
{
}

// Indexed by the input's first byte: reordering or adding entries changes which model an existing
// input selects.
const std::uint16_t kModels[] = {kSpecSP1ProductID,     kSpecSP2ProductID,     kSpecUSB2000ProductID,
                                 kSpecUSB650ProductID,  kSpecUSB325ProductID,  kSpecUSB4000ProductID,
                                 kSpecUSB4000LikeProductID};

// Fails on a NaN as well as on either infinity.
void CheckSpectrum(const std::vector<double>& spectrum, const std::string& what)
{
    for (std::size_t i = 0; i < spectrum.size(); ++i)
        FUZZ_CHECK(std::isfinite(spectrum[i]), what + " pixel " + std::to_string(i) + " is not finite");
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Start(argc, argv);
    Spec_SetWaitForTesting(&NoWait);
    // The maker's spectrometers are recognised only under a vendor id set.
    GDeviceIDs::SetMakerUSBVendorID(kTestMakerVendorID);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Both header bytes are read below; an input of exactly two bytes is valid and describes a
    // device that sends nothing.
    if (size < 2)
        return 0;
    // Seven models for eight values, so 7 wraps around to the first. A byte of 13 gives index 5,
    // the USB4000, and its bit 3 makes the descriptor non-standard.
    const std::uint16_t product = kModels[(data[0] & 7) % (sizeof kModels / sizeof kModels[0])];
    const bool hid = product == kSpecSP1ProductID || product == kSpecSP2ProductID;
    // Gives 1 to 4 scans from the low two bits and a boxcar of 0 to 15 from the next four. A byte
    // of 45 means 2 scans and a boxcar of 11.
    const int scans = 1 + (data[1] & 3);
    const int boxcar = (data[1] >> 2) & 15;
    // Starts the cursor afresh, so that no run depends on the one before.
    sReplies = Replies{data + 2, size - 2, 0};

    FuzzHID fuzzHID;
    FuzzUSB fuzzUSB;
    fuzzHID.productID = product;
    fuzzUSB.productID = product;
    fuzzUSB.plugged = !hid;
    fuzzUSB.standardDescriptor = (data[0] & 8) == 0;
    // The simulated buses are locals of this function, so the previous ones are kept here and must
    // be put back before it returns.
    PlatformHID* hidBefore = PlatformHID::Install(&fuzzHID);
    PlatformUSBDirect* usbBefore = PlatformUSBDirect::Install(&fuzzUSB);
    ScopedDeviceListing listing;
    PlatformDevice listed;
    listed.deviceNode = kHIDNode;
    listed.vendor = static_cast<unsigned>(GDeviceIDs::GetMakerUSBVendorID());
    listed.product = product;
    listed.hardwareID = PlatformDeviceEnum::MakeHardwareID("HID", listed.vendor, product, 0x100);
    if (hid)
        listing.devices["hidraw"].push_back(listed);

    SpecHandle handles[kSpecMaxDevices] = {};
    // Starts as the room in handles and is read back as the number of devices; 0 is accepted,
    // since the replies may not identify a device.
    int count = kSpecMaxDevices;
    Spec_OpenAllSpectrometers(0, 0, handles, &count);
    FUZZ_CHECK(count >= 0 && count <= 1, "one device listed as " + std::to_string(count));
    if (count == 1)
    {
        SpecHandle device = handles[0];
        // The result is not looked at, so the calls below are also exercised on a device whose
        // initialization failed.
        Spec_InitializeSpectrometer(device);

        std::string name, version, serial;
        Spec_GetName(device, name);
        Spec_GetVersion(device, version);
        Spec_GetSerialNumber(device, serial);
        FUZZ_CHECK(name.size() <= kSpecNameLength, "name " + Fuzz::Show(name));
        FUZZ_CHECK(version.size() <= kSpecVersionLength, "version " + Fuzz::Show(version));
        FUZZ_CHECK(serial.size() <= kSpecSerialNumberLength, "serial number " + Fuzz::Show(serial));

        const int pixels = Spec_GetNumberOfPixels(device);
        // Checked before the value sizes the vectors, where a negative count would turn into a
        // huge one.
        FUZZ_CHECK(pixels >= 0 && pixels <= 65535, "pixels " + std::to_string(pixels));
        std::vector<double> wavelengths(static_cast<std::size_t>(pixels));
        if (Spec_GetWavelengths(device, wavelengths.data()) == kSpecSuccess)
        {
            if (product == kSpecUSB650ProductID || product == kSpecUSB325ProductID)
            {
                // Grid values are whole numbers, which doubles hold exactly, so the comparison can
                // be exact. From 350 with step 1, pixel 3 must be 353; from 210 with step 2, it
                // must be 216.
                const double step = product == kSpecUSB325ProductID ? 2 : 1;
                for (std::size_t i = 0; i < wavelengths.size(); ++i)
                    FUZZ_CHECK(wavelengths[i] == wavelengths[0] + step * static_cast<double>(i) &&
                                   (wavelengths[0] == 350 || wavelengths[0] == 210),
                               "grid wavelength " + std::to_string(i) + " is " + std::to_string(wavelengths[i]));
            }
            if (hid)
                for (std::size_t i = 1; i < wavelengths.size(); ++i)
                    FUZZ_CHECK(wavelengths[i - 1] <= wavelengths[i],
                               "SP wavelength " + std::to_string(i) + " below the one before");
        }

        Spec_SetScansToAverage(device, scans);
        Spec_SetBoxcarWidth(device, boxcar);
        Spec_SetIntegrationTime(device, 20000);
        // Reused by the dark scan, which is fed with whatever input the first scan left.
        std::vector<double> spectrum(static_cast<std::size_t>(pixels));
        if (Spec_GetScan(device, spectrum.data()) == kSpecSuccess)
            CheckSpectrum(spectrum, "scan");
        if (Spec_GetDarkScan(device, spectrum.data()) == kSpecSuccess)
            CheckSpectrum(spectrum, "dark scan");
        FUZZ_CHECK(std::isfinite(Spec_GetUsableMaximumIntensity(device)), "usable maximum");
        Spec_IsUVVisModel(device);
        Spec_SetStrobeEnable(device, 1);

        char status[8];
        Spec_GetLastUSBStatus(device, status, sizeof status);
        FUZZ_CHECK(std::strlen(status) < sizeof status, "status name too long");
        // Closing has to succeed whatever the earlier calls returned.
        FUZZ_CHECK(Spec_CloseSpectrometer(device) == kSpecSuccess, "close");
    }
    // Also runs when nothing was opened, and comes while the simulated buses are still installed,
    // since open handles belong to them.
    Spec_CloseAllSpectrometers();
    PlatformUSBDirect::Install(usbBefore);
    PlatformHID::Install(hidBefore);
    return 0;
}
