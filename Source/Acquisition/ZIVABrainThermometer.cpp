// Small services of the controller for the menus, the toolbar and the
// document: the thermometer-units toggle, the trigger that follows a math
// constant, and the spectrometer button.
#include "ZIVABrain.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SMathConstant.h"
#include "SSensorRecord.h"
#include "SUnitChange.h"
#include "ZIVACollectHandler.h"
#include "ZIVASensor.h"
#include "ZIVASensorMap.h"
#include "ZIVASource.h"
#include "ZIVASpectrometerSource.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
const int kControllerID = 4;
const int kDataWorldID = 6;
const int kUnitsSwitchNotice = 329;
const int kMathConstantsChangedMessage = 613;
const int kSpectrometerType = 38;
const int kTriggerLockMs = 1000;
const int kCelsius = 2;
const int kFahrenheit = 3;

GDataWorld* DataWorld(const char* function)
{
    auto* world = dynamic_cast<GDataWorld*>(GStdObject::GetObjectPtrFromID(kDataWorldID));
    GUtils::Assert(world != nullptr, __FILE__, function, __LINE__);
    return world;
}

// Converts a temperature column no sensor owns (stored runs' columns among
// them) through the temperature probe's catalogue conversions.
void ConvertTemperatureColumn(GColumn& column, const SSensorRecord& probe, const std::wstring& units)
{
    const std::wstring oldUnits = column.GetUnits();
    for (const SUnitRecord& conversion : probe.unitConversions)
    {
        if (conversion.fromUnits != oldUnits || conversion.toUnits != units)
            continue;
        SUnitChange change;
        change.columnID = column.GetID();
        change.conversion = conversion;
        ZIVASensor::FindDisplayRange(probe, probe.baseAutoID, oldUnits, &change.oldDisplayMin,
                                     &change.oldDisplayMax);
        ZIVASensor::FindDisplayRange(probe, probe.baseAutoID, units, &change.newDisplayMin, &change.newDisplayMax);
        int places = 0;
        ZIVASensor::FindDecimalPlaces(probe, probe.baseAutoID, units, &places);
        change.precision = places;
        column.SetUnits(units);
        column.ConvertUnits(change);
        return;
    }
}
} // namespace

void ZIVABrain::ChangeThermometerUnits()
{
    std::wstring units;
    switch (GetNextTemperatureSetting())
    {
    case kCelsius:
        units = GTextUtils::GetStringByKey(L"ZUZI_SENSORMAP_UNITS_CELSIUS");
        break;
    case kFahrenheit:
        units = GTextUtils::GetStringByKey(L"ZUZI_SENSORMAP_UNITS_FARENHEIT");
        break;
    default:
        GUtils::Trace(L"ChangeThermometerUnits: Unexpected temperature setting", __FILE__,
                      "ZIVABrain::ChangeThermometerUnits", __LINE__);
        return;
    }
    GMessenger::SendMessage(kUnitsSwitchNotice, nullptr);

    std::vector<ZIVASensor*> sensors;
    GetTemperatureSensors(sensors, 0);
    for (ZIVASensor* sensor : sensors)
        if (sensor->GetCurrentUnits() != units)
            sensor->SwitchDisplayedUnits(units);

    SSensorRecord probe;
    if (!ZIVASensorMap::FindSensorRecordByName(L"TMP", &probe))
        return;
    GDataWorld* world = DataWorld("ZIVABrain::ChangeThermometerUnits");
    if (!world)
        return;
    for (int id : world->GetColumnIDs())
    {
        auto* column = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id));
        if (GUtils::Assert(column != nullptr, __FILE__, "ZIVABrain::ChangeThermometerUnits", __LINE__))
            ConvertTemperatureColumn(*column, probe, units);
    }
}

void ZIVABrain::MathConstantsChanged()
{
    GTriggerRecord* trigger = GetTriggerPtr();
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    if (!trigger)
        return;
    SMathConstant constant;
    if (!trigger->GetUseConstant() || !document || !document->GetMathConstant(trigger->GetConstantName(), &constant))
    {
        trigger->SetUseConstant(false);
        return;
    }
    // NaN never equals: such a value is always replaced.
    if (trigger->GetTriggerValue() == constant.value)
        return;
    std::vector<int> sourceIDs;
    GetDUDSourceIDs(sourceIDs, 0);
    if (sourceIDs.empty())
        return;
    // The workers read the trigger value under their shared-data locks: it
    // changes only while every one of them is held.
    std::vector<ZIVACollectHandler*> locked;
    bool all = true;
    for (int id : sourceIDs)
    {
        ZIVASource* source = GetSourceByID(id, true);
        ZIVACollectHandler* handler = source ? source->GetCollectHandler(0) : nullptr;
        if (!GUtils::Assert(handler != nullptr, __FILE__, "ZIVABrain::MathConstantsChanged", __LINE__) ||
            !handler->LockSharedData(kTriggerLockMs))
        {
            all = false;
            break;
        }
        locked.push_back(handler);
    }
    if (all)
        trigger->SetTriggerValue(constant.value);
    else
        GMessenger::PostMessageToObject(kControllerID, kMathConstantsChangedMessage, "ZIVABrain::MathConstantsChanged",
                                        __FILE__, __LINE__);
    for (ZIVACollectHandler* handler : locked)
        handler->UnlockSharedData();
}

void ZIVABrain::OnToolbarSpectrometer()
{
    std::vector<int> ids;
    GetDUDSourceIDs(ids, kSpectrometerType);
    for (int id : ids)
    {
        auto* spectrometer = dynamic_cast<ZIVASpectrometerSource*>(GetSourceByID(id, true));
        if (GUtils::Assert(spectrometer != nullptr, __FILE__, "ZIVABrain::OnToolbarSpectrometer", __LINE__))
            spectrometer->SelectWavelengths();
    }
}
