// The spectrometer source's class-wide side: the table of the spectrometers
// this process opened, the named mutex that serialises opening and closing
// them with other programs, the attached serial-number lists, and the thin
// wrappers through which every call of a source reaches the access layer.
#include "ZIVASpectrometerSource.h"

#include "GTextUtils.h"
#include "GUtils.h"
#include "StStopDUDActivity.h"
#include "ZIVABrain.h"
#include "GApplicationBrain.h"

#include <cstdint>

// Keeps the process-wide table of opened spectrometers and passes the sources' calls on to the
// access layer. Opening takes the named mutex, initialises the handles found and enters them in
// the table; closing empties it under the same mutex. The attached serial numbers are read from
// the table's devices after such an opening, and a source finds its handle by comparing them with
// its port. The mutex must exist before closing or counting, since both give up without it;
// opening creates it when needed.
GQZTThread::OSMutex ZIVASpectrometerSource::sWrapperMutex = nullptr;
// A null device marks a free entry, and the array starts out with all entries free.
// sOpenDeviceCount has to follow each change, as the adding, releasing and closing functions do.
std::array<ZIVASpectrometerSource::SOpenDevice, ZIVASpectrometerSource::kOpenDeviceCount>
    ZIVASpectrometerSource::sOpenDevices{};
int ZIVASpectrometerSource::sOpenDeviceCount = 0;
std::vector<std::wstring> ZIVASpectrometerSource::sAttachedSerialNumbers;
std::vector<std::wstring> ZIVASpectrometerSource::sPolledSerialNumbers;

namespace
{
std::wstring HandleText(SpecHandle device)
{
    return std::to_wstring(static_cast<long long>(reinterpret_cast<std::intptr_t>(device)));
}

// The test for logging sits here, so callers need none; they still build their text each time,
// even when nothing is written.
void Log(const std::wstring& text, const char* function, int line)
{
    if (GUtils::IsLogging())
        GUtils::WriteToLog(text, __FILE__, function, line);
}

std::wstring ValueText(double value)
{
    return GTextUtils::ConvertNumberToString(value, 3, 0, true);
}

// " label: " the element at index 100, when there is one.
std::wstring Element100(const wchar_t* label, const std::vector<double>& values)
{
    // Index 100 exists only from 101 elements on; a vector of exactly 100 adds nothing to the log
    // line.
    return values.size() > 100 ? std::wstring(label) + ValueText(values[100]) : std::wstring();
}
} // namespace

void ZIVASpectrometerSource::CreateWrapperMutex()
{
    // Created once and then kept, so repeated calls are harmless.
    if (!sWrapperMutex)
        sWrapperMutex = GQZTThread::OSCreateMutex(L"DunmarProSpectrometerWrapper");
}

int ZIVASpectrometerSource::GHSpecOpenAllSpectrometers()
{
    CreateWrapperMutex();
    // A mutex that is missing or not obtained in time gives 0, which the caller cannot tell from
    // finding no device.
    if (!sWrapperMutex || !GQZTThread::OSTryLockMutex(sWrapperMutex, kWrapperMutexTimeoutMs))
        return 0;
    SpecHandle handles[kOpenDeviceCount] = {};
    // Goes in as the capacity of the handle array and is then used as the number of devices found.
    int count = kOpenDeviceCount;
    if (Spec_OpenAllSpectrometers(0, 0, handles, &count) != kSpecSuccess)
    {
        // The mutex is released by hand, so each return after locking needs its own release; a
        // forgotten one would leave later lock attempts from elsewhere to time out.
        GQZTThread::OSReleaseMutex(sWrapperMutex);
        return 0;
    }
    // The second bound keeps the loop inside the handle array should the reported count be larger
    // than its capacity.
    for (int i = 0; i < count && i < kOpenDeviceCount; ++i)
    {
        const int result = Spec_InitializeSpectrometer(handles[i]);
        // Only a newly initialised device gets an entry. One that was initialised before is just
        // logged, so opening again does not enter it twice.
        if (result == kSpecSuccess)
        {
            std::uint16_t productID = 0;
            Spec_GetProductID(handles[i], &productID);
            AddDeviceEntry(handles[i], productID);
        }
        else if (result == kSpecAlreadyInitialized)
            Log(L": Device " + std::to_wstring(i) + L" Already Present",
                "ZIVASpectrometerSource::GHSpecOpenAllSpectrometers", __LINE__);
    }
    GQZTThread::OSReleaseMutex(sWrapperMutex);
    // This is the number the layer reported, including devices that were already present or failed
    // to initialise, not the number of entries added.
    return count;
}

