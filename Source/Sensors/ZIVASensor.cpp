/*
 * Models one sensor on a source's channel: it owns the current calibration equation, the list of
 * calibrations to choose from, the unit conversion shown and the columns fed by the sensor. A raw
 * reading passes through the calibration equation, then the unit conversion, then the zero offset,
 * and UnCalibrateValue takes the same steps backwards. Changes of calibration go through
 * ChangeCalibration, which keeps the list, the source and the columns in step with the new
 * equation. Changing units leaves the equation alone and instead selects another conversion and
 * converts the data already in the columns. The conversion index, the zero offset and the pending
 * zero can be read by a collecting thread, so each is changed in a single step.
 */
#include "ZIVASensor.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GParser.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GTreeNode.h"
#include "GUtils.h"
#include "SUnitChange.h"
#include "ZIVABrain.h"
#include "ZIVACommon.h"
#include "ZIVADataCalibMotion.h"
#include "ZIVADataCalibRotary.h"
#include "ZIVADataCalibration.h"
#include "ZIVASensorMap.h"
#include "ZIVASource.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace
{
// Names the one unsaved calibration a session may have. ZeroSensor gives this name, and
// FindBestMatchingCalibration accepts an unsaved record under no other.
const wchar_t* const kUnsavedIDName = L"___Session___";
const wchar_t* const kDocumentIDName = L"___ExpFile___";
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The steps of a sensor's raw range, which its decimal places resolve.
constexpr double kRawSteps = 4096.0;

// The sensor's source, when the object of the ID is one.
ZIVASource* SourceOf(int sourceID)
{
    return dynamic_cast<ZIVASource*>(GStdObject::GetObjectPtrFromID(sourceID));
}

// The decimal places that show a step of that size, as a calibration's
// places show its raw steps; -1 (automatic) for a step that is no number.
int PlacesForStep(double step)
{
    if (!std::isfinite(step) || !(step > 0.0))
        return -1;
    // A step of 0.0012 has the logarithm -2.92 and so needs 3 places; a step of 0.1 needs 1, and a
    // step of 1 or more needs none.
    return step < 1.0 ? static_cast<int>(std::ceil(-std::log10(step))) : 0;
}

// Places that show the column's largest value with two digits when the
// places chosen would show every value as 0; else the places chosen.
int PlacesShowingColumn(const GColumn& column, int places)
{
    // A negative count means automatic places, which are passed on untouched.
    if (places < 0)
        return places;
    double largest = 0.0;
    for (std::uint32_t row = 0; row < column.GetNumCells(); ++row)
        if (column.IsValidNumber(row))
            if (const double value = std::fabs(column.GetValueAt(row)); std::isfinite(value))
                largest = std::max(largest, value);
    // Only a column that would show nothing but zeros gets other places. With 2 places a largest
    // value of 0.012 rounds to 0.01 and stays as it is, while 0.0012 rounds to 0. An empty or
    // all-zero column also keeps its places, as it has no logarithm to work from.
    if (!(largest > 0.0) || std::round(largest * std::pow(10.0, places)) != 0.0)
        return places;
    // For a largest value of 0.0012 the logarithm is -2.92, so the result is 3 + 1 = 4 places and
    // the value is shown as 0.0012.
    return static_cast<int>(std::ceil(-std::log10(largest))) + 1;
}
} // namespace

// --- Construction ---

ZIVASensor::ZIVASensor() : GStdObject(kTypeCode, nullptr)
{
    Init();
}

ZIVASensor::ZIVASensor(const SSensorRecord& sensorRecord, int sourceID, int channelIndex,
                       const SCalibrationRecord& calibration)
    : GStdObject(kTypeCode, nullptr)
{
    // The order matters. The source ID and channel index must be in place before a calibration is
    // made, since MakeCalibration reads them from this sensor, and the requested storage kind must
    // be set before SelectMatchingCalibration, which may replace it. With no calibration yet,
    // InitCalibration only records the source.
    Init();
    mSensorMapRecord = sensorRecord;
    InitCalibration(sourceID);
    mChannelIndex = channelIndex;
    mRequestedStorageKind = calibration.storageKind;
    SelectMatchingCalibration(calibration, false);
    UpdateRotaryConversionParameter();
}

ZIVASensor::~ZIVASensor() = default;

void ZIVASensor::Init()
{
    std::memset(mDDSRawImage, 0, sizeof mDDSRawImage);
    mCalibration.reset();
    mRequestedStorageKind = 0;
    mSensorMapRecord = SSensorRecord();
    mPassThrough = false;
    mDDSMemoryValid = false;
    std::memset(mDDSHostImage, 0, sizeof mDDSHostImage);
    mIDValue = 0;
    mManualSetup = false;
    mChannelIndex = -1;
    mMDModeChanged = false;
    mOffset = 0.0;
    mResetOnCollect = true;
    mReverse = false;
    mX4Mode = false;
    mUsePageUnits = false;
    mSelectSmartCalibrationWhenRead = false;
    mColumnMatches.clear();
    mChannelSpecID.clear();
    mTrigger = false;
    mSourceID = 0;
    mPhotogateUnits = GTextUtils::GetStringByKey(L"ZUZI_SENSORMAP_UNITS_METERS");
    // Minus one stands for no wavelength. GetWavelengthText takes an end that is not above 0 to
    // mean a single wavelength instead of a range.
    mWavelength = -1.0;
    mWavelengthEnd = -1.0;
    mPendingZero.store(false);
    mZeroOffset.store(0.0);
    mZeroDefault = false;
    mConversionParameters.clear();
}

// --- Messages ---

int ZIVASensor::Message(int message, void* data)
{
    // The base class handles the message first and its result is what the caller gets; the
    // renumbering below adds to it without changing the answer.
    const int result = GStdObject::Message(message, data);
    if (message == Msg::kObjectRenumbered)
        if (const auto* pair = static_cast<const IDPair*>(data))
            RemapObjectID(pair->first, pair->second);
    return result;
}

void ZIVASensor::RemapObjectID(int oldID, int newID)
{
    // 0 names no object: an unattached sensor must not be attached by it.
    if (oldID == 0)
        return;
    for (SColumnMatch& match : mColumnMatches)
        if (match.columnID == oldID)
            match.columnID = newID;
    // Attaching by the new number also rebuilds the equation, since for motion detectors its class
    // depends on the source that the ID leads to.
    if (mSourceID == oldID)
        InitCalibration(newID);
    // The column list was renumbered above, so this looks the primary column up under its new ID
    // if it was the object that changed.
    if (auto* column = dynamic_cast<GColumn*>(GetObjectPtrFromID(GetPrimaryColumnID())))
        column->RemapDataSourceID(oldID, newID);
}

// --- Identity ---

bool ZIVASensor::IsTimeBasedCapable() const
{
    const int type = mSensorMapRecord.typeCode;
    return mSensorMapRecord.channelKind == 0 || IsMotionDetector() || type == 10 || type == 11;
}

bool ZIVASensor::IsInputOrHeatPulser() const
{
    return mSensorMapRecord.channelType != 2 || IsHeatPulser();
}

int ZIVASensor::GetAutoID() const
{
    if (mSensorMapRecord.numAutoIDs <= 0)
        return 0;
    // A sensor type with several auto IDs tells its ranges apart by them, so the ID comes from the
    // current calibration. With one ID, or before a calibration exists, the base ID stands.
    if (mSensorMapRecord.numAutoIDs > 1 && mCalibration)
        return GetCalibrationIDValue();
    return mSensorMapRecord.baseAutoID;
}

