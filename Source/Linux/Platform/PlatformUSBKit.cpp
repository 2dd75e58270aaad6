/*
 * Announces USB devices of a vendor and product through attach and detach callbacks, and moves
 * data to and from them by number. WDU_Init starts a session with its own libusb context, a
 * hot-plug callback and a thread. The callback merely queues arrivals and departures; the thread
 * opens the devices, enters them in a table and calls attach or detach. Transfers look the number
 * up and share ownership of the device while they run, and the device in turn keeps its session's
 * context alive. WDU_Uninit stops the thread before it lets the remaining devices go.
 */
#include "PlatformUSBKit.h"

#include "GUtils.h"

#include <libusb.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <sys/time.h>
#include <system_error>
#include <thread>
#include <utility>

// The status codes are libusb's negative errors seen as unsigned numbers, so Status can convert by
// a cast alone. If a code differed, the build would stop here.
static_assert(PlatformUSBKit::kStatusIOError == static_cast<std::uint32_t>(LIBUSB_ERROR_IO));
static_assert(PlatformUSBKit::kStatusAccessDenied == static_cast<std::uint32_t>(LIBUSB_ERROR_ACCESS));
static_assert(PlatformUSBKit::kStatusNoDevice == static_cast<std::uint32_t>(LIBUSB_ERROR_NO_DEVICE));
static_assert(PlatformUSBKit::kStatusTimeout == static_cast<std::uint32_t>(LIBUSB_ERROR_TIMEOUT));
static_assert(PlatformUSBKit::kStatusPipeError == static_cast<std::uint32_t>(LIBUSB_ERROR_PIPE));
static_assert(PlatformUSBKit::kStatusHalted == static_cast<std::uint32_t>(LIBUSB_ERROR_INTERRUPTED));
static_assert(PlatformUSBKit::kStatusNotSupported == static_cast<std::uint32_t>(LIBUSB_ERROR_NOT_SUPPORTED));

namespace
{
// A read "until data" is a series of transfers of this length, so that a
// halt ends it in good time.
const unsigned kReadSliceMs = 100;
// How long the event thread waits for libusb events before it looks at its
// queue and its stop flag.
const long kEventWaitMicroseconds = 100000;

// Zero stays zero and negative errors wrap: -7 becomes 0xFFFFFFF9.
std::uint32_t Status(int libusbResult)
{
    return static_cast<std::uint32_t>(libusbResult);
}

// One registration: its libusb context, the hot-plug callback and the thread
// that handles events and announces devices.
struct KitSession
{
    libusb_context* context = nullptr;
    libusb_hotplug_callback_handle hotplug = 0;
    bool hotplugRegistered = false;
    PlatformUSBKit::AttachCallback attach = nullptr;
    PlatformUSBKit::DetachCallback detach = nullptr;
    void* user = nullptr;
    std::thread events;
    // Set by WDU_Uninit and read by the event thread, both between waits and before each queue
    // entry is handled.
    std::atomic<bool> stop{false};

    // Arrivals (true) and departures (false) as libusb reported them, each
    // holding a reference to its device; the event thread works them off
    // outside libusb's callback, where opening a device is not safe.
    std::mutex queueLock;
    std::deque<std::pair<bool, libusb_device*>> queue;
    // Devices announced and not yet gone, with their handles (event thread).
    std::map<libusb_device*, PlatformUSBKit::DeviceHandle> announced;

    ~KitSession()
    {
        // Entries remain here when WDU_Init fails after devices were queued but before a thread
        // could work them off. Their references must go before the context does.
        for (auto& entry : queue)
            libusb_unref_device(entry.second);
        if (context)
            libusb_exit(context);
    }
};

// An open device. It closes when the last user lets it go: the table, or a
// transfer still running when the device left.
struct KitDevice
{
    libusb_device_handle* handle = nullptr;
    // The context must outlive the handle.
    std::shared_ptr<KitSession> session;
    // One flag for each value of a pipe's low byte, so an index masked with 0xFF is in range. All
    // start as not halted.
    std::array<std::atomic<bool>, 256> halted{};

