/*
 * Keeps the length, the sampling interval and the number of samples in step between a dialog page
 * and a collection record. The record holds seconds while the edits show its time unit, so values
 * are converted in both directions. The rate and period edits are two views of one interval:
 * changing one rewrites the other, and mEditGuard keeps that from starting the opposite handler.
 * The handlers lead to UpdateSampleInfo, which refreshes the count and builds the warnings from
 * the connected sources and sensors. GetControls does not read the interval, since the rate and
 * period handlers have already stored it.
 */
#include "GDataCollectionTimePanel.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataCollectionDialog.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"
#include "ZIVASource.h"

#include <array>
#include <cmath>
#include <vector>

namespace
{
// Decimals of the rate fields by time unit (ms, s, min, h): samples per
// unit when the page is filled, and units per sample (also samples per
// unit when refilled from the units-per-sample edit).
constexpr std::array<int, 4> kRateDecimals = {11, 7, 6, 5};
// A period needs more decimals as the unit grows: 1/30 s is 0.03333 with five decimals, but in
// hours it takes nine to show 0.000009259.
constexpr std::array<int, 4> kPeriodDecimals = {2, 5, 7, 9};

constexpr int kTarvikSourceType = 32;
constexpr int kInputSensors = 1;
// The fastest interval of a sensor without a limit of its own.
constexpr double kDefaultSensorLimit = 1.0 / 31.0;
// An interval must undercut the sensor's limit by more than this to raise the warning. With the
// default limit of about 0.032258 s, 0.03225 s passes and 0.0322 s warns.
constexpr double kSensorLimitSlack = 0.00002;
// Below this interval a Tarvik keeps the run until it ends.
constexpr double kNonRealTimeInterval = 0.004;
// The same boundary as a rate, 1 / 0.004, for use in the warning texts. The two constants have to
// change together.
constexpr int kNonRealTimeRate = 250;
constexpr double kContinuousThresholdDefault = 10000.0;

std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// The placeholder is itself looked up by key, so it has to match the wording inside the looked-up
// sentence.
std::wstring Replaced(const wchar_t* key, const wchar_t* subKey, const std::wstring& value)
{
    return GTextUtils::ReplaceAll(Text(key), Text(subKey), value);
}

// An index outside 0 to 3 takes the entry for seconds, so that it cannot read past the table.
int Decimals(const std::array<int, 4>& table, int unit)
{
    return unit >= 0 && unit < 4 ? table[static_cast<std::size_t>(unit)] : table[1];
}

// Rounds halves up by adding 0.5 before the floor: 0.03125 with four decimals is 312.5, then 313,
// and gives 0.0313.
double Round(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::floor(value * scale + 0.5) / scale;
}

// The general number format, with the user's decimal mark or with ".".
std::wstring General(double value, bool period = false)
{
    return GTextUtils::ConvertNumberToString(value, -1, 0, period);
}

// A rate per second as a rate per unit.
double PerUnit(double perSecond, int unit)
{
    // One unit in seconds is the factor: 2 per second with minutes as the unit is 2 * 60 = 120.
    return perSecond * GTimeUtils::ConvertUnitsToSeconds(1.0, unit);
}

std::wstring UnitAbbreviation(int unit)
{
    return GTimeUtils::GetTimeUnitString(unit, true, false);
}

double ContinuousThreshold()
{
    return GTextUtils::GetNumberByKey(L"ZUZI_CONTINUOUS_NUM_POINT_THRESHOLD", kContinuousThresholdDefault);
}

// The name of the sensor's column as the data shows it; the catalogue's
// name for a sensor without one.
std::wstring SensorColumnName(const ZIVASensor* sensor)
{
    if (GApplicationBrain* brain = GetAppBrain())
        if (GDataWorld* world = brain->GetDataWorld())
            if (GColumn* column = world->GetColumn(sensor->GetPrimaryColumnID()))
                return column->GetName();
    return sensor->GetLongName();
}

void Trace(const std::wstring& text)
{
    // The line number is that of this helper and the method name is a literal, so the messages are
    // told apart by their text.
    GUtils::Trace(text, __FILE__, "GDataCollectionTimePanel::GetSampleString", __LINE__);
}
} // namespace

