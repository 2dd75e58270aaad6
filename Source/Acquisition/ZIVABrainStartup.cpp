// Bringing the device sources in line with the hardware at start-up, when a
// document is opened or made, and after the computer slept: the serial
// interfaces of the previous run, the attached USB devices, the wireless
// sensors, and the preference text that remembers the serial ones.
#include "ZIVABrain.h"

#include "GApplicationBrain.h"
#include "GDUDGPSSource.h"
#include "GDUDHGPSSource.h"
#include "GDeviceIDs.h"
#include "GDeviceIO.h"
#include "GDialogs.h"
#include "GFTDISerialDevice.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GPreferences.h"
#include "GProbetrixDevice.h"
#include "GSourceServer.h"
#include "GTextUtils.h"
#include "GUSBGarminDevice.h"
#include "GUSBTarvikDevice.h"
#include "GUtils.h"
#include "GWrenBaseDevice.h"
#include "ZIVABrightwingSource.h"
#include "ZIVAMiniGCSource.h"
#include "ZIVAOhausScoutProSource.h"
#include "ZIVAProbetrixSource.h"
#include "ZIVASolvantaBaseSource.h"
#include "ZIVASource.h"
#include "ZIVASpectrometerSource.h"
#include "ZIVATarvikSource.h"
#include "ZIVATyndrelSource.h"
#include "ZIVAWattsUpSource.h"
#include "ZIVAWrenSource.h"
#include "GDUDUSBDirectTempSource.h"

#include <memory>

namespace
{
const int kAppBrainID = 2;
const int kControllerID = 4;
const int kSpectrometerType = 38;
const int kBrightwingType = 41;
const int kSolvantaType = 43;
const int kSolvantaMiniType = 44;
const int kOhausType = 37;
const int kWattsUpType = 46;
const unsigned kWakeWaitMs = 200;
const unsigned kInstallWaitMs = 300;
const int kInstallWaits = 11;
// A set-up counts as settled five seconds after the last document or plug-in.
const int kSettleTimerMs = 5000;
// Adapts the listing functions below, which fill a vector handed to them and return a reference to
// it, to the by-value results the family table needs. The local vector is returned by value, so
// nothing refers to it after the call.
std::vector<std::wstring> Listed(std::vector<std::wstring>& (*list)(std::vector<std::wstring>&))
{
    std::vector<std::wstring> devices;
    list(devices);
    return devices;
}

// The devices of the maker's product that the library lists; none without
// the maker's vendor id.
std::vector<std::wstring> MakerDevices(int productID)
{
    const int vendorID = GDeviceIDs::GetMakerUSBVendorID();
    if (vendorID == GDeviceIDs::kNoVendorID)
        return {};
    return GWrenBaseDevice::GetAvailableDevices(vendorID, productID);
}

std::vector<std::wstring> SolvantaUnits(int kind)
{
    // The kind picks the Solvanta product: the family table asks with 0 for type 43 and with 1 for
    // type 44. The port types are of no use here, hence the null pointer in their place.
    std::vector<std::wstring> names;
    ZIVASolvantaBaseSource::GetUnusedPortsOfType(kind, false, &names, nullptr);
    return names;
}
} // namespace

// --- The listings of attached devices; each family's issue fills its own ---

std::vector<std::wstring>& ZIVABrain::GetAvailableTarvikUSBDevices(std::vector<std::wstring>& list)
{
    list = GUSBTarvikDevice::OSGetAvailableDevices();
    return list;
}

std::vector<std::wstring>& ZIVABrain::GetAvailableWrenDevices(std::vector<std::wstring>& list)
{
    // The product ID must agree with this family's row in MakeDeviceTables: the devices are listed
    // with the number given here, but their ports are built with the number from the row.
    list = MakerDevices(3);
    return list;
}

std::vector<std::wstring>& ZIVABrain::GetAvailableMiniGCDevices(std::vector<std::wstring>& list)
{
    list = MakerDevices(7);
    return list;
}

std::vector<std::wstring>& ZIVABrain::GetAvailableUSBDirectTempDevices(std::vector<std::wstring>& list)
{
    list = MakerDevices(2);
    return list;
}

std::vector<std::wstring>& ZIVABrain::GetAvailableTyndrelDevices(std::vector<std::wstring>& list)
{
    list = MakerDevices(4);
    return list;
}

std::vector<std::wstring>& ZIVABrain::GetAvailableProbetrixDevices(std::vector<std::wstring>& list)
{
    list = GProbetrixDevice::GetAvailableDeviceNames();
    return list;
}