    // The body runs before the members are destroyed, so the handle is closed first and the
    // session, possibly its last reference, is let go afterwards.
    ~KitDevice()
    {
        if (handle)
            libusb_close(handle);
    }
};

// What the opaque Event points to. The flag is kept beside the condition variable because a
// notification by itself is lost when nobody is waiting.
struct KitEvent
{
    std::mutex lock;
    std::condition_variable signalled;
    bool set = false;
};

PlatformUSBKit sLibusbKit;
std::atomic<PlatformUSBKit*> sKit{nullptr};

// Guards both tables and the registration counter. It is held for lookups and changes, not while
// callbacks, transfers or closing run.
std::mutex sTablesLock;
std::map<PlatformUSBKit::DeviceHandle, std::shared_ptr<KitDevice>> sDevices;   // under sTablesLock
std::map<PlatformUSBKit::Registration, std::shared_ptr<KitSession>> sSessions; // under sTablesLock
PlatformUSBKit::Registration sNextRegistration = 1;                            // under sTablesLock
// Counts up from 1 and is atomic, so Arrive can draw a number without the table lock.
std::atomic<PlatformUSBKit::DeviceHandle> sNextHandle{1};

// The returned reference keeps the device open for the caller's transfer, even if the device
// leaves and its entry is erased meanwhile.
std::shared_ptr<KitDevice> FindDevice(PlatformUSBKit::DeviceHandle device)
{
    std::lock_guard<std::mutex> lock(sTablesLock);
    auto found = sDevices.find(device);
    return found == sDevices.end() ? nullptr : found->second;
}

void ForgetDevice(PlatformUSBKit::DeviceHandle device)
{
    // Outlives the lock's block, so closing the device does not hold up lookups of others.
    std::shared_ptr<KitDevice> leaving;
    {
        std::lock_guard<std::mutex> lock(sTablesLock);
        auto found = sDevices.find(device);
        if (found == sDevices.end())
            return;
        leaving = std::move(found->second);
        sDevices.erase(found);
    }
    // Closed here, outside the lock, unless a transfer still holds it.
}

// Runs inside libusb, either on WDU_Init's thread while present devices are listed or on a thread
// handling events. The reference is taken before queueing because the entry is worked off after
// this returns, when the device might otherwise be freed. Returning 0 keeps the callback
// registered; any other value would remove it.
int LIBUSB_CALL OnHotplug(libusb_context*, libusb_device* device, libusb_hotplug_event event, void* user)
{
    auto* session = static_cast<KitSession*>(user);
    libusb_ref_device(device);
    std::lock_guard<std::mutex> lock(session->queueLock);
    session->queue.emplace_back(event == LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED, device);
    return 0;
}

// The first interface of the active configuration; an interface number no
// program claims when the device has no active configuration.
PlatformUSBKit::DeviceInfo ActiveInterface(libusb_device* device)
{
    PlatformUSBKit::DeviceInfo info;
    info.interfaceNumber = 0xFFFFFFFFu;
    libusb_config_descriptor* config = nullptr;
    if (libusb_get_active_config_descriptor(device, &config) != 0 || !config)
        return info;
    if (config->bNumInterfaces > 0 && config->interface[0].num_altsetting > 0)
    {
        info.interfaceNumber = config->interface[0].altsetting[0].bInterfaceNumber;
        info.alternateSetting = config->interface[0].altsetting[0].bAlternateSetting;
    }
    libusb_free_config_descriptor(config);
    return info;
}

void Arrive(const std::shared_ptr<KitSession>& session, libusb_device* device)
{
    // The same device can be reported twice, once by the initial listing and once as an arrival;
    // the second report is dropped.
    if (session->announced.count(device))
        return;
    libusb_device_handle* handle = nullptr;
    const int opened = libusb_open(device, &handle);
    if (opened != 0 || !handle)
    {
        GUtils::Trace(L"USB device on bus " + std::to_wstring(libusb_get_bus_number(device)) + L", address " +
                          std::to_wstring(libusb_get_device_address(device)) + L" (error " +
                          std::to_wstring(opened) + L"): no access: is the udev rule installed?",
                      __FILE__, "PlatformUSBKit::Arrive", __LINE__);
        return;
    }
    auto kitDevice = std::make_shared<KitDevice>();
    kitDevice->handle = handle;
    kitDevice->session = session;
    const PlatformUSBKit::DeviceHandle number = sNextHandle.fetch_add(1);
    {
        // The entry must be in the table before attach is called, so that the callback can already
        // set the interface or start transfers with this number.
        std::lock_guard<std::mutex> lock(sTablesLock);
        sDevices[number] = kitDevice;
    }
    // Leaves the table as the owner, so that ForgetDevice below closes a refused device at once
    // and not when this function ends.
    kitDevice.reset();
    const PlatformUSBKit::DeviceInfo info = ActiveInterface(device);
    // Called with no lock held, so the callback may use the other methods. The info is a local and
    // valid during the call. Without a callback, or when it returns false, the device is closed
    // again.
    if (session->attach && session->attach(number, &info, session->user))
    {
        // Separate from the queue entry's reference, which WorkOffQueue drops. It keeps the map's
        // key valid until Depart or WDU_Uninit releases it.
        libusb_ref_device(device);
        session->announced[device] = number;
    }
    else
        ForgetDevice(number);
}

void Depart(const std::shared_ptr<KitSession>& session, libusb_device* device)
{
    auto found = session->announced.find(device);
    // Devices that could not be opened or that attach refused were not recorded, so their
    // departure is not announced either.
    if (found == session->announced.end())
        return;
    const PlatformUSBKit::DeviceHandle number = found->second;
    session->announced.erase(found);
    // The number still resolves during the callback and is forgotten afterwards, so the callback
    // can halt its pipes or finish its transfers.
    if (session->detach)
        session->detach(number, session->user);
    ForgetDevice(number);
    libusb_unref_device(device);
}

void WorkOffQueue(const std::shared_ptr<KitSession>& session)
{
    for (;;)
    {
        // Each entry is taken out under the lock and handled without it. Opening a device or
        // running a callback therefore does not block OnHotplug from adding more.
        std::pair<bool, libusb_device*> entry;
        {
            std::lock_guard<std::mutex> lock(session->queueLock);
            if (session->queue.empty())
                return;
            entry = session->queue.front();
            session->queue.pop_front();
        }
        // Once the session is stopping, entries are no longer announced; they just lose their
        // reference below.
        if (!session->stop)
        {
            if (entry.first)
                Arrive(session, entry.second);
            else
                Depart(session, entry.second);
        }
        libusb_unref_device(entry.second);
    }
}

// Takes the shared pointer by value, so the session lasts as long as the thread does.
void HandleEvents(std::shared_ptr<KitSession> session)
{
    while (!session->stop)
    {
        timeval wait{0, kEventWaitMicroseconds};
        // Hot-plug callbacks run inside this call and fill the queue, which is worked off right
        // after it. The wait ends after at most a tenth of a second, so a stop is noticed even
        // when nothing happens.
        libusb_handle_events_timeout_completed(session->context, &wait, nullptr);
        WorkOffQueue(session);
    }
}
} // namespace