void GDataCollectionTimePanel::Initialize(GXPlatformWindow* page, GCollectionRecord* record)
{
    mPlatformDialog = page;
    mRecord = record;
    // The guard is down while the page is filled, so that setting the edits cannot run
    // OnRateChanged or OnPeriodChanged. Raising it afterwards brings both handlers to life.
    mEditGuard = false;
    SetControls();
    mEditGuard = true;
}

int GDataCollectionTimePanel::Unit() const
{
    // Without a record the unit is seconds, index 1 in the decimals tables.
    return mRecord ? mRecord->GetTimeUnit() : 1;
}

double GDataCollectionTimePanel::ReadFilteredNumber(int editID)
{
    std::wstring text;
    GDialogs::OSGetControlText(mPlatformDialog, editID, &text);
    // Starts as the raw text, so that the number is parsed as typed if the filter writes nothing
    // back.
    std::wstring filtered = text;
    GDialogs::FilterNumericEditText(mPlatformDialog, editID, text, &filtered, true);
    return GTextUtils::ConvertStringToNumber(filtered);
}

void GDataCollectionTimePanel::SetControls()
{
    if (!mRecord)
        return;
    // The old state is saved and restored, not simply raised at the end, because Initialize calls
    // this with the guard already down and raises it itself.
    const bool guard = mEditGuard;
    mEditGuard = false;
    GDataCollectionDialog::FillModeCombo(mPlatformDialog, kModeComboID, GCollectionRecord::kTimeBased);
    const int unit = Unit();
    GDialogs::OSSetListContents(mPlatformDialog, kUnitsComboID, GTimeUtils::GetTimeUnitStrings(false, true, 0),
                                std::wstring(), unit, true);
    UpdatePeriodLabel();
    UpdateRateLabel();
    GDialogs::OSSetControlText(mPlatformDialog, kLengthEditID,
                               General(GTimeUtils::ConvertSecondsToUnits(mRecord->GetDuration(), unit)));

    const bool triggering = mRecord->GetTriggerEnabled();
    // With triggering on, the box is shown cleared and disabled even if the record's flag is set.
    // The flag itself follows only when the box is read back.
    GDialogs::OSSetButtonChecked(mPlatformDialog, kSampleAtZeroID, mRecord->GetSampleAtZero() && !triggering);
    GDialogs::OSEnableControl(mPlatformDialog, kSampleAtZeroID, !triggering);
    if (const ZIVABrain* controller = GetDUDBrain(false))
    {
        std::vector<ZIVASensor*> radiation;
        controller->GetSensorPtrVector(radiation, L"RM", 0);
        if (!radiation.empty())
        {
            // Locks the box in the state just set, and the handler copies that state to the record
            // at once. UpdateSampleInfo therefore runs here and again below, when the other
            // controls are filled.
            GDialogs::OSEnableControl(mPlatformDialog, kSampleAtZeroID, false);
            OnSampleAtZero();
        }
    }
    GDialogs::OSSetButtonChecked(mPlatformDialog, kContinuousID, mRecord->GetContinuous());
    GDialogs::OSSetButtonChecked(mPlatformDialog, kOversampleID, mRecord->GetOversampling());

    double period = GTimeUtils::ConvertSecondsToUnits(mRecord->GetDeltaT(), unit);
    // Keeps the reciprocal below finite. Only the display uses the 1; the record's interval is not
    // written here.
    if (period == 0.0)
        period = 1.0;
    // Both edits are rounded separately from the same unrounded period. In minutes, an interval of
    // 0.02 s gives a rate of 3000 and a period that rounds to 0.0003333.
    GDialogs::OSSetControlText(mPlatformDialog, kRateEditID,
                               GetSampleString(1.0 / period, Decimals(kRateDecimals, unit)));
    GDialogs::OSSetControlText(mPlatformDialog, kPeriodEditID,
                               General(Round(period, Decimals(kPeriodDecimals, unit))));
    GDialogs::OSSetControlText(mPlatformDialog, kSamplesLabelID, Text(L"ZUZI_DATA_COLLECT_SAMPLE_TO_BE_COLLECTED"));
    UpdateSampleInfo();
    mEditGuard = guard;
}

