/*
 * Lists, opens and drives USB devices through libusb, with each open device kept in a table under
 * its handle. List and Open work from one shared context, and Open adds a device to the table once
 * interface 0 is claimed. Calls on a handle look it up through Find and hold a shared reference
 * while they work, so Close on another thread cannot free the device under them. Most of them also
 * store their outcome in the device, where LastResult reads it. The table has a lock, which is not
 * held during transfers.
 */
#include "PlatformUSBDirect.h"

#include "GCheckedNumbers.h"
#include "GTextUtils.h"
#include "GUtils.h"

#include <libusb.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <utility>

// libusb's results are returned to callers unconverted, so the class's own codes must equal
// libusb's. A mismatch stops the build here.
static_assert(PlatformUSBDirect::kErrorIO == LIBUSB_ERROR_IO);
static_assert(PlatformUSBDirect::kErrorInvalidParameter == LIBUSB_ERROR_INVALID_PARAM);
static_assert(PlatformUSBDirect::kErrorAccess == LIBUSB_ERROR_ACCESS);
static_assert(PlatformUSBDirect::kErrorNoDevice == LIBUSB_ERROR_NO_DEVICE);
static_assert(PlatformUSBDirect::kErrorNotFound == LIBUSB_ERROR_NOT_FOUND);
static_assert(PlatformUSBDirect::kErrorBusy == LIBUSB_ERROR_BUSY);
static_assert(PlatformUSBDirect::kErrorTimeout == LIBUSB_ERROR_TIMEOUT);
static_assert(PlatformUSBDirect::kErrorOverflow == LIBUSB_ERROR_OVERFLOW);
static_assert(PlatformUSBDirect::kErrorPipe == LIBUSB_ERROR_PIPE);
static_assert(PlatformUSBDirect::kErrorInterrupted == LIBUSB_ERROR_INTERRUPTED);
static_assert(PlatformUSBDirect::kErrorNoMemory == LIBUSB_ERROR_NO_MEM);
static_assert(PlatformUSBDirect::kErrorNotSupported == LIBUSB_ERROR_NOT_SUPPORTED);
static_assert(PlatformUSBDirect::kErrorOther == LIBUSB_ERROR_OTHER);

namespace
{
// The interface every device is driven through.
const int kInterface = 0;
// The deepest port path USB allows.
const int kMaxPortDepth = 7;

// One libusb context for the life of the process.
libusb_context* Context()
{
    static std::once_flag once;
    static libusb_context* context = nullptr;
    // The start is tried once. If it fails, the context stays null for the rest of the process:
    // List then returns nothing, and Open and GetEndpointsOf answer kErrorNotFound.
    std::call_once(once,
                   []
                   {
                       if (libusb_init(&context) != 0)
                       {
                           context = nullptr;
                           GUtils::Trace(L"libusb could not be started", __FILE__, "PlatformUSBDirect", __LINE__);
                       }
                   });
    return context;
}

// An open device. It closes when the last user lets it go: the table, or a
// call still running when it was closed.
struct DirectDevice
{
    libusb_device_handle* handle = nullptr;
    // Set after the claim has succeeded, so a device whose claim failed is closed without
    // releasing an interface it does not hold.
    bool claimed = false;
    // Atomic because calls on several threads may use one device at the same time; the last to
    // finish leaves its result here.
    std::atomic<int> lastResult{0};

    ~DirectDevice()
    {
        // The release needs the open handle, so it comes before the close.
        if (claimed)
            libusb_release_interface(handle, kInterface);
        if (handle)
            libusb_close(handle);
    }

    // Keeps a call's result as the device's last one.
    int Result(int result)
    {
        lastResult = result;
        return result;
    }
};

PlatformUSBDirect sLibusb;
std::atomic<PlatformUSBDirect*> sInstalled{nullptr};

std::mutex sOpenLock;
// The key is the address of the DirectDevice itself. Handles coming from callers are compared with
// the keys and not dereferenced, so a null one simply finds nothing.
std::map<PlatformUSBDirect::Handle, std::shared_ptr<DirectDevice>> sOpen; // under sOpenLock

// Returns a shared reference taken under the lock. Callers must keep it until their libusb call
// has returned, since it is what keeps the handle open if Close runs meanwhile.
std::shared_ptr<DirectDevice> Find(PlatformUSBDirect::Handle device)
{
    std::lock_guard<std::mutex> lock(sOpenLock);
    const auto found = sOpen.find(device);
    return found == sOpen.end() ? nullptr : found->second;
}

// "/dev/bus/usb/BBB/DDD": the bus number and the device address.
bool ParseNode(const std::string& path, unsigned& bus, unsigned& address)
{
    int consumed = 0;
    // %n stores how many characters were read and does not count towards the 2. For
    // "/dev/bus/usb/001/004" that is 20, the whole path; with one more character at the end the
    // sizes differ and the path is refused.
    if (std::sscanf(path.c_str(), "/dev/bus/usb/%3u/%3u%n", &bus, &address, &consumed) != 2)
        return false;
    return static_cast<std::size_t>(consumed) == path.size() && bus > 0 && bus <= 255 && address > 0 &&
           address <= 255;
}

std::string NodeOf(unsigned bus, unsigned address)
{
    return "/dev/bus/usb/" + GCheckedNumbers::Digits(bus, 10, 3) + "/" + GCheckedNumbers::Digits(address, 10, 3);
}

int Length(std::size_t size)
{
    // Caps the size at INT_MAX where a plain cast could turn negative; the rest of a larger buffer
    // is left unused.
    return size > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(size);
}
} // namespace

