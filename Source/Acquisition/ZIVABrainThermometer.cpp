// Small services of the controller for the menus, the toolbar and the
// document: the thermometer-units toggle, the trigger that follows a math
// constant, and the spectrometer button.
#include "ZIVABrain.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SMathConstant.h"
#include "SMathConstantMessages.h"
#include "SSensorRecord.h"
#include "SUnitChange.h"
#include "SUnitsChangeRequest.h"
#include "StWaitCursor.h"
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
const int kSpectrometerType = 38;
const int kTriggerLockMs = 1000;
const int kCelsius = 2;
const int kFahrenheit = 3;

// Reports an assertion under the caller's name when the object is absent or of another class, and
// then returns null, so callers still have to test the result.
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
    // Looks for the catalogue conversion that leads from the column's units to the wanted ones and
    // applies the first that fits. A column in units that no such conversion starts from, say
    // volts, is left untouched, which is why the caller can pass in every column without sorting
    // them first. The old units are kept in a local because the old display range is looked up by
    // them.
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
        // Starts at 0 so that the precision has a definite value even if the lookup does not fill
        // it in.
        int places = 0;
        ZIVASensor::FindDecimalPlaces(probe, probe.baseAutoID, units, &places);
        change.precision = places;
        column.SetUnits(units);
        column.ConvertUnits(change);
        return;
    }
}
} // namespace

// Switches in two passes: first the temperature sensors, through their own method, then the
// columns of the data world, through the catalogue record. The units are settled before the first
// message goes out, so an unexpected setting returns with nothing changed.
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
    GMessenger::SendMessage(Msg::kUnitsSwitching, nullptr);

    std::vector<ZIVASensor*> sensors;
    GetTemperatureSensors(sensors, 0);
    for (ZIVASensor* sensor : sensors)
        if (sensor->GetCurrentUnits() != units)
            sensor->SwitchDisplayedUnits(units);

    SSensorRecord probe;
    // The record supplies the conversions for the second pass. Without it the work ends with the
    // sensors already switched.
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

// Brings the trigger value in line with the math constant it follows. The value is written only
// while the lock of every source's collect handler is held; if one cannot be had, nothing is
// written and the method is called again later through a posted message.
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
        // Reached when the trigger follows no constant, when there is no document, or when the
        // document has no constant of that name. The trigger then stops following and keeps its
        // last value.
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
    // The locks are taken one after another, each with a limit of 1000 ms, so three sources can
    // hold this up for about three seconds. The first failure ends the attempt. A source without a
    // handler counts as a failure too, and the order of the test keeps the lock call away from a
    // null handler.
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
    // The retry is posted rather than called directly, so the locks gathered so far are released
    // below before the next attempt begins.
    if (all)
        trigger->SetTriggerValue(constant.value);
    else
        GMessenger::PostMessageToObject(kControllerID, Msg::kMathConstantsChanged,
                                        "ZIVABrain::MathConstantsChanged", __FILE__, __LINE__);
    // Runs after success and failure alike. The list contains just the handlers whose lock was
    // obtained, so none is unlocked without having been locked.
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

// --- Messages of units, constants and the spectrometer ---

int ZIVABrain::MsgConstantRenamed(int, void* data)
{
    // A math constant was renamed: the trigger follows it.
    if (!CheckMessage(data != nullptr, __FILE__, __LINE__))
        return 0;
    const auto* rename = static_cast<const SMathConstantRename*>(data);
    GTriggerRecord* trigger = GetTriggerPtr();
    // Only the name is exchanged; the trigger value stays, since a new name does not change the
    // constant's value. A trigger that follows another constant, or none, is left alone.
    if (trigger && trigger->GetUseConstant() && trigger->GetConstantName() == rename->oldName)
        trigger->SetConstantName(rename->newName);
    return 0;
}