PlatformUSBKit::~PlatformUSBKit() = default;

std::uint32_t PlatformUSBKit::WDU_Init(Registration* registration, const MatchEntry& match,
                                       AttachCallback attach, DetachCallback detach, void* context)
{
    // Numbers start at 1, so after a failure the caller holds a 0 that matches no session.
    if (registration)
        *registration = 0;
    // Every early return below drops the last reference, and the destructor then ends a context
    // that was started.
    auto session = std::make_shared<KitSession>();
    session->attach = attach;
    session->detach = detach;
    session->user = context;
    const int started = libusb_init(&session->context);
    if (started != 0)
    {
        session->context = nullptr;
        return Status(started);
    }
    if (!libusb_has_capability(LIBUSB_CAP_HAS_HOTPLUG))
        return kStatusNotSupported;
    // Devices plugged in already are reported at once, on this thread: they
    // wait in the queue for the event thread like later arrivals.
    const int registered = libusb_hotplug_register_callback(
        session->context,
        static_cast<libusb_hotplug_event>(LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED |
                                          LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT),
        LIBUSB_HOTPLUG_ENUMERATE, match.vendorID, match.productID, LIBUSB_HOTPLUG_MATCH_ANY, OnHotplug,
        session.get(), &session->hotplug);
    if (registered != 0)
        return Status(registered);
    session->hotplugRegistered = true;
    try
    {
        session->events = std::thread(HandleEvents, session);
    }
    catch (const std::system_error&)
    {
        // No more entries may arrive once the session is about to be destroyed. The queued ones
        // are released by its destructor.
        libusb_hotplug_deregister_callback(session->context, session->hotplug);
        return kStatusIOError;
    }
    // The event thread is already running here, so attach may be called before *registration is
    // written.
    std::lock_guard<std::mutex> lock(sTablesLock);
    const Registration number = sNextRegistration++;
    sSessions[number] = session;
    if (registration)
        *registration = number;
    return kStatusSuccess;
}

