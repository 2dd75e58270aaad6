// Turning a user's choice in the device menus, or a plugged USB port, into a
// device source of the right type; offline interfaces added by hand.
#include "ZIVABrain.h"

#include "GApplicationBrain.h"
#include "GBrightwingDevice.h"
#include "GCollectionRecord.h"
#include "GDeviceIDs.h"
#include "GDocument.h"
#include "GFTDISerialDevice.h"
#include "GMainWindow.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GSolvantaDevice.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "ZIVABrightwingSource.h"
#include "ZIVAInterface.h"
#include "ZIVASource.h"

namespace
{
const int kAppBrainID = 2;
const int kSpectrometerType = 38;
const int kFullSpectrumMode = 4;
const unsigned kCreationWaitMs = 50;
const int kControllerID = 4;
const int kFTDIVendor = 0x0403;
const int kFTDIProduct = 0x6001;
const int kOceanOpticsVendor = 0x2457;
const int kNIVendor = 0x3923;
const int kProbetrixProduct = 0x72CC;
const int kGarminVendor = 0x091E;
const int kHGPSVendor = 0x1546;
const int kHGPSProduct = 0x01A4;
// Stands for the maker's vendor id in the table: a setting, read at start.
const int kMaker = -2;

// One row of the connection table: how the port of a family index is
// reached, the source type it gives and the texts of a failed connection.
struct SConnectionRow
{
    // Passed unchanged to the GPortRef that AddOnlineSource builds, so it has to be one of the
    // port types of GPortRef.
    int portType;
    // A value of kMaker is exchanged for the configured vendor ID in AddOnlineSource; every other
    // value, 0 included, goes into the port reference as it stands.
    int vendorID;
    int productID;
    int typeCode;
    // Needed in each row, since AddOnlineSource looks the text up without testing the key for
    // null.
    const wchar_t* failureKey;
    // May be null: the display name of the port then stands in for the device name in the failure
    // message.
    const wchar_t* deviceNameKey;
};

// The position of a row is the family index that the port listers hand out, so a row moved or
// inserted in the middle changes what a menu entry connects to. Counting from 0, index 3 is the
// maker's product 3 and gives type 33. Rows 7 and 16 have the same FTDI vendor and product, and
// only the index tells type 37 from type 46.
const SConnectionRow kConnectionTable[] = {
    {GPortRef::kSerial, 0, 0, 32, L"ZUZI_COULD_NOT_CONNECT_TARVIK", nullptr},
    {GPortRef::kSerial, 0, 0, 37, L"ZUZI_COULD_NOT_CONNECT_OHAUSSCOUTPRO", nullptr},
    {GPortRef::kUSB, kMaker, 1, 32, L"ZUZI_COULD_NOT_CONNECT_TARVIK", nullptr},
    {GPortRef::kUSB, kMaker, 3, 33, L"ZUZI_COULD_NOT_CONNECT_WREN", L"ZUZI_CONNECT_WREN"},
    {GPortRef::kUSB, kMaker, 7, 34, L"ZUZI_COULD_NOT_CONNECT_MINIGC", L"ZUZI_CONNECT_MINIGC"},
    {GPortRef::kUSB, kMaker, 2, 35, L"ZUZI_COULD_NOT_CONNECT_USB_DIRECT_TEMP", L"ZUZI_CONNECT_USBDIRECTTEMP"},
    {GPortRef::kUSB, kMaker, 4, 36, L"ZUZI_COULD_NOT_CONNECT_TYNDREL", L"ZUZI_CONNECT_TYNDREL"},
    {GPortRef::kUSB, kFTDIVendor, kFTDIProduct, 37, L"ZUZI_COULD_NOT_CONNECT_OHAUSSCOUTPRO", nullptr},
    {GPortRef::kUSB, kOceanOpticsVendor, 0x1002, 38, L"ZUZI_COULD_NOT_CONNECT_SPECTROMETER", nullptr},
    {GPortRef::kSerial, 0, 0, 39, L"ZUZI_COULD_NOT_CONNECT_GPSGARMIN", nullptr},
    {GPortRef::kUSB, 0, 0, 39, L"ZUZI_COULD_NOT_CONNECT_GPSGARMIN", nullptr},
    {GPortRef::kStackAddress, 0, 0, 41, L"ZUZI_COULD_NOT_CONNECT_BLUETOOTH", nullptr},
    {GPortRef::kUSB, kNIVendor, kProbetrixProduct, 42, L"ZUZI_COULD_NOT_CONNECT_PROBETRIX", nullptr},
    {GPortRef::kUSB, kMaker, 5, 43, L"ZUZI_COULD_NOT_CONNECT_SOLVANTA", nullptr},
    {GPortRef::kUSB, kMaker, 8, 44, L"ZUZI_COULD_NOT_CONNECT_SOLVANTA", nullptr},
    {GPortRef::kUSB, 0, 0, 45, L"ZUZI_COULD_NOT_CONNECT_HGPS", nullptr},
    {GPortRef::kUSB, kFTDIVendor, kFTDIProduct, 46, L"ZUZI_COULD_NOT_CONNECT_OHAUSSCOUTPRO", nullptr},
};
// Has to stay the index of the kStackAddress row. If a row were added above that one without
// changing this number, Bluetooth ports would skip the start of Bluetooth and the lookup of the
// real port.
const unsigned kBluetoothRow = 11;

// The connection table names only product 0x1002 for a spectrometer, while a plugged USB port may
// report any of these five.
bool IsOceanOpticsSpectrometer(int product)
{
    return product == 0x1022 || product == 0x1012 || product == 0x1002 || product == 0x1014 || product == 0x1024;
}
} // namespace

