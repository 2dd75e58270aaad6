#include "Jungo.h"

#include "GDeviceIDs.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPortRef.h"
#include "GQZTThread.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"

#include <algorithm>
#include <locale>
#include <sstream>

namespace
{
// The acquisition controller, which creates and removes the USB sources.
const int kAcquisitionControllerID = 4;
// A throughput line after this many bytes.
const long long kThroughputBytes = 640000;
const int kWriteTimeoutMs = 1000;

SJungoKitContext sKitContext;
// Set and cleared on the main thread only.
PlatformUSBKit::Registration sRegistration = 0;

// Process-wide, shared by every listener: -1 until the first read after
// logging came on.
std::atomic<long long> sThroughputCount{-1};
std::atomic<std::uint32_t> sThroughputStart{0};

void PostPortMessage(int message, PlatformUSBKit::DeviceHandle device, const char* poster, int line)
{
    const std::wstring name = Jungo::GetPortName(device);
    SPendingMessage record;
    record.target = kAcquisitionControllerID;
    record.message = message;
    record.data =
        new GPortRef(GPortRef::kUSB, name, name, GDeviceIDs::GetMakerUSBVendorID(), GDeviceIDs::kTarvikProductID);
    record.ownsData = true;
    GMessenger::PostAsyncMessage(std::move(record), poster, __FILE__, line);
}
} // namespace

bool Jungo::SetUpKit()
{
    if (sRegistration != 0)
        return true;
    // Chooses the driver file elsewhere; one kit serves every program here.
    IsWow64();
    // Without the maker's vendor id the kit has nothing to match.
    const int vendorID = GDeviceIDs::GetMakerUSBVendorID();
    if (vendorID == GDeviceIDs::kNoVendorID)
    {
        GUtils::Trace(L"The maker's USB vendor id is not set: the USB driver kit is not started.", __FILE__,
                      "Jungo::SetUpKit", __LINE__);
        return false;
    }
    PlatformUSBKit& kit = PlatformUSBKit::Get();
    if (!sKitContext.attachEvent)
        sKitContext.attachEvent = kit.OsEventCreate();
    PlatformUSBKit::MatchEntry match;
    match.vendorID = static_cast<std::uint16_t>(vendorID);
    match.productID = static_cast<std::uint16_t>(GDeviceIDs::kTarvikProductID);
    PlatformUSBKit::Registration registration = 0;
    const std::uint32_t status = kit.WDU_Init(&registration, match, DeviceAttach, DeviceDetach, &sKitContext);
    if (status != PlatformUSBKit::kStatusSuccess)
    {
        GUtils::Trace(L"The USB driver kit did not start (status " +
                          std::to_wstring(static_cast<std::int32_t>(status)) +
                          L"): USB interfaces of the kit are not reached.",
                      __FILE__, "Jungo::SetUpKit", __LINE__);
        kit.OsEventClose(sKitContext.attachEvent);
        sKitContext.attachEvent = nullptr;
        return false;
    }
    sRegistration = registration;
    return true;
}

void Jungo::ShutDownKit()
{
    if (sRegistration == 0)
        return;
    PlatformUSBKit& kit = PlatformUSBKit::Get();
    kit.WDU_Uninit(sRegistration);
    sRegistration = 0;
    // The kit has closed its devices: their handles are dead, and no detach
    // will come for them.
    for (auto& entry : sKitContext.deviceHandles)
        entry = 0;
    if (sKitContext.attachEvent)
    {
        kit.OsEventClose(sKitContext.attachEvent);
        sKitContext.attachEvent = nullptr;
    }
}

bool Jungo::DeviceAttach(PlatformUSBKit::DeviceHandle device, const PlatformUSBKit::DeviceInfo* info,
                         void* context)
{
    auto* kitContext = static_cast<SJungoKitContext*>(context);
    // Handle 0 marks a free entry and cannot be kept.
    if (!kitContext || !info || device == 0)
        return false;
    if (info->interfaceNumber != kitContext->interfaceNumber)
        return false;

    // Two kit threads attaching at once never take one entry.
    std::atomic<PlatformUSBKit::DeviceHandle>* entry = nullptr;
    for (auto& candidate : kitContext->deviceHandles)
    {
        PlatformUSBKit::DeviceHandle expected = 0;
        if (candidate.compare_exchange_strong(expected, device))
        {
            entry = &candidate;
            break;
        }
    }
    if (!entry)
        return false;

    PlatformUSBKit& kit = PlatformUSBKit::Get();
    const std::uint32_t status =
        kit.WDU_SetInterface(device, kitContext->interfaceNumber, kitContext->alternateSetting);
    kitContext->lastStatus = status;
    const bool accepted = status == PlatformUSBKit::kStatusSuccess;
    if (!accepted)
        entry->store(0);
    kit.OsEventSignal(kitContext->attachEvent);
    PostPortMessage(Msg::kDevicePlugged, device, "Jungo::DeviceAttach", __LINE__);
    return accepted;
}

void Jungo::DeviceDetach(PlatformUSBKit::DeviceHandle device, void* context)
{
    auto* kitContext = static_cast<SJungoKitContext*>(context);
    if (kitContext && device != 0)
    {
        for (auto& entry : kitContext->deviceHandles)
        {
            PlatformUSBKit::DeviceHandle expected = device;
            entry.compare_exchange_strong(expected, 0);
        }
    }
    PostPortMessage(Msg::kDeviceUnplugged, device, "Jungo::DeviceDetach", __LINE__);
}

std::vector<PlatformUSBKit::DeviceHandle> Jungo::GetAttachedHandles()
{
    std::vector<PlatformUSBKit::DeviceHandle> handles;
    for (const auto& entry : sKitContext.deviceHandles)
        if (const PlatformUSBKit::DeviceHandle handle = entry.load())
            handles.push_back(handle);
    return handles;
}