// Fills the two tables that drive the hardware search and the device menus. Each row of the first
// pairs a source type with its USB IDs, a flag that holds the family back while device
// installations are pending, and a lister. ConnectOrCreateUSBDevices works through the rows in
// this order, so a new family needs a row here to be found at all, and one in the second table to
// have its ports offered.
void ZIVABrain::MakeDeviceTables()
{
    const int kMaker = GDeviceIDs::GetMakerUSBVendorID();
    mUSBFamilies = {
        {32, kMaker, 1, false, [] { return Listed(&ZIVABrain::GetAvailableTarvikUSBDevices); }},
        {33, kMaker, 3, true, [] { return Listed(&ZIVABrain::GetAvailableWrenDevices); }},
        {34, kMaker, 7, true, [] { return Listed(&ZIVABrain::GetAvailableMiniGCDevices); }},
        {35, kMaker, 2, true, [] { return Listed(&ZIVABrain::GetAvailableUSBDirectTempDevices); }},
        {36, kMaker, 4, true, [] { return Listed(&ZIVABrain::GetAvailableTyndrelDevices); }},
        {kOhausType, 0x0403, 0x6001, false,
         []
         {
             // This row and the one of type 46 carry the same vendor and product ID, so the IDs
             // alone cannot tell their devices apart. The second argument does: 1 here, 2 there.
             std::vector<std::wstring> list;
             return GFTDISerialDevice::GetAvailableDevices(list, 1, false);
         }},
        {39, 0x091E, 3, false,
         []
         {
             std::vector<std::wstring> list;
             return GUSBGarminDevice::OSGetAvailableDevices(list);
         }},
        {42, 0x3923, 0x72CC, true, [] { return Listed(&ZIVABrain::GetAvailableProbetrixDevices); }},
        {kSolvantaType, kMaker, 5, true, [] { return SolvantaUnits(0); }},
        {kSolvantaMiniType, kMaker, 8, true, [] { return SolvantaUnits(1); }},
        {kSpectrometerType, 0x2457, 0x1002, true,
         []
         {
             std::vector<std::wstring> list;
             return ZIVASpectrometerSource::GetAttachedSerialNumbers(list);
         }},
        {45, 0x1546, 0x01A4, false,
         []
         { return GDUDHGPSSource::GetConnectedDeviceNames(); }},
        {kWattsUpType, 0x0403, 0x6001, false,
         []
         {
             std::vector<std::wstring> list;
             return GFTDISerialDevice::GetAvailableDevices(list, 2, false);
         }},
    };
    // Without the maker's vendor id none of its families is recognised.
    std::erase_if(mUSBFamilies,
                  [](const SUSBFamily& family) { return family.vendorID == GDeviceIDs::kNoVendorID; });

    // The port offers of the device menus. Families without a lister yet
    // offer nothing until their issue brings it.
    const auto ports = [](void (*lister)(std::vector<std::wstring>*, std::vector<unsigned>*))
    { return [lister](SPortOffers& offers) { lister(&offers.names, &offers.familyIndices); }; };
    // Wraps a lister that also names remote sources. The two captures must be by value, because
    // the returned function is kept in mPortListers long after the parameters of this call are
    // gone.
    const auto retrievals =
        [](void (*lister)(std::vector<std::wstring>*, std::vector<unsigned>*, std::vector<std::wstring>*,
                          std::vector<int>*, bool),
           bool includePorts)
    {
        return [lister, includePorts](SPortOffers& offers)
        { lister(&offers.names, &offers.familyIndices, &offers.remoteNames, &offers.remoteSourceIDs, includePorts); };
    };
    mPortListers = {
        {32, [](SPortOffers& offers) { ZIVATarvikSource::GetUnusedPorts(false, &offers.names, &offers.familyIndices); }},
        {33, [](SPortOffers& offers) { ZIVAWrenSource::GetUnusedPorts(false, &offers.names, &offers.familyIndices); }},
        {34, [](SPortOffers& offers) { ZIVAMiniGCSource::GetUnusedPorts(false, &offers.names, &offers.familyIndices); }},
        {35,
         [](SPortOffers& offers)
         { GDUDUSBDirectTempSource::GetUnusedPorts(false, &offers.names, &offers.familyIndices); }},
        {36, [](SPortOffers& offers) { ZIVATyndrelSource::GetUnusedPorts(false, &offers.names, &offers.familyIndices); }},
        {kOhausType,
         [](SPortOffers& offers)
         { ZIVAOhausScoutProSource::GetUnusedPorts(false, &offers.names, &offers.familyIndices); }},
        {kSpectrometerType, ports(&ZIVASpectrometerSource::GetUnusedPorts)},
        {39, retrievals(&GDUDGPSSource::GetRemoteRetrievalNames, true)},
        {45, retrievals(&GDUDGPSSource::GetRemoteRetrievalNames, true)},
        {kBrightwingType, retrievals(&ZIVABrightwingSource::GetRemoteRetrievalNames, true)},
        {42,
         [](SPortOffers& offers)
         { ZIVAProbetrixSource::GetUnusedPorts(false, &offers.names, &offers.familyIndices); }},
        {kSolvantaType, retrievals(&ZIVASolvantaBaseSource::GetRemoteRetrievalNames, false)},
        {kSolvantaMiniType,
         [](SPortOffers& offers)
         {
             std::vector<int> portTypes;
             ZIVASolvantaBaseSource::GetUnusedPortsOfType(1, true, &offers.names, &portTypes);
             // The names and the family indices are parallel lists, and this lister yields names
             // only. The same index is therefore repeated to match: three names give 14, 14, 14.
             offers.familyIndices.assign(offers.names.size(), 14);
         }},
        {kWattsUpType,
         [](SPortOffers& offers) { ZIVAWattsUpSource::GetUnusedPorts(false, &offers.names, &offers.familyIndices); }},
    };
}