void GDataCollectionTimePanel::GetControls()
{
    if (!mRecord)
        return;
    int unit = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kUnitsComboID, &unit, true);
    // The unit goes first, because the length below is converted with the record's unit: a length
    // of 2 with minutes chosen is stored as 120 s.
    if (unit >= 0)
        mRecord->SetTimeUnit(unit);
    std::wstring length;
    if (GDialogs::OSGetControlText(mPlatformDialog, kLengthEditID, &length))
        mRecord->SetDuration(
            GTimeUtils::ConvertUnitsToSeconds(GTextUtils::ConvertStringToNumber(length), mRecord->GetTimeUnit()));
    // Under triggering SetControls has cleared the box, so reading it here clears the record's
    // flag as well.
    bool sampleAtZero = false;
    GDialogs::OSIsButtonChecked(mPlatformDialog, kSampleAtZeroID, &sampleAtZero);
    mRecord->SetSampleAtZero(sampleAtZero);
    // The page offers no repeat. Oversampling is what its box shows: a run
    // is collected as the page says it will be.
    mRecord->SetRepeat(false);
    bool oversample = false;
    GDialogs::OSIsButtonChecked(mPlatformDialog, kOversampleID, &oversample);
    mRecord->SetOversampling(oversample);
    // For a continuous run the count field holds a sentence and not a number, so the threshold is
    // stored as the count instead.
    if (mRecord->GetContinuous())
        mRecord->SetNumSamples(static_cast<std::uint32_t>(ContinuousThreshold()));
    else
    {
        std::wstring count;
        GDialogs::OSGetControlText(mPlatformDialog, kSamplesID, &count);
        int samples = 0;
        GTextUtils::IsInteger(count, &samples);
        // Negative counts become 0 before the cast, which would turn -1 into 4294967295.
        mRecord->SetNumSamples(static_cast<std::uint32_t>(std::max(samples, 0)));
    }
}

void GDataCollectionTimePanel::OnUnitsCombo()
{
    if (!mRecord)
        return;
    int unit = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kUnitsComboID, &unit, true);
    if (unit >= 0)
        mRecord->SetTimeUnit(unit);
    // The typed numbers stay and take on the new unit: a length of 180 goes from 180 s to 10800 s
    // when minutes are chosen. Both handlers called here convert through Unit(), so the unit must
    // already be in the record.
    OnLengthChanged();
    UpdatePeriodLabel();
    UpdateRateLabel();
    // The rate keeps its number and the period is worked out from it: 10 per second becomes 10 per
    // minute, an interval of 6 s.
    OnRateChanged();
}

void GDataCollectionTimePanel::OnLengthChanged()
{
    if (!mRecord)
        return;
    mRecord->SetDuration(GTimeUtils::ConvertUnitsToSeconds(ReadFilteredNumber(kLengthEditID), Unit()));
    UpdateSampleInfo();
}

void GDataCollectionTimePanel::OnContinuous()
{
    if (!mRecord)
        return;
    bool checked = false;
    GDialogs::OSIsButtonChecked(mPlatformDialog, kContinuousID, &checked);
    // Stored before the update, which reads the flag for the count text, the warnings and the
    // too-many-samples line.
    mRecord->SetContinuous(checked);
    UpdateSampleInfo();
}

void GDataCollectionTimePanel::OnSampleAtZero()
{
    if (!mRecord)
        return;
    bool checked = false;
    GDialogs::OSIsButtonChecked(mPlatformDialog, kSampleAtZeroID, &checked);
    mRecord->SetSampleAtZero(checked);
    UpdateSampleInfo();
}

void GDataCollectionTimePanel::OnRateChanged()
{
    if (!mEditGuard || !mRecord)
        return;
    // Writing the period edit below can raise its own change event. With the guard down
    // OnPeriodChanged returns at once, so the rounded period cannot replace the interval computed
    // from the rate.
    mEditGuard = false;
    double rate = ReadFilteredNumber(kRateEditID);
    // A rate of 0 counts as 1 per unit, so that the divisions below stay finite.
    if (rate == 0.0)
        rate = 1.0;
    const int unit = Unit();
    GDialogs::OSSetControlText(mPlatformDialog, kPeriodEditID, General(Round(1.0 / rate, Decimals(kPeriodDecimals, unit))));
    // The record takes the unrounded reciprocal. For 30 per second the edit shows 0.03333, and
    // storing that instead would turn the rate into 30.003.
    mRecord->SetDeltaT(GTimeUtils::ConvertUnitsToSeconds(1.0 / rate, unit));
    UpdateSampleInfo();
    mEditGuard = true;
}