void ZIVASensor::SetX4Mode(bool x4Mode)
{
    if (auto* rotary = dynamic_cast<ZIVADataCalibRotary*>(mCalibration.get()))
    {
        // The counts change meaning with the resolution: a connected sensor
        // starts again from zero.
        ZIVABrain* controller = GetDUDBrain(false);
        ZIVASource* source = controller ? controller->GetSourceByID(mSourceID, false) : nullptr;
        // Only a source with a device and a sensor registered on this channel is zeroed; an
        // offline sensor just takes the new mode.
        if (source && source->GetDeviceNumber() != -1 &&
            controller->GetSensorForChannelIndex(mSourceID, mChannelIndex))
            source->DUDZeroSensors({mChannelIndex});
        rotary->SetX4Mode(x4Mode);
    }
    // The mode is remembered even when the current equation is not rotary, so that
    // ChangeCalibration can hand it to a rotary equation chosen later.
    mX4Mode = x4Mode;
}

// --- Columns ---

std::vector<int> ZIVASensor::GetColumnIDs() const
{
    std::vector<int> ids;
    ids.reserve(mColumnMatches.size());
    for (const SColumnMatch& match : mColumnMatches)
        ids.push_back(match.columnID);
    return ids;
}

void ZIVASensor::SetSensorColumnIDs(const std::vector<int>& ids)
{
    // The first ID in the list becomes the primary column, so the caller's order is kept. An ID
    // that leads to no column is reported but still listed, with an empty match tag.
    mColumnMatches.clear();
    for (int id : ids)
    {
        const auto* column = dynamic_cast<const GColumn*>(GetObjectPtrFromID(id));
        GUtils::Assert(column != nullptr, __FILE__, "ZIVASensor::SetSensorColumnIDs", __LINE__);
        mColumnMatches.push_back({id, column ? column->GetMatchTag() : std::wstring()});
    }
}

void ZIVASensor::SetColumnMatches(const std::vector<SColumnMatch>& matches)
{
    mColumnMatches.clear();
    // Going through AddColumnMatch drops repeated entries while keeping the order of the first
    // ones.
    for (const SColumnMatch& match : matches)
        AddColumnMatch(match);
}

void ZIVASensor::AddColumnMatch(const SColumnMatch& match)
{
    // An entry counts as a repeat only when both column and tag agree, so one column can be listed
    // under two tags. RemoveColumnID takes out all of its entries at once.
    for (const SColumnMatch& listed : mColumnMatches)
        if (listed.columnID == match.columnID && listed.matchTag == match.matchTag)
            return;
    mColumnMatches.push_back(match);
}

bool ZIVASensor::HasColumnID(int columnID) const
{
    return std::any_of(mColumnMatches.begin(), mColumnMatches.end(),
                       [columnID](const SColumnMatch& match) { return match.columnID == columnID; });
}

void ZIVASensor::RemoveColumnID(int columnID)
{
    std::erase_if(mColumnMatches,
                  [columnID](const SColumnMatch& match) { return match.columnID == columnID; });
}

int ZIVASensor::GetPrimaryColumnID() const
{
    return mColumnMatches.empty() ? 0 : mColumnMatches.front().columnID;
}

// --- Names ---

namespace
{
// The template with its source, channel and sensor markers replaced, in that order.
std::wstring SourceAndChannelName(ZIVASource& source, int channelIndex, const std::wstring& sensorName)
{
    // The sensor name goes in last, so marker text that happened to occur in it is not replaced as
    // a source or channel.
    std::wstring text = GTextUtils::GetStringByKey(L"ZUZI_PREPEND_SOURCE_AND_CHANNEL");
    text = GTextUtils::ReplaceAll(text, GTextUtils::GetStringByKey(L"ZUZI_PREPEND_SOURCE_SUB"),
                                  source.GetSourceDescription(false));
    text = GTextUtils::ReplaceAll(text, GTextUtils::GetStringByKey(L"ZUZI_PREPEND_CHANNEL_SUB"),
                                  source.GetChannelLongName(channelIndex));
    return GTextUtils::ReplaceAll(text, GTextUtils::GetStringByKey(L"ZUZI_PREPEND_SENSOR_SUB"), sensorName);
}
} // namespace

std::wstring ZIVASensor::GetPrependedName(bool prependSource, bool wavelengthName) const
{
    // The plain name is the answer unless a prefix is wanted and the source can be found. After
    // that the cases run from special to general: a wavelength column, a source with several
    // channels, a source that stands for its only sensor, and last the source name put before the
    // sensor name.
    const std::wstring name = GetLongName();
    if (!prependSource)
        return name;
    ZIVASource* source = SourceOf(mSourceID);
    if (!source)
        return name;
    if (wavelengthName && GetIDName() == L"OO_WAVE")
    {
        const std::wstring wavelengthColumn = GetSpectrometerColumnName(false);
        if (wavelengthColumn.empty())
            return source->GetSourceDescription(false);
        return SourceAndChannelName(*source, mChannelIndex, wavelengthColumn);
    }
    // Both ends count, so channels 1 to 4 make 4. The channel is named only when there is more
    // than one to tell apart.
    if (source->GetLastChannelIndex() - source->GetFirstChannelIndex() + 1 > 1)
        return SourceAndChannelName(*source, mChannelIndex, name);
    if (!source->GetBuiltInSensorIDName().empty() || source->NamesColumnsAfterSource())
        return source->GetSourceDescription(false);
    std::wstring text = GTextUtils::GetStringByKey(L"ZUZI_PREPEND_SOURCE");
    text = GTextUtils::ReplaceAll(text, GTextUtils::GetStringByKey(L"ZUZI_PREPEND_SOURCE_SUB"),
                                  source->GetSourceDescription(false));
    return GTextUtils::ReplaceAll(text, GTextUtils::GetStringByKey(L"ZUZI_PREPEND_SENSOR_SUB"), name);
}

std::wstring ZIVASensor::GetSpectrometerColumnName(bool shortName) const
{
    const std::wstring wavelength = GetWavelengthText();
    const std::wstring units = GetCurrentUnits();
    std::wstring nameTemplate;
    // The template comes from the first calibration in the units now shown. When none matches, the
    // template stays empty, and GetPrependedName falls back to the source's description if the
    // finished name is empty.
    for (const SCalibrationRecord& calibration : mSensorMapRecord.calibrations)
        if (calibration.prettyUnits == units)
        {
            nameTemplate = shortName ? calibration.shortColumnName : calibration.columnName;
            break;
        }
    return BuildSpectrometerColumnName(nameTemplate, wavelength);
}

std::wstring ZIVASensor::BuildSpectrometerColumnName(const std::wstring& nameTemplate,
                                                     const std::wstring& wavelengthText)
{
    std::wstring name = GTextUtils::ReplaceAll(
        nameTemplate, GTextUtils::GetStringByKey(L"ZUZI_SPECTROMETER_WAVELENGTH_SUB"), wavelengthText);
    // The templates carry English phrases. Each phrase is found through its key with "_ENGLISH"
    // added and replaced by the text of the plain key, so the name appears in the user's language.
    for (const wchar_t* key : {L"ZUZI_SPECTROMETER_ABSORBANCE_AT", L"ZUZI_SPECTROMETER_TRANSMITTANCE_AT",
                               L"ZUZI_SPECTROMETER_INTENSITY_AT"})
        name = GTextUtils::ReplaceAll(name,
                                      GTextUtils::GetStringByKey((std::wstring(key) + L"_ENGLISH").c_str()),
                                      GTextUtils::GetStringByKey(key));
    return name;
}