// --- Start-up ---

std::wstring ZIVABrain::GetConnectedInterfacesText() const
{
    // Writes a type name and a location for each source on a serial port, both closed by a
    // semicolon, such as "TypeA;COM3;TypeB;COM4;". InitAndConnect takes text of this form apart
    // again, so the two must change together. A semicolon inside a name or a location would shift
    // every pair after it.
    std::wstring text;
    std::vector<int> ids;
    GetDUDSourceIDs(ids, 0);
    for (int id : ids)
        if (ZIVASource* source = GetSourceByID(id, false);
            source && source->GetPortRef().GetPortType() == GPortRef::kSerial)
            text += GStdObject::GetStdTypeName(source->GetType()) + L";" + source->GetPortRef().GetLocation() + L";";
    return text;
}

// Rebuilds the sources in a fixed order: first the serial interfaces remembered in the
// preferences, then the attached USB devices, and last a sweep that destroys sources which hold a
// port but report firmware version -1.0. Only then are device notifications accepted and the
// window, the sensors' listeners and the controller told by posted messages.
void ZIVABrain::InitAndConnect()
{
    mRemovedInterfaces.clear();
    mRememberedChannelSensors.clear();
    GApplicationBrain* brain = GetAppBrain();
    if (!GUtils::Assert(brain != nullptr, __FILE__, "ZIVABrain::InitAndConnect", __LINE__))
        return;
    GPreferences* prefs = GetAppPrefs();
    // Without preferences the text is empty and the loop is passed over, but the USB search
    // further down still runs.
    std::wstring text = prefs ? prefs->mLastGoodAutoOpenPortNames : std::wstring();

    // Each pass cuts one pair off the front, so the loop must end. With "TypeA;COM3;TypeB;COM4;"
    // the first semicolon is at 5, which leaves "COM3;TypeB;COM4;", and the next is at 4, which
    // leaves "TypeB;COM4;" for the following pass. A pair that lacks either semicolon ends the
    // loop and is dropped.
    while (!text.empty())
    {
        const std::size_t first = text.find(L';');
        if (first == std::wstring::npos)
            break;
        const std::wstring typeName = text.substr(0, first);
        text.erase(0, first + 1);
        const std::size_t second = text.find(L';');
        if (second == std::wstring::npos)
            break;
        const std::wstring location = text.substr(0, second);
        text.erase(0, second + 1);

        GPortRef port(GPortRef::kSerial, location, location);
        const int type = GStdObject::GetStdType(typeName);
        // A type name that is not known gives 0. Its location has already been cut off with it, so
        // skipping the entry does not disturb the pairs behind it.
        if (type == 0)
        {
            if (GUtils::IsLogging())
                GUtils::WriteToLog(L"Tried to open unknown device: " + typeName + L"\n", __FILE__,
                                   "ZIVABrain::InitAndConnect", __LINE__);
            continue;
        }
        // A spectrometer is found on USB, never by a remembered name.
        if (type == kSpectrometerType)
            continue;
        if (type == kBrightwingType)
        {
            // The first run passes over remembered entries of this type, since the flag is set
            // only at the end of this method. Later runs open them only when the text resource
            // gives exactly 1.0; the 0.5 handed in, should it come back, counts as no.
            if (!mInitAndConnectRan ||
                GTextUtils::GetNumberByKey(L"ZUZI_BRIGHTWING_OPEN_ON_INIT_AND_CONNECT", 0.5) != 1.0)
                continue;
            GPortRef known;
            // The cache is asked first, and a scan is made only when the location is not in it. If
            // the scan does not bring it either, no source is created for the entry.
            if (!ZIVABrightwingSource::FindCachedPortByLocation(location, &known))
            {
                ZIVABrightwingSource::ScanForDevices(nullptr);
                if (!ZIVABrightwingSource::FindCachedPortByLocation(location, &known))
                    continue;
            }
            // The cached port replaces the serial one built above from the bare location, so the
            // source is created on the port the scan really found.
            port = known;
        }
        CreateDUDSource(type, port);
    }

    ConnectOrCreateUSBDevices(true);

    std::vector<int> ids;
    // The IDs are fetched anew, so that the sweep covers both the serial and the USB sources just
    // created. They are a copy, and each source is looked up again by its ID, so destroying one
    // does not upset the loop.
    GetDUDSourceIDs(ids, 0);
    for (int id : ids)
        if (ZIVASource* source = GetSourceByID(id, false);
            source && source->GetPortRef().GetPortType() != GPortRef::kNoPort && source->GetFirmwareVersion() == -1.0)
            DestroyDUDSource(id, true);

    // Set after the search and the sweep, so that a first run has its sources in place before
    // notifications are accepted. The early return above leaves the flag as it was.
    mDeviceNotificationsAccepted = true;
    GMessenger::PostMessageToObject(kAppBrainID, Msg::kUpdateMainWindow, "ZIVABrain::InitAndConnect",
                                    __FILE__, __LINE__);
    GMessenger::PostMessageToObject(kAppBrainID, Msg::kSensorsChanged, "ZIVABrain::InitAndConnect", __FILE__,
                                    __LINE__);
    GMessenger::PostMessageToObject(kControllerID, Msg::kShowDefaultText, "ZIVABrain::InitAndConnect",
                                    __FILE__, __LINE__);
    mInitAndConnectRan = true;
}