void GDataCollectionTimePanel::OnPeriodChanged()
{
    if (!mEditGuard || !mRecord)
        return;
    mEditGuard = false;
    double period = ReadFilteredNumber(kPeriodEditID);
    if (period == 0.0)
        period = 1.0;
    const int unit = Unit();
    mRecord->SetDeltaT(GTimeUtils::ConvertUnitsToSeconds(period, unit));
    // The typed period is the exact value here and the rate is only displayed. A period of 0.0333
    // s gives 30.03003 with five decimals, which GetSampleString turns into 30, while the record
    // keeps 0.0333 s.
    GDialogs::OSSetControlText(mPlatformDialog, kRateEditID,
                               GetSampleString(1.0 / period, Decimals(kPeriodDecimals, unit)));
    UpdateSampleInfo();
    mEditGuard = true;
}

void GDataCollectionTimePanel::UpdateRateLabel()
{
    GDialogs::OSSetControlText(mPlatformDialog, kRateLabelID,
                               Replaced(L"ZUZI_SAMPLES_PER_UNIT", L"ZUZI_SAMPLES_PER_UNIT_SUB",
                                        GTimeUtils::GetTimeUnitString(Unit(), false, false)));
}

void GDataCollectionTimePanel::UpdatePeriodLabel()
{
    GDialogs::OSSetControlText(mPlatformDialog, kPeriodLabelID,
                               Replaced(L"ZUZI_UNITS_PER_SAMPLE", L"ZUZI_UNITS_PER_SAMPLE_SUB",
                                        GTimeUtils::GetTimeUnitString(Unit(), false, true)));
}

// The artefacts are compared as the texts the rounding gives with "." as
// the decimal mark, so that the rules hold under every locale.
std::wstring GDataCollectionTimePanel::GetSampleString(double rate, int decimals) const
{
    const double rounded = Round(rate, decimals);
    // shown goes to the page in the user's format, and t exists only for the comparisons. A match
    // sets both to the whole number, so that later checks see "30" or "60".
    std::wstring shown = General(rounded);
    std::wstring t = General(rounded, true);
    const auto replace = [&](const wchar_t* whole, const std::wstring& trace)
    {
        t = whole;
        shown = whole;
        Trace(trace);
    };
    // Reports a near miss without changing the text: a value strictly between 59 and 61 that is
    // not "60", or between 29 and 31 that is not "30". So 59.5 is traced and 59 is not.
    const auto possibleError = [&](const wchar_t* trace)
    {
        const double value = GTextUtils::ConvertStringToNumber(shown);
        if ((t != L"60" && value > 59.0 && value < 61.0) || (t != L"30" && value > 29.0 && value < 31.0))
            Trace(std::wstring(trace) + t);
    };
    // Milliseconds, unit 0, match no case and show the plain rounded value.
    switch (Unit())
    {
    // With seven decimals 1 / 0.0333 is 30.03003 and 1 / 0.0167 is 59.8802395: the periods are
    // shortened forms of 1/30 and 1/60.
    case 1:
        if (t == L"30.03003")
            replace(L"30", L"DataCollectionTimePanel::Rounded samples/sec to 30");
        else if (t == L"59.8802395")
            replace(L"60", L"DataCollectionTimePanel::Rounded samples/sec to 60");
        // Seconds need the next rules too. With the five decimals OnPeriodChanged passes, 1 /
        // 0.0167 is 59.88024, which is matched only there.
        [[fallthrough]];
    case 2:
        // With six decimals 1 / 0.01667 is 59.988002 and 1 / 0.03333 is 30.003.
        if (t == L"59.988002" || t == L"59.88024")
            replace(L"60", L"DataCollectionTimePanel::Rounded samples/minute from 59.988002 to 60");
        else if (t == L"30.003")
            replace(L"30", L"DataCollectionTimePanel::Rounded samples/minute from 30.003 to 30");
        else
            possibleError(L"DataCollectionTimePanel::Possible rounding error - Minutes");
        break;
    case 3:
        // With five decimals 1 / 0.0333333 is 30.00003, and 1 / 0.01667 is 59.988.
        if (t == L"30.003" || t == L"30.00003")
            replace(L"30", L"DataCollectionTimePanel::Rounded samples/hour to 30");
        if (t == L"59.988" || t == L"59.9999" || t == L"59.88024")
            replace(L"60", L"DataCollectionTimePanel::Rounded samples/hour  to 60");
        // Runs after a replacement as well, but then finds "30" or "60" and stays silent.
        possibleError(L"DataCollectionTimePanel::Possible rounding error - Hours");
        break;
    default:
        break;
    }
    return shown;
}

