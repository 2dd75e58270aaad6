/*
 * Reads the HGPS sensor through its SDK into a raw byte record, from which the position getters
 * decode their values on demand. UpdatePosition refreshes the record and counts the readings, and
 * it overwrites the fields that mean nothing without a fix. InitDevice must have made the device
 * object before a reading or an information text can arrive. Separately from the single sources,
 * static functions list the SDK's devices, and PollForNewDevices compares that list with the one
 * kept from the previous poll and posts the differences to the application brain.
 */
#include "GDUDHGPSSource.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GHGPSDeviceIO.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SPendingMessage.h"
#include "ZIVABrain.h"
#include "ZIVACollectHandlerHGPS.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace
{
const int kAppBrainObject = 2;
const int kNameSize = 100;

std::mutex sKnownLock;
// Shared by all polls; hold sKnownLock while using the returned reference.
std::vector<std::wstring>& KnownDevices()
{
    static std::vector<std::wstring> known;
    return known;
}

// One device list of the SDK, freed when done.
class DeviceList
{
public:
    DeviceList() : mMade(PlatformHGPS::Get().CreateDeviceList(&mList)) {}
    ~DeviceList()
    {
        if (mMade)
            PlatformHGPS::Get().FreeDeviceList(mList);
    }
    // A copy would free the same SDK list a second time.
    DeviceList(const DeviceList&) = delete;
    DeviceList& operator=(const DeviceList&) = delete;

    bool IsMade() const { return mMade; }
    int Count() const { return mMade ? PlatformHGPS::Get().GetDeviceCount(mList) : 0; }
    PlatformHGPS::Handle Device(int index) const { return PlatformHGPS::Get().GetDevice(mList, index); }

private:
    // Must be declared before mMade: members are initialized in declaration order, and mMade's
    // initializer fills this handle. The other way round, the 0 here would overwrite the handle
    // just received.
    PlatformHGPS::Handle mList = 0;
    bool mMade = false;
};

// The text one of the SDK's name calls puts into its buffer; false when it
// answers non-zero.
bool NameOf(int (PlatformHGPS::*call)(PlatformHGPS::Handle, char*, int), PlatformHGPS::Handle device,
            std::wstring* name)
{
    char buffer[kNameSize] = {};
    if ((PlatformHGPS::Get().*call)(device, buffer, kNameSize) != 0)
        return false;
    // Ends the text even if the call filled the whole buffer; a longer name is cut to 99
    // characters.
    buffer[kNameSize - 1] = '\0';
    *name = GTextUtils::ConvertNarrowToWide(buffer);
    return true;
}

void PostDeviceMessage(int message, const std::wstring& name)
{
    SPendingMessage record;
    record.target = kAppBrainObject;
    record.message = message;
    // The message is handled later, so it needs a port object of its own on the heap. The ownsData
    // flag leaves that object to the record, and nothing here deletes it. The name serves for both
    // text arguments of the port.
    record.data = new GPortRef(GPortRef::kUSB, name, name, GDUDHGPSSource::kVendorID, GDUDHGPSSource::kProductID);
    record.ownsData = true;
    GMessenger::PostAsyncMessage(std::move(record), "GDUDHGPSSource::PollForNewDevices", __FILE__, __LINE__);
}
} // namespace

GDUDHGPSSource::GDUDHGPSSource(GStdObject* parent) : GDUDGPSSource(kHGPSSourceType, parent)
{
    SetFirmwareVersion(-1.0);
    // Replaces the zeros of the fresh record's error fields, since an error of 0 would be graded
    // as the best signal level.
    ResetPosition();
}

GDUDHGPSSource::~GDUDHGPSSource()
{
    // The handler's worker reads this source's position.
    ShutDownActivity();
}

// --- The reading record (little-endian, as the SDK and this host keep it) ---

double GDUDHGPSSource::Double(int offset) const
{
    double value = 0.0;
    // Copying the bytes avoids an unaligned or wrongly typed access to the byte array. The offset
    // is not checked, so it must leave eight bytes within the record.
    std::memcpy(&value, mReading + offset, sizeof value);
    return value;
}

