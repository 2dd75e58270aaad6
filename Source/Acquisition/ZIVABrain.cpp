#include "ZIVABrain.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GFileIO.h"
#include "GMessenger.h"
#include "GReplayWindow.h"
#include "GSourceServer.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUIGraphCartesian.h"
#include "GUtils.h"
#include "ZIVASensor.h"
#include "ZIVASensorMap.h"
#include "ZIVASource.h"
#include "ZIVATarvikSource.h"

#include <algorithm>

namespace
{
const int kDataWorldID = 6;
const int kTarvikSourceType = 32;
const int kReplayWindowID = 9;
} // namespace

ZIVABrain::ZIVABrain() : GStdObject(4, GetAppBrain())
{
    CreateDefaultCollectionRecord();
}

ZIVABrain::~ZIVABrain()
{
    ZIVASensorMap::DisposeMap();
}

int ZIVABrain::Message(int message, void* data)
{
    switch (message)
    {
    case 551:
        return 0;
    case 571:
    {
        // An undo step with data is about to replace the columns: each
        // sensor's column IDs are kept to be given back afterwards.
        std::vector<ZIVASensor*> sensors;
        GetSensorPtrVector(sensors, std::wstring(), 0);
        mRememberedSensorColumns.clear();
        for (ZIVASensor* sensor : sensors)
            mRememberedSensorColumns.emplace_back(sensor, sensor->GetSensorColumnIDs());
        return 0;
    }
    case 572:
    {
        std::vector<ZIVASensor*> sensors;
        GetSensorPtrVector(sensors, std::wstring(), 0);
        for (const auto& [sensor, ids] : mRememberedSensorColumns)
            if (std::find(sensors.begin(), sensors.end(), sensor) != sensors.end())
                sensor->SetSensorColumnIDs(ids);
        mRememberedSensorColumns.clear();
        return 0;
    }
    case 320:
        // Its tags must not reach the document's reader.
        if (data)
            static_cast<GFileIO*>(data)->FlushTag(GFileIO::kTagDUDBrain);
        return 0;
    default:
        return GStdObject::Message(message, data);
    }
}

// No auto-ID values file is read yet. The start-up ends with the offer of
// a recovery file left behind, on the next heartbeat, once the platform
// application has told the brain whether another instance runs.
void ZIVABrain::Initialize()
{
    ZIVASensorMap::InitMap();
    GMessenger::PostMessageToObject(2, 370, "ZIVABrain::Initialize", __FILE__, __LINE__);
}

// The auto-ID values file is not read yet, so there is nothing to time.
void ZIVABrain::StartOpenAutoIDFileTimer() {}

std::wstring ZIVABrain::GetAutoOpenPortNames() const
{
    return std::wstring();
}

// --- Collection settings ---

GCollectionRecord* ZIVABrain::GetCollectionRecord(bool mustExist) const
{
    if (mustExist)
        GUtils::Assert(mCollectionRecord != nullptr, __FILE__, "ZIVABrain::GetCollectionRecord", __LINE__);
    return mCollectionRecord.get();
}

GTriggerRecord* ZIVABrain::GetTriggerPtr() const
{
    GCollectionRecord* record = GetCollectionRecord(true);
    return record ? &record->GetTrigger() : nullptr;
}

GUIGraphCartesian* ZIVABrain::CheckGraphSuitability(const std::vector<int>& graphIDs, GColumn* xColumn,
                                                    ZIVASensor* sensor, GColumn* newColumn,
                                                    bool* useRightAxis)
{
    if (!GUtils::Assert(useRightAxis != nullptr, __FILE__, "ZIVABrain::CheckGraphSuitability", __LINE__))
        return nullptr;
    *useRightAxis = false;
    if (!newColumn)
        return nullptr;
    std::vector<ZIVASensor*> sensors;
    GetSensorPtrVector(sensors, std::wstring(), 0);
    const std::wstring units = newColumn->GetUnits();
    const GCollectionRecord* record = GetCollectionRecord(false);

    GUIGraphCartesian* emptyGraph = nullptr;
    for (int id : graphIDs)
    {
        auto* graph = dynamic_cast<GUIGraphCartesian*>(GetObjectPtrFromID(id));
        if (!GUtils::Assert(graph != nullptr, __FILE__, "ZIVABrain::CheckGraphSuitability", __LINE__))
            continue;
        const std::vector<int> rightAxis = graph->GetRightAxisColumnIDs();
        std::vector<int> yIDs;
        for (int columnID : graph->GetTraceColumnIDs())
            if (rightAxis.empty() || graph->IsOnLeftYAxis(columnID))
                yIDs.push_back(columnID);

        bool suits = true;
        if (yIDs.empty())
        {
            emptyGraph = graph;
            suits = false;
        }
        else if (xColumn)
        {
            auto* base = dynamic_cast<GColumn*>(GetObjectPtrFromID(graph->GetBaseColumnID()));
            // A different X label rules the graph out, right axis or not.
            if (!base || base->GetNameWithUnits() != xColumn->GetNameWithUnits())
                continue;
        }
        for (int columnID : yIDs)
        {
            auto* column = dynamic_cast<GColumn*>(GetObjectPtrFromID(columnID));
            if (!column)
                continue;
            if (column->GetUnits() != units)
                suits = false;
            if (sensor)
            {
                for (const ZIVASensor* other : sensors)
                    if (other->GetPrimaryColumnID() == columnID &&
                        other->GetSensorFamily() != sensor->GetSensorFamily())
                        suits = false;
                if (sensors.size() == 1 && sensors[0]->GetIDName() == L"OO_FULL" && record &&
                    record->GetCollectMode() != 4)
                    suits = false;
            }
        }
        if (suits)
            return graph;
        if (!rightAxis.empty() && std::all_of(rightAxis.begin(), rightAxis.end(),
                                              [&](int columnID)
                                              {
                                                  auto* column =
                                                      dynamic_cast<GColumn*>(GetObjectPtrFromID(columnID));
                                                  return column && column->GetUnits() == units;
                                              }))
        {
            *useRightAxis = true;
            return graph;
        }
    }
    return emptyGraph;
}

