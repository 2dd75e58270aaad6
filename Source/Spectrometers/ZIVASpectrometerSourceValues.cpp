// The spectrometer source's value rules: the kind of a sensor and its lamp,
// the dark and reference normalisation, a channel's value at a wavelength,
// over a band or a range, the naming of its column, the graph settings of a
// new sensor, and the switch between full spectrum and chosen wavelengths.
#include "ZIVASpectrometerSource.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDocument.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUIGraph2D.h"
#include "GUtils.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"

#include <thread>

namespace
{
// Turns raw spectra into the values that sensors show and fits columns and graphs to the
// collection mode. The kind of a sensor follows from the units it displays, and that decides
// whether a scan is used raw or goes through AdjustValues. ComputeValueForSensor then reads one
// pixel or averages several. CollectionModeChanged swaps full spectrum and wavelength sensors, and
// relies on SetColumnName and TweakSettingsForNewSensor to finish each new sensor.
constexpr int kControllerID = 4;
// Compared with GetType before the cast to GUIGraph2D, so that other page objects are skipped
// quietly and a failed cast is a real error.
constexpr int kGraphType = 70;
} // namespace

// ----- Sensor kinds -----

bool ZIVASpectrometerSource::IsSensorOfType(const ZIVASensor* sensor, const wchar_t* typeName)
{
    // The units displayed now decide, so a sensor changes its type when the user switches units.
    // Two types with the same units both match.
    const std::vector<SCalibrationRecord>& calibrations = sensor->GetSensorMapRecord().calibrations;
    // A catalogue entry without the type's calibration (an older catalogue)
    // is simply not of that type.
    for (const SCalibrationRecord& calibration : calibrations)
        if (calibration.idName == typeName)
            return sensor->GetCurrentUnits() == calibration.prettyUnits;
    return false;
}

bool ZIVASpectrometerSource::IsSensorIntensityType(const ZIVASensor* sensor)
{
    // No sensor counts as not intensity, so callers that choose by this result normalise the scan.
    if (!sensor)
        return false;
    return IsSensorOfType(sensor, L"INTENSITY") || IsSensorOfType(sensor, L"FLUORESCENCE1") ||
           IsSensorOfType(sensor, L"FLUORESCENCE2");
}

// Returns 1 for absorbance or transmittance, 2 and 3 for the two fluorescence kinds and 0 for
// anything else. Later tests overwrite earlier ones: if both fluorescence kinds show the same
// units, the answer is 3.
int ZIVASpectrometerSource::GetSensorLampType(const ZIVASensor* sensor)
{
    if (!sensor)
        return 0;
    int lamp = 0;
    if (IsSensorOfType(sensor, L"ABSORBANCE"))
        lamp = 1;
    if (IsSensorOfType(sensor, L"TRANSMITTANCE"))
        lamp = 1;
    if (IsSensorOfType(sensor, L"FLUORESCENCE1"))
        lamp = 2;
    if (IsSensorOfType(sensor, L"FLUORESCENCE2"))
        lamp = 3;
    return lamp;
}

// A missing sensor counts as absorbance here, while IsSensorIntensityType answers false for it.
bool ZIVASpectrometerSource::IsSensorAbsorbance(const ZIVASensor* sensor)
{
    return !sensor || IsSensorOfType(sensor, L"ABSORBANCE");
}

// ----- Values -----

std::vector<double> ZIVASpectrometerSource::AdjustValues(const std::vector<double>& raw)
{
    // Scales each pixel between its dark and reference value to the range from 0 to the maximum
    // intensity. Without a calibration the scan is returned as it is.
    std::vector<double> result = raw;
    if (!mCalibrated)
        return result;
    // A scan of another length than the calibration (an empty one from a
    // device that did not answer) has no normalisation: all of it is missing,
    // so no wrong absorbance is shown.
    if (mDarkSpectrum.size() != mReferenceSpectrum.size() || raw.size() != mDarkSpectrum.size())
    {
        result.assign(raw.size(), NAN);
        return result;
    }
    const double maximum = GetMaximumIntensity();
    for (size_t i = 0; i < raw.size(); ++i)
    {
        const double d = mDarkSpectrum[i];
        const double r = mReferenceSpectrum[i];
        const double v = raw[i];
        // The order of the tests keeps the division valid: the last branch is reached with finite
        // values just when d < v < r, so r - d is above zero. With d = 100, r = 900, v = 500 and a
        // maximum of 1000 the result is 400 * 1000 / 800 = 500. A missing v or r fails the
        // comparisons and comes out as NAN.
        if (!std::isfinite(d))
            result[i] = NAN;
        else if (d >= v)
            result[i] = 0;
        else if (r <= v)
            result[i] = maximum;
        else
            result[i] = (v - d) * maximum / (r - d);
    }
    return result;
}