std::wstring ZIVASensor::GetWavelengthText() const
{
    // The end of the range is added only when it is above 0; otherwise the start alone is the
    // text.
    const std::wstring start = GTextUtils::ConvertNumberToPrecisionString(mWavelength, 1, true);
    if (!(mWavelengthEnd > 0.0))
        return start;
    std::wstring text = GTextUtils::GetStringByKey(L"ZUZI_SPECTROMETER_WAVELENGTH_RANGE");
    text = GTextUtils::ReplaceAll(
        text, GTextUtils::GetStringByKey(L"ZUZI_SPECTROMETER_WAVELENGTH_RANGE_SUB1"), start);
    return GTextUtils::ReplaceAll(text,
                                  GTextUtils::GetStringByKey(L"ZUZI_SPECTROMETER_WAVELENGTH_RANGE_SUB2"),
                                  GTextUtils::ConvertNumberToPrecisionString(mWavelengthEnd, 1, true));
}

bool ZIVASensor::IsPlainDigitalSensor() const
{
    return mSensorMapRecord.channelKind == 1 && mSensorMapRecord.channelType != 2 && !IsMotionDetector() &&
           !IsHeatPulser();
}

void ZIVASensor::DebugTrace()
{
    std::wstring text = L"        Sensor ChannelIndex: " +
                        GTextUtils::ConvertUnsignedToString(static_cast<unsigned>(mChannelIndex)) +
                        L" Name: " + GetIDName() + L" SourceID " +
                        GTextUtils::ConvertUnsignedToString(static_cast<unsigned>(mSourceID));
    if (mTrigger)
        text += L" (Trigger)";
    text += L"\n        ColumnMatches: ";
    for (const SColumnMatch& match : mColumnMatches)
        text += L"Column ID: " + GTextUtils::ConvertUnsignedToString(static_cast<unsigned>(match.columnID)) +
                L" MatchTag: " + match.matchTag;
    text += L"\n";
    GUtils::Trace(text, nullptr, nullptr, -1);
}

// --- The current calibration ---

void ZIVASensor::InitCalibration(int sourceID)
{
    // The new source is stored before the equation is remade, because MakeCalibration finds the
    // source through this sensor.
    mSourceID = sourceID;
    if (!mCalibration)
        return;
    // The record is copied out because the object holding it is destroyed on the next line. The
    // new equation starts from the same coefficients but with empty inverse tables.
    const SCalibrationRecord record = mCalibration->GetCalibrationRecord();
    mCalibration.reset();
    mCalibration = ZIVADataCalibration::MakeCalibration(record, this);
}

bool ZIVASensor::GetCurrentCalibrationRecord(SCalibrationRecord* record) const
{
    if (!mCalibration)
        return false;
    // A null record is allowed and makes the call a plain test for a calibration.
    if (record)
        *record = mCalibration->GetCalibrationRecord();
    return true;
}

void ZIVASensor::SetCurrentCalibration(const SCalibrationRecord& record)
{
    mCalibration = ZIVADataCalibration::MakeCalibration(record, this);
}

std::wstring ZIVASensor::GetCalibrationDescription() const
{
    return GetCalibrationUnits();
}

std::wstring ZIVASensor::GetCalibrationUnits() const
{
    return mCalibration ? mCalibration->GetCalibrationRecord().units : std::wstring();
}

std::wstring ZIVASensor::GetCalibrationPrettyUnits() const
{
    return mCalibration ? mCalibration->GetCalibrationRecord().prettyUnits : std::wstring();
}

std::wstring ZIVASensor::GetCalibrationIDName() const
{
    return mCalibration ? mCalibration->GetCalibrationRecord().idName : std::wstring();
}

std::wstring ZIVASensor::GetCalibrationRangeDesc() const
{
    return mCalibration ? mCalibration->GetCalibrationRecord().rangeDesc : std::wstring();
}

int ZIVASensor::GetCalibrationEquationType() const
{
    return mCalibration ? mCalibration->GetCalibrationRecord().equationType : 0;
}

int ZIVASensor::GetCalibrationIDValue() const
{
    return mCalibration ? mCalibration->GetCalibrationRecord().idValue : 0;
}

int ZIVASensor::GetCalibrationInterfaceOp() const
{
    return mCalibration ? mCalibration->GetCalibrationRecord().interfaceOp : 0;
}

int ZIVASensor::GetCalibrationDDSIndex() const
{
    return mCalibration ? mCalibration->GetCalibrationRecord().ddsIndex : -1;
}

int ZIVASensor::GetNumCalibrationCoefficients() const
{
    // The count is that of the equation type, not of the list held in the record, and it matches
    // the length of what GetCalibrationCoefficients returns.
    return mCalibration
               ? static_cast<int>(ZIVADataCalibration::GetNumCoefficients(GetCalibrationEquationType()))
               : 0;
}

std::vector<double> ZIVASensor::GetCalibrationCoefficients() const
{
    return mCalibration ? mCalibration->GetCoefficientsWithDefaults() : std::vector<double>();
}

void ZIVASensor::SetCalibrationCoefficients(const std::vector<double>& coefficients)
{
    if (mCalibration)
        mCalibration->SetCalibrationCoefficients(coefficients);
}

// --- Display range ---

double ZIVASensor::GetDisplayRangeMax() const
{
    // Under a unit conversion, a catalogue entry for the displayed units is preferred to the
    // current calibration's own range. The initial 0 to 5 is the answer when there is neither a
    // conversion nor a calibration.
    double minimum = 0.0;
    double maximum = 5.0;
    if (CurrentConversion())
    {
        if (FindDisplayRange(mSensorMapRecord, mIDValue, GetCurrentUnits(), &minimum, &maximum))
            return maximum;
    }
    return mCalibration ? mCalibration->GetCalibrationRecord().yMax : maximum;
}

double ZIVASensor::GetDisplayRangeMin() const
{
    double minimum = 0.0;
    double maximum = 5.0;
    if (CurrentConversion())
    {
        if (FindDisplayRange(mSensorMapRecord, mIDValue, GetCurrentUnits(), &minimum, &maximum))
            return minimum;
    }
    return mCalibration ? mCalibration->GetCalibrationRecord().yMin : minimum;
}

double ZIVASensor::GetDisplayRangeMiddle() const
{
    const double minimum = GetDisplayRangeMin();
    return minimum + (GetDisplayRangeMax() - minimum) / 2.0;
}

bool ZIVASensor::FindDisplayRange(const SSensorRecord& record, int idValue, const std::wstring& units,
                                  double* minimum, double* maximum)
{
    // The defaults are written before the search, so after a result of false the outputs hold 0 to
    // 100 and not what the caller put there. Either pointer may be null.
    if (minimum)
        *minimum = 0.0;
    if (maximum)
        *maximum = 100.0;
    for (const SCalibrationRecord& calibration : record.calibrations)
    {
        if (calibration.idValue != idValue || calibration.prettyUnits != units)
            continue;
        if (minimum)
            *minimum = calibration.yMin;
        if (maximum)
            *maximum = calibration.yMax;
        return true;
    }
    return false;
}

bool ZIVASensor::FindDecimalPlaces(const SSensorRecord& record, int idValue, const std::wstring& units,
                                   int* places)
{
    bool found = false;
    // The loop does not stop at a match, so the last matching entry decides the places, whereas
    // FindDisplayRange takes the first. Without a match the caller's value is left alone, which
    // lets callers preset their default.
    for (const SCalibrationRecord& calibration : record.calibrations)
    {
        if (calibration.idValue != idValue || calibration.prettyUnits != units)
            continue;
        found = true;
        if (places)
            *places = calibration.numPlaces;
    }
    return found;
}

