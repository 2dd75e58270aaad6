// Collection settings that suit the sensors: the modes of the spectrometer
// and the gas chromatograph, the catalogue's sample interval and length,
// the single-sensor update of the interface window, and extending a run.
#include "ZIVABrain.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GDataSet.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "SCollectionLengthChange.h"
#include "SSensorRecord.h"
#include "ZIVASensor.h"
#include "ZIVASource.h"
#include "ZIVASpectrometerSource.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
const int kControllerID = 4;
const int kSpectrometerSourceType = 38;

bool IsManualConfiguration()
{
    // Without an application brain the configuration counts as not manual.
    const GApplicationBrain* brain = GetAppBrain();
    return brain && brain->GetSensorSetupMode() == 1;
}

// Every sensor has the ID name, and there is one at least.
bool AllSensorsNamed(const std::vector<ZIVASensor*>& sensors, const wchar_t* idName)
{
    // all_of is true for an empty list, so without the first test a setup with no sensors would be
    // switched to mode 4.
    return !sensors.empty() && std::all_of(sensors.begin(), sensors.end(),
                                           [&](const ZIVASensor* sensor) { return sensor->GetIDName() == idName; });
}
} // namespace

// Works through three cases in order: all sensors OO_FULL, all MiniGC, or anything else, a mixture
// included. mDefaultRecord is cleared wherever a case runs to its end; as long as it is true, a
// setup with several input sensors may still receive catalogue values.
void ZIVABrain::SetUpCollectionUsingSensorDefaults()
{
    GCollectionRecord* record = GetCollectionRecord(true);
    if (!record)
        return;
    std::vector<ZIVASensor*> sensors;
    GetSensorPtrVector(sensors, std::wstring(), 0);

    if (AllSensorsNamed(sensors, L"OO_FULL"))
    {
        record->SetCollectMode(4);
        HandlePrimaryColumns(true, false);
        mDefaultRecord = false;
        return;
    }
    if (AllSensorsNamed(sensors, L"MiniGC"))
    {
        record->SetCollectMode(5);
        record->SetTimeUnit(2);
        std::vector<ZIVASensor*> inputs;
        GetSensorPtrVector(inputs, 1, 0);
        if (!inputs.empty())
        {
            // The first input sensor alone decides here. With 600 samples at a delta of 0.5 the
            // duration becomes 300 seconds.
            const SSensorRecord& defaults = inputs.front()->GetSensorMapRecord();
            record->SetDuration(defaults.numSamples * defaults.delta);
            record->SetDeltaT(defaults.delta);
        }
        SetTimeAxisForGraphs();
        if (GetLatestDataSetPtr())
            SetNumPlacesForTime();
        HandlePrimaryColumns(true, false);
        mDefaultRecord = false;
        return;
    }

    // Spectrometers that show the full spectrum leave it for the other sensors.
    std::vector<int> spectrometerIDs;
    GetDUDSourceIDs(spectrometerIDs, kSpectrometerSourceType);
    for (int id : spectrometerIDs)
    {
        auto* spectrometer = dynamic_cast<ZIVASpectrometerSource*>(GetSourceByID(id, false));
        if (!GUtils::Assert(spectrometer != nullptr, __FILE__, "ZIVABrain::SetUpCollectionUsingSensorDefaults",
                            __LINE__))
            continue;
        if (!spectrometer->HasFullSpectrum())
            continue;
        // Asked only if leaving mode 4 would affect a run that holds data.
        if (record->GetCollectMode() == 4 && LatestDataSetHasData(false))
        {
            const int answer =
                GUtils::YesNoCancel(GTextUtils::GetStringByKey(L"ZUZI_SPECTROMETER_MODE_CHANGE_STORE_LATEST"));
            // An answer of 2 leaves this spectrometer as it is and goes on to the next. 0 stores
            // the run, and any other answer clears it.
            if (answer == 2)
                continue;
            if (answer == 0)
                StoreLatestRun(false);
            else
                ClearLatestDataSet(true);
        }
        spectrometer->CollectionModeChanged(4, 0);
        GMessenger::PostMessageToObject(kControllerID, Msg::kWantLiveReadouts,
                                        "ZIVABrain::SetUpCollectionUsingSensorDefaults", __FILE__, __LINE__);
    }

    std::vector<ZIVASensor*> inputs;
    GetSensorPtrVector(inputs, 1, 0);
    // A single input sensor gets its defaults each time. With several, they are applied only while
    // the record is still the default one, so adding a sensor later does not overwrite settings
    // already made.
    if (inputs.empty() || (inputs.size() > 1 && !mDefaultRecord))
        return;
    // The start values are meant to lose: a delta below 100000 replaces the first, and a positive
    // value replaces the other two.
    double smallestDelta = 100000.0;
    double largestMaxDelta = 0.0;
    double longest = 0.0;
    for (const ZIVASensor* sensor : inputs)
    {
        const SSensorRecord& defaults = sensor->GetSensorMapRecord();
        smallestDelta = std::min(smallestDelta, defaults.delta);
        largestMaxDelta = std::max(largestMaxDelta, defaults.maxDelta);
        longest = std::max(longest, defaults.numSamples * defaults.delta);
    }
    if (!IsManualConfiguration())
    {
        record->SetDuration(longest);
        // The smallest delta wins unless some sensor's maxDelta is larger. Take 100 samples at 0.1
        // with maxDelta 0.05, and 60 samples at 0.5 with maxDelta 0.2: the duration is the longer
        // of 10 and 30, so 30, and the interval is the larger of 0.1 and 0.2, so 0.2.
        record->SetDeltaT(std::max(smallestDelta, largestMaxDelta));
        std::vector<int> sourceIDs;
        GetDUDSourceIDs(sourceIDs, 0);
        // The sources validate after both values are in the record, so they check the new length
        // and interval together.
        for (int id : sourceIDs)
            if (ZIVASource* source = GetSourceByID(id, false))
                source->ValidateSettings();
        SetTimeAxisForGraphs();
        if (GetLatestDataSetPtr())
            SetNumPlacesForTime();
    }
    // Cleared in manual configuration too, although the record's length and interval were left
    // untouched there.
    mDefaultRecord = false;
}