// Returns the value at the sensor's wavelength, or the mean over a band or range. useFirst picks
// the spectrum that is read.
double ZIVASpectrometerSource::ComputeValueForSensor(ZIVASensor* sensor, const std::vector<double>& first,
                                                     const std::vector<double>& second, bool calibrate,
                                                     bool useFirst)
{
    if (!GUtils::Assert(sensor != nullptr, __FILE__, "ZIVASpectrometerSource::ComputeValueForSensor", __LINE__))
        return NAN;
    const std::vector<double>& values = useFirst ? first : second;
    const double w = sensor->GetWavelength();
    const double e = sensor->GetWavelengthEnd();
    int start = GetIndexFromWavelength(w);
    // The cast turns a negative index into a huge one, so this single test covers both ends. It
    // checks against first even when second is read, and the lambda below covers a shorter second.
    if (!GUtils::Assert(static_cast<size_t>(start) < first.size(), __FILE__,
                        "ZIVASpectrometerSource::ComputeValueForSensor", __LINE__))
        return NAN;
    // Each pixel is calibrated before it is averaged. With a calibration that is not linear,
    // calibrating the mean instead would give another value.
    const auto value = [&](int index)
    {
        const double v = static_cast<size_t>(index) < values.size() ? values[static_cast<size_t>(index)] : NAN;
        return calibrate ? sensor->CalibrateValue(v) : v;
    };
    double result = NAN;
    // Zero stands for no band: the result is then already final and the averaging is skipped.
    int end = 0;
    // A negative end marks a single wavelength. In sample mode 1 it is widened to a band on both
    // sides: 500 with a half width of 5 averages the pixels from 495 to 505. In the other modes
    // the single pixel is taken.
    if (e < 0)
    {
        if (mWavelengthSampleMode == 1)
        {
            const double h = GTextUtils::GetNumberByKey(L"ZUZI_SPECTROMETER_WAVELENGTH_BAND_WIDTH", 5);
            start = GetIndexFromWavelength(w - h);
            end = GetIndexFromWavelength(w + h);
        }
        else
            result = value(start);
    }
    else
    {
        end = GetIndexFromWavelength(e);
        // A document can hold a range end at or before its start: the single
        // pixel at the start is taken then.
        if (end <= start)
            return value(start);
    }
    if (end == 0)
        return result;
    // Both ends belong to the band, hence the + 1: pixels 10 to 14 are divided by 5. One NAN in
    // the sum makes the whole result NAN.
    double sum = 0;
    for (int i = start; i <= end; ++i)
        sum += value(i);
    return sum / (end - start + 1);
}

// Names the sensor's first column. The texts come from the sensor, so its wavelengths have to be
// set before this call.
void ZIVASpectrometerSource::SetColumnName(ZIVASensor* sensor)
{
    const std::vector<int> ids = sensor ? sensor->GetColumnIDs() : std::vector<int>();
    auto* column = ids.empty() ? nullptr : dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(ids.front()));
    if (!GUtils::Assert(column != nullptr, __FILE__, "ZIVASpectrometerSource::SetColumnName", __LINE__))
        return;
    column->SetName(sensor->GetSpectrometerColumnName(false), true);
    column->SetShortName(sensor->GetSpectrometerColumnName(true));
}

