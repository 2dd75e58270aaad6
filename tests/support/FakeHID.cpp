/*
 * Simulates the spectrometers behind the HID layer. Plug builds a device with its tables and scans
 * already encoded as bytes, and Open hands out a handle that leads back to it. Write records a
 * report and passes it to Answer, which queues the reply as input reports; Read then takes them
 * off one at a time. Replies are thus ready before the write returns, and no read really waits.
 * The devices and handles are shared under one recursive mutex, which lets a locked method call
 * another that locks.
 */
#include "FakeHID.h"

#include "GDeviceIDs.h"
#include "GQZTThread.h"

#include <algorithm>

namespace
{
// Product id that selects the SP2 model; Payload in the header tests for the same number, so the
// two must agree.
const unsigned kSP2 = 9;

// Evenly spaced values: 1792 pixels from 200 in steps of 0.5 end at 1095.5.
std::vector<double> Wavelengths(int pixels, double first, double step)
{
    std::vector<double> nanometres(static_cast<std::size_t>(pixels));
    for (int i = 0; i < pixels; ++i)
        nanometres[static_cast<std::size_t>(i)] = first + step * i;
    return nanometres;
}

// Values that rise by one per pixel, so a misplaced pixel shows in a test: 256 pixels from 100 end
// at 355.
std::vector<unsigned> Ramp(int pixels, unsigned first)
{
    std::vector<unsigned> values(static_cast<std::size_t>(pixels));
    for (int i = 0; i < pixels; ++i)
        values[static_cast<std::size_t>(i)] = first + static_cast<unsigned>(i);
    return values;
}
} // namespace

std::vector<std::uint8_t> FakeHID::Device::Commands() const
{
    std::vector<std::uint8_t> codes;
    // Byte 0 comes before the payload, so the code is byte 1; a report too short to have one
    // counts as 0. Failed writes and firmware data reports are in the list too.
    for (const std::vector<unsigned char>& report : written)
        codes.push_back(report.size() > 1 ? report[1] : 0);
    return codes;
}

// Cuts the bytes into full-size reports and pads the last with zeros. The 16 information bytes
// become two reports of 8 on an SP1, but one of 64 with 48 zeros on an SP2. Empty input queues
// nothing.
void FakeHID::Device::Queue(const std::vector<unsigned char>& bytes)
{
    const std::size_t payload = Payload();
    for (std::size_t at = 0; at < bytes.size(); at += payload)
    {
        std::vector<unsigned char> report(payload, 0);
        std::copy(bytes.begin() + static_cast<long>(at),
                  bytes.begin() + static_cast<long>(std::min(bytes.size(), at + payload)), report.begin());
        input.push_back(report);
    }
}

// Plugging at a path already in use replaces the device there, so references and handles to the
// earlier one must no longer be used.
FakeHID::Device& FakeHID::Plug(const std::string& path, unsigned productID)
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    auto device = std::make_unique<Device>();
    device->path = path;
    device->vendorID = static_cast<unsigned>(GDeviceIDs::GetMakerUSBVendorID());
    device->productID = productID;
    // Any product id other than 9 gets the SP1 model.
    const bool sp2 = productID == kSP2;
    device->productString = sp2 ? L"SP2 Spectrometer" : L"SP1 Spectrometer";
    device->manufacturerString = L"Dunmar Instruments";
    // Serial 0x010203, pixel count, upper limits 950 and 1000 nm, 30 ms,
    // version 1.05.
    const unsigned pixels = sp2 ? 1792 : 256;
    // Two-byte fields are high byte first: 1792 is 0x0700 and goes out as 7, 0; the limit 950 is
    // 0x03B6.
    device->information = {0,    0x01, 0x02, 0x03, static_cast<unsigned char>(pixels >> 8),
                           static_cast<unsigned char>(pixels & 0xFF), 0, 0, 0x03, 0xB6, 0x03, 0xE8, 30, 0, 1, 5};
    if (sp2)
    {
        device->wavelengthTable = SP2Table(Wavelengths(1792, 200, 0.5));
        device->wavelengthTable2nm = SP2Table(Wavelengths(896, 200, 1));
        // Answer finds these by command code. The 896-pixel scans must match the length of the 2
        // nm table, the 1792-pixel ones that of the normal table.
        device->scans[0x40] = SP2Scan(Ramp(1792, 100));
        device->scans[0xA0] = SP2Scan(std::vector<unsigned>(1792, 50));
        device->scans[0x36] = SP2Scan(Ramp(896, 100));
        device->scans[0xA6] = SP2Scan(std::vector<unsigned>(896, 50));
    }
    else
    {
        device->wavelengthTable = SP1Table(Wavelengths(256, 250, 3));
        device->scans[0x40] = SP1Scan(Ramp(256, 100));
        device->scans[0x00] = SP1Scan(std::vector<unsigned>(256, 50));
    }
    // Taken before the move empties the pointer; the device itself stays at the same address.
    Device& plugged = *device;
    mDevices[path] = std::move(device);
    return plugged;
}