void ZIVABrain::CreateDefaultCollectionRecord()
{
    mCollectionRecord = std::make_unique<GCollectionRecord>();
}

// Collections are not run yet.
bool ZIVABrain::IsCollecting() const
{
    return false;
}

// No source answers yet which sample intervals it takes as fast.
bool ZIVABrain::IsFastCollectionWithSensors() const
{
    return false;
}

// Half as long again, in the record's time unit, to three significant
// figures. The sources' limits on the points they can store do not shorten
// it yet: no source reports one.
double ZIVABrain::GetExtendedCollectionLength() const
{
    const GCollectionRecord* record = GetCollectionRecord(true);
    const double length =
        GTimeUtils::ConvertSecondsToUnits(1.5 * record->GetDuration(), record->GetTimeUnit());
    // Two digits after the leading one.
    return GUtils::RoundToSignificantFigures(length, 2);
}

// --- The latest run ---

GDataSet* ZIVABrain::GetLatestDataSetPtr() const
{
    auto* world = dynamic_cast<GDataWorld*>(GStdObject::GetObjectPtrFromID(kDataWorldID));
    if (!GUtils::Assert(world != nullptr, __FILE__, "ZIVABrain::GetLatestDataSetPtr", __LINE__))
        return nullptr;
    for (int i = 0; i < world->GetChildCount(); ++i)
        if (auto* dataSet = dynamic_cast<GDataSet*>(world->GetChildPtrFromIndex(i));
            dataSet && dataSet->GetLatest())
            return dataSet;
    return nullptr;
}

// --- Sources ---

ZIVASource* ZIVABrain::GetSourceByID(int sourceID, bool mustExist) const
{
    auto* source = dynamic_cast<ZIVASource*>(GStdObject::GetObjectPtrFromID(sourceID));
    if (mustExist)
        GUtils::Assert(source != nullptr, __FILE__, "ZIVABrain::GetSourceByID", __LINE__);
    return source;
}

void ZIVABrain::GetDUDSourceIDs(std::vector<int>& ids, int typeFilter) const
{
    ids.clear();
    GApplicationBrain* brain = GetAppBrain();
    if (GSourceServer* server = brain ? brain->GetSourceServer() : nullptr)
        ids = server->GetDUDSourceIDs(typeFilter);
}

void ZIVABrain::GetOnlineDUDSourceIDs(std::vector<int>& ids, int typeFilter) const
{
    std::vector<int> all;
    GetDUDSourceIDs(all, typeFilter);
    ids.clear();
    for (int id : all)
        if (ZIVASource* source = GetSourceByID(id, false); source && source->IsDeviceOpen())
            ids.push_back(id);
}

void ZIVABrain::GetOfflineDUDSourceIDs(std::vector<int>& ids, int typeFilter) const
{
    std::vector<int> all;
    GetDUDSourceIDs(all, typeFilter);
    ids.clear();
    for (int id : all)
        if (ZIVASource* source = GetSourceByID(id, true);
            source && source->GetPortRef().GetPortType() == GPortRef::kNoPort)
            ids.push_back(id);
}

// The device families' default sensors come with the families.
int ZIVABrain::AddOfflineSource(int typeCode)
{
    return CreateDUDSource(typeCode, GPortRef());
}

int ZIVABrain::CreateDUDSource(int typeCode, GPortRef portRef)
{
    GApplicationBrain* brain = GetAppBrain();
    GSourceServer* server = brain ? brain->GetSourceServer() : nullptr;
    if (!GUtils::Assert(server != nullptr, __FILE__, "ZIVABrain::CreateDUDSource", __LINE__))
        return 0;
    int id = server->NewDUDSource(typeCode, portRef.GetPortType() == GPortRef::kNoPort ? nullptr : &portRef);
    if (id != 0)
        GMessenger::SendMessage(543, &id);
    return id;
}

// Testing the connection and announcing it come with the device families.
void ZIVABrain::ConnectDUDSource(int sourceID)
{
    ZIVASource* source = GetSourceByID(sourceID, false);
    if (!source)
        return;
    const GPortRef port = source->GetPortRef();
    source->OpenDevice(&port);
}