// Without the zero: a pending zero belongs to the next real reading, and the
// zero offset shifts both values alike.
bool ZIVASensor::IsCalibrationIncreasing() const
{
    // Written as a negated comparison so that equal values, and values that are not numbers, count
    // as increasing. A calibration must be present, since CalibrateAndConvert uses it without a
    // check.
    return !(CalibrateAndConvert(1.0) < CalibrateAndConvert(0.0));
}

// --- Choosing calibrations ---

void ZIVASensor::ChangeCalibration(const SCalibrationRecord& record, bool update, bool keepRun)
{
    if (GUtils::IsLogging())
        GUtils::WriteToLog(L"Sensor-ChangeCalibration", __FILE__, "ZIVASensor::ChangeCalibration", __LINE__);
    // The record must not refer into this sensor's own calibration list: entries may be added or
    // erased below while it is still in use. The callers here pass local copies. A source is
    // required for an update, and no readout or collection may be running, because the equation
    // object is replaced.
    ZIVASource* source = SourceOf(mSourceID);
    GUtils::Assert(!update || source, __FILE__, "ZIVASensor::ChangeCalibration", __LINE__);
    GUtils::Assert(!source || (!source->IsDoingLiveReadouts() && !source->IsCollecting()), __FILE__,
                   "ZIVASensor::ChangeCalibration", __LINE__);

    ZIVABrain* controller = GetDUDBrain(false);
    if (keepRun && update && mCalibration && controller && controller->LatestDataSetHasData(false) &&
        GetCalibrationUnits() != record.units)
    {
        // Data taken in other units cannot share a column with the new ones, so the latest run is
        // stored first and only then cleared. Runs are left alone when the units agree or there is
        // no data.
        controller->StoreLatestRun(false);
        controller->ClearLatestDataSet(true);
    }

    // The list is searched by ID name. An unsaved record is added, or overwrites the entry of the
    // same name, so the list holds what is in use; a saved one missing from the list is only
    // traced.
    const int index = ZIVACommon::GetCalibrationIndexByIDName(mSensorMapRecord, record.idName);
    if (index < 0)
    {
        if (record.storageKind == 0)
            AddCalibrationToList(record);
        else
            GUtils::Trace(L"Current calibration is not in sensor calibration list yet.", __FILE__,
                          "ZIVASensor::ChangeCalibration", __LINE__);
    }
    else if (record.storageKind == 0)
        mSensorMapRecord.calibrations[static_cast<std::size_t>(index)] = record;

    // An unsaved calibration that is left is discarded.
    if (mCalibration && mCalibration->GetCalibrationRecord().storageKind == 0 && record.storageKind != 0)
        RemoveFirstUnsavedCalibration();

    // The old record is copied before the equation is destroyed, since it decides further down
    // whether the columns must be set up again.
    SCalibrationRecord old;
    const bool hadOld = GetCurrentCalibrationRecord(&old);
    mCalibration.reset();
    mCalibration = ZIVADataCalibration::MakeCalibration(record, this);
    GUtils::Assert(mCalibration != nullptr, __FILE__, "ZIVASensor::ChangeCalibration", __LINE__);
    // The source is told only once the new equation is in place, so whatever it asks of this
    // sensor is answered from the new calibration.
    if (source)
        source->CalibrationChanged(this);

    if (update)
    {
        if (record.idName == GTextUtils::GetStringByKey(L"ZUZI_PHOTOGATE_CALIB_PULSE_ID") ||
            record.idName == GTextUtils::GetStringByKey(L"ZUZI_PHOTOGATE_CALIB_GATE_ID"))
            mPhotogateUnits = GTextUtils::GetStringByKey(L"ZUZI_SENSORMAP_UNITS_METERS");
        // Columns are set up again only for a calibration that really differs from the old one, or
        // for the first one, so choosing the same calibration twice does not disturb them.
        if ((!hadOld || !ZIVACommon::IsSameCalibration(old, record)) && controller)
            controller->AddColumnsForSensor(this, true, false, true);
    }

    UpdateRotaryConversionParameterFrom(record);
    // The new equation may be rotary, so the remembered mode is handed to it here. For a connected
    // rotary sensor this also starts its counts from zero.
    SetX4Mode(mX4Mode);
    if (GUtils::Assert(mCalibration != nullptr, __FILE__, "ZIVASensor::ChangeCalibration", __LINE__))
        mCalibration->NotifyChanged(true);
    // The steps recorded so far belong to the calibration that was just replaced, so undo and redo
    // start afresh.
    if (GApplicationBrain* brain = GetAppBrain())
        brain->ClearUndoAndRedo();
    if (GUtils::IsLogging())
        GUtils::WriteToLog(L"Sensor-ChangeCalibration-End", __FILE__, "ZIVASensor::ChangeCalibration",
                           __LINE__);
}

bool ZIVASensor::FindBestMatchingCalibration(const SCalibrationRecord& wanted,
                                             SCalibrationRecord* found) const
{
    SCalibrationRecord local;
    SCalibrationRecord& result = found ? *found : local;
    // The wish is adjusted on a copy. Kind 1 stays only for a sensor with smart memory or an
    // unknown sensor, and the other kinds only where user calibrations are supported; otherwise
    // kind 2 is looked for. The memory index is kept for kind 1 alone.
    SCalibrationRecord w = wanted;
    if (w.storageKind == 1)
    {
        if (!mSensorMapRecord.dds && !mSensorMapRecord.unknown)
            w.storageKind = 2;
    }
    else if (!mSensorMapRecord.userCalibrationSupported)
        w.storageKind = 2;
    if (w.storageKind != 1)
        w.ddsIndex = -1;

    if (w.storageKind == 0)
    {
        // Only this session's own calibration is unsaved; one that says so
        // under another name (from a document, say) is matched by nothing.
        if (w.idName != kUnsavedIDName)
        {
            GUtils::Trace(L"An unsaved calibration with another name is not matched: " + w.idName, __FILE__,
                          "ZIVASensor::FindBestMatchingCalibration", __LINE__);
            return false;
        }
        result = w;
        return true;
    }
    // Here the ID name is the surest key, so it is tried before units and ID values. The kind is
    // checked again because the list can hold another kind of entry under that name.
    if (w.storageKind == 2)
    {
        SCalibrationRecord byName;
        if (ZIVACommon::FindCalibrationRecordByIDName(mSensorMapRecord, &byName, w.idName) &&
            byName.storageKind == 2)
        {
            result = byName;
            return true;
        }
    }
    const SSensorRecord& sensor = mSensorMapRecord;
    // The searches run from the strictest to the loosest, and || stops at the first that finds a
    // record: plain units with the wanted kind, then with kind left open, then the same two by
    // display units, and last by ID value alone. The wanted kind is therefore preferred but not
    // required, and callers must look at the kind of the record they get.
    return ZIVACommon::FindCalibrationRecord(sensor, &result, w.idValue, &w.units, w.ddsIndex,
                                             w.storageKind) ||
           ZIVACommon::FindCalibrationRecord(sensor, &result, w.idValue, &w.units, w.ddsIndex, -1) ||
           ZIVACommon::GetCalibrationRecordByPrettyUnits(sensor, &result, w.prettyUnits, w.idValue,
                                                         w.storageKind) ||
           ZIVACommon::GetCalibrationRecordByPrettyUnits(sensor, &result, w.prettyUnits, w.idValue, -1) ||
           ZIVACommon::FindCalibrationRecord(sensor, &result, w.idValue, nullptr, -1, -1);
}

