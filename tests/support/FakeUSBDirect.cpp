/*
 * Answers USB requests from in-memory spectrometers, so a caller sees the replies, timeouts and
 * failures a test has set up. Plug fills the device map, Open hands out a handle onto an entry,
 * and the request methods resolve that handle through DeviceOf first. An OUT bulk transfer goes to
 * Command, which leaves bytes in the device's reply or spectrum buffer; later IN transfers drain
 * them, so a command must come before its read. One recursive mutex guards the maps, the handles
 * and the request handling.
 */
#include "FakeUSBDirect.h"

#include <algorithm>
#include <cstring>

namespace
{
// The byte that ends every spectrum.
const unsigned char kSpectrumEnd = 0x69;

bool IsUSB4000(std::uint16_t product)
{
    // These two products choose the byte order, endpoints and pixel count used below; every other
    // product is treated as the USB2000 family.
    return product == 0x1022 || product == 0x1012;
}

// The reply is 18 bytes whatever the text: the command byte, the slot, then 16 bytes of text.
// Longer text is cut at 16 and shorter text is followed by zeros.
std::vector<unsigned char> InformationReply(std::uint8_t slot, const std::string& text)
{
    std::vector<unsigned char> reply(18, 0);
    reply[0] = 0x05;
    reply[1] = slot;
    std::copy(text.begin(), text.begin() + static_cast<long>(std::min<std::size_t>(text.size(), 16)), reply.begin() + 2);
    return reply;
}

// The spectrum bytes of a family, its end byte last.
std::vector<unsigned char> Encode(const std::vector<std::uint16_t>& pixels, bool usb4000, int raw)
{
    // Two bytes per pixel and one for the end byte: 2048 raw pixels give 4097 bytes and 3840 give
    // 7681. Pixels missing from a short list stay zero, and extra ones are ignored.
    std::vector<unsigned char> bytes(2 * static_cast<std::size_t>(raw) + 1, 0);
    for (int i = 0; i < raw && i < static_cast<int>(pixels.size()); ++i)
    {
        const std::uint16_t value = pixels[static_cast<std::size_t>(i)];
        if (usb4000)
        {
            bytes[2 * static_cast<std::size_t>(i)] = static_cast<unsigned char>(value & 0xFF);
            bytes[2 * static_cast<std::size_t>(i) + 1] = static_cast<unsigned char>(value >> 8);
        }
        else
        {
            // Each block of 64 pixels takes 128 bytes, the low bytes first. Pixel 70 is in block 1
            // at position 6, so its low byte goes to 134 and its high byte to 198.
            const std::size_t block = static_cast<std::size_t>(i / 64), within = static_cast<std::size_t>(i % 64);
            bytes[block * 128 + within] = static_cast<unsigned char>(value & 0xFF);
            bytes[block * 128 + 64 + within] = static_cast<unsigned char>(value >> 8);
        }
    }
    bytes.back() = kSpectrumEnd;
    return bytes;
}
} // namespace

// Transfers are logged before their outcome is decided, so writes that failed or timed out are in
// this list too.
std::vector<std::vector<unsigned char>> FakeUSBDirect::Device::Sent() const
{
    std::vector<std::vector<unsigned char>> sent;
    for (const Request& request : log)
        if (request.kind == "out")
            sent.push_back(request.bytes);
    return sent;
}

// The size is what the caller asked for, not what the device delivered.
std::vector<std::pair<std::uint8_t, std::size_t>> FakeUSBDirect::Device::Received() const
{
    std::vector<std::pair<std::uint8_t, std::size_t>> received;
    for (const Request& request : log)
        if (request.kind == "in")
            received.emplace_back(request.endpoint, request.size);
    return received;
}

int FakeUSBDirect::Device::RawPixels() const
{
    return USB4000Family() ? 3840 : 2048;
}

bool FakeUSBDirect::Device::USB4000Family() const
{
    return IsUSB4000(productID);
}

FakeUSBDirect::Device& FakeUSBDirect::Plug(const std::string& path, std::uint16_t productID,
                                           const std::string& serialNumber)
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    auto device = std::make_unique<Device>();
    device->path = path;
    device->productID = productID;
    device->serialNumber = serialNumber;
    // BulkTransfer refuses addresses that are not in this list, so a test can take an endpoint
    // away by editing it.
    if (IsUSB4000(productID))
        device->endpoints = {{0x01, 2, 64}, {0x82, 2, 512}, {0x86, 2, 512}, {0x81, 2, 512}};
    else
        device->endpoints = {{0x02, 2, 64}, {0x87, 2, 64}, {0x82, 2, 64}};
    device->pixels.resize(static_cast<std::size_t>(device->RawPixels()));
    for (std::size_t i = 0; i < device->pixels.size(); ++i)
        device->pixels[i] = static_cast<std::uint16_t>(1000 + i % 100);
    Device& plugged = *device;
    // Plugging at a path already in use destroys the earlier device, and with it the references
    // and open handles that point to it.
    mDevices[path] = std::move(device);
    return plugged;
}

