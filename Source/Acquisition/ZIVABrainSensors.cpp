// ZIVABrain: the look-ups over the controller's sensor list that the rest of
// the program asks (sensors of a kind, on a channel, behind a column), in
// the fixed display order.
#include "ZIVABrain.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "ZIVASensor.h"
#include "ZIVASource.h"

#include <algorithm>
#include <set>
#include <utility>

namespace
{
const int kDataWorldID = 6;
const int kDigitalOutput = 2;
const int kDigitalCount = 10;
const int kRotary = 11;
// The upper limit given for a column that is neither a sensor's primary column nor the time
// column; the lower limit is then 0.
const double kDefaultRangeMax = 100.0;

// Any channel type other than digital output counts as an input.
bool IsInput(const ZIVASensor& sensor)
{
    return sensor.GetSensorMapRecord().channelType != kDigitalOutput;
}

// Says nothing about direction: a digital output is digital too, so callers that want digital
// inputs combine this with IsInput.
bool IsDigital(const ZIVASensor& sensor)
{
    return sensor.GetSensorMapRecord().channelKind == 1;
}

bool IsCountingOrRotary(const ZIVASensor& sensor)
{
    const int type = sensor.GetSensorTypeCode();
    return type == kDigitalCount || type == kRotary;
}

GDataWorld* DataWorld()
{
    return dynamic_cast<GDataWorld*>(GStdObject::GetObjectPtrFromID(kDataWorldID));
}
} // namespace

// --- The list and its order ---

std::vector<ZIVASensor*> ZIVABrain::GetSensorList() const
{
    // Sensors come in the order in which the controller holds them as children, not in display
    // order. A child that is no sensor is asserted and left out, so callers get no null pointers.
    std::vector<ZIVASensor*> sensors;
    sensors.reserve(GetChildCount());
    for (int i = 0; i < GetChildCount(); ++i)
    {
        auto* sensor = dynamic_cast<ZIVASensor*>(GetChildPtrFromIndex(i));
        if (GUtils::Assert(sensor != nullptr, __FILE__, "ZIVABrain::GetSensorList", __LINE__))
            sensors.push_back(sensor);
    }
    return sensors;
}

// Replaces the caller's list with the sensors that pass the test, in display order. The look-up by
// name must not be built on this method, as the two would then call each other without end.
void ZIVABrain::SelectSensors(std::vector<ZIVASensor*>& sensors, int sourceID,
                              const std::function<bool(const ZIVASensor&)>& test) const
{
    // Every selection starts from the look-up by name, which a controller
    // that keeps its sensors elsewhere answers.
    std::vector<ZIVASensor*> all;
    GetSensorPtrVector(all, std::wstring(), sourceID);
    sensors.clear();
    for (ZIVASensor* sensor : all)
        if (test(*sensor))
            sensors.push_back(sensor);
    SortSensorPtrs(&sensors);
}

void ZIVABrain::InsertSensor(ZIVASensor* sensor)
{
    if (!GUtils::Assert(sensor != nullptr, __FILE__, "ZIVABrain::InsertSensor", __LINE__))
        return;
    GUtils::Assert(InsertObject(sensor, 0, false), __FILE__, "ZIVABrain::InsertSensor", __LINE__);
}

// Orders by source ID, then by the order the source gives its sensors. Pairs (3,0), (1,2), (1,0)
// end as (1,0), (1,2), (3,0). std::sort would not do: with pairs that can't be compared, the
// ordering is not the strict weak one it requires.
void ZIVABrain::SortSensorPtrs(std::vector<ZIVASensor*>* sensors) const
{
    if (!GUtils::Assert(sensors != nullptr, __FILE__, "ZIVABrain::SortSensorPtrs", __LINE__))
        return;
    std::vector<ZIVASensor*>& list = *sensors;
    // An exchange sort: a comparison with a sensor whose source is gone
    // never swaps, so such a sensor stays where it was.
    for (size_t i = 0; i + 1 < list.size(); ++i)
        for (size_t j = i + 1; j < list.size(); ++j)
        {
            // Looked up anew for each pair, because a swap in the inner loop puts another sensor
            // at position i.
            ZIVASource* first = GetSourceByID(list[i]->GetSourceID(), false);
            ZIVASource* later = GetSourceByID(list[j]->GetSourceID(), false);
            if (!first || !later)
                continue;
            if (later->GetID() < first->GetID() ||
                (later->GetID() == first->GetID() &&
                 later->GetSensorOrder(list[j]) < first->GetSensorOrder(list[i])))
                std::swap(list[i], list[j]);
        }
}

// --- Selections ---

