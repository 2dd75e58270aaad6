/*
 * Turns a thermistor's divider voltage into a temperature and fits the three coefficients of that
 * curve to measured points. A reading goes from voltage to resistance, to the logarithm of the
 * resistance, to kelvin, and last to the units the constructor picked from the record. Fitting
 * takes three known points back to 1/T and ln R, solves for the coefficients and hands them to
 * SetCalibrationCoefficients, which also drops the base class's inverse tables. The way back from
 * a temperature to a voltage is left to the base class's table search.
 */
#include "ZIVADataCalibSteinhartHart.h"

#include "GTextUtils.h"
#include "GUtils.h"

#include <array>
#include <cmath>
#include <vector>

namespace
{
constexpr double kTiny = 1.1e-99;
constexpr double kKelvinOffset = 273.15;
// Whatever the reference voltage: the interfaces read no higher.
constexpr double kMaximumVoltage = 5.0;
constexpr double kMinimumVoltageDifference = 0.1;
constexpr double kMinimumTemperatureDifference = 2.0;
} // namespace

ZIVADataCalibSteinhartHart::ZIVADataCalibSteinhartHart(const SCalibrationRecord& record,
                                                       double biasResistance, double referenceVoltage)
    : ZIVADataCalibration(record), mBiasResistance(biasResistance), mReferenceVoltage(referenceVoltage)
{
    if (record.units == L"C")
        mUnits = Units::kCelsius;
    else if (record.units == L"F")
        mUnits = Units::kFahrenheit;
}

// Reverse is not applied: a temperature does not change sign with the way a
// thermistor is plugged in.
double ZIVADataCalibSteinhartHart::CalibrateData(double raw, bool, double)
{
    if (!std::isfinite(raw) || !HasCoefficients(3, "ZIVADataCalibSteinhartHart::CalibrateData",
                                                L"bad coefficient size in ZIVADataCalibSteinhartHart"))
        return raw;
    // At the reference voltage the divider formula divides by zero, above it the resistance is
    // negative, and at zero or below there is no logarithm to take. The base class's table search
    // skips the NaN entries this leaves.
    if (!(raw > 0.0 && raw < mReferenceVoltage))
        return std::nan("");
    // At half the reference voltage both resistances are equal: 2.5 V with 15000 Ω on 5 V gives
    // 2.5 · 15000 / 2.5 = 15000 Ω.
    double r = raw * mBiasResistance / (mReferenceVoltage - raw);
    if (r < kTiny)
        r = kTiny;
    const std::vector<double>& k = mRecord.coefficients;
    const double l = std::log(r);
    const double kelvin = 1.0 / (k[0] + k[1] * l + k[2] * l * l * l);
    switch (mUnits)
    {
    case Units::kCelsius:
        return kelvin - kKelvinOffset;
    case Units::kFahrenheit:
        return (kelvin - kKelvinOffset) * 1.8 + 32.0;
    default:
        return kelvin;
    }
}

std::int32_t ZIVADataCalibSteinhartHart::GetNotesIndex()
{
    return IndexOfKey(L"ZUZI_CALEQUATION_STEINHARTHART");
}

std::wstring ZIVADataCalibSteinhartHart::CheckCalibrationPoints(const CalibrationPoints& points)
{
    if (points.size() != 3)
        return GTextUtils::GetStringByKey(L"ZUZI_CALIBRATION_ERROR_WRONG_NUM_POINTS");
    std::wstring verdict;
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        const auto [x, y] = points[i];
        if (!std::isfinite(x) || !std::isfinite(y))
            verdict = GTextUtils::GetStringByKey(L"ZUZI_CALIBRATION_ERROR_NAN");
        else if (x < kTiny)
            verdict = GTextUtils::GetStringByKey(L"ZUZI_CALIBRATION_ERROR_VOLTAGE_TOO_LOW");
        else if (x >= kMaximumVoltage)
            verdict = GTextUtils::GetStringByKey(L"ZUZI_CALIBRATION_ERROR_VOLTAGE_TOO_HIGH");
        else
            for (std::size_t j = 0; j < i; ++j)
                if (std::fabs(x - points[j].first) < kMinimumVoltageDifference ||
                    std::fabs(y - points[j].second) < kMinimumTemperatureDifference)
                    verdict = EqualValuesText();
    }
    return verdict;
}

std::int32_t ZIVADataCalibSteinhartHart::CalibrateToPoints(const CalibrationPoints& points,
                                                           const std::wstring& units)
{
    if (!GUtils::Assert(!units.empty(), __FILE__, "ZIVADataCalibSteinhartHart::CalibrateToPoints", __LINE__))
        return -1;
    if (!CheckCalibrationPoints(points).empty())
        return -1;
    std::array<double, 3> inverseT{};
    std::array<double, 3> l{};
    std::array<double, 3> c{};
    for (std::size_t i = 0; i < 3; ++i)
    {
        const auto [x, y] = points[i];
        double kelvin = y;
        if (units == L"C")
            kelvin = y + kKelvinOffset;
        else if (units == L"F")
            kelvin = (y - 32.0) * 0.5555555555555556 + kKelvinOffset;
        else if (units != L"K")
            return -1;
        inverseT[i] = 1.0 / kelvin;
        // The point check admits voltages below 5 V whatever the divider, so a 3 V point on a 2.5
        // V reference gets this far: d is then -0.5 and the fit is refused before the logarithm.
        const double d = mReferenceVoltage - x;
        if (d < kTiny)
            return -1;
        l[i] = std::log(x * mBiasResistance / d);
        c[i] = l[i] * l[i] * l[i];
    }
    // Three equations 1/T = k0 + k1·l + k2·c, with c the cube of l, are solved by elimination.
    // Subtracting points 1 and 2 from point 0 removes k0, combining the two differences removes
    // k1, and num / den is k2; k1 and then k0 follow by substitution.
    const double num =
        (l[0] - l[1]) * (inverseT[0] - inverseT[2]) + (l[2] - l[0]) * (inverseT[0] - inverseT[1]);
    const double den = (l[0] - l[2]) * (c[1] - c[0]) + (l[0] - l[1]) * (c[0] - c[2]);
    if (std::fabs(den) < kTiny || std::fabs(l[0] - l[1]) < kTiny)
        return -1;
    const double k2 = GUtils::LimitMagnitude(num / den);
    const double k1 =
        GUtils::LimitMagnitude(((inverseT[0] - inverseT[1]) + (c[1] - c[0]) * k2) / (l[0] - l[1]));
    const double k0 = GUtils::LimitMagnitude(inverseT[0] - k1 * l[0] - k2 * c[0]);
    // A temperature at absolute zero or below gives no curve.
    if (!std::isfinite(k0) || !std::isfinite(k1) || !std::isfinite(k2))
        return -1;
    // Nothing is stored before this point, so every return of -1 above leaves the earlier
    // coefficients in force.
    SetCalibrationCoefficients({k0, k1, k2});
    return 0;
}