// Throws std::out_of_range when nothing was ever plugged in at the path.
FakeUSBDirect::Device& FakeUSBDirect::At(const std::string& path)
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    return *mDevices.at(path);
}

void FakeUSBDirect::Unplug(const std::string& path)
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    // The entry stays in the map, so open handles still resolve and their requests answer
    // kErrorNoDevice. At locks the mutex a second time here, which is why it must be recursive.
    At(path).plugged = false;
}

// Call with mLock held. The handle is only compared with the stored addresses and not
// dereferenced, so a null, unknown or closed handle simply gives nullptr.
FakeUSBDirect::Device* FakeUSBDirect::DeviceOf(Handle handle) const
{
    for (const std::unique_ptr<OpenDevice>& open : mHandles)
        if (open.get() == handle && open->open)
            return open->device;
    return nullptr;
}

// A productID of 0 matches every product of the vendor. Unplugged devices are left out, and the
// list stops growing at capacity.
std::vector<std::string> FakeUSBDirect::List(std::uint16_t vendorID, std::uint16_t productID, std::size_t capacity)
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    std::vector<std::string> nodes;
    // The map's order is the nodes' order, which is bus order.
    for (const auto& device : mDevices)
        if (nodes.size() < capacity && device.second->plugged && device.second->vendorID == vendorID &&
            (productID == 0 || device.second->productID == productID))
            nodes.push_back(device.first);
    return nodes;
}

PlatformUSBDirect::Handle FakeUSBDirect::Open(const std::string& path, int* result)
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    const auto found = mDevices.find(path);
    if (found == mDevices.end() || !found->second->plugged || found->second->openFails)
    {
        // A missing or unplugged device reports kErrorNotFound even if openFails is set;
        // kErrorAccess is for a device that is present but refuses to open.
        if (result)
            *result = found == mDevices.end() || !found->second->plugged ? kErrorNotFound : kErrorAccess;
        return nullptr;
    }
    auto open = std::make_unique<OpenDevice>();
    open->device = found->second.get();
    ++open->device->openHandles;
    // The vector owns each OpenDevice through a pointer, so a handle's address stays the same when
    // the vector grows.
    mHandles.push_back(std::move(open));
    if (result)
        *result = kSuccess;
    return mHandles.back().get();
}

void FakeUSBDirect::Close(Handle handle)
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    for (const std::unique_ptr<OpenDevice>& open : mHandles)
        if (open.get() == handle && open->open)
        {
            // The closed entry is kept, so its address is not reused for a later handle. Closing
            // twice finds it no longer open and does not lower the count again.
            open->open = false;
            --open->device->openHandles;
        }
}

int FakeUSBDirect::GetDeviceDescriptor(Handle handle, unsigned char* buffer, std::size_t size, int* transferred)
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    if (transferred)
        *transferred = 0;
    Device* device = DeviceOf(handle);
    if (!device)
        return kErrorNotFound;
    // Logged before the plugged check, so requests made after an unplug are recorded as well.
    if (device->logging)
        device->log.push_back({"descriptor", 0, {}, size, 0, 0});
    if (!device->plugged)
        return device->lastResult = kErrorNoDevice;
    // The IDs go low byte first: vendor 0x2457 is sent as 0x57, 0x24. Changing descriptorLength
    // alters only the first byte; up to 18 bytes are still copied.
    const unsigned char descriptor[18] = {device->descriptorLength,
                                          1,
                                          0x00,
                                          0x02,
                                          0xFF,
                                          0,
                                          0,
                                          64,
                                          static_cast<unsigned char>(device->vendorID & 0xFF),
                                          static_cast<unsigned char>(device->vendorID >> 8),
                                          static_cast<unsigned char>(device->productID & 0xFF),
                                          static_cast<unsigned char>(device->productID >> 8),
                                          0x00,
                                          0x02,
                                          1,
                                          2,
                                          0,
                                          1};
    const std::size_t n = std::min<std::size_t>(size, sizeof descriptor);
    std::memcpy(buffer, descriptor, n);
    if (transferred)
        *transferred = static_cast<int>(n);
    return device->lastResult = kSuccess;
}