bool ZIVASensor::SelectMatchingCalibration(const SCalibrationRecord& wanted, bool update)
{
    SCalibrationRecord found;
    if (!FindBestMatchingCalibration(wanted, &found))
        return false;
    ChangeCalibration(found, update, true);
    // The wish was for a calibration from the sensor's memory, but another kind was found. If the
    // catalogue says the sensor type has such memory, the choice is postponed until it has been
    // read; if not, the request is turned into one for kind 2.
    if (wanted.storageKind == 1 && found.storageKind != 1)
    {
        SSensorRecord catalogue;
        if (ZIVASensorMap::FindSensorRecordByName(GetIDName(), &catalogue) && catalogue.dds)
            mSelectSmartCalibrationWhenRead = true;
        else
            mRequestedStorageKind = 2;
    }
    return true;
}

bool ZIVASensor::AddCalibrationToList(const SCalibrationRecord& record)
{
    // ID names are unique in the list, as the searches by name rely on. A record whose name is
    // already listed is not added and the answer is false.
    if (ZIVACommon::GetCalibrationIndexByIDName(mSensorMapRecord, record.idName) >= 0)
        return false;
    mSensorMapRecord.calibrations.push_back(record);
    return true;
}

std::vector<std::wstring> ZIVASensor::GetCalibrationChoices(int* currentIndex, int idValueFilter,
                                                            bool withStorage,
                                                            const std::vector<SCalibrationRecord>* records,
                                                            std::vector<SCalibrationRecord>* recordsOut) const
{
    // The sensor's own list is fetched only when the caller brings none. The current index is
    // reported for the own list only, and it keeps the caller's value when the current calibration
    // is not among the entries.
    const std::vector<SCalibrationRecord> own =
        records ? std::vector<SCalibrationRecord>() : GetCalibrationList();
    const std::vector<SCalibrationRecord>& list = records ? *records : own;
    const std::wstring currentIDName = GetCalibrationIDName();
    std::vector<std::wstring> choices;
    int running = 0;
    for (const SCalibrationRecord& record : list)
    {
        // A filter of 0 or less lets everything through, and a record with ID value 0 passes any
        // filter.
        if (idValueFilter > 0 && record.idValue != 0 && record.idValue != idValueFilter)
            continue;
        // The user's name for a calibration comes first. Without one the text is made from units
        // and range, such as "kPa (0-250)" from units "kPa" and range "0-250".
        std::wstring text = record.userName;
        if (text.empty())
        {
            text = record.prettyUnits;
            if (!record.rangeDesc.empty())
                text += L" (" + record.rangeDesc + L")";
        }
        if (withStorage)
        {
            if (!text.empty())
                text += GTextUtils::GetStringByKey(L"ZUZI_SPACE");
            text += ZIVACommon::GetCalibrationStorageLocDesc(record.storageKind, record.ddsIndex);
        }
        if (!record.idName.empty())
            choices.push_back(text);
        if (recordsOut)
            recordsOut->push_back(record);
        if (currentIndex && !records && record.idName == currentIDName)
            *currentIndex = running;
        ++running;
    }
    return choices;
}

bool ZIVASensor::FindCalibrationRecordByIDName(const std::wstring& idName, SCalibrationRecord* record) const
{
    return ZIVACommon::FindCalibrationRecordByIDName(mSensorMapRecord, record, idName);
}

bool ZIVASensor::GetCalibrationRecordAt(int n, SCalibrationRecord* record) const
{
    return ZIVACommon::GetCalibrationRecordByIndex(mSensorMapRecord, record, n, true, mIDValue);
}

void ZIVASensor::ChangeCalibrationByIndex(int n, bool update)
{
    SCalibrationRecord record;
    if (GetCalibrationRecordAt(n, &record))
        ChangeCalibration(record, update, true);
}

void ZIVASensor::ZeroSensor(double reading)
{
    if (!mCalibration)
        return;
    // The reading arrives in the units shown, but the equation zeroes in the calibration's own
    // units, so an active conversion is undone first.
    if (const SUnitRecord* conversion = CurrentConversion())
        reading = ConvertBetweenUnits(reading, conversion->toUnits, conversion->fromUnits);
    if (dynamic_cast<ZIVADataCalibMotion*>(mCalibration.get()) ||
        dynamic_cast<ZIVADataCalibRotary*>(mCalibration.get()))
    {
        // These two equations keep their zero as an offset beside the coefficients. The sensor
        // stores it and passes it to every CalibrateData call, so no new calibration record is
        // needed.
        mOffset = mCalibration->ZeroCalibration(reading, mReverse);
        return;
    }
    // The zero is applied to a second equation object, which leaves the current one untouched.
    // ChangeCalibration can then compare the old record with the new one and see that the columns
    // need attention.
    const std::unique_ptr<ZIVADataCalibration> zeroed =
        ZIVADataCalibration::MakeCalibration(mCalibration->GetCalibrationRecord(), this);
    zeroed->ZeroCalibration(reading, mReverse);
    SCalibrationRecord record = zeroed->GetCalibrationRecord();
    record.storageKind = 0;
    record.idName = kUnsavedIDName;
    // Without a catalogue calibration of the same ID value and units there is no ready range,
    // decimal places or name, so they are worked out from the zeroed coefficients.
    if (!ZIVACommon::FindCalibrationRecord(mSensorMapRecord, nullptr, record.idValue, &record.units, -1, 2))
        FillInCalibrationRecord(mSensorMapRecord, record, nullptr);
    if (const auto* column = dynamic_cast<const GColumn*>(GetObjectPtrFromID(GetPrimaryColumnID())))
    {
        // The names come from the column as it stands, after any filling in above, so zeroing does
        // not bring back a catalogue name over one the user gave.
        record.columnName = column->GetName();
        record.shortColumnName = column->GetShortName();
    }
    // The index is read before the change and set again after it, so the sensor goes on showing
    // the units it showed before zeroing.
    const int conversionIndex = GetUnitConversionIndex();
    ChangeCalibration(record, true, true);
    SetUnitConversionIndex(conversionIndex);
}

void ZIVASensor::KeepCalibrationInDocument()
{
    // A sensor without a calibration counts as kind 2 here; the copy below then fails, so only the
    // two flags at the end are reset. A calibration that is already of kind 3 is not copied again.
    const int currentKind = mCalibration ? mCalibration->GetCalibrationRecord().storageKind : 2;
    SCalibrationRecord copy;
    if (mSensorMapRecord.userCalibrationSupported && currentKind != 3 && mSensorMapRecord.channelKind == 0 &&
        GetCurrentCalibrationRecord(&copy))
    {
        copy.idName = kDocumentIDName;
        copy.storageKind = 3;
        std::vector<SCalibrationRecord>& list = mSensorMapRecord.calibrations;
        const auto kept = std::find_if(list.begin(), list.end(),
                                       [](const SCalibrationRecord& r) { return r.storageKind == 3; });
        // The list holds one document calibration at most through this method: an existing one is
        // overwritten in place. A new one goes before the first entry of kind 1, or to the end
        // when there is none.
        if (kept != list.end())
            *kept = copy;
        else
            list.insert(std::find_if(list.begin(), list.end(),
                                     [](const SCalibrationRecord& r) { return r.storageKind == 1; }),
                        copy);
        if (currentKind == 0)
        {
            // The copy has taken the place of the unsaved entry. The live equation is only
            // relabelled, so its coefficients and inverse tables carry on; it cannot be null here,
            // because the copy was taken from it.
            RemoveFirstUnsavedCalibration();
            mCalibration->SetStorage(3, kDocumentIDName);
        }
    }
    mUsePageUnits = false;
    mSelectSmartCalibrationWhenRead = false;
}