bool ZIVABrain::IsSensorInCategory(const ZIVASensor& sensor, int category) const
{
    const bool input = IsInput(sensor);
    const bool analogInput = input && !IsDigital(sensor);
    const bool digitalInput = input && IsDigital(sensor);
    // Category 0 takes in outputs, and 10 to 12 don't test the direction either. An unknown
    // category selects nothing.
    switch (category)
    {
    case 0:
        return true;
    case 1:
        return input;
    case 2:
        return analogInput;
    case 3:
        // Recognized by ID name here and in category 6, so an input sensor falls into exactly one
        // of 3 and 6.
        return analogInput || (IsDigital(sensor) && sensor.GetIDName() == L"MD");
    case 4:
        // Categories 4 and 7 split the inputs in the same way: a digital input is in 4 if it is a
        // motion detector, counting or rotary sensor, and in 7 otherwise.
        return analogInput || sensor.IsMotionDetector() || IsCountingOrRotary(sensor);
    case 5:
        return digitalInput;
    case 6:
        return digitalInput && sensor.GetIDName() != L"MD";
    case 7:
        return digitalInput && !sensor.IsMotionDetector() && !IsCountingOrRotary(sensor);
    case 8:
        return input && sensor.GetSensorMapRecord().userRemoteSupported;
    case 9:
        return input && IsSensorColumnShownLive(sensor.GetSourceID(), sensor.GetChannelIndex());
    case 10:
        return sensor.IsTimeBasedCapable();
    case 11:
        return sensor.GetSensorMapRecord().zeroSupported;
    case 12:
        return !sensor.GetSensorMapRecord().unitConversions.empty();
    default:
        return false;
    }
}

void ZIVABrain::GetSensorPtrVector(std::vector<ZIVASensor*>& sensors, int category, int sourceID) const
{
    SelectSensors(sensors, sourceID,
                  [this, category](const ZIVASensor& sensor) { return IsSensorInCategory(sensor, category); });
}

// The look-up on which the other selections rest. Source 0 stands for all sources and an empty
// name for all names, so both together give every sensor.
void ZIVABrain::GetSensorPtrVector(std::vector<ZIVASensor*>& sensors, const std::wstring& idName,
                                   int sourceID) const
{
    sensors.clear();
    for (ZIVASensor* sensor : GetSensorList())
        if ((sourceID == 0 || sensor->GetSourceID() == sourceID) && (idName.empty() || sensor->GetIDName() == idName))
            sensors.push_back(sensor);
    SortSensorPtrs(&sensors);
}

// A plain int selects the overload for categories instead, so a type code has to be passed as a
// SensorType.
void ZIVABrain::GetSensorPtrVector(std::vector<ZIVASensor*>& sensors, SensorType typeCode, int sourceID) const
{
    const int type = static_cast<int>(typeCode);
    SelectSensors(sensors, sourceID,
                  [type](const ZIVASensor& sensor) { return sensor.GetSensorTypeCode() == type; });
}

void ZIVABrain::GetSensorFamilyPtrVector(std::vector<ZIVASensor*>& sensors, const std::wstring& family,
                                         int sourceID) const
{
    // The family is captured by reference, which works because SelectSensors runs the test before
    // it returns. An empty family accepts every sensor.
    SelectSensors(sensors, sourceID, [&family](const ZIVASensor& sensor) {
        return family.empty() || sensor.GetSensorFamily() == family;
    });
}

int ZIVABrain::GetNumSensors(int sourceID) const
{
    // Category 1 counts inputs only, so a controller with nothing but digital outputs gives 0.
    return CountSensorsOfCategory(1, sourceID);
}

void ZIVABrain::GetTemperatureSensors(std::vector<ZIVASensor*>& sensors, int sourceID) const
{
    sensors.clear();
    for (const wchar_t* key : {L"ZUZI_SENSORMAP_FAMILY_TEMPERATURE", L"ZUZI_SENSORMAP_FAMILY_THERMOCOUPLE",
                               L"ZUZI_SENSORMAP_FAMILY_INTERNAL_TEMPERATURE"})
    {
        const std::wstring family = GTextUtils::GetStringByKey(key);
        // A family without a name would select every sensor.
        if (family.empty())
            continue;
        std::vector<ZIVASensor*> found;
        GetSensorFamilyPtrVector(found, family, sourceID);
        sensors.insert(sensors.end(), found.begin(), found.end());
    }
    // Each family's sensors arrive sorted, but joined one family after another they are not: a
    // thermocouple on source 1 would follow a temperature sensor on source 2.
    SortSensorPtrs(&sensors);
}