// Works from the record and not from the edits, so a handler has to store its value before calling
// this.
void GDataCollectionTimePanel::UpdateSampleInfo()
{
    if (!mRecord)
        return;
    const double interval = mRecord->GetDeltaT();
    const double length = mRecord->GetDuration();
    const int unit = Unit();
    const bool triggering = mRecord->GetTriggerEnabled();
    const bool continuous = mRecord->GetContinuous();

    // The count must be refreshed before it is read, since the length, the interval or the
    // continuous flag may just have changed.
    mRecord->UpdateNumSamples();
    const std::uint32_t samples = mRecord->GetNumSamples();
    // A count equal to kMaxNumSamples is treated as a ceiling, and the field then shows length /
    // interval instead of the stored number.
    std::wstring count;
    if (continuous)
        count = Replaced(L"ZUZI_CONTINUOUS_NUM_SAMPLES_TEXT", L"ZUZI_CONTINUOUS_NUM_SAMPLES_TEXT_SUB",
                         Text(L"ZUZI_CONTINUOUS_NUM_POINT_THRESHOLD"));
    else if (samples == GCollectionRecord::kMaxNumSamples)
        count = GTextUtils::ConvertNumberToString(length / interval, 3, 2, false);
    else
        count = GTextUtils::ConvertUnsignedToString(samples);
    GDialogs::OSSetControlText(mPlatformDialog, kSamplesID, count);

    std::wstring handlers = GDataCollectionDialog::GetHandlerWarnings(*mRecord, GCollectionRecord::kTimeBased);
    std::wstring sensorText;
    std::wstring sourcesTooFast;
    std::wstring actualRates;
    std::wstring warnings;
    const ZIVABrain* controller = GetDUDBrain(false);
    if (controller)
    {
        std::vector<ZIVASensor*> inputs;
        controller->GetSensorPtrVector(inputs, kInputSensors, 0);
        const ZIVASensor* chosen = nullptr;
        double limit = 0.0;
        // Finds the slowest sensor, the one with the largest limit of its own: of 0.02 s and 0.1
        // s, the second is chosen. On a tie the first one found stays. Sensors without a positive
        // limit, and those with the ID name MD, take no part.
        for (const ZIVASensor* sensor : inputs)
        {
            const double maxDelta = sensor->GetSensorMapRecord().maxDelta;
            if (maxDelta > 0.0 && sensor->GetIDName() != L"MD" && (!chosen || maxDelta > limit))
            {
                chosen = sensor;
                limit = maxDelta;
            }
        }
        // If no input qualified, the first one stands for them all with the default limit, even if
        // the loop passed it over.
        if (!chosen && !inputs.empty())
        {
            chosen = inputs.front();
            limit = kDefaultSensorLimit;
        }
        if (chosen && limit - kSensorLimitSlack > interval)
        {
            // The limit is an interval, so its reciprocal is the fastest rate: 0.1 s is 10 per
            // second or 600 per minute. Rates below 1 get four decimals, since 0.0042 would round
            // to 0 with two.
            const double rate = PerUnit(1.0 / limit, unit);
            const std::wstring rateText = General(Round(rate, rate < 1.0 ? 4 : 2));
            sensorText = GTextUtils::ReplaceAll(
                GTextUtils::ReplaceAll(
                    Replaced(L"ZUZI_SAMPLE_RATE_EXCEEDS_SENSOR_WARNING", L"ZUZI_SAMPLE_RATE_EXCEEDS_SENSOR_MAX_SENSOR_SUB",
                             SensorColumnName(chosen)),
                    Text(L"ZUZI_SAMPLE_RATE_EXCEEDS_SENSOR_MAX_RATE_SUB"), rateText),
                Text(L"ZUZI_SAMPLE_RATE_EXCEEDS_SENSOR_MAX_UNITS_SUB"), UnitAbbreviation(unit));
        }

        std::vector<int> ids;
        controller->GetDUDSourceIDs(ids, 0);
        bool tarvik = false;
        bool fastTarvik = false;
        for (int id : ids)
        {
            ZIVASource* source = controller->GetSourceByID(id, false);
            if (!source)
                continue;
            const std::wstring description = source->GetSourceDescription(false);
            const double minimum = source->GetMinimumPeriod();
            // There is no slack here, unlike for the sensor: an interval equal to the minimum
            // passes, and a shorter one adds a text for this source.
            if (interval < minimum)
                sourcesTooFast += GTextUtils::ReplaceAll(
                    GTextUtils::ReplaceAll(Replaced(L"ZUZI_SOURCE_TOO_FAST", L"ZUZI_SOURCE_TOO_FAST_SOURCE", description),
                                           Text(L"ZUZI_SOURCE_TOO_FAST_RATE"),
                                           General(Round(PerUnit(1.0 / minimum, unit), 4))),
                    Text(L"ZUZI_SOURCE_TOO_FAST_UNITS"), UnitAbbreviation(unit));
            // A chosen sensor that is built into a source loses its own warning. The source's
            // minimum period, compared above, covers it instead.
            const std::wstring builtIn = source->GetBuiltInSensorIDName();
            if (chosen && !builtIn.empty() && builtIn == chosen->GetIDName())
                sensorText.clear();
            const double actual = source->GetActualPeriod(mRecord);
            // Without a finite interval there is no requested rate to compare.
            if (std::isfinite(interval))
            {
                // The rates are compared as the texts the user would see. If 0.1 s is asked for
                // and 0.1000001 s is delivered, both round to 10 and no message is added.
                const std::wstring asked = General(Round(PerUnit(1.0 / interval, unit), 4));
                const std::wstring really = General(Round(PerUnit(1.0 / actual, unit), 4));
                if (asked != really)
                    actualRates += GTextUtils::ReplaceAll(
                        GTextUtils::ReplaceAll(Replaced(L"ZUZI_SAMPLE_RATE_ACTUAL_VALUE_DIFFERENT",
                                                        L"ZUZI_SAMPLE_RATE_ACTUAL_VALUE_DIFFERENT_SOURCE_SUB", description),
                                               Text(L"ZUZI_SAMPLE_RATE_ACTUAL_VALUE_DIFFERENT_RATE_SUB"), really),
                        Text(L"ZUZI_SAMPLE_RATE_ACTUAL_VALUE_DIFFERENT_UNITS_SUB"), UnitAbbreviation(unit));
            }
            if (source->GetType() == kTarvikSourceType)
            {
                tarvik = true;
                // Goes by the period the source really delivers, not the one asked for, and one
                // such source is enough.
                fastTarvik = fastTarvik || actual < kNonRealTimeInterval;
            }
        }
        // Joined only after the loop, because a later source can still clear sensorText.
        warnings = handlers + sensorText + sourcesTooFast + actualRates;
        const std::wstring rate = GTextUtils::ConvertIntToString(kNonRealTimeRate);
        // An interval of exactly 0.004 s counts here, whereas fastTarvik needs a period below it.
        if (interval <= kNonRealTimeInterval && triggering && tarvik && ids.size() >= 2)
            warnings += Replaced(L"ZUZI_TRIGGERING_ON_MULTIPLE_SOURCES", L"ZUZI_TRIGGERING_ON_MULTIPLE_SOURCES_RATE", rate);
        if (fastTarvik && continuous)
            warnings += Replaced(L"ZUZI_CONTINUOUS_WITH_NRT_COLLECTION",
                                 L"ZUZI_CONTINUOUS_WITH_NRT_COLLECTION_RATE_SUB", rate);
    }
    else
        warnings = handlers;

    if (!warnings.empty())
    {
        // One line ending at the very end is dropped.
        if (warnings.size() >= 2 && warnings.compare(warnings.size() - 2, 2, L"\r\n") == 0)
            warnings.resize(warnings.size() - 2);
        else if (warnings.back() == L'\n')
            warnings.pop_back();
        GDialogs::OSEnableControl(mPlatformDialog, kWarningsID, true);
        GDialogs::OSSetControlText(mPlatformDialog, kWarningsID, warnings);
    }
    else
    {
        GDialogs::OSEnableControl(mPlatformDialog, kWarningsID, false);
        GDialogs::OSSetControlText(mPlatformDialog, kWarningsID, std::wstring());
    }
    // Exactly 35000 samples give no message. A run of 180 s at 200 per second has 36000 and does,
    // unless it is continuous.
    GDialogs::OSSetControlText(mPlatformDialog, kTooManySamplesID,
                               samples > kTooManySamples && !continuous ? Text(L"ZUZI_TOO_MANY_SAMPLES")
                                                                        : std::wstring());
}