int FakeUSBDirect::GetEndpoints(Handle handle, std::vector<Endpoint>& endpoints)
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    // Cleared first, so a failed call leaves the caller with an empty list. This method neither
    // logs nor touches lastResult.
    endpoints.clear();
    Device* device = DeviceOf(handle);
    if (!device)
        return kErrorNotFound;
    if (!device->plugged)
        return kErrorNoDevice;
    endpoints = device->endpoints;
    return kSuccess;
}

int FakeUSBDirect::GetStringDescriptor(Handle handle, std::uint8_t index, std::uint16_t language,
                                       unsigned char* buffer, std::size_t size, int* transferred)
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    if (transferred)
        *transferred = 0;
    Device* device = DeviceOf(handle);
    if (!device)
        return kErrorNotFound;
    if (device->logging)
        device->log.push_back({"string", 0, {}, size, index, language});
    if (!device->plugged)
        return device->lastResult = kErrorNoDevice;
    // Index 0 and any index above 2 fail like a device whose strings are switched off. The
    // language is logged but does not change the answer.
    if (device->stringsFail || (index != 1 && index != 2))
        return device->lastResult = kErrorPipe;
    const std::wstring& text = index == 1 ? device->manufacturer : device->product;
    // The length byte counts the two header bytes and two bytes per character, so the 16
    // characters of the default manufacturer give 34.
    std::vector<unsigned char> descriptor = {static_cast<unsigned char>(2 + 2 * text.size()), 3};
    for (wchar_t c : text)
    {
        descriptor.push_back(static_cast<unsigned char>(c & 0xFF));
        descriptor.push_back(static_cast<unsigned char>((c >> 8) & 0xFF));
    }
    const std::size_t n = std::min(size, descriptor.size());
    std::memcpy(buffer, descriptor.data(), n);
    if (transferred)
        *transferred = static_cast<int>(n);
    return device->lastResult = kSuccess;
}

// Runs under the lock BulkTransfer holds. A new reply replaces an unread one, since replies are
// not queued, and unknown commands change nothing.
void FakeUSBDirect::Command(Device& device, const std::vector<unsigned char>& bytes)
{
    if (bytes.empty())
        return;
    const bool usb4000 = device.USB4000Family();
    switch (bytes[0])
    {
    case 0x01:
        ++device.initializations;
        // A USB2000 sends a spectrum after start-up.
        if (!usb4000)
        {
            device.spectrum = Encode(device.pixels, false, device.RawPixels());
            device.spectrumAt = 0;
        }
        break;
    case 0x02:
        device.integrationTime = bytes;
        break;
    case 0x03:
        device.strobe = bytes;
        break;
    case 0x05:
    {
        // Slots outside 0 to 4 and 17 answer with empty text, not an error.
        const std::uint8_t slot = bytes.size() > 1 ? bytes[1] : 0;
        std::string text;
        if (slot == 0)
        {
            text = device.serialNumber;
            // Queued replies go first, one per read, and then the real serial number again.
            // Command 0x08 draws from the same queue.
            if (!device.serialReplies.empty())
            {
                text = device.serialReplies.front();
                device.serialReplies.pop_front();
            }
        }
        else if (slot >= 1 && slot <= 4)
            text = device.coefficients[slot - 1];
        else if (slot == 17)
            text = device.badPixelCount;
        device.reply = InformationReply(slot, text);
        break;
    }
    case 0x08:
    {
        std::string text = device.serialNumber;
        if (!device.serialReplies.empty())
        {
            text = device.serialReplies.front();
            device.serialReplies.pop_front();
        }
        // Unlike slot 0, this reply has no header: 17 bytes of text from the first byte on, zero
        // filled.
        device.reply.assign(17, 0);
        std::copy(text.begin(), text.begin() + static_cast<long>(std::min<std::size_t>(text.size(), 17)),
                  device.reply.begin());
        break;
    }
    case 0x09:
        // Encoding is repeated only when the pixels differ from those last encoded, so a test may
        // change them between spectra.
        if (device.encoded.empty() || device.encodedPixels != device.pixels)
        {
            device.encoded = Encode(device.pixels, usb4000, device.RawPixels());
            device.encodedPixels = device.pixels;
        }
        device.spectrum = device.encoded;
        // Starting over drops whatever was unread of the previous spectrum.
        device.spectrumAt = 0;
        break;
    case 0x6D:
    {
        // The second byte is an offset in steps of 64, so 0, 64, 128 and 192 select blocks 0 to 3.
        const std::size_t block = bytes.size() > 1 ? bytes[1] / 64 : 0;
        std::vector<std::uint16_t> list = device.badPixels;
        if (!device.badPixelReplies.empty())
        {
            list = device.badPixelReplies.front();
            // The queued list must serve all four blocks, so it is removed only when the last one
            // is read.
            if (block == 3)
                device.badPixelReplies.pop_front();
        }
        // Padding to 128 entries lets every block be filled. Each block holds 32 entries, so entry
        // 40 is in block 1 at bytes 16 and 17.
        list.resize(128, 0);
        device.reply.assign(64, 0);
        for (std::size_t i = 0; i < 32; ++i)
        {
            device.reply[2 * i] = static_cast<unsigned char>(list[block * 32 + i] & 0xFF);
            device.reply[2 * i + 1] = static_cast<unsigned char>(list[block * 32 + i] >> 8);
        }
        break;
    }
    case 0xFE:
    {
        device.reply.assign(16, 0);
        const int pixels = device.RawPixels();
        // 2048 is sent as 0x08, 0x00 by the USB2000 family, and 3840 as 0x00, 0x0F by the USB4000
        // family.
        device.reply[0] = static_cast<unsigned char>(usb4000 ? pixels & 0xFF : pixels >> 8);
        device.reply[1] = static_cast<unsigned char>(usb4000 ? pixels >> 8 : pixels & 0xFF);
        device.reply[14] = device.highSpeed ? 0x80 : 0x00;
        break;
    }
    default:
        break;
    }
}