void ZIVASpectrometerSource::GHSpecCloseAllSpectrometers()
{
    // Without the mutex nothing is closed and the table stays as it is.
    if (!sWrapperMutex || !GQZTThread::OSTryLockMutex(sWrapperMutex, kWrapperMutexTimeoutMs))
        return;
    for (int i = 0; i < kOpenDeviceCount; ++i)
        if (sOpenDevices[static_cast<size_t>(i)].device)
        {
            // The device is closed before its entry is reset, because the reset discards the
            // handle.
            Spec_CloseSpectrometer(sOpenDevices[static_cast<size_t>(i)].device);
            sOpenDevices[static_cast<size_t>(i)] = SOpenDevice();
            Log(L": closed device entry " + std::to_wstring(i), "ZIVASpectrometerSource::GHSpecCloseAllSpectrometers",
                __LINE__);
        }
    sOpenDeviceCount = 0;
    GQZTThread::OSReleaseMutex(sWrapperMutex);
}

int ZIVASpectrometerSource::GetOpenDeviceCount()
{
    // The count is read under the mutex as well, so 0 can mean either no open device or no access
    // to the mutex.
    if (!sWrapperMutex || !GQZTThread::OSTryLockMutex(sWrapperMutex, kWrapperMutexTimeoutMs))
        return 0;
    const int count = sOpenDeviceCount;
    GQZTThread::OSReleaseMutex(sWrapperMutex);
    return count;
}

int ZIVASpectrometerSource::FindFreeDeviceEntry()
{
    for (int i = 0; i < kOpenDeviceCount; ++i)
        if (!sOpenDevices[static_cast<size_t>(i)].device)
            return i;
    return -1;
}

void ZIVASpectrometerSource::AddDeviceEntry(SpecHandle device, int productID)
{
    const int entry = FindFreeDeviceEntry();
    // With the table full the device is left out without a message, and the count stays equal to
    // the number of used entries.
    if (entry < 0)
        return;
    sOpenDevices[static_cast<size_t>(entry)] = SOpenDevice{device, productID};
    ++sOpenDeviceCount;
}

// Forgets the device without closing it. The null test in the loop keeps a null handle from
// matching a free entry and lowering the count wrongly.
void ZIVASpectrometerSource::ReleaseDeviceEntry(SpecHandle device)
{
    for (SOpenDevice& entry : sOpenDevices)
        if (entry.device && entry.device == device)
        {
            entry = SOpenDevice();
            --sOpenDeviceCount;
            return;
        }
}

std::array<ZIVASpectrometerSource::SOpenDevice, ZIVASpectrometerSource::kOpenDeviceCount>
ZIVASpectrometerSource::GetOpenDeviceTable()
{
    // Returned by value, so a caller works on a snapshot and cannot change the table through it.
    return sOpenDevices;
}

void ZIVASpectrometerSource::RefreshAttachedSerialNumbers()
{
    sAttachedSerialNumbers.clear();
    // The result is not needed: even if opening fails, devices entered earlier are still listed. A
    // device whose serial number cannot be read is left out.
    GHSpecOpenAllSpectrometers();
    for (const SOpenDevice& entry : sOpenDevices)
        if (entry.device)
        {
            const std::wstring serial = GHSpecGetSerialNumber(entry.device);
            if (!serial.empty())
                sAttachedSerialNumbers.push_back(serial);
        }
}

