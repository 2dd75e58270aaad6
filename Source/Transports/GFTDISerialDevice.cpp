#include "GFTDISerialDevice.h"

#include "GApplicationBrain.h"
#include "GBuffer.h"
#include "GQZTThread.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "ZIVABrain.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>

namespace
{
// A query looks for its answer for 7 rounds of 100 ms, timed by the
// millisecond clock, every few milliseconds: an answer is seen as soon as
// it came, and a loaded machine that sleeps long does not cut the rounds.
const uint32_t kQueryWindowMs = 7 * 100;
const unsigned kQueryLookMs = 10;
const uint32_t kQueryBufferReserve = 256;
// A port that did not answer is asked again at the next polls (an
// instrument still starting when plugged in answers late), this many times
// in all: an adapter of something else is not kept busy at every poll.
const int kMostIdentifications = 3;

const char kMeterQuery[] = "#V,R,0;\n\r";
const char kMeterAnswer[] = "#v,-,8,";
const char kScoutProQuery[] = "V\r\n";
const char kAdventurerProQuery[] = "PV\r\n";

// One FTDI port the registry has seen.
struct SFTDIRecord
{
    std::wstring portName;
    unsigned char inUse = 0;
    int32_t kind = GFTDISerialDevice::kNotIdentified;
    // How often the port was asked what it is.
    int identifications = 1;
};

// The registry, in the order the ports were found.
std::vector<SFTDIRecord>& Records()
{
    static std::vector<SFTDIRecord> records;
    return records;
}

// Holds the registry's mutex, made on first use, for its scope. The mutex
// is recursive, so a marking may prune under the hold it already has.
class RegistryLock
{
public:
    RegistryLock() : mMutex(Mutex()) { mHeld = mMutex && GQZTThread::OSLockMutex(mMutex); }
    ~RegistryLock()
    {
        if (mHeld)
            GQZTThread::OSReleaseMutex(mMutex);
    }
    RegistryLock(const RegistryLock&) = delete;
    RegistryLock& operator=(const RegistryLock&) = delete;

private:
    static GQZTThread::OSMutex Mutex()
    {
        static GQZTThread::OSMutex mutex = GQZTThread::OSCreateMutex(L"S_GFTDI");
        return mutex;
    }
    GQZTThread::OSMutex mMutex;
    bool mHeld = false;
};

SFTDIRecord* FindRecord(const std::wstring& portName)
{
    for (SFTDIRecord& record : Records())
        if (record.portName == portName)
            return &record;
    return nullptr;
}

std::string Narrow(const std::wstring& text)
{
    return GTextUtils::ConvertWideToNarrow(text);
}
} // namespace

GFTDISerialDevice::GFTDISerialDevice(GStdObject* owner, const GPortRef* portRef)
    : GSerialDevice(kType, owner, portRef)
{
}

GFTDISerialDevice::~GFTDISerialDevice()
{
    if (IsOpen())
        Close();
}

int GFTDISerialDevice::Open(const GPortRef* portRef)
{
    const int result = GSerialDevice::Open(portRef);
    if (result == 0)
        MarkInUse(GetPortRef().GetDisplayName(), true);
    return result;
}

int GFTDISerialDevice::Close()
{
    MarkInUse(GetPortRef().GetDisplayName(), false);
    return GSerialDevice::Close();
}

int GFTDISerialDevice::ConfigureForBalance()
{
    SetReadTimeoutMs(0);
    SetLineParams(0, 2, 0);
    SetQueueSizes(6144);
    SetBaudRate(2400);
    return 0;
}

int GFTDISerialDevice::ConfigureForMeter()
{
    SetReadTimeoutMs(2000);
    SetLineParams(0, 3, 0);
    SetQueueSizes(16384);
    SetBaudRate(115200);
    return 0;
}

std::vector<std::wstring>& GFTDISerialDevice::GetAvailableDevices(std::vector<std::wstring>& list, int kind,
                                                                  int selection)
{
    list.clear();
    PollForNewDevices();
    RegistryLock lock;
    for (const SFTDIRecord& record : Records())
    {
        if (record.kind != kind)
            continue;
        if ((selection == kOnlyInUse && !record.inUse) || (selection == kOnlyNotInUse && record.inUse))
            continue;
        list.push_back(record.portName);
    }
    return list;
}

int GFTDISerialDevice::IdentifyPort(const std::wstring& portName, int* kind)
{
    int found = kNotIdentified;
    if (kind)
        *kind = found;
    {
        RegistryLock lock;
        if (const SFTDIRecord* record = FindRecord(portName))
        {
            if (kind)
                *kind = record->kind;
            return 0;
        }
    }

    // Asking takes up to about two seconds: outside the registry's hold.
    const int result = AskInstrument(portName, &found);
    RegistryLock lock;
    if (!FindRecord(portName))
    {
        SFTDIRecord record;
        record.portName = portName;
        record.kind = found;
        Records().push_back(record);
    }
    if (kind)
        *kind = found;
    return result;
}