// The user's choice of units for a sensor, one undo step.
int ZIVABrain::MsgSwitchUnits(int, void* data)
{
    // Recorded before any units change, so that the undo step goes back to the state before the
    // switch.
    if (GApplicationBrain* brain = GetAppBrain())
        brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_CHANGE_UNITS"), true, false);
    GMessenger::SendMessage(Msg::kUnitsSwitching, nullptr);
    const auto* request = static_cast<const SUnitsChangeRequest*>(data);
    if (!CheckMessage(request != nullptr && request->sensor != nullptr, __FILE__, __LINE__))
        return 0;
    ZIVASensor* sensor = request->sensor;
    if (sensor->GetIDName() == L"OO_WAVE")
    {
        // The wavelength sensors of one spectrometer switch together.
        if (GetSourceByID(sensor->GetSourceID(), false))
        {
            StWaitCursor wait;
            std::vector<ZIVASensor*> sensors;
            // The sensor from the request is not switched separately: it is reached in this loop
            // as one of its source's sensors.
            GetSensorPtrVector(sensors, std::wstring(), sensor->GetSourceID());
            for (ZIVASensor* other : sensors)
                other->SwitchDisplayedUnits(request->newUnits);
        }
        return 0;
    }
    sensor->SwitchDisplayedUnits(request->newUnits);
    return 0;
}

int ZIVABrain::MsgUnitsConverted(int, void* data)
{
    // A column's units are being converted: a trigger level on that
    // column follows.
    if (!CheckMessage(data != nullptr, __FILE__, __LINE__))
        return 0;
    const auto* conversion = static_cast<const SUnitChange*>(data);
    std::vector<ZIVASensor*> sensors;
    GetSensorPtrVector(sensors, std::wstring(), 0);
    for (const ZIVASensor* sensor : sensors)
        if (sensor->GetTrigger() && sensor->GetPrimaryColumnID() == conversion->columnID)
        {
            // The level goes through the same conversion as the column's values, so it marks the
            // same physical point. From Celsius to Fahrenheit, 25 becomes 77. The loop stops after
            // the first match because a second pass would convert again and make it 170.6.
            if (GTriggerRecord* trigger = GetTriggerPtr())
                trigger->SetTriggerValue(conversion->Convert(trigger->GetTriggerValue()));
            break;
        }
    return 0;
}

int ZIVABrain::MsgThermometerUnits(int, void*)
{
    // The thermometer-units command.
    if (GApplicationBrain* brain = GetAppBrain())
        brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_CHANGE_UNITS"), true, false);
    ChangeThermometerUnits();
    // The recalculation is sent before the redraw, so that the display is drawn from values
    // already in the new units.
    GMessenger::SendMessage(Msg::kHelperRecalculate, nullptr);
    GMessenger::SendMessage(Msg::kRedraw, nullptr);
    return 0;
}

int ZIVABrain::MsgHasSpectrometer(int message, void* data)
{
    // A spectrometer sensor (and, for 351, no collection).
    if (!CheckMessage(data != nullptr, __FILE__, __LINE__))
        return 0;
    // A sensor with either of the two ID names is enough, whichever source it belongs to.
    const bool spectrometer = CountSensorsWithIDName(L"OO_FULL", 0) + CountSensorsWithIDName(L"OO_WAVE", 0) > 0;
    // For kHasSpectrometer the first half of the test is already true and a running collection
    // does not matter. For the other message the answer is yes only while nothing is being
    // collected.
    WriteAnswer(data, spectrometer && (message == Msg::kHasSpectrometer || !IsCollecting()));
    return 0;
}

int ZIVABrain::MsgSpectrometer(int, void*)
{
    OnToolbarSpectrometer();
    return 0;
}

// Also receives the retry that MathConstantsChanged posts when it could not get every lock.
int ZIVABrain::MsgMathConstantsChanged(int, void*)
{
    MathConstantsChanged();
    return 0;
}

// A text query the controller has no text for: the text is emptied.
int ZIVABrain::MsgNoText(int, void* data)
{
    // The pointer is taken to be a std::wstring without a check of its type, so senders must pass
    // exactly that. Null is answered with -1, where a cleared text gives 0.
    if (!data)
        return -1;
    static_cast<std::wstring*>(data)->clear();
    return 0;
}