FakeHID::Device& FakeHID::At(const std::string& path)
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    // Throws std::out_of_range for a path that was not plugged in.
    return *mDevices.at(path);
}

void FakeHID::Unplug(const std::string& path)
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    // The device stays in the map, so open handles still lead to it; reads and writes then fail on
    // the flag.
    At(path).plugged = false;
}

std::vector<unsigned char> FakeHID::SP1Table(const std::vector<double>& nanometres)
{
    std::vector<unsigned char> bytes;
    for (double wavelength : nanometres)
    {
        // Four bytes per pixel, high byte first, in hundredths of a nanometre; 0.5 rounds to
        // nearest. 250 nm is 25000, or 00 00 61 A8.
        const auto hundredths = static_cast<std::uint32_t>(wavelength * 100 + 0.5);
        bytes.push_back(static_cast<unsigned char>(hundredths >> 24));
        bytes.push_back(static_cast<unsigned char>(hundredths >> 16));
        bytes.push_back(static_cast<unsigned char>(hundredths >> 8));
        bytes.push_back(static_cast<unsigned char>(hundredths));
    }
    return bytes;
}

std::vector<unsigned char> FakeHID::SP2Table(const std::vector<double>& nanometres)
{
    std::vector<unsigned char> bytes;
    for (double wavelength : nanometres)
    {
        // Two bytes per pixel, low byte first, in tenths: 200.5 nm is 2005, or D5 07. Sixteen bits
        // hold at most 6553.5 nm.
        const auto tenths = static_cast<std::uint16_t>(wavelength * 10 + 0.5);
        bytes.push_back(static_cast<unsigned char>(tenths & 0xFF));
        bytes.push_back(static_cast<unsigned char>(tenths >> 8));
    }
    return bytes;
}

std::vector<unsigned char> FakeHID::SP1Scan(const std::vector<unsigned>& values)
{
    std::vector<unsigned char> bytes;
    for (unsigned value : values)
    {
        // The mask keeps 14 bits: 355 becomes 01 63, while 16384 would wrap to 0.
        bytes.push_back(static_cast<unsigned char>((value >> 8) & 0x3F));
        bytes.push_back(static_cast<unsigned char>(value & 0xFF));
    }
    return bytes;
}

std::vector<unsigned char> FakeHID::SP2Scan(const std::vector<unsigned>& values)
{
    std::vector<unsigned char> bytes;
    for (unsigned value : values)
    {
        bytes.push_back(static_cast<unsigned char>(value & 0xFF));
        bytes.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
    }
    return bytes;
}

// Callers hold the lock. Closed entries stay in the list, so their addresses are not reused and an
// old handle finds nullptr, not another device.
FakeHID::Device* FakeHID::DeviceOf(Handle handle) const
{
    for (const std::unique_ptr<OpenDevice>& open : mHandles)
        if (open.get() == handle && open->open)
            return open->device;
    return nullptr;
}

PlatformHID::Handle FakeHID::Open(const std::string& path)
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    const auto found = mDevices.find(path);
    if (found == mDevices.end() || !found->second->plugged || found->second->openFails)
        return nullptr;
    auto open = std::make_unique<OpenDevice>();
    open->device = found->second.get();
    ++open->device->openHandles;
    mHandles.push_back(std::move(open));
    return mHandles.back().get();
}

void FakeHID::Close(Handle device)
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    // The open flag makes a second close do nothing, so the device's count is not lowered twice.
    for (const std::unique_ptr<OpenDevice>& open : mHandles)
        if (open.get() == device && open->open)
        {
            open->open = false;
            --open->device->openHandles;
        }
}