void ZIVABrain::UpdateForSingleSensor(int sourceID)
{
    GDataSet* latest = GetLatestDataSetPtr();
    if (!GUtils::Assert(latest != nullptr, __FILE__, "ZIVABrain::UpdateForSingleSensor", __LINE__))
        return;
    GCollectionRecord* record = GetCollectionRecord(true);
    if (!record)
        return;
    SCollectionLengthChange change;
    change.timeColumnID = latest->GetTimeColumnID();
    // Has to be read before the defaults are applied, since they overwrite the duration in this
    // same record.
    change.oldLength = GTimeUtils::ConvertSecondsToUnits(record->GetDuration(), record->GetTimeUnit());

    SetUpCollectionUsingSensorDefaults();
    HandlePrimaryColumns(!IsManualConfiguration(), false);
    if (ZIVASource* source = GetSourceByID(sourceID, true))
        source->DUDCreateCollectHandler();
    // The data set is asked for again instead of reusing latest, because applying the defaults can
    // store or clear the run.
    if (GetLatestDataSetPtr())
        SetNumPlacesForTime();

    change.newLength = GTimeUtils::ConvertSecondsToUnits(record->GetDuration(), record->GetTimeUnit());
    GMessenger::SendMessage(Msg::kCollectionLengthChanged, &change);
    if (AreLiveReadoutsWanted())
        StartLiveReadouts();
    GApplicationBrain* brain = GetAppBrain();
    if (GUtils::Assert(brain != nullptr, __FILE__, "ZIVABrain::UpdateForSingleSensor", __LINE__))
        brain->ClearUndoAndRedo();
}

// Half as long again, unless a source that samples this fast cannot hold as
// many points: then as long as its points last. In the record's time unit,
// to three significant figures.
double ZIVABrain::ComputeExtendedDuration() const
{
    const GCollectionRecord* record = GetCollectionRecord(true);
    if (!record)
        return 0.0;
    // A copy counts the samples at the new length; the record keeps its own.
    GCollectionRecord tentative(*record);
    const double extended = 1.5 * record->GetDuration();
    tentative.SetDuration(extended);
    // Counted at the extended length, so it can be compared directly with what a source is able to
    // hold.
    const double samples = tentative.GetNumSamples();

    double limit = extended;
    std::vector<int> sourceIDs;
    GetDUDSourceIDs(sourceIDs, 0);
    for (int id : sourceIDs)
    {
        ZIVASource* source = GetSourceByID(id, false);
        // Sources that do not treat this interval as fast set no limit.
        if (!source || !source->IsFastPeriod(record->GetDeltaT(), record))
            continue;
        const int most = source->GetMaxFastSampleCount();
        // A count of -1 means no limit. If 15 seconds need 1500 samples and the source holds 1200,
        // the limit is 1200 * 15 / 1500 = 12 seconds. With several such sources the shortest time
        // wins.
        if (most != -1 && most < samples)
            limit = std::min(limit, most * extended / samples);
    }
    const double inUnits = GTimeUtils::ConvertSecondsToUnits(limit, record->GetTimeUnit());
    // Rounded after the conversion, so the three figures apply to the number in the user's unit:
    // 12.3456 becomes 12.3.
    return GTextUtils::ConvertStringToNumber(GTextUtils::ConvertNumberToString(inUnits, 3, 2, true));
}

void ZIVABrain::ExtendCollection()
{
    GCollectionRecord* record = GetCollectionRecord(true);
    if (!record)
        return;
    const int unit = record->GetTimeUnit();
    // Kept before SetDuration replaces it; both the shift of mEndTime and the message need the old
    // value.
    const double oldLength = record->GetDuration();
    // ComputeExtendedDuration answers in the record's time unit while the record holds seconds, so
    // the value is converted back. Going from 100 to 150 seconds moves mEndTime by 50.
    const double newLength = GTimeUtils::ConvertUnitsToSeconds(ComputeExtendedDuration(), unit);
    record->SetDuration(newLength);
    // The end of the running collection is kept in seconds.
    mEndTime += newLength - oldLength;

    SCollectionLengthChange change;
    const GDataSet* latest = GetLatestDataSetPtr();
    // Without a data set the ID is 0, and the message is sent all the same.
    change.timeColumnID = latest ? latest->GetTimeColumnID() : 0;
    change.oldLength = GTimeUtils::ConvertSecondsToUnits(oldLength, unit);
    change.newLength = GTimeUtils::ConvertSecondsToUnits(newLength, unit);
    GMessenger::SendMessage(Msg::kCollectionLengthChanged, &change);
}

// Message entry point for ExtendCollection; both arguments are ignored and the result is 0 in
// every case.
int ZIVABrain::MsgExtendCollection(int, void*)
{
    ExtendCollection();
    return 0;
}
