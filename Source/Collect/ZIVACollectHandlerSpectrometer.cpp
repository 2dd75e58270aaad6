#include "ZIVACollectHandlerSpectrometer.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GDeviceIO.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"
#include "ZIVASpectrometerSource.h"

#include <cmath>
#include <thread>

namespace
{
const int kFullSpectrumLockMs = 100;

// The key's text with the placeholder (the text of the substitution key)
// replaced by the description.
std::wstring WithSource(const wchar_t* key, const wchar_t* substitutionKey, const std::wstring& description)
{
    const std::wstring text = GTextUtils::GetStringByKey(key);
    const std::wstring placeholder = GTextUtils::GetStringByKey(substitutionKey);
    if (placeholder.empty())
        return text;
    return GTextUtils::ReplaceAll(text, placeholder, description);
}
} // namespace

ZIVACollectHandlerSpectrometer::ZIVACollectHandlerSpectrometer(ZIVASource* source) : ZIVACollectHandler(source) {}

ZIVACollectHandlerSpectrometer::~ZIVACollectHandlerSpectrometer()
{
    EndWorker();
}

ZIVASpectrometerSource* ZIVACollectHandlerSpectrometer::Spectrometer(const char* function) const
{
    auto* source = dynamic_cast<ZIVASpectrometerSource*>(mSource);
    GUtils::Assert(source != nullptr, __FILE__, function, __LINE__);
    return source;
}

std::wstring ZIVACollectHandlerSpectrometer::CheckConfigForCollect(const GCollectionRecord* record, bool fullCheck)
{
    if (!record || !mSource)
        return std::wstring();
    const int mode = record->GetCollectMode();
    const std::wstring description = mSource->GetSourceDescription(false);
    if (mode == 3)
        return WithSource(L"ZUZI_DIGRT_ERROR_NO_DIGIN_PROBE", L"ZUZI_CHECK_CONFIG_COLLECT_SOURCE_SUB", description);
    if (mode == 2)
        return WithSource(L"ZUZI_NO_SELECTEDEVENTS_ERROR", L"ZUZI_NO_SELECTEDEVENTS_SUB", description);
    ZIVASpectrometerSource* source = Spectrometer("ZIVACollectHandlerSpectrometer::CheckConfigForCollect");
    if (!source)
        return std::wstring();
    std::wstring text;
    if (!source->IsCalibrationDone())
        if (const ZIVABrain* controller = GetDUDBrain(false))
        {
            const std::wstring absorbance = GTextUtils::GetStringByKey(L"ZUZI_ABSORBANCE_PRETTY_UNITS");
            const std::wstring transmittance = GTextUtils::GetStringByKey(L"ZUZI_TRANSMITTANCE_PRETTY_UNITS");
            std::vector<ZIVASensor*> sensors;
            controller->GetSensorPtrVector(sensors, 0, mSource->GetID());
            for (const ZIVASensor* sensor : sensors)
            {
                const std::wstring units = sensor->GetCurrentUnits();
                if (units == absorbance || units == transmittance)
                {
                    text = WithSource(L"ZUZI_SPECTROMETER_NEEDS_CALIBRATION", L"ZUZI_SPECTROMETER_SOURCE_SUB",
                                      description);
                    break;
                }
            }
        }
    if (fullCheck && text.empty())
    {
        const bool full = source->HasFullSpectrum();
        if (mode == 4 && !full)
            text = GTextUtils::GetStringByKey(L"ZUZI_COLLECTCONNECTIONERROR_FULL_SPECTRUM");
        else if (mode != 4 && full)
            text = WithSource(L"ZUZI_NOT_FULLSPECTRUM_ERROR", L"ZUZI_NOT_FULLSPECTRUM_SUB", description);
    }
    return text;
}

int ZIVACollectHandlerSpectrometer::PrepareForStart()
{
    return PrepareAndStartWorker("ZIVACollectHandlerSpectrometer::PrepareForStart");
}

