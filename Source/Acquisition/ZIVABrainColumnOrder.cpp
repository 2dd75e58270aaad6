// The latest run's column order (independent columns, the sensors' columns,
// the user's columns) and the sensors of documents written by older
// versions, which have neither a source nor recorded columns.
#include "ZIVABrain.h"

#include "GColumn.h"
#include "GDataSet.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPortRef.h"
#include "GUtils.h"
#include "ZIVASensor.h"
#include "ZIVASource.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace
{
const int kTarvikSourceType = 32;
const int kControllerID = 4;

GColumn* ColumnWithID(int id)
{
    return id == 0 ? nullptr : dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id));
}
} // namespace

void ZIVABrain::ReorderColumnsInTables()
{
    GDataSet* latest = GetLatestDataSetPtr();
    if (!GUtils::Assert(latest != nullptr, __FILE__, "ZIVABrain::ReorderColumnsInTables", __LINE__))
        return;
    const std::vector<int> all = latest->GetColumnIDs(true);
    const std::set<int> inLatest(all.begin(), all.end());

    // A sensor may still list a column of a stored run or one that is gone:
    // the order holds the latest run's own columns only, so that it stays a
    // permutation of them.
    std::vector<int> sensorIDs;
    std::vector<ZIVASensor*> sensors;
    GetSensorPtrVector(sensors, std::wstring(), 0);
    for (const ZIVASensor* sensor : sensors)
        for (int id : sensor->GetColumnIDs())
            if (inLatest.count(id))
                sensorIDs.push_back(id);
    const std::set<int> ofSensors(sensorIDs.begin(), sensorIDs.end());

    std::vector<int> first, last;
    for (int id : all)
    {
        if (ofSensors.count(id))
            continue;
        GColumn* column = ColumnWithID(id);
        if (!GUtils::Assert(column != nullptr, __FILE__, "ZIVABrain::ReorderColumnsInTables", __LINE__))
            continue;
        (column->GetUserCreated() ? last : first).push_back(id);
    }
    std::vector<int> order = first;
    order.insert(order.end(), sensorIDs.begin(), sensorIDs.end());
    order.insert(order.end(), last.begin(), last.end());
    order = GUtils::RemoveDuplicateIDs(order);
    latest->ReorderChildList(order);
    GMessenger::SendMessage(Msg::kColumnOrderChanged, &order);
}

void ZIVABrain::ReconcileOldSensors()
{
    std::vector<ZIVASensor*> sensors;
    GetSensorPtrVector(sensors, std::wstring(), 0);
    std::vector<int> sourceIDs;
    GetDUDSourceIDs(sourceIDs, 0);
    if (!sensors.empty() && sourceIDs.empty())
    {
        const int sourceID = CreateOfflineSource(kTarvikSourceType);
        if (ZIVASource* source = GetSourceByID(sourceID, false))
        {
            source->SetAnalogOutSettings(GetDefaultAnalogOutSettings());
            for (ZIVASensor* sensor : sensors)
                if (sensor->GetSourceID() == 0)
                    sensor->InitCalibration(sourceID);
        }
    }

    GDataSet* latest = GetLatestDataSetPtr();
    if (!latest)
        return;
    std::vector<std::wstring> tags;
    for (int id : latest->GetColumnIDs(true))
    {
        GColumn* column = ColumnWithID(id);
        if (GUtils::Assert(column != nullptr, __FILE__, "ZIVABrain::ReconcileOldSensors", __LINE__))
            tags.push_back(column->GetMatchTag());
    }
    // Columns taken here, by this sensor or an earlier one.
    std::set<int> taken;
    GetSensorPtrVector(sensors, std::wstring(), 0);
    for (ZIVASensor* sensor : sensors)
    {
        const std::wstring specID = sensor->GetChannelSpecID();
        // An empty spec ID is part of every tag: it names no column.
        if (!sensor->GetColumnIDs().empty() || specID.empty() || !sensor->IsInputOrHeatPulser())
            continue;
        for (const std::wstring& tag : tags)
        {
            if (tag.find(specID) == std::wstring::npos)
                continue;
            // A tag already replaced by a column's name (an earlier sensor
            // took that column) is found no more.
            const int id = latest->GetColumnIDByMatchTag(tag);
            GColumn* column = ColumnWithID(id);
            if (!column || taken.count(id))
                continue;
            taken.insert(id);
            column->AddBroadcastTarget(kControllerID);
            column->SetMatchTag(column->GetName());
            sensor->AddColumnMatch({id, column->GetMatchTag()});
        }
    }
}

void ZIVABrain::GetInputColumnPtrs(std::vector<GColumn*>& columns, int sourceID, bool remoteOnly) const
{
    columns.clear();
    GDataSet* latest = GetLatestDataSetPtr();
    if (!latest)
        return;
    if (GColumn* time = ColumnWithID(latest->GetColumnIDByMatchTag(L"Time")))
        columns.push_back(time);
    std::vector<ZIVASensor*> sensors;
    GetSensorPtrVector(sensors, remoteOnly ? 8 : 1, sourceID);
    for (const ZIVASensor* sensor : sensors)
    {
        GColumn* column = ColumnWithID(sensor->GetPrimaryColumnID());
        if (GUtils::Assert(column != nullptr, __FILE__, "ZIVABrain::GetInputColumnPtrs", __LINE__))
            columns.push_back(column);
    }
}