void ZIVASensor::FillInCalibrationRecord(const SSensorRecord& sensorRecord, SCalibrationRecord& record,
                                         const SCalibrationRecord* earlier)
{
    record.prettyUnits = record.units;
    if (earlier)
    {
        record.columnName = earlier->columnName;
        record.shortColumnName = earlier->shortColumnName;
        // Calculated columns can carry the old units inside their own, so that part is exchanged:
        // with units "kPa" before and "atm" now, "kPa/s" becomes "atm/s". Empty old units name
        // nothing to look for and are skipped.
        if (!earlier->prettyUnits.empty())
            for (SColumnInfo& column : record.calcColumns)
                column.units = GTextUtils::ReplaceAll(column.units, earlier->prettyUnits, record.units);
    }
    else
    {
        record.columnName = sensorRecord.columnName;
        record.shortColumnName = sensorRecord.shortColumnName;
    }
    // The range has to be computed before the description and the user name, which are built from
    // it further down.
    ZIVADataCalibration::ComputeYExtremes(sensorRecord.typeCode, record, record.yMin, record.yMax);
    record.numPlaces = ZIVADataCalibration::ComputeNumPlacesFromCalibration(sensorRecord.typeCode, record);
    record.rangeDesc = GTextUtils::GetStringByKey(L"ZUZI_BLANK");
    // Only a sensor with several auto IDs has ranges that must be told apart, so only there is the
    // range spelled out.
    if (sensorRecord.numAutoIDs > 1)
        record.rangeDesc = GTextUtils::ConvertNumberToPrecisionString(record.yMin, 2, false) + L"->" +
                           GTextUtils::ConvertNumberToPrecisionString(record.yMax, 2, false);
    const std::wstring space = GTextUtils::GetStringByKey(L"ZUZI_SPACE");
    record.userName = sensorRecord.shortNameBase;
    if (!record.rangeDesc.empty())
        record.userName += space + GTextUtils::GetStringByKey(L"ZUZI_LPAREN") + record.rangeDesc +
                           GTextUtils::GetStringByKey(L"ZUZI_RPAREN");
    if (!record.units.empty())
        record.userName += space + record.units;
}

void ZIVASensor::RemoveFirstUnsavedCalibration()
{
    std::vector<SCalibrationRecord>& list = mSensorMapRecord.calibrations;
    const auto unsaved = std::find_if(list.begin(), list.end(),
                                      [](const SCalibrationRecord& r) { return r.storageKind == 0; });
    if (unsaved != list.end())
        list.erase(unsaved);
}

// --- Per reading ---

double ZIVASensor::CalibrateAndConvert(double raw) const
{
    // The equation gives the calibration's own units, and the conversion to the units shown comes
    // after it. The callers make sure there is a calibration.
    return ApplyConversion(mCalibration->CalibrateData(raw, mReverse, mOffset));
}

double ZIVASensor::CalibrateValue(double raw)
{
    // Raw values also go through unchanged when pass-through is set or no calibration exists,
    // without taking a pending zero.
    if (mPassThrough || !mCalibration || !std::isfinite(raw))
        return raw;
    const double value = CalibrateAndConvert(raw);
    // Exactly one reading takes a pending zero, whichever thread calibrates
    // it; a value that is no number leaves it for the next one, or every
    // later reading would become NaN.
    if (std::isfinite(value) && mPendingZero.load(std::memory_order_relaxed) && mPendingZero.exchange(false))
    {
        // The reading that takes the zero becomes exactly 0 and later ones are shifted by the same
        // amount: a first value of 1.2 stores -1.2, and a following 1.5 is returned as 0.3.
        const double offset = -value;
        mZeroOffset.store(offset);
        return value + offset;
    }
    // The offset is added after the unit conversion, so it is held in display units. That is why
    // SwitchDisplayedUnits has to convert it.
    return value + mZeroOffset.load(std::memory_order_relaxed);
}

// Undoes CalibrateValue in reverse: trigger levels and remote set-ups come
// in display units.
double ZIVASensor::UnCalibrateValue(double value) const
{
    if (mPassThrough || !mCalibration || !std::isfinite(value))
        return value;
    // The steps come off in the opposite order to which they were put on: first the zero offset in
    // display units, then the conversion, and last the equation.
    double calibrated = value - mZeroOffset.load();
    if (const SUnitRecord* conversion = CurrentConversion())
        calibrated = ConvertBetweenUnits(calibrated, conversion->toUnits, conversion->fromUnits);
    return mCalibration->UnCalibrateData(mSensorMapRecord.typeCode, calibrated, mReverse, mOffset);
}

double ZIVASensor::ApplyConversion(double value) const
{
    const SUnitRecord* conversion = CurrentConversion();
    if (!conversion)
        return value;
    // Starting from NaN means that an expression which yields nothing gives no number, instead of
    // one that looks like a measurement.
    double converted = kNaN;
    GTreeNode::EvaluateTreeAtX(conversion->expression.get(), value, mConversionParameters, &converted);
    return converted;
}

bool ZIVASensor::GetCurrentConversion(SUnitRecord* conversion) const
{
    if (!GUtils::Assert(conversion != nullptr, __FILE__, "ZIVASensor::GetCurrentConversion", __LINE__))
        return false;
    const SUnitRecord* current = CurrentConversion();
    if (!current)
        return false;
    *conversion = *current;
    return true;
}

// An index read from a document may lie beyond the list: it names no
// conversion, as -1 does.
const SUnitRecord* ZIVASensor::CurrentConversion() const
{
    const int index = GetUnitConversionIndex();
    const std::vector<SUnitRecord>& list = mSensorMapRecord.unitConversions;
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        return nullptr;
    // The pointer leads into the sensor's own list, so it holds only until that list is changed or
    // replaced. GetCurrentConversion gives a copy to callers that need to keep it.
    return &list[static_cast<std::size_t>(index)];
}

std::wstring ZIVASensor::CheckCalibrationPoints(const std::vector<std::pair<double, double>>& points) const
{
    if (!mCalibration)
        return GTextUtils::GetStringByKey(L"ZUZI_CALIBRATION_ERROR_NO_PTR");
    return mCalibration->CheckCalibrationPoints(points);
}

int ZIVASensor::CalibrateToPoints(const std::vector<std::pair<double, double>>& points,
                                  const std::wstring& units)
{
    return mCalibration ? mCalibration->CalibrateToPoints(points, units) : 0;
}

// --- Units ---

std::wstring ZIVASensor::GetCurrentUnits() const
{
    if (const SUnitRecord* conversion = CurrentConversion())
        return conversion->toUnits;
    return GetCalibrationPrettyUnits();
}

std::vector<std::wstring> ZIVASensor::GetUnitChoices() const
{
    // Several conversions may lead to the same units from different starting ones; each target is
    // listed once, in the order of its first appearance.
    std::vector<std::wstring> choices;
    for (const SUnitRecord& entry : mSensorMapRecord.unitConversions)
        if (std::find(choices.begin(), choices.end(), entry.toUnits) == choices.end())
            choices.push_back(entry.toUnits);
    return choices;
}

double ZIVASensor::ConvertBetweenUnits(double value, const std::wstring& fromUnits,
                                       const std::wstring& toUnits) const
{
    // Only a direct entry from one unit to the other is used; conversions are not chained. Without
    // an entry the value comes back unchanged, which also covers equal units.
    for (const SUnitRecord& entry : mSensorMapRecord.unitConversions)
    {
        if (entry.fromUnits != fromUnits || entry.toUnits != toUnits)
            continue;
        double converted = kNaN;
        GTreeNode::EvaluateTreeAtX(entry.expression.get(), value, mConversionParameters, &converted);
        return converted;
    }
    return value;
}