// Walks all pages and adapts every graph that shows the sensor's first column on its left or right
// axis. Without a document it does nothing.
void ZIVASpectrometerSource::TweakSettingsForNewSensor(ZIVASensor* sensor, int mode)
{
    const std::vector<int> ids = sensor ? sensor->GetColumnIDs() : std::vector<int>();
    auto* column = ids.empty() ? nullptr : dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(ids.front()));
    if (!GUtils::Assert(column != nullptr, __FILE__, "ZIVASpectrometerSource::TweakSettingsForNewSensor", __LINE__))
        return;
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    if (!document)
        return;
    // Messages already queued are handled first, so the pages are searched in their settled state.
    GMessenger::DeliverAllPendingMessages();
    const int columnID = column->GetID();
    GPage* current = document->GetCurrentPage();
    for (int p = 0; p < document->GetPageCount(); ++p)
    {
        GPage* page = document->GetPagePtr(static_cast<unsigned>(p));
        if (!page)
            continue;
        const std::vector<int> graphIDs = page->GetGraphIDs();
        for (int id : graphIDs)
        {
            GStdObject* object = GStdObject::GetObjectPtrFromID(id);
            if (!object || object->GetType() != kGraphType)
                continue;
            auto* graph = dynamic_cast<GUIGraph2D*>(object);
            if (!GUtils::Assert(graph != nullptr, __FILE__, "ZIVASpectrometerSource::TweakSettingsForNewSensor",
                                __LINE__))
                continue;
            // Graphs of other columns keep the settings the user gave them.
            if (!graph->IsOnLeftYAxis(columnID) && !graph->IsOnRightYAxis(columnID))
                continue;
            // Event modes show separate protected points without connecting lines, and the column
            // gets a fixed point interval of 1.
            if (mode == 1)
            {
                graph->SetXScaleMode(1);
                graph->SetYScaleMode(1);
                graph->SetRightYScaleMode(1);
                graph->SetShowPointProtectors(true);
                graph->SetConnectLines(false);
                column->SetAutomaticInterval(false);
                column->SetPointInterval(1);
                graph->SetXMin(GTextUtils::GetNumberByKey(L"ZUZI_SPECTROMETER_EWE_GRAPH_BASE_MIN", 0), true);
                graph->SetXMax(GTextUtils::GetNumberByKey(L"ZUZI_SPECTROMETER_EWE_GRAPH_BASE_MAX", 1), true);
                graph->SetDrawRainbow(false);
            }
            else if (mode == 0)
            {
                graph->SetDrawRainbow(false);
                graph->SetXScaleMode(3);
                graph->SetYScaleMode(3);
                graph->SetRightYScaleMode(3);
                graph->SetShowPointProtectors(false);
                graph->SetConnectLines(true);
                // The same key gives the duration in SelectWavelengths, so the axis ends where a
                // newly set up collection does.
                graph->SetXMax(GTextUtils::GetNumberByKey(L"ZUZI_SPECTROMETER_TIME_COLLECTION_LENGTH", 200));
            }
            else if (mode == GCollectionRecord::kFullSpectrum)
            {
                graph->SetDrawRainbow(true);
                // The axis spans the range outside which the preview and the peak search discard
                // pixels.
                graph->SetXMin(mWavelengthRangeMin);
                graph->SetXMax(mWavelengthRangeMax);
                graph->SetXScaleMode(3);
                graph->SetYScaleMode(3);
                graph->SetRightYScaleMode(3);
            }
            // A page with a single graph needs no selection to show which one is meant.
            if (current && current->GetGraphIDs().size() > 1)
                current->SelectObjectsByID({id});
        }
    }
}