void ZIVABrain::GetCalibratableSensorPtrs(std::vector<ZIVASensor*>& sensors) const
{
    std::vector<ZIVASensor*> all;
    GetSensorPtrVector(all, 0, 0);
    sensors.clear();
    // A source that calibrates as one unit is represented by its first sensor in display order.
    // With three sensors on source 5, the first insertion of 5 succeeds and the next two fail, so
    // one entry remains.
    std::set<int> sourcesAsOneUnit;
    for (ZIVASensor* sensor : all)
    {
        ZIVASource* source = GetSourceByID(sensor->GetSourceID(), false);
        // Only a source that is found can rule its sensors out; a sensor whose source is gone
        // stays in the list.
        if (source && !source->AllowsSensorCalibration())
            continue;
        if (source && source->CalibratesAsOneUnit() && !sourcesAsOneUnit.insert(source->GetID()).second)
            continue;
        sensors.push_back(sensor);
    }
}

// --- By channel and by column ---

ZIVASensor* ZIVABrain::GetSensorForChannelIndex(int sourceID, int channelIndex) const
{
    // Compares the source ID literally, so 0 is no wildcard here. If two sensors share a channel,
    // the first in the controller's own order is returned.
    for (ZIVASensor* sensor : GetSensorList())
        if (sensor->GetSourceID() == sourceID && sensor->GetChannelIndex() == channelIndex)
            return sensor;
    return nullptr;
}

// Goes through SelectSensors, so source 0 searches all sources and the first match in display
// order counts. Returns 0 if no sensor is on the channel.
int ZIVABrain::GetColumnIDForChannel(int sourceID, int channelIndex) const
{
    std::vector<ZIVASensor*> sensors;
    SelectSensors(sensors, sourceID, [channelIndex](const ZIVASensor& sensor) {
        return sensor.GetChannelIndex() == channelIndex;
    });
    return sensors.empty() ? 0 : sensors.front()->GetPrimaryColumnID();
}

ZIVASensor* ZIVABrain::GetSensorForColumnID(int columnID) const
{
    // A sensor without columns can have 0 as its primary column, so 0 must be turned away before
    // the comparison or it would find such a sensor.
    if (columnID == 0)
        return nullptr;
    std::vector<ZIVASensor*> sensors;
    SelectSensors(sensors, 0,
                  [columnID](const ZIVASensor& sensor) { return sensor.GetPrimaryColumnID() == columnID; });
    return sensors.empty() ? nullptr : sensors.front();
}

int ZIVABrain::GetSourceIDForColumnID(int columnID) const
{
    const ZIVASensor* sensor = GetSensorForColumnID(columnID);
    return sensor ? sensor->GetSourceID() : 0;
}

// Unlike GetSensorForColumnID, this accepts any column the sensor lists, calculated ones included.
// If several sensors list the column, the last in display order is returned.
ZIVASensor* ZIVABrain::GetSensorOwningColumn(int columnID) const
{
    std::vector<ZIVASensor*> sensors;
    SelectSensors(sensors, 0, [columnID](const ZIVASensor& sensor) { return sensor.HasColumnID(columnID); });
    return sensors.empty() ? nullptr : sensors.back();
}

// A sensor's primary column takes the sensor's range and the latest run's time column takes the
// length of the collection. Either pointer may be null if that limit isn't wanted.
void ZIVABrain::GetDisplayRangeForColumn(int columnID, double* minimum, double* maximum) const
{
    double low = 0.0, high = kDefaultRangeMax;
    if (const ZIVASensor* sensor = GetSensorForColumnID(columnID))
    {
        low = sensor->GetDisplayRangeMin();
        high = sensor->GetDisplayRangeMax();
    }
    else if (const GDataSet* latest = DataWorld() ? GetLatestDataSetPtr() : nullptr;
             latest && columnID != 0 && latest->GetTimeColumnID() == columnID)
    {
        // Mode 0 runs by time, the others by samples: a duration of 10 gives 0 to 10, and 200
        // samples in another mode give 0 to 200. Without a collection record the default upper
        // limit stays.
        if (const GCollectionRecord* record = GetCollectionRecord(false))
            high = record->GetCollectMode() == 0 ? record->GetDuration()
                                                 : static_cast<double>(record->GetNumSamples());
    }
    if (minimum)
        *minimum = low;
    if (maximum)
        *maximum = high;
}

void ZIVABrain::GetSensorRangeMidpoints(std::vector<double>& midpoints, int category, int sourceID) const
{
    std::vector<ZIVASensor*> sensors;
    GetSensorPtrVector(sensors, category, sourceID);
    midpoints.clear();
    for (const ZIVASensor* sensor : sensors)
    {
        // Half the span is added to the lower end: a range of -20 to 120 gives -20 + 70 = 50. The
        // results stand in the order in which GetSensorPtrVector gives the same sensors.
        const double low = sensor->GetDisplayRangeMin();
        midpoints.push_back(low + (sensor->GetDisplayRangeMax() - low) / 2.0);
    }
}

void ZIVABrain::GetSensorNameVector(std::vector<std::wstring>& names, int category, int sourceID) const
{
    std::vector<ZIVASensor*> sensors;
    GetSensorPtrVector(sensors, category, sourceID);
    GetSensorNames(names, sensors);
}

