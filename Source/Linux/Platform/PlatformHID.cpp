/*
 * Passes device calls to hidapi, after screening out null handles, null buffers and zero lengths,
 * so hidapi is not called with those. Callers reach the object through Get, which falls back to
 * the built-in one while nothing is installed. Open starts the library on first use, and the
 * handle it returns is a hid_device that the other methods cast back.
 */
#include "PlatformHID.h"

#include "GTextUtils.h"
#include "GUtils.h"

#include <hidapi.h>

#include <atomic>
#include <mutex>
#include <utility>

namespace
{
// Room for a device's strings, terminator included.
const std::size_t kStringRoom = 256;

PlatformHID sHidapi;
std::atomic<PlatformHID*> sInstalled{nullptr};

bool Started()
{
    static std::once_flag once;
    static bool started = false;
    // One attempt serves the whole process: a failed start is traced once and remembered, and
    // later opens return null without a retry.
    std::call_once(once,
                   []
                   {
                       started = hid_init() == 0;
                       if (!started)
                           GUtils::Trace(L"hidapi could not be started", __FILE__, "PlatformHID::Open",
                                         __LINE__);
                   });
    return started;
}

hid_device* DeviceOf(PlatformHID::Handle device)
{
    return static_cast<hid_device*>(device);
}

bool ReadString(int (*read)(hid_device*, wchar_t*, std::size_t), PlatformHID::Handle device,
                std::wstring& text)
{
    // Cleared before any check, so a failed read leaves the text empty rather than holding an
    // earlier string.
    text.clear();
    if (!device)
        return false;
    wchar_t buffer[kStringRoom] = {};
    if (read(DeviceOf(device), buffer, kStringRoom) != 0)
        return false;
    // A string that fills the buffer may come without a terminator; at most 255 characters
    // survive.
    buffer[kStringRoom - 1] = 0;
    text = buffer;
    return true;
}
} // namespace

PlatformHID::~PlatformHID() = default;

PlatformHID::Handle PlatformHID::Open(const std::string& path)
{
    if (path.empty() || !Started())
        return nullptr;
    hid_device* device = hid_open_path(path.c_str());
    if (!device)
        GUtils::Trace(L"HID device " + GTextUtils::ConvertNarrowToWide(path) +
                          L" cannot be opened: is the udev rule installed?",
                      __FILE__, "PlatformHID::Open", __LINE__);
    return device;
}

void PlatformHID::Close(Handle device)
{
    if (device)
        hid_close(DeviceOf(device));
}

bool PlatformHID::Write(Handle device, const unsigned char* report, std::size_t length)
{
    if (!device || !report || length == 0)
        return false;
    // A failure (-1) and a short write both differ from the length, which counts the id byte.
    return hid_write(DeviceOf(device), report, length) == static_cast<int>(length);
}

int PlatformHID::Read(Handle device, unsigned char* buffer, std::size_t size, int timeoutMs)
{
    if (!device || !buffer || size == 0)
        return -1;
    // hidapi takes a negative time-out as waiting without end; here it becomes 0, a plain poll.
    const int read = hid_read_timeout(DeviceOf(device), buffer, size, timeoutMs < 0 ? 0 : timeoutMs);
    return read < 0 ? -1 : read;
}

bool PlatformHID::GetAttributes(Handle device, unsigned& vendorID, unsigned& productID)
{
    if (!device)
        return false;
    // The info belongs to the open device, so it is not freed here.
    const hid_device_info* info = hid_get_device_info(DeviceOf(device));
    if (!info)
        return false;
    vendorID = info->vendor_id;
    productID = info->product_id;
    return true;
}

bool PlatformHID::GetProductString(Handle device, std::wstring& text)
{
    return ReadString(hid_get_product_string, device, text);
}

bool PlatformHID::GetManufacturerString(Handle device, std::wstring& text)
{
    return ReadString(hid_get_manufacturer_string, device, text);
}

PlatformHID& PlatformHID::Get()
{
    PlatformHID* installed = sInstalled.load();
    return installed ? *installed : sHidapi;
}

PlatformHID* PlatformHID::Install(PlatformHID* hid)
{
    return sInstalled.exchange(hid);
}