std::vector<std::wstring>& ZIVASpectrometerSource::GetAttachedSerialNumbers(std::vector<std::wstring>& list)
{
    const ZIVABrain* controller = GetDUDBrain(false);
    // While a source is updating firmware the devices are not touched, and the list from the last
    // refresh is handed out. Otherwise the guard lives just for the refresh.
    if (!controller || !controller->IsAnySourceUpdatingFirmware())
    {
        StStopDUDActivity paused;
        RefreshAttachedSerialNumbers();
    }
    list = sAttachedSerialNumbers;
    return list;
}

void ZIVASpectrometerSource::GetUnusedPorts(std::vector<std::wstring>* names, std::vector<unsigned>* portTypes)
{
    if (!GUtils::Assert(names != nullptr, __FILE__, "ZIVASpectrometerSource::GetUnusedPorts", __LINE__))
        return;
    names->clear();
    std::vector<std::wstring> attached;
    GetAttachedSerialNumbers(attached);
    const ZIVABrain* controller = GetDUDBrain(false);
    // A serial number serves as the port name. Without a brain nothing counts as in use, so each
    // attached device is offered.
    for (const std::wstring& serial : attached)
    {
        if (controller && controller->IsPortInUse(serial))
            continue;
        names->push_back(serial);
        if (portTypes)
            portTypes->push_back(static_cast<unsigned>(kSpectrometerPortType));
    }
}

std::vector<std::wstring>& ZIVASpectrometerSource::GetPolledSerialNumbers()
{
    return sPolledSerialNumbers;
}

SpecHandle ZIVASpectrometerSource::FindDeviceForPort() const
{
    // The port's location is compared with the serial number asked from each open device. Only
    // devices already in the table can be found; with no match the result is null.
    const std::wstring location = mPortRef.GetLocation();
    for (const SOpenDevice& entry : sOpenDevices)
        if (entry.device && GHSpecGetSerialNumber(entry.device) == location)
            return entry.device;
    return nullptr;
}

// ----- Wrappers -----

int ZIVASpectrometerSource::GHSpecGetNumberOfPixels(SpecHandle device)
{
    const int count = Spec_GetNumberOfPixels(device);
    Log(L" pDevice: " + HandleText(device) + L" nNum: " + GTextUtils::ConvertIntToString(count),
        "ZIVASpectrometerSource::GHSpecGetNumberOfPixels", __LINE__);
    return count;
}

void ZIVASpectrometerSource::GHSpecGetWavelengths(SpecHandle device, std::vector<double>& wavelengths)
{
    if (!device)
        return;
    // The caller must size the vector to the pixel count beforehand, because the layer writes
    // straight into its storage. The scan wrappers, in contrast, resize theirs.
    if (!wavelengths.empty())
        Spec_GetWavelengths(device, wavelengths.data());
    Log(L" pDevice: " + HandleText(device) + Element100(L" values[100]: ", wavelengths),
        "ZIVASpectrometerSource::GHSpecGetWavelengths", __LINE__);
}

std::wstring ZIVASpectrometerSource::GHSpecGetVersion(SpecHandle device)
{
    if (!device)
        return std::wstring();
    std::string text;
    // A failed query gives an empty string, just as a null handle does, so callers need to test
    // only for empty. The serial number and name wrappers work the same way.
    const std::wstring version =
        Spec_GetVersion(device, text) == kSpecSuccess ? GTextUtils::ConvertNarrowToWide(text) : std::wstring();
    Log(version, "ZIVASpectrometerSource::GHSpecGetVersion", __LINE__);
    return version;
}

std::wstring ZIVASpectrometerSource::GHSpecGetSerialNumber(SpecHandle device)
{
    if (!device)
        return std::wstring();
    std::string text;
    const std::wstring serial =
        Spec_GetSerialNumber(device, text) == kSpecSuccess ? GTextUtils::ConvertNarrowToWide(text) : std::wstring();
    Log(L" pDevice: " + HandleText(device) + L" Serial: " + serial, "ZIVASpectrometerSource::GHSpecGetSerialNumber",
        __LINE__);
    return serial;
}