// Takes one of three paths: to full spectrum, to another mode with wavelength sensors already
// present, or out of full spectrum, where a wavelength has to be found first. The first argument
// is not used.
void ZIVASpectrometerSource::CollectionModeChanged(int, int newMode)
{
    ZIVABrain* controller = GetDUDBrain(false);
    if (!controller)
        return;
    GCollectionRecord* record = controller->GetCollectionRecord(false);
    const std::vector<ZIVASensor*> chosen = GetSensors(L"OO_WAVE");
    const std::vector<ZIVASensor*> full = GetSensors(L"OO_FULL");
    if (newMode == GCollectionRecord::kFullSpectrum)
    {
        for (const ZIVASensor* sensor : chosen)
            controller->RemoveSensorFromChannel(GetID(), sensor->GetChannelIndex(), true, false);
        if (record)
            record->SetCollectMode(GCollectionRecord::kFullSpectrum);
        // An existing full spectrum sensor stays as it is, without a new name, a restart of the
        // readouts or new graph settings.
        if (full.empty())
        {
            controller->ConnectSensorToChannel(GetID(), 1, L"OO_FULL", 0, false);
            ZIVASensor* sensor = controller->GetSensorForChannelIndex(GetID(), 1);
            if (!GUtils::Assert(sensor != nullptr, __FILE__, "ZIVASpectrometerSource::CollectionModeChanged",
                                __LINE__))
                return;
            SetColumnName(sensor);
            GMessenger::PostMessageToObject(kControllerID, Msg::kRestartLiveReadouts,
                                            "ZIVASpectrometerSource::CollectionModeChanged", __FILE__,
                                            __LINE__);
            TweakSettingsForNewSensor(sensor, GCollectionRecord::kFullSpectrum);
        }
        return;
    }
    // The chosen wavelengths outlive a change between the other modes. Just the graphs are
    // adapted, by way of the sensor on channel 1.
    if (!chosen.empty())
    {
        if (ZIVASensor* sensor = controller->GetSensorForChannelIndex(GetID(), 1))
            TweakSettingsForNewSensor(sensor, newMode);
        return;
    }

    // Leaving full spectrum: the peak becomes the single wavelength.
    ZIVASensor* first = controller->GetSensorForChannelIndex(GetID(), 1);
    if (!GUtils::Assert(first != nullptr, __FILE__, "ZIVASpectrometerSource::CollectionModeChanged", __LINE__))
        return;
    // Without a stored spectrum there is no peak to find, so one plain scan is taken. As in
    // SelectWavelengths, mLastSpectrum is read afterwards and not the local scan.
    if (mDevice && mLastSpectrum.empty())
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
        std::vector<double> scan;
        GetValuesFromDevice(scan, mIntegrationTime, 0, 1, false, true);
    }
    std::vector<double> values = IsSensorIntensityType(first) ? mLastSpectrum : AdjustValues(mLastSpectrum);
    for (size_t i = 0; i < values.size(); ++i)
    {
        // A pixel beyond the wavelength list has no place in the range, so it is given NAN before
        // the calibration.
        const double wavelength = i < mWavelengths.size() ? mWavelengths[i] : NAN;
        values[i] = GUtils::IsBetween(mWavelengthRangeMin, wavelength, mWavelengthRangeMax)
                        ? first->CalibrateValue(values[i])
                        : NAN;
    }
    // An empty spectrum leaves peak at 0, and a search that finds nothing is set back to 0, so the
    // index is never negative when it is used below.
    int peak = 0;
    if (!values.empty())
        GUtils::FindMaximum(values, &peak);
    if (peak < 0)
        peak = 0;

    // The trigger settings are read before the full spectrum sensors are removed and written back
    // once the new sensor exists, so they survive the exchange.
    const bool triggerEnabled = record && record->GetTriggerEnabled();
    const double triggerValue = record ? record->GetTrigger().GetTriggerValue() : 0.0;
    for (const ZIVASensor* sensor : GetSensors(L"OO_FULL"))
        controller->RemoveSensorFromChannel(GetID(), sensor->GetChannelIndex(), true, false);
    controller->ConnectSensorToChannel(GetID(), 1, L"OO_WAVE", 0, false);
    ZIVASensor* sensor = controller->GetSensorForChannelIndex(GetID(), 1);
    if (!GUtils::Assert(sensor != nullptr, __FILE__, "ZIVASpectrometerSource::CollectionModeChanged", __LINE__))
        return;
    // If the wavelength list is too short, the sensor keeps the wavelength it was connected with.
    if (static_cast<size_t>(peak) < mWavelengths.size())
        sensor->SetWavelength(mWavelengths[static_cast<size_t>(peak)]);
    if (triggerEnabled && record)
    {
        record->GetTrigger().SetTriggerValue(triggerValue);
        record->SetTriggerEnabled(true);
        // The trigger is switched on in the record and on the new sensor, which has replaced the
        // one used before.
        sensor->SetTrigger(true);
    }
    // Follows SetWavelength, so that the name is taken from the sensor's final wavelength.
    SetColumnName(sensor);
    GMessenger::PostMessageToObject(kControllerID, Msg::kRestartLiveReadouts,
                                    "ZIVASpectrometerSource::CollectionModeChanged", __FILE__, __LINE__);
    TweakSettingsForNewSensor(sensor, newMode);
}