std::wstring Jungo::GetPortName(PlatformUSBKit::DeviceHandle device)
{
    return GTextUtils::ConvertIntToString(static_cast<int>(device)) +
           GTextUtils::GetStringByKey(L"ZUZI_USB_PORT_SUFFIX");
}

SJungoKitContext& Jungo::GetKitContext()
{
    return sKitContext;
}

bool Jungo::StartPipeListener(SPipeListener* listener)
{
    if (!listener)
        return false;
    // A second listener on one record would leave the first one running
    // with nobody to stop it.
    if (listener->thread)
        StopPipeListener(listener);
    listener->stop = false;
    listener->thread = nullptr;
    // The halt that ended the previous listener must not end this one.
    PlatformUSBKit::Get().ClearHalt(listener->device, static_cast<std::uint32_t>(listener->readPipe));
    auto* thread = new GQZTThread(PipeListenHandler, nullptr, nullptr, nullptr, nullptr, listener, 0, true);
    // Set before the thread starts: its callback may stop the listener,
    // which reads the record's thread.
    listener->thread = thread;
    if (!thread->OSStart(GQZTThread::kPriorityTimeCritical))
    {
        listener->thread = nullptr;
        delete thread;
        return false;
    }
    return true;
}

void Jungo::StopPipeListener(SPipeListener* listener)
{
    if (!listener || !listener->thread)
        return;
    listener->stop = true;
    if (listener->halt)
        listener->halt(listener->device, listener->readPipe);
    // From the listener's own callback: it cannot wait for itself, and its
    // thread object is still in use. It ends after this read; the owner's
    // later stop waits for it and deletes it.
    if (listener->thread->IsCallingFromBody())
        return;
    // The listener reads through the record, which its owner may free next:
    // it is waited for, a bound at a time (each one past is traced).
    listener->thread->StopAndWait();
    delete listener->thread;
    listener->thread = nullptr;
}

int Jungo::PipeListenHandler(void* data)
{
    auto* listener = static_cast<SPipeListener*>(data);
    if (!listener || !listener->read || listener->bufferSize <= 0)
        return -1;
    std::vector<unsigned char> buffer(static_cast<size_t>(listener->bufferSize));
    for (;;)
    {
        const int count =
            listener->read(listener->device, buffer.data(), listener->bufferSize, listener->readPipe);
        if (listener->stop || count < 0)
            break;
        if (count > 0 && listener->callback)
            listener->callback(buffer.data(), count, listener->context);
        if (GUtils::IsLogging())
            CountThroughput(count);
    }
    return -1;
}

void Jungo::CountThroughput(int bytes)
{
    long long count = sThroughputCount.load();
    if (count < 0)
    {
        // The first read only starts the count.
        if (sThroughputCount.compare_exchange_strong(count, 0))
            sThroughputStart = GTimeUtils::GetMilliseconds();
        return;
    }
    count = sThroughputCount.fetch_add(bytes) + bytes;
    if (count < kThroughputBytes || !sThroughputCount.compare_exchange_strong(count, 0))
        return;
    const std::uint32_t now = GTimeUtils::GetMilliseconds();
    const std::uint32_t milliseconds = now - sThroughputStart.exchange(now);
    std::wostringstream text;
    text.imbue(std::locale::classic());
    text.setf(std::ios::fixed);
    text.precision(6);
    text << L"Tarvik USB read in " << count << L" bytes in " << milliseconds << L" milliseconds;"
         << L" 64 byte packet freq = " << static_cast<double>(count) / 64.0 * 1000.0 / milliseconds
         << L" hz.";
    GUtils::Trace(text.str(), __FILE__, "Jungo::PipeListenHandler", __LINE__);
}

void Jungo::ResetThroughputCount()
{
    sThroughputCount = -1;
    sThroughputStart = 0;
}

int Jungo::PipeRead(PlatformUSBKit::DeviceHandle device, unsigned char* buffer, int size, int pipe)
{
    if (!buffer || size < 0)
        return -1;
    std::uint32_t transferred = 0;
    const std::uint32_t status =
        PlatformUSBKit::Get().WDU_Transfer(device, static_cast<std::uint32_t>(pipe), true, 0, buffer,
                                           static_cast<std::uint32_t>(size), &transferred, nullptr, 0);
    if (status != PlatformUSBKit::kStatusSuccess)
        return -1;
    return static_cast<int>(std::min<std::uint32_t>(transferred, static_cast<std::uint32_t>(size)));
}

int Jungo::PipeWrite(PlatformUSBKit::DeviceHandle device, const unsigned char* data, int length, int pipe)
{
    if (!data || length < 0)
        return -1;
    std::uint32_t transferred = 0;
    // The kit's transfer takes one buffer for both directions; a write
    // leaves it as it is.
    const std::uint32_t status = PlatformUSBKit::Get().WDU_Transfer(
        device, static_cast<std::uint32_t>(pipe), false, 0, const_cast<unsigned char*>(data),
        static_cast<std::uint32_t>(length), &transferred, nullptr, kWriteTimeoutMs);
    if (status != PlatformUSBKit::kStatusSuccess)
        return -1;
    return static_cast<int>(std::min<std::uint32_t>(transferred, static_cast<std::uint32_t>(length)));
}

std::uint32_t Jungo::PipeHalt(PlatformUSBKit::DeviceHandle device, int pipe)
{
    return PlatformUSBKit::Get().WDU_HaltTransfer(device, static_cast<std::uint32_t>(pipe));
}

bool Jungo::IsWow64()
{
    return false;
}