std::wstring ZIVASpectrometerSource::GHSpecGetName(SpecHandle device)
{
    if (!device)
        return std::wstring();
    std::string text;
    const std::wstring name =
        Spec_GetName(device, text) == kSpecSuccess ? GTextUtils::ConvertNarrowToWide(text) : std::wstring();
    Log(L" pDevice: " + HandleText(device) + L" Name: " + name, "ZIVASpectrometerSource::GHSpecGetName", __LINE__);
    return name;
}

int ZIVASpectrometerSource::GHSpecSetIntegrationTime(SpecHandle device, int microseconds)
{
    // An error code and not a silent return, because ReadFromDevice scans only after this call
    // reports success.
    if (!device)
        return kSpecInvalidHandle;
    const int result = Spec_SetIntegrationTime(device, microseconds);
    Log(L" pDevice: " + HandleText(device) + L" usec: " + GTextUtils::ConvertIntToString(microseconds),
        "ZIVASpectrometerSource::GHSpecSetIntegrationTime", __LINE__);
    return result;
}

void ZIVASpectrometerSource::GHSpecSetBoxcarWidth(SpecHandle device, int width)
{
    if (!device)
        return;
    Spec_SetBoxcarWidth(device, width);
    Log(L" pDevice: " + HandleText(device) + L" boxcar: " + GTextUtils::ConvertIntToString(width),
        "ZIVASpectrometerSource::GHSpecSetBoxcarWidth", __LINE__);
}

void ZIVASpectrometerSource::GHSpecSetScansToAverage(SpecHandle device, int scans)
{
    if (!device)
        return;
    Spec_SetScansToAverage(device, scans);
    Log(L" pDevice: " + HandleText(device) + L" scans: " + GTextUtils::ConvertIntToString(scans),
        "ZIVASpectrometerSource::GHSpecSetScansToAverage", __LINE__);
}

int ZIVASpectrometerSource::GHSpecGetScan(SpecHandle device, std::vector<double>& scan)
{
    if (!device)
        return kSpecInvalidHandle;
    // The layer fills one value per pixel: the array must hold them all.
    scan.resize(static_cast<size_t>(std::max(Spec_GetNumberOfPixels(device), 0)));
    // The vector has its new size even when the scan fails, so only the result tells whether its
    // contents are a measurement.
    const int result = Spec_GetScan(device, scan.data());
    Log(L" pDevice: " + HandleText(device) + Element100(L" scans[100]: ", scan),
        "ZIVASpectrometerSource::GHSpecGetScan", __LINE__);
    return result;
}

int ZIVASpectrometerSource::GHSpecGetDarkScan(SpecHandle device, std::vector<double>& scan)
{
    if (!device)
        return kSpecInvalidHandle;
    // A negative pixel count is raised to 0 first: cast to size_t, -1 would ask for an enormous
    // array.
    scan.resize(static_cast<size_t>(std::max(Spec_GetNumberOfPixels(device), 0)));
    const int result = Spec_GetDarkScan(device, scan.data());
    Log(L" pDevice: " + HandleText(device) + Element100(L" scans[100]: ", scan),
        "ZIVASpectrometerSource::GHSpecGetDarkScan", __LINE__);
    return result;
}

int ZIVASpectrometerSource::GHSpecGetMaximumIntensity(SpecHandle device)
{
    // Without a device the answer is a fixed 4095 and not an error code, so calculations that
    // scale by it still get a positive number.
    if (!device)
        return 4095;
    const int intensity = Spec_GetMaximumIntensity(device);
    Log(L" pDevice: " + HandleText(device) + L" nMaxIntensity: " + GTextUtils::ConvertIntToString(intensity),
        "ZIVASpectrometerSource::GHSpecGetMaximumIntensity", __LINE__);
    return intensity;
}