// Works in two ways. In the normal case a source is created for each listed device. After waking,
// each device is first opened through a temporary source and asked for its ID, so that the source
// it belonged to before sleep gets it back and only unknown devices become new sources. Both ways
// store what was listed for the device menus.
void ZIVABrain::ConnectOrCreateUSBDevices(bool normal)
{
    if (!normal)
    {
        // Gives the system time to bring the USB devices back: 200 ms at once, then up to 11
        // further waits of 300 ms while installations are pending, so about 3.5 seconds at the
        // most.
        WaitMilliseconds(kWakeWaitMs);
        for (int wait = 0; wait < kInstallWaits && AreDeviceInstallationsPending(); ++wait)
            WaitMilliseconds(kInstallWaitMs);
    }
    std::vector<std::wstring> solvanta;
    bool solvantaListed = false;

    for (const SUSBFamily& family : mUSBFamilies)
    {
        if (normal && family.leftOutWhileInstalling && AreDeviceInstallationsPending())
        {
            // A family held back like this is asked for again by a later poll. Its stored device
            // list stays as it is, except for the Solvanta list, which is written at the end in
            // any case.
            OSSetDevicePollPending();
            continue;
        }
        std::vector<std::wstring> devices;
        try
        {
            if (family.list)
                devices = family.list();
        }
        catch (...)
        {
            // A listing that depends on an optional driver yields nothing.
            devices.clear();
        }

        for (const std::wstring& text : devices)
        {
            const GPortRef port(GPortRef::kUSB, text, text, family.vendorID, family.productID);
            if (normal)
            {
                CreateDUDSource(family.typeCode, port);
                continue;
            }
            if (IsRemovedInterface(text))
                continue;
            // The temporary source belongs to this pass of the loop and is deleted on every way
            // out of it, including the continue and break lines below.
            std::unique_ptr<ZIVASource> temporary(NewTemporarySource(family.typeCode));
            if (!temporary)
                continue;
            temporary->SetPortRef(port);
            temporary->InitDevice(&port);
            temporary->OpenDevice(&port);
            if (!temporary->IsDeviceOpen())
                continue;
            // At sleep, a source that can store an ID was given its own source ID as device ID and
            // serial number. A device that answers "12" here is thus the one that source 12 had.
            const std::wstring deviceID = temporary->GetDeviceID();
            // A device that cannot tell its ID yet is left for the next poll,
            // with the rest of its family.
            if (deviceID.empty())
                break;
            std::vector<int> sameType;
            GetDUDSourceIDs(sameType, family.typeCode);
            // Zero means that no source matched, so it must not be the ID of a real source.
            int existing = 0;
            for (int id : sameType)
                if (ZIVASource* source = GetSourceByID(id, false); source && source->GetSerialNumber() == deviceID)
                {
                    existing = id;
                    break;
                }
            if (existing != 0)
            {
                // The temporary source still has the device open. It must let go before the
                // existing source connects to the same port.
                temporary->CloseDeviceIO();
                if (ZIVASource* source = GetSourceByID(existing, false))
                {
                    // ConnectDUDSource is given only the ID, so the port found after waking has to
                    // be on the source beforehand. It may differ from the one held before sleep.
                    source->SetPortRef(port);
                    source->InitDevice(&port);
                    ConnectDUDSource(existing);
                }
            }
            else if (AreDeviceInstallationsPending())
                OSSetDevicePollPending();
            else
            {
                GUtils::Trace(L"Creating a new device that was plugged in during sleep", __FILE__,
                              "ZIVABrain::ConnectOrCreateUSBDevices", __LINE__);
                // Deletes the temporary source first, so that it no longer holds the device when
                // the new source opens it. The port is a separate object and remains valid.
                temporary.reset();
                CreateDUDSource(family.typeCode, port);
            }
        }

        if (family.typeCode == kSolvantaType || family.typeCode == kSolvantaMiniType)
        {
            // Both Solvanta kinds share one stored list, and storing replaces what was there. Two
            // units of one kind and one of the other are therefore gathered into three here and
            // stored once after the loop; stored one by one, the second kind would push out the
            // first.
            solvanta.insert(solvanta.end(), devices.begin(), devices.end());
            solvantaListed = true;
        }
        else
            StoreFoundUSBDevices(family.typeCode, devices);
    }
    // The Solvanta list is emptied once per call and collects both kinds.
    StoreFoundUSBDevices(kSolvantaType, solvantaListed ? solvanta : std::vector<std::wstring>());
}

