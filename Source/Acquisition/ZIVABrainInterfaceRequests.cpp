// What the interface windows ask of the controller beyond connecting
// sensors: the firmware version as shown, removing a sensor, zeroing and
// the output commands.
#include "ZIVABrain.h"

#include "GApplicationBrain.h"
#include "GCheckedNumbers.h"
#include "GColumn.h"
#include "GDUDDCUSource.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GSourceServer.h"
#include "GTextUtils.h"
#include "GUIConstant.h"
#include "GUtils.h"
#include "SAnalogOutSettings.h"
#include "SConstantOptions.h"
#include "SDCUSettings.h"
#include "SMathConstant.h"
#include "SSourceChannel.h"
#include "StStopDUDActivity.h"
#include "ZIVAInterface.h"
#include "ZIVASensor.h"
#include "ZIVASource.h"

#include <cmath>
#include <utility>
#include <vector>

static const int kDataWorldID = 6;

std::wstring ZIVABrain::FormatFirmwareVersion(double version)
{
    // As the interface reports it, with two decimals ("6.10", "6.05"): a
    // version is a name, written alike in every locale. None known (0 or less,
    // or no number) shows nothing.
    if (!std::isfinite(version) || version <= 0.0)
        return std::wstring();
    return GCheckedNumbers::FormatFixed(version, 2);
}

bool ZIVABrain::UserRemoveSensor(int sourceID, int channel)
{
    auto* world = dynamic_cast<GDataWorld*>(GStdObject::GetObjectPtrFromID(kDataWorldID));
    if (!GUtils::Assert(world != nullptr, __FILE__, "ZIVABrain::UserRemoveSensor", __LINE__))
        return false;
    StStopDUDActivity stopped;
    ZIVASensor* sensor = GetSensorForChannelIndex(sourceID, channel);
    const bool found = sensor != nullptr;
    if (sensor)
    {
        // The automatic set-up must not put the sensor back while the
        // channel keeps reporting it.
        if (sensor->GetIDValue() != 0)
            RememberChannelSensor({sourceID, channel, sensor->GetIDValue()});
        // Its collected data is kept as a stored run before its columns go.
        if (!world->GetColumnIDsWithData(sensor->GetColumnIDs()).empty())
            StoreLatestRun(false);
        RemoveSensorFromChannel(sourceID, channel, false, false);
    }
    ZIVASource* source = GetSourceByID(sourceID, true);
    if (!GUtils::Assert(source != nullptr, __FILE__, "ZIVABrain::UserRemoveSensor", __LINE__))
        return found;
    std::vector<ZIVASensor*> remaining;
    GetSensorPtrVector(remaining, std::wstring(), 0);
    if (!remaining.empty())
        source->DUDCreateCollectHandler();
    return found;
}

void ZIVABrain::ZeroSensorAtChannel(const SSourceChannel* address)
{
    if (IsCollecting())
        return;
    const bool liveReadouts = AreLiveReadoutsRunning();
    StStopDUDActivity stopped;
    // {source ID, channel} pairs, as the meters read them.
    std::vector<std::pair<int, int>> addresses;
    std::vector<ZIVASensor*> sensors;
    if (address)
    {
        addresses.emplace_back(address->sourceID, address->channel);
        if (ZIVASensor* sensor = GetSensorForChannelIndex(address->sourceID, address->channel))
            sensors.push_back(sensor);
    }
    ZeroSensors(sensors);
    // Running live readouts show the new value themselves; otherwise the
    // current page's meters of the channel show 0.
    if (!liveReadouts)
        if (GApplicationBrain* brain = GetAppBrain())
            if (GPage* page = brain->GetCurrentPage())
                page->Message(Msg::kSensorsZeroed, &addresses);
}

// --- Output commands ---

namespace
{
// The main-window model: its interface windows show the new output.
const int kMainWindowID = 7;
const int kDigitalControlUnitType = 40;
const int kNewConstantObjectCommand = 228;
const int kAnalog10VTypeCode = 3;

// Makes the document constant with a box showing it on the current page,
// or sets the value of the one that exists.
void KeepOutputConstant(GDocument& document, const wchar_t* nameKey, const wchar_t* unitsKey, double value,
                        double increment)
{
    const std::wstring name = GTextUtils::GetStringByKey(nameKey);
    SMathConstant existing;
    if (document.GetMathConstant(name, &existing))
    {
        document.SetMathConstantValue(name, value, existing.increment, std::wstring());
        return;
    }
    document.AddMathConstant(name, value, increment, GTextUtils::GetStringByKey(unitsKey));
    GPage* page = document.GetCurrentPage();
    const int objectID = page ? page->CreateNewUIObject(kNewConstantObjectCommand, nullptr) : 0;
    auto* box = dynamic_cast<GUIConstant*>(GStdObject::GetObjectPtrFromID(objectID));
    if (!GUtils::Assert(box != nullptr, __FILE__, "ZIVABrain::UserAnalogOut", __LINE__))
        return;
    SConstantOptions options;
    options.constantName = name;
    options.applyFontName = options.applyBold = options.applyItalic = false;
    options.applyTextColor = options.applyBackground = false;
    box->SetOptions(options);
}
} // namespace