void ZIVABrain::DisconnectDUDSource(int sourceID)
{
    ZIVASource* source = GetSourceByID(sourceID, false);
    if (!source)
    {
        GUtils::Trace(L"Attempt to disconnect source that no longer exists!", __FILE__,
                      "ZIVABrain::DisconnectDUDSource", __LINE__);
        return;
    }
    source->Disconnect();
}

void ZIVABrain::SetEnhancedTimingForAllTarviks(bool on)
{
    std::vector<int> ids;
    GetDUDSourceIDs(ids, kTarvikSourceType);
    for (int id : ids)
    {
        auto* tarvik = dynamic_cast<ZIVATarvikSource*>(GetSourceByID(id, true));
        if (GUtils::Assert(tarvik != nullptr, __FILE__, "ZIVABrain::SetEnhancedTimingForAllTarviks",
                           __LINE__))
            tarvik->SetEnhancedTiming(on);
    }
}

// Live readouts and collections come with the controller's collection road.
void ZIVABrain::StopDUDActivity(ZIVASource*) {}

// --- Application life: the settings and the devices' handling of sleep
// come with the controller's own issues ---

void ZIVABrain::SetAppPrefs() {}

void ZIVABrain::HandleSleepDemand() {}

void ZIVABrain::HandleWakeup() {}

// --- Sensors: the controller holds none yet ---

ZIVASensor* ZIVABrain::GetSensorForColumnID(int) const
{
    return nullptr;
}

ZIVASensor* ZIVABrain::GetSensorForChannelIndex(int, int) const
{
    return nullptr;
}

void ZIVABrain::GetSensorPtrVector(std::vector<ZIVASensor*>& sensors, const std::wstring&, int) const
{
    sensors.clear();
}

int ZIVABrain::GetNumSensors(int) const
{
    return 0;
}

void ZIVABrain::GetSensorPtrVector(std::vector<ZIVASensor*>& sensors, int category, int sourceID) const
{
    std::vector<ZIVASensor*> all;
    GetSensorPtrVector(all, std::wstring(), sourceID);
    sensors.clear();
    for (ZIVASensor* sensor : all)
    {
        bool take = false;
        switch (category)
        {
        case 0:
        case 1:
            take = true;
            break;
        case 12:
            take = !sensor->GetUnitConversionEntries().empty();
            break;
        default:
            break;
        }
        if (take)
            sensors.push_back(sensor);
    }
}

std::vector<std::wstring> ZIVABrain::GetSensorNames(int category, int sourceID) const
{
    std::vector<ZIVASensor*> sensors;
    GetSensorPtrVector(sensors, category, sourceID);
    std::vector<std::wstring> names;
    names.reserve(sensors.size());
    for (const ZIVASensor* sensor : sensors)
        names.push_back(sensor->GetPrependedName(true, false));
    return names;
}

void ZIVABrain::GetTemperatureSensors(std::vector<ZIVASensor*>& sensors, bool) const
{
    sensors.clear();
}

int ZIVABrain::GetTemperatureMenuState() const
{
    return 0;
}

// --- The latest run and the sensors' columns: least forms ---

void ZIVABrain::StoreLatestRun(bool) {}

void ZIVABrain::ClearLatestDataSet(bool) {}

void ZIVABrain::AddColumnsForSensor(ZIVASensor*, bool, bool, bool) {}

// --- Menu queries ---

bool ZIVABrain::LatestDataSetHasData(bool ignoreCollecting) const
{
    const GDataSet* latest = GetLatestDataSetPtr();
    return latest && !latest->IsEmpty() && (ignoreCollecting || !IsCollecting());
}

bool ZIVABrain::IsDoCollectOK() const
{
    const auto* replay = dynamic_cast<GReplayWindow*>(GStdObject::GetObjectPtrFromID(kReplayWindowID));
    if (replay && replay->GetReplaySource())
        return false;
    std::vector<int> sourceIDs;
    GetDUDSourceIDs(sourceIDs, 0);
    for (int id : sourceIDs)
    {
        const ZIVASource* source = GetSourceByID(id, false);
        if (!source || source->GetDeviceNumber() == -1)
            continue;
        std::vector<ZIVASensor*> inputs;
        GetSensorPtrVector(inputs, 1, id);
        if (!inputs.empty())
            return true;
    }
    return false;
}

bool ZIVABrain::IsAnySourceUpdatingFirmware() const
{
    return false;
}

bool ZIVABrain::OKToQuitWhileCollecting()
{
    return !IsCollecting() || GUtils::YesNo(GTextUtils::GetStringByKey(L"ZUZI_QUIT_WHILE_COLLECTING"));
}

// --- Analog output ---

void ZIVABrain::SetDefaultAnalogOutWaveForm(int waveform)
{
    mDefaultAnalogOut.waveform = waveform;
}

void ZIVABrain::SetDefaultAnalogOutFrequency(double frequency)
{
    mDefaultAnalogOut.frequency = frequency;
}

void ZIVABrain::SetDefaultAnalogOutAmplitude(double amplitude)
{
    mDefaultAnalogOut.amplitude = amplitude;
}