bool FakeHID::Write(Handle handle, const unsigned char* report, std::size_t length)
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    Device* device = DeviceOf(handle);
    if (!device)
        return false;
    const std::vector<unsigned char> bytes(report, report + length);
    // Recorded before the checks, so tests also see writes that fail.
    device->written.push_back(bytes);
    // A report is the payload plus one leading byte: 9 bytes for an SP1, 65 for an SP2. Answer
    // relies on this when it reads bytes 1 to 3.
    if (!device->plugged || length != device->Payload() + 1)
        return false;
    // Only writes of the right length to a plugged device use up a scripted failure.
    if (device->failWrites > 0)
    {
        --device->failWrites;
        return false;
    }
    if (!device->silent)
        Answer(*device, bytes);
    return true;
}

void FakeHID::Answer(Device& device, const std::vector<unsigned char>& report)
{
    if (device.firmwareMode)
    {
        // A record is 32 data bytes (four SP1 reports, one SP2 report) and
        // its check byte in a report of its own.
        const int reportsPerRecord = device.productID == kSP2 ? 2 : 5;
        // The last report of each record triggers the echo: the 5th, 10th and so on for an SP1,
        // every second one for an SP2. Nothing here leaves firmware mode.
        if (++device.firmwareReports % reportsPerRecord == 0)
            device.Queue({device.echo ? *device.echo : report[1]});
        return;
    }
    const std::uint8_t command = report[1];
    // Scans come before the fixed commands, so a test that adds an entry under a code such as 0x01
    // replaces that reply.
    const auto scan = device.scans.find(command);
    if (scan != device.scans.end())
    {
        device.Queue(scan->second);
        return;
    }
    switch (command)
    {
    case 0x01:
        device.Queue(std::vector<unsigned char>(device.information.begin(), device.information.end()));
        break;
    case 0x02:
        device.Queue(device.wavelengthTable);
        break;
    case 0x05:
        device.Queue(device.wavelengthTable2nm);
        break;
    case 0x04:
        device.integrationTime = {report[2], report[3]};
        device.Queue({0x04});
        break;
    case 0x41:
    case 0x42:
    case 0x43:
        // Codes 0x41 to 0x43 map to indexes 0 to 2; a non-zero argument means on.
        device.lamps[command - 0x41] = report[2] != 0;
        device.Queue({command});
        break;
    case 0xF3:
        device.firmwareMode = true;
        // Record counting starts afresh, so the next report written is the first of a record.
        device.firmwareReports = 0;
        device.Queue({0xF3, 0x00});
        break;
    // An unknown command gets no reply, though the write still succeeds.
    default:
        break;
    }
}

// Answers -1 for a closed handle or an unplugged device, 0 when nothing arrived, otherwise the
// number of bytes copied.
int FakeHID::Read(Handle handle, unsigned char* buffer, std::size_t size, int timeoutMs)
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    Device* device = DeviceOf(handle);
    if (!device)
        return -1;
    device->readTimeouts.push_back(timeoutMs);
    if (timeoutMs > 0)
        device->readPriorities.push_back(GQZTThread::OSGetCurrentThreadPriority());
    if (!device->plugged)
        return -1;
    // Scripted time-outs are for reads that wait, not for flushing.
    if (timeoutMs > 0 && device->timeoutReads > 0)
    {
        --device->timeoutReads;
        return 0;
    }
    if (device->input.empty())
        return 0;
    const std::vector<unsigned char> report = device->input.front();
    // The whole report is removed even when the buffer is smaller: a 4-byte read of an 8-byte
    // report loses the other 4.
    device->input.pop_front();
    const std::size_t n = std::min(size, report.size());
    std::copy(report.begin(), report.begin() + static_cast<long>(n), buffer);
    return static_cast<int>(n);
}

bool FakeHID::GetAttributes(Handle handle, unsigned& vendorID, unsigned& productID)
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    Device* device = DeviceOf(handle);
    // Unplugging does not matter here or for the two strings; only the scripted flags and a closed
    // handle make them fail.
    if (!device || device->attributesFail)
        return false;
    vendorID = device->vendorID;
    productID = device->productID;
    return true;
}

bool FakeHID::GetProductString(Handle handle, std::wstring& text)
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    Device* device = DeviceOf(handle);
    if (!device || device->productStringFails)
        return false;
    text = device->productString;
    return true;
}

bool FakeHID::GetManufacturerString(Handle handle, std::wstring& text)
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    Device* device = DeviceOf(handle);
    if (!device || device->manufacturerStringFails)
        return false;
    text = device->manufacturerString;
    return true;
}

int FakeHID::OpenHandles() const
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    int open = 0;
    // Unplugged devices count too, so a handle left open after unplugging still shows.
    for (const auto& device : mDevices)
        open += device.second->openHandles;
    return open;
}