// Must not be called from an attach or detach callback, because those run on the thread that is
// joined here. An unknown or already ended registration is ignored.
void PlatformUSBKit::WDU_Uninit(Registration registration)
{
    std::shared_ptr<KitSession> session;
    {
        std::lock_guard<std::mutex> lock(sTablesLock);
        auto found = sSessions.find(registration);
        if (found == sSessions.end())
            return;
        session = std::move(found->second);
        sSessions.erase(found);
    }
    // Set before the wake-up below, so the thread finds it when its wait ends.
    session->stop = true;
    if (session->hotplugRegistered)
        libusb_hotplug_deregister_callback(session->context, session->hotplug);
    // Wakes the thread out of its wait, so that the join need not last until the time-out.
    libusb_interrupt_event_handler(session->context);
    if (session->events.joinable())
        session->events.join();
    // After the join no other thread works on the queue or the announced devices. With stop set,
    // this merely releases what is left.
    WorkOffQueue(session);
    // Devices still attached are dropped without a detach call. Their numbers stop resolving, and
    // a transfer still running keeps its device open until it returns.
    for (auto& [device, number] : session->announced)
    {
        ForgetDevice(number);
        libusb_unref_device(device);
    }
    session->announced.clear();
    // The context ends with the last of its devices.
}

std::uint32_t PlatformUSBKit::WDU_SetInterface(DeviceHandle device, std::uint32_t interfaceNumber,
                                               std::uint32_t alternateSetting)
{
    std::shared_ptr<KitDevice> kitDevice = FindDevice(device);
    if (!kitDevice)
        return kStatusNoDevice;
    // Where the system has no kernel drivers to detach this is refused,
    // which changes nothing.
    libusb_set_auto_detach_kernel_driver(kitDevice->handle, 1);
    // libusb requires the claim before an alternate setting can be chosen, so a failed claim is
    // returned at once.
    const int claimed = libusb_claim_interface(kitDevice->handle, static_cast<int>(interfaceNumber));
    if (claimed != 0)
        return Status(claimed);
    return Status(libusb_set_interface_alt_setting(kitDevice->handle, static_cast<int>(interfaceNumber),
                                                   static_cast<int>(alternateSetting)));
}