int FakeUSBDirect::BulkTransfer(Handle handle, std::uint8_t endpoint, unsigned char* buffer, std::size_t size,
                                int* transferred, unsigned timeoutMs)
{
    (void)timeoutMs;
    std::lock_guard<std::recursive_mutex> lock(mLock);
    if (transferred)
        *transferred = 0;
    Device* device = DeviceOf(handle);
    if (!device)
        return kErrorNotFound;
    const bool in = (endpoint & 0x80) != 0;
    if (device->logging)
        device->log.push_back({in ? "in" : "out", endpoint,
                               in ? std::vector<unsigned char>() : std::vector<unsigned char>(buffer, buffer + size),
                               size, 0, 0});
    if (!device->plugged)
        return device->lastResult = kErrorNoDevice;
    // Scripted failures are used up before scripted timeouts, one per matching transfer. They come
    // ahead of Command, so a write that fails this way has no effect on the device.
    const bool scripted = device->failEndpoint == 0 || device->failEndpoint == endpoint;
    if (scripted && device->failTransfers > 0)
    {
        --device->failTransfers;
        return device->lastResult = kErrorPipe;
    }
    if (scripted && device->timeoutTransfers > 0)
    {
        --device->timeoutTransfers;
        return device->lastResult = kErrorTimeout;
    }
    const bool known = std::any_of(device->endpoints.begin(), device->endpoints.end(),
                                   [&](const Endpoint& e) { return e.address == endpoint; });
    if (!known)
        return device->lastResult = kErrorNotFound;
    if (!in)
    {
        Command(*device, std::vector<unsigned char>(buffer, buffer + size));
        if (transferred)
            *transferred = static_cast<int>(size);
        return device->lastResult = kSuccess;
    }
    // The reply endpoint answers the last command; the spectrum endpoints
    // share the spectrum being sent.
    const std::uint8_t replyEndpoint = device->USB4000Family() ? 0x81 : 0x87;
    std::size_t n = 0;
    if (endpoint == replyEndpoint)
    {
        n = std::min(size, device->reply.size());
        std::memcpy(buffer, device->reply.data(), n);
        // A reply is given once: a read shorter than the reply loses the rest.
        device->reply.clear();
    }
    else
    {
        // All other IN endpoints advance one shared position. After 2048 bytes read on 0x86, a
        // read on 0x82 goes on with byte 2048, the low byte of pixel 1024 in the USB4000 layout.
        const std::size_t left = device->spectrum.size() - std::min(device->spectrumAt, device->spectrum.size());
        n = std::min(size, left);
        std::memcpy(buffer, device->spectrum.data() + device->spectrumAt, n);
        device->spectrumAt += n;
    }
    // With nothing pending the read times out at once; the caller's timeout is not waited for.
    if (n == 0)
        return device->lastResult = kErrorTimeout;
    if (transferred)
        *transferred = static_cast<int>(n);
    return device->lastResult = kSuccess;
}

// An unknown or closed handle gives false and leaves result as it was.
bool FakeUSBDirect::LastResult(Handle handle, int& result)
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    Device* device = DeviceOf(handle);
    if (!device)
        return false;
    result = device->lastResult;
    return true;
}

// Counts handles on unplugged devices too, so a test can check that its code closed everything.
int FakeUSBDirect::OpenHandles() const
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    int open = 0;
    for (const auto& device : mDevices)
        open += device.second->openHandles;
    return open;
}
