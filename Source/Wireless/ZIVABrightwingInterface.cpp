/*
 * Keeps the sensor's interface dialog in step with the controller and turns its clicks into
 * changes there. The source is looked up by ID on each use and not stored. RefreshControls draws
 * names, channel boxes and buttons from the controller's present state; it runs when collection
 * starts or stops and after each channel change. The handlers that change something refuse to work
 * during collection, as a second guard behind the disabled controls.
 */
#include "ZIVABrightwingInterface.h"

#include "GApplicationBrain.h"
#include "GDialogs.h"
#include "GHelp.h"
#include "GMessageIds.h"
#include "GPortRef.h"
#include "GTextUtils.h"
#include "StStopDUDActivity.h"
#include "ZIVABrain.h"
#include "ZIVABrightwingSource.h"
#include "ZIVASensor.h"

#include <vector>

// One row per channel box, in an order that is not the channel order: 7 is the force, 5, 4 and 6
// are x, y and z, and 3 is the altimeter. The ID names are what RefreshControls searches the
// sensors by.
const ZIVABrightwingInterface::SChannelControls ZIVABrightwingInterface::kChannels[kChannelBoxCount] = {
    {7, 2584, 2583, L"QJX-FS"},  {5, 2574, 2579, L"QJX-3DX"}, {4, 2575, 2580, L"QJX-3DY"},
    {6, 2576, 2581, L"QJX-3DZ"}, {3, 2577, 2582, L"QJX-ALT"},
};

ZIVABrightwingInterface::ZIVABrightwingInterface(GStdObject* parent, int sourceID)
    : ZIVAInterface(parent, sourceID)
{
    OSInitialize();
}

ZIVABrightwingInterface::~ZIVABrightwingInterface()
{
    OSDeleteInterfaceDialog();
}

int ZIVABrightwingInterface::Message(int message, void* data)
{
    // These two messages end here and do not reach the base class; all others are passed on to it.
    if (message == Msg::kCollectionStarting || message == Msg::kCollectionStopped)
    {
        RefreshControls();
        return 0;
    }
    return ZIVAInterface::Message(message, data);
}

void ZIVABrightwingInterface::ShowHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}

// Null when there is no controller, when it has no source with this ID, or when that source is of
// another type.
ZIVABrightwingSource* ZIVABrightwingInterface::GetSource() const
{
    const ZIVABrain* controller = GetDUDBrain(false);
    return controller ? dynamic_cast<ZIVABrightwingSource*>(controller->GetSourceByID(GetSourceID(), false))
                      : nullptr;
}

void ZIVABrightwingInterface::RefreshControls()
{
    ZIVABrain* controller = GetDUDBrain(false);
    ZIVABrightwingSource* source = GetSource();
    GXPlatformWindow* window = OSGetPlatformDialog();
    // A source can only come from a controller, so this test also covers the controller pointer
    // used below.
    if (!source || !window)
        return;
    const bool collecting = controller->IsCollecting();
    GDialogs::OSSetControlText(window, kNameID, source->GetName());
    GDialogs::OSSetControlText(
        window, kVersionID,
        GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_BRIGHTWING_OS_VERSION"),
                               GTextUtils::GetStringByKey(L"ZUZI_BRIGHTWING_OS_VERSION_SUB"),
                               source->GetFirmwareVersionText()));
    GDialogs::OSSetControlText(window, kBatteryID, source->GetBatteryStatusText());
    for (const SChannelControls& box : kChannels)
    {
        std::vector<ZIVASensor*> sensors;
        controller->GetSensorPtrVector(sensors, std::wstring(box.idName), GetSourceID());
        // The tick shows whether this source really has the sensor, not what the user last
        // clicked.
        const bool present = !sensors.empty();
        GDialogs::OSSetButtonChecked(window, box.boxID, present);
        GDialogs::OSEnableControl(window, box.boxID, !collecting);
        GDialogs::OSEnableControl(window, box.configureID, present && !collecting);
    }
    const bool online = source->GetPortRef().GetPortType() != GPortRef::kNoPort;
    GDialogs::OSEnableControl(window, kManageMemoryID, online && !collecting);
    GDialogs::OSEnableControl(window, kIdentifyButtonID, online && !collecting);
}

// Makes the controller's sensors follow a clicked box: a tick activates the channel, adds its
// built-in sensor and reads that sensor's memory; clearing it deactivates the channel and removes
// the sensor.
void ZIVABrightwingInterface::OnChannelBox(int channel, int boxID, int configureID)
{
    ZIVABrain* controller = GetDUDBrain(false);
    ZIVABrightwingSource* source = GetSource();
    GXPlatformWindow* window = OSGetPlatformDialog();
    if (!source || !window || controller->IsCollecting())
        return;
    bool checked = false;
    GDialogs::OSIsButtonChecked(window, boxID, &checked);
    GDialogs::OSEnableControl(window, configureID, checked);
    source->SetChannelActive(channel, checked);
    if (checked)
    {
        // The catalogue knows the built-in sensors by their ID names.
        DragSensorToChannel(GetSourceID(), channel, source->GetSensorIDNameFromChannelIndex(channel));
        // Lives to the end of this block, so it covers the memory read and is gone before the
        // controls are refreshed.
        const StStopDUDActivity stopped;
        // Looked up only after the sensor was added, and null if that failed. Without a port there
        // is nothing to read from.
        if (ZIVASensor* sensor = controller->GetSensorForChannelIndex(GetSourceID(), channel);
            sensor && source->GetPortRef().GetPortType() != GPortRef::kNoPort)
            sensor->ReadDDSMemory(true);
    }
    else
        controller->UserRemoveSensor(GetSourceID(), channel);
    if (GApplicationBrain* brain = GetAppBrain())
        brain->ClearUndoAndRedo();
    // Draws the box again from the controller, so a tick whose sensor was not added disappears.
    RefreshControls();
}

void ZIVABrightwingInterface::OnManageMemory()
{
    ZIVABrain* controller = GetDUDBrain(false);
    ZIVABrightwingSource* source = GetSource();
    if (!source || source->GetPortRef().GetPortType() == GPortRef::kNoPort || controller->IsCollecting())
        return;
    // Has to outlive DoRetrieve, so it is a named local and not a temporary, which would end on
    // its own line.
    const StStopDUDActivity stopped;
    source->DoRetrieve(false, nullptr, nullptr);
}