int GDUDHGPSSource::Int(int offset) const
{
    // The record's integers are four bytes wide, whatever the size of int.
    std::int32_t value = 0;
    std::memcpy(&value, mReading + offset, sizeof value);
    return value;
}

void GDUDHGPSSource::SetDouble(int offset, double value)
{
    std::memcpy(mReading + offset, &value, sizeof value);
}

void GDUDHGPSSource::SetInt(int offset, int value)
{
    const std::int32_t stored = value;
    std::memcpy(mReading + offset, &stored, sizeof stored);
}

double GDUDHGPSSource::GetLatitude()
{
    const double degrees = Double(kLatitudeDegrees) + Double(kLatitudeMinutes) / 60.0;
    // Degrees and minutes are added as magnitudes and the flag alone gives the sign: 41 degrees 30
    // minutes make 41.5, or -41.5 with a non-zero flag.
    return Int(kLatitudeHemisphere) == 0 ? degrees : -degrees;
}

double GDUDHGPSSource::GetLongitude()
{
    const double degrees = Double(kLongitudeDegrees) + Double(kLongitudeMinutes) / 60.0;
    return Int(kLongitudeHemisphere) == 0 ? degrees : -degrees;
}

void GDUDHGPSSource::ResetPosition()
{
    std::memset(mReading, 0, sizeof mReading);
    SetDouble(kPositionError, kNoPositionError);
    SetDouble(kSecondError, kNoPositionError);
}

bool GDUDHGPSSource::UpdatePosition()
{
    // Stays true when there is no device object; only a failed read makes it false.
    bool answer = true;
    if (auto* device = dynamic_cast<GHGPSDeviceIO*>(mDeviceIO))
    {
        // Only -1 counts as a failure. A failed read leaves mReadings as it was, so a collection
        // that compares the count sees no new position.
        if (device->GetReading(mReading) == -1)
        {
            answer = false;
            HandleTroubleCommunicating();
        }
        else
            ++mReadings;
    }
    // Runs after a failed read or without a device too, because it judges the record and not the
    // read. A reset record has a zero fix flag, so its altitude, speed and heading become NAN here
    // instead of 0.
    if (Int(kFix) == 0)
    {
        SetDouble(kPositionError, kNoPositionError);
        SetDouble(kSecondError, kNoPositionError);
        SetInt(kSatellites, 0);
        SetDouble(kAltitude, NAN);
        SetDouble(kSpeed, NAN);
        SetDouble(kHeading, NAN);
        SetDouble(kPositionError, NAN);
    }
    return answer;
}

// --- Document ---

void GDUDHGPSSource::WriteToXDUDStream(std::wostream& stream)
{
    GFileIO::WriteStartTag(stream, GFileIO::kTagDUDGPSGarminSource, true);
    ZIVASource::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagDUDGPSGarminSource, true);
}

bool GDUDHGPSSource::ProcessTag(GFileIO& reader, int tag)
{
    // Lives until the base class has handled the tag, so the suspension covers the whole call and
    // ends by itself on return.
    const StSuspendedBroadcasts quiet(*this);
    return ZIVASource::ProcessTag(reader, tag);
}

int GDUDHGPSSource::Message(int message, void* data)
{
    if (message != Msg::kSensorGone)
        return ZIVASource::Message(message, data);
    // The brain may delete this source while it handles the message.
    GPortRef port = mPortRef;
    // Passes the address of the local copy, which outlives this source if the brain deletes it.
    // Touch no member after this call.
    GMessenger::SendMessageToObject(kAppBrainObject, Msg::kDeviceUnplugged, &port);
    return 1;
}

// --- Connection ---

int GDUDHGPSSource::InitDevice(const GPortRef* portRef)
{
    // Without a port the present device and port stay as they are.
    if (!portRef)
        return 0;
    mPortRef = *portRef;
    DeleteDevice();
    // The device object gets a pointer to the member copy, not to the caller's port, which may be
    // gone after this call.
    mDeviceIO = new GHGPSDeviceIO(GHGPSDeviceIO::kDeviceType, this, &mPortRef);
    mDeviceNumber = 0;
    return 0;
}

