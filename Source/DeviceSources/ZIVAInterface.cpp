/*
 * Handles what device windows have in common: reacting to broadcast changes, keeping the title and
 * firmware button current, starting an identify, connecting a dropped sensor and composing version
 * text. Message is the entry for outside events and hands them on to virtual hooks that are empty
 * at this level, so a visible effect comes from a subclass. The other instance methods fetch the
 * source through the controller on each call and give up when it is not found. DragSensorToChannel
 * is static and works from the source ID it is given, not from a window.
 */
#include "ZIVAInterface.h"

#include "GApplicationBrain.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "StStopDUDActivity.h"
#include "ZIVABrain.h"
#include "ZIVAProbetrixSource.h"
#include "ZIVASensor.h"
#include "ZIVASolvantaBaseSource.h"
#include "ZIVASource.h"
#include "ZIVATarvikSource.h"

#include <cmath>

namespace
{
const int kControllerID = 4;

std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// Every occurrence of the key's text in the text becomes the value.
std::wstring Replace(const std::wstring& text, const wchar_t* key, const std::wstring& value)
{
    // The key is looked up first, so the placeholder sought is the key's text in the string table,
    // not the key's own name.
    return GTextUtils::ReplaceAll(text, Text(key), value);
}

// The battery status texts stand in the string table from ZUZI_BATTERY_OK
// up to the marker ZUZI_LAST_BATTERY_STATUS; any other status has no text.
std::wstring TarvikBatteryText(double status)
{
    // NaN and infinity are turned away first, because converting them to an unsigned index below
    // would be undefined.
    if (!std::isfinite(status))
        return std::wstring();
    const unsigned first = GTextUtils::GetStringIndexByKey(L"ZUZI_BATTERY_OK");
    const unsigned end = GTextUtils::GetStringIndexByKey(L"ZUZI_LAST_BATTERY_STATUS");
    // The comparison guards the unsigned subtraction from wrapping round. If the marker does not
    // come after the first text, the count is 0 and no status has a text.
    const double count = end > first ? static_cast<double>(end - first) : 0.0;
    // The fraction is dropped before the range check. With the first text at 500 and the marker at
    // 504, a status of 3.7 gives index 503, while 4.0 equals the count and gives an empty string.
    const double whole = std::trunc(status);
    if (whole < 0.0 || whole >= count)
        return std::wstring();
    return GTextUtils::GetStringByIndex(first + static_cast<unsigned>(whole));
}
} // namespace

ZIVAInterface::ZIVAInterface(GStdObject* parent, int sourceID)
    : GUtilityWindow(31, parent), mSourceID(sourceID)
{
}

ZIVAInterface::~ZIVAInterface()
{
    // Runs after the subclass's own destructor, so the dialog must not depend on subclass members
    // any more at this point.
    OSDeleteInterfaceDialog();
}

int ZIVAInterface::Message(int message, void* data)
{
    switch (message)
    {
    case Msg::kLiveReadoutsChanged:
        UpdateReadouts();
        return 0;
    case Msg::kCollectionStarting:
        // Both collection messages refresh the controls first and change the enabled state of the
        // whole window last.
        OSUpdateControls();
        Disable();
        return 0;
    case Msg::kCollectionStopped:
        OSUpdateControls();
        Enable();
        return 0;
    case Msg::kToggleInterfaceWindow:
        ToggleShown();
        return 0;
    case Msg::kSensorsChanged:
        RefreshSensorSites();
        return 0;
    default:
        return GUtilityWindow::Message(message, data);
    }
}

// The families fill these in with their dialogs.
void ZIVAInterface::BuildSensorCatalog() {}

void ZIVAInterface::RefreshSensorSites() {}

void ZIVAInterface::UpdateReadouts() {}

void ZIVAInterface::ShowHelp() {}

void ZIVAInterface::UpdateTitle()
{
    ZIVABrain* controller = GetDUDBrain(true);
    ZIVASource* source = controller ? controller->GetSourceByID(mSourceID, false) : nullptr;
    // A missing source counts as a programming error here, whereas UpdateFirmwareControls simply
    // returns in the same case.
    if (!GUtils::Assert(source != nullptr, __FILE__, "ZIVAInterface::UpdateTitle", __LINE__))
        return;
    const std::wstring title = Replace(Text(L"ZUZI_SENSOR_SETUP"), L"ZUZI_SENSOR_SETUP_SUB",
                                       source->GetSourceDescription(false));
    GDialogs::OSSetDialogTitle(OSGetPlatformDialog(), title);
}

