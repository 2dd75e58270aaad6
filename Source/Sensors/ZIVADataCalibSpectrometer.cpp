/*
 * Converts light intensity to absorbance against a reference intensity, and back. The reference
 * comes live from the source while one is set, and from the last value remembered by SetSource
 * otherwise.
 */
#include "ZIVADataCalibSpectrometer.h"

#include "ZIVASpectrometerSource.h"

#include <cmath>

namespace
{
constexpr double kMaximumAbsorbance = 3.0;
} // namespace

ZIVADataCalibSpectrometer::ZIVADataCalibSpectrometer(const SCalibrationRecord& record)
    : ZIVADataCalibration(record)
{
    SetSource(nullptr);
}

void ZIVADataCalibSpectrometer::SetSource(ZIVASource* source)
{
    // Null, or a source of another type, clears mSource but leaves the remembered reference in
    // place.
    mSource = dynamic_cast<ZIVASpectrometerSource*>(source);
    if (mSource)
        mReferenceIntensity = mSource->GetMaximumIntensity();
}

double ZIVADataCalibSpectrometer::ReferenceIntensity() const
{
    return mSource ? mSource->GetMaximumIntensity() : mReferenceIntensity;
}

// Reverse is not applied: an absorbance has no direction.
double ZIVADataCalibSpectrometer::CalibrateData(double raw, bool, double)
{
    if (!std::isfinite(raw))
        return raw;
    // The logarithm has no finite value at 0 or below, so such readings get the cap.
    if (raw <= 0.0)
        return kMaximumAbsorbance;
    // Equals -log10(raw / reference): a tenth of the reference gives 2 - log10(10) = 1.
    const double a = 2.0 - std::log10(100.0 * raw / ReferenceIntensity());
    return a > kMaximumAbsorbance ? kMaximumAbsorbance : a;
}

double ZIVADataCalibSpectrometer::UnCalibrateData(std::int32_t, double value, bool, double)
{
    if (!std::isfinite(value))
        return value;
    // An absorbance of 1 gives a tenth of the reference. Capped readings are not recovered: 3
    // gives a thousandth of it.
    return std::pow(10.0, 2.0 - value) * ReferenceIntensity() / 100.0;
}

std::int32_t ZIVADataCalibSpectrometer::GetNotesIndex()
{
    return IndexOfKey(L"ZUZI_CALEQUATION_SPECTROMETER");
}