void ZIVABrain::StoreFoundUSBDevices(int typeCode, const std::vector<std::wstring>& devices)
{
    // The Tarvik and Garmin offers find their devices themselves.
    if (typeCode == 32 || typeCode == 39)
        return;
    SetFoundUSBDevices(typeCode, devices);
}

void ZIVABrain::SetFoundUSBDevices(int typeCode, const std::vector<std::wstring>& devices)
{
    // Type 44 is filed under 43, here and in GetFoundUSBDevices alike. The list of a known type is
    // replaced rather than extended, and an entry is added only for a type not seen before, so a
    // type has at most one entry.
    if (typeCode == kSolvantaMiniType)
        typeCode = kSolvantaType;
    for (auto& [type, list] : mFoundUSBDevices)
        if (type == typeCode)
        {
            list = devices;
            return;
        }
    mFoundUSBDevices.emplace_back(typeCode, devices);
}

std::vector<std::wstring> ZIVABrain::GetFoundUSBDevices(int typeCode) const
{
    if (typeCode == kSolvantaMiniType)
        typeCode = kSolvantaType;
    for (const auto& [type, list] : mFoundUSBDevices)
        if (type == typeCode)
            return list;
    // A type that was never stored gives the same empty list as one whose search found nothing.
    return {};
}

// The caller owns the returned source and must delete it. The result is null when there is no
// application brain or source server, or when the server makes something other than a ZIVASource.
ZIVASource* ZIVABrain::NewTemporarySource(int typeCode)
{
    GApplicationBrain* brain = GetAppBrain();
    GSourceServer* server = brain ? brain->GetSourceServer() : nullptr;
    if (!server)
        return nullptr;
    GDataSource* made = server->NewSource(typeCode, this);
    auto* source = dynamic_cast<ZIVASource*>(made);
    // The failed cast leaves made as the only pointer to the object, so it has to be deleted here.
    // Deleting null does nothing.
    if (!source)
        delete made;
    return source;
}

bool ZIVABrain::AreDeviceInstallationsPending()
{
    return GDeviceIO::InstallEventsPending();
}

