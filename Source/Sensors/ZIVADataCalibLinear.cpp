/*
 * Maps readings to values along a straight line, inverts that mapping, and refits the line from a
 * zero reading or from calibration points. CalibrateData and UnCalibrateData work from the
 * coefficients in mRecord, while ZeroCalibration and CalibrateToPoints hand new ones to
 * SetCalibrationCoefficients. CheckCalibrationPoints accepts one or two points, the same counts
 * that CalibrateToPoints asserts.
 */
#include "ZIVADataCalibLinear.h"

#include "GTextUtils.h"
#include "GUtils.h"

#include <cmath>
#include <vector>

namespace
{
constexpr const wchar_t* kTooFewText = L"bad coeffecient size in ZIVADataCalibLinear";
} // namespace

double ZIVADataCalibLinear::CalibrateData(double raw, bool reverse, double offset)
{
    if (!std::isfinite(raw) || !HasCoefficients(2, "ZIVADataCalibLinear::CalibrateData", kTooFewText))
        return raw;
    // The limits apply to the raw reading, before line and offset, and only when both are finite;
    // a reading equal to a limit passes.
    if (std::isfinite(mRecord.legalMin) && std::isfinite(mRecord.legalMax) &&
        (raw < mRecord.legalMin || raw > mRecord.legalMax))
        return std::nan("");
    const std::vector<double>& k = mRecord.coefficients;
    const double y = k[0] + k[1] * raw + offset;
    return reverse ? -y : y;
}

double ZIVADataCalibLinear::UnCalibrateData(std::int32_t, double value, bool reverse, double offset)
{
    if (!std::isfinite(value) || !HasCoefficients(2, "ZIVADataCalibLinear::UnCalibrateData", kTooFewText))
        return value;
    const std::vector<double>& k = mRecord.coefficients;
    // A flat line has no inverse, so the value is handed back instead of being divided by 0.
    if (k[1] == 0.0)
        return value;
    // The sign is undone first because CalibrateData applies it last.
    return ((reverse ? -value : value) - k[0] - offset) / k[1];
}

double ZIVADataCalibLinear::ZeroCalibration(double reading, bool reverse)
{
    // A calibration read with too few coefficients zeroes its default line.
    std::vector<double> k = mRecord.coefficients;
    const std::vector<double> defaults = GetCoefficientsWithDefaults();
    for (std::size_t i = k.size(); i < defaults.size(); ++i)
        k.push_back(defaults[i]);
    // The reading is a calibrated value. With k = {1, 2} and no offset, raw 3 reads 7 and k0
    // becomes -6, so raw 3 then gives 0; on reverse it reads -7, and adding that gives the same
    // -6.
    k[0] = reverse ? k[0] + reading : k[0] - reading;
    SetCalibrationCoefficients(k);
    return k[0];
}

bool ZIVADataCalibLinear::IsZeroCoefficientValueOK(std::int32_t n)
{
    return n == 0;
}

std::int32_t ZIVADataCalibLinear::GetCoefficientLabelIndex()
{
    return IndexOfKey(L"ZUZI_CALEQUATION_LINEAR_LABEL1");
}

std::int32_t ZIVADataCalibLinear::GetNotesIndex()
{
    return IndexOfKey(L"ZUZI_CALEQUATION_LINEAR");
}

std::wstring ZIVADataCalibLinear::CheckCalibrationPoints(const CalibrationPoints& points)
{
    if (points.size() != 1 && points.size() != 2)
        return GTextUtils::GetStringByKey(L"ZUZI_CALIBRATION_ERROR_WRONG_NUM_POINTS");
    return CheckEachPoint(points, points.size());
}

// One point moves the line through it with the slope kept; two points give
// the line through both.
std::int32_t ZIVADataCalibLinear::CalibrateToPoints(const CalibrationPoints& points, const std::wstring&)
{
    if (!GUtils::Assert(points.size() == 1 || points.size() == 2, __FILE__,
                        "ZIVADataCalibLinear::CalibrateToPoints", __LINE__))
        return -1;
    const std::vector<double> current = GetCoefficientsWithDefaults();
    double k1 = current[1];
    if (points.size() == 2)
    {
        // Two equal readings give no slope: the calibration stays as it was.
        if (points[1].first == points[0].first)
            return -1;
        // Points (1, 3) and (3, 7) give a slope of 2, and then k0 = 3 - 2·1 = 1.
        k1 = (points[1].second - points[0].second) / (points[1].first - points[0].first);
    }
    SetCalibrationCoefficients({points[0].second - k1 * points[0].first, k1});
    return 0;
}