void ZIVABrain::UserAnalogOut(int sourceID)
{
    ZIVASource* source = GetSourceByID(sourceID, false);
    if (!GUtils::Assert(source && source->HasAnalogOutput(), __FILE__, "ZIVABrain::UserAnalogOut", __LINE__))
        return;
    const StStopDUDActivity stopped;
    SAnalogOutSettings settings = source->GetAnalogOutSettings();
    if (!GDialogs::DoAnalogOutDlg(&settings))
        return;

    const int channel = source->GetAnalogOutputChannel();
    if (const ZIVASensor* sensor = GetSensorForChannelIndex(sourceID, channel);
        settings.waveform != 0 && sensor && sensor->GetSensorTypeCode() != kAnalog10VTypeCode &&
        GUtils::YesNo(GTextUtils::GetStringByKey(L"ZUZI_ANALOG_OUT_ENABLE_WITH_NON_10V_SENSOR_WARNING")))
        ZIVAInterface::DragSensorToChannel(sourceID, channel, L"Voltage10V");

    // Looked up again: changing the channel's sensor may have changed the
    // source list.
    source = GetSourceByID(sourceID, false);
    if (!source)
        return;
    source->SetAnalogOutSettings(settings);
    GMessenger::SendMessageToObject(kMainWindowID, Msg::kLiveReadoutsChanged, nullptr);
    source->SendAnalogOutput();

    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    if (!settings.createConstant || !document)
        return;
    KeepOutputConstant(*document, L"ZUZI_AMPLITUDE_CONSTANT", L"ZUZI_AMPLITUDE_CONSTANT_UNITS", settings.amplitude,
                       1.0);
    // Neither a steady level nor an output that is off has a frequency.
    if (settings.waveform != 0 && settings.waveform != 1)
        KeepOutputConstant(*document, L"ZUZI_FREQUENCY_CONSTANT", L"ZUZI_FREQUENCY_CONSTANT_UNITS",
                           settings.frequency, 0.5);
}

// A unit drives one line of one interface: it is found by both, so that
// editing a line never takes over another interface's unit.
void ZIVABrain::UserDigitalOut(int sourceID, int channel)
{
    const StStopDUDActivity stopped;
    GApplicationBrain* brain = GetAppBrain();
    GSourceServer* server = brain ? brain->GetSourceServer() : nullptr;
    if (!GUtils::Assert(server != nullptr, __FILE__, "ZIVABrain::UserDigitalOut", __LINE__))
        return;
    GDUDDCUSource* unit = nullptr;
    for (GStdObject* child : server->GetChildPtrVectorOfType(kDigitalControlUnitType))
        if (auto* candidate = dynamic_cast<GDUDDCUSource*>(child);
            candidate && candidate->GetDUDSourceID() == sourceID && candidate->GetSettings().channelIndex == channel)
        {
            unit = candidate;
            break;
        }
    SDCUSettings settings = unit ? unit->GetSettings() : SDCUSettings();
    if (!GDialogs::DoDigitalOutDlg(&settings))
        return;
    settings.channelIndex = channel;
    if (unit)
        if (auto* column = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(unit->GetSettings().columnID)))
            column->RemoveBroadcastTarget(unit->GetID());
    if (!settings.enabled)
    {
        if (unit)
            GStdObject::DeleteChildByID(server, unit->GetID());
        return;
    }
    if (!unit)
    {
        const int unitID = server->NewDUDSource(kDigitalControlUnitType, nullptr);
        unit = dynamic_cast<GDUDDCUSource*>(GStdObject::GetObjectPtrFromID(unitID));
        if (!GUtils::Assert(unit != nullptr, __FILE__, "ZIVABrain::UserDigitalOut", __LINE__))
            return;
    }
    unit->SetDUDSourceID(sourceID);
    unit->SetSettings(settings);
    unit->SetActive(true);
    if (auto* column = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(settings.columnID)))
        column->AddBroadcastTarget(unit->GetID());
}

// --- Messages of the heat pulser ---

int ZIVABrain::MsgHasHeatPulser(int, void* data)
{
    // A heat pulser on a source with a device.
    if (!CheckMessage(data != nullptr, __FILE__, __LINE__))
        return 0;
    std::vector<ZIVASensor*> pulsers;
    GetSensorPtrVector(pulsers, std::wstring(L"HP"), 0);
    bool found = false;
    for (const ZIVASensor* pulser : pulsers)
        if (const ZIVASource* source = GetSourceByID(pulser->GetSourceID(), false);
            source && source->GetPortRef().GetPortType() != GPortRef::kNoPort)
            found = true;
    WriteAnswer(data, found);
    return 0;
}

int ZIVABrain::MsgStartHeatPulses(int, void*)
{
    std::vector<int> ids;
    GetDUDSourceIDs(ids, 0);
    for (int id : ids)
        if (ZIVASource* source = GetSourceByID(id, false))
            source->StartHeatPulses();
    return 0;
}