void ZIVAInterface::UpdateFirmwareControls()
{
    ZIVABrain* controller = GetDUDBrain(true);
    ZIVASource* source = controller ? controller->GetSourceByID(mSourceID, false) : nullptr;
    if (!source)
        return;
    GXPlatformWindow* dialog = OSGetPlatformDialog();
    // Visibility depends on the kind of source alone. When the button is hidden, its enabled state
    // is left as it was.
    const bool shown = source->CanUpdateFirmware();
    GDialogs::OSShowControl(dialog, kFirmwareUpdateButtonID, shown);
    if (!shown)
        return;
    // A port type of -1 means the source is offline. The version comparison is strict, so a file
    // with the same version as the device, say 1.3 and 1.3, leaves the button disabled.
    const bool enabled = !controller->IsCollecting() && !source->IsUpdatingFirmware() &&
                         source->GetPortRef().GetPortType() != -1 &&
                         source->GetFirmwareFileVersion() > source->GetFirmwareVersion();
    GDialogs::OSEnableControl(dialog, kFirmwareUpdateButtonID, enabled);
}

void ZIVAInterface::OnIdentify()
{
    // The guard lives until the method returns, so it also covers the early returns and the
    // message sent below.
    const StStopDUDActivity stopped;
    ZIVABrain* controller = GetDUDBrain(false);
    if (!controller)
        return;
    ZIVASource* source = controller->GetSourceByID(mSourceID, false);
    if (!GUtils::Assert(source != nullptr, __FILE__, "ZIVAInterface::OnIdentify", __LINE__))
        return;
    if (source->GetPortRef().GetPortType() == -1 || source->IsIdentifying())
        return;
    GXPlatformWindow* dialog = OSGetPlatformDialog();
    // Read before the identify starts, so that the state put back at the end is the one from
    // before Identify and the controller's handling of the message.
    const bool wasEnabled = GDialogs::OSIsControlEnabled(dialog, kIdentifyButtonID, nullptr);
    source->Identify();
    // The message carries the address of this local copy, which is valid only until the method
    // returns; a receiver must not keep the pointer.
    int sourceID = mSourceID;
    GMessenger::SendMessageToObject(kControllerID, Msg::kIdentifySource, &sourceID);
    GDialogs::OSEnableControl(dialog, kIdentifyButtonID, wasEnabled);
}

bool ZIVAInterface::DragSensorToChannel(int sourceID, int channel, const std::wstring& idName)
{
    GApplicationBrain* brain = GetAppBrain();
    if (!GUtils::Assert(brain && brain->GetDataWorld(), __FILE__, "ZIVAInterface::DragSensorToChannel", __LINE__))
        return false;
    ZIVABrain* controller = brain->GetDUDBrainPtr();
    if (!GUtils::Assert(controller != nullptr, __FILE__, "ZIVAInterface::DragSensorToChannel", __LINE__))
        return false;

    bool result = true;
    // A sensor that already has the dropped name is not removed; the call goes straight on to
    // connecting it again.
    ZIVASensor* present = controller->GetSensorForChannelIndex(sourceID, channel);
    if (present && present->GetIDName() != idName)
        result = controller->UserRemoveSensor(sourceID, channel);
    if (!result)
        return false;
    // Reached only when nothing had to be removed or the removal succeeded. A failure here does
    // not put a removed sensor back.
    if (!controller->ConnectSensorToChannel(sourceID, channel, idName, 0, false))
        return false;

    std::vector<ZIVASensor*> inputs;
    // Fetched after the connection, so the list reflects the new sensor. Both source and channel
    // must match, since the single input could be another sensor when the dropped one is not an
    // input.
    controller->GetSensorPtrVector(inputs, 1, 0);
    if (inputs.size() == 1 && inputs.front()->GetSourceID() == sourceID &&
        inputs.front()->GetChannelIndex() == channel)
    {
        controller->SetDefaultCollectionRecord(true);
        controller->UpdateForSingleSensor(sourceID);
    }
    else if (GDocument* document = brain->GetDocument();
             document && document->IsAutomaticSetupEnabled() && controller->GetCollectionRecord(true) &&
             controller->GetCollectionRecord(true)->GetCollectMode() == 4)
        controller->SetUpCollectionUsingSensorDefaults();
    // Looked up again because the earlier pointer was taken before the removal and the connection,
    // and may not be the sensor now on the channel.
    if (ZIVASensor* connected = controller->GetSensorForChannelIndex(sourceID, channel))
        connected->SetManualSetup(true);
    // The undo history is cleared only after a successful connection; the earlier returns leave it
    // alone.
    brain->ClearUndoAndRedo();
    return result;
}