// The menu index runs through the local ports first and the remote data entries after them. With 3
// ports and 2 remote entries, index 1 connects the second port, index 3 retrieves from the first
// remote source, and index 5 does nothing.
void ZIVABrain::AddOnlineSourceOrCheckForRemoteData(unsigned menuIndex, int typeCode)
{
    SPortOffers offers;
    bool listed = false;
    for (const auto& [type, lister] : mPortListers)
        if (type == typeCode)
        {
            // A type registered with an empty lister still counts as listed: it offers nothing,
            // and the method ends without an assertion.
            if (lister)
                lister(offers);
            listed = true;
            break;
        }
    if (!GUtils::Assert(listed, __FILE__, "ZIVABrain::AddOnlineSourceOrCheckForRemoteData", __LINE__))
        return;
    // Names and family indices are parallel lists; with different lengths the index below could
    // read past the shorter one.
    if (!GUtils::Assert(offers.names.size() == offers.familyIndices.size(), __FILE__,
                        "ZIVABrain::AddOnlineSourceOrCheckForRemoteData", __LINE__))
        return;
    if (menuIndex < offers.names.size())
    {
        AddOnlineSource(offers.names[menuIndex], offers.familyIndices[menuIndex]);
        return;
    }
    // Both values are unsigned, and the subtraction cannot wrap because the branch above has taken
    // every index below the number of names.
    const std::size_t remote = menuIndex - offers.names.size();
    if (remote < offers.remoteNames.size() && remote < offers.remoteSourceIDs.size())
        CheckAndRetrieveRemoteData(offers.remoteSourceIDs[remote], nullptr);
}