void ZIVABrain::ReconnectWirelessSourcesAfterWakeup()
{
    std::vector<int> ids;
    GetDUDSourceIDs(ids, 0);
    for (int id : ids)
    {
        // The cast gives null for sources of other types as well as for an ID without a source, so
        // one test leaves out both.
        auto* source = dynamic_cast<ZIVABrightwingSource*>(GetSourceByID(id, false));
        if (!source || source->GetPortRef().GetPortType() == GPortRef::kNoPort)
            continue;
        const std::wstring location = source->GetPortRef().GetLocation();
        GPortRef found;
        // Only the cache is consulted and no scan is started from here. A sensor whose location is
        // not in it is reported to the user in a dialog and keeps its old port.
        if (ZIVABrightwingSource::FindCachedPortByLocation(location, &found))
        {
            source->SetPortRef(found);
            source->InitDevice(&found);
            ConnectDUDSource(id);
        }
        else
            GDialogs::DoBrightwingLostSignalDlg(source);
    }
}

void ZIVABrain::SetAppPrefs()
{
    std::vector<int> ids;
    GetOnlineDUDSourceIDs(ids, 0);
    for (int id : ids)
        if (ZIVASource* source = GetSourceByID(id, true))
            source->SetPrefs();
}

// Each pointer may be null when the caller does not want that list, so each is tested on its own.
void ZIVABrain::ClearPortOffers(std::vector<std::wstring>* names, std::vector<unsigned>* familyIndices,
                                std::vector<std::wstring>* remoteNames, std::vector<int>* remoteSourceIDs)
{
    for (auto* list : {names, remoteNames})
        if (list)
            list->clear();
    if (familyIndices)
        familyIndices->clear();
    if (remoteSourceIDs)
        remoteSourceIDs->clear();
}

// --- Messages of documents opened and made ---

namespace
{
void PostToController(int message)
{
    // The function name and line passed along are those of this helper, so they do not tell which
    // message handler posted.
    GMessenger::PostMessageToObject(kControllerID, message, "ZIVABrain::Message", __FILE__, __LINE__);
}
} // namespace

int ZIVABrain::MsgDocumentOpened(int, void*)
{
    // Cleared before anything else, and set again only when the settle timer started by the last
    // message below runs out.
    mSetupSettled = false;
    HandleSensorSourceIDChanges();
    ReconcileOldSensors();
    // Posted ahead of InitAndConnect, so it stands in the queue before the messages that method
    // posts and before the start of the settle timer.
    PostToController(Msg::kAutoSetup);
    InitAndConnect();
    PostToController(Msg::kStartSettleTimer);
    return 0;
}

int ZIVABrain::MsgNewDocument(int, void*)
{
    mAutoSetupCount = 0;
    // The sensors of the previous document go first and the default record is made next, so that
    // the sources InitAndConnect creates start from an empty set-up.
    DeleteAllSensors();
    CreateDefaultCollectionRecord();
    InitAndConnect();
    PostToController(Msg::kStartSettleTimer);
    return 0;
}

int ZIVABrain::MsgDocumentReset(int, void*)
{
    mSensorChanged = false;
    mAutoSetupCount = 0;
    // Clears the set-up as for a new document, but searches no hardware and starts no settle
    // timer.
    DeleteAllSensors();
    CreateDefaultCollectionRecord();
    return 0;
}

int ZIVABrain::MsgSetupSettled(int, void*)
{
    // The settle timer ran out: the set-up has settled.
    StopSettleTimer();
    mSetupSettled = true;
    GApplicationBrain* brain = GetAppBrain();
    // Without an application brain or a current page nothing is posted. The message goes out only
    // for a page that has no children yet.
    GPage* page = brain ? brain->GetCurrentPage() : nullptr;
    if (page && page->GetChildCount() == 0)
        GMessenger::PostMessageToObject(kAppBrainID, Msg::kSetTableActive, "ZIVABrain::Message", __FILE__,
                                        __LINE__);
    return 0;
}

int ZIVABrain::MsgStartSettleTimer(int, void*)
{
    // Opening a document and making a new one each post 304, so one may
    // come while the timer of the other runs (a document opened within
    // five seconds of another): the five seconds then count from the last.
    if (mSettleTimer)
        mSettleTimer->Start();
    else
    {
        // Created on first need. When it runs out it brings kSetupSettled to this object, which
        // MsgSetupSettled handles.
        mSettleTimer = std::make_unique<GQZTTimer>();
        mSettleTimer->Initialize(kSettleTimerMs, this, Msg::kSetupSettled);
        mSettleTimer->Start();
    }
    return 0;
}