PlatformUSBDirect::~PlatformUSBDirect() = default;

std::vector<std::string> PlatformUSBDirect::List(std::uint16_t vendorID, std::uint16_t productID,
                                                 std::size_t capacity)
{
    std::vector<std::string> nodes;
    libusb_context* context = Context();
    if (!context || capacity == 0)
        return nodes;
    libusb_device** devices = nullptr;
    const ssize_t count = libusb_get_device_list(context, &devices);
    if (count < 0)
        return nodes;
    // Bus number, port path, address.
    typedef std::tuple<unsigned, std::vector<std::uint8_t>, unsigned> Place;
    // Tuples compare from left to right, so the port path decides within a bus and the address
    // comes last. On bus 1, ports {1, 4} sort before {2} even if the device on {2} has the lower
    // address.
    std::vector<Place> places;
    for (ssize_t i = 0; i < count; ++i)
    {
        libusb_device_descriptor descriptor{};
        // Devices whose descriptor cannot be read are skipped like those that do not match. A
        // product of 0 matches any product, while a vendor of 0 has no such meaning.
        if (libusb_get_device_descriptor(devices[i], &descriptor) != 0 || descriptor.idVendor != vendorID ||
            (productID != 0 && descriptor.idProduct != productID))
            continue;
        std::array<std::uint8_t, kMaxPortDepth> ports{};
        const int depth = libusb_get_port_numbers(devices[i], ports.data(), kMaxPortDepth);
        // A negative depth is a libusb error and gives an empty port path, so the device is still
        // listed, ahead of the others on its bus that have a path.
        places.emplace_back(libusb_get_bus_number(devices[i]),
                            std::vector<std::uint8_t>(ports.begin(), ports.begin() + std::max(depth, 0)),
                            libusb_get_device_address(devices[i]));
    }
    // The 1 also drops the list's reference to each device. By now places holds plain numbers and
    // no device pointers.
    libusb_free_device_list(devices, 1);
    std::sort(places.begin(), places.end());
    for (const Place& place : places)
    {
        // The limit applies after sorting, so the first devices in bus order are kept, not the
        // first ones libusb happened to list.
        if (nodes.size() >= capacity)
            break;
        nodes.push_back(NodeOf(std::get<0>(place), std::get<2>(place)));
    }
    return nodes;
}

PlatformUSBDirect::Handle PlatformUSBDirect::Open(const std::string& path, int* result)
{
    int ignored = 0;
    // Lets the code below set the error without asking each time whether the caller wanted it.
    int& answer = result ? *result : ignored;
    // Stands for a missing context, a path that does not parse and a node with no device behind
    // it.
    answer = kErrorNotFound;
    unsigned bus = 0, address = 0;
    libusb_context* context = Context();
    if (!context || !ParseNode(path, bus, address))
        return nullptr;
    libusb_device** devices = nullptr;
    const ssize_t count = libusb_get_device_list(context, &devices);
    if (count < 0)
    {
        // A negative count is itself a libusb error code.
        answer = static_cast<int>(count);
        return nullptr;
    }
    libusb_device_handle* handle = nullptr;
    for (ssize_t i = 0; i < count; ++i)
        if (libusb_get_bus_number(devices[i]) == bus && libusb_get_device_address(devices[i]) == address)
        {
            // The opened handle keeps its own reference to the device, so the list can be freed
            // straight after.
            answer = libusb_open(devices[i], &handle);
            break;
        }
    libusb_free_device_list(devices, 1);
    if (!handle)
    {
        if (answer == kErrorAccess)
            GUtils::Trace(L"USB device " + GTextUtils::ConvertNarrowToWide(path) +
                              L": no access: is the udev rule installed?",
                          __FILE__, "PlatformUSBDirect::Open", __LINE__);
        if (answer == kSuccess)
            answer = kErrorNotFound;
        return nullptr;
    }
    // From here the DirectDevice owns the handle, and each return that does not put it in the
    // table closes it.
    auto device = std::make_shared<DirectDevice>();
    device->handle = handle;
    // A kernel driver bound to the interface gives it up while the program
    // holds it, and gets it back when the program lets it go.
    libusb_set_auto_detach_kernel_driver(handle, 1);
    // The detach setting has to come first because libusb acts on it during the claim.
    answer = libusb_claim_interface(handle, kInterface);
    if (answer != kSuccess)
        return nullptr; // closed with the device
    device->claimed = true;
    // Read before the move below empties the pointer. The same address serves as both the key and
    // the caller's handle.
    Handle opened = device.get();
    std::lock_guard<std::mutex> lock(sOpenLock);
    sOpen[opened] = std::move(device);
    return opened;
}

