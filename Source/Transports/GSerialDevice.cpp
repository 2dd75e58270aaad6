/*
 * Opens, holds and lists serial ports, leaving the system work to the OS hooks. Open takes the
 * port's mutex, opens the port through OSOpen, then sets the line and clears it; success keeps the
 * mutex held, failure gives it up. The port list passes through three steps: EnumerateSerialPorts
 * gathers what the system or the fallback names give, FinishSerialPorts fills in missing texts,
 * and PortNames reduces the result to bare names.
 */
#include "GSerialDevice.h"

#include "GTextUtils.h"
#include "GUtils.h"

namespace
{
// The opening thread takes its own recursive mutex at once.
const int kOwnerLockMs = 1;
const wchar_t kDeviceFolder[] = L"/dev/";
} // namespace

GSerialDevice::GSerialDevice(int type, GStdObject* owner, const GPortRef* portRef)
    : GDeviceIO(type, owner, portRef)
{
    if (!OSInitialize())
        GUtils::Trace(L"OSInitialize() returned false.", __FILE__, "GSerialDevice::GSerialDevice", __LINE__);
}

GSerialDevice::~GSerialDevice()
{
    // Closed here because virtual calls made from the base destructor would no longer reach this
    // class's hooks.
    if (mOpen)
        Close();
    OSTerminate();
}

bool GSerialDevice::OSInitialize()
{
    mDevice = -1;
    return true;
}

int GSerialDevice::Open(const GPortRef* portRef)
{
    // An open port already holds the mutex: it is taken once more, not made
    // anew under the holds it has.
    if (!mHaveMutex || !mMutex)
    {
        mHaveMutex = CreateAndLockMutex();
        if (!mHaveMutex)
        {
            // The mutex may exist although it was not locked, so it is destroyed without an
            // unlock, unlike after a failed OSOpen.
            if (mMutex)
                GQZTThread::OSDestroyMutex(mMutex);
            return -1;
        }
    }
    int result = -1;
    // This second hold covers the opening alone and is given back below; the first stays while the
    // port is open.
    if (GUtils::Assert(Lock(kOwnerLockMs), __FILE__, "GSerialDevice::Open", __LINE__))
    {
        result = OSOpen(portRef);
        if (result == 0)
        {
            SetLineParams(0, 3, 0);
            OSClearIO();
            mOpen = true;
            // A line opened again is there again (a device plugged back in).
            mLineGone = false;
        }
        else
            mOpen = false;
        GUtils::Assert(Unlock(), __FILE__, "GSerialDevice::Open", __LINE__);
    }
    // A port that did not open must not stay held from other threads and
    // instances.
    if (result != 0)
        UnlockAndDestroyMutex();
    return result;
}

std::wstring GSerialDevice::GetDefaultPortName()
{
    return L"ttyS0";
}

std::vector<std::wstring> GSerialDevice::GetAvailableDevices()
{
    std::vector<SSerInfo> ports;
    EnumerateSerialPorts(ports);
    return PortNames(ports);
}

void GSerialDevice::EnumerateSerialPorts(std::vector<SSerInfo>& ports)
{
    ports.clear();
    std::vector<SSerPortFound> found;
    if (!OSEnumerateSerialPorts(found))
    {
        found.clear();
        // The range is half-open: the second key marks the index just past the last name, and the
        // names between must have consecutive indexes.
        const unsigned first = GTextUtils::GetStringIndexByKey(L"ZUZI_COM1");
        const unsigned last = GTextUtils::GetStringIndexByKey(L"ZUZI_LAST_COM");
        for (unsigned index = first; index < last; ++index)
        {
            SSerPortFound port;
            port.portName = GTextUtils::GetStringByIndex(index);
            port.devicePath = kDeviceFolder + port.portName;
            // Empty but present: FinishSerialPorts would drop the port if these texts were absent.
            port.friendlyName = L"";
            port.description = L"";
            found.push_back(port);
        }
    }
    ports = FinishSerialPorts(found);
}

std::vector<SSerInfo> GSerialDevice::FinishSerialPorts(const std::vector<SSerPortFound>& found)
{
    std::vector<SSerInfo> ports;
    for (const SSerPortFound& port : found)
    {
        if (!port.friendlyName || !port.description)
            continue;
        SSerInfo info;
        info.devicePath = port.devicePath;
        info.portName = port.portName;
        info.friendlyName = port.friendlyName->empty() ? port.portName : *port.friendlyName;
        info.isUSB = port.isUSB ? 1 : 0;
        info.description = *port.description;
        if (info.description.empty())
        {
            info.description = info.friendlyName;
            // Cuts a closing port name: "Adapter (ttyS1)" becomes "Adapter". The first ')' must be
            // the last character, so "Hub (A) port" stays whole, and open > 0 keeps the
            // description from becoming empty.
            const size_t open = info.description.find(L" (");
            const size_t close = info.description.find(L')');
            if (open != std::wstring::npos && open > 0 && close == info.description.size() - 1)
                info.description.erase(open);
        }
        ports.push_back(info);
    }
    return ports;
}

std::vector<std::wstring> GSerialDevice::PortNames(const std::vector<SSerInfo>& ports)
{
    std::vector<std::wstring> names;
    for (const SSerInfo& port : ports)
    {
        std::wstring name = port.portName;
        if (name.empty())
        {
            // Without a port name, the text in the first parentheses of the friendly name serves:
            // "Adapter (ttyS1)" gives "ttyS1", while "()" gives nothing and the port is skipped.
            const size_t open = port.friendlyName.find(L'(');
            if (open != std::wstring::npos)
            {
                const size_t close = port.friendlyName.find(L')', open + 1);
                if (close != std::wstring::npos && close > open + 1)
                    name = port.friendlyName.substr(open + 1, close - open - 1);
            }
        }
        if (name.empty())
            continue;
        const size_t folder = name.find(kDeviceFolder);
        if (folder != std::wstring::npos)
            name.erase(folder, std::wcslen(kDeviceFolder));
        names.push_back(name);
    }
    return names;
}
