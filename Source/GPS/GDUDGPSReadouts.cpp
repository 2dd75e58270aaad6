/*
 * Turns a sensor's primary column into display text and writes the three position readouts,
 * blanking all of them when the live readouts stop.
 */
#include "GDUDGPSReadouts.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDialogs.h"
#include "GTextUtils.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"

std::wstring GDUDGPSReadouts::ReadoutText(int sourceID, int channel)
{
    const ZIVABrain* controller = GetAppBrain() ? GetDUDBrain(false) : nullptr;
    const ZIVASensor* sensor = controller ? controller->GetSensorForChannelIndex(sourceID, channel) : nullptr;
    auto* column =
        sensor ? dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(sensor->GetPrimaryColumnID())) : nullptr;
    // The cast yields null for a missing object as well as for one that is not a column, so this
    // one test covers a missing brain, sensor or column.
    if (!column)
        return std::wstring();
    return column->GetLiveReadoutText() + GTextUtils::GetStringByKey(L"ZUZI_SPACE") + column->GetUnits();
}

void GDUDGPSReadouts::Show(GXPlatformWindow* dialog, int sourceID, const int (&controlIDs)[3])
{
    const ZIVABrain* controller = GetAppBrain() ? GetDUDBrain(false) : nullptr;
    const bool live = controller && controller->AreLiveReadoutsRunning();
    // Each control is written on each call, so an old position does not stay on screen.
    for (int channel = 1; channel <= 3; ++channel)
        GDialogs::OSSetControlText(dialog, controlIDs[channel - 1],
                                   live ? ReadoutText(sourceID, channel) : std::wstring());
}