// Returns the ID of the connected source, or 0 when nothing was connected. For each port it
// creates a source, checks that the device answers, and on failure destroys the source and asks
// whether to try again.
int ZIVABrain::AddOnlineSource(const std::wstring& portName, unsigned familyIndex)
{
    if (!GUtils::Assert(familyIndex < std::size(kConnectionTable), __FILE__, "ZIVABrain::AddOnlineSource",
                        __LINE__))
        return 0;
    const SConnectionRow& row = kConnectionTable[familyIndex];
    const int vendorID = row.vendorID == kMaker ? GDeviceIDs::GetMakerUSBVendorID() : row.vendorID;
    // A list, although most choices mean one port, because the manual Bluetooth entry replaces it
    // with everything the scan finds.
    std::vector<GPortRef> ports{GPortRef(row.portType, portName, portName, vendorID, row.productID)};
    const std::wstring failureText = GTextUtils::GetStringByKey(row.failureKey);
    const std::wstring deviceNameText = row.deviceNameKey ? GTextUtils::GetStringByKey(row.deviceNameKey) : L"";

    if (familyIndex == kBluetoothRow)
    {
        if (!InitializeBluetooth())
            return 0;
        // The manual entry is recognised by its displayed text, so the menu has to be filled from
        // this same key.
        if (portName == GTextUtils::GetStringByKey(L"ZUZI_BLUETOOTH_MANUAL_CONNECT_ENTRY"))
        {
            ports.clear();
            // A failed scan and a scan that finds nothing both end here quietly, without the
            // failure question.
            if (!ZIVABrightwingSource::ScanForDevices(&ports) || ports.empty())
                return 0;
        }
        else if (!ZIVABrightwingSource::FindCachedPortByDisplayName(portName, &ports.front()))
            return 0;
    }

    int id = 0;
    for (const GPortRef& port : ports)
    {
        for (;;)
        {
            // Cleared before each attempt; a cancel left over from an earlier one would otherwise
            // end this attempt as if the user had just answered.
            mConnectionCancelled = false;
            id = CreateDUDSource(row.typeCode, port);
            ZIVASource* source = nullptr;
            if (id != 0)
            {
                WaitMilliseconds(kCreationWaitMs);
                source = GetSourceByID(id, false);
            }
            // A source that exists but reports firmware version -1.0 counts as not connected, just
            // like one that could not be created.
            if (source && source->GetFirmwareVersion() != -1.0)
                break;
            const std::wstring deviceName = !deviceNameText.empty() ? deviceNameText : port.GetDisplayName();
            // The failure text contains the wording of ZUZI_COULD_NOT_CONNECT_DEVICE as a
            // placeholder, and that wording is replaced by the device name.
            const std::wstring message =
                GTextUtils::ReplaceAll(failureText, GTextUtils::GetStringByKey(L"ZUZI_COULD_NOT_CONNECT_DEVICE"),
                                       deviceName);
            // The failed source has to go before the next attempt, which would otherwise create a
            // second source for the same port.
            if (source)
                DestroyDUDSource(id, true);
            // The failed source is gone: its ID names nothing.
            id = 0;
            // The user who cancelled the wait for the device has answered.
            if (mConnectionCancelled)
                break;
            // Without a user every question answers Yes: a device that never
            // answers would be tried for ever.
            if (!OSIsUserInterfaceOn())
            {
                GUtils::YesNo(message);
                break;
            }
            // A true answer runs the loop again with the same port; a false one moves on to the
            // next port, if there is one.
            if (!GUtils::YesNo(message))
                break;
        }
    }

    std::vector<int> all;
    GetDUDSourceIDs(all, 0);
    // The collect mode changes only when a spectrometer is the sole source, offline ones included;
    // beside other interfaces the current mode is kept.
    if (all.size() == 1)
        if (ZIVASource* only = GetSourceByID(all.front(), false); only && only->GetType() == kSpectrometerType)
            if (GCollectionRecord* record = GetCollectionRecord(false))
                record->SetCollectMode(kFullSpectrumMode);
    // After the set-up the connection posted: with sensors found it says
    // nothing, without any it names the interface to plug them into.
    if (id != 0)
        GMessenger::PostMessageToObject(kControllerID, Msg::kShowDefaultText, "ZIVABrain::AddOnlineSource",
                                        __FILE__, __LINE__);
    return id;
}

// Needs no port and no answer from a device, so unlike AddOnlineSource it has no retry. The
// collection set-up comes after CreateOfflineSource has connected the built-in sensor.
int ZIVABrain::UserAddOfflineInterface(int typeCode)
{
    const int id = CreateOfflineSource(typeCode);
    ZIVASource* source = GetSourceByID(id, false);
    if (source)
        source->SetUpCollectionForBuiltInSensor();
    GApplicationBrain* brain = GetAppBrain();
    // The window is looked up by the new ID and may be missing, for instance without a main
    // window; the source is kept all the same.
    if (GMainWindow* mainWindow = brain ? brain->GetMainWindow() : nullptr)
        if (ZIVAInterface* window = mainWindow->GetDUDInterface(id))
            window->Show();
    return id;
}

