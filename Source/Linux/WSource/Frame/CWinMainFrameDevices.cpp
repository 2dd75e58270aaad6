// The main frame and the devices: noticing interfaces and instruments
// plugged into or pulled out of USB by comparing, family by family, the
// devices present with those seen last, and the system's power events.
#include "CWinMainFrame.h"

#include "GApplicationBrain.h"
#include "GDUDHGPSSource.h"
#include "GDeviceIDs.h"
#include "GDeviceIO.h"
#include "GFTDISerialDevice.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPortRef.h"
#include "GSolvantaDevice.h"
#include "GTimeUtils.h"
#include "GUSBGarminDevice.h"
#include "GUtils.h"
#include "PlatformDeviceEnum.h"
#include "SPendingMessage.h"
#include "StStopDUDActivity.h"
#include "ZIVABrain.h"
#include "ZIVASpectrometerSource.h"

#include <QSocketNotifier>

bool gRepollForDevices = false;

namespace
{
constexpr int kAppBrainID = 2;

ZIVABrain* Controller()
{
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->GetDUDBrainPtr() : nullptr;
}

std::vector<std::wstring> Listed(std::vector<std::wstring>& (*list)(std::vector<std::wstring>&))
{
    std::vector<std::wstring> devices;
    list(devices);
    return devices;
}

std::vector<std::wstring> FTDIInstruments(int kind)
{
    std::vector<std::wstring> devices;
    return GFTDISerialDevice::GetAvailableDevices(devices, kind, GFTDISerialDevice::kAll);
}

void Log(const std::wstring& text, int line)
{
    if (GUtils::IsLogging())
        GUtils::WriteToLog(text, __FILE__, "CWinMainFrame::PollForDevices", line);
}

void PostDeviceMessage(int message, const std::wstring& name, const CWinMainFrame::SPolledFamily& family)
{
    SPendingMessage record;
    record.target = kAppBrainID;
    record.message = message;
    record.data = new GPortRef(GPortRef::kUSB, name, name, family.vendorID, family.productID);
    record.ownsData = true;
    GMessenger::PostAsyncMessage(std::move(record), "CWinMainFrame::PollForDevices", __FILE__, __LINE__);
}
} // namespace

void CWinMainFrame::MakePolledFamilies()
{
    const int kMaker = GDeviceIDs::GetMakerUSBVendorID();
    mPolledFamilies = {
        {33, kMaker, 3, [] { return Listed(&ZIVABrain::GetAvailableWrenDevices); }},
        {34, kMaker, 7, [] { return Listed(&ZIVABrain::GetAvailableMiniGCDevices); }},
        {35, kMaker, 2, [] { return Listed(&ZIVABrain::GetAvailableUSBDirectTempDevices); }},
        {36, kMaker, 4, [] { return Listed(&ZIVABrain::GetAvailableTyndrelDevices); }},
        {38, 0x2457, 0x1002, [] { return Listed(&ZIVASpectrometerSource::GetAttachedSerialNumbers); }},
        {42, 0x3923, 0x72CC, [] { return Listed(&ZIVABrain::GetAvailableProbetrixDevices); }},
        // The Solvanta Mini units come with the Solvanta's identity: the
        // controller tells them apart by their names.
        {43, kMaker, 5,
         []
         {
             std::vector<std::wstring> units = GSolvantaDevice::GetDeviceNames(0);
             // Kind 1 also renews the names the controller knows as Minis.
             const std::vector<std::wstring> minis = GSolvantaDevice::GetDeviceNames(1);
             units.insert(units.end(), minis.begin(), minis.end());
             return units;
         }},
        {39, 0x091E, 3, [] { return Listed(&GUSBGarminDevice::OSGetAvailableDevices); }},
        {46, GFTDISerialDevice::kVendorID, GFTDISerialDevice::kProductID,
         [] { return FTDIInstruments(GFTDISerialDevice::kPowerMeter); }},
        {37, GFTDISerialDevice::kVendorID, GFTDISerialDevice::kProductID,
         [] { return FTDIInstruments(GFTDISerialDevice::kBalance); }},
    };
    // Without the maker's vendor id none of its families is recognised.
    std::erase_if(mPolledFamilies,
                  [](const SPolledFamily& family) { return family.vendorID == GDeviceIDs::kNoVendorID; });
}

