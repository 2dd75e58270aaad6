// The spectrometer source's wavelength selection: the preview, the dialog,
// and the rebuilding of the source's sensors from the user's choice.
#include "ZIVASpectrometerSource.h"

#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDialogsSpectrometer.h"
#include "GSelectWavelengthsDlg.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SSelectWavelengthsDlgData.h"
#include "SSensorRecord.h"
#include "StStopDUDActivity.h"
#include "StWaitCursor.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"
#include "ZIVASensorMap.h"

#include <algorithm>
#include <cmath>

namespace
{
// Lets the user choose which wavelengths the source records and rebuilds its sensors from the
// answer. SelectWavelengths turns the last spectrum into a calibrated preview, fills the dialog
// data from the present sensors and compares the answer with a copy taken before. If the change
// stands, old channels are removed and new ones connected: full spectrum on channel 1, or one
// channel per run of pixels. GetYColumnOptionsForSelectWavelengths names the preview's value axis,
// and the sample mode kept here later steers ComputeValueForSensor.
std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// Passed to GetDUDSourceIDs, whose count tells SelectWavelengths whether this is the one
// spectrometer connected.
constexpr int kSpectrometerSourceType = 38;
} // namespace

// Takes the units from the first column of the sensor on channel 1 and derives the names from
// those units. If the sensor or its column is missing, the plain default options are returned, so
// the dialog still gets a usable axis.
SColumnOptions ZIVASpectrometerSource::GetYColumnOptionsForSelectWavelengths()
{
    SColumnOptions options = GColumn::GetDefaultColumnOptions();
    ZIVABrain* controller = GetDUDBrain(false);
    ZIVASensor* sensor = controller ? controller->GetSensorForChannelIndex(GetID(), 1) : nullptr;
    if (!GUtils::Assert(sensor != nullptr, __FILE__, "ZIVASpectrometerSource::GetYColumnOptionsForSelectWavelengths",
                        __LINE__))
        return options;
    const std::vector<int> ids = sensor->GetColumnIDs();
    auto* column = ids.empty() ? nullptr : dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(ids.front()));
    if (!GUtils::Assert(column != nullptr, __FILE__, "ZIVASpectrometerSource::GetYColumnOptionsForSelectWavelengths",
                        __LINE__))
        return options;
    const std::wstring units = column->GetUnits();
    options.objectOptions.units = units;
    // Absorbance is the fallback: units that match no rule below keep these names next to their
    // own units.
    options.objectOptions.name = Text(L"ZUZI_SENSORMAP_UNITS_ABSORBANCE");
    options.objectOptions.shortName = Text(L"ZUZI_SPECTROMETER_ABS");
    options.objectOptions.nameSet = true;
    options.objectOptions.shortNameSet = true;
    options.objectOptions.unitsSet = true;

    SSensorRecord record;
    if (!ZIVASensorMap::FindSensorRecordByName(L"OO_FULL", &record))
        return options;
    // The result points into record.calibrations, so record has to outlive the rules. A
    // calibration that the catalogue entry lacks gives nullptr, and its rule is then passed over.
    const auto find = [&record](auto matches) -> const SCalibrationRecord*
    {
        for (const SCalibrationRecord& calibration : record.calibrations)
            if (matches(calibration))
                return &calibration;
        return nullptr;
    };
    struct Rule
    {
        const SCalibrationRecord* calibration;
        const wchar_t* shortName;
        const wchar_t* name;
    };
    // The order matters, because the first row whose units match wins. If the RI calibration and a
    // fluorescence one show the same units, the RI names are taken.
    const Rule rules[] = {
        {find([](const SCalibrationRecord& c) { return c.units == L"PCT"; }), L"ZUZI_SPECTROMETER_T",
         L"ZUZI_SENSORMAP_CAL_USER_NAME_TRANSMITTANCE"},
        {find([](const SCalibrationRecord& c) { return c.units == L"RI"; }), L"ZUZI_SPECTROMETER_RI",
         L"ZUZI_SENSORMAP_UNITS_INTENSITY"},
        {find([](const SCalibrationRecord& c) { return c.idName == L"FLUORESCENCE1"; }), L"ZUZI_SPECTROMETER_FL",
         L"ZUZI_SENSORMAP_UNITS_INTENSITY"},
        {find([](const SCalibrationRecord& c) { return c.idName == L"FLUORESCENCE2"; }), L"ZUZI_SPECTROMETER_FL",
         L"ZUZI_SENSORMAP_UNITS_INTENSITY"},
    };
    for (const Rule& rule : rules)
        if (rule.calibration && rule.calibration->prettyUnits == units)
        {
            options.objectOptions.shortName = Text(rule.shortName);
            options.objectOptions.name = Text(rule.name);
            break;
        }
    return options;
}