int ZIVACollectHandlerSpectrometer::DoRetrieveData()
{
    ZIVASpectrometerSource* source = Spectrometer("ZIVACollectHandlerSpectrometer::DoRetrieveData");
    ZIVABrain* controller = GetDUDBrain(false);
    if (!source || !controller)
        return -1;
    const GCollectionRecord* record = controller->GetCollectionRecord(false);
    const double minimum = source->GetMinimumPeriod();
    const double period = record && record->GetCollectMode() == 0 ? source->GetCollectionPeriod(record) : minimum;
    if (IsRetrievalStarted() && std::trunc(period * 100.0) != std::trunc(m_LastPeriod * 100.0))
        SetRetrievalStarted(false);
    const std::uint32_t now = GTimeUtils::GetMilliseconds();
    if (!IsRetrievalStarted())
    {
        m_ScheduleStartTick = now;
        m_nSpectraTaken = 0;
    }
    double due = static_cast<double>(m_nSpectraTaken) * period;
    if (due > 0.6 * minimum)
        due -= 0.6 * minimum;
    if (IsRetrievalStarted() && static_cast<double>(now - m_ScheduleStartTick) / 1000.0 < due)
        return 0;
    m_LastPeriod = period;

    int result = 0;
    std::vector<double> raw;
    if (!source->GetValuesFromDevice(raw, source->GetSampleTime(), source->GetBoxcarWidth(), source->GetNumScans(),
                                     false, true))
        result = -1;
    else
    {
        ZIVASensor* first = controller->GetSensorForChannelIndex(mSource->GetID(), 1);
        if (!GUtils::Assert(first != nullptr, __FILE__, "ZIVACollectHandlerSpectrometer::DoRetrieveData", __LINE__))
            return -1;
        const bool intensity = ZIVASpectrometerSource::IsSensorIntensityType(first);
        const std::vector<double> adjusted = intensity ? raw : source->AdjustValues(raw);
        if (source->HasFullSpectrum())
        {
            std::vector<ZIVASensor*> full;
            controller->GetSensorPtrVector(full, std::wstring(L"OO_FULL"), mSource->GetID());
            if (!GUtils::Assert(!full.empty(), __FILE__, "ZIVACollectHandlerSpectrometer::DoRetrieveData", __LINE__))
                return -1;
            std::vector<double> spectrum = raw;
            if (intensity)
            {
                if (GTextUtils::GetStringByKey(L"ZUZI_SPECTROMETER_SP2_RAWMODE") != L"yes")
                    for (double& value : spectrum)
                        value = full.front()->CalibrateValue(value);
            }
            else
                for (size_t i = 0; i < adjusted.size() && i < spectrum.size(); ++i)
                    spectrum[i] = full.front()->CalibrateValue(adjusted[i]);
            DoProcessFullSpectrum(spectrum);
        }
        else
        {
            std::vector<ZIVASensor*> chosen;
            controller->GetSensorPtrVector(chosen, std::wstring(L"OO_WAVE"), mSource->GetID());
            std::vector<double> row;
            row.reserve(chosen.size());
            for (ZIVASensor* sensor : chosen)
                row.push_back(source->ComputeValueForSensor(sensor, raw, adjusted, true, intensity));
            result = DoProcessMultiplePoints(row, false, true);
        }
    }
    ++m_nSpectraTaken;
    SetRetrievalStarted(true);
    return result;
}

int ZIVACollectHandlerSpectrometer::DoProcessFullSpectrum(const std::vector<double>& spectrum)
{
    if (!LockSharedData(kFullSpectrumLockMs))
        return 0;
    ZIVASpectrometerSource* source = Spectrometer("ZIVACollectHandlerSpectrometer::DoProcessFullSpectrum");
    std::vector<SCollectSharedData>& records = GetSharedData();
    if (source && records.size() == 2 && spectrum.size() == static_cast<size_t>(source->GetNumPixels()))
    {
        records[0].values.clear();
        records[1].values.clear();
        const double low = source->GetWavelengthRangeMin();
        const double high = source->GetWavelengthRangeMax();
        for (size_t i = 0; i < spectrum.size(); ++i)
        {
            const double wavelength = source->GetWavelengthFromIndex(static_cast<int>(i));
            if (GUtils::IsBetween(low, wavelength, high))
            {
                records[0].values.push_back(wavelength);
                records[1].values.push_back(spectrum[i]);
            }
        }
    }
    UnlockSharedData();
    std::this_thread::yield();
    SleepMs(10);
    SleepMs(5);
    return 0;
}