int ZIVABrain::CreateOfflineSource(int typeCode)
{
    const int id = CreateDUDSource(typeCode, GPortRef(GPortRef::kNoPort, L"", L""));
    ZIVASource* source = GetSourceByID(id, false);
    const std::wstring builtIn = source ? source->GetBuiltInSensorIDName() : std::wstring();
    GApplicationBrain* brain = GetAppBrain();
    if (GDocument* document = brain ? brain->GetDocument() : nullptr)
        document->SetModified(true);
    // An interface with a built-in sensor gets it on channel 1 at once. The auto-ID value is 0
    // because no device has reported one.
    if (!builtIn.empty())
        ConnectSensorToChannel(id, 1, builtIn, 0, false);
    if (typeCode == kSpectrometerType)
    {
        std::vector<int> all;
        GetDUDSourceIDs(all, 0);
        if (all.size() == 1)
            if (GCollectionRecord* record = GetCollectionRecord(false))
                record->SetCollectMode(kFullSpectrumMode);
    }
    // Sent last, so that the receiver finds the source, its built-in sensor and the collect mode
    // already in place.
    GMessenger::SendMessageToObject(kAppBrainID, Msg::kSensorsChanged, nullptr);
    return id;
}

// Maps a plugged port to the same type codes as the connection table, with 0 for a port that
// belongs to no known device. Serial ports are not expected, since they carry no vendor and
// product to decide by.
int ZIVABrain::DetermineSourceTypeFromPortRef(const GPortRef& portRef)
{
    GUtils::Assert(portRef.GetPortType() != GPortRef::kSerial, __FILE__, "ZIVABrain::DetermineSourceTypeFromPortRef",
                   __LINE__);
    if (portRef.GetPortType() != GPortRef::kUSB)
        return 0;
    const int vendor = portRef.GetVendorID();
    const int product = portRef.GetProductID();
    const bool maker = GDeviceIDs::IsMakerUSBVendorID(vendor);
    if (maker)
        switch (product)
        {
        case 1:
            return 32;
        case 3:
            return 33;
        case 7:
            return 34;
        case 2:
            return 35;
        case 4:
            return 36;
        default:
            break;
        }
    // Two kinds of device share this FTDI vendor and product, so the IDs alone cannot decide and
    // the port itself is identified. Kind 1 gives 37, kind 2 gives 46, and a failed probe or
    // another kind gives 0.
    if (vendor == kFTDIVendor && product == kFTDIProduct)
    {
        int kind = 0;
        if (ProbeFTDIKind(portRef.GetDisplayName(), &kind) != 0)
            return 0;
        return kind == 1 ? 37 : kind == 2 ? 46 : 0;
    }
    if (vendor == kOceanOpticsVendor && IsOceanOpticsSpectrometer(product))
        return kSpectrometerType;
    if (maker && (product == 6 || product == 9))
        return kSpectrometerType;
    if (vendor == kNIVendor && product == kProbetrixProduct)
        return 42;
    // Here the location decides and not the product number: product 5 at a mini location gives 44,
    // and product 8 elsewhere gives 43.
    if (maker && (product == 5 || product == 8))
        return IsSolvantaMiniLocation(portRef.GetLocation()) ? 44 : 43;
    // The vendor alone is enough here; the product number is not looked at.
    if (vendor == kGarminVendor)
        return 39;
    if (vendor == kHGPSVendor && product == kHGPSProduct)
        return 45;
    return 0;
}

int ZIVABrain::ProbeFTDIKind(const std::wstring& displayName, int* kind)
{
    return GFTDISerialDevice::IdentifyPort(displayName, kind);
}

bool ZIVABrain::IsSolvantaMiniLocation(const std::wstring& location)
{
    return GSolvantaDevice::IsMiniDeviceName(location);
}

bool ZIVABrain::InitializeBluetooth()
{
    return GBrightwingDevice::OSInitialize(true);
}
