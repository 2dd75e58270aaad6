/*
 * Drives the dialog of one Solvanta unit: check boxes for the built-in temperature sensor and
 * microphone, and buttons for the function generator and power amplifier. The source and the
 * controller are looked up afresh on each action, by the interface's source ID, and a missing one
 * makes the action do nothing. UpdateControls derives the dialog's state from the sensors the
 * controller holds and from what the source can do. A click on a check box goes the other way,
 * changing the source and the controller first and then refreshing the dialog.
 */
#include "ZIVASolvantaInterface.h"

#include "GApplicationBrain.h"
#include "GDialogs.h"
#include "GFunctionGeneratorWindow.h"
#include "GHelp.h"
#include "GMessageIds.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SSensorRecord.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"
#include "ZIVASensorMap.h"
#include "ZIVASolvantaSource.h"

#include <optional>
#include <string>
#include <vector>

namespace
{
// Empty means the key has not been read yet, which a plain bool could not tell from "not allowed".
std::optional<bool>& AllowFirmwareUpgrade()
{
    static std::optional<bool> allowed;
    return allowed;
}

bool IsFirmwareUpgradeAllowed()
{
    std::optional<bool>& allowed = AllowFirmwareUpgrade();
    // Only the exact text "yes" allows it; a missing key or another spelling such as "Yes" does
    // not.
    if (!allowed)
        allowed = GTextUtils::GetStringByKey(L"ZUZI_SOLVANTA_ALLOW_FIRMWARE_UPGRADE") == L"yes";
    return *allowed;
}

// The catalogue's ID name of the built-in sensor the channel identifies:
// the connection knows sensors by it, not by their shown names.
std::wstring BuiltInSensorName(ZIVASolvantaBaseSource* source, int channel)
{
    // Asks the source which sensor sits on the channel, then looks its number up in the sensor
    // map, digital or analog according to the channel. If either step fails the name is empty.
    int autoID = 0;
    SSensorRecord record;
    if (!source->QueryChannelForID(channel, &autoID) ||
        !ZIVASensorMap::FindSensorRecordByAutoID(autoID, source->IsDigitalChannel(channel), &record))
        return std::wstring();
    return record.idName;
}

const int kFunctionGeneratorMode = 1;
const int kPowerAmplifierMode = 2;
} // namespace

ZIVASolvantaInterface::ZIVASolvantaInterface(GStdObject* parent, int sourceID) : ZIVAInterface(parent, sourceID)
{
    OSInitialize();
}

ZIVASolvantaInterface::~ZIVASolvantaInterface()
{
    OSDeleteInterfaceDialog();
}

void ZIVASolvantaInterface::ForgetCachedSettings()
{
    // The next IsFirmwareUpgradeAllowed call reads the key again.
    AllowFirmwareUpgrade().reset();
}

int ZIVASolvantaInterface::Message(int message, void* data)
{
    // Handled here completely and not passed to the base class. The sensor sites are refreshed
    // before the controls.
    if (message == Msg::kSensorsChanged)
    {
        RefreshSensorSites();
        OSUpdateControls();
        return 0;
    }
    return ZIVAInterface::Message(message, data);
}

void ZIVASolvantaInterface::Enable()
{
    OSUpdateControls();
}

void ZIVASolvantaInterface::Disable()
{
    OSUpdateControls();
}

void ZIVASolvantaInterface::ShowHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}

// While a drop counter calibration runs, the sensor set must not change; UpdateControls and
// ToggleBuiltInSensor both ask here.
bool ZIVASolvantaInterface::IsBusy()
{
    const ZIVABrain* controller = GetDUDBrain(false);
    return controller && controller->IsDropCounterCalibrationRunning();
}