int GDUDHGPSSource::DUDTestConnection()
{
    std::wstring info;
    // An earlier description is kept when the device is missing or gives no text.
    if (auto* device = dynamic_cast<GHGPSDeviceIO*>(mDeviceIO);
        device && device->GetInfoString(&info) == 0 && !info.empty())
    {
        int a = 0;
        int b = 0;
        int c = 0;
        int d = 0;
        PlatformHGPS::Get().GetVersion(&a, &b, &c, &d);
        const std::wstring description = L"HGPS_SDK " + std::to_wstring(a) + L"." + std::to_wstring(b) + L"." +
                                         std::to_wstring(c) + L"." + std::to_wstring(d) + L"\n" + info;
        mDeviceDescription = GTextUtils::ReplaceAll(description, L"; ", L"\n");
    }
    SetFirmwareVersion(0.0);
    return 0;
}

void GDUDHGPSSource::DUDCreateCollectHandler()
{
    // Data generation is stopped before the old handlers are deleted, as a handler's worker reads
    // this source's position.
    StopGeneratingData();
    DUDDeleteCollectHandlers();
    auto* handler = new ZIVACollectHandlerHGPS(this);
    if (GUtils::Assert(handler != nullptr, __FILE__, "GDUDHGPSSource::DUDCreateCollectHandler", __LINE__))
        DUDAddCollectHandler(handler);
}

// --- Devices ---

void GDUDHGPSSource::GetUnusedPorts(bool, std::vector<std::wstring>* names, std::vector<unsigned>* kinds,
                                    std::set<std::wstring>* exclusion)
{
    if (names)
        names->clear();
    if (kinds)
        kinds->clear();
    if (exclusion)
        exclusion->clear();
    // Without names the other outputs come back empty as well, the exclusion set included.
    if (!names)
        return;
    const DeviceList list;
    if (!list.IsMade())
        return;
    PlatformHGPS& sdk = PlatformHGPS::Get();
    const int count = list.Count();
    for (int index = 0; index < count; ++index)
    {
        const PlatformHGPS::Handle device = list.Device(index);
        std::wstring name;
        if (!NameOf(&PlatformHGPS::GetDeviceName, device, &name))
            continue;
        if (!sdk.IsHiddenFromPorts(device))
        {
            names->push_back(name);
            if (kinds)
                kinds->push_back(kHGPSKind);
        }
        std::wstring serialPort;
        // Done for hidden devices too, so the serial port of a device missing from the list is
        // still kept out of the Garmin part.
        if (exclusion && NameOf(&PlatformHGPS::GetSerialPortName, device, &serialPort))
            exclusion->insert(serialPort);
    }
}

std::vector<std::wstring> GDUDHGPSSource::GetConnectedDeviceNames()
{
    std::vector<std::wstring> names;
    const DeviceList list;
    if (!list.IsMade())
        return names;
    PlatformHGPS& sdk = PlatformHGPS::Get();
    const int count = list.Count();
    for (int index = 0; index < count; ++index)
    {
        const PlatformHGPS::Handle device = list.Device(index);
        std::wstring name;
        // Uses the poll's own hidden flag, so this list can differ from the one GetUnusedPorts
        // gives.
        if (NameOf(&PlatformHGPS::GetDeviceName, device, &name) && !sdk.IsHiddenFromPoll(device))
            names.push_back(name);
    }
    return names;
}

void GDUDHGPSSource::PollForNewDevices()
{
    const std::vector<std::wstring> current = GetConnectedDeviceNames();
    std::vector<std::wstring> known;
    {
        // The lock covers only the exchange of the lists; the SDK is asked before it and the
        // messages are posted after it, so neither holds up another poll.
        const std::lock_guard<std::mutex> lock(sKnownLock);
        known = KnownDevices();
        KnownDevices() = current;
    }
    // With A and B known and B and C present now, A is posted as unplugged here and C as plugged
    // below; B causes no message.
    for (const std::wstring& name : GUtils::SubtractStringVectors(known, current))
        PostDeviceMessage(Msg::kDeviceUnplugged, name);
    for (const std::wstring& name : GUtils::GetStringsNotInFirst(known, current))
        PostDeviceMessage(Msg::kDevicePlugged, name);
}