// The unnamed arguments are ignored, and the data goes out as a bulk transfer. How a read treats
// time depends on timeoutMs: 0 waits for data until the pipe is halted, anything else is one
// transfer with that limit.
std::uint32_t PlatformUSBKit::WDU_Transfer(DeviceHandle device, std::uint32_t pipe, bool read, std::uint32_t,
                                           void* buffer, std::uint32_t size, std::uint32_t* transferred,
                                           const unsigned char*, std::uint32_t timeoutMs)
{
    if (transferred)
        *transferred = 0;
    std::shared_ptr<KitDevice> kitDevice = FindDevice(device);
    if (!kitDevice)
        return kStatusNoDevice;
    if (!buffer && size > 0)
        return kStatusIOError;
    // The direction comes from read and not from the pipe's own top bit: pipe 0x02 read becomes
    // 0x82, and pipe 0x81 written becomes 0x01.
    const unsigned char endpoint =
        static_cast<unsigned char>(read ? (pipe | LIBUSB_ENDPOINT_IN) : (pipe & ~LIBUSB_ENDPOINT_IN & 0xFFu));
    // Indexed by the pipe as passed in, not by the endpoint worked out above. 0x02 and 0x82 have
    // separate flags, so a halt must name the pipe the same way as the read it should end.
    std::atomic<bool>& halted = kitDevice->halted[pipe & 0xFFu];
    const int length = static_cast<int>(std::min<std::uint32_t>(size, 0x7FFFFFFFu));
    int moved = 0;
    int result = 0;
    if (read && timeoutMs == 0)
    {
        for (;;)
        {
            // Looked at before each slice, so a halt takes effect after 100 ms at most, and a pipe
            // halted beforehand does not start a read.
            if (halted)
                return kStatusHalted;
            result = libusb_bulk_transfer(kitDevice->handle, endpoint, static_cast<unsigned char*>(buffer),
                                          length, &moved, kReadSliceMs);
            // A slice that ran out with nothing received is tried again. Data, even a part, or any
            // other error ends the wait.
            if (result != LIBUSB_ERROR_TIMEOUT || moved > 0)
                break;
        }
    }
    else
    {
        // Writes pay no heed to the flag; a halt concerns reads alone.
        if (read && halted)
            return kStatusHalted;
        result = libusb_bulk_transfer(kitDevice->handle, endpoint, static_cast<unsigned char*>(buffer),
                                      length, &moved, timeoutMs);
    }
    // Filled in for failures too. If 12 bytes moved before the time ran out, a read returns
    // success with 12, while a write returns the time-out with 12.
    if (transferred)
        *transferred = static_cast<std::uint32_t>(moved);
    // What came before a time-out is not lost.
    if (result == LIBUSB_ERROR_TIMEOUT && read && moved > 0)
        return kStatusSuccess;
    return Status(result);
}

std::uint32_t PlatformUSBKit::WDU_HaltTransfer(DeviceHandle device, std::uint32_t pipe)
{
    std::shared_ptr<KitDevice> kitDevice = FindDevice(device);
    if (!kitDevice)
        return kStatusNoDevice;
    // Just sets the flag, without cancelling a transfer in progress. A read with a time limit that
    // has already begun runs to its end, and later reads are refused until ClearHalt.
    kitDevice->halted[pipe & 0xFFu] = true;
    return kStatusSuccess;
}

void PlatformUSBKit::ClearHalt(DeviceHandle device, std::uint32_t pipe)
{
    // A device that has left is ignored; its flags went with it.
    if (std::shared_ptr<KitDevice> kitDevice = FindDevice(device))
        kitDevice->halted[pipe & 0xFFu] = false;
}

// The caller owns the event and must end it with OsEventClose.
PlatformUSBKit::Event PlatformUSBKit::OsEventCreate()
{
    return new KitEvent;
}

void PlatformUSBKit::OsEventSignal(Event event)
{
    auto* kitEvent = static_cast<KitEvent*>(event);
    if (!kitEvent)
        return;
    {
        // Setting the flag under the lock means that a thread which has tested it and is about to
        // wait on the condition cannot miss the notification.
        std::lock_guard<std::mutex> lock(kitEvent->lock);
        kitEvent->set = true;
    }
    kitEvent->signalled.notify_all();
}

void PlatformUSBKit::OsEventClose(Event event)
{
    // Null is accepted, as delete does nothing with it. No thread may still be waiting on the
    // event or signalling it.
    delete static_cast<KitEvent*>(event);
}

std::wstring PlatformUSBKit::Version()
{
    // Asks the library that is loaded at run time, which can differ from the headers the program
    // was built with.
    const libusb_version* version = libusb_get_version();
    if (!version)
        return std::wstring();
    return std::to_wstring(version->major) + L"." + std::to_wstring(version->minor) + L"." +
           std::to_wstring(version->micro);
}

PlatformUSBKit& PlatformUSBKit::Get()
{
    // One load serves both the test and the use, so a change by Install in between cannot yield a
    // null reference.
    PlatformUSBKit* kit = sKit.load();
    return kit ? *kit : sLibusbKit;
}

// Null brings the built-in kit back. Just the pointer is kept, so the object must live as long as
// it is installed or in use through Get.
void PlatformUSBKit::Install(PlatformUSBKit* kit)
{
    sKit = kit;
}