void PlatformUSBDirect::Close(Handle device)
{
    // Declared outside the inner block so that it is destroyed after the lock is released; other
    // devices can be looked up while this one closes.
    std::shared_ptr<DirectDevice> leaving;
    {
        std::lock_guard<std::mutex> lock(sOpenLock);
        const auto found = sOpen.find(device);
        // A handle already closed is no longer in the table, so closing it a second time does
        // nothing.
        if (found == sOpen.end())
            return;
        leaving = std::move(found->second);
        sOpen.erase(found);
    }
    // Closed here, outside the lock, unless a call still holds it.
}

int PlatformUSBDirect::GetDeviceDescriptor(Handle device, unsigned char* buffer, std::size_t size,
                                           int* transferred)
{
    // Cleared before the first check, so every early return reports 0 bytes.
    if (transferred)
        *transferred = 0;
    const std::shared_ptr<DirectDevice> open = Find(device);
    if (!open)
        return kErrorNotFound;
    if (!buffer)
        return open->Result(kErrorInvalidParameter);
    // A non-negative answer is the number of bytes received. It goes to *transferred, while the
    // call itself returns kSuccess and not the count.
    const int read = libusb_get_descriptor(open->handle, LIBUSB_DT_DEVICE, 0, buffer, Length(size));
    if (read < 0)
        return open->Result(read);
    if (transferred)
        *transferred = read;
    return open->Result(kSuccess);
}

// Reads the configuration that libusb already holds and sends nothing to the device, so the
// device's last result stays as it was.
int PlatformUSBDirect::GetEndpoints(Handle device, std::vector<Endpoint>& endpoints)
{
    endpoints.clear();
    const std::shared_ptr<DirectDevice> open = Find(device);
    if (!open)
        return kErrorNotFound;
    libusb_config_descriptor* config = nullptr;
    const int got = libusb_get_active_config_descriptor(libusb_get_device(open->handle), &config);
    if (got != 0 || !config)
        return got != 0 ? got : kErrorNotFound;
    int answer = kErrorNotFound;
    for (int i = 0; i < config->bNumInterfaces; ++i)
    {
        const libusb_interface& interface = config->interface[i];
        // Matched by the interface's own number, since its position in the array need not be the
        // same. The endpoints are those of the first alternate setting.
        if (interface.num_altsetting <= 0 || interface.altsetting[0].bInterfaceNumber != kInterface)
            continue;
        const libusb_interface_descriptor& setting = interface.altsetting[0];
        for (int e = 0; e < setting.bNumEndpoints; ++e)
        {
            Endpoint endpoint;
            endpoint.address = setting.endpoint[e].bEndpointAddress;
            endpoint.attributes = setting.endpoint[e].bmAttributes;
            endpoint.maxPacketSize = setting.endpoint[e].wMaxPacketSize;
            endpoints.push_back(endpoint);
        }
        // Reached even if the setting has no endpoints: success with an empty list differs from
        // kErrorNotFound, which means there is no interface 0.
        answer = kSuccess;
        break;
    }
    libusb_free_config_descriptor(config);
    return answer;
}

int PlatformUSBDirect::GetStringDescriptor(Handle device, std::uint8_t index, std::uint16_t language,
                                           unsigned char* buffer, std::size_t size, int* transferred)
{
    if (transferred)
        *transferred = 0;
    const std::shared_ptr<DirectDevice> open = Find(device);
    if (!open)
        return kErrorNotFound;
    if (!buffer)
        return open->Result(kErrorInvalidParameter);
    // The bytes are passed on as the device sent them, with no conversion to text.
    const int read = libusb_get_string_descriptor(open->handle, index, language, buffer, Length(size));
    if (read < 0)
        return open->Result(read);
    if (transferred)
        *transferred = read;
    return open->Result(kSuccess);
}