// Name i belongs to sensor i, so a choice in a list of names can be used as an index. The sensors
// must not be null.
void ZIVABrain::GetSensorNames(std::vector<std::wstring>& names, const std::vector<ZIVASensor*>& sensors) const
{
    names.clear();
    names.reserve(sensors.size());
    for (const ZIVASensor* sensor : sensors)
        names.push_back(sensor->GetPrependedName(true, false));
}

// --- Live readouts and the collection ---

bool ZIVABrain::IsSensorColumnShownLive(int sourceID, int channelIndex) const
{
    const ZIVASensor* sensor = GetSensorForChannelIndex(sourceID, channelIndex);
    // No sensor also means no data set here, so the single test below covers both and sensor can
    // be used after it.
    const GDataSet* latest = sensor && DataWorld() ? GetLatestDataSetPtr() : nullptr;
    if (!latest)
        return false;
    const int primary = sensor->GetPrimaryColumnID();
    if (primary == 0 || !dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(primary)))
        return false;
    // The sensor's own setting has to allow live readouts, and in addition a column that depends
    // on its primary column must show one.
    if (!sensor->ShouldShowLiveReadout())
        return false;
    // Hidden columns count too.
    for (int i = 0; i < latest->GetChildCount(); ++i)
        if (auto* column = dynamic_cast<GColumn*>(latest->GetChildPtrFromIndex(i));
            column && column->DependsOnColumn(primary) && column->GetShowLiveReadout())
            return true;
    return false;
}

bool ZIVABrain::IsColumnFilledByCollection(int columnID) const
{
    if (!IsCollecting())
        return false;
    GDataWorld* world = DataWorld();
    const GDataSet* latest = world ? GetLatestDataSetPtr() : nullptr;
    // During a collection without a latest run, any column counts as being filled.
    if (!latest)
        return true;
    // In the latest run the columns that the user did not create are the ones being filled; the
    // sensor set-up clears that flag on its columns.
    if (auto* column = dynamic_cast<GColumn*>(latest->GetChildPtrFromID(columnID)))
        return !column->GetUserCreated();
    // A column outside the latest run still counts if it is computed from one of that run's
    // columns, since it changes as they fill. The world pointer can't be null here, as a latest
    // run was found through it.
    std::vector<int> latestColumns;
    for (int i = 0; i < latest->GetChildCount(); ++i)
        if (auto* column = dynamic_cast<GColumn*>(latest->GetChildPtrFromIndex(i)))
            latestColumns.push_back(column->GetID());
    std::vector<int> computed;
    world->GetDependentColumnIDs(computed, latestColumns);
    return std::find(computed.begin(), computed.end(), columnID) != computed.end();
}

// Looks at online sources only, while IsAnySourceFastWithSensors takes all of them; the test
// itself is shared.
bool ZIVABrain::IsFastCollectionWithSensors() const
{
    std::vector<int> ids;
    GetOnlineDUDSourceIDs(ids, 0);
    return AnySourceFastWithSensors(ids);
}

bool ZIVABrain::IsAnySourceFastWithSensors() const
{
    std::vector<int> ids;
    GetDUDSourceIDs(ids, 0);
    return AnySourceFastWithSensors(ids);
}

bool ZIVABrain::AnySourceFastWithSensors(const std::vector<int>& sourceIDs) const
{
    const GCollectionRecord* record = GetCollectionRecord(false);
    if (!record)
        return false;
    // One source must meet both conditions: fast at the record's sampling interval and with at
    // least one sensor. Category 0 lets output sensors count as well.
    for (int id : sourceIDs)
        if (ZIVASource* source = GetSourceByID(id, false);
            source && source->IsFastPeriod(record->GetDeltaT(), record) && CountSensorsOfCategory(0, id) > 0)
            return true;
    return false;
}

// --- Documents ---

void ZIVABrain::KeepAllCalibrationsInDocument()
{
    std::vector<ZIVASensor*> sensors;
    GetSensorPtrVector(sensors, std::wstring(), 0);
    for (ZIVASensor* sensor : sensors)
        sensor->KeepCalibrationInDocument();
}

// --- Messages answered from the sensor list ---

int ZIVABrain::MsgKeepCalibrations(int, void*)
{
    KeepAllCalibrationsInDocument();
    return 0;
}

// The column the data points to is one the running collection fills: it
// becomes 0.
int ZIVABrain::MsgColumnFilledByCollection(int, void* data)
{
    // The same int carries the question and the answer. An ID that is not being filled stays
    // unchanged, and a message without data is ignored.
    if (data && IsColumnFilledByCollection(*static_cast<int*>(data)))
        *static_cast<int*>(data) = 0;
    return 0;
}