// The check marks come from the controller's sensor list, not from the last click, so they also
// follow changes made elsewhere.
void ZIVASolvantaInterface::UpdateControls()
{
    const ZIVABrain* controller = GetDUDBrain(false);
    auto* source =
        dynamic_cast<ZIVASolvantaBaseSource*>(controller ? controller->GetSourceByID(GetSourceID(), false) : nullptr);
    GXPlatformWindow* dialog = OSGetPlatformDialog();
    if (!source || !dialog)
        return;
    const bool busy = IsBusy();
    bool temperature = false;
    bool microphone = false;
    std::vector<ZIVASensor*> sensors;
    controller->GetSensorPtrVector(sensors, 0, GetSourceID());
    for (const ZIVASensor* sensor : sensors)
    {
        temperature = temperature || sensor->GetChannelIndex() == ZIVASolvantaBaseSource::kTemperatureChannel;
        microphone = microphone || sensor->GetChannelIndex() == ZIVASolvantaBaseSource::kMicrophoneChannel;
    }
    GDialogs::OSSetButtonChecked(dialog, kTemperatureCheckID, temperature);
    GDialogs::OSEnableControl(dialog, kTemperatureCheckID, !busy);
    // Configuring makes sense only for a sensor that is present, so this needs both the sensor and
    // an idle controller.
    GDialogs::OSEnableControl(dialog, kTemperatureConfigureID, temperature && !busy);
    GDialogs::OSSetButtonChecked(dialog, kMicrophoneCheckID, microphone);
    GDialogs::OSEnableControl(dialog, kMicrophoneCheckID, !busy);
    GDialogs::OSEnableControl(dialog, kMicrophoneConfigureID, microphone && !busy);

    // Units differ in what they have built in, so controls for absent parts are hidden, not just
    // disabled.
    const bool microphoneAvailable = source->IsBuiltInMicrophoneAvailable();
    GDialogs::OSShowControl(dialog, kMicrophoneCheckID, microphoneAvailable);
    GDialogs::OSShowControl(dialog, kMicrophoneConfigureID, microphoneAvailable);
    const bool temperatureAvailable =
        source->IsBuiltInChannelAvailable(ZIVASolvantaBaseSource::kTemperatureChannel);
    GDialogs::OSShowControl(dialog, kTemperatureCheckID, temperatureAvailable);
    GDialogs::OSShowControl(dialog, kTemperatureConfigureID, temperatureAvailable);
    GDialogs::OSShowControl(dialog, kIdentifyButtonID, source->CanIdentify());
    GDialogs::OSShowControl(dialog, kCH4GroupID, source->GetNumAnalogChannels() == 4);
    GDialogs::OSShowControl(dialog, kFirmwareUpdateButtonID, IsFirmwareUpgradeAllowed());
    const bool generator = source->HasFunctionGenerator();
    // These two are shown or hidden together, and stay enabled even while a calibration is
    // running.
    for (const int id : {kFunctionGeneratorID, kPowerAmplifierID})
    {
        GDialogs::OSShowControl(dialog, id, generator);
        GDialogs::OSEnableControl(dialog, id, true);
    }
}

void ZIVASolvantaInterface::OnBuiltInTemperature()
{
    ToggleBuiltInSensor(ZIVASolvantaBaseSource::kTemperatureChannel, kTemperatureCheckID, kTemperatureConfigureID);
}

void ZIVASolvantaInterface::OnBuiltInMicrophone()
{
    ToggleBuiltInSensor(ZIVASolvantaBaseSource::kMicrophoneChannel, kMicrophoneCheckID, kMicrophoneConfigureID);
}

// Carries out a click on either check box. Adding can fail, and then the presence flag is taken
// back; removing goes through the controller's UserRemoveSensor.
void ZIVASolvantaInterface::ToggleBuiltInSensor(int channel, int checkID, int configureID)
{
    ZIVABrain* controller = GetDUDBrain(false);
    auto* source =
        dynamic_cast<ZIVASolvantaBaseSource*>(controller ? controller->GetSourceByID(GetSourceID(), false) : nullptr);
    GXPlatformWindow* dialog = OSGetPlatformDialog();
    if (!source || !dialog)
        return;
    // UpdateControls disables the check boxes while busy, but a calibration may have begun since
    // it last ran.
    if (IsBusy())
        return;
    bool checked = false;
    GDialogs::OSIsButtonChecked(dialog, checkID, &checked);
    GDialogs::OSEnableControl(dialog, configureID, checked);
    // Set before the sensor is named and placed, so the source already counts it as present when
    // BuiltInSensorName asks it to identify the channel.
    source->SetBuiltInSensorPresent(channel, checked);
    if (!checked)
        controller->UserRemoveSensor(GetSourceID(), channel);
    else if (!DragSensorToChannel(GetSourceID(), channel, BuiltInSensorName(source, channel)))
        source->SetBuiltInSensorPresent(channel, false);
    // Done after adding, removing or a failed attempt alike, so no undo step from before the
    // change remains.
    if (GApplicationBrain* brain = GetAppBrain())
        brain->ClearUndoAndRedo();
    RefreshSensorSites();
    OSUpdateControls();
}

void ZIVASolvantaInterface::OnFGENButton()
{
    ShowFunctionGenerator(kFunctionGeneratorMode);
}

void ZIVASolvantaInterface::OnPAMPButton()
{
    ShowFunctionGenerator(kPowerAmplifierMode);
}

// Needs a ZIVASolvantaSource, a narrower type than the base source used elsewhere here; with
// another kind of source the click does nothing. Both buttons use the window the source hands out
// and differ only in the mode.
void ZIVASolvantaInterface::ShowFunctionGenerator(int mode)
{
    const ZIVABrain* controller = GetDUDBrain(false);
    auto* source =
        dynamic_cast<ZIVASolvantaSource*>(controller ? controller->GetSourceByID(GetSourceID(), false) : nullptr);
    if (!source)
        return;
    GFunctionGeneratorWindow* window = source->GetFunctionGeneratorWindow(true);
    if (!GUtils::Assert(window != nullptr, __FILE__, "ZIVASolvantaInterface::ShowFunctionGenerator", __LINE__))
        return;
    window->ChangeMode(mode);
}