int PlatformUSBDirect::BulkTransfer(Handle device, std::uint8_t endpoint, unsigned char* buffer, std::size_t size,
                                    int* transferred, unsigned timeoutMs)
{
    // A local count because transferred may be null, while libusb gets a place to write to either
    // way.
    int moved = 0;
    if (transferred)
        *transferred = 0;
    const std::shared_ptr<DirectDevice> open = Find(device);
    if (!open)
        return kErrorNotFound;
    // A null buffer is accepted with size 0, which allows a transfer without data.
    if (!buffer && size > 0)
        return open->Result(kErrorInvalidParameter);
    // A timeout of 0 means no limit to libusb, so such a call returns when the transfer completes
    // or fails.
    const int answer = libusb_bulk_transfer(open->handle, endpoint, buffer, Length(size), &moved, timeoutMs);
    // Copied before the result is looked at, so a transfer that timed out after 64 of 512 bytes
    // returns kErrorTimeout with *transferred at 64.
    if (transferred)
        *transferred = moved;
    return open->Result(answer);
}

int PlatformUSBDirect::InterruptTransfer(Handle device, std::uint8_t endpoint, unsigned char* buffer,
                                         std::size_t size, int* transferred, unsigned timeoutMs)
{
    int moved = 0;
    if (transferred)
        *transferred = 0;
    const std::shared_ptr<DirectDevice> open = Find(device);
    if (!open)
        return kErrorNotFound;
    if (!buffer && size > 0)
        return open->Result(kErrorInvalidParameter);
    // Takes the same checks, length cap and partial count as BulkTransfer; the difference is the
    // transfer type asked of libusb.
    const int answer = libusb_interrupt_transfer(open->handle, endpoint, buffer, Length(size), &moved, timeoutMs);
    if (transferred)
        *transferred = moved;
    return open->Result(answer);
}

namespace
{
// The endpoints of interface 0 in the configuration.
int InterfaceEndpoints(const libusb_config_descriptor& config, std::vector<PlatformUSBDirect::Endpoint>& endpoints)
{
    for (int i = 0; i < config.bNumInterfaces; ++i)
    {
        const libusb_interface& interface = config.interface[i];
        if (interface.num_altsetting <= 0 || interface.altsetting[0].bInterfaceNumber != kInterface)
            continue;
        const libusb_interface_descriptor& setting = interface.altsetting[0];
        for (int e = 0; e < setting.bNumEndpoints; ++e)
        {
            PlatformUSBDirect::Endpoint endpoint;
            endpoint.address = setting.endpoint[e].bEndpointAddress;
            endpoint.attributes = setting.endpoint[e].bmAttributes;
            endpoint.maxPacketSize = setting.endpoint[e].wMaxPacketSize;
            endpoints.push_back(endpoint);
        }
        return PlatformUSBDirect::kSuccess;
    }
    return PlatformUSBDirect::kErrorNotFound;
}
} // namespace

// Finds the device by bus and address as Open does, but needs no handle, so it claims nothing and
// works for a device that is not open. There is no DirectDevice to keep the result in, so
// LastResult does not show it.
int PlatformUSBDirect::GetEndpointsOf(const std::string& path, std::vector<Endpoint>& endpoints)
{
    endpoints.clear();
    unsigned bus = 0, address = 0;
    libusb_context* context = Context();
    if (!context || !ParseNode(path, bus, address))
        return kErrorNotFound;
    libusb_device** devices = nullptr;
    const ssize_t count = libusb_get_device_list(context, &devices);
    if (count < 0)
        return static_cast<int>(count);
    int answer = kErrorNotFound;
    for (ssize_t i = 0; i < count; ++i)
        if (libusb_get_bus_number(devices[i]) == bus && libusb_get_device_address(devices[i]) == address)
        {
            libusb_config_descriptor* config = nullptr;
            // Replaces the initial kErrorNotFound, which remains if no attached device has this
            // bus and address.
            answer = libusb_get_active_config_descriptor(devices[i], &config);
            if (answer == 0 && config)
            {
                answer = InterfaceEndpoints(*config, endpoints);
                libusb_free_config_descriptor(config);
            }
            else if (answer == 0)
                answer = kErrorNotFound;
            break;
        }
    libusb_free_device_list(devices, 1);
    return answer;
}

// When it returns false, result is left untouched. A device just opened reads 0, because Open's
// own outcome is not stored in it.
bool PlatformUSBDirect::LastResult(Handle device, int& result)
{
    const std::shared_ptr<DirectDevice> open = Find(device);
    if (!open)
        return false;
    result = open->lastResult;
    return true;
}

PlatformUSBDirect& PlatformUSBDirect::Get()
{
    // Loaded once into a local, so an Install between the test and the use cannot turn the result
    // into a null reference.
    PlatformUSBDirect* installed = sInstalled.load();
    return installed ? *installed : sLibusb;
}

PlatformUSBDirect* PlatformUSBDirect::Install(PlatformUSBDirect* usb)
{
    // Swaps in one step and returns the earlier pointer, null if the built-in object was in use,
    // so that a caller can put it back later.
    return sInstalled.exchange(usb);
}