std::wstring ZIVASensor::GetCurrentUnitsText() const
{
    const std::wstring units = GetCurrentUnits();
    return units.empty() ? units : GTextUtils::Parenthesize(units);
}

bool ZIVASensor::GetConversion(const std::wstring& fromUnits, const std::wstring& toUnits,
                               SUnitRecord* conversion) const
{
    if (!GUtils::Assert(conversion != nullptr, __FILE__, "ZIVASensor::GetConversion", __LINE__))
        return false;
    for (const SUnitRecord& entry : mSensorMapRecord.unitConversions)
        if (entry.fromUnits == fromUnits && entry.toUnits == toUnits)
        {
            *conversion = entry;
            return true;
        }
    return false;
}

void ZIVASensor::GetDisplayRangeIn(const std::wstring& units, double* minimum, double* maximum) const
{
    const int idValue = GetCalibrationIDValue();
    // A catalogue entry for exactly these units comes first. Every early return after a failed
    // search leaves the 0 to 100 that the search has already written, so the outputs are set in
    // any case.
    if (FindDisplayRange(mSensorMapRecord, idValue, units, minimum, maximum))
        return;
    // The catalogue gives the range in the calibration's units only: there
    // it is converted, so that a graph's axis keeps showing the same span
    // (0 to 250 kPa is 0 to 2.47 atm, not 0 to 100).
    SCalibrationRecord calibration;
    if (!GetCurrentCalibrationRecord(&calibration))
        return;
    const std::wstring& base = calibration.prettyUnits;
    double low = calibration.yMin;
    double high = calibration.yMax;
    if (units != base)
    {
        const auto entry = std::find_if(mSensorMapRecord.unitConversions.begin(), mSensorMapRecord.unitConversions.end(),
                                        [&](const SUnitRecord& conversion)
                                        { return conversion.fromUnits == base && conversion.toUnits == units; });
        if (entry == mSensorMapRecord.unitConversions.end() || !entry->expression)
            return;
        double a = kNaN;
        double b = kNaN;
        GTreeNode::EvaluateTreeAtX(entry->expression.get(), low, mConversionParameters, &a);
        GTreeNode::EvaluateTreeAtX(entry->expression.get(), high, mConversionParameters, &b);
        if (!std::isfinite(a) || !std::isfinite(b))
            return;
        // A conversion may fall as its input rises, which would swap the ends, so the converted
        // values are put in order again.
        low = std::min(a, b);
        high = std::max(a, b);
    }
    if (minimum)
        *minimum = low;
    if (maximum)
        *maximum = high;
}

int ZIVASensor::GetResolutionPlaces(int conversionIndex) const
{
    SCalibrationRecord calibration;
    if (!GetCurrentCalibrationRecord(&calibration))
        return -1;
    double low = 0.0;
    double high = 0.0;
    // The span comes from the calibrated ends of the raw range and not from the display range,
    // because the places are to show what one raw step can resolve.
    ZIVADataCalibration::ComputeYExtremes(mSensorMapRecord.typeCode, calibration, low, high);
    const std::vector<SUnitRecord>& list = mSensorMapRecord.unitConversions;
    if (conversionIndex >= 0 && static_cast<std::size_t>(conversionIndex) < list.size())
    {
        const GTreeNode* equation = list[static_cast<std::size_t>(conversionIndex)].expression.get();
        if (!equation)
            return -1;
        double a = kNaN;
        double b = kNaN;
        GTreeNode::EvaluateTreeAtX(equation, low, mConversionParameters, &a);
        GTreeNode::EvaluateTreeAtX(equation, high, mConversionParameters, &b);
        low = a;
        high = b;
    }
    // A span of 0 to 250 kPa has steps of 0.061 and needs 2 places; converted to atm it is 0 to
    // 2.47 with steps of 0.0006, which need 4. An index outside the list keeps the calibration's
    // own units.
    return PlacesForStep(std::fabs(high - low) / kRawSteps);
}

void ZIVASensor::SwitchDisplayedUnits(const std::wstring& units)
{
    ZIVASource* source = SourceOf(mSourceID);
    const bool spectrometer = source && source->GetType() == 38;

    std::wstring oldColumnName;
    std::wstring newColumnName;
    std::wstring newShortColumnName;
    // Columns are renamed only for a sensor type without a fixed column name, where each
    // calibration brings its own. For the others the names stay empty and the renaming further
    // down is skipped.
    if (mSensorMapRecord.columnName.empty())
    {
        const std::wstring current = GetCurrentUnits();
        for (const SCalibrationRecord& calibration : mSensorMapRecord.calibrations)
        {
            if (calibration.prettyUnits == current)
                oldColumnName = calibration.columnName;
            else if (calibration.prettyUnits == units)
            {
                newColumnName = calibration.columnName;
                newShortColumnName = calibration.shortColumnName;
            }
        }
        if (spectrometer)
        {
            const std::wstring wavelength = GetWavelengthText();
            oldColumnName = BuildSpectrometerColumnName(oldColumnName, wavelength);
            newColumnName = BuildSpectrometerColumnName(newColumnName, wavelength);
            newShortColumnName = BuildSpectrometerColumnName(newShortColumnName, wavelength);
        }
    }
    // The units and the affected columns are read before the conversion index changes. Afterwards
    // GetCurrentUnits would already give the new units and the old ones could no longer be found.
    const std::wstring oldUnits = GetCurrentUnits();

    // A sensor without a primary column or a calibration has no units to
    // switch from: it stays as it is rather than ending the program.
    auto* primary = dynamic_cast<GColumn*>(GetObjectPtrFromID(GetPrimaryColumnID()));
    if (!primary || !mCalibration)
    {
        GUtils::Trace(L"Sensor without a primary column or a calibration: units not switched", __FILE__,
                      "ZIVASensor::SwitchDisplayedUnits", __LINE__);
        return;
    }
    GDataWorld* world = nullptr;
    if (GApplicationBrain* brain = GetAppBrain())
        world = brain->GetDataWorld();
    // Every column that shares the primary column's name and old units is taken along, not just
    // the primary one, so matching columns of other data sets do not stay behind in the old units.
    const std::vector<int> affected =
        world ? world->GetColumnIDsByNameAndUnits(primary->GetName(), oldUnits) : std::vector<int>();
    const std::wstring baseUnits = GetCalibrationPrettyUnits();
    const int idValue = GetCalibrationIDValue();

    // Set once: a worker converting meanwhile sees the old conversion or
    // the new one, never none in between.
    const std::vector<SUnitRecord>& list = mSensorMapRecord.unitConversions;
    int newIndex = -1;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].fromUnits == baseUnits && list[i].toUnits == units)
        {
            newIndex = static_cast<int>(i);
            break;
        }
    // The index starts from the calibration's units, because each new reading is converted from
    // there. It is -1 when the wanted units are those of the calibration or no conversion leads to
    // them.
    SetUnitConversionIndex(newIndex);

    SUnitRecord conversion;
    // This conversion starts from the units shown until now, as the stored cells hold those. With
    // a °C calibration shown in °F and K wanted, readings need °C to K but the cells need °F to K.
    if (GetConversion(oldUnits, units, &conversion))
    {
        if (mSensorMapRecord.zeroAtCollection)
        {
            // The zero offset is a difference of two readings, not a reading:
            // an affine conversion's constant must not be added to it.
            double atOffset = kNaN;
            double atZero = kNaN;
            GTreeNode::EvaluateTreeAtX(conversion.expression.get(), GetZeroOffset(), mConversionParameters,
                                       &atOffset);
            GTreeNode::EvaluateTreeAtX(conversion.expression.get(), 0.0, mConversionParameters, &atZero);
            // Going from °C to °F, an offset of -2 gives 28.4 and zero gives 32, so the new offset
            // is -3.6: the factor is applied and the 32 drops out.
            SetZeroOffset(atOffset - atZero);
        }
        // The places the catalogue gives for the new units; without them,
        // those that show the sensor's resolution in the new units, as the
        // catalogue's places show it in the calibration's (0 places would
        // show a pressure of 0.12 atm as 0).
        int newPlaces = 0;
        // The search writes to newPlaces only when it finds an entry, and only when it finds none
        // is the resolution worked out.
        if (!FindDecimalPlaces(mSensorMapRecord, idValue, conversion.toUnits, &newPlaces))
            newPlaces = GetResolutionPlaces(newIndex);
        for (int id : affected)
        {
            auto* column = dynamic_cast<GColumn*>(GetObjectPtrFromID(id));
            if (!column)
                continue;
            SUnitChange change;
            change.columnID = id;
            change.conversion = conversion;
            change.coefficients = mConversionParameters;
            GetDisplayRangeIn(conversion.fromUnits, &change.oldDisplayMin, &change.oldDisplayMax);
            GetDisplayRangeIn(conversion.toUnits, &change.newDisplayMin, &change.newDisplayMax);
            change.precision = newPlaces;
            column->ConvertUnits(change);
            // Places for the resolution can still round a column of small
            // values to nothing; its values are what the user must see.
            if (const int shown = PlacesShowingColumn(*column, newPlaces); shown != newPlaces)
                column->SetDecimalPlaces(shown);
            column->SetUnits(primary->GetUnits());
            if (!oldColumnName.empty() && !newColumnName.empty())
            {
                // The name is made unique within the column's own data set, so that renaming does
                // not produce two columns that cannot be told apart there.
                auto* dataSet = dynamic_cast<GDataSet*>(column->GetParent());
                if (GUtils::Assert(dataSet != nullptr, __FILE__, "ZIVASensor::SwitchDisplayedUnits",
                                   __LINE__))
                    column->SetName(dataSet->MakeUniqueDataObjectName(newColumnName, column->GetName()),
                                    true);
                column->SetShortName(newShortColumnName);
            }
        }
    }

    // A connected source of this type is told as well, although the equation is the same. The flag
    // is true only for a source that was found, so the pointer needs no second check.
    if (spectrometer && source->GetDeviceNumber() != -1)
        source->CalibrationChanged(this);
    GMessenger::SendMessage(Msg::kRedraw, nullptr);
}