int GFTDISerialDevice::AskInstrument(const std::wstring& portName, int* kind)
{
    *kind = kNotIdentified;
    const GPortRef portRef(GPortRef::kUSB, portName, portName, kVendorID, kProductID);
    auto device = std::make_unique<GFTDISerialDevice>(GetDUDBrain(false), &portRef);
    const int result = device->Open(&portRef);
    if (result == 0)
    {
        device->ConfigureForMeter();
        if (device->Query(kMeterQuery, kMeterAnswer))
            *kind = kPowerMeter;
        else
        {
            device->ConfigureForBalance();
            if (device->Query(kScoutProQuery,
                              Narrow(GTextUtils::GetStringByKey(L"ZUZI_OHAUS_SCOUT_PRO_VERSION"))) ||
                device->Query(kAdventurerProQuery,
                              Narrow(GTextUtils::GetStringByKey(L"ZUZI_OHAUS_ADVENTURER_PRO_VERSION"))))
                *kind = kBalance;
        }
    }
    device->Close();
    return result;
}

std::vector<std::wstring> GFTDISerialDevice::GetNonFTDIPorts(const std::vector<std::wstring>& names)
{
    std::vector<std::wstring> others;
    RegistryLock lock;
    for (const std::wstring& name : names)
        if (!FindRecord(name))
            others.push_back(name);
    return others;
}

std::vector<std::wstring> GFTDISerialDevice::GetPresentPorts()
{
    const std::vector<std::wstring> ftdi = OSGetFTDIPortNames();
    const std::set<std::wstring> adapters(ftdi.begin(), ftdi.end());
    std::vector<std::wstring> present;
    for (const std::wstring& name : GSerialDevice::GetAvailableDevices())
        if (adapters.count(name))
            present.push_back(name);
    return present;
}

bool GFTDISerialDevice::Query(const char* command, const std::string& expected)
{
    // Read before the command goes: the answer cannot come earlier.
    const uint32_t start = GTimeUtils::GetMilliseconds();
    if (Write(command) != 0)
        return false;
    GBuffer received(kQueryBufferReserve);
    std::vector<unsigned char> bytes;
    for (;;)
    {
        const int available = BytesAvailable();
        if (available > 0)
        {
            bytes.assign(static_cast<size_t>(available), 0);
            int length = available;
            if (Read(bytes.data(), &length, available) == 0 && length > 0)
            {
                received.Append(bytes.data(), static_cast<uint32_t>(length));
                // The answer is searched as bytes: a zero byte among them
                // does not end it.
                const unsigned char* begin = received.GetData();
                const unsigned char* end = begin + received.GetLength();
                if (std::search(begin, end, expected.begin(), expected.end()) != end)
                    return true;
            }
        }
        // Unsigned difference: a wrap of the tick neither ends nor prolongs it.
        if (GTimeUtils::GetMilliseconds() - start >= kQueryWindowMs)
            return false;
        GUtils::Sleep(kQueryLookMs);
    }
}

void GFTDISerialDevice::PollForNewDevices()
{
    for (const std::wstring& port : GetPresentPorts())
    {
        bool known = false;
        bool replugged = false;
        bool askAgain = false;
        {
            RegistryLock lock;
            if (SFTDIRecord* record = FindRecord(port))
            {
                known = true;
                replugged = record->kind == kUnpluggedInUse;
                askAgain = record->kind == kNotIdentified && !record->inUse &&
                           record->identifications < kMostIdentifications;
                // Counted before asking: a record that another poll asks
                // meanwhile is not asked twice for one round.
                if (askAgain)
                    ++record->identifications;
            }
        }
        if (replugged)
            GUtils::Trace(
                L"*** FTDI Device was replugged BEFORE DUD client reliquished the port. Unplug device and "
                L"try again.\n",
                __FILE__, "GFTDISerialDevice::_PollForNewDevices", __LINE__);
        else if (!known)
        {
            int kind = kNotIdentified;
            IdentifyPort(port, &kind);
        }
        else if (askAgain)
        {
            int kind = kNotIdentified;
            AskInstrument(port, &kind);
            RegistryLock lock;
            // Unless it went or was taken meanwhile.
            if (SFTDIRecord* record = FindRecord(port); record && record->kind == kNotIdentified && !record->inUse)
                record->kind = kind;
        }
    }
    PruneDevices();
}

void GFTDISerialDevice::PruneDevices()
{
    RegistryLock lock;
    const std::vector<std::wstring> present = GetPresentPorts();
    std::vector<SFTDIRecord>& records = Records();
    for (auto record = records.begin(); record != records.end();)
    {
        if (std::find(present.begin(), present.end(), record->portName) != present.end())
        {
            ++record;
            continue;
        }
        record->kind = kUnpluggedInUse;
        if (record->inUse)
            ++record;
        else
            record = records.erase(record);
    }
}

void GFTDISerialDevice::MarkInUse(const std::wstring& portName, bool inUse)
{
    RegistryLock lock;
    if (SFTDIRecord* record = FindRecord(portName))
        record->inUse = inUse ? 1 : 0;
    if (!inUse)
        PruneDevices();
}