// Leaves without touching a sensor if there is no controller, a collection is running, channel 1
// is empty, or the user cancels. All changes to channels wait until every question has been
// answered.
void ZIVASpectrometerSource::SelectWavelengths()
{
    ZIVABrain* controller = GetDUDBrain(false);
    if (!controller || controller->IsCollecting())
        return;
    // Held to the end of the method, so it covers the dialog and the rebuilding as well as the
    // scan.
    const StStopDUDActivity stopped;
    ZIVASensor* first = controller->GetSensorForChannelIndex(GetID(), 1);
    if (!GUtils::Assert(first != nullptr, __FILE__, "ZIVASpectrometerSource::SelectWavelengths", __LINE__))
        return;

    // The preview: the last scan, a fresh one, or a ramp without a device.
    if (mLastSpectrum.empty())
    {
        // The local scan is not used afterwards. The preview is built from mLastSpectrum, which is
        // why that member is tested again after a successful read.
        std::vector<double> scan;
        if (!mDevice || !GetValuesFromDevice(scan, mIntegrationTime, mBoxcarWidth, mSamplesToAverage, false, true) ||
            mLastSpectrum.empty())
        {
            // The clamp matters because a negative pixel count cast to size_t would ask for a huge
            // vector. The ramp runs 100, 104, 108 and so on, and stays in mLastSpectrum.
            mLastSpectrum.resize(static_cast<std::size_t>(std::max(0, mNumPixels)));
            for (std::size_t i = 0; i < mLastSpectrum.size(); ++i)
                mLastSpectrum[i] = 100.0 + 4.0 * static_cast<double>(i);
        }
    }
    // Intensity and fluorescence show the raw scan, the other kinds need the dark and reference
    // normalisation first.
    std::vector<double> preview = IsSensorIntensityType(first) ? mLastSpectrum : AdjustValues(mLastSpectrum);
    std::vector<double> wavelengths = mWavelengths;
    if (wavelengths.size() < preview.size())
    {
        // Without a device the pixels have no wavelengths of their own yet.
        wavelengths.resize(preview.size());
        for (std::size_t i = 0; i < wavelengths.size(); ++i)
            wavelengths[i] = static_cast<double>(i);
    }
    // Drops surplus wavelengths so that one index means the same pixel in wavelengths, preview,
    // selected, labels and selectable.
    wavelengths.resize(preview.size());
    // Calibration brings the preview into the units the first sensor shows. Pixels outside the
    // source's range get no value, and further down the same test makes them unselectable.
    for (std::size_t i = 0; i < preview.size(); ++i)
        preview[i] = GUtils::IsBetween(mWavelengthRangeMin, wavelengths[i], mWavelengthRangeMax)
                         ? first->CalibrateValue(preview[i])
                         : NAN;

    GCollectionRecord* record = controller->GetCollectionRecord(false);
    SSelectWavelengthsDlgData data;
    data.valueLists = {wavelengths, preview};
    data.wavelengths = wavelengths;
    SColumnOptions xOptions = GColumn::GetDefaultColumnOptions();
    xOptions.objectOptions.name = Text(L"ZUZI_SPECTROMETER_WAVELENGTH");
    xOptions.objectOptions.units = Text(L"ZUZI_SPECTROMETER_WAVELENGTH_UNITS");
    xOptions.objectOptions.nameSet = true;
    xOptions.objectOptions.unitsSet = true;
    const SColumnOptions yOptions = GetYColumnOptionsForSelectWavelengths();
    data.columnOptions = {xOptions, yOptions};
    // The collection record can be null. Full spectrum is assumed then, and each later use of the
    // record checks for it.
    data.collectionMode = record ? record->GetCollectMode() : GCollectionRecord::kFullSpectrum;
    data.selected.assign(preview.size(), false);
    // A negative mode means that no choice has been stored yet. The default is then 1, the band
    // average in ComputeValueForSensor, for absorbance and transmittance, and 0, the single pixel,
    // for the rest. The test compares display texts, so it depends on the short names set in
    // GetYColumnOptionsForSelectWavelengths.
    if (mWavelengthSampleMode >= 0)
        data.sampleMode = mWavelengthSampleMode;
    else
    {
        const std::wstring& yShort = yOptions.objectOptions.shortName;
        data.sampleMode = yShort == Text(L"ZUZI_SPECTROMETER_ABS") || yShort == Text(L"ZUZI_SPECTROMETER_T") ? 1 : 0;
    }

    // What the source collects now is selected.
    const std::vector<ZIVASensor*> chosen = GetSensors(L"OO_WAVE");
    if (!chosen.empty())
    {
        for (const ZIVASensor* sensor : chosen)
        {
            const auto from = static_cast<std::size_t>(GetIndexFromWavelength(sensor->GetWavelength()));
            std::size_t to = from;
            // A positive end marks a sensor that covers a range. One such sensor is enough to
            // switch on combining for the whole dialog.
            if (sensor->GetWavelengthEnd() > 0)
            {
                to = static_cast<std::size_t>(GetIndexFromWavelength(sensor->GetWavelengthEnd()));
                data.combineContiguous = true;
            }
            // Both ends are included and may come in either order: indices 10 and 14, or 14 and
            // 10, select the five pixels 10 to 14. The size check stops an index beyond the
            // preview.
            for (std::size_t i = std::min(from, to); i <= std::max(from, to) && i < data.selected.size(); ++i)
                data.selected[i] = true;
        }
    }
    else
    {
        // With no wavelength sensors yet, the highest point of the preview is offered. If no
        // maximum is found, peak stays -1 and nothing is selected.
        int peak = -1;
        GUtils::FindMaximum(preview, &peak);
        if (peak >= 0)
            data.selected[static_cast<std::size_t>(peak)] = true;
    }

    for (std::size_t i = 0; i < wavelengths.size(); ++i)
    {
        data.labels.push_back(GTextUtils::ReplaceAll(Text(L"ZUZI_SPECTROMETER_SELECT_WAVELENGTH"),
                                                     Text(L"ZUZI_SPECTROMETER_SELECT_WAVELENGTH_SUB"),
                                                     GTextUtils::ConvertNumberToPrecisionString(wavelengths[i], 1, true)));
        data.selectable.push_back(GUtils::IsBetween(mWavelengthRangeMin, wavelengths[i], mWavelengthRangeMax));
    }

    data.columnName = Text(L"ZUZI_SELECT_WAVELENGTHS_EVENT_COLUMN_NAME");
    data.columnShortName = Text(L"ZUZI_SELECT_WAVELENGTHS_EVENT_COLUMN_SHORTNAME");
    data.columnUnits = Text(L"ZUZI_SELECT_WAVELENGTHS_EVENT_COLUMN_UNITS");
    GDataSet* latest = controller->GetLatestDataSetPtr();
    GColumn* entryColumn = nullptr;
    if (latest)
        entryColumn = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(latest->GetTimeOrEWEColumnID()));
    // In this mode the texts of the existing entry column replace the defaults, so the user edits
    // what the latest run shows.
    if (data.collectionMode == GCollectionRecord::kEventsWithEntry && entryColumn)
    {
        data.columnName = entryColumn->GetName();
        data.columnShortName = entryColumn->GetShortName();
        data.columnUnits = entryColumn->GetUnits();
    }
    data.description = GetSourceDescription(false);

    // Copied after all the prefilling, so that every difference found later comes from the dialog.
    // A default set after this line would look like a change by the user.
    const SSelectWavelengthsDlgData before = data;
    if (!GDialogs::DoSelectWavelengthsDlg(&data))
        return;

    // The sample mode is kept even when a later question cancels the rest.
    if (data.sampleMode != before.sampleMode)
        mWavelengthSampleMode = data.sampleMode;

    bool apply = true;
    bool newSetUp = false;
    const bool modeChanged = data.collectionMode != before.collectionMode;
    const bool selectionChanged = data.selected != before.selected || data.combineContiguous != before.combineContiguous;
    const bool textsChanged = data.collectionMode == GCollectionRecord::kEventsWithEntry &&
                              (data.columnName != before.columnName || data.columnShortName != before.columnShortName ||
                               data.columnUnits != before.columnUnits);
    // True when the answer changes nothing that counts. In full spectrum a different selection or
    // text is ignored, because no wavelength sensors are made from it. With this as the single
    // spectrometer the method then ends, otherwise the source is set up anew even without a
    // change.
    if (!modeChanged && !(data.collectionMode != GCollectionRecord::kFullSpectrum && (selectionChanged || textsChanged)))
    {
        std::vector<int> spectrometers;
        controller->GetDUDSourceIDs(spectrometers, kSpectrometerSourceType);
        if (spectrometers.size() == 1)
            apply = false;
        else
            newSetUp = true;
    }
    // A change of the entry texts alone skips the question about the latest run, but still goes on
    // to the rebuilding below.
    if (apply && (modeChanged || selectionChanged))
    {
        if (modeChanged)
            newSetUp = true;
        if (latest && !latest->IsEmpty() && !controller->IsCollecting())
        {
            // Asked before any channel is removed, while the latest run still has its sensors.
            // Answer 0 stores the run, 1 clears it, and anything else gives up the whole change
            // apart from the sample mode kept above.
            switch (GUtils::YesNoCancel(Text(newSetUp ? L"ZUZI_SPECTROMETER_SELECTED_WAVELENGTHS_STORE_LATEST"
                                                      : L"ZUZI_SPECTROMETER_SELECTED_WAVELENGTHS_STORE_LATEST2")))
            {
            case 0:
                controller->StoreLatestRun(false);
                break;
            case 1:
                controller->ClearLatestDataSet(true);
                break;
            default:
                apply = false;
                break;
            }
        }
        // Reached just when the user has switched to time-based collection. A new choice of
        // wavelengths within that mode leaves the duration and interval as they were.
        if (apply && newSetUp && data.collectionMode == GCollectionRecord::kTimeBased && record)
        {
            record->SetDuration(GTextUtils::GetNumberByKey(L"ZUZI_SPECTROMETER_TIME_COLLECTION_LENGTH", 200));
            record->SetDeltaT(GTextUtils::GetNumberByKey(L"ZUZI_SPECTROMETER_TIME_COLLECTION_DELTA", 1.0));
        }
    }
    if (!apply)
        return;

    // Read now because the removals below can take away the sensor that first points to. The units
    // are given back to the new sensors at the end, and first must not be used from here on.
    const std::wstring units = first->GetCurrentUnits();
    for (const ZIVASensor* sensor : GetSensors(L"OO_WAVE"))
        controller->RemoveSensorFromChannel(GetID(), sensor->GetChannelIndex(), true, false);
    if (record)
        record->SetCollectMode(data.collectionMode);
    if (data.collectionMode == GCollectionRecord::kFullSpectrum)
    {
        // A full spectrum sensor that is already there is kept, so confirming the same mode does
        // not replace it.
        if (GetSensors(L"OO_FULL").empty())
            controller->ConnectSensorToChannel(GetID(), 1, L"OO_FULL", 0, false);
        controller->HandlePrimaryColumns(false, false);
        if (newSetUp)
        {
            // Fetched again by channel, since the sensor there may have been connected a moment
            // ago.
            ZIVASensor* sensor = controller->GetSensorForChannelIndex(GetID(), 1);
            if (GUtils::Assert(sensor != nullptr, __FILE__, "ZIVASpectrometerSource::SelectWavelengths", __LINE__))
                TweakSettingsForNewSensor(sensor, GCollectionRecord::kFullSpectrum);
        }
    }
    else
    {
        const StWaitCursor waiting;
        for (const ZIVASensor* sensor : GetSensors(L"OO_FULL"))
            controller->RemoveSensorFromChannel(GetID(), sensor->GetChannelIndex(), true, false);
        // Channels are numbered from 1 without gaps, one for each run. Runs of (3, 5) and (9, 9)
        // give channel 1 a range of three pixels and channel 2 a single pixel.
        int channel = 0;
        for (const auto& [from, to] : GSelectWavelengthsDlg::GetChannelRuns(data.selected, data.combineContiguous))
        {
            ++channel;
            controller->ConnectSensorToChannel(GetID(), channel, L"OO_WAVE", 0, false);
            ZIVASensor* sensor = controller->GetSensorForChannelIndex(GetID(), channel);
            if (!GUtils::Assert(sensor != nullptr, __FILE__, "ZIVASpectrometerSource::SelectWavelengths", __LINE__))
                return;
            // The run holds pixel indices, which are translated through the same list the dialog
            // showed. Without a device that list holds the pixel numbers themselves.
            sensor->SetWavelength(wavelengths[static_cast<std::size_t>(from)]);
            // Left unset for a single pixel, because ComputeValueForSensor tells a single
            // wavelength from a range by the end value.
            if (to != from)
                sensor->SetWavelengthEnd(wavelengths[static_cast<std::size_t>(to)]);
            // Has to follow the setting of the wavelengths, since the name is asked from the
            // sensor.
            SetColumnName(sensor);
            if (newSetUp)
                TweakSettingsForNewSensor(sensor, data.collectionMode);
        }
        if (data.collectionMode == GCollectionRecord::kEventsWithEntry)
        {
            if (entryColumn)
            {
                entryColumn->SetName(data.columnName, true);
                entryColumn->SetShortName(data.columnShortName);
                entryColumn->SetUnits(data.columnUnits);
            }
            // The record's header gets the same texts as the existing column, so the two agree.
            if (record)
            {
                SColumnHeader header;
                header.name = data.columnName;
                header.shortName = data.columnShortName;
                header.units = data.columnUnits;
                record->SetEWEColumnHeader(0, header);
            }
        }
    }
    // Covers every sensor of this source. A newly connected sensor may start in other units than
    // the user was looking at, so those read before the removal are restored.
    std::vector<ZIVASensor*> sensors;
    controller->GetSensorPtrVector(sensors, std::wstring(), GetID());
    for (ZIVASensor* sensor : sensors)
        if (sensor->GetCurrentUnits() != units)
            sensor->SwitchDisplayedUnits(units);
}