std::wstring ZIVAInterface::GetVersionInfo(bool composed)
{
    ZIVABrain* controller = GetDUDBrain(true);
    ZIVASource* source = controller ? controller->GetSourceByID(mSourceID, true) : nullptr;
    if (!source)
        return std::wstring();
    // Answered before the port is tested, so the plain firmware text is also given for an offline
    // source.
    if (!composed)
        return source->GetFirmwareVersionText();
    if (source->GetPortRef().GetPortType() == -1)
        return std::wstring();

    const std::wstring firmware = source->GetFirmwareVersionText();
    const std::wstring serial = source->GetSerialNumber();
    switch (source->GetType())
    {
    case 32:
    {
        // The type number and the class have to agree. If they do not, the assertion reports it
        // and the caller gets an empty string; the other casts below follow the same pattern.
        auto* tarvik = dynamic_cast<ZIVATarvikSource*>(source);
        if (!GUtils::Assert(tarvik != nullptr, __FILE__, "ZIVAInterface::GetVersionInfo", __LINE__))
            return std::wstring();
        const double version = tarvik->GetFirmwareVersion();
        // The status must hold exactly 17 values before value 2 is read as the battery status, and
        // the version must be finite before it is formatted.
        if (tarvik->GetLastStatusCount() != 17 || !std::isfinite(version))
            return std::wstring();
        std::wstring text = Replace(Text(L"ZUZI_ABOUT_TARVIK"), L"ZUZI_ABOUT_TARVIK_VERSION",
                                    ZIVABrain::FormatFirmwareVersion(version));
        // Works on the text already filled with the version. An unknown battery status yields an
        // empty string, so the placeholder disappears and the rest of the line stays.
        return Replace(text, L"ZUZI_ABOUT_TARVIK_B", TarvikBatteryText(tarvik->GetLastStatusValue(2)));
    }
    case 33:
        return Replace(Replace(Text(L"ZUZI_ABOUT_WREN"), L"ZUZI_ABOUT_WREN_VERSION", firmware),
                       L"ZUZI_ABOUT_WREN_SERIALNUMBER", serial);
    case 34:
        return Replace(Text(L"ZUZI_ABOUT_MINIGC"), L"ZUZI_ABOUT_MINIGC_VERSION", firmware);
    case 35:
        return Replace(Replace(Text(L"ZUZI_ABOUT_USB_DIRECT_TEMP"), L"ZUZI_ABOUT_USB_DIRECT_TEMP_VERSION",
                               firmware),
                       L"ZUZI_ABOUT_USB_DIRECT_TEMP_SERIALNUMBER", serial);
    case 36:
        return Replace(Text(L"ZUZI_ABOUT_VERSION"), L"ZUZI_ABOUT_VERSION_SUB", firmware);
    case 37:
        return Replace(Text(L"ZUZI_ABOUT_OHAUSSCOUTPRO"), L"ZUZI_ABOUT_OHAUSSCOUTPRO_VERSION", firmware);
    case 38:
        return Replace(Text(L"ZUZI_ABOUT_SPECTROMETER"), L"ZUZI_ABOUT_SPECTROMETER_VERSION", firmware);
    case 39:
        return Replace(Text(L"ZUZI_ABOUT_GPSGARMIN"), L"ZUZI_ABOUT_GPSGARMIN_VERSION", firmware);
    case 41:
        // A fixed text that uses neither the string table nor the device's firmware and serial
        // number.
        return L"This is Brightwing (TMR) 0.1";
    case 42:
    {
        auto* probetrix = dynamic_cast<ZIVAProbetrixSource*>(source);
        if (!GUtils::Assert(probetrix != nullptr, __FILE__, "ZIVAInterface::GetVersionInfo", __LINE__))
            return std::wstring();
        return Replace(Replace(Text(L"ZUZI_ABOUT_PROBETRIX"), L"ZUZI_ABOUT_PROBETRIX_VERSION", firmware),
                       L"ZUZI_ABOUT_PROBETRIX_NIDAQ_VERSION", probetrix->GetNIDAQVersionText());
    }
    case 43:
    case 44:
    {
        auto* solvanta = dynamic_cast<ZIVASolvantaBaseSource*>(source);
        if (!GUtils::Assert(solvanta != nullptr, __FILE__, "ZIVAInterface::GetVersionInfo", __LINE__))
            return std::wstring();
        // Both types share one class and one set of placeholders; only the template differs.
        std::wstring text = Text(source->GetType() == 43 ? L"ZUZI_ABOUT_SOLVANTA" : L"ZUZI_ABOUT_SOLVANTA_MINI");
        text = Replace(text, L"ZUZI_ABOUT_SOLVANTA_VERSION_SUB", solvanta->GetVersionText());
        text = Replace(text, L"ZUZI_ABOUT_SOLVANTA_BATTERY_SUB", solvanta->GetBatteryStatusText());
        text = Replace(text, L"ZUZI_ABOUT_SOLVANTA_SW_VERSION_SUB", firmware);
        return Replace(text, L"ZUZI_ABOUT_SOLVANTA_SN_SUB", solvanta->GetSerialNumber());
    }
    default:
        // The same empty answer as for an offline source, so a caller cannot tell the two apart.
        return std::wstring();
    }
}
