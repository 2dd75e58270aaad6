// The column descriptions a device stores for a run it logs by itself.
#include "ZIVASource.h"
#include "GApplicationBrain.h"
#include "GCalcColumnSource.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GUtils.h"
#include "SUnitRecord.h"
#include "ZIVABrain.h"
#include "ZIVARemoteColumnInfo.h"
#include "ZIVASensor.h"

#include <algorithm>
#include <utility>

namespace
{
const char* const kFunction = "ZIVASource::GetRemoteColumnInformation";

bool Contains(const std::vector<std::pair<int, ZIVASensor*>>& candidates, int columnID)
{
    return std::any_of(candidates.begin(), candidates.end(),
                       [columnID](const auto& candidate) { return candidate.first == columnID; });
}

GCalcColumnSource* CalcSourceOf(const GColumn& column)
{
    return dynamic_cast<GCalcColumnSource*>(GStdObject::GetObjectPtrFromID(column.GetDataSourceID()));
}
} // namespace

std::vector<ZIVARemoteColumnInfo> ZIVASource::GetRemoteColumnInformation()
{
    std::vector<ZIVARemoteColumnInfo> result;
    ZIVABrain* controller = GetDUDBrain(true);
    GDataSet* latest = controller ? controller->GetLatestDataSetPtr() : nullptr;
    if (!GUtils::Assert(latest != nullptr, __FILE__, kFunction, __LINE__))
        return result;

    // The candidates: (column ID, sensor or none). A time column or a sensor
    // column that does not exist would describe whatever column 0 resolves
    // to, so such a candidate is left out.
    std::vector<std::pair<int, ZIVASensor*>> candidates;
    if (const int timeID = latest->GetTimeOrEWEColumnID(); timeID != 0)
        candidates.emplace_back(timeID, nullptr);
    for (int channel = GetFirstChannelIndex(); channel <= GetLastChannelIndex(); ++channel)
    {
        ZIVASensor* sensor = controller->GetSensorForChannelIndex(GetID(), channel);
        if (!sensor || !sensor->GetSensorMapRecord().userRemoteSupported)
            continue;
        if (const int columnID = sensor->GetPrimaryColumnID(); columnID != 0)
            candidates.emplace_back(columnID, sensor);
        else
            GUtils::Trace(L"A remote-capable sensor without a column is left out.", __FILE__, kFunction, __LINE__);
    }
    for (const int id : latest->GetColumnIDs(true))
    {
        GColumn* column = latest->GetColumn(id);
        if (!GUtils::Assert(column != nullptr, __FILE__, kFunction, __LINE__))
            return {};
        if (!column->IsComputedColumn())
            continue;
        GCalcColumnSource* calc = CalcSourceOf(*column);
        if (!GUtils::Assert(calc != nullptr, __FILE__, kFunction, __LINE__))
            return {};
        std::vector<int> inputs;
        calc->GetInputColumnIDs(inputs, false);
        bool recomputable = true;
        for (const int input : inputs)
        {
            GColumn* inputColumn = latest->GetColumn(input);
            if (!GUtils::Assert(inputColumn != nullptr, __FILE__, kFunction, __LINE__))
                return {};
            if (!Contains(candidates, input) && !inputColumn->IsComputedColumn())
                recomputable = false;
        }
        if (recomputable)
            candidates.emplace_back(id, nullptr);
    }

    GCollectionRecord* record = controller->GetCollectionRecord(true);
    const bool sampleAtZero = record && record->GetSampleAtZero();
    for (const auto& [columnID, sensor] : candidates)
    {
        GColumn* column = latest->GetColumn(columnID);
        if (!GUtils::Assert(column != nullptr, __FILE__, kFunction, __LINE__))
            return {};
        ZIVARemoteColumnInfo info;
        info.name = column->GetName();
        info.shortName = column->GetShortName();
        info.units = column->GetUnits();
        if (sensor)
        {
            SUnitRecord conversion;
            if (sensor->GetCurrentConversion(&conversion))
                info.equation = conversion.equation;
            if (IncludesRemoteCalibrations())
            {
                info.calibrationKind = sensor->GetCalibrationEquationType();
                const std::vector<double> coefficients = sensor->GetCalibrationCoefficients();
                double* places[] = {&info.intercept, &info.slope, &info.extraNumber1};
                for (std::size_t i = 0; i < coefficients.size() && i < std::size(places); ++i)
                    *places[i] = coefficients[i];
                info.extraNumber2 = 0.0;
            }
        }
        if (column->IsComputedColumn())
        {
            GCalcColumnSource* calc = CalcSourceOf(*column);
            if (!GUtils::Assert(calc != nullptr, __FILE__, kFunction, __LINE__))
                return {};
            info.equation = calc->GetEquation();
            info.calculatedColumn = true;
        }
        info.useDecimalPlaces = column->GetUseDecimalPlaces();
        info.precision = column->GetPrecision();
        info.automaticPrecision = column->GetAutomaticDecimal();
        info.forceScientific = column->GetForceScientific();
        info.displayInterval = static_cast<std::uint32_t>(column->GetPointInterval());
        info.automaticDisplayInterval = column->GetAutomaticInterval();
        const std::wstring tag = column->GetMatchTag();
        info.timeColumn = tag == L"Time";
        info.graphXColumn = tag == L"Time" || tag == L"RowIndex";
        info.graphThisColumn = !info.graphXColumn;
        info.extraFlag1 = sampleAtZero;
        if (sensor)
        {
            info.startAtZero = sensor->GetSensorMapRecord().zeroAtCollection;
            if (sensor->GetTrigger() && info.startAtZero)
            {
                info.zeroAtTimeZero = true;
                info.zeroPointValue = controller->GetTriggerPtr()->GetTriggerValue();
            }
        }
        result.push_back(std::move(info));
    }
    return result;
}