void CWinMainFrame::PollForDevices(bool force)
{
    // Even a poll cut short below pauses the live readouts for its call.
    const StStopDUDActivity pause;
    const std::uint32_t now = GTimeUtils::GetMilliseconds();
    // Unsigned, so that a tick that wrapped still measures the time between.
    if (!force && now - mLastPollTime < kPollIntervalMs)
        return;
    mLastPollTime = now;

    // The lists of devices seen last are the controller's.
    ZIVABrain* controller = Controller();
    if (controller && (force || !GDeviceIO::InstallEventsPending()))
    {
        std::vector<std::vector<std::wstring>> present(mPolledFamilies.size());
        for (std::size_t row = 0; row < mPolledFamilies.size(); ++row)
        {
            try
            {
                if (mPolledFamilies[row].list)
                    present[row] = mPolledFamilies[row].list();
            }
            catch (...)
            {
                // A listing that depends on an optional driver finds nothing.
                present[row].clear();
            }
        }
        const bool pending = GDeviceIO::InstallEventsPending();
        gRepollForDevices = pending;

        std::vector<std::vector<std::wstring>> known;
        for (const SPolledFamily& family : mPolledFamilies)
            known.push_back(controller->GetFoundUSBDevices(family.typeCode));

        for (std::size_t row = 0; row < mPolledFamilies.size(); ++row)
        {
            const SPolledFamily& family = mPolledFamilies[row];
            const std::vector<std::wstring> unplugged = GUtils::SubtractStringVectors(known[row], present[row]);
            std::vector<std::wstring> nowKnown;
            std::vector<std::wstring> plugged;
            if (pending)
            {
                // A device still being installed is neither told nor
                // remembered: a later poll finds it new.
                nowKnown = GUtils::GetStringsInBoth(known[row], present[row]);
            }
            else
            {
                nowKnown = present[row];
                plugged = GUtils::GetStringsNotInFirst(known[row], present[row]);
            }
            for (const std::wstring& name : unplugged)
            {
                Log(L": Device UNPlugged = \"" + name + L"\"\n", __LINE__);
                PostDeviceMessage(Msg::kDeviceUnplugged, name, family);
            }
            for (const std::wstring& name : plugged)
            {
                Log(L": Device Plugged IN = \"" + name + L"\"\n", __LINE__);
                PostDeviceMessage(Msg::kDevicePlugged, name, family);
            }
            controller->SetFoundUSBDevices(family.typeCode, nowKnown);
        }
    }
    GDUDHGPSSource::PollForNewDevices();
}

int CWinMainFrame::OnDeviceChange(unsigned eventType, std::uintptr_t)
{
    if (GUtils::IsLogging())
        GUtils::WriteToLog(L"CWinMainFrame::OnDeviceChange received\n", __FILE__, "CWinMainFrame::OnDeviceChange",
                           __LINE__);
    ZIVABrain* controller = Controller();
    if (!controller || !controller->AreDeviceNotificationsAccepted())
        return 1;
    // The nodes-changed event covers every arrival and removal; the arrival
    // and removal events alone start nothing.
    if (eventType != kDeviceNodesChanged)
        return 1;
    PollForDevices(true);
    return 1;
}

void CWinMainFrame::WatchDeviceChanges(bool on)
{
    delete mDeviceNotifier;
    mDeviceNotifier = nullptr;
    PlatformDeviceEnum& listing = PlatformDeviceEnum::Get();
    if (!on)
    {
        // A listing that has been replaced since is left alone.
        if (mWatchedListing == &listing)
            listing.MonitorChanges({});
        mWatchedListing = nullptr;
        return;
    }
    const int descriptor = listing.MonitorChanges([this] { OnDeviceChange(kDeviceNodesChanged, 0); });
    if (descriptor < 0)
        return;
    mWatchedListing = &listing;
    mDeviceNotifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
    connect(mDeviceNotifier, &QSocketNotifier::activated, this,
            [this]
            {
                if (mWatchedListing == &PlatformDeviceEnum::Get())
                    PlatformDeviceEnum::Get().ReadChanges();
            });
}

long CWinMainFrame::OnPowerBroadcast(unsigned event, std::uintptr_t)
{
    GApplicationBrain* brain = GetAppBrain();
    if (!brain)
        return 1;
    switch (event)
    {
    case kPowerQuerySuspend:
        // A collection keeps the computer awake.
        return brain->GetPreventSleepCount() != 0 ? kBroadcastQueryDeny : 1;
    case kPowerSuspend:
        brain->HandleSleepDemand();
        return 1;
    case kPowerResumeSuspend:
        brain->HandleWakeup();
        return 1;
    default:
        return 1;
    }
}