void ZIVASensor::ChangeUnitsWithRange(const std::wstring& fromUnits, double oldMinimum, double oldMaximum)
{
    const std::wstring currentUnits = GetCurrentUnits();
    if (fromUnits == currentUnits)
        return;
    SUnitChange change;
    change.columnID = GetPrimaryColumnID();
    // A conversion from the catalogue is sent as it is, with only the column and the conversion
    // filled in. The rest of the method is for units that no entry connects.
    if (GetConversion(fromUnits, currentUnits, &change.conversion))
    {
        GMessenger::SendMessage(Msg::kUnitsConverted, &change);
        return;
    }
    const int idValue = GetCalibrationIDValue();
    double minimum = 0.0;
    double maximum = 100.0;
    FindDisplayRange(mSensorMapRecord, idValue, currentUnits, &minimum, &maximum);
    int places = 0;
    FindDecimalPlaces(mSensorMapRecord, idValue, currentUnits, &places);
    // An old range of no width cannot be scaled to another, as the equation below divides by it.
    if (oldMaximum - oldMinimum == 0.0)
        return;
    auto number = [](double value) { return GTextUtils::ConvertNumberToString(value, 3, 0, true); };
    // The equation maps the old display range onto the new one along a straight line. From 0 to 5
    // onto 0 to 100 it reads (x - 0) * (100) / (5) + 0, so 2.5 becomes 50.
    const std::wstring equation = L"(x - " + number(oldMinimum) + L") * (" + number(maximum - minimum) +
                                  L") / (" + number(oldMaximum - oldMinimum) + L") + " + number(minimum);
    GTreeNode* tree = GParser::ParseEquation(equation);
    if (!tree)
        return;
    // Shared: a receiver that keeps a copy of the record keeps the tree, and
    // the last copy frees it.
    change.conversion.expression = GTreeNode::ShareTree(tree);
    change.conversion.equation = equation;
    change.conversion.fromUnits = fromUnits;
    change.conversion.toUnits = currentUnits;
    change.oldDisplayMin = oldMinimum;
    change.oldDisplayMax = oldMaximum;
    change.newDisplayMin = minimum;
    change.newDisplayMax = maximum;
    change.precision = places;
    GMessenger::SendMessage(Msg::kUnitsConverted, &change);
}

bool ZIVASensor::ShouldShowLiveReadout() const
{
    // Outputs and sensors without a calibration are ruled out first. After that the calibration's
    // own flag is enough, and the preference can add only the two motion detector types named
    // here.
    if (mSensorMapRecord.channelType == 2 || !mCalibration)
        return false;
    if (mCalibration->GetCalibrationRecord().liveReadouts)
        return true;
    GApplicationBrain* brain = GetAppBrain();
    GPreferences* preferences = brain ? brain->GetPreferences() : nullptr;
    return preferences && preferences->mEnableMDLiveReadouts &&
           (GetIDName() == L"MD" || GetIDName() == L"USB_MD");
}

void ZIVASensor::UpdateRotaryConversionParameter()
{
    // Type 11 sensors take their conversion parameter from the catalogue's "RMS" calibration,
    // whichever calibration is current, so their unit conversions have it from construction on.
    SCalibrationRecord record;
    if (mSensorMapRecord.typeCode == 11 && FindCalibrationRecordByIDName(L"RMS", &record))
        UpdateRotaryConversionParameterFrom(record);
}

// A catalogue "RMS" calibration without k1 leaves the parameters as they
// are rather than handing a conversion a coefficient that is not there.
void ZIVASensor::UpdateRotaryConversionParameterFrom(const SCalibrationRecord& record)
{
    if (mSensorMapRecord.typeCode == 11 && record.idName == L"RMS" && record.coefficients.size() >= 2)
        mConversionParameters = {record.coefficients[1]};
}

// --- Smart-sensor memory ---

void ZIVASensor::CopyUnitsToDDSField(const std::wstring& units, unsigned char* field, int length)
{
    if (!field || length <= 0)
        return;
    // Reduced to printable ASCII first, so that one character takes one byte and the lengths below
    // can be compared with the field.
    std::string text = GTextUtils::ConvertWideToNarrow(GTextUtils::KeepPrintableAscii(units));
    const std::size_t n = static_cast<std::size_t>(length);
    if (!text.empty())
    {
        // Parentheses are added only when the whole text fits with them, and a leading space when
        // exactly one byte is to spare. "kPa" becomes "(kPa)" in 7 bytes, " kPa" in 4 and stays
        // "kPa" in 3.
        if (text.size() + 2 <= n)
            text = "(" + text + ")";
        else if (text.size() + 1 == n)
            text = GTextUtils::GetNarrowStringByKey(L"ZUZI_SPACE") + text;
    }
    // Every byte of the field is written: text that is too long is cut off, and the rest is filled
    // with zeros so that nothing of an earlier unit remains. Text that fills the field has no zero
    // after it, so a reader must go by the length.
    for (std::size_t i = 0; i < n; ++i)
        field[i] = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
}
